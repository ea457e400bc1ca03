/*
 * Builds the offer popups and the menu's offer buttons in code. RegisterOfferContent files one
 * builder per popup under a resource name and puts the same names on the popup controller. A
 * builder adds the popup component, hangs the views under a card, connects the taps and last hands
 * the references to the component; texts left blank here are for the component to fill.
 * BuildSideBars and BuildSubscriptionBar work on the menu's own objects instead and also pass in
 * the gold and life bars that rewards fly into.
 */
#include "game/monetisation/OfferContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PopupController.h"
#include "game/core/UiBuilder.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/monetisation/InAppOfferBarUI.h"
#include "game/monetisation/InAppOfferPopup.h"
#include "game/monetisation/IncrementalOfferBarUI.h"
#include "game/monetisation/IncrementalOfferPopup.h"
#include "game/monetisation/HolidayOfferBarUI.h"
#include "game/monetisation/HolidayOfferPopup.h"
#include "game/monetisation/SubscriptionAdvancedOfferPopup.h"
#include "game/monetisation/SubscriptionBarUI.h"
#include "game/monetisation/SubscriptionBasicOfferPopup.h"
#include "game/monetisation/SubscriptionRewardPopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Anchors are fractions of the parent: the middle, and the middle of the top edge. Offsets count
// from there with y upwards, so a negative y under kTop lies inside the parent.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
// For text that stands on the card itself or on a yellow button.
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);

// The frame every offer popup shares: a dimmed card with a close button, a header band when the
// popup has a title (`title` set), a buy button with its price label and waiting indicator.
// Returns the card.
RectTransform* OfferFrame(GameObject& root, OfferPopup* popup, engine::Text** title, OfferPopup::OfferViews& views,
                          const std::string& buyCaption = "购买") {
  // The views are only filled in here. The caller passes them to the popup with SetOfferViews once
  // its own parts are built.
  RectTransform* screen = root.GetRectTransform();
  RectTransform* card = UiBuilder::Image("Background", screen, kCentre, {0, 40}, {900, 1100}, "PopupBackground")
                            ->GetGameObject()
                            ->GetRectTransform();
  // The label starts empty; the ladder's builder writes a fixed title into it, while the one-time
  // offers' builder hands it to the popup.
  if (title != nullptr) {
    engine::Image* header = UiBuilder::Image("Header", card, kTop, {0, -70}, {820, 110}, "PopupHeader");
    *title = UiBuilder::Label("TitleText", header->GetTransform(), kCentre, {0, 0}, {760, 100}, "", 56);
  }
  engine::Button* close = UiBuilder::Button("CloseButton", card, kTop, {410, -40}, {100, 100}, "CloseButton");
  // The popup is captured as a bare pointer. That holds because the popup sits on the root and the
  // button beneath it, so both belong to the same object tree.
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  engine::Button* buy = UiBuilder::Button("PurchaseButton", card, {0.5f, 0.0f}, {0, 120}, {560, 150}, "ButtonGreen");
  buy->OnClick().Subscribe(popup, [popup] { popup->OnPurchaseOfferButtonClicked(); });
  UiBuilder::Label("Caption", buy->GetTransform(), kCentre, {-120, 0}, {240, 110}, buyCaption, 52);
  views._purchaseButton = buy;
  // Blank at build time, since the price depends on the offer the popup is later arranged for.
  views._offerPriceTextList = UiBuilder::Label("Price", buy->GetTransform(), kCentre, {130, 0}, {260, 110}, "", 56);
  views._preloader =
      UiBuilder::Image("Preloader", buy->GetTransform(), kCentre, {0, 0}, {110, 110}, "Preloader")->GetGameObject();
  // The indicator belongs to a running purchase, so a fresh popup starts with it hidden.
  views._preloader->SetActive(false);
  return card;
}

// One reward line of an offer: an icon and its amount.
engine::Text* RewardRow(const std::string& name, RectTransform* parent, Vec2 position, const std::string& icon,
                        const std::string& amount) {
  // Only the amount label is returned. The daily reward popup finds the row again as the label's
  // parent, so the label has to stay a direct child of the row.
  RectTransform* row = UiBuilder::Rect(name, parent, kCentre, position, {640, 120});
  UiBuilder::Image("Icon", row, kCentre, {-220, 0}, {110, 110}, icon);
  return UiBuilder::Label("Amount", row, kCentre, {60, 0}, {440, 110}, amount, 56, TextAnchor::MiddleLeft, kDarkText);
}

