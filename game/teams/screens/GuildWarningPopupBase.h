#pragma once
#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class GameObject;
}

namespace orvane {

// What the two team warnings share: a preloader that also makes the whole popup not interactable
// while their request travels (the back key still closes them), and the test for a popup that has
// closed or begun closing, after which an answer no longer touches it.
class GuildWarningPopupBase : public Popup {
 public:
  void ShowPreloader();
  void HidePreloader();
  bool IsPopupClosed() const;

 protected:
  engine::Ref<engine::GameObject> _preloader;
};

}  // namespace orvane
