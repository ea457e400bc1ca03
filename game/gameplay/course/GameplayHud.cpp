#include "game/gameplay/course/GameplayHud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/particles/Material.h"
#include "engine/particles/TextureLibrary.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/course/ClockUI.h"
#include "game/gameplay/course/ComboBarUI.h"
#include "game/gameplay/course/ComboRankFeedbackTextController.h"
#include "game/gameplay/course/CountdownBarUI.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/course/GameplayCollectStarItem.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"
#include "game/gameplay/powerups/PowerUpUI.h"
#include "game/gameplay/screens/GameplayPopupTemplates.h"
#include "game/gameplay/screens/PackRewardUI.h"

namespace orvane {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Below the popups (100) and the information text.
constexpr int kGameplayCanvasOrder = 10;
constexpr Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
// Dark on the light power-up slot, so its unlock level reads.
constexpr Color kOnSlotTextColor{0.16f, 0.21f, 0.38f, 1.0f};
// The hand over a power-up button rests at this scale and pulses to 0.2 on its unlock level.
constexpr float kPowerUpHandRestScale = 0.17f;
// The power-up buttons: squares this wide, whose centres their touch blockers move to the board's
// blocker X (on the reference phone about 95 px inside each side edge), so the button keeps a
// margin from the edge. Their badges sit on the side towards the middle of the screen.
constexpr float kPowerUpButtonSize = 148.0f;
constexpr float kPowerUpButtonInset = 74.0f;
constexpr float kPowerUpBadgeOffset = 52.0f;

engine::Image* AddImage(RectTransform* rect, const std::string& sprite, bool raycastTarget = false) {
  auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetRaycastTarget(raycastTarget);
  return image;
}

engine::Text* AddText(RectTransform* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                      int fontSize) {
  auto* text = UiBuilder::Rect(name, parent, anchor, position, size)->GetGameObject()->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
  text->SetColor(kTextColor);
  text->SetRaycastTarget(false);
  return text;
}

// The curves of the end-game flights: the climb of the star above the icon before it drops in,
// and a plain run for the in-game flight's depth.
engine::AnimationCurve EndGameFlightCurve() {
  return engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.6f}, {0.6f, 1.12f, 0.0f, 0.0f}, {1.0f, 1.0f, -0.6f, 0.0f}});
}

engine::AnimationCurve InGameFlightCurve() {
  return engine::AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

// A texture one texel wide whose rows run through `stops` (colours spread evenly from the bottom)
// and back to the first, so it scrolls upwards without a seam.
engine::Texture2D VerticalBands(std::initializer_list<Color> stops) {
  constexpr int kHeight = 64;
  engine::Texture2D texture;
  texture.width = 1;
  texture.height = kHeight;
  const std::vector<Color> colors(stops);
  const auto count = static_cast<float>(colors.size());
  for (int row = 0; row < kHeight; ++row) {
    const float at = static_cast<float>(row) / kHeight * count;
    const auto k = static_cast<std::size_t>(at);
    const Color& a = colors[k % colors.size()];
    const Color& b = colors[(k + 1) % colors.size()];
    const float f = at - static_cast<float>(k);
    for (float channel : {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1.0f}) {
      texture.rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)));
    }
  }
  return texture;
}

// The faces of the two higher combo ranks.
void RegisterComboRankTextures(const std::string& rainbow, const std::string& orangeGradient) {
  engine::TextureLibrary::Register(rainbow, VerticalBands({{1.0f, 0.2f, 0.2f, 1},
                                                           {1.0f, 0.6f, 0.1f, 1},
                                                           {1.0f, 0.95f, 0.2f, 1},
                                                           {0.3f, 0.9f, 0.3f, 1},
                                                           {0.2f, 0.6f, 1.0f, 1},
                                                           {0.65f, 0.3f, 1.0f, 1}}));
  engine::TextureLibrary::Register(
      orangeGradient,
      VerticalBands(
          {{1.0f, 0.92f, 0.3f, 1}, {1.0f, 0.62f, 0.1f, 1}, {0.95f, 0.38f, 0.05f, 1}, {1.0f, 0.62f, 0.1f, 1}}));
}

}  // namespace

