#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The piggy bank's purchase screen: the start and the success of the purchase.
struct PiggyBankPopupArgs : PopupArgs {
  PiggyBankPopupArgs() = default;
  PiggyBankPopupArgs(std::function<void()> onPurchasePiggyBankStart, std::function<void()> onPurchasePiggyBankSuccess,
                     Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        OnPurchasePiggyBankStart(std::move(onPurchasePiggyBankStart)),
        OnPurchasePiggyBankSuccess(std::move(onPurchasePiggyBankSuccess)) {}

  std::function<void()> OnPurchasePiggyBankStart;
  std::function<void()> OnPurchasePiggyBankSuccess;
};

}  // namespace orvane
