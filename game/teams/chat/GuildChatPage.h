#pragma once
#include <functional>
#include <utility>

#include "engine/core/Ref.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/teams/GuildBasePage.h"

namespace orvane {

class GuildInfoItem;

// The Chat tab of the team page. In this build it shows the team's header and takes the paths of
// a chat that is not connected: leave and update announcements go nowhere (a leave's callback
// runs at once), there are no open help requests of team-mates, and a disconnect only marks the
// page to connect afresh the next time.
class GuildChatPage : public GuildBasePage {
 public:
  struct SceneReferences {
    GuildBasePage::SceneReferences _base;
    engine::Ref<orvane::GuildInfoItem> _guildInfoItem;
  };
  void SetSceneReferences(SceneReferences references);

  void ShowPage(const GuildInfoDTO& guildInfo);
  void UpdatePage(const GuildInfoDTO& guildInfo);
  void HidePage();

  int GetWaitingRequestHelpCount() const { return 0; }
  void DisconnectFromChatServer();
  // Announces the departure from the team (when connected), then runs `onComplete`.
  void SendChatLeaveGuildMessage(std::function<void()> onComplete);
  // Announces the team's new settings (when connected).
  void SendChatUpdateGuildMessage(const GuildInfoDTO& guildInfo);

  bool IsConnectionResetPending() const { return _isConnectionResetPending; }

 private:
  void ShowHeader(const GuildInfoDTO& guildInfo);

  engine::Ref<orvane::GuildInfoItem> _guildInfoItem;
  bool _isConnectionResetPending = false;
};

}  // namespace orvane
