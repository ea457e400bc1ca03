#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace orvane {

class LeaderboardMenuPageAB;
class MenuUI;
class UserController;
class PopupController;
class AudioController;
class NetworkController;
class GuildController;
class RankingController;
class TimeController;
class AppsFlyerController;
class GuildBadgeController;
class InformationTextController;

// The base of the three tabs of the leaderboard page: the collaborators (taken from the registry
// when the tab is created), the owning page (whose title and pager the tabs read) and the tab's
// content and header, shown and hidden together.
class LeaderboardBasePage : public engine::Component {
 public:
  struct BaseReferences {
    engine::Ref<LeaderboardMenuPageAB> _leaderboardMenuPage;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::GameObject> _header;
  };

  void Awake() override;

  void PlayClickButtonAudio();
  // True when the tab is destroyed or not active on screen: a late answer is dropped.
  bool IsPageClosed() const;
  // Forces a layout pass, then scrolls the view to the top.
  static void ResetScrollRect(engine::ScrollRect* view);

  LeaderboardMenuPageAB* MenuPage() const;
  orvane::MenuUI* MenuUI() const;
  // The pager is being dragged sideways: taps are ignored.
  bool IsPagerDragging() const;

 protected:
  void SetBaseReferences(BaseReferences references) { AssignSceneReferences(_base, std::move(references)); }
  void SetContentActive(bool active);

  BaseReferences _base;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<RankingController> _rankingController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AppsFlyerController> _appsFlyerController;
  engine::Ref<GuildBadgeController> _guildBadgeController;
  engine::Ref<InformationTextController> _informationTextController;
};

}  // namespace orvane
