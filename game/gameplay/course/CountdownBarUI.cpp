/*
 * Writes the remaining level seconds into a text and shows or hides the bar around it.
 * PrepareCountdown shows the value once, StartCountdown launches a coroutine that reads it from
 * the course again each second, and StopCountdown ends that coroutine. The coroutine handle is the
 * shared state, stopped before each new start so that a single refresh runs at a time.
 */
#include "game/gameplay/course/CountdownBarUI.h"

#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/gameplay/course/GamePlaySceneController.h"

namespace orvane {

void CountdownBarUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _timeController = registry->TimeController;
}

void CountdownBarUI::SetCountdownStatus(bool status) { GetGameObject()->SetActive(status); }

void CountdownBarUI::SetCountdownFreezeBackgroundStatus(bool status) {
  if (engine::GameObject* background = _sceneReferences._freezeBackground.Get()) background->SetActive(status);
}

void CountdownBarUI::PrepareCountdown() {
  StopCountdown();
  UpdateCountdownSecondsText(CurrentCountdownSeconds());
  SetCountdownStatus(true);
}

void CountdownBarUI::StartCountdown() {
  StopCountdown();
  _countdownCoroutine = StartCoroutine(Countdown());
}

void CountdownBarUI::StopCountdown() {
  if (_countdownCoroutine.IsRunning()) StopCoroutine(_countdownCoroutine);
  _countdownCoroutine.Reset();
}

void CountdownBarUI::UpdateCountdownSecondsText(int countdownSeconds) {
  if (engine::Text* text = _sceneReferences._countdownText.Get()) {
    text->SetText(TimeController::GetPrettyTimeTextAlternate(countdownSeconds, true));
  }
}

int CountdownBarUI::CurrentCountdownSeconds() const {
  const GamePlaySceneController* course = _sceneReferences._gamePlaySceneController.Get();
  // Without a course the value is 0, which makes the refresh write 0 and end.
  return course != nullptr ? course->CountdownSeconds : 0;
}

engine::Routine CountdownBarUI::Countdown() {
  for (;;) {
    const int seconds = CurrentCountdownSeconds();
    if (seconds <= 0) {
      UpdateCountdownSecondsText(0);
      // The handle is cleared before the routine ends, so IsCountdownRunning turns false at once.
      _countdownCoroutine.Reset();
      co_return;
    }
    UpdateCountdownSecondsText(seconds);
    co_await engine::WaitForSeconds(1.0);
  }
}

}  // namespace orvane
