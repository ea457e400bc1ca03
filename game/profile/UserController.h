#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/User.h"
#include "game/profile/UserStore.h"

namespace orvane {

class SyncController;
class NetworkController;
class CountryFlagController;
class TimeController;
class ConfigController;
class SceneLoadingController;
class SupportLogController;
class SessionDataController;
struct UserDataServerResponseDTO;
struct FindCountryResponseDTO;
struct BaseResponseDTO;

// The player profile store: owns the one User record and is the only way features read and
// change the player. Every setter stores the value, adds the change to the field's ...Delta
// companion where it has one, marks its sync flag, asks for a save of the whole profile and then
// raises its change event, so subscribers run once the profile in memory holds the change. The
// profile is kept twice on the phone: as the preference entry "current_user" with its hash
// "current_user_hash", and as the file "current_user" in the data folder; either restores it when
// the other is damaged. How the copies are written and which one a start loads is UserStore's;
// the loading and saving operations here forward to it.
//
// Saves are coalesced: the setters of one frame make one save, written at the end of the frame
// (after every other component's LateUpdate), at most one per frame; a save whose text equals the
// stored one writes nothing. While the disk writer holds its saves back (a level's end), the
// frames' saves wait here as one, unwritten, and are handed over when the hold has ended or one of
// the points below needs them. The pending save is handed to the disk writer at once by
// FlushPendingSave, which the game calls before a backend request or upload built from the
// profile; the scene change and the end of this component do it too. Where the game must not go
// on before the change is on disk (a purchase reported as delivered, a lost order cleared, the
// focus lost to another application, which may end it unasked) it calls FlushPendingSaveToDisk,
// which also waits for the writer; a quit waits for the writer as the engine shuts down. Every save, plain or forced,
// reaches the disk on the writer's thread, the preference store before the file copy, so a kill never leaves a
// preference copy older than the file (UserStore says why). A kill loses only changes whose save was not yet written
// (those of the last frame or two), never a completed save.
//
// Nothing may be called before InitUser. Lists and records handed out by getters are the
// profile's own and change with it; ClearUser replaces the whole record.
class UserController : public engine::Component {
 public:
  UserController();

  // The end-of-frame save runs after every other component's LateUpdate.
  int ExecutionOrder() const override { return 10000; }
  void Awake() override;
  // Joins the registry's scene loader (a scene change writes the pending save) and support log
  // (which reads the player's id, nickname, level and payments from here).
  void Start() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

  // ---- Start-up, loading and saving -------------------------------------------------------

  // Takes the collaborators from the registry, loads or creates the profile, fills in its missing
  // parts, writes what that changed (one save, nothing when nothing changed) and then calls
  // `onInitializeUser` (when given). Answers synchronously.
  void InitUser(std::function<void()> onInitializeUser);
  // The load decision: a preference copy whose hash matches, else the file copy, else (for an
  // earlier edition's enciphered entry) the deciphered entry, else a new profile. A copy that
  // cannot be used is logged and kept aside under its name plus ".corrupt" before the next copy
  // is tried. Raises OnUserDataLoaded.
  void LoadUserDataFromLocal();
  // Fills in what the profile lacks (nickname, power-ups, inventories, quests, empty records) and
  // caps the full-life time; each fix goes through its setter. Fixes that leave the profile as it
  // was ask for no save.
  void CheckDefaultVariables();
  // Asks for a save of both copies: it is written with the frame's one save (or by the next
  // FlushPendingSave), the preference store flushed first, plain or forced; a forced save whose
  // profile text is unchanged still flushes the other preferences. Refused (and logged) while no
  // profile is loaded, so a blank record never replaces a stored one.
  void SaveUserDataToLocal(bool forceSave);
  // Hands the pending save to the disk writer now; nothing when none is pending. Call it before a
  // request or upload built from the profile.
  void FlushPendingSave();
  // FlushPendingSave, then waits until the disk writer has written it (and every save before it),
  // at most the writer's bound (engine::DiskWriter::WaitBound); false when the bound passed.
  bool FlushPendingSaveToDisk();
  bool HasPendingSave() const { return _pendingSave != SaveKind::None; }
  // Writes the file copy of `user` alone (atomically); a failure is logged only. An intact
  // preference copy still wins at the next start: the game saves through SaveUserDataToLocal.
  void SaveCurrentUserToLocal(const User& user);
  // The file copy, or none when it is missing or cannot be read (such a file is kept aside).
  std::optional<User> LoadCurrentUserFromLocal();
  void DeleteCurrentUserFromLocal();
  bool IsCurrentUserExistInLocal() const;
  std::string GetCurrentUserPath() const;
  // Today's UTC date as "dd-MM-yyyy".
  std::string GetUTCFirstOpenDateTime() const;
  // Cuts FullLifeTimestamp to now plus 5 refill periods (10 with EnergyABStatus 1).
  void ArrangeFullLifeTimestamp();
  // Replaces the profile with a new one and fills in its defaults (which saves it).
  void ClearUser();
  bool IsUserDataLoaded() const { return _isUserDataLoaded; }

  // Support-log summaries of the profile; nothing while no profile is loaded.
  void LogUserData();
  void LogUserDataSimplify();
  void LogDeltaVariables();

  // ---- Tests and fixes of the defaults ------------------------------------------------------

