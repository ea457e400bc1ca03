/*
 * Builds the gameplay popups, the collected-gold picture and the pack reward screen in code.
 * Register hands the popup and gold builders to engine::Resources under their prefab names, while
 * BuildPackRewardUI is called directly and makes its screen under a given parent. A popup builder
 * adds the popup component, creates the child objects, subscribes the buttons to that component,
 * gathers the parts in a local SceneReferences and hands it over as its last step. Helpers shared
 * between popups build the UFO Rush bar, the cross-promotion panel and the warning panel, and pass
 * their parts on in small structs.
 */
#include "game/gameplay/screens/GameplayPopupTemplates.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/board/GameplayEffectPrefabs.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/LevelEndRewardPopup.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/gameplay/screens/PauseGamePopup.h"
#include "game/gameplay/screens/RewardFillBar.h"
#include "game/gameplay/screens/RewardedPopup.h"
#include "game/gameplay/screens/UiPreviewCamera.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Used for text that lies directly on a popup's panel, and to tint the clock picture of the
// time-over header.
const engine::Color kDarkText = engine::Color::FromBytes(58, 76, 130, 255);
// Indexed by tier value, with None first: grey, green, blue, purple. One UFO picture serves every
// tier, so the colour alone tells them apart. The loops below index up to 3, so a further tier
// needs an entry here.
const engine::Color kTierColors[] = {
    engine::Color::FromBytes(140, 147, 168, 255), engine::Color::FromBytes(76, 194, 107, 255),
    engine::Color::FromBytes(63, 124, 217, 255), engine::Color::FromBytes(155, 108, 224, 255)};

// A linear shape over [0, 1], for the fills.
engine::AnimationCurve LinearCurve() { return engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
// A pop that overshoots a little and settles, for the tier pictures.
engine::AnimationCurve PopCurve() { return engine::AnimationCurve({{0, 0, 0, 0}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}}); }

// Prepares the root as a popup and returns the background's rect, which is the parent for the
// popup's contents. Parts that must move or stand outside the panel are parented to the root
// instead.
RectTransform* Panel(GameObject& root, Vec2 size) {
  UiBuilder::PopupRoot(root);
  return UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, size, "PopupBackground")
      ->GetGameObject()
      ->GetRectTransform();
}

// An empty rect without a picture. It lets a popup switch a whole set of parts on or off through
// one object.
engine::GameObject* Group(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size) {
  return UiBuilder::Rect(name, parent, {0.5f, 0.5f}, position, size)->GetGameObject();
}

// The UFO Rush bar: picture per tier value (index 0 for None) when `withNoneTier`, else from Tier1.
struct CrownRushBar {
  RectTransform* panel = nullptr;
  engine::ParticleSystem* particles = nullptr;
  engine::Text* text = nullptr;
  engine::Image* fill = nullptr;
  // BuildCrownRushBar adds a picture for None too, so here the index equals the tier value.
  // WarningPanel::tiers is shifted by one against it.
  std::vector<engine::Ref<engine::Image>> tiers;
};

// The bar's anchor sits 300 units above the popup's centre, so the bar settles above the panel;
// it drops in from above.
CrownRushBar BuildCrownRushBar(engine::Transform* root) {
  CrownRushBar bar;
  // The bar rests above the result popups' headers (their top edge stands at 550).
  RectTransform* anchor = UiBuilder::Rect("CrownRushAnchor", root, {0.5f, 0.5f}, {0, 340}, {760, 150});
  // The panel starts 700 above its anchor, which is 340 + 700 = 1040 above the root's centre.
  // Moving it to the anchor's zero brings it to its resting place, so the anchor alone decides
  // where the bar settles.
  bar.panel = UiBuilder::Image("CrownRushPanel", anchor, {0.5f, 0.5f}, {0, 700}, {760, 150}, "PanelDark")
                  ->GetGameObject()
                  ->GetRectTransform();
  // The four pictures share one place and start hidden, so showing a tier means activating its
  // picture, and changing tiers means hiding the old one as well.
  for (int tier = 0; tier < 4; ++tier) {
    engine::Image* picture = UiBuilder::Image("CrownRushTier" + std::to_string(tier), bar.panel, {0.5f, 0.5f},
                                              {-300, 0}, {110, 110}, "UfoIcon", kTierColors[tier]);
    picture->GetGameObject()->SetActive(false);
    bar.tiers.emplace_back(picture);
  }
  UiBuilder::Image("CrownRushBarBackground", bar.panel, {0.5f, 0.5f}, {60, 0}, {460, 56}, "BarBackground");
  // Centred on the background and 10 units smaller each way, which leaves a rim of 5 units around
  // the fill.
  bar.fill = UiBuilder::FillBar("CrownRushFill", bar.panel, "BarFill", {60, 0}, {450, 46});
  bar.text = UiBuilder::Label("CrownRushTierText", bar.panel, {0.5f, 0.5f}, {60, 0}, {300, 56}, "0/3", 40);
  GameObject* particles =
      UiBuilder::Rect("CrownRushParticle", bar.panel, {0.5f, 0.5f}, {-300, 0}, {10, 10})->GetGameObject();
  bar.particles = particles->AddComponent<engine::ParticleSystem>();
  // The particles stand at the same spot as the tier pictures and stay inactive until they are
  // wanted, apart from the panel's own active state.
  particles->SetActive(false);
  bar.panel->GetGameObject()->SetActive(false);
  return bar;
}

