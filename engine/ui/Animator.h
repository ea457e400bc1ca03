#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

class CanvasGroup;

// What one track of an animation state moves on the animated object.
enum class AnimatedProperty {
  PositionX,  // local position
  PositionY,
  PositionZ,
  Scale,  // uniform local scale
  ScaleX,
  ScaleY,
  RotationZ,  // local euler angle about z, degrees
  Alpha,      // the object's CanvasGroup alpha (nothing without one)
  RotationX,  // local euler angle about x, degrees (a rig's swinging arms and legs)
  RotationY,  // local euler angle about y, degrees
};

struct AnimationTrack {
  AnimatedProperty property = AnimatedProperty::Scale;
  // Keyed in seconds of one pass of the state (0 .. the state's length).
  AnimationCurve curve;
  // The part of a rig the track moves: a path of child names below the animator's object
  // ("Body/Head", as Transform::Find reads it); empty for the object itself. A path that names no
  // child moves nothing.
  std::string path = {};
};

// A named moment of a pass; the animator raises OnAnimationEvent with its name when a pass
// crosses it.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the pass
  std::string name;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of one pass
  bool loop = false;    // a looping state starts its next pass at once; else it holds its end
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

// What a layer plays now.
struct AnimatorStateInfo {
  std::string_view name;
  float length = 0.0f;
  // Passes played: 0.5 is half way through the first, 2.25 a quarter into the third (a state
  // that does not loop keeps counting after it holds its end).
  float normalizedTime = 0.0f;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// A small animator of named states, for interface motion and for 3D rigs alike. Each layer plays
// one state, posing the object (and the parts of its rig that tracks name by path) from the
// state's tracks; later layers are applied over earlier ones. Play jumps to a state at a
// normalised time, CrossFade blends from the current pose to the target state over a fraction of
// the target's length. Bool and float parameters are kept for the game's own use; they drive no
// transition. The animator advances in Update by scaled time times its speed (or unscaled time),
// and only while enabled: a disabled animator leaves the object where it was posed last.
// An Update allocates nothing.
class Animator : public Component {
 public:
  void AddState(AnimatorState state);  // replaces a state of the same name
  bool HasState(std::string_view name) const;
  const AnimatorState* FindState(std::string_view name) const;

  // Plays `name` on `layer` from `normalizedTime` (0 = its start, 1 = its end) and poses the
  // object at once. An unknown state is logged and changes nothing.
  void Play(std::string_view name, int layer = 0, float normalizedTime = 0.0f);
  // Blends from the layer's current pose to `name`, which starts at `normalizedTimeOffset`, over
  // `normalizedTransitionDuration` times the target's length.
  void CrossFade(std::string_view name, float normalizedTransitionDuration, int layer = 0,
                 float normalizedTimeOffset = 0.0f);
  // The layer's current state (the target during a cross-fade); an empty name when none plays.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }

  void SetSpeed(float speed) { speed_ = speed; }
  float GetSpeed() const { return speed_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
  bool GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 for a parameter never set

  // Advances every layer by `seconds` and poses the object (Update does this with the frame's time).
  void Advance(float seconds);

  // Raised from Advance; a handler may stop, replay or destroy the animator, but not add states.
  Event<const std::string&> OnAnimationEvent;

  void Update() override;

 private:
  struct Layer {
    int state = -1;     // index into states_, -1 none
    float time = 0.0f;  // seconds since the state started (its offset included)
    int from = -1;      // the state blended from during a cross-fade
    float fromTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeLength = 0.0f;  // 0: no cross-fade
  };

  int IndexOf(std::string_view name) const;
  Layer& LayerAt(int layer);
  float Sample(const AnimatorState& state, float time, AnimatedProperty property, const std::string& path,
               bool& found) const;
  void Pose();
  void RaiseEvents(const AnimatorState& state, float before, float after);

  std::vector<AnimatorState> states_;
  std::vector<Layer> layers_;
  std::vector<std::pair<std::string, float>> parameters_;
  float speed_ = 1.0f;
  bool unscaledTime_ = false;
};

}  // namespace engine