  bool IsNicknameSet() const;
  bool IsTrackerTypeSet() const;
  bool IsPowerUpListEmpty() const;
  bool IsPowerUpListDeltaEmpty() const;
  bool IsPowerUpUsageListEmpty() const;
  bool IsPowerUpUsageListDeltaEmpty() const;
  bool IsLifeInventoryEmpty() const;
  bool IsEquippedSkinTypeSet() const;
  bool IsSilhouetteSkinTypeSet() const;
  bool IsLastEarnedPairMatchPackSet() const;
  bool IsSkinInventoryEmpty() const;
  bool IsPairMatchPackInventoryEmpty() const;
  bool IsSprayPaletteInventoryEmpty() const;
  bool IsReachLevelQuestEmpty() const;
  bool IsCollectStarQuestQuestEmpty() const;
  bool IsTournamentDataEmpty() const;
  bool IsGuildDataEmpty() const;
  bool IsGuildTournamentDataEmpty() const;
  bool IsAppliedGuildsSet() const;

  // "Player" and five digits.
  void SetDefaultNickname();
  void SetDefaultTrackerType();
  // Hint, Shuffle, Magnet and ExtraTime at 3 each.
  void SetDefaultPowerUpList();
  // The same four at 3 in the stock's companion (no save of its own).
  void SetDefaultPowerUpListDelta();
  void SetDefaultPowerUpUsageList();
  void SetDefaultPowerUpUsageListDelta();
  void SetDefaultLifeInventory();
  void SetDefaultEquippedSkinType();
  void SetDefaultSilhouetteSkinType();
  void SetDefaultLastEarnedPairMatchPack();
  void SetDefaultSkinInventory();
  void SetDefaultPairMatchPackInventory();
  void SetDefaultSprayPaletteInventory();
  // A reach-level quest at the next multiple of 5 above the level.
  void SetCurrentReachLevelQuest();
  // A collect-stars quest of 1000 stars, seeded from the arcade quest's required amount.
  void SetCurrentCollectStarQuest();
  void SetDefaultTournamentData();
  void SetDefaultGuildData();
  void SetDefaultGuildTournamentData();
  void SetDefaultAppliedGuilds();

  // ---- Values -------------------------------------------------------------------------------

  const std::string& GetTrackerType() const;
  void SetTrackerType(std::string value);
  const std::string& GetAdId() const;
  void SetAdId(std::string value);
  const std::string& GetDeviceUniqueId() const;
  void SetDeviceUniqueId(std::string value);
  const std::string& GetFacebookId() const;
  void SetFacebookId(std::string value);
  const std::string& GetGameCenterId() const;
  void SetGameCenterId(std::string value);
  const std::string& GetGooglePlayGamesId() const;
  void SetGooglePlayGamesId(std::string value);
  const std::string& GetNickname() const;
  // False for an empty nickname and for "Player" followed by 5 or 8 characters (a name the game
  // gave); true otherwise.
  bool IsNicknameChanged() const;
  void SetNickname(std::string value);
  // Lower case, or "unknown" while empty.
  std::string GetCountry() const;
  // True when a country other than "unknown" is stored.
  bool IsCountrySet() const;
  void SetCountry(std::string value);
  std::string GetCountryCode() const;
  bool IsCountryCodeSet() const;
  void SetCountryCode(std::string value);
  const std::string& GetReferrerUserId() const;
  void SetReferrerUserId(std::string value);
  const std::string& GetFirstOpenVersion() const;
  const std::string& GetFirstOpenDate() const;
  const std::string& GetLastClaimedGuildStarChestId() const;
  void SetLastClaimedGuildStarChestId(std::string value);
  const std::string& GetLastJoinedGuildTournamentId() const;
  void SetLastJoinedGuildTournamentId(std::string value);
  const std::string& GetLastFyberOfferWallTransactionId() const;
  void SetLastFyberOfferWallTransactionId(std::string value);