// Copies the bar's parts into the struct both result popups use. The pointers refer to scene
// objects and the picture list is copied, so the bar passed in may be a temporary.
CrownRushPanelReferences CrownRushReferences(const CrownRushBar& bar) {
  CrownRushPanelReferences r;
  r._crownRushPanel = bar.panel;
  r._crownRushParticleSystem = bar.particles;
  r._crownRushTierText = bar.text;
  // The curve reads 1.1 at 60 percent of its time and 1 at the end, so a picture driven by it
  // finishes at its normal value.
  r._crownRushImageAnimationCurve = PopCurve();
  r._crownRushFillImage = bar.fill;
  r._crownRushTierImages = bar.tiers;
  return r;
}

// A template because the two result popups are separate classes; all it needs from PopupClass is a
// member named OnCrossPromotionPlayButtonClicked.
template <class PopupClass>
CrossPromotionPanelReferences BuildCrossPromotionPanel(engine::Transform* parent, PopupClass* popup) {
  // Centred at x 1080 with a width of 760, the panel's left edge stands at 700, well to the right
  // of the result panel's edge at 450. It has to be moved in as well as activated to be seen in
  // its place.
  RectTransform* panel =
      UiBuilder::Image("CrossPromotionPanel", parent, {0.5f, 0.5f}, {1080, -305}, {760, 300}, "Panel")
          ->GetGameObject()
          ->GetRectTransform();
  engine::Image* gif = UiBuilder::Image("CrossPromotionGif", panel, {0.5f, 0.5f}, {-180, 0}, {320, 240}, "Splash");
  UiBuilder::Button("CrossPromotionPlayButton", panel, {0.5f, 0.5f}, {200, 0}, {280, 110}, "ButtonGreen", "Play")
      ->OnClick()
      .Subscribe(popup, &PopupClass::OnCrossPromotionPlayButtonClicked);
  panel->GetGameObject()->SetActive(false);
  CrossPromotionPanelReferences r;
  r._crossPromotionPanel = panel;
  // The reference is to the picture's whole object, not to its Image component.
  r._crossPromotionGifPlayer = gif->GetGameObject();
  return r;
}

// The bottom row of a result popup; the buttons sit at its y 350, and the next button alone moves
// to (0, 400) under the return-to-menu rule.
RectTransform* BottomButtons(GameObject& root) {
  // A button at y 350 in this row stands at -1000 + 350 = -650 from the root's centre. One 180
  // units high spans -740 to -560, just under the result panel's lower edge at -550.
  return UiBuilder::Rect("BottomButtons", root.GetTransform(), {0.5f, 0.5f}, {0, -1000}, {900, 200});
}