// One template serves both one-time offers. Their two groups are built at the same place and
// neither is hidden here, so the popup has to choose which one shows.
void BuildInAppOfferPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<InAppOfferPopup>();
  engine::Text* title = nullptr;
  OfferPopup::OfferViews views;
  RectTransform* card = OfferFrame(root, popup, &title, views);
  InAppOfferPopup::SceneReferences r;
  r._titleText = title;
  // Both sprites are handed over, so the popup can switch the picture between lives and energy.
  r._lifeSprite = "HeartIcon";
  r._energySprite = "EnergyIcon";
  r._imageOffer = UiBuilder::Image("ImageOffer", card, kTop, {0, -260}, {260, 260}, r._lifeSprite);
  // The starter offer: the beginner bundle's gold and an hour of infinite lives or energy.
  GameObject* starter = UiBuilder::Rect("StarterOffer", card, kCentre, {0, -40}, {700, 400})->GetGameObject();
  r._starterOfferParent = starter;
  // The amounts in this builder are fixed text, not read from a reward row; a changed grant has to
  // be changed here too.
  RewardRow("Gold", starter->GetRectTransform(), {0, 80}, "GoldIcon", "500");
  // The life row and the energy row below share the position {0, -60}, so they overlap unless one
  // of them is hidden.
  GameObject* life =
      UiBuilder::Rect("LifeReward", starter->GetRectTransform(), kCentre, {0, -60}, {640, 120})->GetGameObject();
  r._lifeRewardParent = life;
  RewardRow("InfiniteLife", life->GetRectTransform(), {0, 0}, "HeartIcon", "1h");
  GameObject* energy =
      UiBuilder::Rect("EnergyReward", starter->GetRectTransform(), kCentre, {0, -60}, {640, 120})->GetGameObject();
  r._energyRewardParent = energy;
  RewardRow("InfiniteEnergy", energy->GetRectTransform(), {0, 0}, "EnergyIcon", "1h");
  // The remove-ads offer: no more ads and a gold bonus.
  GameObject* removeAds = UiBuilder::Rect("RemoveAdsOffer", card, kCentre, {0, -40}, {700, 400})->GetGameObject();
  // A group of its own, so one switch shows or hides the whole offer.
  r._removeAdsOfferParent = removeAds;
  RewardRow("NoAds", removeAds->GetRectTransform(), {0, 80}, "RemoveAdsButton", "去除广告");
  RewardRow("Gold", removeAds->GetRectTransform(), {0, -60}, "GoldIcon", "200");
  // Views and references are moved away here, so nothing may be added to them after these calls.
  popup->SetOfferViews(std::move(views));
  popup->SetSceneReferences(std::move(r));
}

// One ladder step: the discount badge, the picture and the three reward lines.
void BuildIncrementalOfferPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<IncrementalOfferPopup>();
  engine::Text* title = nullptr;
  OfferPopup::OfferViews views;
  RectTransform* card = OfferFrame(root, popup, &title, views);
  // The title is the same for every step and is set once here; the badge, picture, amounts and
  // price change with the step and are filled by the popup.
  title->SetText("超值礼包");
  IncrementalOfferPopup::SceneReferences r;
  // The anchor {0, 1} is the card's top left corner, so the badge sits 120 to the right of it and
  // 200 down.
  engine::Image* badge = UiBuilder::Image("DisCount", card, {0.0f, 1.0f}, {120, -200}, {200, 200}, "CountBadge");
  // Size 26 applies to the second phrase of the badge; the discount itself carries its own size of
  // 32 in the rich text. The width of 190 is also what the layout test uses.
  r._disCountText = UiBuilder::Label("DisCountText", badge->GetTransform(), kCentre, {0, 0}, {190, 190}, "", 26);
  r._imageOffer = UiBuilder::Image("ImageOffer", card, kTop, {0, -290}, {300, 260}, "");
  r._goldCountText = RewardRow("Gold", card, {0, -20}, "GoldIcon", "");
  r._infiniteLifeHourText = RewardRow("InfiniteLife", card, {0, -150}, "HeartIcon", "");
  // A single row with the hint icon stands for all power-ups, showing the amount given of each:
  // x260 for the last step.
  r._powerUpRewardCountText = RewardRow("PowerUps", card, {0, -280}, "HintIcon", "");
  popup->SetOfferViews(std::move(views));
  popup->SetSceneReferences(std::move(r));
}