  std::int32_t GetSessionCount() const;
  void IncreaseSessionCount();
  // Kept in memory only; it reaches the stored copies with the next save of any other change.
  std::int32_t GetRewardedShowCount() const;
  void SetRewardedShowCount(std::int32_t value);
  std::int32_t GetUserLevel() const;
  bool IsUserCompleteAllLevels() const;
  // Also records the level in LevelsDelta (once).
  void SetUserLevel(std::int32_t value);
  std::int32_t GetTotalPlayTime() const;
  void SetTotalPlayTime(std::int32_t value);
  std::int32_t GetUserHighScore() const;
  void SetUserHighScore(std::int32_t value);
  // HighScore + Level × 10000.
  std::int64_t GetUserTotalScore() const;
  std::int32_t GetUserCurrentScore() const;
  void SetUserCurrentScore(std::int32_t value);
  void ResetUserCurrentScore();
  std::int32_t GetGold() const;
  // Raises OnGoldUpdated with the gain (0 when gold was spent). Gold may go negative.
  void SetGold(std::int32_t value);
  void AddGold(std::int32_t amount);
  // Writes the spending to the support log first; no lower bound.
  void ConsumeGold(std::int32_t amount);
  std::int32_t GetDiamond() const;
  void SetDiamond(std::int32_t value);
  void AddDiamond(std::int32_t amount);
  void ConsumeDiamond(std::int32_t amount);
  std::int32_t GetWinSequence() const;
  // Stores at least 0.
  void SetWinSequence(std::int32_t value);
  std::int32_t GetFirstOpenTimestamp() const;
  std::int32_t GetRegisterDay() const;
  std::int32_t GetLastRetentionSendDay() const;
  void SetLastRetentionSendDay(std::int32_t value);
  std::int32_t GetRegisterTimestamp() const;
  std::int32_t GetLastPurchaseTimestamp() const;
  void SetLastPurchaseTimestamp(std::int32_t value);
  std::int32_t GetLastSpecialOfferPurchaseYear() const;
  void SetLastSpecialOfferPurchaseYear(std::int32_t value);
  std::int32_t GetFullLifeTimestamp() const;
  void SetFullLifeTimestamp(std::int32_t value);
  std::int32_t GetInfiniteLifeTimestamp() const;
  void SetInfiniteLifeTimestamp(std::int32_t value);
  std::int32_t GetFreeGoldNextClaimTimestamp() const;
  void SetFreeGoldNextClaimTimestamp(std::int32_t value);
  std::int32_t GetDailyRewardLastClaimTimestamp() const;
  void SetDailyRewardLastClaimTimestamp(std::int32_t value);
  std::int32_t GetWheelOfFortuneLastClaimTimestamp() const;
  void SetWheelOfFortuneLastClaimTimestamp(std::int32_t value);
  std::int32_t GetGuildHelpNextRequestTimestamp() const;
  void SetGuildHelpNextRequestTimestamp(std::int32_t value);
  std::int32_t GetGuildSendHelpNextResetTimestamp() const;
  void SetGuildSendHelpNextResetTimestamp(std::int32_t value);
  std::int32_t GetGuildSendHelpCount() const;
  void SetGuildSendHelpCount(std::int32_t value);
  // Stores at most 15.
  void IncreaseGuildSendHelpCount(std::int32_t amount);
  std::int32_t GetGuildChestStarAmountDelta() const;
  void SetGuildChestStarAmountDelta(std::int32_t value);
  void AddGuildChestStarAmountDelta(std::int32_t amount);
  std::int32_t GetGuildStarChestEndTimestamp() const;
  void SetGuildStarChestEndTimestamp(std::int32_t value);
  std::int32_t GetGuildTournamentStarAmountDelta() const;
  void SetGuildTournamentStarAmountDelta(std::int32_t value);
  void AddGuildTournamentStarAmountDelta(std::int32_t amount);
  std::int32_t GetGuildTournamentEndTimestamp() const;
  void SetGuildTournamentEndTimestamp(std::int32_t value);
  std::int32_t GetSubscriptionEndTimestamp() const;
  void SetSubscriptionEndTimestamp(std::int32_t value);
  std::int32_t GetSubscriptionRewardsClaimTimestamp() const;
  void SetSubscriptionRewardsClaimTimestamp(std::int32_t value);
  std::int32_t GetInAppOfferEndTimestamp() const;
  // Records the time (plain save); it has no companion change and no flag.
  void SetInAppOfferEndTimestamp(std::int32_t value);
  std::int32_t GetRewardedVideoRemainingLimitCheckDay() const;
  void SetRewardedVideoRemainingLimitCheckDay(std::int32_t value);
  std::int32_t GetRewardedVideoRemainingLimit() const;
  void SetRewardedVideoRemainingLimit(std::int32_t value);
  // Stores at least 0.
  void DecreaseRewardedVideoRemainingLimit(std::int32_t amount);
  std::int32_t GetRewardedReviveLastWatchDay() const;
  void SetRewardedReviveLastWatchDay(std::int32_t value);
  std::int32_t GetRewardedVideoShowCountPerDayCheckDay() const;
  void SetRewardedVideoShowCountPerDayCheckDay(std::int32_t value);
  std::int32_t GetRewardedVideoShowCountPerDay() const;
  void SetRewardedVideoShowCountPerDay(std::int32_t value);
  void IncreaseRewardedVideoShowCountPerDay();
  std::int32_t GetInterstitialShowCount() const;
  void SetInterstitialShowCount(std::int32_t value);
  void IncreaseInterstitialShowCount();
  std::int32_t GetInterstitialShowCountPerDayCheckDay() const;
  void SetInterstitialShowCountPerDayCheckDay(std::int32_t value);
  std::int32_t GetInterstitialShowCountPerDay() const;
  void SetInterstitialShowCountPerDay(std::int32_t value);
  void IncreaseInterstitialShowCountPerDay();
  std::int32_t GetRewardProgress() const;
  void SetRewardProgress(std::int32_t value);
  void AddRewardProgress(std::int32_t amount);
  void ResetRewardProgress();
  std::int32_t GetBonusProgress() const;
  void SetBonusProgress(std::int32_t value);
  void AddBonusProgress(std::int32_t amount);
  void ResetBonusProgress();
  std::int32_t GetCollectedBonusCount() const;
  void SetCollectedBonusCount(std::int32_t value);
  void AddCollectedBonusCount(std::int32_t amount);
  void ResetCollectedBonusCount();
  std::int32_t GetLastCollectedBonusLevel() const;
  void SetLastCollectedBonusLevel(std::int32_t value);
  std::int32_t GetLastFlyingChestRewardWatchedLevel() const;
  void SetLastFlyingChestRewardWatchedLevel(std::int32_t value);
  // Read capped at the configured TierMaxValue; the setter cuts the value to it.
  std::int32_t GetUserDifficultyTier() const;
  void SetUserDifficultyTier(std::int32_t value);
  // Read capped at the configured LevelSizeTierMaxValue; the setter stores the value uncut.
  std::int32_t GetLevelSizeDifficultyTier() const;
  void SetLevelSizeDifficultyTier(std::int32_t value);
  std::int32_t GetLastLevelTimeOverLostCount() const;
  void SetLastLevelTimeOverLostCount(std::int32_t value);
  std::int32_t GetStarAmountDelta() const;
  void SetStarAmountDelta(std::int32_t value);
  void AddStarAmountDelta(std::int32_t amount);
  std::int32_t GetTournamentStarAmount() const;
  void SetTournamentStarAmount(std::int32_t value);
  void AddTournamentStarAmount(std::int32_t amount);
  std::int32_t GetTournamentAboveUserStarAmount() const;
  void SetTournamentAboveUserStarAmount(std::int32_t value);
  std::int32_t GetLeaderboardPreviousTotalScore() const;
  void SetLeaderboardPreviousTotalScore(std::int32_t value);
  std::int32_t GetPairMatchPackLevelProgress() const;
  // Stores at least 0.
  void SetPairMatchPackLevelProgress(std::int32_t value);
  void IncreasePairMatchPackLevelProgress();
  void ResetPairMatchPackLevelProgress();
  std::int32_t GetStarClaimMultiplierTier() const;
  void SetStarClaimMultiplierTier(std::int32_t value);
  std::int32_t GetPiggyBankCollectedGoldCount() const;
  // Stores the value clamped to 0..2000.
  void SetPiggyBankCollectedGoldCount(std::int32_t value);
  void ResetPiggyBankCollectedGoldCount();
  std::int32_t GetPurchasedTotalGoldCount() const;
  void SetPurchasedTotalGoldCount(std::int32_t value);
  void AddPurchasedTotalGoldCount(std::int32_t amount);
  std::int32_t GetWaitingGoldHelpCount() const;
  void SetWaitingGoldHelpCount(std::int32_t value);
  std::int32_t GetEnergyABStatus() const;
  std::int32_t GetAdaptiveBannerABStatus() const;
  void SetAdaptiveBannerABStatus(std::int32_t value);
  std::int32_t GetAdaptiveBannerLatestABStatus() const;
  void SetAdaptiveBannerLatestABStatus(std::int32_t value);
  float GetTotalPaymentAmount() const;
  void AddTotalPaymentAmount(float usd);
  float GetTotalLifeTimeValue() const;
  void AddTotalLifeTimeValue(float usd);
  void ResetTotalLifeTimeValue();
  float GetTotalAdLifeTimeValue() const;
  void AddTotalAdLifeTimeValue(float usd);
  void ResetTotalAdLifeTimeValue();
  float GetCurrentAdLifeTimeValue() const;
  void AddCurrentAdLifeTimeValue(float usd);
  void ResetCurrentAdLifeTimeValue();
  std::int32_t GetLastLifeTimeValueSendPrice() const;
  void SetLastLifeTimeValueSendPrice(std::int32_t value);