// One builder for three outcomes, which differ in title, icon, text and second button. References
// that a kind does not fill stay empty: a failure has no clear text and no next button, the other
// two have no replay button and no remove-ads panel. Code that uses them must allow for that.
void BuildLevelEndPopup(GameObject& root, LevelEndPopup::LevelEndPopupType kind) {
  using Kind = LevelEndPopup::LevelEndPopupType;
  RectTransform* panel = Panel(root, {900, 1100});
  // The component is added before the buttons because their subscriptions need its pointer.
  auto* popup = root.AddComponent<LevelEndPopup>();
  LevelEndPopup::SceneReferences r;
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 480}, {760, 140}, "PopupHeader");
  const char* title = kind == Kind::LevelFail ? "关卡失败" : kind == Kind::LevelSuccess ? "胜利!" : "新关卡即将推出";
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 480}, {720, 120}, title, 64);
  UiBuilder::Image("ResultIcon", panel, {0.5f, 0.5f}, {0, 40}, {300, 300},
                   kind == Kind::LevelFail ? "HeartIcon" : "StarIcon");
  // LevelComing shares the star and the next button with a success but gets no clear text, since
  // its title already carries the message.
  if (kind == Kind::LevelSuccess)
    r._levelClearText = UiBuilder::Label("LevelClearText", panel, {0.5f, 0.5f}, {0, -200}, {760, 260}, "", 60,
                                         engine::TextAnchor::MiddleCenter, kDarkText);
  if (kind == Kind::LevelFail) {
    UiBuilder::Label("FailText", panel, {0.5f, 0.5f}, {0, -200}, {760, 140}, "再试一次!", 60,
                     engine::TextAnchor::MiddleCenter, kDarkText);
    GameObject* removeAds =
        UiBuilder::Image("RemoveAdsPanel", panel, {0.5f, 0.5f}, {0, -420}, {520, 110}, "ButtonYellow")->GetGameObject();
    UiBuilder::Label("RemoveAdsText", removeAds->GetTransform(), {0.5f, 0.5f}, {0, 0}, {500, 100}, "去除广告", 44);
    // The button sits on the panel's own picture, so the whole panel can be tapped, and hiding the
    // panel through its reference takes the button away too.
    removeAds->AddComponent<engine::Button>()->OnClick().Subscribe(popup, &LevelEndPopup::OnRemoveAdsButtonClicked);
    r._removeAdsPanel = removeAds;
  }

  RectTransform* buttons = BottomButtons(root);
  r._homeButton = UiBuilder::Button("HomeButton", buttons, {0.5f, 0.5f}, {-220, 350}, {180, 180}, "HomeButton");
  r._homeButton->OnClick().Subscribe(popup, &LevelEndPopup::OnHomeButtonClicked);
  // Replay and next take the same place at x 220, to the right of the home button; a popup has one
  // or the other.
  if (kind == Kind::LevelFail) {
    r._replayButton = UiBuilder::Button("ReplayButton", buttons, {0.5f, 0.5f}, {220, 350}, {180, 180}, "ReplayButton");
    r._replayButton->OnClick().Subscribe(popup, &LevelEndPopup::OnReplayButtonClicked);
  } else {
    r._nextButton =
        UiBuilder::Button("NextButton", buttons, {0.5f, 0.5f}, {220, 350}, {360, 160}, "ButtonGreen", "下一关");
    r._nextButton->OnClick().Subscribe(popup, &LevelEndPopup::OnNextButtonClicked);
  }

  // The countdown is one group, so the popup can show, hide or move the circle, the fill and the
  // number together.
  r._nextLevelCountdownRectTransform =
      UiBuilder::Rect("NextLevelCountdown", panel, {0.5f, 0.5f}, {0, -330}, {200, 200});
  UiBuilder::Image("NextLevelCounterBackground", r._nextLevelCountdownRectTransform.Get(), {0.5f, 0.5f}, {0, 0},
                   {180, 180}, "Circle", engine::Color::FromBytes(30, 42, 74, 255));
  r._nextLevelCounterFillImage = UiBuilder::FillBar("NextLevelCounterFill", r._nextLevelCountdownRectTransform.Get(),
                                                    "Circle", {0, 0}, {180, 180});
  // The fill comes from the helper for straight bars, so its method is changed here: the fill
  // amount then sweeps round the circle as an angle. The fill has the same size as the dark circle
  // and covers it completely when full.
  r._nextLevelCounterFillImage->SetFillMethod(engine::Image::FillMethod::Radial360);
  r._nextLevelCountdownText = UiBuilder::Label("NextLevelCountdownText", r._nextLevelCountdownRectTransform.Get(),
                                               {0.5f, 0.5f}, {0, 0}, {180, 180}, "5", 72);
  // Hidden in every kind; the countdown appears only when the popup turns it on.
  r._nextLevelCountdownRectTransform->GetGameObject()->SetActive(false);

  r._crownRush = CrownRushReferences(BuildCrownRushBar(root.GetTransform()));
  r._crossPromotion = BuildCrossPromotionPanel(root.GetTransform(), popup);
  // The references are moved away here, so a part added to r after this line would not reach the
  // popup.
  popup->SetSceneReferences(std::move(r));
}

