#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace orvane {

class ClockUI;
class ComboBarUI;
class ComboRankFeedbackTextController;
class CountdownBarUI;
class GamePlaySceneController;
class GameplayStarBarUI;
class GameplayUI;
class PackRewardUI;
class PairMatchController;
class PowerUpItemUI;
class PowerUpUI;

// What BuildGameplayHud made: the level's canvas and the components on it.
struct GameplayHud {
  engine::Ref<engine::Canvas> Canvas;
  engine::Ref<GameplayUI> UI;
  engine::Ref<GameplayStarBarUI> StarBar;
  engine::Ref<CountdownBarUI> CountdownBar;
  engine::Ref<ClockUI> Clock;
  engine::Ref<ComboBarUI> ComboBar;
  engine::Ref<ComboRankFeedbackTextController> ComboRankFeedbackText;
  engine::Ref<PowerUpUI> PowerUps;
  engine::Ref<PowerUpItemUI> HintButton;
  engine::Ref<PowerUpItemUI> ShuffleButton;
  engine::Ref<PackRewardUI> PackReward;
  engine::Ref<engine::Button> PauseButton;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Text> StarCountText;
  engine::Ref<engine::Text> CountdownText;
  engine::Ref<engine::Text> ComboText;
  engine::Ref<engine::RectTransform> BottomPanel;
  engine::Ref<engine::RectTransform> StarIcon;
  engine::Ref<engine::RectTransform> SafeArea;
  engine::Ref<engine::RectTransform> TopPanel;
  engine::Ref<engine::RectTransform> BottomPanelHolder;
};

// Builds the level's HUD on a canvas of its own, seen through `gameCamera` and driven by `course`
// (whose own references the gameplay scene builder wires) and `board`, as scene data: the
// pause button and the level title at the top left and centre, the star bar at the top right,
// the countdown bar and the combo bar under the title, the combo-rank text in the middle, the
// bottom panel with the two power-up buttons (hint and shuffle), the pack-reward screen and a
// layer for flying stars above everything.
GameplayHud BuildGameplayHud(engine::Camera* gameCamera, GamePlaySceneController* course, PairMatchController* board);

}  // namespace orvane
