#pragma once
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace orvane {

class PopupController;
class GoldBarUI;
class LifeBarUI;
class SubscriptionBarUI;

// The offers' templates (the popups of the starter and remove-ads, ladder and holiday offers and
// of the membership), registered once with the game's content, and the side-bar buttons the menu
// scene turns its offer slots into.
struct OfferContent {
  static constexpr std::string_view kInAppOfferPopup = "Popups/InAppOfferPopup";
  static constexpr std::string_view kIncrementalOfferPopup = "Popups/IncrementalOfferPopup";
  static constexpr std::string_view kSpecialOfferPopup = "Popups/SpecialOfferPopup";
  static constexpr std::string_view kSubscriptionBasicOfferPopup = "Popups/SubscriptionBasicOfferPopup";
  static constexpr std::string_view kSubscriptionAdvancedOfferPopup = "Popups/SubscriptionAdvancedOfferPopup";
  static constexpr std::string_view kSubscriptionRewardPopup = "Popups/SubscriptionRewardPopup";
  static constexpr std::string_view kSubscriptionCollectItem = "Offers/SubscriptionCollectItem";

  // The menu's four offer slots, made into their buttons over the given status bars.
  struct SideBarSlots {
    engine::GameObject* inAppOfferBar = nullptr;
    engine::GameObject* inAppOfferRemoveBar = nullptr;
    engine::GameObject* specialOfferBar = nullptr;
    engine::GameObject* incrementalOfferBar = nullptr;
  };
  static void BuildSideBars(const SideBarSlots& slots, GoldBarUI* goldBar, LifeBarUI* lifeBar);
  // The membership button in the menu's top bar, its icon flying over `flyLayer`.
  static SubscriptionBarUI* BuildSubscriptionBar(engine::RectTransform* topBar, engine::RectTransform* flyLayer,
                                                 GoldBarUI* goldBar, LifeBarUI* lifeBar);
};

// The front door: registers the templates and assigns the popup controller's template fields.
void RegisterOfferContent(PopupController& popups);

}  // namespace orvane