// The success popup with progress towards an item pack. It has the panel size, header and bottom
// row of the plain success popup, while its middle shows either the pack progress or a notice that
// more items are coming.
void BuildLevelSuccessRewardPopup(GameObject& root) {
  RectTransform* panel = Panel(root, {900, 1100});
  auto* popup = root.AddComponent<LevelEndRewardPopup>();
  LevelEndRewardPopup::SceneReferences r;
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 480}, {760, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 480}, {720, 120}, "胜利!", 64);
  r._levelClearText = UiBuilder::Label("LevelClearText", panel, {0.5f, 0.5f}, {0, 250}, {760, 260}, "", 60,
                                       engine::TextAnchor::MiddleCenter, kDarkText);

  // This group and the coming-soon group below have the same position and size. Only this one
  // starts active, so a popup that switches to the notice must also hide the progress, or the two
  // overlap.
  GameObject* progress = Group("RewardProgress", panel, {0, -120}, {800, 440});
  r._rewardProgressParent = progress;
  engine::Image* silhouette =
      UiBuilder::Image("PackSilhouette", progress->GetTransform(), {0.5f, 0.5f}, {0, 90}, {240, 240}, "PackSilhouette");
  // The canvas group gives the silhouette one alpha to fade by, without touching its picture's
  // colour.
  r._packRewardSilhouetteCanvasGroup = silhouette->GetGameObject()->AddComponent<engine::CanvasGroup>();
  engine::Image* barBackground =
      UiBuilder::Image("RewardFillBar", progress->GetTransform(), {0.5f, 0.5f}, {0, -120}, {700, 70}, "BarBackground");
  engine::Image* barFill =
      UiBuilder::FillBar("RewardFill", barBackground->GetTransform(), "BarFill", {0, 0}, {690, 60});
  // The fill bar component sits on the background object and reaches the moving fill through its
  // own references, so the popup talks to the component and not to the picture.
  auto* fillBar = barBackground->GetGameObject()->AddComponent<RewardFillBar>();
  fillBar->SetSceneReferences({._fillBarImage = barFill});
  r._rewardFillBar = fillBar;
  r._rewardProgressPercentageText =
      UiBuilder::Label("RewardProgressText", barBackground->GetTransform(), {0.5f, 0.5f}, {0, 0}, {300, 60}, "0%", 44);

  GameObject* comingSoon = Group("RewardComingSoon", panel, {0, -120}, {800, 440});
  UiBuilder::Label("ComingSoonText", comingSoon->GetTransform(), {0.5f, 0.5f}, {0, 0}, {760, 200}, "更多物品即将推出",
                   52, engine::TextAnchor::MiddleCenter, kDarkText);
  comingSoon->SetActive(false);
  r._rewardComingSoonParent = comingSoon;

  RectTransform* buttons = BottomButtons(root);
  r._homeButton = UiBuilder::Button("HomeButton", buttons, {0.5f, 0.5f}, {-220, 350}, {180, 180}, "HomeButton");
  r._homeButton->OnClick().Subscribe(popup, &LevelEndRewardPopup::OnHomeButtonClicked);
  r._nextButton =
      UiBuilder::Button("NextButton", buttons, {0.5f, 0.5f}, {220, 350}, {360, 160}, "ButtonGreen", "下一关");
  r._nextButton->OnClick().Subscribe(popup, &LevelEndRewardPopup::OnNextButtonClicked);

  r._crownRush = CrownRushReferences(BuildCrownRushBar(root.GetTransform()));
  r._crossPromotion = BuildCrossPromotionPanel(root.GetTransform(), popup);
  // The curve returns its input over 0 to 1, so a fill driven by it advances evenly.
  r._fillUIAnimationCurve = LinearCurve();
  popup->SetSceneReferences(std::move(r));
}

// The warning panel of the continue and pause popups: off screen to the right, moving in to
// anchored x -360 (anchored at the right edge), low enough to leave the buttons above it free.
struct WarningPanel {
  RectTransform* panel = nullptr;
  GameObject* stars = nullptr;
  GameObject* crownRush = nullptr;
  // Starts empty and is handed to the popup, which supplies the sentence for its situation.
  engine::Text* description = nullptr;
  engine::Text* starCount = nullptr;
  // Starts at Tier1, so Tier2 is at index 1; subtract one from the tier value before indexing.
  std::vector<engine::Ref<engine::Image>> tiers;
};

