/*
 * Plays named states on layers and writes their curve values into transforms and canvas groups.
 * Layers refer to states by index into one shared list, so a state must be added before a layer
 * can play it. Play and CrossFade set a layer's clocks; Update scales the frame's time and hands
 * it to Advance, which moves the clocks, raises events and then calls Pose. The clocks run on past
 * a state's length, and PassTime folds them into one pass only when a curve is evaluated.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// A frame far longer than a state's pass raises each of its events at most this many times.
constexpr int kMostPassesPerAdvance = 16;

// Maps a layer's running clock to a time within one pass. With length 1, a clock of 1.75 gives
// 0.75 when looping and 1 when not. A looping clock at exactly the length wraps to 0, so it shows
// the start of the pass, not its end.
float PassTime(const AnimatorState& state, float time) {
  if (state.length <= 0.0f) return 0.0f;
  if (!state.loop) return std::clamp(time, 0.0f, state.length);
  float t = std::fmod(std::max(time, 0.0f), state.length);
  return t;
}

}  // namespace

void Animator::AddState(AnimatorState state) {
  int index = IndexOf(state.name);
  if (index >= 0) {
    // Replacing in place keeps the index, so layers already playing this state carry on with the
    // new data.
    states_[static_cast<std::size_t>(index)] = std::move(state);
  } else {
    // Growing the list may move its elements, which invalidates pointers from FindState and names
    // held in an AnimatorStateInfo.
    states_.push_back(std::move(state));
  }
}

bool Animator::HasState(std::string_view name) const { return IndexOf(name) >= 0; }

const AnimatorState* Animator::FindState(std::string_view name) const {
  int index = IndexOf(name);
  return index < 0 ? nullptr : &states_[static_cast<std::size_t>(index)];
}

int Animator::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Animator::Layer& Animator::LayerAt(int layer) {
  // A negative layer means layer 0. Asking for layer 2 first also creates layers 0 and 1, which
  // stay idle with state -1. Growth can move the layers, so a Layer reference must not be kept
  // across another call.
  layer = std::max(layer, 0);
  if (static_cast<std::size_t>(layer) >= layers_.size()) layers_.resize(static_cast<std::size_t>(layer) + 1);
  return layers_[static_cast<std::size_t>(layer)];
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
  int index = IndexOf(name);
  if (index < 0) {
    Debug::LogWarning("Animator: no animation state \"" + std::string(name) + "\"");
    return;
  }
  // The layer is fetched only after the name is known to exist, so a failed Play creates no
  // layers.
  Layer& l = LayerAt(layer);
  l.state = index;
  l.time = normalizedTime * states_[static_cast<std::size_t>(index)].length;
  // Clearing the fade fields cancels any cross-fade still running on the layer.
  l.from = -1;
  l.fadeLength = 0.0f;
  l.fadeElapsed = 0.0f;
  Pose();
}

void Animator::CrossFade(std::string_view name, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  int index = IndexOf(name);
  if (index < 0) {
    Debug::LogWarning("Animator: no animation state \"" + std::string(name) + "\"");
    return;
  }
  const AnimatorState& target = states_[static_cast<std::size_t>(index)];
  // The fade is stored in seconds: 0.25 of a target 0.5 s long is 0.125 s.
  float fade = std::max(normalizedTransitionDuration, 0.0f) * target.length;
  Layer& l = LayerAt(layer);
  // With no duration, a target of zero length or nothing to blend from, this is a plain jump,
  // which also poses at once. A real fade leaves the pose alone until the next Advance.
  if (fade <= 0.0f || l.state < 0) {
    Play(name, layer, normalizedTimeOffset);
    return;
  }
  // The outgoing state keeps its own clock, which Advance moves along with the target's, so both
  // keep animating during the fade. Its index and time must be copied before they are overwritten
  // below.
  l.from = l.state;
  l.fromTime = l.time;
  l.state = index;
  l.time = normalizedTimeOffset * target.length;
  l.fadeElapsed = 0.0f;
  l.fadeLength = fade;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return info;
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  if (l.state < 0) return info;
  const AnimatorState& s = states_[static_cast<std::size_t>(l.state)];
  info.name = s.name;
  info.length = s.length;
  // A state without length reports 1, as if finished, which avoids dividing by zero.
  info.normalizedTime = s.length > 0.0f ? l.time / s.length : 1.0f;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
  return layers_[static_cast<std::size_t>(layer)].fadeLength > 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  // Parameters sit in a flat list searched by name. Bools are stored here too as 0 or 1, so a bool
  // and a float of the same name share one entry.
  for (auto& [key, v] : parameters_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  parameters_.emplace_back(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
  for (const auto& [key, v] : parameters_) {
    if (key == name) return v;
  }
  return 0.0f;
}

void Animator::Update() {
  float dt = unscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Advance(dt * speed_);
}

void Animator::Advance(float seconds) {
  // Time does not run backwards: a negative speed holds the clocks still.
  if (seconds < 0.0f) seconds = 0.0f;
  for (Layer& l : layers_) {
    if (l.state < 0) continue;
    float before = l.time;
    l.time += seconds;
    if (l.fadeLength > 0.0f) {
      l.fromTime += seconds;
      l.fadeElapsed += seconds;
      if (l.fadeElapsed >= l.fadeLength) {
        // A zero fade length is what marks the fade as over, so the Pose below already shows the
        // target alone.
        l.fadeLength = 0.0f;
        l.from = -1;
      }
    }
    // An event may destroy us or change the states; read what it needs first.
    RaiseEvents(states_[static_cast<std::size_t>(l.state)], before, l.time);
  }
  Pose();
}

// Raises the events in the span from before up to but not including after, so consecutive frames
// meet without repeating or losing one. A frame of no time raises nothing.
void Animator::RaiseEvents(const AnimatorState& state, float before, float after) {
  if (state.events.empty() || state.length <= 0.0f || after <= before) return;
  for (const AnimationEvent& e : state.events) {
    if (!state.loop) {
      // Fired once, when the pass reaches it (an event at the very end fires on arrival).
      bool reached = e.time < state.length ? (e.time >= before && e.time < after)
                                           : (before < state.length && after >= state.length);
      if (reached) {
        OnAnimationEvent.Invoke(e.name);
      }
      continue;
    }
    // Starts at the pass that holds before and tries the event in each later one. With length 1,
    // an event at 0.5 and a span from 0.4 to 2.05, it fires at 0.5 and 1.5, and 2.5 ends the loop.
    float pass = std::floor(before / state.length);
    for (int i = 0; i < kMostPassesPerAdvance; ++i, pass += 1.0f) {
      float at = pass * state.length + e.time;
      if (at >= after) break;
      if (at >= before) OnAnimationEvent.Invoke(e.name);
    }
  }
}

// Uses the first track that matches both property and path. The found flag tells a curve value of
// 0 from a missing track.
float Animator::Sample(const AnimatorState& state, float time, AnimatedProperty property, const std::string& path,
                       bool& found) const {
  for (const AnimationTrack& track : state.tracks) {
    if (track.property == property && track.path == path) {
      found = true;
      return track.curve.Evaluate(PassTime(state, time));
    }
  }
  found = false;
  return 0.0f;
}

void Animator::Pose() {
  Transform* root = GetTransform();
  if (root == nullptr) return;
  for (const Layer& l : layers_) {
    if (l.state < 0) continue;
    const AnimatorState& state = states_[static_cast<std::size_t>(l.state)];
    // Only the current state's tracks are walked, so during a fade a part that only the outgoing
    // state moves is left as it stands.
    for (const AnimationTrack& track : state.tracks) {
      const AnimatedProperty property = track.property;
      Transform* t = track.path.empty() ? root : root->Find(track.path);
      if (t == nullptr) continue;
      float value = track.curve.Evaluate(PassTime(state, l.time));
      // Read afresh for each track, so tracks for x and y of one part combine, and a later layer
      // sees what earlier ones wrote.
      Vec3 position = t->GetLocalPosition();
      Vec3 scale = t->GetLocalScale();
      CanvasGroup* group = nullptr;
      if (property == AnimatedProperty::Alpha && t->GetGameObject() != nullptr) {
        group = t->GetGameObject()->GetComponent<CanvasGroup>();
      }
      float current = 0.0f;
      switch (property) {
        case AnimatedProperty::PositionX: current = position.x; break;
        case AnimatedProperty::PositionY: current = position.y; break;
        case AnimatedProperty::PositionZ: current = position.z; break;
        case AnimatedProperty::Scale:
        case AnimatedProperty::ScaleX: current = scale.x; break;
        case AnimatedProperty::ScaleY: current = scale.y; break;
        case AnimatedProperty::RotationX: current = t->GetLocalEulerAngles().x; break;
        case AnimatedProperty::RotationY: current = t->GetLocalEulerAngles().y; break;
        case AnimatedProperty::RotationZ: current = t->GetLocalEulerAngles().z; break;
        case AnimatedProperty::Alpha: current = group != nullptr ? group->GetAlpha() : 0.0f; break;
      }
      if (l.fadeLength > 0.0f) {
        // Blend from the state left, or from where the part stands when it animated nothing here.
        bool fromFound = false;
        float from =
            l.from >= 0 ? Sample(states_[static_cast<std::size_t>(l.from)], l.fromTime, property, track.path, fromFound)
                        : 0.0f;
        if (!fromFound) from = current;
        float w = std::clamp(l.fadeElapsed / l.fadeLength, 0.0f, 1.0f);
        // Halfway through a fade from -100 to a target now at 12.5, w is 0.5 and the value is
        // -43.75.
        value = from + (value - from) * w;
      }
      switch (property) {
        case AnimatedProperty::PositionX:
          position.x = value;
          t->SetLocalPosition(position);
          break;
        case AnimatedProperty::PositionY:
          position.y = value;
          t->SetLocalPosition(position);
          break;
        case AnimatedProperty::PositionZ:
          position.z = value;
          t->SetLocalPosition(position);
          break;
        case AnimatedProperty::Scale: t->SetLocalScale(Vec3(value)); break;
        case AnimatedProperty::ScaleX:
          scale.x = value;
          t->SetLocalScale(scale);
          break;
        case AnimatedProperty::ScaleY:
          scale.y = value;
          t->SetLocalScale(scale);
          break;
        case AnimatedProperty::RotationX:
        case AnimatedProperty::RotationY:
        case AnimatedProperty::RotationZ: {
          Vec3 euler = t->GetLocalEulerAngles();
          (property == AnimatedProperty::RotationX   ? euler.x
           : property == AnimatedProperty::RotationY ? euler.y
                                                     : euler.z) = value;
          t->SetLocalEulerAngles(euler);
          break;
        }
        case AnimatedProperty::Alpha:
          if (group != nullptr) group->SetAlpha(value);
          break;
      }
    }
  }
}

}  // namespace engine
