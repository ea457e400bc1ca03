/*
 * Builds the object trees of five gift popups in code and registers each builder as a prefab under
 * its name. The builders share one path: make the popup root, add the popup component, lay out
 * images, labels and buttons under a panel, subscribe the buttons to the popup's handlers, and
 * hand the collected references over with SetSceneReferences. Nearly all elements are anchored at
 * {0.5, 0.5}, so their positions are offsets from the parent's centre. Register has to run before
 * a popup can be loaded by name.
 */
#include "game/rewards/GiftPopupTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/UiBuilder.h"
#include "game/rewards/DailyRewardPopup.h"
#include "game/rewards/FlyingChestRewardPopup.h"
#include "game/rewards/PiggyBankPopup.h"
#include "game/rewards/QuestRewardPopup.h"
#include "game/rewards/WheelOfFortunePopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;

const engine::Color kDarkText = engine::Color::FromBytes(58, 76, 130, 255);

// UiBuilder::Image and UiBuilder::Button return the component they add, while children need its
// rectangle as their parent.
RectTransform* RectOf(engine::Component* component) { return component->GetGameObject()->GetRectTransform(); }

void BuildWheelOfFortunePopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  // Added before any button is made, because the click subscriptions below need the popup's
  // pointer.
  auto* popup = root.AddComponent<WheelOfFortunePopup>();
  WheelOfFortunePopup::SceneReferences r;
  RectTransform* panel =
      RectOf(UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1500}, "PopupBackground"));
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 680}, {800, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 680}, {760, 120}, "幸运转盘", 64);

  // The wheel: the holder stays, the picture turns; slice k sits (k - 1) x 45 degrees
  // counterclockwise from the pointer at angle 0.
  RectTransform* holder = UiBuilder::Rect("WheelHolder", panel, {0.5f, 0.5f}, {0, 120}, {840, 840});
  RectTransform* wheel = RectOf(UiBuilder::Image("WheelImage", holder, {0.5f, 0.5f}, {0, 0}, {840, 840}, "Wheel"));
  // Texts and sprites pair up by index, and entry k - 1 belongs to slice k: slice 4 shows 1000
  // with GoldIcon. Both lists need eight entries for the loop below.
  static const char* kSliceTexts[] = {"x2", "30m", "x1", "1000", "x1", "50", "x2", "100"};
  static const char* kSliceSprites[] = {"HintIcon",   "InfiniteBadge", "ExtraTimeIcon", "GoldIcon",
                                        "MagnetIcon", "GoldIcon",      "ShuffleIcon",   "GoldIcon"};
  for (int k = 1; k <= 8; ++k) {
    // A small rect at the wheel's centre serves as a pivot. Turning it swings the icon and text,
    // placed 290 and 200 above the centre, out to their slice: slice 3 is turned by 90 degrees, so
    // its content lies to the left.
    RectTransform* slice = UiBuilder::Rect("Slice" + std::to_string(k), wheel, {0.5f, 0.5f}, {0, 0}, {10, 10});
    slice->SetLocalEulerAngles({0, 0, static_cast<float>(k - 1) * 45.0f});
    UiBuilder::Image("Icon", slice, {0.5f, 0.5f}, {0, 290}, {110, 110}, kSliceSprites[k - 1]);
    UiBuilder::Label("Text", slice, {0.5f, 0.5f}, {0, 200}, {200, 70}, kSliceTexts[k - 1], 44,
                     engine::TextAnchor::MiddleCenter, kDarkText);
  }
  // The wheel's centre is at y 120 and half its size is 420, so its top is at 540 and the pointer
  // at 560 sits across the rim. Its holder hangs on the panel, not on the wheel, so it does not
  // turn with the picture.
  RectTransform* pointerHolder = UiBuilder::Rect("IndicatorHolder", panel, {0.5f, 0.5f}, {0, 560}, {10, 10});
  RectTransform* pointer =
      RectOf(UiBuilder::Image("Indicator", pointerHolder, {0.5f, 0.5f}, {0, 0}, {90, 120}, "Indicator"));
  // Placed on the holder that stays still, and given the wheel picture and the pointer as the
  // parts to move.
  auto* spin = holder->GetGameObject()->AddComponent<WheelOfFortuneSpinController>();
  spin->SetSceneReferences({holder, wheel, pointer});
  spin->SetSettings(GiftPopupTemplates::WheelSpinSettings());
  r._wheelOfFortuneSpinController = spin;

  r._closeButton = UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {440, 680}, {110, 110}, "CloseButton");
  r._closeButton->OnClick().Subscribe(popup, &WheelOfFortunePopup::OnCloseButtonClicked);
  // The free spin, ad spin and stop buttons and the preloader share the spot {0, -500}. Nothing
  // here hides any of them, so which one is seen is left to the popup.
  r._freeSpinButton =
      UiBuilder::Button("FreeSpinButton", panel, {0.5f, 0.5f}, {0, -500}, {460, 160}, "ButtonGreen", "免费转动");
  r._freeSpinButton->OnClick().Subscribe(popup, &WheelOfFortunePopup::OnFreeSpinButtonClicked);
  // The two leading spaces shift the caption to the right, making room for the video icon at x
  // -160.
  r._spinWithAdButton =
      UiBuilder::Button("SpinWithAdButton", panel, {0.5f, 0.5f}, {0, -500}, {460, 160}, "ButtonGreen", "  再转一次");
  r._spinWithAdButton->OnClick().Subscribe(popup, &WheelOfFortunePopup::OnSpinWithAdButtonClicked);
  r._spinWithAdIconImage = UiBuilder::Image("VideoIcon", r._spinWithAdButton->GetTransform(), {0.5f, 0.5f}, {-160, 0},
                                            {90, 90}, "VideoIcon");
  r._spinWithAdPreloader = UiBuilder::Image("VideoPreloader", r._spinWithAdButton->GetTransform(), {0.5f, 0.5f},
                                            {190, 0}, {70, 70}, "ClockIcon")
                               ->GetGameObject();
  r._stopButton = UiBuilder::Button("StopButton", panel, {0.5f, 0.5f}, {0, -500}, {460, 160}, "ButtonRed");
  // This is the image on the button's own object; keeping it lets the sprite change between
  // ButtonRed and ButtonGrey.
  r._stopButtonBackgroundImage = r._stopButton->GetGameObject()->GetComponent<engine::Image>();
  // Made apart from the button, unlike the captions of the spin buttons, so that a reference is
  // kept and its colour can change with the button's state.
  r._stopButtonText =
      UiBuilder::Label("StopText", r._stopButton->GetTransform(), {0.5f, 0.5f}, {0, 0}, {400, 140}, "停止", 64);
  r._stopButtonActiveSprite = "ButtonRed";
  r._stopButtonInactiveSprite = "ButtonGrey";
  r._stopButtonActiveTextColor = engine::Color::FromBytes(255, 255, 255, 255);
  r._stopButtonInactiveTextColor = engine::Color::FromBytes(190, 190, 190, 255);
  r._stopButton->OnClick().Subscribe(popup, &WheelOfFortunePopup::OnStopButtonClicked);

  // The reward panel over the wheel.
  RectTransform* rewardPanel = UiBuilder::Stretched("RewardPanel", root.GetTransform());
  // One canvas group covers the dim, the glow, the rows and the collect button, so the panel can
  // fade as a whole.
  r._rewardPanelCanvasGroup = rewardPanel->GetGameObject()->AddComponent<engine::CanvasGroup>();
  // 2400 is higher than a 1920 canvas, so the dim also covers taller screens; alpha 170 of 255 is
  // two thirds opaque.
  UiBuilder::Image("Dim", rewardPanel, {0.5f, 0.5f}, {0, 0}, {1080, 2400}, "White",
                   engine::Color::FromBytes(0, 0, 0, 170));
  r._rewardParticle =
      UiBuilder::Image("RewardParticle", rewardPanel, {0.5f, 0.5f}, {0, 150}, {900, 900}, "LevelGlow")->GetGameObject();
  r._rewardsHolder = UiBuilder::Rect("Rewards", rewardPanel, {0.5f, 0.5f}, {0, 150}, {700, 300});
  // Builds one reward row and hands its object and text back through the reference parameters. The
  // icon is handed back only when a pointer is given, which just the power-up row does. All three
  // rows lie on the same spot in the holder.
  auto row = [&](const char* name, const char* sprite, engine::Ref<GameObject>& object, engine::Ref<engine::Text>& text,
                 engine::Image** image) {
    RectTransform* rowRect = UiBuilder::Rect(name, r._rewardsHolder.Get(), {0.5f, 0.5f}, {0, 0}, {700, 300});
    engine::Image* icon = UiBuilder::Image("Icon", rowRect, {0.5f, 0.5f}, {-120, 0}, {240, 240}, sprite);
    text = UiBuilder::Label("Text", rowRect, {0.5f, 0.5f}, {150, 0}, {300, 160}, "", 90);
    object = rowRect->GetGameObject();
    if (image != nullptr) *image = icon;
  };
  row("GoldReward", "GoldIcon", r._goldReward, r._goldRewardText, nullptr);
  row("InfiniteLifeReward", "InfiniteBadge", r._infiniteLifeReward, r._infiniteLifeRewardText, nullptr);
  // A plain pointer takes the icon first, because the lambda writes through an Image pointer while
  // the field is a Ref.
  engine::Image* powerUpImage = nullptr;
  row("PowerUpReward", "HintIcon", r._powerUpReward, r._powerUpRewardText, &powerUpImage);
  r._powerUpRewardImage = powerUpImage;
  // Shown at 0.35 of its laid-out size.
  r._collectButton =
      UiBuilder::Button("CollectButton", rewardPanel, {0.5f, 0.5f}, {0, -250}, {1300, 460}, "ButtonGreen", "领取");
  // The caption is enlarged to match the scale: 180 x 0.35 = 63, while the button's 1300 by 460
  // becomes 455 by 161, about the size of the spin buttons.
  if (engine::Text* caption = r._collectButton->GetGameObject()->GetComponentInChildren<engine::Text>()) {
    caption->SetFontSize(180);
  }
  r._collectButton->OnClick().Subscribe(popup, &WheelOfFortunePopup::OnCollectButtonClicked);
  r._preloader =
      UiBuilder::Image("Preloader", panel, {0.5f, 0.5f}, {0, -500}, {110, 110}, "ClockIcon")->GetGameObject();
  // Comes last, since references filled in later would not reach the popup, and r must not be used
  // after the move.
  popup->SetSceneReferences(std::move(r));
}