WarningPanel BuildWarningPanel(engine::Transform* parent) {
  WarningPanel w;
  // Anchored to the parent's right edge. At x 400 with a half width of 360 its left edge is 40
  // units outside; at the resting x of -360 its right edge lies flush with the parent's. It spans
  // y -800 to -380.
  w.panel = UiBuilder::Rect("OneMoreChancePanel", parent, {1.0f, 0.5f}, {400, -590}, {720, 420});
  UiBuilder::Image("Background", w.panel, {0.5f, 0.5f}, {0, 0}, {720, 420}, "PanelDark");
  w.stars = Group("StarGroup", w.panel, {0, 100}, {400, 160});
  UiBuilder::Image("StarIcon", w.stars->GetTransform(), {0.5f, 0.5f}, {-60, 0}, {140, 140}, "StarIcon");
  w.starCount =
      UiBuilder::Label("CollectedStarCount", w.stars->GetTransform(), {0.5f, 0.5f}, {90, 0}, {200, 120}, "0", 60);
  // Takes the same place as the star group, and both start active, so the popup has to choose
  // which one is visible.
  w.crownRush = Group("CrownRushGroup", w.panel, {0, 100}, {400, 160});
  // There is no picture for None, so the loop starts at 1 and still uses the tier value as the
  // colour index. The pictures lie on top of each other and start hidden.
  for (int tier = 1; tier <= 3; ++tier) {
    engine::Image* picture = UiBuilder::Image("CrownRushTier" + std::to_string(tier), w.crownRush->GetTransform(),
                                              {0.5f, 0.5f}, {0, 0}, {140, 140}, "UfoIcon", kTierColors[tier]);
    picture->GetGameObject()->SetActive(false);
    w.tiers.emplace_back(picture);
  }
  w.description = UiBuilder::Label("OneMoreChanceDesc", w.panel, {0.5f, 0.5f}, {0, -90}, {680, 200}, "", 40);
  w.panel->GetGameObject()->SetActive(false);
  return w;
}

// The continue and pause popups name the warning panel's parts alike.
template <class References>
void UseWarningPanel(References& r, const WarningPanel& warning) {
  // Works for any references struct that has these five fields. The star count is not among them;
  // BuildPauseGamePopup stores it separately.
  r._oneMoreChancePanel = warning.panel;
  r._starParentTransform = warning.stars;
  r._crownRushParentTransform = warning.crownRush;
  r._oneMoreChanceDescText = warning.description;
  r._crownRushTierImages = warning.tiers;
}

