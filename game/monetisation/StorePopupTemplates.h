#pragma once

namespace orvane {

// The store screens' templates (prefabs registered by name): the store page and the coin its
// counter flies.
struct StorePopupTemplates {
  static constexpr const char* kStorePage = "Popups/StorePage";
  static constexpr const char* kStoreCoin = "Popups/StoreCoin";

  // Registers every template; calling it again registers them anew.
  static void Register();
};

}  // namespace orvane
