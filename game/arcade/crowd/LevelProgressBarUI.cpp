/*
 * Runs a level's progress bar from fade-in, through filling, to a finish animation or a fade-out.
 * StartLevelProgress resets everything, and _shouldProgress goes up only when the fade-in ends.
 * From then on LateUpdate turns the two offsets into fill, score and percent text, and Update
 * looks for a full bar on a following frame.
 */
#include "game/arcade/crowd/LevelProgressBarUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {
namespace {

// The group is the tween's target, which is what lets KillTweensOf(group) find the fade. The
// callbacks hold a plain pointer, so the group has to outlive the tween.
engine::Tween FadeGroup(engine::CanvasGroup* group, float end, float duration) {
  return engine::Tween::To(
      group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, end, duration);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}

void SetColor(const engine::Ref<engine::Image>& image, engine::Color color) {
  if (engine::Image* i = image.Get()) i->SetColor(color);
}

}  // namespace

void LevelProgressBarUI::Awake() {
  _shouldProgress = false;
  if (engine::Animator* animator = _sceneReferences._progressAnimator.Get()) animator->SetEnabled(false);
  if (engine::CanvasGroup* group = _sceneReferences._canvasGroup.Get()) group->SetAlpha(0.0f);
  if (engine::Image* bar = _sceneReferences._levelProgressImage.Get()) bar->SetFillAmount(0.0f);
}

void LevelProgressBarUI::StartLevelProgress(int levelId, float targetProgressValue, engine::Color progressColor) {
  SetText(_sceneReferences._startLevelText, std::to_string(levelId));
  SetText(_sceneReferences._finishLevelText, std::to_string(levelId + 1));
  SetText(_sceneReferences._levelProgressPercentText, "%0");
  _progressCompletedColor = progressColor;
  _progressUncompletedColor = engine::Color(1, 1, 1, 1);
  SetColor(_sceneReferences._startProgressImage, _progressCompletedColor);
  SetColor(_sceneReferences._fillProgressImage, _progressCompletedColor);
  SetColor(_sceneReferences._levelProgressImage, _progressCompletedColor);
  SetColor(_sceneReferences._finishProgressImage, _progressUncompletedColor);
  // StopLevelProgress leaves the object inactive, so it is switched on before the fade begins.
  SetLevelProgressStatus(true);
  if (engine::Animator* animator = _sceneReferences._progressAnimator.Get()) animator->SetEnabled(false);
  if (engine::Image* bar = _sceneReferences._levelProgressImage.Get()) bar->SetFillAmount(0.0f);
  _shouldProgress = false;
  _currentScore = 0;
  _targetOffset = 0.0f;
  _progressOffset = 0.0f;
  // A full value left from an earlier level would make Update play the finish animation before
  // LateUpdate had worked out a new one.
  _currentProgressValue = 0.0f;
  _targetProgressValue = targetProgressValue;
  engine::CanvasGroup* group = _sceneReferences._canvasGroup.Get();
  // With no group there is nothing to fade, so progress starts at once.
  if (group == nullptr) {
    _shouldProgress = true;
    return;
  }
  // Stops a fade-out still under way, whose completion would switch the object off again.
  engine::Tween::KillTweensOf(group);
  group->SetAlpha(0.0f);
  // The callback goes through a Ref and checks it, since the component may be gone by the time the
  // fade ends.
  engine::Ref<LevelProgressBarUI> self(this);
  FadeGroup(group, 1.0f, kFadeSeconds).SetLink(this).OnComplete([self] {
    LevelProgressBarUI* bar = self.Get();
    if (bar == nullptr) return;
    if (engine::CanvasGroup* g = bar->_sceneReferences._canvasGroup.Get()) g->SetAlpha(1.0f);
    bar->_shouldProgress = true;
  });
}

void LevelProgressBarUI::Update() {
  if (!_shouldProgress || _currentProgressValue < 1.0f) return;
  SetColor(_sceneReferences._finishProgressImage, _progressCompletedColor);
  if (engine::Animator* animator = _sceneReferences._progressAnimator.Get()) {
    animator->SetEnabled(true);
    animator->Play(_progressFinishAnimationKey);
  }
  // Makes the finish happen once per start. It also stops LateUpdate, so the bar stays full.
  _shouldProgress = false;
}

void LevelProgressBarUI::LateUpdate() {
  if (!_shouldProgress) return;
  // inverse-lerp(0, target, value), clamped; a target of 0 or less counts as reached.
  const float value = _targetOffset + _progressOffset;
  float progress = 1.0f;
  // Offsets of 10 and 15 against a target of 50 give 0.5, shown as 50%. Values past the target
  // stay at 1.
  if (_targetProgressValue > 0.0f) progress = std::clamp(value / _targetProgressValue, 0.0f, 1.0f);
  _currentProgressValue = progress;
  if (engine::Image* bar = _sceneReferences._levelProgressImage.Get()) bar->SetFillAmount(progress);
  _currentScore = _startScore + static_cast<std::int32_t>(std::floor(progress * kScorePerBar));
  // Rounded down, so 0.999 still reads 99% and 100% appears only when the bar is full.
  SetText(_sceneReferences._levelProgressPercentText,
          std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%");
}

void LevelProgressBarUI::StopLevelProgress() {
  _shouldProgress = false;
  engine::CanvasGroup* group = _sceneReferences._canvasGroup.Get();
  if (group == nullptr) {
    SetLevelProgressStatus(false);
    return;
  }
  // Stops a fade-in still under way, whose completion would set _shouldProgress again after the
  // stop.
  engine::Tween::KillTweensOf(group);
  // A stop during the fade-in therefore jumps to full opacity first and then fades out over the
  // whole time.
  group->SetAlpha(1.0f);
  engine::Ref<LevelProgressBarUI> self(this);
  FadeGroup(group, 0.0f, kFadeSeconds).SetLink(this).OnComplete([self] {
    LevelProgressBarUI* bar = self.Get();
    if (bar == nullptr) return;
    if (engine::CanvasGroup* g = bar->_sceneReferences._canvasGroup.Get()) g->SetAlpha(0.0f);
    if (engine::Animator* animator = bar->_sceneReferences._progressAnimator.Get()) animator->SetEnabled(false);
    // Switched off only once the fade is over, so that it can be seen.
    bar->SetLevelProgressStatus(false);
  });
}

void LevelProgressBarUI::SetLevelProgressStatus(bool isActive) { GetGameObject()->SetActive(isActive); }

}  // namespace orvane