// Lays out three chests above one shared reward card. The card, the congratulations text, the
// claim button and the preloader start inactive, so at first just the chests, the tutorial text
// and the close button invite a tap.
void BuildDailyRewardPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<DailyRewardPopup>();
  DailyRewardPopup::SceneReferences r;
  RectTransform* panel =
      RectOf(UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1300}, "PopupBackground"));
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 580}, {800, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 580}, {760, 120}, "每日宝箱", 64);
  r._closeButton = UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {440, 580}, {110, 110}, "CloseButton");
  r._closeButton->OnClick().Subscribe(popup, &DailyRewardPopup::OnCloseButtonClicked);
  r._tutorialText = UiBuilder::Label("TutorialText", panel, {0.5f, 0.5f}, {0, 380}, {860, 120}, "选择一个宝箱!", 56,
                                     engine::TextAnchor::MiddleCenter, kDarkText);
  // The chests are 240 wide and stand 300 apart, which leaves gaps of 60. One entry is needed for
  // each of the kChestCount chests.
  const float xs[DailyRewardPopup::kChestCount] = {-300, 0, 300};
  for (int i = 0; i < DailyRewardPopup::kChestCount; ++i) {
    // A reference into r, so the fields set below land in the references handed to the popup.
    DailyRewardPopup::Chest& chest = r._chests[static_cast<std::size_t>(i)];
    chest.button = UiBuilder::Button("Chest" + std::to_string(i + 1), panel, {0.5f, 0.5f}, {xs[i], 100}, {240, 240},
                                     "ChestClosed");
    chest.rectTransform = chest.button->GetGameObject()->GetRectTransform();
    chest.image = chest.button->GetGameObject()->GetComponent<engine::Image>();
    chest.closedSprite = "ChestClosed";
    chest.openSprite = "ChestOpen";
    // The popup is looked up at click time, so a click does nothing once it is gone. i is copied
    // into the handler, so each chest reports its own index, 0 to 2.
    engine::Ref<DailyRewardPopup> self(popup);
    chest.button->OnClick().Subscribe(popup, [self, i] {
      if (DailyRewardPopup* p = self.Get()) p->OnChestClicked(i);
    });
  }
  // The card starts hidden below the chests, small, and settles at -140.
  engine::Image* card = UiBuilder::Image("RewardCard", panel, {0.5f, 0.5f}, {0, -300}, {360, 360}, "Panel");
  r._rewardCardRectTransform = RectOf(card);
  r._rewardCardRectTransform->SetLocalScale(engine::Vec3(0.6f));
  // Lets the card fade together with its picture and text.
  r._rewardCardCanvasGroup = card->GetGameObject()->AddComponent<engine::CanvasGroup>();
  r._rewardImage =
      UiBuilder::Image("RewardImage", r._rewardCardRectTransform.Get(), {0.5f, 0.5f}, {0, 40}, {200, 200}, "GoldIcon");
  r._rewardText =
      UiBuilder::Label("RewardText", r._rewardCardRectTransform.Get(), {0.5f, 0.5f}, {0, -120}, {340, 100}, "", 72);
  card->GetGameObject()->SetActive(false);
  // Takes the same place as the tutorial text at {0, 380}, so it starts hidden to keep the two
  // from overlapping.
  r._congratulationsText = UiBuilder::Label("CongratulationsText", panel, {0.5f, 0.5f}, {0, 380}, {860, 120},
                                            "恭喜获得!", 64, engine::TextAnchor::MiddleCenter, kDarkText);
  r._congratulationsText->GetGameObject()->SetActive(false);
  r._claimButton = UiBuilder::Button("ClaimButton", panel, {0.5f, 0.5f}, {0, -480}, {300, 110}, "ButtonGreen", "领取");
  r._claimButton->OnClick().Subscribe(popup, &DailyRewardPopup::OnClaimButtonClicked);
  r._claimButton->GetGameObject()->SetActive(false);
  r._preloader = RectOf(UiBuilder::Image("Preloader", panel, {0.5f, 0.5f}, {0, 100}, {110, 110}, "Preloader"));
  r._preloader->GetGameObject()->SetActive(false);
  // Sprite names for the kinds of reward the card can show; the image itself starts with GoldIcon.
  r._goldSprite = "GoldIcon";
  r._timeSprite = "ExtraTimeIcon";
  r._magnetSprite = "MagnetIcon";
  r._hintSprite = "HintIcon";
  r._shuffleSprite = "ShuffleIcon";
  popup->SetSceneReferences(std::move(r));
}

