/*
 * Copies the course's combo amount and remaining time into a text and a fill image each frame,
 * easing the fill and skipping any reference that is unset.
 */
#include "game/gameplay/course/ComboBarUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/course/GamePlaySceneController.h"

namespace orvane {

float ComboBarUI::FillTarget(int comboAmount, float comboLeftTime) {
  const float fullTime = GamePlaySceneController::ComboTime(comboAmount - 1);
  // A full time of zero gives an empty bar instead of a division by zero.
  return fullTime > 0.0f ? comboLeftTime / fullTime : 0.0f;
}

void ComboBarUI::ShowComboBar() { GetGameObject()->SetActive(true); }

void ComboBarUI::Update() {
  const GamePlaySceneController* course = _sceneReferences._gamePlaySceneController.Get();
  if (course == nullptr) return;
  if (engine::Text* text = _sceneReferences._comboText.Get()) {
    const std::string wanted = "x" + std::to_string(course->ComboAmount);
    // Setting the text only when it differs avoids needless text updates.
    if (text->GetText() != wanted) text->SetText(wanted);
  }
  if (engine::Image* fill = _sceneReferences._comboFillImage.Get()) {
    // The cap at 1 keeps a long frame from overshooting the target. At 0.01 s the factor is 0.2,
    // so a fill of 1 heading for 0.5 becomes 0.9.
    const float factor = std::min(1.0f, engine::Time::DeltaTime() * _fillFollowSpeed);
    const float target = FillTarget(course->ComboAmount, course->ComboLeftTime);
    const float current = fill->GetFillAmount();
    fill->SetFillAmount(current + (target - current) * factor);
  }
}

}  // namespace orvane