  bool GetIsUsingNewUpdateSystem() const;
  void SetIsUsingNewUpdateSystem(bool value);
  bool GetIsLoggedInWithFacebook() const;
  void SetIsLoggedInWithFacebook(bool value);
  bool GetIsLoggedInWithGameCenter() const;
  void SetIsLoggedInWithGameCenter(bool value);
  bool GetIsLoggedInWithGooglePlayGames() const;
  void SetIsLoggedInWithGooglePlayGames(bool value);
  bool GetIsSignupEventSent() const;
  void SetIsSignupEventSent(bool value);
  bool GetIsGDPRAccepted() const;
  // Stores true.
  void SetIsGDPRAccepted();
  bool GetIsSurveyCompleted() const;
  void SetIsSurveyCompleted(bool value);
  bool GetIsGameRated() const;
  void SetIsGameRated(bool value);
  bool IsAdsRemoved() const;
  void SetAdsRemoved(bool value);
  bool IsAdsRemovedSubscription() const;
  void SetAdsRemovedSubscription(bool value);
  bool IsBeginnerBundlePurchased() const;
  void SetBeginnerBundlePurchased(bool value);
  bool GetIsVibrationActive() const;
  void SetIsVibrationActive(bool value);
  bool GetIsPayer() const;
  void SetIsPayer(bool value);
  bool GetIsWaitingHelp() const;
  void SetIsWaitingHelp(bool value);
  bool GetIsJoinedAnyGuild() const;
  void SetIsJoinedAnyGuild(bool value);
  bool GetIsAutomaticPiggyBankShowAvailable() const;
  void SetIsAutomaticPiggyBankShowAvailable(bool value);
  bool GetIsInstallRequestSent() const;
  void SetIsInstallRequestSent(bool value);