// Builds one layout for two situations, time over and a full box. Where they differ, both versions
// are created in the same place and both start active: the header picture and the small icons on
// the video and gold offers. The popup has to hide the version that does not apply. Header,
// amounts and added seconds start as empty text for the same reason.
void BuildRewardedPopup(GameObject& root) {
  RectTransform* panel = Panel(root, {900, 1200});
  auto* popup = root.AddComponent<RewardedPopup>();
  RewardedPopup::SceneReferences r;
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 530}, {760, 140}, "PopupHeader");
  r._headerText = UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 530}, {720, 120}, "", 60);
  r._headerImageTimeOver =
      UiBuilder::Image("HeaderTimeOver", panel, {0.5f, 0.5f}, {0, 300}, {260, 260}, "ClockIcon", kDarkText)
          ->GetGameObject();
  r._headerImageCleanBox =
      UiBuilder::Image("HeaderCleanBox", panel, {0.5f, 0.5f}, {0, 300}, {260, 260}, "GiftIcon")->GetGameObject();

  // Parented to the root and not the panel, because it stands at y 820, above the panel's upper
  // edge at 600.
  GameObject* goldBar = Group("GoldBar", root.GetTransform(), {0, 820}, {420, 120});
  UiBuilder::Image("GoldBarBackground", goldBar->GetTransform(), {0.5f, 0.5f}, {30, 0}, {360, 90}, "BarBackground");
  r._currentGoldImage =
      UiBuilder::Image("GoldIcon", goldBar->GetTransform(), {0.5f, 0.5f}, {-170, 0}, {110, 110}, "GoldIcon")
          ->GetGameObject()
          ->GetRectTransform();
  r._currentGoldText = UiBuilder::Label("GoldText", goldBar->GetTransform(), {0.5f, 0.5f}, {50, 0}, {300, 90}, "0", 48);
  r._goldBarParent = goldBar;
  // A small empty rect at the root's centre, the parent for gold pictures that fly to the bar.
  // Being outside the panel, they are not tied to its movement.
  r._collectGoldParent = UiBuilder::Rect("CollectGoldParent", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
  r._collectAmountText =
      UiBuilder::Label("CollectAmountText", root.GetTransform(), {0.5f, 0.5f}, {0, -340}, {400, 100}, "", 60,
                       engine::TextAnchor::MiddleCenter, engine::Color::FromBytes(255, 200, 61, 255));
  r._collectAmountText->GetGameObject()->SetActive(false);
  // Only the prefab's name is stored. It resolves because Register puts BuildCollectGoldItem under
  // the same name.
  r._collectItemPrefab = GameplayPopupTemplates::kCollectGoldItem;

  // The offers stand side by side: this one covers x -400 to -20 and the gold offer 20 to 400,
  // which leaves a gap of 40. Each is a group, so one can be hidden without the other.
  GameObject* video = Group("MidVideo", panel, {-210, -120}, {380, 300});
  engine::Button* videoButton =
      UiBuilder::Button("VideoButton", video->GetTransform(), {0.5f, 0.5f}, {0, 0}, {360, 280}, "ButtonGreen");
  videoButton->OnClick().Subscribe(popup, &RewardedPopup::OnRewardedButtonClicked);
  UiBuilder::Image("VideoIcon", videoButton->GetTransform(), {0.5f, 0.5f}, {0, 50}, {120, 120}, "VideoIcon");
  r._midVideoAddSecondsText =
      UiBuilder::Label("VideoAddSeconds", videoButton->GetTransform(), {0.5f, 0.5f}, {0, -70}, {300, 80}, "", 48);
  // The small icons are children of the offer and not of its button, so they are switched
  // independently of the button's contents.
  r._timeOverVideoParent =
      UiBuilder::Image("TimeOverVideo", video->GetTransform(), {0.5f, 0.5f}, {130, 100}, {70, 70}, "ClockIcon")
          ->GetGameObject();
  r._cleanBoxVideoParent =
      UiBuilder::Image("CleanBoxVideo", video->GetTransform(), {0.5f, 0.5f}, {130, 100}, {70, 70}, "ShuffleIcon")
          ->GetGameObject();
  r._midVideoParent = video;

  GameObject* gold = Group("MidGold", panel, {210, -120}, {380, 300});
  engine::Button* goldButton =
      UiBuilder::Button("GoldButton", gold->GetTransform(), {0.5f, 0.5f}, {0, 0}, {360, 280}, "ButtonYellow");
  goldButton->OnClick().Subscribe(popup, &RewardedPopup::OnRewardedGoldClicked);
  UiBuilder::Image("GoldIcon", goldButton->GetTransform(), {0.5f, 0.5f}, {-70, 50}, {90, 90}, "GoldIcon");
  // Placed beside the coin picture on the same button, so the price and its icon read as one line
  // above the added seconds.
  r._midGoldAmountText =
      UiBuilder::Label("GoldPrice", goldButton->GetTransform(), {0.5f, 0.5f}, {50, 50}, {180, 90}, "", 52);
  r._midGoldAddSecondsText =
      UiBuilder::Label("GoldAddSeconds", goldButton->GetTransform(), {0.5f, 0.5f}, {0, -70}, {300, 80}, "", 48);
  r._timeOverGoldParent =
      UiBuilder::Image("TimeOverGold", gold->GetTransform(), {0.5f, 0.5f}, {130, 100}, {70, 70}, "ClockIcon")
          ->GetGameObject();
  r._cleanBoxGoldParent =
      UiBuilder::Image("CleanBoxGold", gold->GetTransform(), {0.5f, 0.5f}, {130, 100}, {70, 70}, "ShuffleIcon")
          ->GetGameObject();
  r._midGoldParent = gold;

  // Centred at (410, 560) on a panel whose corner is at (450, 600), the 120-unit button sticks out
  // 20 units past both edges.
  r._closeButton = UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {410, 560}, {120, 120}, "CloseButton");
  r._closeButton->OnClick().Subscribe(popup, &RewardedPopup::OnCloseButtonClicked);
  r._botPanel = UiBuilder::Label("GiveUpHint", panel, {0.5f, 0.5f}, {0, -450}, {400, 80}, "放弃", 44,
                                 engine::TextAnchor::MiddleCenter, kDarkText)
                    ->GetGameObject();

  // Parented to the root because the panel slides in from the screen's right edge, which the
  // popup's own panel does not reach.
  UseWarningPanel(r, BuildWarningPanel(root.GetTransform()));
  popup->SetSceneReferences(std::move(r));
}

