#pragma once
#include <functional>
#include <memory>

#include "game/core/Popup.h"

namespace orvane {

// The invitation to join a team, shown by the team star chest's bar to a player without one. Its join
// button closes it and leads to the team page; its close button only closes it. It has no close
// action of its own, so the back key leaves it open.
class GuildJoinStarChestPopup : public Popup {
 public:
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnJoinGuildButtonClicked();
  void OnCloseJoinButtonClicked();

 private:
  std::function<void()> _onJoinGuild;
  Action _onClose;
};

}  // namespace orvane