  SkinTypes GetSilhouetteSkinType() const;
  void SetSilhouetteSkinType(SkinTypes value);
  SkinTypes GetEquippedSkinType() const;
  void SetEquippedSkinType(SkinTypes value);
  PairMatchPacks GetLastEarnedPairMatchPack() const;
  void SetLastEarnedPairMatchPack(PairMatchPacks value);
  SubscriptionTypes GetSubscriptionType() const;
  void SetSubscriptionType(SubscriptionTypes value);
  InAppOfferTypes GetCurrentInAppOfferType() const;
  void SetCurrentInAppOfferType(InAppOfferTypes value);
  SpecialOfferTypes GetCurrentSpecialOfferType() const;
  void SetCurrentSpecialOfferType(SpecialOfferTypes value);
  IncrementalOfferTypes GetLastPurchasedIncrementalOfferType() const;
  void SetLastPurchasedIncrementalOfferType(IncrementalOfferTypes value);
  CrownRushTiers GetCrownRushTier() const;
  void SetCrownRushTier(CrownRushTiers value);

  // ---- Records ------------------------------------------------------------------------------

  const std::optional<TournamentDataDTO>& GetTournamentData() const;
  void SetTournamentData(TournamentDataDTO value);
  const std::optional<GuildDataDTO>& GetGuildData() const;
  void SetGuildData(GuildDataDTO value);
  const std::optional<GuildTournamentDataDTO>& GetGuildTournamentData() const;
  void SetGuildTournamentData(GuildTournamentDataDTO value);
  const std::optional<ReachLevelQuestDTO>& GetReachLevelQuest() const;
  void SetReachLevelQuest(ReachLevelQuestDTO value);
  const std::optional<CollectStarQuestDTO>& GetCollectStarQuestQuest() const;
  void SetCollectStarQuest(CollectStarQuestDTO value);
  // Adds `amount` clamped to 0..1000 to the quest's current stars; nothing without a quest.
  void IncreaseCollectStarQuest(std::int32_t amount);

  // ---- Change companions --------------------------------------------------------------------

  std::int32_t GetSessionCountDelta() const;
  std::int32_t GetUserHighScoreDelta() const;
  std::int32_t GetCurrentScoreDelta() const;
  std::int32_t GetGoldDelta() const;
  std::int32_t GetDiamondDelta() const;
  std::int32_t GetWinSequenceDelta() const;
  std::int32_t GetLastPurchaseTimestampDelta() const;
  std::int32_t GetFullLifeTimestampDelta() const;
  std::int32_t GetInfiniteLifeTimestampDelta() const;
  std::int32_t GetFreeGoldNextClaimTimestampDelta() const;
  std::int32_t GetGuildHelpNextRequestTimestampDelta() const;
  std::int32_t GetGuildSendHelpNextResetTimestampDelta() const;
  std::int32_t GetGuildSendHelpCountDelta() const;
  std::int32_t GetSubscriptionEndTimestampDelta() const;
  std::int32_t GetSubscriptionRewardsClaimTimestampDelta() const;
  std::int32_t GetInAppOfferEndTimestampDelta() const;
  std::int32_t GetRewardedVideoRemainingLimitCheckDayDelta() const;
  std::int32_t GetRewardedVideoRemainingLimitDelta() const;
  std::int32_t GetRewardedReviveLastWatchDayDelta() const;
  std::int32_t GetRewardProgressDelta() const;
  std::int32_t GetBonusProgressDelta() const;
  std::int32_t GetCollectedBonusCountDelta() const;
  std::int32_t GetLastCollectedBonusLevelDelta() const;
  std::int32_t GetLastFlyingChestRewardWatchedLevelDelta() const;
  std::int32_t GetUserDifficultyTierDelta() const;
  std::int32_t GetLevelSizeDifficultyTierDelta() const;
  std::int32_t GetCrownRushTierDelta() const;
  std::int32_t GetLastLevelTimeOverLostCountDelta() const;
  std::int32_t GetTournamentStarAmountDelta() const;
  std::int32_t GetTournamentAboveUserStarAmountDelta() const;
  std::int32_t GetLeaderboardPreviousTotalScoreDelta() const;
  std::int32_t GetPairMatchPackLevelProgressDelta() const;
  std::int32_t GetStarClaimMultiplierTierDelta() const;
  std::int32_t GetPiggyBankCollectedGoldCountDelta() const;
  std::int32_t GetPurchasedTotalGoldCountDelta() const;

  // ---- Lists and inventories ----------------------------------------------------------------
  // An inventory setter stores the list as the inventory and as its companion, so the whole
  // inventory travels with the next upload after any change.

