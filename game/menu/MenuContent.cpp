#include "game/menu/MenuContent.h"

#include <string>

#include "game/core/PopupController.h"
#include "game/menu/MenuPrefabs.h"

namespace orvane {

void RegisterMenuContent(PopupController& popups) {
  MenuPrefabs::Register();
  popups._lifePopup = std::string(MenuPrefabs::kLifePopup);
}

}  // namespace orvane
