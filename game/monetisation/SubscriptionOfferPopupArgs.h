#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The subscription offers: the subscribe action. Callers may rely on the close callback alone.
struct SubscriptionOfferPopupArgs : PopupArgs {
  SubscriptionOfferPopupArgs() = default;
  SubscriptionOfferPopupArgs(std::function<void()> onSubscribe, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnSubscribe(std::move(onSubscribe)) {}

  std::function<void()> OnSubscribe;
};

}  // namespace orvane