// Both variants look the same until a button is tapped. The flag decides which handlers replay and
// home call and whether the warning panel exists at all.
void BuildPauseGamePopup(GameObject& root, bool oneMoreChance) {
  RectTransform* panel = Panel(root, {860, 1000});
  auto* popup = root.AddComponent<PauseGamePopup>();
  PauseGamePopup::SceneReferences r;
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 430}, {720, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 430}, {560, 120}, "Paused", 64);
  UiBuilder::Button("ContinueButton", panel, {0.5f, 0.5f}, {0, 150}, {560, 160}, "ButtonGreen", "Continue")
      ->OnClick()
      .Subscribe(popup, &PauseGamePopup::OnContinueButtonClicked);
  // Replay and home are kept in the references and subscribed below, because their handlers depend
  // on the variant; continue and close behave alike in both and are wired at once.
  r._replayButton =
      UiBuilder::Button("ReplayButton", panel, {0.5f, 0.5f}, {0, -60}, {560, 160}, "ButtonYellow", "Replay");
  r._homeButton = UiBuilder::Button("HomeButton", panel, {0.5f, 0.5f}, {0, -270}, {560, 160}, "ButtonBlue", "Home");
  // Exactly one pair of handlers is subscribed. With both, one tap would leave the level and raise
  // the warning together.
  if (oneMoreChance) {
    r._replayButton->OnClick().Subscribe(popup, &PauseGamePopup::OnReplayButtonOneMoreChanceABClicked);
    r._homeButton->OnClick().Subscribe(popup, &PauseGamePopup::OnHomeButtonOneMoreChanceABClicked);
  } else {
    r._replayButton->OnClick().Subscribe(popup, &PauseGamePopup::OnReplayButtonClicked);
    r._homeButton->OnClick().Subscribe(popup, &PauseGamePopup::OnHomeButtonClicked);
  }
  UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {360, 430}, {110, 110}, "CloseButton")
      ->OnClick()
      .Subscribe(popup, &PauseGamePopup::OnCloseButtonClicked);
  // In the plain variant the warning references stay empty, so only the one-more-chance handlers
  // may count on them.
  if (oneMoreChance) {
    // Kept in a variable because its parts are read twice, once by the shared helper and once for
    // the star count.
    WarningPanel warning = BuildWarningPanel(root.GetTransform());
    UseWarningPanel(r, warning);
    r._collectedStarCountText = warning.starCount;
  }
  popup->SetSceneReferences(std::move(r));
}

// The root itself is the picture, with no children, which keeps an object that is made many times
// over light. Nothing here moves it; that is left to the code that instantiates it.
void BuildCollectGoldItem(GameObject& root) {
  // This root is not made by a UiBuilder call, so its layer, size and sprite are set by hand.
  root.SetLayer(UiBuilder::kUiLayer);
  // The same 110 units as the coin in the gold bar, so a flying coin matches the one it lands on.
  if (RectTransform* rect = root.GetRectTransform()) rect->SetSizeDelta({110, 110});
  auto* image = root.AddComponent<engine::Image>();
  image->SetSprite("GoldIcon");
  // The coins fly over the popup; as raycast targets they would catch taps meant for the buttons
  // beneath.
  image->SetRaycastTarget(false);
}

}  // namespace

// Must run before any of these names is instantiated. Builders that take an extra argument are
// wrapped in lambdas that fix it, since a registered builder receives only the root.
void GameplayPopupTemplates::Register() {
  using Kind = LevelEndPopup::LevelEndPopupType;
  engine::Resources::RegisterPrefab(
      kLevelFailedPopup, [](GameObject& root) { BuildLevelEndPopup(root, Kind::LevelFail); }, true);
  engine::Resources::RegisterPrefab(
      kLevelSuccessPopup, [](GameObject& root) { BuildLevelEndPopup(root, Kind::LevelSuccess); }, true);
  engine::Resources::RegisterPrefab(
      kNewLevelsComingSoonPopup, [](GameObject& root) { BuildLevelEndPopup(root, Kind::LevelComing); }, true);
  engine::Resources::RegisterPrefab(kLevelSuccessRewardPopup, BuildLevelSuccessRewardPopup, true);
  engine::Resources::RegisterPrefab(kRewardedPopup, BuildRewardedPopup, true);
  // Both names lead to the same builder, so a change to the layout shows in both variants.
  engine::Resources::RegisterPrefab(kRewardedPopupAB, BuildRewardedPopup, true);
  engine::Resources::RegisterPrefab(
      kPauseGamePopup, [](GameObject& root) { BuildPauseGamePopup(root, false); }, true);
  engine::Resources::RegisterPrefab(
      kPauseGamePopupOneMoreChanceAB, [](GameObject& root) { BuildPauseGamePopup(root, true); }, true);
  engine::Resources::RegisterPrefab(kCollectGoldItem, BuildCollectGoldItem, true);
}