// The four holiday contents of the holiday popup or button, under `parent`.
SpecialOfferPopup::HolidayLooks HolidayLooks(RectTransform* parent, Vec2 position, Vec2 size, int fontSize) {
  // Builds one holiday's picture with its caption. The caption's place and height scale with the
  // picture: a height of 420 gives 50.4 and 126, the button's 150 gives 18 and 45.
  auto look = [&](const std::string& name, const std::string& sprite, const std::string& caption) {
    GameObject* go = UiBuilder::Image(name, parent, kCentre, position, size, sprite)->GetGameObject();
    // On the side button the picture covers the whole slot, so it must let the tap through to the
    // button.
    go->GetComponent<engine::Image>()->SetRaycastTarget(false);
    UiBuilder::Label("Caption", go->GetTransform(), {0.5f, 0.0f}, {0, size.y * 0.12f}, {size.x, size.y * 0.3f}, caption,
                     fontSize);
    // All four lie on the same spot and start hidden; whoever receives the looks switches on the
    // one for the current holiday.
    go->SetActive(false);
    return go;
  };
  // The popup and the side button take the same struct, so a further holiday is added once here
  // for both.
  SpecialOfferPopup::HolidayLooks looks;
  looks._christmasSpecialOfferParent = look("Christmas", "HolidayChristmas", "圣诞节");
  looks._valentinesDaySpecialOfferParent = look("ValentinesDay", "HolidayValentine", "情人节");
  looks._halloweenSpecialOfferParent = look("Halloween", "HolidayHalloween", "万圣节");
  looks._easterSpecialOfferParent = look("Easter", "HolidayEaster", "复活节");
  return looks;
}

void BuildSpecialOfferPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<SpecialOfferPopup>();
  OfferPopup::OfferViews views;
  // No title is asked for, so the card has no header band; the holiday's own caption names the
  // offer.
  RectTransform* card = OfferFrame(root, popup, nullptr, views);
  popup->SetSceneReferences(HolidayLooks(card, {0, 140}, {520, 420}, 56));
  // Fixed text again: 1000 gold and 48 hours are not read from the reward.
  RewardRow("Gold", card, {0, -170}, "GoldIcon", "1000");
  RewardRow("InfiniteLife", card, {0, -290}, "HeartIcon", "48h");
  popup->SetOfferViews(std::move(views));
}

