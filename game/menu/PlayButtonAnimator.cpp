#include "game/menu/PlayButtonAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace orvane {
namespace {
constexpr float kBeatScale = 1.06f;
constexpr float kBeatSeconds = 0.6f;
}  // namespace

void PlayButtonAnimator::Play(const std::string& stateName) {
  _beat.Kill();
  engine::Transform* t = GetTransform();
  t->SetLocalScale(engine::Vec3(1.0f));
  if (stateName != kPlayButtonAnimState) {
    engine::Debug::LogWarning("PlayButtonAnimator: no animation state \"" + stateName + "\"");
    _currentState.clear();
    return;
  }
  _currentState = stateName;
  _beat = engine::Tween::Scale(t, kBeatScale, kBeatSeconds)
              .SetEase(engine::Ease::InOutSine)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetLink(this);
}

void PlayButtonAnimator::OnDestroy() { _beat.Kill(); }

}  // namespace orvane