// Makes the screen that presents a new item pack and returns its component, which the scene object
// under parent owns. The component sits on the outer holder and the visible parts on a screen
// inside it, so the screen can be hidden while the component's own object stays active.
PackRewardUI* GameplayPopupTemplates::BuildPackRewardUI(engine::Transform* parent) {
  RectTransform* holder = UiBuilder::Stretched("PackRewardUI", parent);
  auto* ui = holder->GetGameObject()->AddComponent<PackRewardUI>();
  PackRewardUI::SceneReferences r;
  RectTransform* screen = UiBuilder::Stretched("PackRewardScreen", holder);
  // Covers every part of the screen, so one alpha fades the whole; the silhouette and the preview
  // have groups of their own inside it.
  r._packRewardCanvasGroup = screen->GetGameObject()->AddComponent<engine::CanvasGroup>();
  // At an alpha of 0.92 the backdrop leaves the game behind only faintly visible.
  screen->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0.05f, 0.08f, 0.16f, 0.92f));
  UiBuilder::Label("Title", screen, {0.5f, 0.5f}, {0, 700}, {900, 140}, "新物品包!", 72);

  engine::Image* silhouette =
      UiBuilder::Image("PackSilhouette", screen, {0.5f, 0.5f}, {0, 250}, {420, 420}, "PackSilhouette");
  r._packRewardSilhouetteImage = silhouette;
  r._packRewardSilhouetteCanvasGroup = silhouette->GetGameObject()->AddComponent<engine::CanvasGroup>();

  // Centred on the same point as the silhouette. As each has its own canvas group, the silhouette
  // can fade out while the items fade in.
  RectTransform* preview = UiBuilder::Rect("PackRewardPreview", screen, {0.5f, 0.5f}, {0, 250}, {900, 520});
  r._packRewardPreviewCanvasGroup = preview->GetGameObject()->AddComponent<engine::CanvasGroup>();
  for (int i = 0; i < 8; ++i) {
    // Lays out two rows of four. Columns stand at x -330, -110, 110 and 330, so slot 5 is at
    // (-110, -130). With slots of 190 and a step of 220, neighbours are 30 apart.
    const float x = -330.0f + 220.0f * static_cast<float>(i % 4);
    const float y = i < 4 ? 130.0f : -130.0f;
    UiBuilder::Image("SlotBackground" + std::to_string(i + 1), preview, {0.5f, 0.5f}, {x, y}, {190, 190}, "Circle",
                     engine::Color(1, 1, 1, 0.12f));
    // The background circle and the slot are separate objects at one place, so emptying a slot
    // leaves its circle. The slots are stored in index order, row by row, though their names count
    // from 1.
    r._rewardPreviewSlots.emplace_back(
        UiBuilder::Rect("PreviewSlot" + std::to_string(i + 1), preview, {0.5f, 0.5f}, {x, y}, {190, 190}));
  }

  engine::Image* barBackground =
      UiBuilder::Image("RewardFillBar", screen, {0.5f, 0.5f}, {0, -200}, {760, 80}, "BarBackground");
  engine::Image* barFill =
      UiBuilder::FillBar("RewardFill", barBackground->GetTransform(), "BarFill", {0, 0}, {750, 70});
  auto* fillBar = barBackground->GetGameObject()->AddComponent<RewardFillBar>();
  // The fill bar needs its picture before anything sets a progress value through it.
  fillBar->SetSceneReferences({._fillBarImage = barFill});
  r._rewardFillBar = fillBar;
  r._rewardProgressPercentageText =
      UiBuilder::Label("RewardProgressText", barBackground->GetTransform(), {0.5f, 0.5f}, {0, 0}, {300, 70}, "0%", 48);

  // The previews stand in the slots on the UI layer, drawn over the screen by a camera of their own.
  engine::GameObject* previewCamera = engine::GameObject::Create("PackRewardPreviewCamera", screen);
  // The mask has just the UI layer's bit set, so this camera draws no other layer; previews left
  // on another layer would not appear.
  previewCamera->AddComponent<UiPreviewCamera>()->SetCullingMask(1u << UiBuilder::kUiLayer);

  r._packRewardClaimButton =
      UiBuilder::Button("ClaimButton", screen, {0.5f, 0.5f}, {0, -520}, {440, 170}, "ButtonGreen", "领取");
  r._packRewardClaimButton->OnClick().Subscribe(ui, &PackRewardUI::OnClaimButtonClicked);
  // Hidden from the start, so the pack cannot be claimed before the component shows the button.
  r._packRewardClaimButton->GetGameObject()->SetActive(false);
  // Stored as a prefab name, so the effect is created only when it is needed.
  r._packRewardPreviewParticleSpawnerPrefab = std::string(GameplayEffectPrefabs::kConfettiParticleDiamond);
  r._fillUIAnimationCurve = LinearCurve();
  ui->SetSceneReferences(std::move(r));
  // Switched off last, after the references are in place; the holder stays active and can turn the
  // screen on.
  screen->GetGameObject()->SetActive(false);
  return ui;
}

}  // namespace orvane