  const std::vector<PowerUpDTO>& GetPowerUpList() const;
  void SetPowerUpList(std::vector<PowerUpDTO> list);
  const std::vector<PowerUpUsageDTO>& GetPowerUpUsageList() const;
  void SetPowerUpUsageList(std::vector<PowerUpUsageDTO> list);
  const std::vector<LifeDTO>& GetLifeInventory() const;
  void SetLifeInventory(std::vector<LifeDTO> list);
  const std::vector<SkinTypes>& GetSkinInventory() const;
  void SetSkinInventory(std::vector<SkinTypes> list);
  const std::vector<PairMatchPacks>& GetPairMatchPackInventory() const;
  void SetPairMatchPackInventory(std::vector<PairMatchPacks> list);
  const std::vector<SprayPaletteColors>& GetSprayPaletteInventory() const;
  void SetSprayPaletteInventory(std::vector<SprayPaletteColors> list);
  const std::vector<ProductTypes>& GetPurchasedProductTypes() const;
  void SetPurchasedProductTypes(std::vector<ProductTypes> list);
  const std::vector<InAppOfferTypes>& GetPurchasedInAppOfferTypes() const;
  void SetPurchasedInAppOfferTypes(std::vector<InAppOfferTypes> list);
  const std::vector<SpecialOfferTypes>& GetPurchasedSpecialOfferTypes() const;
  void SetPurchasedSpecialOfferTypes(std::vector<SpecialOfferTypes> list);
  const std::vector<IncrementalOfferTypes>& GetPurchasedIncrementalOfferTypes() const;
  void SetPurchasedIncrementalOfferTypes(std::vector<IncrementalOfferTypes> list);
  const std::vector<std::string>& GetAppliedGuilds() const;
  void SetAppliedGuilds(std::vector<std::string> list);
  const std::vector<ReferralGiftDTO>& GetReferralGifts() const;
  void SetReferralGifts(std::vector<ReferralGiftDTO> list);
  const std::vector<PowerUpTypes>& GetLastSelectedPreLevelPowerUps() const;
  void SetLastSelectedPreLevelPowerUps(std::vector<PowerUpTypes> list);
  const std::vector<SyncFlagEnum>& GetSyncFlagEnumList() const;
  // The sync service's pending flags; no save of its own (they go with the next save).
  void SetSyncFlagEnumList(std::vector<SyncFlagEnum> list);
  // The channel's lost orders delivered whose clearing at the channel is not yet known to be kept
  // (one pay code per order). No save of its own: the delivery's save stores it with the goods.
  const std::vector<std::int32_t>& GetDeliveredPayCodes() const;
  void SetDeliveredPayCodes(std::vector<std::int32_t> list);

  const std::vector<std::int32_t>& GetLevelsDelta() const;
  const std::vector<std::string>& GetAppliedGuildsDelta() const;
  const std::vector<PowerUpDTO>& GetPowerUpListDelta() const;
  void SetPowerUpListDelta(std::vector<PowerUpDTO> list);
  const std::vector<PowerUpUsageDTO>& GetPowerUpUsageListDelta() const;
  void SetPowerUpUsageListDelta(std::vector<PowerUpUsageDTO> list);
  const std::vector<LifeDTO>& GetLifeInventoryDelta() const;
  const std::vector<SkinTypes>& GetSkinInventoryDelta() const;
  const std::vector<PairMatchPacks>& GetPairMatchPackInventoryDelta() const;
  const std::vector<SprayPaletteColors>& GetSprayPaletteInventoryDelta() const;
  const std::vector<ProductTypes>& GetPurchasedProductTypesDelta() const;
  const std::vector<InAppOfferTypes>& GetPurchasedInAppOfferTypesDelta() const;
  const std::vector<SpecialOfferTypes>& GetPurchasedSpecialOfferTypesDelta() const;
  const std::vector<IncrementalOfferTypes>& GetPurchasedIncrementalOfferTypesDelta() const;

  // Adds the gift unless one with the same id is there.
  void AddLifeToLifeInventory(LifeDTO lifeDto);
  // Removes the gift with the same id; nothing when there is none.
  void RemoveLifeFromLifeInventory(const LifeDTO& lifeDto);
  void AddSkinToSkinInventory(SkinTypes skin);
  void AddPairMatchPackToPairMatchPackInventory(PairMatchPacks pack);
  void AddSprayPaletteToSprayPaletteInventory(SprayPaletteColors colour);
  void AddProductTypeToPurchasedProductTypes(ProductTypes type);
  void AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes type);
  void AddSpecialOfferTypeToPurchasedSpecialOfferTypes(SpecialOfferTypes type);
  // Adds to the purchased incremental offers.
  void AddIncrementalOfferTypeToPurchasedSpecialOfferTypes(IncrementalOfferTypes type);
  void AddGuildToAppliedGuilds(std::string guildId);
  void RemoveGuildFromAppliedGuilds(const std::string& guildId);
  void ResetAppliedGuilds();

  // Power-up stock. A type missing from the stock counts as holding 3: it is added with the
  // starting 3 folded into the change. The stock never goes below 0; its companion records the
  // full requested change.
  void IncreasePowerUpAmount(PowerUpTypes type, std::int32_t amount);
  void DecreasePowerUpAmount(PowerUpTypes type, std::int32_t amount);
  // The stock's companion only; no save of its own.
  void IncreasePowerUpDeltaAmount(PowerUpTypes type, std::int32_t amount);
  void DecreasePowerUpDeltaAmount(PowerUpTypes type, std::int32_t amount);
  void IncreasePowerUpUsageAmount(PowerUpTypes type, std::int32_t amount);
  // The usage companion only; no save of its own.
  void IncreasePowerUpUsageDeltaAmount(PowerUpTypes type, std::int32_t amount);

