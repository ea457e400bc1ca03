#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/arcade/BlockType.h"

namespace orvane {

class CreateModePanelUI;

// One button of the block designer's palette: a tap selects its block type in the palette found
// among its parents (a second tap on the selected one deselects it). The click handler is
// registered while the button is enabled.
class CreateItem : public engine::Component {
 public:
  orvane::BlockType BlockType = orvane::BlockType::Brick;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCreateItemSelect();

  engine::Button* GetButton() const { return _button.Get(); }

 private:
  engine::Ref<engine::Button> _button;
  engine::Ref<CreateModePanelUI> _createModePanelUI;
};

}  // namespace orvane
