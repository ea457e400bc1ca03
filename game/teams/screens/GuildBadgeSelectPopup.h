#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace orvane {

class GuildBadgeController;
class VexoVerticalScrollRectPoolController;

// The badge picker: every team badge in a recycled scrolling grid of GuildBadgeItem cells (cell i
// is badge i + 1). A tap on a badge hands its id back and closes; the close button closes without
// a choice. The current badge is kept and not marked.
class GuildBadgeSelectPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<VexoVerticalScrollRectPoolController> _selectBadgeScrollRect;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnBadgeSelected(std::int32_t badgeId);
  void OnCloseButtonClicked() override;

 private:
  SceneReferences _sceneReferences;
  engine::Ref<GuildBadgeController> _guildBadgeController;
  std::function<void(std::int32_t)> _onSelectBadge;
  Action _onClose;
  std::int32_t _currentBadgeId = 0;
};

}  // namespace orvane
