/*
 * Runs the palette's selection: a button finds its panel in Awake and passes itself on when
 * clicked, and the panel keeps the selected item and moves one shared marker onto it.
 */
#include "game/arcade/CreateItem.h"

#include "engine/core/GameObject.h"
#include "game/arcade/CreateModePanelUI.h"

namespace orvane {

void CreateItem::Awake() {
  _button = GetComponent<engine::Button>();
  _createModePanelUI = GetComponentInParent<CreateModePanelUI>();
}

void CreateItem::OnEnable() {
  if (_button) _button->OnClick().Subscribe(this, &CreateItem::OnCreateItemSelect);
}

void CreateItem::OnDisable() {
  if (_button) _button->OnClick().Unsubscribe(this, &CreateItem::OnCreateItemSelect);
}

void CreateItem::OnCreateItemSelect() {
  if (CreateModePanelUI* panel = _createModePanelUI.Get()) panel->SetCurrentSelectedCreateItem(this);
}

void CreateModePanelUI::Start() { SetCurrentSelectedCreateItem(nullptr); }

void CreateModePanelUI::SetCurrentSelectedCreateItem(CreateItem* item) {
  engine::RectTransform* marker = _sceneReferences._createItemSelectRectTransform.Get();
  // The marker first leaves the old button, hidden and back under the palette, whatever is
  // selected next.
  if (_currentSelectedCreateItem && marker != nullptr) {
    marker->GetGameObject()->SetActive(false);
    marker->SetParent(GetTransform(), false);
  }
  // The old selection is still needed for this comparison: the same item again gives null.
  _currentSelectedCreateItem = (item != nullptr && item == _currentSelectedCreateItem.Get()) ? nullptr : item;
  if (CreateItem* selected = _currentSelectedCreateItem.Get(); selected != nullptr && marker != nullptr) {
    // The parent comes first, since the zero position is relative to it.
    marker->SetParent(selected->GetTransform(), false);
    marker->SetAnchoredPosition({0, 0});
    marker->GetGameObject()->SetActive(true);
  }
}

}  // namespace orvane
