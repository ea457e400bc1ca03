/*
 * Bundles a title, a description and two answer callbacks with the open and close actions, which
 * go to the PopupArgs base.
 */
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// A yes-or-no question of the team screens.
struct GuildQuestionPopupArgs : PopupArgs {
  GuildQuestionPopupArgs() = default;
  GuildQuestionPopupArgs(std::string title, std::string description, std::function<void()> onAccept,
                         std::function<void()> onDecline, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Title(std::move(title)),
        Description(std::move(description)),
        OnAccept(std::move(onAccept)),
        OnDecline(std::move(onDecline)) {}

  std::string Title;
  std::string Description;
  // Both answers are empty in a default-constructed object; calling an empty std::function throws,
  // so test before a direct call.
  std::function<void()> OnAccept;
  std::function<void()> OnDecline;
};

}  // namespace orvane
