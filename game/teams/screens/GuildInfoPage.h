#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/teams/GuildBasePage.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace orvane {

class GuildInfoItem;
class GuildMemberItem;
class GuildMemberOperationsItem;

// The My Team tab: the team's header and its members in the backend's order. The leader and the
// co-leader act on members through the bubble of member operations; every action asks first, then
// calls the team controller and, on success and while the chat is connected, tells the team's
// chat. The member id and name travel with each question, so a rebuilt list does not change whom
// an accepted question acts on. The list is not changed on an answer: the chat's echo brings the
// new team record back through UpdatePage.
class GuildInfoPage : public GuildBasePage {
 public:
  struct SceneReferences {
    GuildBasePage::SceneReferences _base;
    engine::Ref<engine::GameObject> _guildInfoParent;
    engine::Ref<engine::RectTransform> _guildInfoMembersContainer;
    engine::Ref<engine::ScrollRect> _guildInfoMembersScrollRect;
    engine::Ref<orvane::GuildInfoItem> _guildInfoItem;
    engine::Ref<orvane::GuildMemberOperationsItem> _guildMemberOperationsItem;
    std::string _guildMemberItemTemplate;
  };
  void SetSceneReferences(SceneReferences references) {
    SetBaseReferences(references._base);
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

  void ShowPage(const GuildInfoDTO& guildInfo);
  void UpdatePage(const GuildInfoDTO& guildInfo);
  void HidePage() { SetContentActive(false); }

  void OnGuildInfoButtonClicked();
  void OnGuildMemberItemClicked(GuildMemberItem& item);

  const std::vector<engine::Ref<engine::GameObject>>& MemberRows() const { return _instantiatedGuildMemberItems; }
  std::string FindMemberNameFromUserId(const std::string& userId) const;

 private:
  void InitializeGuildInfo(const GuildInfoDTO& guildInfo);
  void ClearGuildMemberItems();
  void KickMember(const std::string& userId, const std::string& userName);
  void PromoteMember(const std::string& userId, const std::string& userName);
  void PromoteMemberWithChange(const std::string& userId, const std::string& userName,
                               const std::string& previousCoLeaderUserId, const std::string& previousCoLeaderUserName);
  void DemoteMember(const std::string& userId, const std::string& userName);
  void OnKickMember(ReturnCodes code, const std::string& userId, const std::string& userName);
  void OnPromoteMember(ReturnCodes code, const std::string& userId, const std::string& userName);
  void OnDemoteMember(ReturnCodes code, const std::string& userId, const std::string& userName);
  void SendKickMemberMessage(const std::string& kickUserId);
  void SendPromoteMemberMessage(const std::string& promoteUserId);
  void SendDemoteMemberMessage(const std::string& demoteUserId);
  void AskQuestion(const std::string& title, const std::string& description, std::function<void()> onAccept);
  void OnScrollPageStart();
  void OnScrollPageEnd();

  SceneReferences _sceneReferences;
  GuildInfoDTO _guildInfo;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedGuildMemberItems;
};

}  // namespace orvane
