#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace orvane {

// The play button's animation with its named states. "PlayButtonAnim" is the idle beat: the
// button breathes (scale 1 to 1.06 and back, 0.6 s each way, without end). Any other state stops
// the beat and logs. The beat ends with the object.
class PlayButtonAnimator : public engine::Component {
 public:
  static constexpr const char* kPlayButtonAnimState = "PlayButtonAnim";

  void Play(const std::string& stateName);
  const std::string& CurrentState() const { return _currentState; }

  void OnDestroy() override;

 private:
  engine::Tween _beat;
  std::string _currentState;
};

}  // namespace orvane
