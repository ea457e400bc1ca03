/*
 * Creates the objects of the two quest widgets in code and hands them to the widget components as
 * scene references. BuildCommon makes what both share, mirrored by side; the star widget then gets
 * extra objects for its collection animation. References are set before the click handler is
 * subscribed. Which state is visible and when the button pulses is left to the widget components,
 * so the layout here only prepares both states.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/menu/CollectStarQuestUI.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/PlayButtonAnimator.h"
#include "game/menu/QuestWidgetParts.h"
#include "game/menu/ReachLevelQuestUI.h"
#include "game/rewards/RewardPopupTemplates.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;

constexpr engine::Vec2 kCentre{0.5f, 0.5f};

// The parts both widgets have: the button with its background and pulse, the progress, and the
// wait and open states.
struct CommonParts {
  engine::Button* button = nullptr;
  engine::Image* background = nullptr;
  engine::Animator* animator = nullptr;
  engine::Text* progressText = nullptr;
  engine::Image* progressFill = nullptr;
  // A child of waitState, so it disappears together with it. Only the star widget is given this
  // reference.
  RectTransform* progressRect = nullptr;
  RectTransform* waitState = nullptr;
  RectTransform* openState = nullptr;
};

// The widget's button sits outwards and up from the widget's place (`side` 1 right, -1 left), clear
// of the play button's corner, with its progress above it.
CommonParts BuildCommon(GameObject* root, const std::string& icon, float side) {
  CommonParts p;
  RectTransform* rect = root->GetRectTransform();
  // Only x is mirrored: side 1 gives (18, 20) and side -1 gives (-18, 20).
  const engine::Vec2 at{18.0f * side, 20.0f};
  p.button = UiBuilder::Button("ClaimRewardButton", rect, kCentre, at, {50, 50}, "ChestClosed");
  // The image on the button's own object, whose sprite starts as "ChestClosed" for both widgets.
  // Each widget receives its own wait and open sprite names along with it.
  p.background = p.button->GetGameObject()->GetComponent<engine::Image>();
  p.animator = p.button->GetGameObject()->AddComponent<engine::Animator>();
  // The same curve and length as the play button's beat under another name. The equal length is
  // what lets a normalised time from one animator be used on the other.
  p.animator->AddState(PlayButtonAnimator::BeatState(QuestWidgetParts::kClaimRewardButtonAnimationString));
  p.animator->SetEnabled(false);
  UiBuilder::Image("Icon", p.button->GetTransform(), kCentre, {0, 3}, {30, 30}, icon);
  // WaitState and OpenState take the same place, 36 above the button's centre at y = 56, so they
  // are meant to be shown one at a time.
  p.waitState = UiBuilder::Rect("WaitState", rect, kCentre, {at.x, at.y + 36}, {80, 20});
  p.progressRect = UiBuilder::Rect("Progress", p.waitState, kCentre, {0, 0}, {80, 20});
  UiBuilder::Image("ProgressBackground", p.progressRect, kCentre, {0, 0}, {80, 18}, "BarBackground");
  // Slightly smaller than its 80 by 18 background, which leaves a rim of 1 at the sides and 2
  // above and below.
  p.progressFill = UiBuilder::FillBar("ProgressFill", p.progressRect, "BarFill", {0, 0}, {78, 14});
  p.progressText = UiBuilder::Label("ProgressText", p.progressRect, kCentre, {0, 0}, {90, 20}, "", 14);
  p.openState = UiBuilder::Rect("OpenState", rect, kCentre, {at.x, at.y + 36}, {80, 20});
  UiBuilder::Label("OpenText", p.openState, kCentre, {0, 0}, {90, 20}, "领取", 16);
  return p;
}

}  // namespace

void BuildQuestWidgets(GameObject* reachLevelQuest, GameObject* collectStarQuest, GoldBarUI* goldBar,
                       LifeBarUI* lifeBar, PlayButtonAnimator* playButtonAnimator) {
  // GetAnimator returns what PlayButtonAnimator::Awake stored, so that must have run by now. With
  // a null reference the pulse still plays, but starts from 0 instead of joining the beat.
  engine::Animator* reference = playButtonAnimator != nullptr ? playButtonAnimator->GetAnimator() : nullptr;
  // The two widgets are built independently; a null object skips just its own.
  if (reachLevelQuest != nullptr) {
    CommonParts p = BuildCommon(reachLevelQuest, "LevelMapCurrent", 1.0f);
    auto* widget = reachLevelQuest->AddComponent<ReachLevelQuestUI>();
    ReachLevelQuestUI::SceneReferences r;
    r._goldBarUI = goldBar;
    r._lifeBarUI = lifeBar;
    r._levelProgressText = p.progressText;
    r._levelProgressImage = p.progressFill;
    r._backgroundImage = p.background;
    r._waitStateSprite = "ChestClosed";
    r._openStateSprite = "ChestOpen";
    r._claimRewardButton = p.button;
    r._claimRewardButtonAnimator = p.animator;
    r._referenceAnimator = reference;
    r._waitStateRectTransform = p.waitState;
    r._openStateRectTransform = p.openState;
    widget->SetSceneReferences(std::move(r));
    // The button is taken from p because r has been moved from.
    p.button->OnClick().Subscribe(widget, &ReachLevelQuestUI::OnClaimRewardButtonClicked);
  }
  if (collectStarQuest != nullptr) {
    CommonParts p = BuildCommon(collectStarQuest, "StarIcon", -1.0f);
    auto* widget = collectStarQuest->AddComponent<CollectStarQuestUI>();
    CollectStarQuestUI::SceneReferences r;
    r._goldBarUI = goldBar;
    r._lifeBarUI = lifeBar;
    r._starProgressText = p.progressText;
    r._starProgressImage = p.progressFill;
    r._starProgressRectTransform = p.progressRect;
    r._backgroundImage = p.background;
    r._waitStateSprite = "StarChestClosed";
    r._openStateSprite = "StarChestOpen";
    r._waitStateRectTransform = p.waitState;
    r._openStateRectTransform = p.openState;
    r._claimRewardButton = p.button;
    r._claimRewardButtonAnimator = p.animator;
    r._referenceAnimator = reference;
    RectTransform* rect = collectStarQuest->GetRectTransform();
    // Placed by hand to match side -1: x is the button's -18, and y = 80 is 60 above the button's
    // centre.
    r._collectStarAmountText = UiBuilder::Label("CollectStarAmount", rect, kCentre, {-18, 80}, {90, 30}, "", 20);
    r._collectStarAmountText->GetGameObject()->SetActive(false);
    // Covers the same 50 by 50 area as the button, so collected stars are parented right over the
    // chest.
    GameObject* items = UiBuilder::Rect("CollectStarItems", rect, kCentre, {-18, 20}, {50, 50})->GetGameObject();
    r._collectStarItemParent = items;
    r._collectStarItemContainer =
        UiBuilder::Rect("CollectStarItemContainer", items->GetRectTransform(), kCentre, {0, 0}, {10, 10});
    // The container is a child, so switching this one object off hides it and whatever is put into
    // it.
    items->SetActive(false);
    r._collectStarItemPrefab = RewardPopupTemplates::kCollectStarItem;
    widget->SetSceneReferences(std::move(r));
    p.button->OnClick().Subscribe(widget, &CollectStarQuestUI::OnClaimRewardButtonClicked);
  }
}

}  // namespace orvane
