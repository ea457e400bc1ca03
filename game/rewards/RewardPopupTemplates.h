#pragma once

namespace orvane {

// The templates of the reward popups after a won level (prefabs registered by name): the star
// popup and the piggy-bank collect popup, with the star and the coin they fly.
struct RewardPopupTemplates {
  static constexpr const char* kStarPopup = "Popups/StarPopup";
  static constexpr const char* kPiggyBankCollectPopup = "Popups/PiggyBankCollectPopup";
  static constexpr const char* kCollectStarItem = "Popups/CollectStarItem";
  static constexpr const char* kPiggyBankCoin = "Popups/PiggyBankCoin";

  // Registers every template; calling it again registers them anew.
  static void Register();
};

}  // namespace orvane