// The membership offers' shared card: the three daily rewards, the weekly plan, the terms and the
// three links. Returns the card.
RectTransform* SubscriptionOfferFrame(GameObject& root, SubscriptionBaseOfferPopup* popup, float weeklyY) {
  // The frame prepares the root itself, unlike OfferFrame, so the two membership builders do not
  // call PopupRoot.
  UiBuilder::PopupRoot(root);
  RectTransform* card =
      UiBuilder::Image("Background", root.GetRectTransform(), kCentre, {0, 20}, {940, 1500}, "PopupBackground")
          ->GetGameObject()
          ->GetRectTransform();
  engine::Image* header = UiBuilder::Image("Header", card, kTop, {0, -70}, {860, 110}, "PopupHeader");
  UiBuilder::Label("TitleText", header->GetTransform(), kCentre, {0, 0}, {800, 100}, "Diamond Membership", 52);
  engine::Button* close = UiBuilder::Button("CloseButton", card, kTop, {430, -40}, {100, 100}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  SubscriptionBaseOfferPopup::BaseReferences b;
  b._closeButton = close;
  // The membership's lines ("1h Infinite Life Everyday") are longer than an amount: a wider,
  // smaller label keeps each on one line.
  auto memberRow = [card](const std::string& name, float y, const std::string& icon) {
    engine::Text* text = RewardRow(name, card, {0, y}, icon, "");
    text->SetFontSize(44);
    // The wider box moves right as it grows. Measured from the centres, the left edge stays at
    // -160, 60 - 220 before and 150 - 310 now, so the text still begins beside the icon.
    text->GetGameObject()->GetRectTransform()->SetAnchoredPosition({150, 0});
    text->GetGameObject()->GetRectTransform()->SetSizeDelta({620, 110});
    return text;
  };
  // The rows stand 120 apart, which is exactly their height, so they touch without overlapping.
  b._noAdsRewardDescText = memberRow("NoAds", 500, "RemoveAdsButton");
  b._infiniteLifeRewardDescText = memberRow("InfiniteLife", 380, "HeartIcon");
  b._goldRewardDescText = memberRow("Gold", 260, "GoldIcon");
  // The height comes from the caller: -40 where the weekly plan stands alone, 100 where two more
  // plans need the room below.
  engine::Button* weekly =
      UiBuilder::Button("SubscribeWeeklyButton", card, kCentre, {0, weeklyY}, {760, 130}, "ButtonGreen");
  weekly->OnClick().Subscribe(popup, [popup] { popup->OnSubscribeWeeklyButtonClicked(); });
  b._subscribeWeeklyButton = weekly;
  // The plan's text is left blank for the popup; only the fixed wording is written here.
  b._subscribeWeeklyDescText = UiBuilder::Label("Desc", weekly->GetTransform(), kCentre, {0, 0}, {740, 110}, "", 38);
  b._subscriptionTermsText = UiBuilder::Label("SubscriptionTerms", card, kCentre, {0, -420}, {860, 50},
                                              "Subscription Terms", 30, TextAnchor::MiddleCenter, kDarkText);
  b._policyText =
      UiBuilder::Label("PolicyText", card, kCentre, {0, -560}, {860, 200}, "", 22, TextAnchor::UpperLeft, kDarkText);
  // Each link pairs its button name with the handler it calls. The captions below match by index,
  // so the two arrays must keep the same order and length, and the loop's 3 must follow them.
  const std::pair<const char*, void (SubscriptionBaseOfferPopup::*)()> links[] = {
      {"SubscriptionTermsButton", &SubscriptionBaseOfferPopup::OnSubscriptionTermsButtonClicked},
      {"TermsOfServiceButton", &SubscriptionBaseOfferPopup::OnTermsOfServiceButtonClicked},
      {"PrivacyPolicyButton", &SubscriptionBaseOfferPopup::OnPrivacyPolicyButtonClicked}};
  const char* captions[] = {"Terms", "Terms of Service", "Privacy Policy"};
  for (int i = 0; i < 3; ++i) {
    // The centres fall at -290, 0 and 290; with a width of 270 that leaves 20 between neighbours.
    engine::Button* link = UiBuilder::Button(links[i].first, card, {0.5f, 0.0f},
                                             {-290.0f + 290.0f * static_cast<float>(i), 60}, {270, 70}, "");
    UiBuilder::Label("Caption", link->GetTransform(), kCentre, {0, 0}, {270, 60}, captions[i], 26,
                     TextAnchor::MiddleCenter, kDarkText);
    // Copied into a local that the handler captures by value: the table of links is gone when this
    // function returns, long before a tap.
    auto method = links[i].second;
    link->OnClick().Subscribe(popup, [popup, method] { (popup->*method)(); });
  }
  b._preloader = UiBuilder::Image("Preloader", card, kCentre, {0, 0}, {160, 160}, "Preloader")->GetGameObject();
  b._preloader->SetActive(false);
  // The shared references are handed over here, so a caller only has to set what it adds itself.
  popup->SetBaseReferences(std::move(b));
  return card;
}

void BuildSubscriptionBasicOfferPopup(GameObject& root) {
  auto* popup = root.AddComponent<SubscriptionBasicOfferPopup>();
  // The basic offer adds nothing to the frame, so the returned card is not needed.
  SubscriptionOfferFrame(root, popup, -40);
}

void BuildSubscriptionAdvancedOfferPopup(GameObject& root) {
  auto* popup = root.AddComponent<SubscriptionAdvancedOfferPopup>();
  // The weekly button moves up to 100, clear of the monthly and yearly buttons at -120.
  RectTransform* card = SubscriptionOfferFrame(root, popup, 100);
  SubscriptionAdvancedOfferPopup::SceneReferences r;
  // Monthly and yearly stand side by side at -200 and 200; with a width of 360 each, 40 stays free
  // between them.
  engine::Button* monthly =
      UiBuilder::Button("SubscribeMonthlyButton", card, kCentre, {-200, -120}, {360, 160}, "ButtonYellow");
  // The plan's name is fixed, while the line under it is left blank for the popup to fill.
  UiBuilder::Label("Plan", monthly->GetTransform(), kCentre, {0, 35}, {340, 60}, "Monthly", 34,
                   TextAnchor::MiddleCenter, kDarkText);
  r._subscribeMonthlyDescText = UiBuilder::Label("Desc", monthly->GetTransform(), kCentre, {0, -30}, {340, 60}, "", 38,
                                                 TextAnchor::MiddleCenter, kDarkText);
  monthly->OnClick().Subscribe(popup, [popup] { popup->OnSubscribeMonthlyButtonClicked(); });
  r._subscribeMonthlyButton = monthly;
  engine::Button* yearly =
      UiBuilder::Button("SubscribeYearlyButton", card, kCentre, {200, -120}, {360, 160}, "ButtonYellow");
  UiBuilder::Label("Plan", yearly->GetTransform(), kCentre, {0, 35}, {340, 60}, "Yearly", 34, TextAnchor::MiddleCenter,
                   kDarkText);
  r._subscribeYearlyDescText = UiBuilder::Label("Desc", yearly->GetTransform(), kCentre, {0, -30}, {340, 60}, "", 38,
                                                TextAnchor::MiddleCenter, kDarkText);
  yearly->OnClick().Subscribe(popup, [popup] { popup->OnSubscribeYearlyButtonClicked(); });
  r._subscribeYearlyButton = yearly;
  // These come on top of the base references, which the frame has already set on the same popup.
  popup->SetSceneReferences(std::move(r));
}

// Nothing is bought in this popup, so it builds a card of its own with a claim button instead of
// using a frame with a price or plans.
void BuildSubscriptionRewardPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<SubscriptionRewardPopup>();
  RectTransform* card =
      UiBuilder::Image("Background", root.GetRectTransform(), kCentre, {0, 40}, {860, 900}, "PopupBackground")
          ->GetGameObject()
          ->GetRectTransform();
  engine::Image* header = UiBuilder::Image("Header", card, kTop, {0, -70}, {780, 110}, "PopupHeader");
  UiBuilder::Label("TitleText", header->GetTransform(), kCentre, {0, 0}, {740, 100}, "Daily Rewards", 52);
  SubscriptionRewardPopup::SceneReferences r;
  engine::Button* close = UiBuilder::Button("CloseButton", card, kTop, {390, -40}, {100, 100}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  r._closeButton = close;
  // The three rows hang under one rectangle, so its canvas group acts on all of them at once.
  RectTransform* rewards = UiBuilder::Rect("Rewards", card, kCentre, {0, 60}, {700, 420});
  r._rewardsCanvasGroup = rewards->GetGameObject()->AddComponent<engine::CanvasGroup>();
  // Hands back both parts of a row: its rectangle and the label the popup writes into.
  auto row = [&](const std::string& name, float y, const std::string& icon, engine::Ref<RectTransform>& rowRef,
                 engine::Ref<engine::Text>& textRef) {
    engine::Text* text = RewardRow(name, rewards, {0, y}, icon, "");
    // RewardRow returns only the label, so the row is reached as the label's parent.
    rowRef = text->GetTransform()->GetParent()->GetGameObject()->GetRectTransform();
    textRef = text;
  };
  // Rows 130 apart and 120 high leave gaps of 10; together they take 2 * 130 + 120 = 380 of the
  // 420 available.
  row("NoAds", 130, "RemoveAdsButton", r._noAdsRewardRectTransform, r._noAdsRewardText);
  row("InfiniteLife", 0, "HeartIcon", r._infiniteLifeRewardRectTransform, r._infiniteLifeRewardText);
  row("Gold", -130, "GoldIcon", r._goldRewardRectTransform, r._goldRewardText);
  engine::Button* claim =
      UiBuilder::Button("ClaimRewardButton", card, {0.5f, 0.0f}, {0, 120}, {480, 140}, "ButtonGreen");
  // The caption is left to the popup, so the button shows no text until it is set.
  r._claimRewardText = UiBuilder::Label("Caption", claim->GetTransform(), kCentre, {0, 0}, {460, 120}, "", 52);
  claim->OnClick().Subscribe(popup, [popup] { popup->OnClaimRewardButtonClicked(); });
  r._claimRewardButton = claim;
  r._preloader = UiBuilder::Image("Preloader", card, kCentre, {0, 0}, {160, 160}, "Preloader")->GetGameObject();
  r._preloader->SetActive(false);
  popup->SetSceneReferences(std::move(r));
}

// Makes a slot of the menu a button with its component, and a discount badge when asked.
template <class Bar>
Bar* MakeBar(GameObject* slot, GoldBarUI* goldBar, LifeBarUI* lifeBar) {
  // A menu may leave a slot out. The null result tells the caller to add no captions or pictures
  // either.
  if (slot == nullptr) return nullptr;
  auto* button = slot->AddComponent<engine::Button>();
  auto* bar = slot->AddComponent<Bar>();
  // Filled by position, so the order must stay that of OfferBarReferences: button, gold bar, life
  // bar.
  bar->SetOfferBarReferences({button, goldBar, lifeBar});
  // The slot itself is the button, and the bar component sits on the same object, so the captured
  // pointer and the button belong together.
  button->OnClick().Subscribe(bar, [bar] { bar->OnOfferButtonClicked(); });
  return bar;
}

void BuildInAppOfferBar(GameObject* slot, InAppOfferTypes type, const std::string& caption, GoldBarUI* goldBar,
                        LifeBarUI* lifeBar) {
  auto* bar = MakeBar<InAppOfferBarUI>(slot, goldBar, lifeBar);
  // Checked before the slot is used below: a null bar means a null slot.
  if (bar == nullptr) return;
  RectTransform* rt = slot->GetRectTransform();
  UiBuilder::Label("Caption", rt, {0.5f, 0.0f}, {0, 10}, {150, 40}, caption, 26);
  engine::Image* badge = UiBuilder::Image("DisCount", rt, {1.0f, 1.0f}, {-20, -20}, {70, 70}, "CountBadge");
  // The badge hangs over the slot's corner and would otherwise take taps meant for the button.
  badge->SetRaycastTarget(false);
  UiBuilder::Label("Text", badge->GetTransform(), kCentre, {0, 0}, {70, 60}, "%", 34);
  // The type is what tells the two one-time offers apart; they share the same bar component.
  bar->SetSceneReferences({type, badge->GetGameObject()->GetRectTransform()});
}

}  // namespace

