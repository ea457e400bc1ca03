#pragma once
#include "game/menu/BaseMenuPage.h"

namespace engine {
class RectTransform;
}

namespace orvane {

class StoreMenuPage;
class GoldBarUI;

// The store screens' templates (prefabs registered by name): the store page, the gold store
// popup and the coin their counters fly.
struct StorePopupTemplates {
  static constexpr const char* kStorePage = "Popups/StorePage";
  static constexpr const char* kStorePopup = "Popups/StorePopup";
  static constexpr const char* kStoreCoin = "Popups/StoreCoin";

  // Registers every template; calling it again registers them anew.
  static void Register();
  // Builds the menu's store page into its page rectangle, driving the menu's gold bar.
  static StoreMenuPage* BuildStoreMenuPage(engine::RectTransform* pageRect, BaseMenuPage::SceneReferences page,
                                           GoldBarUI* goldBar);
};

}  // namespace orvane