GameplayHud BuildGameplayHud(engine::Camera* gameCamera, GamePlaySceneController* course, PairMatchController* board) {
  GameplayHud hud;
  engine::Canvas* canvas = UiBuilder::Canvas("GameplayCanvas", nullptr, kGameplayCanvasOrder);
  hud.Canvas = canvas;
  RectTransform* screen = UiBuilder::Stretched("SafeArea", canvas->GetTransform());
  screen->GetGameObject()->AddComponent<engine::SafeArea>();
  hud.SafeArea = screen;
  // The bars along the top edge move together (on an ultra-wide screen, down by the scaler).
  RectTransform* top = UiBuilder::Stretched("TopPanel", screen);
  hud.TopPanel = top;

  // The HUD root.
  auto* ui = canvas->GetGameObject()->AddComponent<GameplayUI>();
  hud.UI = ui;

  // Top left: the pause button.
  RectTransform* pauseRect = UiBuilder::Rect("PauseButton", top, {0, 1}, {100, -100}, {132, 132});
  AddImage(pauseRect, "PauseButton", true);
  auto* pause = pauseRect->GetGameObject()->AddComponent<engine::Button>();
  pause->OnClick().Subscribe(ui, &GameplayUI::OnPauseButtonClicked);
  hud.PauseButton = pause;

  // Top centre: the level title.
  hud.LevelText = AddText(top, "LevelText", {0.5f, 1}, {0, -78}, {520, 90}, 58);

  // Top right: the star bar.
  RectTransform* starBar = UiBuilder::Rect("StarBar", top, {1, 1}, {-178, -100}, {280, 108});
  AddImage(starBar, "PanelDark");
  RectTransform* starIcon = UiBuilder::Rect("StarIcon", starBar, {0, 0.5f}, {56, 0}, {92, 92});
  AddImage(starIcon, "StarIcon");
  hud.StarIcon = starIcon;
  hud.StarCountText = AddText(starBar, "StarCountText", {0.5f, 0.5f}, {40, 0}, {170, 90}, 54);

  // Under the title: the countdown bar with its clock.
  RectTransform* countdown = UiBuilder::Rect("CountdownBar", top, {0.5f, 1}, {0, -176}, {300, 88});
  AddImage(countdown, "PanelDark");
  RectTransform* freeze = UiBuilder::Stretched("FreezeBackground", countdown);
  AddImage(freeze, "Panel")->SetColor(Color(0.45f, 0.8f, 1.0f, 0.9f));
  freeze->GetGameObject()->SetActive(false);
  RectTransform* clockIcon = UiBuilder::Rect("ClockIcon", countdown, {0, 0.5f}, {48, 0}, {70, 70});
  AddImage(clockIcon, "ClockIcon");
  RectTransform* endGameStarPoint =
      UiBuilder::Rect("CollectStarEndGameReference", clockIcon, {0.5f, 0.5f}, {0, 0}, {0, 0});
  hud.CountdownText = AddText(countdown, "CountdownText", {0.5f, 0.5f}, {26, 0}, {210, 80}, 52);
  auto* countdownBar = countdown->GetGameObject()->AddComponent<CountdownBarUI>();
  hud.CountdownBar = countdownBar;
  auto* clock = clockIcon->GetGameObject()->AddComponent<ClockUI>();
  clock->SetSceneReferences({clockIcon});
  hud.Clock = clock;

  // Under the countdown: the combo bar.
  RectTransform* combo = UiBuilder::Rect("ComboBar", top, {0.5f, 1}, {0, -256}, {340, 50});
  engine::Image* comboBackground = AddImage(combo, "BarBackground");
  RectTransform* fillRect = UiBuilder::Stretched("ComboFill", combo);
  fillRect->SetSizeDelta({-12, -12});
  engine::Image* comboFill = AddImage(fillRect, "BarFill");
  comboFill->SetType(engine::Image::Type::Filled);
  comboFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
  comboFill->SetFillAmount(0.0f);
  hud.ComboText = AddText(combo, "ComboText", {0.5f, 0.5f}, {0, 0}, {200, 50}, 40);
  auto* comboBar = combo->GetGameObject()->AddComponent<ComboBarUI>();
  hud.ComboBar = comboBar;
  combo->GetGameObject()->SetActive(false);

  // The combo-rank text, hidden until a rank is reached.
  engine::Text* rankText = AddText(screen, "ComboRankFeedbackText", {0.5f, 0.5f}, {0, 0}, {760, 170}, 104);
  rankText->GetGameObject()->SetActive(false);
  auto* rank = screen->GetGameObject()->AddComponent<ComboRankFeedbackTextController>();
  ComboRankFeedbackTextController::SceneReferences rankRefs;
  rankRefs._comboRankFeedbackText = rankText;
  rankRefs._sharedFontMaterial = std::make_shared<engine::Material>("GameplayFont");
  rankRefs._rainbowTexture = "RainbowTexture";
  rankRefs._orangeGradientTexture = "OrangeGradientTexture";
  RegisterComboRankTextures(rankRefs._rainbowTexture, rankRefs._orangeGradientTexture);
  rank->SetSceneReferences(std::move(rankRefs));
  hud.ComboRankFeedbackText = rank;

  // The bottom panel, lifted above the banner before each level: the two power-up buttons.
  // Its holder is what the ultra-wide scaler lifts, so that the lift adds to the banner's.
  RectTransform* bottomHolder = UiBuilder::Stretched("BottomPanelHolder", screen);
  hud.BottomPanelHolder = bottomHolder;
  RectTransform* bottom = UiBuilder::Rect("BottomPanel", bottomHolder, {0.5f, 0}, {0, 0}, {1080, 200});
  bottom->SetPivot({0.5f, 0});
  hud.BottomPanel = bottom;
  auto button = [&](const std::string& name, Vec2 anchor, float inward, PowerUpTypes type) {
    RectTransform* rect = UiBuilder::Rect(name, bottom, anchor, {inward * kPowerUpButtonInset, 0},
                                          {kPowerUpButtonSize, kPowerUpButtonSize});
    const Vec2 badge{inward * kPowerUpBadgeOffset, kPowerUpBadgeOffset};
    AddImage(rect, "BoostSlot", true);
    auto* press = rect->GetGameObject()->AddComponent<engine::Button>();
    auto* item = rect->GetGameObject()->AddComponent<PowerUpItemUI>();
    item->SetPowerUpType(type);
    PowerUpItemUI::SceneReferences refs;
    RectTransform* icon = UiBuilder::Rect("PowerUpImage", rect, {0.5f, 0.5f}, {0, 0}, {130, 130});
    refs._powerUpImage = AddImage(icon, "");
    refs._powerUpImageTransform = icon;
    RectTransform* lock = UiBuilder::Rect("LockImage", rect, {0.5f, 0.5f}, {0, 18}, {92, 92});
    AddImage(lock, "LockBadge");
    refs._lockImage = lock;
    refs._usePowerUpButton = press;
    RectTransform* amount = UiBuilder::Rect("PowerUpAmount", rect, {0.5f, 0.5f}, badge, {70, 70});
    AddImage(amount, "CountBadge");
    refs._powerUpAmountTransform = amount;
    refs._powerUpAmountText = AddText(amount, "PowerUpAmountText", {0.5f, 0.5f}, {0, 0}, {70, 70}, 40);
    RectTransform* ad = UiBuilder::Rect("PowerUpAD", rect, {0.5f, 0.5f}, badge, {70, 70});
    AddImage(ad, "VideoBadge");
    refs._powerUpADTransform = ad;
    RectTransform* price = UiBuilder::Rect("PowerUpPrice", rect, {0.5f, 0.5f}, {0, -70}, {120, 50});
    AddImage(price, "GoldIcon");
    refs._powerUpPriceTransform = price;
    // Under the lock, inside the button.
    refs._powerUpRequiredLevelText = AddText(rect, "PowerUpRequiredLevelText", {0.5f, 0.5f}, {0, -46}, {132, 44}, 30);
    refs._powerUpRequiredLevelText->SetColor(kOnSlotTextColor);
    RectTransform* hand = UiBuilder::Rect("TutorialHand", rect, {0.5f, 0.5f}, {40, -60}, {700, 700});
    hand->SetLocalScale(engine::Vec3(kPowerUpHandRestScale));
    AddImage(hand, "HandIcon");
    refs._tutorialHand = hand;
    refs._gamePlaySceneController = course;
    refs._pairMatchController = board;
    item->SetSceneReferences(std::move(refs));
    press->OnClick().Subscribe(item, &PowerUpItemUI::OnPowerUpButtonClicked);
    return item;
  };
  hud.HintButton = button("HintPowerUpItemUI", {0, 0.5f}, 1.0f, PowerUpTypes::Hint);
  hud.ShuffleButton = button("ShufflePowerUpItemUI", {1, 0.5f}, -1.0f, PowerUpTypes::Shuffle);
  auto* powerUps = bottom->GetGameObject()->AddComponent<PowerUpUI>();
  powerUps->SetSceneReferences({{hud.HintButton, hud.ShuffleButton}});
  hud.PowerUps = powerUps;

  // Helpers of the star flights and of the world-to-canvas conversion.
  RectTransform* reference =
      UiBuilder::Rect("WorldToCanvasPositionReference", canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* inGameStarPoint = UiBuilder::Rect("CollectStarInGameReference", screen, {0.5f, 0.5f}, {0, 0}, {0, 0});

  // The pack-reward screen and the flying stars above everything.
  hud.PackReward = GameplayPopupTemplates::BuildPackRewardUI(screen);
  RectTransform* flyingStars = UiBuilder::Stretched("CollectStarItems", canvas->GetTransform());

  auto* starBarUi = starBar->GetGameObject()->AddComponent<GameplayStarBarUI>();
  GameplayStarBarUI::SceneReferences starRefs;
  starRefs._starImageRectTransform = starIcon;
  starRefs._collectStarItemPrefab = std::string(GameplayCollectStarItem::kCollectStarItemPrefab);
  starRefs._collectStarItemComboRewardPrefab = std::string(GameplayCollectStarItem::kCollectStarItemComboRewardPrefab);
  starRefs._starCountText = hud.StarCountText;
  starRefs._collectStarInGameReferenceTransform = inGameStarPoint;
  starRefs._collectStarEndGameReferenceTransform = endGameStarPoint;
  starRefs._collectInGameAnimationCurve = InGameFlightCurve();
  starRefs._collectEndGameAnimationCurve = EndGameFlightCurve();
  starRefs._collectStarItemParent = flyingStars;
  starBarUi->SetSceneReferences(std::move(starRefs));
  hud.StarBar = starBarUi;

  GameplayUI::SceneReferences uiRefs;
  uiRefs._gamePlaySceneController = course;
  uiRefs._powerUpUI = powerUps;
  uiRefs._countdownBarUI = countdownBar;
  uiRefs._comboBarUI = comboBar;
  uiRefs._levelText = hud.LevelText;
  uiRefs._bottomPanelTransform = bottom;
  uiRefs._pauseButton = pause;
  uiRefs._gameplayCamera = gameCamera;
  uiRefs._gameplayCanvas = canvas;
  uiRefs._worldToCanvasPositionReferenceRectTransform = reference;
  ui->SetSceneReferences(std::move(uiRefs));

  CountdownBarUI::SceneReferences countdownRefs;
  countdownRefs._gamePlaySceneController = course;
  countdownRefs._countdownText = hud.CountdownText;
  countdownRefs._freezeBackground = freeze->GetGameObject();
  countdownBar->SetSceneReferences(std::move(countdownRefs));
  ComboBarUI::SceneReferences comboRefs;
  comboRefs._gamePlaySceneController = course;
  comboRefs._comboBarBackgroundImage = comboBackground;
  comboRefs._comboFillImage = comboFill;
  comboRefs._comboText = hud.ComboText;
  comboBar->SetSceneReferences(std::move(comboRefs));
  return hud;
}

}  // namespace orvane