void OfferContent::BuildSideBars(const SideBarSlots& slots, GoldBarUI* goldBar, LifeBarUI* lifeBar) {
  // One slot under the other, so both one-time offers and the shared slot can show together.
  const std::pair<GameObject*, float> places[] = {{slots.inAppOfferBar, 45.0f},
                                                  {slots.inAppOfferRemoveBar, -105.0f},
                                                  {slots.specialOfferBar, -255.0f},
                                                  {slots.incrementalOfferBar, -255.0f}};
  // Places are 150 apart and slots 130 high, which leaves 20 between them. The holiday and ladder
  // slots share -255, so showing both at once would put one on top of the other.
  for (const auto& [slot, y] : places) {
    if (slot == nullptr) continue;
    slot->GetRectTransform()->SetAnchoredPosition({0.0f, y});
    slot->GetRectTransform()->SetSizeDelta({130.0f, 130.0f});
  }
  BuildInAppOfferBar(slots.inAppOfferBar, InAppOfferTypes::StarterOffer, "礼包", goldBar, lifeBar);
  BuildInAppOfferBar(slots.inAppOfferRemoveBar, InAppOfferTypes::RemoveAdsOffer, "去广告", goldBar, lifeBar);
  // A non-null bar proves that the slot exists, so the caption can use it without another check.
  if (MakeBar<IncrementalOfferBarUI>(slots.incrementalOfferBar, goldBar, lifeBar) != nullptr) {
    UiBuilder::Label("Caption", slots.incrementalOfferBar->GetTransform(), {0.5f, 0.0f}, {0, 10}, {150, 40}, "礼包",
                     26);
  }
  if (auto* holiday = MakeBar<SpecialOfferBarUI>(slots.specialOfferBar, goldBar, lifeBar)) {
    // The looks are 150 wide on a slot of 130, so they stand out a little over its edges; only the
    // slot's own rectangle is the button.
    holiday->SetSceneReferences(HolidayLooks(slots.specialOfferBar->GetRectTransform(), {0, 0}, {150, 150}, 24));
  }
}

