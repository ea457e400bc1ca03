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
#include "game/monetisation/SpecialOfferBarUI.h"
#include "game/monetisation/SpecialOfferPopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);

// The frame every offer popup shares: a dimmed card with a header text and a close button, a buy
// button with its price label and waiting indicator. Returns the card.
RectTransform* OfferFrame(GameObject& root, OfferPopup* popup, engine::Text** title, OfferPopup::OfferViews& views,
                          const std::string& buyCaption = "购买") {
  RectTransform* screen = root.GetRectTransform();
  RectTransform* card = UiBuilder::Image("Background", screen, kCentre, {0, 40}, {900, 1100}, "PopupBackground")
                            ->GetGameObject()
                            ->GetRectTransform();
  engine::Image* header = UiBuilder::Image("Header", card, kTop, {0, -70}, {820, 110}, "PopupHeader");
  engine::Text* titleText = UiBuilder::Label("TitleText", header->GetTransform(), kCentre, {0, 0}, {760, 100}, "", 56);
  if (title != nullptr) *title = titleText;
  engine::Button* close = UiBuilder::Button("CloseButton", card, kTop, {410, -40}, {100, 100}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  engine::Button* buy = UiBuilder::Button("PurchaseButton", card, {0.5f, 0.0f}, {0, 120}, {560, 150}, "ButtonGreen");
  buy->OnClick().Subscribe(popup, [popup] { popup->OnPurchaseOfferButtonClicked(); });
  UiBuilder::Label("Caption", buy->GetTransform(), kCentre, {-120, 0}, {240, 110}, buyCaption, 52);
  views._purchaseButton = buy;
  views._offerPriceTextList = UiBuilder::Label("Price", buy->GetTransform(), kCentre, {130, 0}, {260, 110}, "", 56);
  views._preloader =
      UiBuilder::Image("Preloader", buy->GetTransform(), kCentre, {0, 0}, {110, 110}, "Preloader")->GetGameObject();
  views._preloader->SetActive(false);
  return card;
}

// One reward line of an offer: an icon and its amount.
engine::Text* RewardRow(const std::string& name, RectTransform* parent, Vec2 position, const std::string& icon,
                        const std::string& amount) {
  RectTransform* row = UiBuilder::Rect(name, parent, kCentre, position, {640, 120});
  UiBuilder::Image("Icon", row, kCentre, {-220, 0}, {110, 110}, icon);
  return UiBuilder::Label("Amount", row, kCentre, {60, 0}, {440, 110}, amount, 56, TextAnchor::MiddleLeft, kDarkText);
}

void BuildInAppOfferPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<InAppOfferPopup>();
  engine::Text* title = nullptr;
  OfferPopup::OfferViews views;
  RectTransform* card = OfferFrame(root, popup, &title, views);
  InAppOfferPopup::SceneReferences r;
  r._titleText = title;
  r._lifeSprite = "HeartIcon";
  r._energySprite = "EnergyIcon";
  r._imageOffer = UiBuilder::Image("ImageOffer", card, kTop, {0, -260}, {260, 260}, r._lifeSprite);
  // The starter offer: the beginner bundle's gold and an hour of infinite lives or energy.
  GameObject* starter = UiBuilder::Rect("StarterOffer", card, kCentre, {0, -40}, {700, 400})->GetGameObject();
  r._starterOfferParent = starter;
  RewardRow("Gold", starter->GetRectTransform(), {0, 80}, "GoldIcon", "500");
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
  r._removeAdsOfferParent = removeAds;
  RewardRow("NoAds", removeAds->GetRectTransform(), {0, 80}, "RemoveAdsButton", "去除广告");
  RewardRow("Gold", removeAds->GetRectTransform(), {0, -60}, "GoldIcon", "200");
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
  title->SetText("超值礼包");
  IncrementalOfferPopup::SceneReferences r;
  engine::Image* badge = UiBuilder::Image("DisCount", card, {0.0f, 1.0f}, {120, -200}, {200, 200}, "CountBadge");
  r._disCountText = UiBuilder::Label("DisCountText", badge->GetTransform(), kCentre, {0, 0}, {190, 190}, "", 26);
  r._imageOffer = UiBuilder::Image("ImageOffer", card, kTop, {0, -290}, {300, 260}, "");
  r._goldCountText = RewardRow("Gold", card, {0, -20}, "GoldIcon", "");
  r._infiniteLifeHourText = RewardRow("InfiniteLife", card, {0, -150}, "HeartIcon", "");
  r._powerUpRewardCountText = RewardRow("PowerUps", card, {0, -280}, "PowerUpHint", "");
  popup->SetOfferViews(std::move(views));
  popup->SetSceneReferences(std::move(r));
}

