#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The rating prompt's record: whether the popup closes before it runs the chosen callback, and
// the three answers.
struct RateUsPopupArgs : PopupArgs {
  RateUsPopupArgs() = default;
  RateUsPopupArgs(bool closePopupBeforeFireEvent, std::function<void()> onRateLikeButtonClicked,
                  std::function<void()> onRateDislikeButtonClicked, std::function<void()> onRateLaterButtonClicked,
                  Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        ClosePopupBeforeFireEvent(closePopupBeforeFireEvent),
        OnRateLikeButtonClicked(std::move(onRateLikeButtonClicked)),
        OnRateDislikeButtonClicked(std::move(onRateDislikeButtonClicked)),
        OnRateLaterButtonClicked(std::move(onRateLaterButtonClicked)) {}

  bool ClosePopupBeforeFireEvent = false;
  std::function<void()> OnRateLikeButtonClicked;
  std::function<void()> OnRateDislikeButtonClicked;
  std::function<void()> OnRateLaterButtonClicked;
};

}  // namespace orvane
