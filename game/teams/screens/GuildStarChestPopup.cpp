/*
 * The popup starts blank, asks for the active team event and builds itself from the answer. Start
 * takes the services, ResetView switches all parts off, and the loaded answer reaches
 * OnActiveEventReceived, which stores the chest data, arranges the state and fills the member
 * list. ArrangeState only switches parts on, so it relies on the blank view before it. A claim
 * runs asynchronously, and its answer either closes the popup or arranges the state again from the
 * stored data.
 */
#include "game/teams/screens/GuildStarChestPopup.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildEventTypes.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildStarChestPopupArgs.h"
#include "game/teams/screens/GuildChestMemberItem.h"

namespace orvane {
namespace {

// These three helpers skip a scene reference that is empty, so a layout that lacks a part still
// works with the rest.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
void SetTextActive(const engine::Ref<engine::Text>& ref, bool active) {
  if (engine::Text* text = ref.Get()) text->GetGameObject()->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
  if (engine::Text* text = ref.Get()) text->SetText(value);
}

}  // namespace

void GuildStarChestPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildStarChestPopupArgs*>(popupArgs.get());
  // Arguments of another type leave both callbacks unset and skip the open callback as well.
  if (args == nullptr) return;
  _onClaim = args->OnClaim;
  _onClose = args->OnPopupClose;
  // The popup framework leaves the open callback to the popup: it runs as the popup shows.
  VexoActionExtension::SafeInvoke(args->OnPopupOpen);
}

void GuildStarChestPopup::Start() {
  TakeTeamEventServices();
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _guildBadgeController = registry->GuildBadgeController;
    _guildStarChestController = registry->GuildStarChestController;
    _informationTextController = registry->InformationTextController;
  }
  ResetView();
  // The load comes last, so its answer finds the services taken and the view blank.
  LoadActiveEvent();
}

void GuildStarChestPopup::OnDestroy() {
  TeamEventPopup::OnDestroy();
  for (const auto& row : _instantiatedGuildChestMemberItems) engine::Destroy(row);
  _instantiatedGuildChestMemberItems.clear();
}

void GuildStarChestPopup::ResetView() {
  const SceneReferences& r = _sceneReferences;
  // Both state parents go off here because ArrangeState never hides the one it does not choose.
  for (const auto* part : {&r._activeStateParent, &r._claimStateParent, &r._progressParent, &r._transparentShadow,
                           &r._guildChestMembersParent, &r._preloader, &r._warning}) {
    SetActive(*part, false);
  }
  SetTextActive(r._progressText, false);
  SetTextActive(r._progressDescText, false);
  if (engine::RectTransform* list = r._guildChestMembersScrollRectTransform.Get()) {
    const float aspect = CommonUtil::AspectRatio();
    // The width is kept and the height follows the screen shape: with the multiplier 1294, an
    // aspect of 0.5 gives 2588. An aspect of zero would divide by zero, so the height then stays
    // as it was.
    if (aspect > 0.0f) {
      list->SetSizeDelta({list->GetSizeDelta().x, _guildChestMembersScrollRectHeightMultiplier / aspect});
    }
  }
  for (const auto& row : _instantiatedGuildChestMemberItems) engine::Destroy(row);
  _instantiatedGuildChestMemberItems.clear();
}

void GuildStarChestPopup::SetPreloader(bool visible) {
  SetActive(_sceneReferences._preloader, visible);
  // The claim button is locked while the preloader shows, so a second tap cannot send a second
  // claim.
  if (engine::Button* claim = _sceneReferences._claimGuildChestRewardButton.Get()) claim->SetInteractable(!visible);
}

void GuildStarChestPopup::OnActiveEventReceived(const GetActiveGuildEventResponseDTO& answer) {
  const GuildStarChestDTO& chest = answer.guildStarChestResponse.guildStarChest;
  // The data is stored first because ArrangeState reads the member and not the answer.
  _currentGuildStarChestDataDto = chest.starChestData;
  ArrangeState();
  FillHeaderAndMembers(chest);
}

// ---- State ------------------------------------------------------------------------------------

float GuildStarChestPopup::ProgressFill(const GuildStarChestDataDTO& data) {
  if (data.requiredStarCount <= 0) return data.isCompleted ? 1.0f : 0.0f;
  // The casts keep the fraction: 60 of 100 gives 0.6, where integer division would give 0. The
  // result is not capped, so 120 of 100 gives 1.2.
  return static_cast<float>(data.totalCollectedStarCount) / static_cast<float>(data.requiredStarCount);
}