// Builds a chest popup whose reward rows are stacked by a layout group. It has no close button, so
// the claim button is the one control that takes the player through it.
void BuildQuestRewardPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<QuestRewardPopup>();
  QuestRewardPopup::SceneReferences r;
  RectTransform* panel =
      RectOf(UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1300}, "PopupBackground"));
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 580}, {800, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 580}, {760, 120}, "任务宝箱", 64);
  // The holder carries the offset of 150, so the chest image itself starts at the origin and can
  // be moved relative to it.
  RectTransform* chestHolder = UiBuilder::Rect("ChestHolder", panel, {0.5f, 0.5f}, {0, 150}, {10, 10});
  r._chestImage = UiBuilder::Image("ChestImage", chestHolder, {0.5f, 0.5f}, {0, 0}, {360, 360}, "ChestClosed");
  RectTransform* rewards = UiBuilder::Rect("Rewards", panel, {0.5f, 0.5f}, {0, 250}, {900, 400});
  // A single group over all rows lets them fade together.
  r._rewardsCanvasGroup = rewards->GetGameObject()->AddComponent<engine::CanvasGroup>();
  // The rows the chest holds show one under another, centred as a block, whichever are shown.
  auto* rowsLayout = rewards->GetGameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // Three rows of 120 with two gaps of 10 take 380, which fits the area's height of 400.
  rowsLayout->SetSpacing(10.0f);
  rowsLayout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
  // With control and expansion off in both directions, the layout moves the rows but leaves each
  // at its own 280 by 120.
  rowsLayout->SetChildControlWidth(false);
  rowsLayout->SetChildControlHeight(false);
  rowsLayout->SetChildForceExpandWidth(false);
  rowsLayout->SetChildForceExpandHeight(false);
  // Builds one row, fills the two references passed in and returns the icon. The fixed rows ignore
  // it; the power-up rows keep it so that their picture can be changed from HintIcon.
  auto row = [&](const std::string& name, const char* sprite, engine::Ref<RectTransform>& rect,
                 engine::Ref<engine::Text>& text) -> engine::Image* {
    // The position stays at 0 because the layout group sets it; the rows stack in the order they
    // are made here.
    RectTransform* rowRect = UiBuilder::Rect(name, rewards, {0.5f, 0.5f}, {0, 0}, {280, 120});
    engine::Image* icon = UiBuilder::Image("Icon", rowRect, {0.5f, 0.5f}, {-60, 0}, {120, 120}, sprite);
    text = UiBuilder::Label("Text", rowRect, {0.5f, 0.5f}, {70, 0}, {160, 100}, "", 56, engine::TextAnchor::MiddleLeft,
                            kDarkText);
    rect = rowRect;
    return icon;
  };
  row("LifeReward", "HeartIcon", r._lifeRewardRectTransform, r._lifeRewardText);
  row("InfiniteLifeReward", "InfiniteBadge", r._infiniteLifeRewardRectTransform, r._infiniteLifeRewardText);
  row("GoldReward", "GoldIcon", r._goldRewardRectTransform, r._goldRewardText);
  for (int i = 0; i < QuestRewardPopup::kPowerUpRows; ++i) {
    const auto index = static_cast<std::size_t>(i);
    r._powerUpRewardsImage[index] = row("PowerUpReward" + std::to_string(i + 1), "HintIcon",
                                        r._powerUpRewardsRectTransform[index], r._powerUpRewardsText[index]);
  }
  // Made without a caption; the label that follows is added separately so the popup keeps a
  // reference and can change its text.
  r._claimRewardButton =
      UiBuilder::Button("ClaimRewardButton", panel, {0.5f, 0.5f}, {0, -520}, {360, 130}, "ButtonGreen");
  r._claimRewardText = UiBuilder::Label("ClaimRewardText", r._claimRewardButton->GetTransform(), {0.5f, 0.5f}, {0, 0},
                                        {320, 110}, QuestRewardPopup::kOpenText, 60);
  r._claimRewardButton->OnClick().Subscribe(popup, &QuestRewardPopup::OnClaimRewardButtonClicked);
  // Two pairs of closed and open sprites; the chest image above starts with the closed one of the
  // first pair.
  r._reachLevelChestClose = "ChestClosed";
  r._reachLevelChestOpen = "ChestOpen";
  r._destroyBricksChestClose = "StarChestClosed";
  r._destroyBricksChestOpen = "StarChestOpen";
  popup->SetSceneReferences(std::move(r));
}