  // ---- Server merge ----------------------------------------------------------------------------
  // The backend's copy of the profile enters the profile here, after the backend accepted an
  // upload. Both merges first compare level, gold, tournament and team with what the upload sent
  // (the first difference is logged), then copy the backend's record field by field (an
  // enumeration only when the value is a member, a record only when present, a list only when it
  // holds something the client knows: values that are no member of their enumeration are dropped,
  // and repeated power-up entries of one type are added into one) without touching companions,
  // flags or change events, renew the reach-level quest when the level changed and save forced.
  //
  // `sent`, when given, is the profile as the accepted upload read it (GetUserSnapshot). The merge
  // then never undoes what the player did while the upload was under way: a number takes the
  // backend's value plus the change made since the send, and any other field changed since the send
  // (a text, a flag, an enumeration, a record) keeps the phone's value; a list keeps what was added
  // to it since the send. The companions lose exactly what that upload carried, so those changes go
  // up with the next upload. Without `sent` the backend's record is taken as it is and the
  // companions are cleared as a whole.
  //
  // A difference found by the comparison reopens "MenuScene" so every screen shows the merged
  // profile, but only while the menu is on screen and no scene change is under way; elsewhere
  // (a level in play) nothing is reopened, and the next load of the menu shows the merged profile.
  //
  // A merged profile whose stored copy would be larger than the loader accepts is not taken: the
  // refusal is logged, the profile keeps its values, and the companions are still settled (the
  // backend has applied them).

  // The delta merge: gold, infinite life and power-up companions lose what the backend says it
  // applied (goldDelta, infiniteLifeTimestampDelta, powerUpsDelta); an absent power-up list clears
  // that companion.
  void UpdateLocalUserDataWithServerResponse(const UserDataServerResponseDTO& userData, std::int32_t goldDelta,
                                             std::int32_t infiniteLifeTimestampDelta,
                                             const std::optional<std::vector<PowerUpDTO>>& powerUpsDelta,
                                             const User* sent = nullptr);
  // The migration merge (IsLoggedInWithGameCenter is left as it is); every companion is settled.
  void SyncLocalUserDataWithServerResponse(const UserDataServerResponseDTO& userData, const User* sent = nullptr);
  // Settles the companions after the delta merge and saves forced. The special and incremental
  // offer companions keep their lists.
  void ResetOrUpdateAllDeltaVariables(std::int32_t goldDelta, std::int32_t infiniteLifeTimestampDelta,
                                      const std::optional<std::vector<PowerUpDTO>>& powerUpsDelta,
                                      const User* sent = nullptr);
  // Clears every companion (or, with `sent`, takes away what that upload carried) and saves
  // forced. The special and incremental offer companions keep their lists.
  void ResetAllDeltaVariables(const User* sent = nullptr);
  // Replaces the profile with another account's, when the player confirmed the switch after a
  // platform sign-in: a new profile with its defaults takes the backend's record by the same table
  // (the Game Center sign-in left as the new profile has it), gets the account keys of the merged
  // device id, a reach-level quest from the merged level and empty companions, is saved forced,
  // and "MenuScene" opens again, always.
  void SwitchLocalUserDataWithServerResponse(const UserDataServerResponseDTO& userData);
  // The device id to use when the backend has none: the advertising identifier, or a fresh random
  // GUID when that is empty or all zeros. Writes which it took to the support log.
  std::string GetDeviceUniqueIdFromAdvertisingIdentifier(const std::string& advertisingIdentifier) const;
  // A copy of the whole profile as it stands.
  User GetUserSnapshot() const;
  // Changes whenever the profile record is replaced (a load, ClearUser, an account switch), so an
  // answer to a request built from the profile can tell that the profile it was built from is gone.
  std::uint64_t ProfileGeneration() const { return _profileGeneration; }

  // ---- Account keys, device identifiers, country and install report ----------------------------
  // Support-log lines name a device id by its first 8 characters only; the keys are never logged.

  // The settings that hold the three 5-character key suffixes, read when the store is created.
  static constexpr std::string_view kAccountKeySuffixSettings[3] = {"account.keySuffix1", "account.keySuffix2",
                                                                    "account.keySuffix3"};
  // The three account keys of a device id: for n = 1 to 3, the first 62 characters of the
  // lower-case hex SHA-256 of the id followed directly by suffix n. Equal ids give equal keys on
  // every phone.
  void GenerateAndReturnAppropriateKeys(const std::string& deviceUniqueId, std::string& key1, std::string& key2,
                                        std::string& key3) const;
  // key1 "@" key2 ".com".
  static std::string CreateAndReturnUserEmailFromKeys(const std::string& key1, const std::string& key2);
  std::string GetUserEmail() const;
  // The password is key3 itself.
  static std::string CreateAndReturnUserPasswordFromKeys(const std::string& key3) { return key3; }
  std::string GetUserPassword() const;
  // All three keys are set.
  bool IsUserHaveEmailPassword() const;
  // Stores the three keys and saves forced.
  void SetUserEmailPassword(std::string key1, std::string key2, std::string key3);
  // Looks the country up from the device's public address. A located country whose code (lower
  // case) has a flag stores its name and code in lower case; a located one without a flag (or
  // without a code) stores "unknown" for both; any other answer (a failed look-up included) asks
  // again 1 s of scaled time later, without limit. Nothing in this edition starts it.
  void FindCountryCode();
  // The install report: sends the advertising identifier once per profile (nothing when it was
  // accepted before, or when the identifier is empty or all zeros). Nothing in this edition calls
  // it.
  void SendGameInstallRequest();
  // Code 0 records the report as sent; anything else leaves it for a later call.
  void SendGameInstallRequestComplete(const BaseResponseDTO& response);

