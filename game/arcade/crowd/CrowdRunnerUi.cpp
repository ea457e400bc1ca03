/*
 * Puts together the crowd runner's screens in code, on two canvases: a HUD for the run and, drawn
 * above it, the bonus room. Build calls one builder per screen. A builder makes the images and
 * labels first, then adds the screen's component and hands it those parts through
 * SetSceneReferences, since the component needs them to exist. The finished components come back
 * in the CrowdRunnerUi struct. RegisterPrefabs stands apart from this: it registers the builders
 * of the two objects that are spawned later, so it must run before anything asks for their paths.
 */
#include "game/arcade/crowd/CrowdRunnerUi.h"

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/WorldText.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/crowd/BonusBarUI.h"
#include "game/arcade/crowd/BonusItemUI.h"
#include "game/arcade/crowd/BonusUI.h"
#include "game/arcade/crowd/GameProgressBarUI.h"
#include "game/arcade/crowd/LeaderIndicatorBarUI.h"
#include "game/arcade/crowd/LevelProgressBarUI.h"
#include "game/arcade/crowd/NicknameDisplayer.h"
#include "game/arcade/crowd/RotateCountText.h"
#include "game/core/UiBuilder.h"

namespace orvane {
namespace {

using engine::Color;
using engine::Vec2;

// Shared by the hammer heads and the hammer marker on the course bar, so both read as the same
// item.
constexpr Color kHammerColor = Color::FromBytes(250, 200, 40);
constexpr Color kGoldText = Color::FromBytes(255, 215, 80);

// A hammer icon: a handle and a head.
engine::Image* Hammer(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, float size) {
  // The slot is an empty square that carries the position, and the parts are fractions of its
  // size. With size 90 the handle is 14.4 by 63 centred at y -10.8, so it ends at 20.7, and the
  // head is 63 by 27 centred at 22.5, so it starts at 9. They overlap and leave no gap. Callers
  // get the slot back, so moving or hiding it takes both parts along.
  engine::Image* slot = UiBuilder::Image(name, parent, anchor, position, {size, size}, "");
  slot->SetColor(Color(0, 0, 0, 0));
  // Neither the slot nor its parts may catch taps: in the bonus room the hammers share their place
  // with a button.
  slot->SetRaycastTarget(false);
  engine::Image* handle = UiBuilder::Image("Handle", slot->GetTransform(), {0.5f, 0.5f}, {0, -size * 0.12f},
                                           {size * 0.16f, size * 0.7f}, "White", Color::FromBytes(150, 95, 50));
  handle->SetRaycastTarget(false);
  engine::Image* head = UiBuilder::Image("Head", slot->GetTransform(), {0.5f, 0.5f}, {0, size * 0.25f},
                                         {size * 0.7f, size * 0.3f}, "White", kHammerColor);
  head->SetRaycastTarget(false);
  return slot;
}

// The root is handed in rather than made by UiBuilder, so its layer has to be set here. The size
// of 90 matches the icons in the hammer bar, so a flying hammer is as large as the one it stands
// for.
void BuildBonusCollectItem(engine::GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  Hammer("Hammer", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, 90);
}

engine::AnimatorState ChestWobble() {
  engine::AnimatorState state;
  // The name is taken from BonusItemUI, so the state and the code that refers to it cannot drift
  // apart.
  state.name = BonusItemUI::_bonusChestAnimationKey;
  state.length = 1.2f;
  state.loop = true;
  engine::AnimationTrack tilt;
  tilt.property = engine::AnimatedProperty::RotationZ;
  // The first and last keys hold the same angle, 1.5, and the last key falls on the state's length
  // of 1.2 seconds, so the loop restarts without a jump. In between the chest swings to -4 at 0.3
  // and to 4 at 0.9.
  tilt.curve = engine::AnimationCurve({{0.0f, 1.5f}, {0.3f, -4.0f}, {0.6f, 1.5f}, {0.9f, 4.0f}, {1.2f, 1.5f}});
  state.tracks.push_back(tilt);
  return state;
}

BonusBarUI* BuildBonusBar(engine::Transform* hud) {
  engine::Image* bar =
      UiBuilder::Image("BonusBar", hud, {0.5f, 1}, {0, -260}, {420, 140}, "PanelDark", Color(0, 0, 0, 0.35f));
  bar->SetRaycastTarget(false);
  std::vector<engine::Ref<engine::Image>> icons;
  std::vector<engine::Ref<engine::Image>> borders;
  for (int i = 0; i < BonusBarUI::kSlots; ++i) {
    // The offsets centre a row of three: x is -130, 0 and 130, which leaves 20 between borders 110
    // wide and keeps the row inside the panel's 420. Another slot count needs other offsets here.
    engine::Image* border =
        UiBuilder::Image("HammerBorder" + std::to_string(i), bar->GetTransform(), {0.5f, 0.5f},
                         {-130.0f + 130.0f * i, 0}, {110, 110}, "Circle", BonusBarUI::_hammerUncollectedColor);
    border->SetRaycastTarget(false);
    borders.emplace_back(border);
    // The icon is a child of its border, so it needs no offset of its own. Both vectors are filled
    // in the same pass, so one index names the same slot in each.
    icons.emplace_back(Hammer("Hammer" + std::to_string(i), border->GetTransform(), {0.5f, 0.5f}, {0, 0}, 90));
  }
  // The flying hammers' parent hangs on the HUD, not on the bar, and is stretched over it, so a
  // hammer can start far outside the bar's panel. The container sits inside it and is therefore
  // hidden along with it below.
  engine::RectTransform* flyParent = UiBuilder::Stretched("BonusCollectParent", hud);
  engine::RectTransform* container = UiBuilder::Stretched("BonusCollectContainer", flyParent);
  flyParent->GetGameObject()->SetActive(false);
  auto* ui = bar->GetGameObject()->AddComponent<BonusBarUI>();
  ui->SetSceneReferences({std::move(icons), std::move(borders), CrowdRunnerUi::kBonusCollectItemPrefab,
                          flyParent->GetGameObject(), container, container});
  return ui;
}

// Builds one cell of the chest grid: the closed chest, its tap area, the smash burst and the three
// possible rewards, with the rewards and the burst switched off.
BonusItemUI* BuildChest(engine::Transform* row, int index) {
  const int column = index % 3;
  const int line = index / 3;
  engine::RectTransform* cell = UiBuilder::Rect("BonusItem" + std::to_string(index), row, {0.5f, 0.5f},
                                                {-300.0f + 300.0f * column, 300.0f - 300.0f * line}, {260, 260});
  engine::Image* back =
      UiBuilder::Image("Back", cell, {0.5f, 0.5f}, {0, 0}, {260, 260}, "Panel", Color::FromBytes(46, 62, 110));
  back->SetRaycastTarget(false);
  engine::Button* button = UiBuilder::Button("ChestButton", cell, {0.5f, 0.5f}, {0, 0}, {240, 240}, "");
  // Only the colour is cleared. The button's image stays as the area that takes the tap, while the
  // chest picture is what the player sees.
  button->GetGameObject()->GetComponent<engine::Image>()->SetColor(Color(0, 0, 0, 0));
  engine::Image* chest = UiBuilder::Image("Chest", cell, {0.5f, 0.5f}, {0, 0}, {200, 200}, "ChestClosed");
  // The chest covers most of the button, so it must let taps through to it.
  chest->SetRaycastTarget(false);
  auto* animator = chest->GetGameObject()->AddComponent<engine::Animator>();
  animator->AddState(ChestWobble());
  // The wobble is added but the animator starts disabled, so the chest rests until something
  // enables it.
  animator->SetEnabled(false);
  engine::GameObject* smash = engine::GameObject::CreateUI("SmashParticles", cell);
  auto* particles = smash->AddComponent<engine::ParticleSystem>();
  particles->duration = 0.3f;
  particles->startLifetime = 0.6f;
  // With no steady emission, the burst at time 0 is the whole effect: 16 particles that live 0.6
  // seconds, so they outlast the 0.3 second duration.
  particles->rateOverTime = 0.0f;
  particles->bursts = {{0.0f, 16}};
  particles->startSize = 0.2f;
  particles->startColor = Color::FromBytes(255, 220, 90);
  smash->SetActive(false);

  // The reward groups lie on top of each other in the same cell, so each starts hidden and just
  // one should be switched on at a time.
  auto group = [&](const char* name) {
    engine::RectTransform* g = UiBuilder::Rect(name, cell, {0.5f, 0.5f}, {0, 0}, {260, 260});
    g->GetGameObject()->SetActive(false);
    return g;
  };
  engine::RectTransform* skinGroup = group("SkinReward");
  engine::Image* skinPreview = UiBuilder::Image("SkinPreview", skinGroup, {0.5f, 0.5f}, {0, 10}, {190, 190}, "");
  skinPreview->SetRaycastTarget(false);
  engine::RectTransform* diamondGroup = group("DiamondReward");
  engine::Image* diamondImage =
      UiBuilder::Image("DiamondImage", diamondGroup, {0.5f, 0.5f}, {0, 30}, {120, 120}, "DiamondIcon");
  diamondImage->SetRaycastTarget(false);
  engine::Text* diamondText =
      UiBuilder::Label("DiamondPercent", diamondGroup, {0.5f, 0.5f}, {0, -70}, {240, 70}, "", 54);
  engine::RectTransform* goldGroup = group("GoldReward");
  engine::Image* goldImage = UiBuilder::Image("GoldImage", goldGroup, {0.5f, 0.5f}, {0, 30}, {120, 120}, "GoldIcon");
  goldImage->SetRaycastTarget(false);
  engine::Text* goldText = UiBuilder::Label("GoldAmount", goldGroup, {0.5f, 0.5f}, {0, -70}, {240, 70}, "", 54,
                                            engine::TextAnchor::MiddleCenter, kGoldText);

  auto* item = cell->GetGameObject()->AddComponent<BonusItemUI>();
  // The reward groups are passed as game objects, because they are shown and hidden as a whole,
  // and their images and texts separately, to be filled in.
  item->SetSceneReferences({chest, animator, particles, button, skinGroup->GetGameObject(),
                            diamondGroup->GetGameObject(), goldGroup->GetGameObject(), skinPreview, diamondImage,
                            diamondText, goldImage, goldText});
  return item;
}

BonusUI* BuildBonusRoom(engine::Transform* canvas) {
  engine::RectTransform* root = UiBuilder::Stretched("BonusUI", canvas);
  auto* group = root->GetGameObject()->AddComponent<engine::CanvasGroup>();
  engine::Image* dim =
      UiBuilder::Image("Background", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, "White", Color::FromBytes(24, 33, 64, 245));
  // The image is made with no size and then anchored to all four corners with zero offsets, so it
  // fills the room at any screen size. Unlike the decorative pictures it is not taken out of
  // raycasting.
  dim->GetGameObject()->GetRectTransform()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UiBuilder::Label("Title", root, {0.5f, 1}, {0, -200}, {1000, 120}, "BONUS ROOM", 86);

  engine::Image* header = UiBuilder::Image("SkinHeaderBackground", root, {0.5f, 1}, {0, -400}, {260, 260}, "Circle",
                                           Color::FromBytes(84, 0, 112));
  header->SetRaycastTarget(false);
  // The circle, the preview and the tick share one centre and are made from back to front, with
  // sizes 260, 220 and 160, so each leaves a rim of the one behind it.
  engine::Image* headerPreview = UiBuilder::Image("SkinHeaderPreview", root, {0.5f, 1}, {0, -400}, {220, 220}, "");
  headerPreview->SetRaycastTarget(false);
  engine::Image* tick = UiBuilder::Image("SkinHeaderTick", root, {0.5f, 1}, {0, -400}, {160, 160}, "CheckBadge");
  tick->SetRaycastTarget(false);

  engine::RectTransform* row = UiBuilder::Rect("BonusItems", root, {0.5f, 0.5f}, {0, -40}, {900, 900});
  std::vector<engine::Ref<BonusItemUI>> chests;
  // A chest's place in this vector is also its index in the grid.
  for (int i = 0; i < CrowdRunnerUi::kChestCount; ++i) chests.emplace_back(BuildChest(row, i));

  engine::RectTransform* bottom = UiBuilder::Rect("BottomPanel", root, {0.5f, 0}, {0, 330}, {700, 160});
  std::vector<engine::Ref<engine::Image>> hammers;
  for (int i = 0; i < BonusUI::kHammersPerSet; ++i) {
    hammers.emplace_back(Hammer("Hammer" + std::to_string(i), bottom, {0.5f, 0.5f}, {-150.0f + 150.0f * i, 0}, 130));
  }
  // This button is centred on the same point as the hammer row, 330 above the bottom edge, so the
  // two overlap whenever both are active. The room's component receives both and can switch
  // between them.
  engine::Button* getMore =
      UiBuilder::Button("HammerGetMoreWithAd", root, {0.5f, 0}, {0, 330}, {560, 170}, "ButtonGreen", "GET MORE");
  engine::Image* adIcon =
      UiBuilder::Image("AdIcon", getMore->GetTransform(), {0, 0.5f}, {80, 0}, {90, 90}, "VideoIcon");
  adIcon->SetRaycastTarget(false);
  // The preloader takes exactly the ad icon's place on the button, so one can stand in for the
  // other without moving the caption.
  engine::Image* preloader =
      UiBuilder::Image("Preloader", getMore->GetTransform(), {0, 0.5f}, {80, 0}, {90, 90}, "Preloader");
  preloader->SetRaycastTarget(false);
  engine::Button* noThanks = UiBuilder::Button("HammerNoThanks", root, {0.5f, 0}, {0, 160}, {460, 120}, "");
  noThanks->GetGameObject()->GetComponent<engine::Image>()->SetColor(Color(0, 0, 0, 0));
  engine::Text* noThanksText =
      UiBuilder::Label("NoThanksText", noThanks->GetTransform(), {0.5f, 0.5f}, {0, 0}, {460, 120}, "NO THANKS", 60);

  auto* room = root->GetGameObject()->AddComponent<BonusUI>();
  room->SetSceneReferences({group, tick->GetGameObject(), headerPreview, header, std::move(hammers), std::move(chests),
                            getMore, adIcon->GetGameObject(), preloader->GetGameObject(), noThanks, noThanksText,
                            bottom});
  // Switched off last, once the whole tree is built and wired. The chests and buttons below it go
  // inactive with it.
  root->GetGameObject()->SetActive(false);
  return room;
}

// Used both to paint the arrow and the bubble and as the component's initial colours. The two uses
// must agree, or the indicator would be built in one colour and treated as having started in
// another.
constexpr Color kIndicatorColor = Color::FromBytes(40, 120, 235);

// Unlike the flying hammer this is text in the world, not on a canvas, so it gets neither a UI
// layer nor a rect.
void BuildRotateCountText(engine::GameObject& root) {
  auto* text = root.AddComponent<engine::WorldText>();
  text->SetSize(1.2f);
  text->SetColor(Color::FromBytes(255, 235, 120));
  root.AddComponent<RotateCountText>()->SetSceneReferences({text});
}

// Takes the canvas itself instead of its transform, because the component needs it together with
// the camera to place the indicator over the leader.
void BuildLeaderIndicator(CrowdRunnerUi& ui, engine::Canvas* canvas, engine::Camera* camera) {
  engine::RectTransform* root =
      UiBuilder::Rect("LeaderIndicator", canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {120, 150});
  engine::Image* arrow =
      UiBuilder::Image("Arrow", root, {0.5f, 0.5f}, {0, -45}, {60, 40}, "Indicator", kIndicatorColor);
  // Half a turn makes the arrow point the other way, down from the bubble. It reaches from y -65
  // to -25 and the bubble starts at -30, so they touch.
  arrow->GetTransform()->SetLocalEulerAngles({0, 0, 180});
  arrow->SetRaycastTarget(false);
  engine::Image* bubble =
      UiBuilder::Image("CrowdBackground", root, {0.5f, 0.5f}, {0, 10}, {110, 80}, "Circle", kIndicatorColor);
  bubble->SetRaycastTarget(false);
  engine::Text* amount = UiBuilder::Label("CrowdAmount", root, {0.5f, 0.5f}, {0, 10}, {110, 80}, "0", 48);
  auto* indicator = root->GetGameObject()->AddComponent<LeaderIndicatorBarUI>();
  indicator->_initialArrowColor = kIndicatorColor;
  indicator->_initialBackgroundColor = kIndicatorColor;
  indicator->SetSceneReferences({canvas, camera, arrow, bubble, amount});
  ui.leaderIndicator = indicator;

  // The player's name and flag above the bubble: the flag, then the name to its right.
  engine::RectTransform* label = UiBuilder::Rect("Nickname", root, {0.5f, 0.5f}, {0, 95}, {300, 60});
  // The label moves and hides with the indicator, but its own canvas group lets the name fade
  // without the bubble.
  auto* group = label->GetGameObject()->AddComponent<engine::CanvasGroup>();
  engine::RectTransform* parent = UiBuilder::Rect("Parent", label, {0.5f, 0.5f}, {0, 0}, {300, 60});
  engine::Image* flag =
      UiBuilder::Image("Flag", parent, {0.5f, 0.5f}, {-NicknameDisplayer::kLabelWidth * 0.5f, 0}, {56, 40}, "");
  flag->SetRaycastTarget(false);
  engine::Text* name =
      UiBuilder::Label("Name", parent, {0.5f, 0.5f}, {0, 0}, {10, 60}, "", 40, engine::TextAnchor::MiddleLeft);
  name->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
  // The pivot moves to the left edge, so the name starts 2 units left of the centre and grows
  // rightwards whatever its length. The width of 10 is nominal: horizontal overflow lets the text
  // run past it.
  name->GetGameObject()->GetRectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-2, 0}, {10, 60});
  auto* nickname = label->GetGameObject()->AddComponent<NicknameDisplayer>();
  nickname->SetSceneReferences({parent, flag, name, group});
  ui.nickname = nickname;
  root->GetGameObject()->SetActive(false);
}

