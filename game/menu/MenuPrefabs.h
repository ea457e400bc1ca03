#pragma once
#include <string_view>

namespace orvane {

// The menu's templates: the lives popup, the row of the lives page and the pooled flying icons of
// the bars. Registered once with the game's content.
struct MenuPrefabs {
  static constexpr std::string_view kLifePopup = "Popups/LifePopup";
  static constexpr std::string_view kLifeInventoryItem = "Menu/LifeInventoryItem";
  static constexpr std::string_view kGoldCollectItem = "Menu/GoldCollectItem";
  static constexpr std::string_view kLifeCollectItem = "Menu/LifeCollectItem";
  static constexpr std::string_view kInfiniteLifeCollectItem = "Menu/InfiniteLifeCollectItem";
  static constexpr std::string_view kEnergyCollectItem = "Menu/EnergyCollectItem";
  static constexpr std::string_view kInfiniteEnergyCollectItem = "Menu/InfiniteEnergyCollectItem";

  static void Register();
};

}  // namespace orvane
