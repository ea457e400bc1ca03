#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace orvane {

class GamePlaySceneController;
class TimeController;

// The HUD's countdown: the seconds the level has left, as "mm:ss" (or "hh:mm:ss" from one hour
// on). It changes nothing in the game: it reads the level course's CountdownSeconds on its own
// one-second rhythm (so the text lags the value by less than a second) or writes what the course
// hands it. The bar is the component's own object; hiding it hides the countdown.
class CountdownBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<GamePlaySceneController> _gamePlaySceneController;
    engine::Ref<engine::Text> _countdownText;
    engine::Ref<engine::GameObject> _freezeBackground;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;

  void SetCountdownStatus(bool status);
  void SetCountdownFreezeBackgroundStatus(bool status);
  // Stops the refresh, writes the course's CountdownSeconds and shows the bar.
  void PrepareCountdown();
  // The refresh: writes CountdownSeconds every second of scaled time; writes 0 and ends once it is
  // 0 or less.
  void StartCountdown();
  void StopCountdown();
  void UpdateCountdownSecondsText(int countdownSeconds);
  bool IsCountdownRunning() const { return _countdownCoroutine.IsRunning(); }

 private:
  engine::Routine Countdown();
  int CurrentCountdownSeconds() const;

  SceneReferences _sceneReferences;
  engine::Ref<TimeController> _timeController;
  engine::Coroutine _countdownCoroutine;
};

}  // namespace orvane