SubscriptionBarUI* OfferContent::BuildSubscriptionBar(RectTransform* topBar, RectTransform* flyLayer,
                                                      GoldBarUI* goldBar, LifeBarUI* lifeBar) {
  // Both parents are needed, one for the button and one for the flying items; without either
  // nothing is built and the caller gets null.
  if (topBar == nullptr || flyLayer == nullptr) return nullptr;
  // Anchored to the top bar's right upper corner, so it keeps its distance from that corner on any
  // width.
  RectTransform* holder = UiBuilder::Rect("SubscriptionBarUI", topBar, {1.0f, 1.0f}, {-230, -185}, {110, 110});
  auto* bar = holder->GetGameObject()->AddComponent<SubscriptionBarUI>();
  engine::Button* button = UiBuilder::Button("SubscriptionBarButton", holder, kCentre, {0, 0}, {110, 110}, "");
  // The diamond is the button's look; its own rectangle only takes the touch.
  button->GetGameObject()->GetComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
  engine::Image* icon = UiBuilder::Image("Icon", button->GetTransform(), kCentre, {0, 0}, {100, 100}, "DiamondIcon");
  // The icon covers most of the button, so it has to let the touch through to it.
  icon->SetRaycastTarget(false);
  button->OnClick().Subscribe(bar, [bar] { bar->OnSubscriptionRewardButtonClicked(); });
  // The flying items get their parent in the fly layer instead of under the button, and it stays
  // inactive until the bar needs it.
  GameObject* parent = UiBuilder::Stretched("CollectSubscriptionItems", flyLayer)->GetGameObject();
  parent->SetActive(false);
  SubscriptionBarUI::SceneReferences r;
  r._subscriptionBarButton = button;
  // The icon's rectangle is given as the button's image, because the button's own image is
  // transparent.
  r._subscriptionBarButtonImage = icon->GetGameObject()->GetRectTransform();
  r._goldBarUI = goldBar;
  r._lifeBarUI = lifeBar;
  r._collectSubscriptionButtonItemParent = parent;
  // A container without size in the middle of the layer, so the positions of its children count
  // from the layer's centre.
  r._collectSubscriptionButtonItemContainer =
      UiBuilder::Rect("Container", parent->GetTransform(), kCentre, {0, 0}, {0, 0});
  // Only the name is stored. RegisterOfferContent files the item under the same constant and has
  // to have run before the first item is made.
  r._collectSubscriptionButtonItemPrefab = std::string(kSubscriptionCollectItem);
  bar->SetSceneReferences(std::move(r));
  return bar;
}