// The flying chest's popup: the quest chest popup's layout with a close button of its own.
void BuildFlyingChestRewardPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<FlyingChestRewardPopup>();
  FlyingChestRewardPopup::SceneReferences r;
  RectTransform* panel =
      RectOf(UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1300}, "PopupBackground"));
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 580}, {800, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 580}, {760, 120}, "飞行宝箱", 64);
  r._closeButton = UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {440, 580}, {110, 110}, "CloseButton");
  r._closeButton->OnClick().Subscribe(popup, &FlyingChestRewardPopup::OnCloseButtonClicked);
  // The holder's offset keeps the chest's own position at 0, the point that ArrangePopup resets it
  // to. The slide to -350 on opening therefore ends at 150 - 350 = -200 in the panel.
  RectTransform* chestHolder = UiBuilder::Rect("ChestHolder", panel, {0.5f, 0.5f}, {0, 150}, {10, 10});
  r._chestImage = UiBuilder::Image("ChestImage", chestHolder, {0.5f, 0.5f}, {0, 0}, {360, 360}, "ChestClosed");
  RectTransform* rewards = UiBuilder::Rect("Rewards", panel, {0.5f, 0.5f}, {0, 250}, {900, 400});
  // ArrangeOpenedState raises this group's alpha from 0 to 1, which brings in all the rows at
  // once.
  r._rewardsCanvasGroup = rewards->GetGameObject()->AddComponent<engine::CanvasGroup>();
  // Each row gets a fixed position here, as there is no layout group to close the gap of a hidden
  // row.
  auto row = [&](const std::string& name, float x, float y, const char* sprite, engine::Ref<RectTransform>& rect,
                 engine::Ref<engine::Text>& text) -> engine::Image* {
    RectTransform* rowRect = UiBuilder::Rect(name, rewards, {0.5f, 0.5f}, {x, y}, {280, 150});
    engine::Image* icon = UiBuilder::Image("Icon", rowRect, {0.5f, 0.5f}, {-60, 0}, {120, 120}, sprite);
    text = UiBuilder::Label("Text", rowRect, {0.5f, 0.5f}, {70, 0}, {160, 100}, "", 56, engine::TextAnchor::MiddleLeft,
                            kDarkText);
    rect = rowRect;
    return icon;
  };
  // Lives, infinite life and gold share the upper line at y 110. With rows 150 high it ends at 35,
  // and the power-up line at y -70 begins at 5, leaving 30 between them.
  row("LifeReward", -300, 110, "HeartIcon", r._lifeRewardRectTransform, r._lifeRewardText);
  row("InfiniteLifeReward", 0, 110, "InfiniteBadge", r._infiniteLifeRewardRectTransform, r._infiniteLifeRewardText);
  row("GoldReward", 300, 110, "GoldIcon", r._goldRewardRectTransform, r._goldRewardText);
  // Four columns, 220 apart and centred on 0. If kPowerUpRows grew without new entries here, the
  // extra rows would land at x 0.
  const float xs[FlyingChestRewardPopup::kPowerUpRows] = {-330, -110, 110, 330};
  for (int i = 0; i < FlyingChestRewardPopup::kPowerUpRows; ++i) {
    const auto index = static_cast<std::size_t>(i);
    r._powerUpRewardsImage[index] = row("PowerUpReward" + std::to_string(i + 1), xs[i], -70, "HintIcon",
                                        r._powerUpRewardsRectTransform[index], r._powerUpRewardsText[index]);
  }
  r._claimRewardButton =
      UiBuilder::Button("ClaimRewardButton", panel, {0.5f, 0.5f}, {0, -520}, {360, 130}, "ButtonGreen");
  // The popup rewrites this caption through _claimRewardText: kOpenText while the chest is closed,
  // kClaimText once it is open.
  r._claimRewardText = UiBuilder::Label("ClaimRewardText", r._claimRewardButton->GetTransform(), {0.5f, 0.5f}, {0, 0},
                                        {320, 110}, FlyingChestRewardPopup::kOpenText, 60);
  r._claimRewardButton->OnClick().Subscribe(popup, &FlyingChestRewardPopup::OnClaimRewardButtonClicked);
  r._flyingChestCloseSprite = "ChestClosed";
  r._flyingChestOpenSprite = "ChestOpen";
  popup->SetSceneReferences(std::move(r));
}

void BuildPiggyBankPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<PiggyBankPopup>();
  PiggyBankPopup::SceneReferences r;
  RectTransform* panel =
      RectOf(UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1200}, "PopupBackground"));
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 530}, {800, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 530}, {760, 120}, "猪猪小金库", 64);
  // Kept in a local, since just its click is needed and the popup gets no reference to it.
  engine::Button* close = UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {440, 530}, {110, 110}, "CloseButton");
  close->OnClick().Subscribe(popup, &PiggyBankPopup::OnCloseButtonClicked);
  UiBuilder::Image("PiggyBank", panel, {0.5f, 0.5f}, {0, 250}, {400, 330}, "PiggyBank");
  // Centred on the same point as the piggy bank picture, so the amount is read on the pig itself.
  r._totalCollectedGoldCountText =
      UiBuilder::Label("TotalCollectedGold", panel, {0.5f, 0.5f}, {0, 250}, {300, 100}, "0", 72);
  RectTransform* bar =
      RectOf(UiBuilder::Image("GoldProgress", panel, {0.5f, 0.5f}, {0, 20}, {800, 60}, "BarBackground"));
  // The fill of 790 by 50 inside a bar of 800 by 60 leaves a rim of 5 on each side.
  r._goldProgressFillImage = UiBuilder::FillBar("GoldProgressFill", bar, "BarFill", {0, 0}, {790, 50});
  // The bar runs from x -400 to 400, so 1000 under its middle is half of the 2000 near its right
  // end.
  r._unlockMinGoldGoldCountText = UiBuilder::Label("UnlockMinGold", panel, {0.5f, 0.5f}, {0, -40}, {200, 60}, "1000",
                                                   44, engine::TextAnchor::MiddleCenter, kDarkText);
  r._unlockMaxGoldGoldCountText = UiBuilder::Label("UnlockMaxGold", panel, {0.5f, 0.5f}, {380, -40}, {200, 60}, "2000",
                                                   44, engine::TextAnchor::MiddleCenter, kDarkText);
  r._descriptionText = UiBuilder::Label("Description", panel, {0.5f, 0.5f}, {0, -170}, {880, 170}, "", 46,
                                        engine::TextAnchor::MiddleCenter, kDarkText);
  r._purchasePiggyBankButton =
      UiBuilder::Button("PurchasePiggyBankButton", panel, {0.5f, 0.5f}, {0, -430}, {420, 150}, "ButtonGreen");
  // Kept so the background can change between ButtonGreen and ButtonGrey.
  r._purchasePiggyBankButtonBackgroundImage =
      r._purchasePiggyBankButton->GetGameObject()->GetComponent<engine::Image>();
  r._purchasePiggyBankButton->OnClick().Subscribe(popup, &PiggyBankPopup::OnPurchasePiggyBankButtonClicked);
  engine::Transform* button = r._purchasePiggyBankButton->GetTransform();
  // The price is built from three labels: a shadow shifted by {3, -5}, an outline at font size 66,
  // and the text at 64, made last. They have to show the same string, or the layers would no
  // longer match.
  r._piggyBankPriceShadow = UiBuilder::Label("PriceShadow", button, {0.5f, 0.5f}, {3, -5}, {380, 120}, "", 64);
  r._piggyBankPriceOutline = UiBuilder::Label("PriceOutline", button, {0.5f, 0.5f}, {0, 0}, {388, 128}, "", 66);
  r._piggyBankPriceText = UiBuilder::Label("PriceText", button, {0.5f, 0.5f}, {0, 0}, {380, 120}, "", 64);
  r._purchasePiggyBankActiveBackgroundSprite = "ButtonGreen";
  r._purchasePiggyBankInactiveBackgroundSprite = "ButtonGrey";
  // Lies near the right end of the 420 wide button and starts hidden.
  r._preloader = UiBuilder::Image("Preloader", button, {0.5f, 0.5f}, {170, 0}, {80, 80}, "Preloader")->GetGameObject();
  r._preloader->SetActive(false);
  popup->SetSceneReferences(std::move(r));
}

}  // namespace