// The four holiday contents of the holiday popup or button, under `parent`.
SpecialOfferPopup::HolidayLooks HolidayLooks(RectTransform* parent, Vec2 position, Vec2 size, int fontSize) {
  auto look = [&](const std::string& name, const std::string& sprite, const std::string& caption) {
    GameObject* go = UiBuilder::Image(name, parent, kCentre, position, size, sprite)->GetGameObject();
    go->GetComponent<engine::Image>()->SetRaycastTarget(false);
    UiBuilder::Label("Caption", go->GetTransform(), {0.5f, 0.0f}, {0, size.y * 0.12f}, {size.x, size.y * 0.3f}, caption,
                     fontSize);
    go->SetActive(false);
    return go;
  };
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
  RectTransform* card = OfferFrame(root, popup, nullptr, views);
  popup->SetSceneReferences(HolidayLooks(card, {0, 140}, {520, 420}, 56));
  RewardRow("Gold", card, {0, -170}, "GoldIcon", "1000");
  RewardRow("InfiniteLife", card, {0, -290}, "HeartIcon", "48h");
  popup->SetOfferViews(std::move(views));
}

// Makes a slot of the menu a button with its component, and a discount badge when asked.
template <class Bar>
Bar* MakeBar(GameObject* slot, GoldBarUI* goldBar, LifeBarUI* lifeBar) {
  if (slot == nullptr) return nullptr;
  auto* button = slot->AddComponent<engine::Button>();
  auto* bar = slot->AddComponent<Bar>();
  bar->SetOfferBarReferences({button, goldBar, lifeBar});
  button->OnClick().Subscribe(bar, [bar] { bar->OnOfferButtonClicked(); });
  return bar;
}

void BuildInAppOfferBar(GameObject* slot, InAppOfferTypes type, const std::string& caption, GoldBarUI* goldBar,
                        LifeBarUI* lifeBar) {
  auto* bar = MakeBar<InAppOfferBarUI>(slot, goldBar, lifeBar);
  if (bar == nullptr) return;
  RectTransform* rt = slot->GetRectTransform();
  UiBuilder::Label("Caption", rt, {0.5f, 0.0f}, {0, 10}, {150, 40}, caption, 26);
  engine::Image* badge = UiBuilder::Image("DisCount", rt, {1.0f, 1.0f}, {-20, -20}, {70, 70}, "CountBadge");
  badge->SetRaycastTarget(false);
  UiBuilder::Label("Text", badge->GetTransform(), kCentre, {0, 0}, {70, 60}, "%", 34);
  bar->SetSceneReferences({type, badge->GetGameObject()->GetRectTransform()});
}

}  // namespace

void OfferContent::BuildSideBars(const SideBarSlots& slots, GoldBarUI* goldBar, LifeBarUI* lifeBar) {
  BuildInAppOfferBar(slots.inAppOfferBar, InAppOfferTypes::StarterOffer, "礼包", goldBar, lifeBar);
  BuildInAppOfferBar(slots.inAppOfferRemoveBar, InAppOfferTypes::RemoveAdsOffer, "去广告", goldBar, lifeBar);
  if (MakeBar<IncrementalOfferBarUI>(slots.incrementalOfferBar, goldBar, lifeBar) != nullptr) {
    UiBuilder::Label("Caption", slots.incrementalOfferBar->GetTransform(), {0.5f, 0.0f}, {0, 10}, {150, 40}, "礼包",
                     26);
  }
  if (auto* holiday = MakeBar<SpecialOfferBarUI>(slots.specialOfferBar, goldBar, lifeBar)) {
    holiday->SetSceneReferences(HolidayLooks(slots.specialOfferBar->GetRectTransform(), {0, 0}, {150, 150}, 24));
  }
}

void RegisterOfferContent(PopupController& popups) {
  engine::Resources::RegisterPrefab(std::string(OfferContent::kInAppOfferPopup), BuildInAppOfferPopup, true);
  engine::Resources::RegisterPrefab(std::string(OfferContent::kIncrementalOfferPopup), BuildIncrementalOfferPopup,
                                    true);
  engine::Resources::RegisterPrefab(std::string(OfferContent::kSpecialOfferPopup), BuildSpecialOfferPopup, true);
  popups._inAppOfferPopup = std::string(OfferContent::kInAppOfferPopup);
  popups._incrementalOfferPopup = std::string(OfferContent::kIncrementalOfferPopup);
  popups._specialOfferPopup = std::string(OfferContent::kSpecialOfferPopup);
}

}  // namespace orvane