void BuildGameProgress(CrowdRunnerUi& ui, engine::Transform* hud) {
  engine::RectTransform* root = UiBuilder::Rect("GameProgressBar", hud, {0.5f, 1}, {0, -110}, {520, 110});
  // The children are laid out in small units and enlarged together: the bar of 190 by 22 shows as
  // 456 by 52.8. Positions taken from GameProgressBarUI are in the unscaled units too.
  root->SetLocalScale(engine::Vec3(2.4f));
  auto* group = root->GetGameObject()->AddComponent<engine::CanvasGroup>();
  engine::Image* back = UiBuilder::Image("Background", root, {0.5f, 0.5f}, {0, 1}, {190, 22}, "BarBackground");
  back->SetRaycastTarget(false);
  engine::Image* fill = UiBuilder::FillBar("Fill", root, "BarFill", {0, 1}, {190, 22});
  // The markers take their places from the component's own table, so the picture and the
  // component's logic use the same points. The hammer is at entry 2, the diamond at entry 3, and
  // the indicator starts at entry 0.
  engine::Image* hammer = UiBuilder::Image("Hammer", root, {0.5f, 0.5f}, GameProgressBarUI::_progressItemPositions[2],
                                           {30, 30}, "White", kHammerColor);
  hammer->SetRaycastTarget(false);
  engine::Image* diamond = UiBuilder::Image("Diamond", root, {0.5f, 0.5f}, GameProgressBarUI::_progressItemPositions[3],
                                            {30, 30}, "DiamondIcon");
  diamond->SetRaycastTarget(false);
  std::vector<engine::Ref<engine::Image>> boxes;
  for (int i = 0; i < 3; ++i) {
    // The boxes use entries 0 to 2, so the last one lies over the hammer, and the diamond's entry
    // has no box.
    engine::Image* box = UiBuilder::Image("Checkbox" + std::to_string(i), root, {0.5f, 0.5f},
                                          GameProgressBarUI::_progressItemPositions[i], {28, 28}, "CheckBadge");
    box->SetRaycastTarget(false);
    boxes.emplace_back(box);
  }
  engine::Image* indicator =
      UiBuilder::Image("Indicator", root, {0.5f, 0.5f}, GameProgressBarUI::_progressItemPositions[0], {26, 26},
                       "Circle", Color::FromBytes(255, 255, 255));
  indicator->SetRaycastTarget(false);
  auto* bar = root->GetGameObject()->AddComponent<GameProgressBarUI>();
  bar->SetSceneReferences({group, fill, hammer, diamond, indicator, std::move(boxes)});
  // Hidden by alpha, not by deactivating, so the object stays active and can be faded in. The
  // level bar below is switched off instead.
  group->SetAlpha(0.0f);
  ui.gameProgress = bar;
}