void GuildStarChestPopup::ArrangeState() {
  if (!_currentGuildStarChestDataDto) return;
  const GuildStarChestDataDTO& data = *_currentGuildStarChestDataDto;
  const UserController* user = _userController.Get();
  const std::string lastClaimed = user != nullptr ? user->GetLastClaimedGuildStarChestId() : std::string();
  const std::string me = user != nullptr ? user->GetUserId() : std::string();
  // The check for an empty id keeps a player who has never opened a chest from matching chest data
  // that carries no id.
  const bool opened = !lastClaimed.empty() && lastClaimed == data.guildStarChestId;
  const bool earned = std::find(data.earnedRewardChestMembers.begin(), data.earnedRewardChestMembers.end(), me) !=
                      data.earnedRewardChestMembers.end();
  const SceneReferences& r = _sceneReferences;
  // This is the position for three of the five states: completed and opened, completed but not
  // earned, and running but already opened. The other two override it below.
  float listY = kOpenedListY;
  bool countdown = false;
  // All three conditions are needed for a claim. A completed chest that this member did not earn
  // falls to the other branch and reads "Wait for the next Chest!".
  if (data.isCompleted && !opened && earned) {
    SetActive(r._claimStateParent, true);
    SetActive(r._progressParent, true);
    listY = kClaimListY;
  } else {
    SetActive(r._activeStateParent, true);
    SetActive(r._progressParent, true);
    SetTextActive(r._progressText, true);
    if (data.isCompleted) {
      SetText(r._progressText, "Completed");
      SetText(r._progressDescText, opened ? "You made it! Congratulations!" : "Wait for the next Chest!");
      SetTextActive(r._progressDescText, true);
      SetActive(r._transparentShadow, true);
    } else {
      countdown = true;
      if (opened) {
        SetText(r._progressDescText, "You already opened Chest!");
        SetTextActive(r._progressDescText, true);
        SetActive(r._transparentShadow, true);
      } else {
        listY = kRunningListY;
      }
    }
  }
  if (engine::RectTransform* list = r._guildChestMembersScrollRectTransform.Get())
    list->SetAnchoredPosition({0, listY});
  // The time is written once before the countdown starts, so the text does not depend on the first
  // tick.
  if (countdown) {
    const GuildStarChestController* chest = _guildStarChestController.Get();
    if (chest != nullptr) {
      SetText(r._progressText,
              TimeController::GetPrettyTimeTextAlternate(chest->GetRemainingTimestampToGuildStarChestFinish(), true));
    }
    StartCountdown([this] { RefreshCountdown(); });
  }
}

void GuildStarChestPopup::RefreshCountdown() {
  GuildStarChestController* chest = _guildStarChestController.Get();
  if (chest == nullptr) return;
  // The end of the chest only stops this countdown. Closing the popup is left to the menu bar,
  // whose own tick notices the same end.
  if (chest->IsGuildStarChestFinished()) {
    StopCountdown();
    return;
  }
  SetText(_sceneReferences._progressText,
          TimeController::GetPrettyTimeTextAlternate(chest->GetRemainingTimestampToGuildStarChestFinish(), true));
}

