#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace orvane {

class UserController;
class PopupController;
class RankingController;
class SessionDataController;

// The popup of the menu's leaderboard button; its template carries the ranking panel. Opening it
// counts as the player having looked at the boards: it stores the total score as the previous
// total, which the rank-up badges compare against. The close button closes with the dark overlay
// and then runs the args' close callback (the menu accepts its button again).
class LeaderboardPopup : public Popup {
 public:
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;

  void Start() override;

 private:
  Action _onClose;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<RankingController> _rankingController;
  engine::Ref<SessionDataController> _sessionDataController;
};

}  // namespace orvane
