#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/teams/screens/GuildFigures.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class SyncController;
class GuildController;
class InformationTextController;
class GuildInfoItem;

// Another team's details: it loads the team by id (with its preloader), shows header, figures and
// members, and its join button tests the join requirements, then joins an open team, applies to a
// closed one once the profile is uploaded, or hands a change of team to the caller. It waits for
// one answer at a time; an answer that arrives after it closed (or began closing) changes nothing
// and calls none of the record's callbacks.
class GuildAdvancedInfoPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::GameObject> _guildInfoParent;
    engine::Ref<engine::GameObject> _guildDescParent;
    engine::Ref<engine::GameObject> _guildMembersParent;
    engine::Ref<orvane::GuildInfoItem> _guildInfoItem;
    GuildFigures _figures;
    std::string _guildInfoMemberItemTemplate;
    engine::Ref<engine::RectTransform> _guildMembersContainer;
    engine::Ref<engine::ScrollRect> _guildMembersScrollRect;
    engine::Ref<engine::RectTransform> _guildMembersScrollRectTransform;
    engine::Ref<engine::Button> _joinGuildButton;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::GameObject> _warning;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr float kGuildMembersScrollRectHeightMultiplier = 1000.0f;

  void Start() override;
  void OnDestroy() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;
  void OnJoinGuildButtonClicked();

  // The first join requirement that fails, as its message; none when the player may go on.
  static std::optional<std::string> FailedJoinRequirement(std::int32_t playerLevel, const std::string& currentGuildId,
                                                          const GuildInfoDTO& guild);
  bool IsPopupClosed() const;
  const std::vector<engine::Ref<engine::GameObject>>& MemberRows() const { return _instantiatedGuildMemberItems; }

 private:
  void ResetUI();
  void GetForeignGuildInfo(const std::string& guildId);
  void InitializeGuildInfo(const GuildInfoDTO& guildInfo);
  bool IsJoinGuildRequirementsAppropriate(const std::string& currentGuildId, const GuildInfoDTO& guildInfo);
  void ShowPreloader();
  void HidePreloader();
  void ApplyGuild();
  void OnSyncSuccess();
  void OnSyncFail();
  void StopListeningToSync();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<InformationTextController> _informationTextController;
  Action _onClose;
  std::function<void(const GuildInfoDTO&)> _onChangeGuild;
  std::function<void(ReturnCodes, const GuildInfoDTO&)> _onJoinGuild;
  std::function<void(ReturnCodes)> _onApplyGuild;
  std::function<void(ReturnCodes)> _onGetGuildError;
  std::string _guildId;
  std::string _currentGuildId;
  std::optional<GuildInfoDTO> _newGuildInfo;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedGuildMemberItems;
};

}  // namespace orvane
