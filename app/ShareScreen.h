#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {
struct SharedText;
}

namespace orvane_app {

// What a phone's share sheet would show, in the desktop window: each text the game shares goes
// to the clipboard and shows in a strip over the game for a few seconds ("Invite Friend: copied
// to the clipboard" and the text). It follows the simulated share service; with another service
// in place nothing is drawn. Only the desktop front end and the window tests open it.
class ShareScreen : public engine::Component {
 public:
  static ShareScreen* Open();

  void Update() override;
  void OnDestroy() override;

  // The strip and its text, for tests.
  engine::GameObject* Strip() const;
  engine::Text* StripText() const;

  static constexpr float kShownSeconds = 3.0f;
  // Above the channel's panels.
  static constexpr int kCanvasOrder = 30100;

 private:
  void OnShared(const platform::SharedText& shared);

  engine::Ref<engine::GameObject> _strip;
  engine::Ref<engine::Text> _text;
  float _remaining = 0.0f;
};

}  // namespace orvane_app