engine::AnimatorState LevelFinish() {
  engine::AnimatorState state;
  state.name = "LevelProgress";
  state.length = 0.5f;
  engine::AnimationTrack pop;
  pop.property = engine::AnimatedProperty::Scale;
  // The scale returns to 1 at the state's end, so the badge is left at its normal size after the
  // pop.
  pop.curve = engine::AnimationCurve({{0.0f, 1.0f}, {0.2f, 1.25f}, {0.5f, 1.0f}});
  state.tracks.push_back(pop);
  return state;
}

void BuildLevelProgress(CrowdRunnerUi& ui, engine::Transform* hud) {
  engine::RectTransform* root = UiBuilder::Rect("LevelProgressBar", hud, {0.5f, 1}, {0, -420}, {760, 90});
  auto* group = root->GetGameObject()->AddComponent<engine::CanvasGroup>();
  engine::Image* start = UiBuilder::Image("Start", root, {0, 0.5f}, {45, 0}, {84, 84}, "Circle");
  start->SetRaycastTarget(false);
  engine::Image* finish = UiBuilder::Image("Finish", root, {1, 0.5f}, {-45, 0}, {84, 84}, "Circle");
  finish->SetRaycastTarget(false);
  engine::Image* track = UiBuilder::Image("Track", root, {0.5f, 0.5f}, {0, 0}, {560, 34}, "BarBackground");
  track->SetRaycastTarget(false);
  engine::Image* bar = UiBuilder::FillBar("Bar", root, "BarFill", {0, 0}, {560, 34});
  // Anchored to the root's left side, not its centre. The track is 560 wide in a root of 760, so
  // it begins at x 100, and the edge at 96, 14 wide, spans 89 to 103 and straddles that start.
  engine::Image* fillEdge = UiBuilder::Image("FillEdge", root, {0, 0.5f}, {96, 0}, {14, 44}, "White");
  fillEdge->SetRaycastTarget(false);
  engine::Text* startText = UiBuilder::Label("StartLevel", start->GetTransform(), {0.5f, 0.5f}, {0, 0}, {84, 84}, "",
                                             40, engine::TextAnchor::MiddleCenter, Color::FromBytes(20, 30, 60));
  engine::Text* finishText = UiBuilder::Label("FinishLevel", finish->GetTransform(), {0.5f, 0.5f}, {0, 0}, {84, 84}, "",
                                              40, engine::TextAnchor::MiddleCenter, Color::FromBytes(20, 30, 60));
  engine::Text* percent = UiBuilder::Label("Percent", root, {0.5f, 0.5f}, {0, -60}, {300, 50}, "%0", 36);
  // The animator sits on the finish badge, so the pop scales the badge and the level number inside
  // it, not the whole bar.
  auto* animator = finish->GetGameObject()->AddComponent<engine::Animator>();
  animator->AddState(LevelFinish());
  auto* level = root->GetGameObject()->AddComponent<LevelProgressBarUI>();
  level->SetSceneReferences({group, start, fillEdge, bar, finish, startText, finishText, percent, animator});
  root->GetGameObject()->SetActive(false);
  ui.levelProgress = level;
}

}  // namespace

void CrowdRunnerUi::RegisterPrefabs() {
  engine::Resources::RegisterPrefab(kBonusCollectItemPrefab, BuildBonusCollectItem);
  engine::Resources::RegisterPrefab(kRotateCountTextPrefab, BuildRotateCountText);
}

CrowdRunnerUi CrowdRunnerUi::Build(engine::Camera* camera) {
  CrowdRunnerUi ui;
  // The sorting order of 10 keeps the HUD below the bonus room's 25. Neither canvas is returned;
  // callers reach the screens through the references in the struct.
  engine::Canvas* hud = UiBuilder::Canvas("CrowdHudCanvas", nullptr, 10);
  BuildLeaderIndicator(ui, hud, camera);
  BuildGameProgress(ui, hud->GetTransform());
  BuildLevelProgress(ui, hud->GetTransform());
  ui.bonusBar = BuildBonusBar(hud->GetTransform());
  // Over the skin shop's canvas, so the room covers the shop's button while it is open.
  engine::Canvas* roomCanvas = UiBuilder::Canvas("CrowdBonusCanvas", nullptr, 25);
  ui.bonusRoom = BuildBonusRoom(roomCanvas->GetTransform());
  return ui;
}

}  // namespace orvane