 private:
  // The steps both merges share, with their own companion settling in the middle.
  void MergeServerUserData(const UserDataServerResponseDTO& userData, bool takeGameCenterLogin, const User* sent,
                           const std::function<void()>& settleCompanions);
  // The backend's device id, or one made from the advertising identifier when it sent none.
  std::string ServerDeviceUniqueId(const UserDataServerResponseDTO& userData) const;
  void OpenMenuSceneAgain();
  void OnFindCountryCodeCompleted(const FindCountryResponseDTO& answer);

 public:
  // ---- Account service (not carried by this edition) -----------------------------------------

  // The backend session token; nothing sets it in this edition.
  std::string Token;
  bool IsFirebaseAvailable = false;
  // Always empty text in this edition.
  std::string GetUserId() const { return {}; }
  bool IsUserRegistered() const;
  // With the service available: calls back with true; otherwise only logs that the service's
  // dependencies are being checked (no callback).
  void StartInitializeFirebaseFlow(std::function<void(bool)> onInitializeFirebaseComplete);
  void InitializeFirebase(std::function<void(bool)> onInitializeFirebaseComplete);
  bool IsLoggedInWithFirebase() const { return false; }
  void LogoutFirebase() {}
  // Stops the token refresh routine if one runs.
  void StopUpdateTokenCoroutine();

  // In memory only; never stored.
  std::int32_t PlayedGameInSession = 0;
  std::string ProfilePicture;

  // ---- Events (raised after the change was saved) -------------------------------------------

  engine::Event<> OnUserDataLoaded;
  engine::Event<> OnTokenReceived;
  engine::Event<std::int32_t> OnGoldUpdated;
  engine::Event<std::int32_t> OnDiamondUpdated;
  engine::Event<std::int32_t> OnCollectedBonusUpdated;
  engine::Event<std::int32_t> OnRewardedVideoRemainingLimitChanged;
  engine::Event<const std::string&> OnLoginCompleted;
  engine::Event<const std::string&> OnNicknameChanged;
  engine::Event<const std::string&> OnDeviceUniqueIdChanged;
  engine::Event<const std::string&> OnFacebookIdChanged;
  engine::Event<const std::string&> OnGameCenterIdChanged;
  engine::Event<const std::string&> OnGooglePlayGameIdChanged;
  engine::Event<const std::string&> OnCountryCodeChanged;
  engine::Event<const std::string&> OnReferrerUserIdChanged;
  engine::Event<> OnLifeInventoryUpdated;
  engine::Event<std::int32_t> OnGuildStarChestEndTimestampUpdated;
  engine::Event<std::int32_t> OnGuildTournamentEndTimestampUpdated;
  engine::Event<InAppOfferTypes> OnCurrentInAppOfferTypeChanged;
  engine::Event<SpecialOfferTypes> OnCurrentSpecialOfferTypeChanged;

 private:
  enum class SaveKind { None, Plain, Forced };

  // The setter pattern for a field with an integer companion: stores `value`, adds the change to
  // the companion, marks `flag`, saves; returns the old value for the caller's event.
  std::int32_t SetCounted(std::int32_t User::*field, std::int32_t User::*companion, std::int64_t value, SaveKind save,
                          std::optional<SyncFlagEnum> flag = std::nullopt);
  // The setter pattern for a field without companion.
  template <class T>
  void SetPlainField(T User::*field, T value, SaveKind save, std::optional<SyncFlagEnum> flag = std::nullopt);
  void Finish(SaveKind save, std::optional<SyncFlagEnum> flag);
  void TriggerSyncFlag(SyncFlagEnum flag);
  // Whether the stored copies of `user` would be read back by the loader (UserStore::CopyFits).
  bool StoredCopyFits(const User& user, std::string* why) const;

  User NewUser() const;

  std::int32_t NowUtc() const;
  std::int32_t TierMaxValue() const;
  std::int32_t LevelSizeTierMaxValue() const;
  void SupportLog(const std::string& message) const;
  std::string PowerUpLine(bool delta) const;
  // The fixes of CheckDefaultVariables, each through its setter.
  void FillMissingDefaults();

  UserStore _store;
  User _currentUser;
  bool _isUserDataLoaded = false;
  // The strongest save asked for since the last one was written.
  SaveKind _pendingSave = SaveKind::None;
  // The frame of the last written save: a save asked for later in the same frame waits for the
  // next frame's end.
  std::int64_t _lastSaveFrame = -1;
  // The profile did not come from a preference copy in the current form (an earlier edition's
  // entry, a damaged copy or a new profile): InitUser writes it back once.
  bool _needsRewrite = false;

  engine::Ref<SyncController> _syncController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<CountryFlagController> _countryFlagController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Coroutine _updateTokenCoroutine;
  // When the session token was last renewed; the account service that renews it is not carried.
  [[maybe_unused]] std::int64_t _lastTokenUpdateTime = 0;
  // The key suffixes of the settings.
  std::string _encryptKey1;
  std::string _encryptKey2;
  std::string _encryptKey3;
  std::uint64_t _profileGeneration = 0;
  VexoLogController _logController;
};

}  // namespace orvane
