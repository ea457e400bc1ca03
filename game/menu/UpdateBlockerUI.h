#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class AudioController;

// The full-screen blocker the configuration shows while an update is required; its one button
// opens the store page of the app (the settings "store.playStoreUrl" and "store.itunesStoreUrl").
class UpdateBlockerUI : public engine::Component {
 public:
  static constexpr const char* kPlayStoreSetting = "store.playStoreUrl";
  static constexpr const char* kItunesStoreSetting = "store.itunesStoreUrl";

  void OnUpdateButtonClicked();
  const std::string& PlayStoreUrl() const { return _playStoreUrl; }

  void Awake() override;

 private:
  std::string _playStoreUrl;
  std::string _itunesStoreUrl;
  engine::Ref<AudioController> _audioController;
};

// Builds the blocker, hidden, on its own canvas under `parent` and answers its object.
engine::GameObject* BuildUpdateBlockerUI(engine::Transform* parent, int canvasOrder);

}  // namespace orvane