// Returns a fresh set of values on each call, so a caller may change its copy without affecting
// the wheel built above.
WheelOfFortuneSpinController::Settings GiftPopupTemplates::WheelSpinSettings() {
  WheelOfFortuneSpinController::Settings s;
  s._rotateDirection = RotateDirections::Clockwise;
  s._speed = 12.0f;
  s._minSpeed = 0.05f;
  s._acceleratorMultiplier = 0.02f;
  // Bounds of one range: keep the minimum at or below the maximum.
  s._minStopTurnCountBeforeStop = 2;
  s._maxStopTurnCountBeforeStop = 3;
  s._indicatorRotateMultiplier = 25.0f;
  s._indicatorRotateLerpMultiplier = 20.0f;
  // Two keys from 0 to 1 with flat tangents give a soft start and a soft end, passing 0.5 halfway.
  s._stopAnimationCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  return s;
}

// Ties each name to its builder. The pairs must match, because each builder adds its own popup
// component, and a wrong pair would load a tree without the expected one.
void GiftPopupTemplates::Register() {
  engine::Resources::RegisterPrefab(kDailyRewardPopup, BuildDailyRewardPopup, true);
  engine::Resources::RegisterPrefab(kPiggyBankPopup, BuildPiggyBankPopup, true);
  engine::Resources::RegisterPrefab(kQuestRewardPopup, BuildQuestRewardPopup, true);
  engine::Resources::RegisterPrefab(kFlyingChestRewardPopup, BuildFlyingChestRewardPopup, true);
  engine::Resources::RegisterPrefab(kWheelOfFortunePopup, BuildWheelOfFortunePopup, true);
}

}  // namespace orvane
