/*
 * Shows where a level stands in a repeating cycle of four steps, with a fill, an indicator,
 * checkboxes and two reward images. ShowGameProgressUI first resets everything, then lets Arrange
 * set up the step and fades the group in. Arrange relies on that reset: it touches only what its
 * step needs and expects the indicator and checkboxes hidden, and scales at 1.
 */
#include "game/arcade/crowd/GameProgressBarUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace orvane {
namespace {

// The group is passed as the tween's target, which is what lets ResetUI find and kill a running
// fade.
engine::Tween FadeGroup(engine::CanvasGroup* group, float end, float duration) {
  return engine::Tween::To(
      group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, end, duration);
}

void Reset(engine::Image* image, bool shown) {
  if (image == nullptr) return;
  // Pulses loop without end, so one left alive would go on changing the scale after it is set back
  // to 1.
  engine::Tween::KillTweensOf(image->GetTransform());
  image->GetTransform()->SetLocalScale(engine::Vec3(1.0f));
  image->GetGameObject()->SetActive(shown);
}

void Place(engine::Image* image, engine::Vec2 position) {
  if (image == nullptr) return;
  image->GetGameObject()->GetRectTransform()->SetAnchoredPosition(position);
  image->GetGameObject()->SetActive(true);
}

void Pulse(engine::Image* image, float factor, engine::Object* link) {
  if (image == nullptr) return;
  // The swing starts at the image's present scale, which is 1 after a reset, and goes to the
  // factor and back. The link ties the endless loop to the given object.
  engine::Tween::Scale(image->GetTransform(), factor, GameProgressBarUI::kPulseSeconds)
      .SetEase(engine::Ease::InOutQuad)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetLink(link);
}

void PopIn(engine::Image* image, engine::Vec2 position, engine::Object* link) {
  if (image == nullptr) return;
  Place(image, position);
  // Set at once, so that during the delay the image already waits at its small starting scale.
  // OutBack then carries it a little past 1 before it settles.
  image->GetTransform()->SetLocalScale(engine::Vec3(GameProgressBarUI::kPopInStartScale));
  engine::Tween::Scale(image->GetTransform(), 1.0f, GameProgressBarUI::kPopInSeconds)
      .SetEase(engine::Ease::OutBack)
      .SetDelay(GameProgressBarUI::kPopInDelay)
      .SetLink(link);
}

}  // namespace

void GameProgressBarUI::ShowGameProgressUI(int levelId) {
  // Without this, level 0 would give step -1, since % keeps the sign in C++, and Arrange would
  // index its position arrays with it.
  if (levelId < 1) {
    engine::Debug::LogWarning("GameProgressBarUI: level " + std::to_string(levelId) + " is taken as level 1");
    levelId = 1;
  }
  ResetUI();
  SetGameProgressBarUIStatus(true);
  // Levels 1 to 4 give steps 0 to 3 and level 5 starts over at 0; level 6 gives (6 - 1) % 4 = 1.
  Arrange((levelId - 1) % 4);
  if (engine::CanvasGroup* group = _sceneReferences._gameProgressCanvasGroup.Get()) {
    FadeGroup(group, 1.0f, kFadeSeconds).SetLink(this);
  }
}

void GameProgressBarUI::HideGameProgressUI() {
  ResetUI();
  engine::CanvasGroup* group = _sceneReferences._gameProgressCanvasGroup.Get();
  // With no group there is no fade whose end could deactivate the object, so it is done here.
  if (group == nullptr) {
    SetGameProgressBarUIStatus(false);
    return;
  }
  engine::Ref<GameProgressBarUI> self(this);
  FadeGroup(group, 0.0f, kFadeSeconds).SetLink(this).OnComplete([self] {
    if (GameProgressBarUI* bar = self.Get()) bar->SetGameProgressBarUIStatus(false);
  });
}

void GameProgressBarUI::ResetUI() {
  if (engine::CanvasGroup* group = _sceneReferences._gameProgressCanvasGroup.Get()) {
    engine::Tween::KillTweensOf(group);
    group->SetAlpha(0.0f);
  }
  if (engine::Image* fill = _sceneReferences._progressFillImage.Get()) fill->SetFillAmount(0.0f);
  Reset(_sceneReferences._hammerImage.Get(), true);
  Reset(_sceneReferences._diamondImage.Get(), true);
  Reset(_sceneReferences._indicatorImage.Get(), false);
  for (const auto& box : _sceneReferences._checkboxImages) Reset(box.Get(), false);
}

void GameProgressBarUI::SetGameProgressBarUIStatus(bool status) { GetGameObject()->SetActive(status); }

void GameProgressBarUI::Arrange(int step) {
  if (engine::Image* fill = _sceneReferences._progressFillImage.Get())
    fill->SetFillAmount(_progressFillPositions[step]);
  // An index past the end gives null, which Place and PopIn skip, so a shorter checkbox list is
  // allowed.
  auto box = [this](std::size_t i) -> engine::Image* {
    return i < _sceneReferences._checkboxImages.size() ? _sceneReferences._checkboxImages[i].Get() : nullptr;
  };
  engine::Image* indicator = _sceneReferences._indicatorImage.Get();
  switch (step) {
    case 0:
      Place(indicator, _progressItemPositions[0]);
      Pulse(indicator, kIndicatorFirstPulse, this);
      break;
    case 1:
      Place(indicator, _progressItemPositions[1]);
      Pulse(indicator, kPulse, this);
      PopIn(box(0), _progressItemPositions[0], this);
      break;
    // From here on the indicator stays hidden, as the reset left it, and a reward image pulses
    // instead. Earlier checkboxes are simply placed; only the newest one pops in.
    case 2:
      Place(box(0), _progressItemPositions[0]);
      PopIn(box(1), _progressItemPositions[1], this);
      Pulse(_sceneReferences._hammerImage.Get(), kPulse, this);
      break;
    default:
      Place(box(0), _progressItemPositions[0]);
      Place(box(1), _progressItemPositions[1]);
      PopIn(box(2), _progressItemPositions[2], this);
      // The next ResetUI turns the hammer on again, so hiding it lasts for this step only.
      if (engine::Image* hammer = _sceneReferences._hammerImage.Get()) hammer->GetGameObject()->SetActive(false);
      Pulse(_sceneReferences._diamondImage.Get(), kPulse, this);
      break;
  }
}

}  // namespace orvane