void RegisterOfferContent(PopupController& popups) {
  engine::Resources::RegisterPrefab(
      std::string(OfferContent::kSubscriptionCollectItem),
      [](GameObject& root) {
        // This item is no popup and does not go through PopupRoot, so its layer and rectangle are
        // set by hand.
        root.SetLayer(UiBuilder::kUiLayer);
        root.GetRectTransform()->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {90, 90});
        auto* image = root.AddComponent<engine::Image>();
        image->SetSprite("DiamondIcon");
        // Diamonds in flight must not catch taps meant for the menu beneath them.
        image->SetRaycastTarget(false);
      },
      true);
  // The builders are only handed over here; each needs nothing but the root object it is given.
  engine::Resources::RegisterPrefab(std::string(OfferContent::kInAppOfferPopup), BuildInAppOfferPopup, true);
  engine::Resources::RegisterPrefab(std::string(OfferContent::kIncrementalOfferPopup), BuildIncrementalOfferPopup,
                                    true);
  engine::Resources::RegisterPrefab(std::string(OfferContent::kSpecialOfferPopup), BuildSpecialOfferPopup, true);
  engine::Resources::RegisterPrefab(std::string(OfferContent::kSubscriptionBasicOfferPopup),
                                    BuildSubscriptionBasicOfferPopup, true);
  engine::Resources::RegisterPrefab(std::string(OfferContent::kSubscriptionAdvancedOfferPopup),
                                    BuildSubscriptionAdvancedOfferPopup, true);
  engine::Resources::RegisterPrefab(std::string(OfferContent::kSubscriptionRewardPopup), BuildSubscriptionRewardPopup,
                                    true);
  // Each field gets a name registered above. A new offer popup needs both halves, its registration
  // and its field, with the same constant.
  popups._inAppOfferPopup = std::string(OfferContent::kInAppOfferPopup);
  popups._subscriptionBasicOfferPopup = std::string(OfferContent::kSubscriptionBasicOfferPopup);
  popups._subscriptionAdvancedOfferPopup = std::string(OfferContent::kSubscriptionAdvancedOfferPopup);
  popups._subscriptionRewardPopup = std::string(OfferContent::kSubscriptionRewardPopup);
  popups._incrementalOfferPopup = std::string(OfferContent::kIncrementalOfferPopup);
  popups._specialOfferPopup = std::string(OfferContent::kSpecialOfferPopup);
}

}  // namespace orvane
