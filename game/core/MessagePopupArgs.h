#pragma once
#include <string>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The message popup's record: the one line of text it shows.
struct MessagePopupArgs : PopupArgs {
  MessagePopupArgs() = default;
  MessagePopupArgs(std::string message, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Message(std::move(message)) {}

  std::string Message;
};

}  // namespace orvane