void GuildStarChestPopup::FillHeaderAndMembers(const GuildStarChestDTO& chest) {
  const SceneReferences& r = _sceneReferences;
  // Rows of an earlier answer are destroyed before new ones are made, or the list would hold each
  // member twice.
  for (const auto& row : _instantiatedGuildChestMemberItems) engine::Destroy(row);
  _instantiatedGuildChestMemberItems.clear();
  SetText(r._guildNameText, chest.guildName);
  if (engine::Image* badge = r._badgeImage.Get()) {
    if (const GuildBadgeController* badges = _guildBadgeController.Get()) {
      badge->SetSprite(badges->GetAppropriateBadge(chest.badgeId));
    }
  }
  const GuildStarChestDataDTO& data = chest.starChestData;
  SetText(r._remainingProgressText,
          std::to_string(data.totalCollectedStarCount) + "/" + std::to_string(data.requiredStarCount));
  if (engine::Image* fill = r._remainingProgressImage.Get()) fill->SetFillAmount(ProgressFill(data));

  const UserController* user = _userController.Get();
  const std::string me = user != nullptr ? user->GetUserId() : std::string();
  engine::RectTransform* container = r._guildChestMembersContainer.Get();
  int rank = 0;
  for (const GuildStarChestMemberDTO& member : chest.members) {
    // The rank is the member's place in the answer; nothing is sorted here. It rises before the
    // row is made, so if the second row fails, the third member still shows rank 3.
    ++rank;
    engine::GameObject* go = engine::Resources::Instantiate(r._guildChestMemberItemTemplate, container);
    if (go == nullptr) continue;
    if (auto* item = go->GetComponent<GuildChestMemberItem>()) {
      // An empty leader or co-leader id means that there is none. Without that check it would
      // match a member whose own id is empty and give that row a title.
      item->Init(rank, member.nickname, member.collectedStarCount, me == member.memberId,
                 !chest.leaderMemberId.empty() && chest.leaderMemberId == member.memberId,
                 !chest.coLeaderMemberId.empty() && chest.coLeaderMemberId == member.memberId);
    }
    go->SetActive(true);
    _instantiatedGuildChestMemberItems.emplace_back(go);
  }
  SetActive(r._guildChestMembersParent, true);
  // The layout is rebuilt before the scroll position is set, so the position applies to the list
  // with its new rows.
  if (container != nullptr) engine::RectLayout::ForceUpdate(container);
  if (engine::ScrollRect* scroll = r._guildChestMembersScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

// ---- Buttons ----------------------------------------------------------------------------------

void GuildStarChestPopup::OnClaimGuildStarChestRewardButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  // The button is locked before the network check and before the claim is sent.
  SetPreloader(true);
  const NetworkController* network = _networkController.Get();
  if (network == nullptr || !network->IsNetworkConnected()) {
    CloseForMissingNetwork();
    return;
  }
  GuildStarChestController* chest = _guildStarChestController.Get();
  if (chest == nullptr) return;
  // The answer may come after this popup is gone, so the callback holds references and a copy of
  // the claim callback instead of the bare popup.
  engine::Ref<GuildStarChestPopup> self(this);
  engine::Ref<SupportLogController> support = _supportLogController;
  engine::Ref<InformationTextController> info = _informationTextController;
  chest->ClaimGuildStarChestReward([self, support, info, onClaim = _onClaim](ReturnCodes code, const std::string*,
                                                                             const GuildStarChestRewardDTO* rewardDto) {
    GuildStarChestPopup* popup = self.Get();
    // A popup that still exists but is already closing counts as gone for everything that touches
    // the view.
    const bool open = popup != nullptr && !popup->IsClosed();
    if (open) popup->SetPreloader(false);
    if (code == ReturnCodes::OK) {
      GuildStarChestReward reward;
      // An OK answer without a reward passes on a default reward, so the claim callback still
      // runs.
      if (rewardDto != nullptr) {
        reward = GuildStarChestReward(rewardDto->lifeRewardAmount, rewardDto->goldRewardAmount,
                                      rewardDto->powerUpRewardList);
      }
      // Claimed on the backend: the reward popup follows even when this popup has gone meanwhile.
      VexoActionExtension::SafeInvoke(onClaim, reward);
      // The claim callback has run by now, so the follow-up is queued before this popup closes.
      // The close callback travels with the closing.
      if (open) popup->ClosePopup(true, popup->TakeCloseCallback());
      if (SupportLogController* log = support.Get()) {
        log->Log("Guild Star Chest Reward Claimed. Gold: " + std::to_string(reward.GoldRewardAmount),
                 typeid(GuildStarChestPopup), SupportLogType::INFO);
      }
      return;
    }
    if (!open) return;
    if (code == ReturnCodes::AlreadyClaimedGuildStarChestReward) {
      if (InformationTextController* text = info.Get()) text->ShowInfoText("宝箱已经打开!", -80, 30, false);
      // The claim part is hidden by hand because ArrangeState does not hide parts. ArrangeState
      // then compares the last claimed id again: once that id equals this chest's, the state
      // becomes opened and the list moves from -1030 to -1286; with another id the claim part
      // would come back.
      SetActive(popup->_sceneReferences._claimStateParent, false);
      popup->ArrangeState();
      return;
    }
    // The state is left alone, and the claim button was unlocked above, so the player can tap it
    // again.
    if (InformationTextController* text = info.Get()) text->ShowInfoText("请稍候重试!", -80, 30, false);
  });
}

}  // namespace orvane
