#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/TournamentDataDTO.h"
#include "game/profile/TournamentPlayerDTO.h"
#include "game/profile/TournamentRewardDTO.h"
#include "game/rewards/TournamentReward.h"

namespace orvane {

class UserController;
class PopupController;
class NetworkController;
class TimeController;
class RewardController;
class SupportLogController;

// The solo star tournament: the backend ranks the player's group by stars until the end time on
// its clock, then the player claims the prize of the final rank and leaves; the next get-data
// answer places them in a new one. The joined state lives only in the profile (joined when the
// stored record has both ids). Stars wait in the profile's pending delta until an answer accepts
// them: an accepted get-data or update lowers the delta by what its request carried, so stars
// earned while a request is out are never lost; a failed answer leaves the delta and the record.
// Each call's callback gets that call's own answer, once. A long-lived controller of the registry.
class TournamentController : public engine::Component {
 public:
  static constexpr const char* kLastShowTournamentPopupTimeKey = "LastShowTournamentPopupTime";

  // (isSuccess, isTournamentActive, ranking, rewards); the lists are null on failure.
  using GetTournamentDataCallback =
      std::function<void(bool, bool, const std::vector<TournamentPlayerDTO>*, const std::vector<TournamentRewardDTO>*)>;
  using ResultCallback = std::function<void(bool)>;

  TournamentController();

  engine::Event<> OnTournamentJoin;
  engine::Event<> OnTournamentLeave;
  engine::Event<const TournamentReward&> OnTournamentRewardClaim;
  engine::Event<> OnTournamentPopupOpen;
  engine::Event<> OnTournamentPopupClose;

  void Start() override;

  // ---- Joined state ------------------------------------------------------------------------------
  // Stores the record (saved at once) and raises OnTournamentJoin.
  void JoinTournament(const TournamentDataDTO& data);
  // Empties the record and raises OnTournamentLeave.
  void LeaveTournament();
  bool IsUserJoinedTournament() const;
  // Seconds to the stored end on the server clock, never below 0; 0 without a stored record.
  std::int32_t GetRemainingTimestampToTournamentFinish() const;
  // Joined and no time remains (an end equal to the server clock's present counts as ended).
  bool IsTournamentFinished() const;
  bool IsUserAvailableToJoinTournament() const;

  // ---- Requests ----------------------------------------------------------------------------------
  void GetTournamentData(GetTournamentDataCallback callback);
  void UpdateTournamentProgress(std::int32_t starAmountDelta, ResultCallback callback);
  // Claims the ended tournament; an accepted claim leaves it. Never grants the prize itself.
  void ClaimTournamentReward(ResultCallback callback);

  // ---- Popup and rewards -------------------------------------------------------------------------
  void ShowTournamentPopup();
  // The popup's claim callback: raises OnTournamentRewardClaim, then grants the prize.
  void OnTournamentRewardClaimCallback(const TournamentReward& reward);
  bool ShouldShowTournamentPopupAutomatic() const;
  void ShowTournamentPopupAutomatic();
  TournamentReward GetAppropriateTournamentReward(std::int32_t rank) const;
  // The backend's positional reward list as a table by rank: entry i is the prize of rank i + 1.
  static std::map<std::int32_t, TournamentReward> ToRewardTable(const std::vector<TournamentRewardDTO>& rewards);
  static TournamentReward GetAppropriateTournamentRewardFromGivenTournamentRewards(
      std::int32_t rank, const std::map<std::int32_t, TournamentReward>& rewards);

 private:
  void AcceptStars(std::int32_t sent, std::int32_t serverTimestamp);

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<SupportLogController> _supportLogController;
  std::map<std::int32_t, TournamentReward> _tournamentRewards;
  VexoLogController _logController;
};

}  // namespace orvane
