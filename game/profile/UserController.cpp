/*
 * Keeps the player's profile in memory and carries its changes to the disk, the next upload and
 * the listeners. A setter changes _currentUser, books the difference in a Delta companion where
 * the field has one, marks a sync flag if given and requests a save. The request is only a mark,
 * which LateUpdate, a scene change, a loss of focus or a quit turns into one write. InitUser has
 * to run first: it finds the collaborators, loads the profile and fills its defaults. After an
 * upload, the merge methods lay the backend's record over the profile and take what was uploaded
 * off the companions.
 */
#include "game/profile/UserController.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/crypto/Hash.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Unicode.h"
#include "engine/text/Utf8.h"
#include "game/core/CommonUtil.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/CryptoHelper.h"
#include "game/core/GameConstants.h"
#include "game/core/HashStringHelper.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/TrackerTypes.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ProfileBackendRecords.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserDataServerResponseDTO.h"

namespace orvane {
namespace {

// Half an hour in seconds; ArrangeFullLifeTimestamp multiplies it by 5 or 10 to bound how far
// ahead the full-life time may lie.
constexpr std::int32_t kLifeRefillSeconds = 1800;
// The amount per type in the default stock, and the base that IncreasePowerUpAmount and
// DecreasePowerUpAmount assume for a type the stock does not list yet.
constexpr std::int32_t kStartingPowerUpAmount = 3;
// Applied as an upper bound in IncreaseGuildSendHelpCount; the plain setter stores its value
// without it.
constexpr std::int32_t kGuildSendHelpLimit = 15;
// Upper end of the range that SetPiggyBankCollectedGoldCount clamps to, the lower end being 0.
constexpr std::int32_t kPiggyBankCapacity = 2000;
// Serves twice: as the requirement of a default collect-stars quest and as the largest amount that
// one call of IncreaseCollectStarQuest adds.
constexpr std::int32_t kCollectStarQuestRequiredStars = 1000;
// Compared with a strict greater-than, so level 10000000 itself does not count as having completed
// everything.
constexpr std::int32_t kAllLevelsCompleted = 10000000;
// Texts and lists longer than this are checked against the stored copy's limits before they are set.
constexpr std::size_t kLargeFieldSize = 4096;

// Integer sums of profile values are formed in 64 bits and brought back through here, so they stop
// at the ends of the 32-bit range, where int32 arithmetic would overflow with undefined behaviour.
// Adding 10 to 2147483640 stores 2147483647.
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The Add... methods use this to turn adding a value a second time into a call that changes
// nothing and asks for no save.
template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The types a default list is seeded with, and the ones AddCountsSince compares after an upload. A
// new power-up type has to be added here to take part in either.
const PowerUpTypes kPowerUpTypes[] = {PowerUpTypes::Hint, PowerUpTypes::Shuffle, PowerUpTypes::Magnet,
                                      PowerUpTypes::ExtraTime};

// Returns the first entry of the type, or appends one with default values. `appended` is set to
// true on an append and otherwise left alone, so callers start it at false. The reference points
// into the vector and dies with a later append that reallocates, so finish with one entry before
// asking for the next.
template <class Entry>
Entry& FindOrAppend(std::vector<Entry>& list, PowerUpTypes type, bool* appended = nullptr) {
  for (Entry& entry : list) {
    if (entry.powerUpType == type) return entry;
  }
  Entry fresh{};
  fresh.powerUpType = type;
  list.push_back(fresh);
  if (appended) *appended = true;
  return list.back();
}

}  // namespace

// Reads the three suffixes that GenerateAndReturnAppropriateKeys appends to the device id. The
// array of pointers pairs each member with the setting of the same index, so its order has to
// match kAccountKeySuffixSettings. An absent setting is logged and leaves its member as it was,
// and construction goes on.
UserController::UserController() : _logController(VexoLogLevels::Log, "UserController") {
  std::string* suffixes[] = {&_encryptKey1, &_encryptKey2, &_encryptKey3};
  for (int n = 0; n < 3; ++n) {
    const std::string setting(kAccountKeySuffixSettings[n]);
    if (auto suffix = engine::Settings::Get(setting)) {
      *suffixes[n] = *suffix;
    } else {
      engine::Debug::LogError("UserController: the setting \"" + setting +
                              "\" is missing; the account keys are derived without it");
    }
  }
}

// A quit writes the pending save through the same flush as a scene change; OnDestroy removes this
// subscription again.
void UserController::Awake() {
  engine::Engine::Instance().ApplicationQuitting().Subscribe(this, &UserController::FlushPendingSave);
}

// Connects the profile to the scene loader and the support log; without a registry the method
// returns and these links are not made. InitUser sets the same two references again but subscribes
// to nothing, so the hooks depend on this method.
void UserController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _sceneLoadingController = registry->SceneLoadingController;
  _supportLogController = registry->SupportLogController;
  if (SceneLoadingController* loader = _sceneLoadingController.Get()) {
    // Stores pending changes before the scene is replaced, including those that LateUpdate left
    // waiting while the disk writer was held.
    loader->SceneChangeStarting.Subscribe(this, &UserController::FlushPendingSave);
  }
  if (SupportLogController* log = _supportLogController.Get()) {
    // The log keeps this function and could call it after the controller is gone, so it holds a
    // Ref and answers with nothing once that no longer resolves. The details are read at each
    // call, so the log gets the current nickname and level, not those at start.
    log->SetPlayerDetailsSource(
        [self = engine::Ref<UserController>(this)]() -> std::optional<SupportLogController::PlayerDetails> {
          const UserController* user = self.Get();
          if (user == nullptr) return std::nullopt;
          return SupportLogController::PlayerDetails{user->GetUserId(), user->GetNickname(), user->GetUserLevel(),
                                                     user->GetIsPayer(), user->GetTotalPaymentAmount()};
        });
  }
}

// Writes at most once per frame by this path: setters called many times in a frame only raise
// _pendingSave. If a flush was already made in this frame, for instance for a scene change, later
// changes wait for the LateUpdate of the next one.
void UserController::LateUpdate() {
  if (_pendingSave == SaveKind::None || engine::Time::FrameCount() == _lastSaveFrame) return;
  // While the disk writer holds its saves back, a save handed over would only replace the one
  // before it in line: the profile is written out once, when someone needs it (the scene change,
  // a request, a wait for the disk) or the hold has ended.
  if (engine::DiskWriter::Instance().Held()) return;
  FlushPendingSave();
}

// Uses the variant that also waits a bounded time for the disk, since handing the save to the
// writer would not by itself mean that it was written.
void UserController::OnApplicationFocus(bool hasFocus) {
  // A game in the background may be ended at any time without a quit.
  if (!hasFocus) FlushPendingSaveToDisk();
}

// Flushes before the subscriptions go, as none of those events would write the pending change
// afterwards. The engine is looked up through Current and tested, so a destroy after the engine
// has ended skips the unsubscribe.
void UserController::OnDestroy() {
  FlushPendingSave();
  if (SceneLoadingController* loader = _sceneLoadingController.Get()) {
    loader->SceneChangeStarting.Unsubscribe(this, &UserController::FlushPendingSave);
  }
  if (engine::Engine* e = engine::Engine::Current()) {
    e->ApplicationQuitting().Unsubscribe(this, &UserController::FlushPendingSave);
  }
}

// ---- Start-up, loading and saving -----------------------------------------------------------

void UserController::InitUser(std::function<void()> onInitializeUser) {
  // The collaborators come first because loading and filling defaults already use them: the clock
  // for first-open values and the full-life bound, the sync controller for the flags that default
  // values mark.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _syncController = registry->SyncController;
    _networkController = registry->NetworkController;
    _countryFlagController = registry->CountryFlagController;
    _timeController = registry->TimeController;
    _configController = registry->ConfigController;
    _sceneLoadingController = registry->SceneLoadingController;
    _supportLogController = registry->SupportLogController;
    _sessionDataController = registry->SessionDataController;
  } else {
    engine::Debug::LogWarning("UserController: no controller registry; the profile runs without its collaborators");
  }
  // The order matters: the defaults fill gaps in what was loaded, and the rewrite check follows
  // them, so one write carries both. The load sets `_needsRewrite` when the profile did not come
  // from the current preference copy; the forced save then brings that copy up to date even if no
  // default was filled.
  LoadUserDataFromLocal();
  CheckDefaultVariables();
  if (_needsRewrite) SaveUserDataToLocal(true);
  // Writes now instead of waiting for LateUpdate, so the callback runs with the start-up changes
  // already handed to the store.
  FlushPendingSave();
  VexoActionExtension::SafeInvoke(onInitializeUser);
}

void UserController::LoadUserDataFromLocal() {
  // Changes made so far are stored first, as if each had been saved at once.
  FlushPendingSave();
  UserStore::LoadResult loaded = _store.Load();
  // The whole profile is replaced, by a new one if the store found none. References to elements of
  // its lists that were taken earlier are no longer valid after this.
  _currentUser = loaded.user ? std::move(*loaded.user) : NewUser();
  // Raised where the profile is replaced as a whole, here and in ClearUser; single setters and a
  // merge leave it alone.
  ++_profileGeneration;
  _needsRewrite = !loaded.fromCurrentPreferenceCopy;
  // Opens the gate in SaveUserDataToLocal. It is set before OnUserDataLoaded runs, so a handler
  // that changes the profile can have its change saved.
  _isUserDataLoaded = true;
  VexoActionExtension::SafeInvoke(OnUserDataLoaded);
}

// This method and the four below work on the store's file copy and leave _currentUser and the
// pending save untouched; the normal way to the disk is FlushPendingSave.
std::optional<User> UserController::LoadCurrentUserFromLocal() { return _store.LoadFileCopy(); }

void UserController::SaveCurrentUserToLocal(const User& user) { _store.SaveFileCopy(user); }

void UserController::DeleteCurrentUserFromLocal() { _store.DeleteFileCopy(); }

bool UserController::IsCurrentUserExistInLocal() const { return _store.FileCopyExists(); }

std::string UserController::GetCurrentUserPath() const { return _store.FileCopyPath(); }

// Records that a save is wanted and writes nothing itself. Requests made before the next flush
// merge into one, and a forced request is not lowered by a later plain one. A call before the load
// is refused, as it would put default values over the stored profile.
void UserController::SaveUserDataToLocal(bool forceSave) {
  if (!_isUserDataLoaded) {
    engine::Debug::LogError("UserController: a save before the profile was loaded was refused");
    return;
  }
  const SaveKind kind = forceSave ? SaveKind::Forced : SaveKind::Plain;
  // Relies on SaveKind being ordered None, Plain, Forced, so that the stronger request wins.
  if (kind > _pendingSave) _pendingSave = kind;
}

// Hands the whole profile to the store, with the strength of the strongest request since the last
// flush. With nothing pending it returns at once, so a caller needs no test of its own before
// calling it.
void UserController::FlushPendingSave() {
  if (_pendingSave == SaveKind::None) return;
  const bool forced = _pendingSave == SaveKind::Forced;
  // Cleared before the save, so a request raised while the store works is kept for the next flush.
  _pendingSave = SaveKind::None;
  // The frame number is read only while an engine exists; -1 marks a save made without one.
  _lastSaveFrame = engine::Engine::Current() != nullptr ? engine::Time::FrameCount() : -1;
  _store.Save(_currentUser, forced);
  // A plain save settles the load's wish for a rewrite as well as a forced one, since either
  // passes the complete profile to the store.
  _needsRewrite = false;
}

// The flush has to come before the wait, or the wait would not cover the newest changes. The
// result is that of the bounded wait, so a caller can tell how it ended.
bool UserController::FlushPendingSaveToDisk() {
  FlushPendingSave();
  return engine::DiskWriter::Instance().WaitIdleBounded("before the game went on");
}

// The date text and the timestamp are taken in UTC, while the User constructor works out
// RegisterDay from local time; near midnight the two can name different days.
User UserController::NewUser() const {
  return User(engine::Application::Version(), GetUTCFirstOpenDateTime(), NowUtc());
}

// Gives a day-month-year text by splitting the seconds into days since 1970 and letting
// CivilFromDays find the date: 86400 seconds become "02-01-1970".
std::string UserController::GetUTCFirstOpenDateTime() const {
  const std::int64_t now = NowUtc();
  std::int64_t days = now / 86400;
  // Division rounds toward zero, so a time before 1970 needs one day less: -1 second gives day 0
  // by division and day -1 here.
  if (now % 86400 < 0) --days;
  int year = 0;
  unsigned month = 0, day = 0;
  engine::CivilFromDays(days, year, month, day);
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", day, month, year);
  return text;
}

// Lowers a full-life time that lies further ahead than the bound: 5 periods of 1800 seconds, so
// 9000 from now, or 10 periods, so 18000, when EnergyABStatus is 1. A time within the bound or in
// the past is left alone and causes no save. A device clock that was set back after the time was
// stored is one way to exceed it.
void UserController::ArrangeFullLifeTimestamp() {
  const std::int64_t periods = _currentUser.EnergyABStatus == 1 ? 10 : 5;
  const std::int32_t cap = Saturate(static_cast<std::int64_t>(NowUtc()) + periods * kLifeRefillSeconds);
  // Goes through the setter, so the reduction is also booked in FullLifeTimestampDelta and marks
  // the Life flag.
  if (_currentUser.FullLifeTimestamp > cap) SetFullLifeTimestamp(cap);
}

// Puts a new profile in memory and fills its defaults, whose setters ask for the save. The ids,
// keys and companions of the old profile are gone afterwards, which is why
// SwitchLocalUserDataWithServerResponse calls it before it copies the backend's record in.
void UserController::ClearUser() {
  _currentUser = NewUser();
  ++_profileGeneration;
  CheckDefaultVariables();
}

void UserController::CheckDefaultVariables() {
  // Some defaults count as missing even when the profile holds them already (an empty tournament
  // record is filled with an empty one at every start); fixes that leave the profile as it was ask
  // for no save, so a returning player's start writes only what the start itself changes.
  const SaveKind pendingBefore = _pendingSave;
  // The serialised texts are compared because they cover exactly the fields that are stored. The
  // profile is therefore serialised up to twice per check.
  const std::string before = SerializeUser(_currentUser);
  FillMissingDefaults();
  // Drops only the request that the defaults raised and returns to the earlier one, so a save that
  // was already pending before the call stays pending.
  if (_pendingSave != pendingBefore && SerializeUser(_currentUser) == before) _pendingSave = pendingBefore;
}

// Needs a loaded or newly made profile, since each test reads the present fields. A value that is
// already set is left alone, so repeated calls do not reset progress.
void UserController::FillMissingDefaults() {
  if (!IsNicknameSet()) SetDefaultNickname();
  if (!IsTrackerTypeSet()) SetDefaultTrackerType();
  // The stock's companion is seeded only together with a stock created here: after an upload
  // emptied the companion it must stay empty, or every start would report free power-ups. It is
  // seeded first so that the stock's save carries it.
  if (IsPowerUpListEmpty()) {
    if (IsPowerUpListDeltaEmpty()) SetDefaultPowerUpListDelta();
    SetDefaultPowerUpList();
  }
  if (IsPowerUpUsageListEmpty()) SetDefaultPowerUpUsageList();
  if (IsPowerUpUsageListDeltaEmpty()) SetDefaultPowerUpUsageListDelta();
  // An empty life inventory is an ordinary state, so this runs at each check for a player who
  // holds no lives. CheckDefaultVariables takes the resulting save request back when the profile's
  // text did not change.
  if (IsLifeInventoryEmpty()) SetDefaultLifeInventory();
  if (!IsEquippedSkinTypeSet()) SetDefaultEquippedSkinType();
  if (!IsSilhouetteSkinTypeSet()) SetDefaultSilhouetteSkinType();
  if (!IsLastEarnedPairMatchPackSet()) SetDefaultLastEarnedPairMatchPack();
  if (IsSkinInventoryEmpty()) SetDefaultSkinInventory();
  if (IsPairMatchPackInventoryEmpty()) SetDefaultPairMatchPackInventory();
  if (IsSprayPaletteInventoryEmpty()) SetDefaultSprayPaletteInventory();
  if (IsReachLevelQuestEmpty()) SetCurrentReachLevelQuest();
  if (IsCollectStarQuestQuestEmpty()) SetCurrentCollectStarQuest();
  if (IsTournamentDataEmpty()) SetDefaultTournamentData();
  if (IsGuildDataEmpty()) SetDefaultGuildData();
  if (IsGuildTournamentDataEmpty()) SetDefaultGuildTournamentData();
  if (!IsAppliedGuildsSet()) SetDefaultAppliedGuilds();
  // Not a default but a bound, applied at each check because it moves with the clock.
  ArrangeFullLifeTimestamp();
}

// ---- Support log -----------------------------------------------------------------------------

std::string UserController::PowerUpLine(bool delta) const {
  // Stock and companion have the same entry type, so one loop serves both and the argument chooses
  // the list and its labels. An empty list gives an empty line.
  const auto& list = delta ? _currentUser.PowerUpListDelta : _currentUser.PowerUpList;
  std::string line;
  for (const PowerUpDTO& entry : list) {
    // The separator goes in before each entry except the first, so the line neither starts nor
    // ends with one.
    if (!line.empty()) line += " /// ";
    line += delta ? "Power Up Delta Type: " : "Power Up Type: ";
    line += ToString(entry.powerUpType);
    line += delta ? " - Power Up Delta Amount: " : " - Power Up Amount: ";
    line += std::to_string(entry.powerUpAmount);
  }
  return line;
}

// Logs identity, currencies and progress in one entry and the power-up stock in a second. Before
// the load it stays silent, as the values would be those of an empty profile.
void UserController::LogUserData() {
  if (!_isUserDataLoaded) return;
  const User& u = _currentUser;
  SupportLog("UserId: " + GetUserId() + " /// FacebookId: " + u.FacebookId + " /// Nickname: " + u.Nickname +
             " /// Country: " + u.Country + " /// Gold: " + std::to_string(u.Gold) + " /// Level: " +
             std::to_string(u.Level) + "\n" + "UserDifficultyTier: " + std::to_string(u.UserDifficultyTier) +
             " /// RegisterDay: " + std::to_string(u.RegisterDay) +
             " /// PurchasedTotalGoldCount: " + std::to_string(u.PurchasedTotalGoldCount) +
             " /// TournamentStarAmount: " + std::to_string(u.TournamentStarAmount));
  SupportLog(PowerUpLine(false));
}

void UserController::LogUserDataSimplify() {
  if (!_isUserDataLoaded) return;
  SupportLog("Gold: " + std::to_string(_currentUser.Gold) +
             " /// Infinite Life: " + std::to_string(_currentUser.InfiniteLifeTimestamp));
  SupportLog(PowerUpLine(false));
}

// Shows what is still waiting to be uploaded for gold, levels and power-ups. Levels appear as the
// number of listed levels, not as a difference between two level values.
void UserController::LogDeltaVariables() {
  if (!_isUserDataLoaded) return;
  SupportLog("Gold Delta: " + std::to_string(_currentUser.GoldDelta) +
             " /// Level Delta: " + std::to_string(_currentUser.LevelsDelta.size()));
  SupportLog(PowerUpLine(true));
}

// ---- Collaborators ---------------------------------------------------------------------------

std::int32_t UserController::NowUtc() const {
  // Prefers the TimeController, then the engine's own clock, and gives 0 when neither exists. The
  // second source covers calls made before InitUser has set the controllers.
  if (TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  if (engine::Engine* e = engine::Engine::Current()) return Saturate(e->GetClock().UtcNowSeconds());
  return 0;
}

// Without the configuration the tiers are not capped.
std::int32_t UserController::TierMaxValue() const {
  if (ConfigController* config = _configController.Get()) return config->TierMaxValue;
  return std::numeric_limits<std::int32_t>::max();
}

// Follows the same rule as the method above: without the configuration the limit is the largest
// int32, so taking the minimum with it changes nothing.
std::int32_t UserController::LevelSizeTierMaxValue() const {
  if (ConfigController* config = _configController.Get()) return config->LevelSizeTierMaxValue;
  return std::numeric_limits<std::int32_t>::max();
}

// Does nothing until Start or InitUser has found the support log; messages from before that are
// not queued.
void UserController::SupportLog(const std::string& message) const {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(UserController), SupportLogType::INFO);
  }
}

// Uses the reference set by InitUser and, while that is empty, asks the registry directly, so a
// setter called early can still leave its mark. With neither at hand the flag is dropped and the
// caller goes on to its save.
void UserController::TriggerSyncFlag(SyncFlagEnum flag) {
  if (SyncController* sync = _syncController.Get()) {
    sync->TriggerSyncFlag(flag);
  } else if (ControllerManager* registry = ControllerManager::Instance(); registry && registry->SyncController) {
    registry->SyncController->TriggerSyncFlag(flag);
  }
}

// ---- The setter pattern ----------------------------------------------------------------------

// The flag is marked before the save, so a change never reaches the disk without its mark.
void UserController::Finish(SaveKind save, std::optional<SyncFlagEnum> flag) {
  // An empty flag belongs to a value that asks for no upload of its own; it has to wait for one
  // that another change triggers.
  if (flag) TriggerSyncFlag(*flag);
  if (save != SaveKind::None) SaveUserDataToLocal(save == SaveKind::Forced);
}

// Sets a number and books the difference in its companion. With gold at 100 and a companion of 20,
// storing 130 makes the companion 50, and going back to 100 returns it to 20. The value is
// saturated first, so the companion counts what was really stored. The old value is returned for
// callers that report the change; `companion` may be null for a field without one.
std::int32_t UserController::SetCounted(std::int32_t User::*field, std::int32_t User::*companion, std::int64_t value,
                                        SaveKind save, std::optional<SyncFlagEnum> flag) {
  const std::int32_t old = _currentUser.*field;
  const std::int32_t stored = Saturate(value);
  _currentUser.*field = stored;
  if (companion) {
    // Widened before the arithmetic, because the difference of two int32 values can leave the
    // int32 range by itself.
    _currentUser.*companion =
        Saturate(static_cast<std::int64_t>(_currentUser.*companion) + stored - static_cast<std::int64_t>(old));
  }
  Finish(save, flag);
  return old;
}

// Sets a field for which no difference is booked. The size test is compiled in only for types with
// a size(), so strings and vectors are tested while numbers, flags and enumerations go straight to
// the assignment.
template <class T>
void UserController::SetPlainField(T User::*field, T value, SaveKind save, std::optional<SyncFlagEnum> flag) {
  if constexpr (requires { value.size(); }) {
    // Only a long text or list can take the stored copy past what the loader reads back; such a
    // value is tried first, and refused when it would.
    if (value.size() > kLargeFieldSize) {
      // The limit applies to the complete profile, so the new value is put in place for the test
      // and the old one kept aside to be moved back if the result is too large.
      T old = std::exchange(_currentUser.*field, std::move(value));
      std::string why;
      if (!StoredCopyFits(_currentUser, &why)) {
        _currentUser.*field = std::move(old);
        engine::Debug::LogError("UserController: a new value of a profile field is refused: " + why +
                                "; the profile keeps its value");
        // Neither a flag nor a save follows a refusal, since the profile is what it was before the
        // call.
        return;
      }
      Finish(save, flag);
      return;
    }
  }
  _currentUser.*field = std::move(value);
  Finish(save, flag);
}

// Serialises the complete profile to ask the store about its limits. That cost is why
// SetPlainField calls it for large values and not on each change.
bool UserController::StoredCopyFits(const User& user, std::string* why) const {
  return _store.CopyFits(SerializeUser(user), why);
}

// ---- Defaults --------------------------------------------------------------------------------

bool UserController::IsNicknameSet() const { return !_currentUser.Nickname.empty(); }
bool UserController::IsTrackerTypeSet() const { return !_currentUser.TrackerType.empty(); }
bool UserController::IsPowerUpListEmpty() const { return _currentUser.PowerUpList.empty(); }
bool UserController::IsPowerUpListDeltaEmpty() const { return _currentUser.PowerUpListDelta.empty(); }
bool UserController::IsPowerUpUsageListEmpty() const { return _currentUser.PowerUpUsageList.empty(); }
bool UserController::IsPowerUpUsageListDeltaEmpty() const { return _currentUser.PowerUpUsageListDelta.empty(); }
bool UserController::IsLifeInventoryEmpty() const { return _currentUser.LifeInventory.empty(); }
bool UserController::IsEquippedSkinTypeSet() const { return _currentUser.EquippedSkinType != SkinTypes::None; }
bool UserController::IsSilhouetteSkinTypeSet() const { return _currentUser.SilhouetteSkinType != SkinTypes::None; }
bool UserController::IsLastEarnedPairMatchPackSet() const {
  return _currentUser.LastEarnedPairMatchPack != PairMatchPacks::None;
}
bool UserController::IsSkinInventoryEmpty() const { return _currentUser.SkinInventory.empty(); }
bool UserController::IsPairMatchPackInventoryEmpty() const { return _currentUser.PairMatchPackInventory.empty(); }
bool UserController::IsSprayPaletteInventoryEmpty() const { return _currentUser.SprayPaletteInventory.empty(); }
// A negative requirement counts as empty as well, so such a record is replaced at the next check
// of the defaults.
bool UserController::IsReachLevelQuestEmpty() const {
  return !_currentUser.ReachLevelQuest || _currentUser.ReachLevelQuest->requiredLevel < 0;
}
bool UserController::IsCollectStarQuestQuestEmpty() const {
  // A negative count is as broken as a negative requirement: the record is made anew.
  return !_currentUser.CollectStarQuest || _currentUser.CollectStarQuest->requiredStarAmount < 0 ||
         _currentUser.CollectStarQuest->currentStarAmount < 0;
}
// The optional is tested first, so the id is read only from a record that exists; the two guild
// tests below do the same.
bool UserController::IsTournamentDataEmpty() const {
  return !_currentUser.TournamentData || _currentUser.TournamentData->tournamentBaseId.empty();
}
bool UserController::IsGuildDataEmpty() const {
  return !_currentUser.GuildData || _currentUser.GuildData->guildId.empty();
}
bool UserController::IsGuildTournamentDataEmpty() const {
  return !_currentUser.GuildTournamentData || _currentUser.GuildTournamentData->tournamentBaseId.empty();
}
// The list always exists in this record; a profile read without it keeps the new-profile list.
bool UserController::IsAppliedGuildsSet() const { return true; }

// The number has five digits, so the name has 11 characters, a length by which IsNicknameChanged
// recognises a default name. It is written with SetPlainField and not with SetNickname, so no flag
// is marked and OnNicknameChanged does not fire for it.
void UserController::SetDefaultNickname() {
  SetPlainField(&User::Nickname, "Player" + std::to_string(engine::Random::Range(10000, 99999)), SaveKind::Plain);
}

void UserController::SetDefaultTrackerType() {
  // The profile stores the member's name: TrackerTypes::None.
  SetPlainField(&User::TrackerType, std::string("None"), SaveKind::Plain);
}

// Goes through SetPowerUpList, which marks the PowerUp flag and requests the save; the setter used
// for the companion below does neither.
void UserController::SetDefaultPowerUpList() {
  std::vector<PowerUpDTO> list;
  for (PowerUpTypes type : kPowerUpTypes) list.push_back({type, kStartingPowerUpAmount});
  SetPowerUpList(std::move(list));
}

// Gives the companion the same amounts as the stock, so the next upload reports the starting
// power-ups as a gain of 3 per type.
void UserController::SetDefaultPowerUpListDelta() {
  std::vector<PowerUpDTO> list;
  for (PowerUpTypes type : kPowerUpTypes) list.push_back({type, kStartingPowerUpAmount});
  SetPowerUpListDelta(std::move(list));
}

// Lists each type with a usage of 0. The list is then no longer empty, so later checks leave it
// alone.
void UserController::SetDefaultPowerUpUsageList() {
  std::vector<PowerUpUsageDTO> list;
  for (PowerUpTypes type : kPowerUpTypes) list.push_back({type, 0});
  SetPowerUpUsageList(std::move(list));
}

// Its setter asks for no save, so these zeros reach the disk with the next save that another
// change requests.
void UserController::SetDefaultPowerUpUsageListDelta() {
  std::vector<PowerUpUsageDTO> list;
  for (PowerUpTypes type : kPowerUpTypes) list.push_back({type, 0});
  SetPowerUpUsageListDelta(std::move(list));
}

void UserController::SetDefaultLifeInventory() { SetLifeInventory({}); }
void UserController::SetDefaultEquippedSkinType() { SetEquippedSkinType(SkinTypes::Skin1); }
void UserController::SetDefaultSilhouetteSkinType() { SetSilhouetteSkinType(SkinTypes::Skin2); }
void UserController::SetDefaultLastEarnedPairMatchPack() { SetLastEarnedPairMatchPack(PairMatchPacks::Default); }
// Contains Skin1, the skin that SetDefaultEquippedSkinType equips, so a default profile owns the
// skin it wears.
void UserController::SetDefaultSkinInventory() { SetSkinInventory({SkinTypes::Skin1}); }
void UserController::SetDefaultPairMatchPackInventory() { SetPairMatchPackInventory({PairMatchPacks::Default}); }
void UserController::SetDefaultSprayPaletteInventory() {
  SetSprayPaletteInventory({SprayPaletteColors::Orange, SprayPaletteColors::Yellow, SprayPaletteColors::Green,
                            SprayPaletteColors::Grey, SprayPaletteColors::Pink});
}

// Aims at the next multiple of 5 above the current level. Integer division drops the remainder, so
// level 12 gives 10 + 5 = 15, and level 15 gives 20. The requirement follows from Level, so a
// merge or a switch calls this after the new level is in place.
void UserController::SetCurrentReachLevelQuest() {
  SetReachLevelQuest(ReachLevelQuestDTO{Saturate(static_cast<std::int64_t>(_currentUser.Level) / 5 * 5 + 5)});
}

// The requirement is a fixed 1000. The starting count comes from requiredDestroyAmount of the
// DestroyBricksQuest record where there is one. A negative amount is raised to 0, since a negative
// count would make the quest count as empty again at the next check.
void UserController::SetCurrentCollectStarQuest() {
  std::int32_t current = 0;
  if (_currentUser.DestroyBricksQuest) current = std::max(0, _currentUser.DestroyBricksQuest->requiredDestroyAmount);
  SetCollectStarQuest(CollectStarQuestDTO{kCollectStarQuestRequiredStars, current});
}

void UserController::SetDefaultTournamentData() { SetTournamentData(TournamentDataDTO{}); }
void UserController::SetDefaultGuildData() { SetGuildData(GuildDataDTO{}); }
void UserController::SetDefaultGuildTournamentData() { SetGuildTournamentData(GuildTournamentDataDTO{}); }
void UserController::SetDefaultAppliedGuilds() { SetAppliedGuilds({}); }

// ---- Texts -----------------------------------------------------------------------------------

const std::string& UserController::GetTrackerType() const { return _currentUser.TrackerType; }
void UserController::SetTrackerType(std::string value) {
  SetPlainField(&User::TrackerType, std::move(value), SaveKind::Plain);
}
const std::string& UserController::GetAdId() const { return _currentUser.AdId; }
void UserController::SetAdId(std::string value) { SetPlainField(&User::AdId, std::move(value), SaveKind::Plain); }

const std::string& UserController::GetDeviceUniqueId() const { return _currentUser.DeviceUniqueId; }
// The id setters below share this order: store, mark the Default flag, request a save, then raise
// the event. The event passes the stored field, so a handler meets a finished state, and after a
// refused value it receives the one that was kept. It also fires when the new value equals the
// old.
void UserController::SetDeviceUniqueId(std::string value) {
  SetPlainField(&User::DeviceUniqueId, std::move(value), SaveKind::Plain, SyncFlagEnum::Default);
  VexoActionExtension::SafeInvoke(OnDeviceUniqueIdChanged, _currentUser.DeviceUniqueId);
}
const std::string& UserController::GetFacebookId() const { return _currentUser.FacebookId; }
void UserController::SetFacebookId(std::string value) {
  SetPlainField(&User::FacebookId, std::move(value), SaveKind::Plain, SyncFlagEnum::Default);
  VexoActionExtension::SafeInvoke(OnFacebookIdChanged, _currentUser.FacebookId);
}
const std::string& UserController::GetGameCenterId() const { return _currentUser.GameCenterId; }
void UserController::SetGameCenterId(std::string value) {
  SetPlainField(&User::GameCenterId, std::move(value), SaveKind::Plain, SyncFlagEnum::Default);
  VexoActionExtension::SafeInvoke(OnGameCenterIdChanged, _currentUser.GameCenterId);
}
const std::string& UserController::GetGooglePlayGamesId() const { return _currentUser.GooglePlayGamesId; }
void UserController::SetGooglePlayGamesId(std::string value) {
  SetPlainField(&User::GooglePlayGamesId, std::move(value), SaveKind::Plain, SyncFlagEnum::Default);
  VexoActionExtension::SafeInvoke(OnGooglePlayGameIdChanged, _currentUser.GooglePlayGamesId);
}

const std::string& UserController::GetNickname() const { return _currentUser.Nickname; }
// Tells a chosen name from a default one by its form alone. "Player12345" has 11 characters and
// counts as unchanged, as does a "Player" name of 14; "Player1" has 7 and counts as changed. A
// name that does not start with "Player" counts as changed at any length, and an empty one as
// unchanged.
bool UserController::IsNicknameChanged() const {
  const std::string& name = _currentUser.Nickname;
  if (name.empty()) return false;
  if (name.rfind("Player", 0) != 0) return true;
  // Counts code points, not bytes, so a letter that takes several bytes in UTF-8 counts once.
  const std::size_t characters = engine::Utf8::CodePointCount(name);
  return characters != 11 && characters != 14;
}
void UserController::SetNickname(std::string value) {
  SetPlainField(&User::Nickname, std::move(value), SaveKind::Plain, SyncFlagEnum::Nickname);
  VexoActionExtension::SafeInvoke(OnNicknameChanged, _currentUser.Nickname);
}

// Gives lower case whatever the stored case is, and "unknown" for an empty field, so callers need
// no test for an empty text.
std::string UserController::GetCountry() const {
  return _currentUser.Country.empty() ? std::string("unknown") : engine::ToLower(_currentUser.Country);
}
// OnFindCountryCodeCompleted stores "unknown" when a lookup yields no usable country, so that text
// counts as not set. The comparison uses the stored text as it is and is case sensitive.
bool UserController::IsCountrySet() const { return !_currentUser.Country.empty() && _currentUser.Country != "unknown"; }
void UserController::SetCountry(std::string value) {
  SetPlainField(&User::Country, std::move(value), SaveKind::Plain, SyncFlagEnum::Country);
}
std::string UserController::GetCountryCode() const {
  return _currentUser.CountryCode.empty() ? std::string("unknown") : engine::ToLower(_currentUser.CountryCode);
}
bool UserController::IsCountryCodeSet() const {
  return !_currentUser.CountryCode.empty() && _currentUser.CountryCode != "unknown";
}
// Marks the same Country flag as SetCountry, but raises an event, which SetCountry does not.
void UserController::SetCountryCode(std::string value) {
  SetPlainField(&User::CountryCode, std::move(value), SaveKind::Plain, SyncFlagEnum::Country);
  VexoActionExtension::SafeInvoke(OnCountryCodeChanged, _currentUser.CountryCode);
}

const std::string& UserController::GetReferrerUserId() const { return _currentUser.ReferrerUserId; }
void UserController::SetReferrerUserId(std::string value) {
  SetPlainField(&User::ReferrerUserId, std::move(value), SaveKind::Plain);
  VexoActionExtension::SafeInvoke(OnReferrerUserIdChanged, _currentUser.ReferrerUserId);
}
const std::string& UserController::GetFirstOpenVersion() const { return _currentUser.FirstOpenVersion; }
const std::string& UserController::GetFirstOpenDate() const { return _currentUser.FirstOpenDate; }
const std::string& UserController::GetLastClaimedGuildStarChestId() const {
  return _currentUser.LastClaimedGuildStarChestId;
}
void UserController::SetLastClaimedGuildStarChestId(std::string value) {
  SetPlainField(&User::LastClaimedGuildStarChestId, std::move(value), SaveKind::Plain);
}
const std::string& UserController::GetLastJoinedGuildTournamentId() const {
  return _currentUser.LastJoinedGuildTournamentId;
}
void UserController::SetLastJoinedGuildTournamentId(std::string value) {
  SetPlainField(&User::LastJoinedGuildTournamentId, std::move(value), SaveKind::Plain);
}
const std::string& UserController::GetLastFyberOfferWallTransactionId() const {
  return _currentUser.LastFyberOfferWallTransactionId;
}
void UserController::SetLastFyberOfferWallTransactionId(std::string value) {
  SetPlainField(&User::LastFyberOfferWallTransactionId, std::move(value), SaveKind::Plain);
}

// ---- Numbers ---------------------------------------------------------------------------------

std::int32_t UserController::GetSessionCount() const { return _currentUser.SessionCount; }
// The step is also booked in SessionCountDelta. No flag is marked, so a new session alone asks for
// no upload and its count waits for the next one.
void UserController::IncreaseSessionCount() {
  SetCounted(&User::SessionCount, &User::SessionCountDelta, static_cast<std::int64_t>(_currentUser.SessionCount) + 1,
             SaveKind::Forced);
}

std::int32_t UserController::GetRewardedShowCount() const { return _currentUser.OpenRewardedCount; }
// Changes memory only; the count reaches the disk when some other change asks for a save.
void UserController::SetRewardedShowCount(std::int32_t value) {
  SetPlainField(&User::OpenRewardedCount, value, SaveKind::None);
}

std::int32_t UserController::GetUserLevel() const { return _currentUser.Level; }
bool UserController::IsUserCompleteAllLevels() const { return _currentUser.Level > kAllLevelsCompleted; }
// Level changes are listed instead of summed: LevelsDelta receives a value once, however often it
// is set, and keeps the order of arrival. From level 7, calls with 8, 9 and 9 leave {8, 9}. The
// list shrinks again when an upload that carried its elements is settled.
void UserController::SetUserLevel(std::int32_t value) {
  _currentUser.Level = value;
  if (!Contains(_currentUser.LevelsDelta, value)) _currentUser.LevelsDelta.push_back(value);
  Finish(SaveKind::Plain, SyncFlagEnum::LevelProgress);
}

std::int32_t UserController::GetTotalPlayTime() const { return _currentUser.TotalPlayTime; }
void UserController::SetTotalPlayTime(std::int32_t value) {
  SetPlainField(&User::TotalPlayTime, value, SaveKind::Forced);
}

std::int32_t UserController::GetUserHighScore() const { return _currentUser.HighScore; }
// Stores the value even if it is below the present high score and books the negative difference;
// comparing the two is left to the caller.
void UserController::SetUserHighScore(std::int32_t value) {
  SetCounted(&User::HighScore, &User::HighScoreDelta, value, SaveKind::Plain, SyncFlagEnum::LevelProgress);
}
// Each level counts 10000 points on top of the high score, so level 12 with a high score of 250
// gives 120250. It is computed in 64 bits, as level 214749 alone would already pass the int32
// range.
std::int64_t UserController::GetUserTotalScore() const {
  return static_cast<std::int64_t>(_currentUser.HighScore) + static_cast<std::int64_t>(_currentUser.Level) * 10000;
}

std::int32_t UserController::GetUserCurrentScore() const { return _currentUser.CurrentScore; }
void UserController::SetUserCurrentScore(std::int32_t value) {
  SetCounted(&User::CurrentScore, &User::CurrentScoreDelta, value, SaveKind::Plain);
}
// A reset is booked like any other change: from 40 points the companion receives -40.
void UserController::ResetUserCurrentScore() { SetUserCurrentScore(0); }

std::int32_t UserController::GetGold() const { return _currentUser.Gold; }
// The event reports gains only: from 100 to 130 it passes 30, from 130 to 100 it passes 0.
// Handlers therefore hear of spending, but not how much was spent.
void UserController::SetGold(std::int32_t value) {
  const std::int32_t old = SetCounted(&User::Gold, &User::GoldDelta, value, SaveKind::Forced, SyncFlagEnum::Gold);
  VexoActionExtension::SafeInvoke(OnGoldUpdated,
                                  Saturate(std::max<std::int64_t>(0, static_cast<std::int64_t>(value) - old)));
}
void UserController::AddGold(std::int32_t amount) {
  SetGold(Saturate(static_cast<std::int64_t>(_currentUser.Gold) + amount));
}
// Leaves a line in the support log before the change. The amount is not compared with the stock
// here, so whether the player can afford it has to be settled by the caller.
void UserController::ConsumeGold(std::int32_t amount) {
  SupportLog("Gold Spent! Amount -> " + std::to_string(amount));
  SetGold(Saturate(static_cast<std::int64_t>(_currentUser.Gold) - amount));
}

std::int32_t UserController::GetDiamond() const { return _currentUser.Diamond; }
// Unlike the gold event, this one carries the signed difference, so going from 50 to 20 reports
// -30.
void UserController::SetDiamond(std::int32_t value) {
  const std::int32_t old =
      SetCounted(&User::Diamond, &User::DiamondDelta, value, SaveKind::Forced, SyncFlagEnum::Diamond);
  VexoActionExtension::SafeInvoke(OnDiamondUpdated, Saturate(static_cast<std::int64_t>(value) - old));
}
void UserController::AddDiamond(std::int32_t amount) {
  SetDiamond(Saturate(static_cast<std::int64_t>(_currentUser.Diamond) + amount));
}
void UserController::ConsumeDiamond(std::int32_t amount) {
  SetDiamond(Saturate(static_cast<std::int64_t>(_currentUser.Diamond) - amount));
}

std::int32_t UserController::GetWinSequence() const { return _currentUser.WinSequence; }
// The value is raised to 0 before it is booked, so the companion matches what is stored: from 3, a
// value of -1 stores 0 and books -3.
void UserController::SetWinSequence(std::int32_t value) {
  SetCounted(&User::WinSequence, &User::WinSequenceDelta, std::max(0, value), SaveKind::Forced);
}

std::int32_t UserController::GetFirstOpenTimestamp() const { return _currentUser.FirstOpenTimestamp; }
std::int32_t UserController::GetRegisterDay() const { return _currentUser.RegisterDay; }
std::int32_t UserController::GetLastRetentionSendDay() const { return _currentUser.LastRetentionSendDay; }
void UserController::SetLastRetentionSendDay(std::int32_t value) {
  SetPlainField(&User::LastRetentionSendDay, value, SaveKind::Plain);
}
std::int32_t UserController::GetRegisterTimestamp() const { return _currentUser.RegisterTimestamp; }
std::int32_t UserController::GetLastPurchaseTimestamp() const { return _currentUser.LastPurchaseTimestamp; }
void UserController::SetLastPurchaseTimestamp(std::int32_t value) {
  SetCounted(&User::LastPurchaseTimestamp, &User::LastPurchaseTimestampDelta, value, SaveKind::Plain);
}
std::int32_t UserController::GetLastSpecialOfferPurchaseYear() const {
  return _currentUser.LastSpecialOfferPurchaseYear;
}
void UserController::SetLastSpecialOfferPurchaseYear(std::int32_t value) {
  SetPlainField(&User::LastSpecialOfferPurchaseYear, value, SaveKind::Plain);
}
std::int32_t UserController::GetFullLifeTimestamp() const { return _currentUser.FullLifeTimestamp; }
// Books the shift of the time: a full-life time moved 1800 seconds later adds 1800 to the
// companion. ArrangeFullLifeTimestamp comes through here when it lowers the time.
void UserController::SetFullLifeTimestamp(std::int32_t value) {
  SetCounted(&User::FullLifeTimestamp, &User::FullLifeTimestampDelta, value, SaveKind::Forced, SyncFlagEnum::Life);
}
std::int32_t UserController::GetInfiniteLifeTimestamp() const { return _currentUser.InfiniteLifeTimestamp; }
// This companion and the gold one are the two numbers whose applied part the backend reports after
// a change upload, so ResetOrUpdateAllDeltaVariables settles them by that amount and not by what
// was sent.
void UserController::SetInfiniteLifeTimestamp(std::int32_t value) {
  SetCounted(&User::InfiniteLifeTimestamp, &User::InfiniteLifeTimestampDelta, value, SaveKind::Forced,
             SyncFlagEnum::Life);
}
std::int32_t UserController::GetFreeGoldNextClaimTimestamp() const { return _currentUser.FreeGoldNextClaimTimestamp; }
void UserController::SetFreeGoldNextClaimTimestamp(std::int32_t value) {
  SetCounted(&User::FreeGoldNextClaimTimestamp, &User::FreeGoldNextClaimTimestampDelta, value, SaveKind::Plain);
}
std::int32_t UserController::GetDailyRewardLastClaimTimestamp() const {
  return _currentUser.DailyRewardLastClaimTimestamp;
}
// Has no companion, so no difference is booked for the claim time; the wheel's claim time below is
// handled in the same way.
void UserController::SetDailyRewardLastClaimTimestamp(std::int32_t value) {
  SetPlainField(&User::DailyRewardLastClaimTimestamp, value, SaveKind::Forced);
}
std::int32_t UserController::GetWheelOfFortuneLastClaimTimestamp() const {
  return _currentUser.WheelOfFortuneLastClaimTimestamp;
}
void UserController::SetWheelOfFortuneLastClaimTimestamp(std::int32_t value) {
  SetPlainField(&User::WheelOfFortuneLastClaimTimestamp, value, SaveKind::Forced);
}
std::int32_t UserController::GetGuildHelpNextRequestTimestamp() const {
  return _currentUser.GuildHelpNextRequestTimestamp;
}
void UserController::SetGuildHelpNextRequestTimestamp(std::int32_t value) {
  SetCounted(&User::GuildHelpNextRequestTimestamp, &User::GuildHelpNextRequestTimestampDelta, value, SaveKind::Forced);
}
std::int32_t UserController::GetGuildSendHelpNextResetTimestamp() const {
  return _currentUser.GuildSendHelpNextResetTimestamp;
}
void UserController::SetGuildSendHelpNextResetTimestamp(std::int32_t value) {
  SetCounted(&User::GuildSendHelpNextResetTimestamp, &User::GuildSendHelpNextResetTimestampDelta, value,
             SaveKind::Forced);
}
std::int32_t UserController::GetGuildSendHelpCount() const { return _currentUser.GuildSendHelpCount; }
void UserController::SetGuildSendHelpCount(std::int32_t value) {
  SetCounted(&User::GuildSendHelpCount, &User::GuildSendHelpCountDelta, value, SaveKind::Plain);
}
// Stops the sum at 15, so 14 plus 3 stores 15 and books 1. SetGuildSendHelpCount itself accepts a
// value above the limit.
void UserController::IncreaseGuildSendHelpCount(std::int32_t amount) {
  SetGuildSendHelpCount(Saturate(std::min<std::int64_t>(
      static_cast<std::int64_t>(_currentUser.GuildSendHelpCount) + amount, kGuildSendHelpLimit)));
}
std::int32_t UserController::GetGuildChestStarAmountDelta() const { return _currentUser.GuildChestStarAmountDelta; }
// Despite its ending, this field has no total beside it: it is a running amount that is assigned
// directly. It is not among kCountedCompanions, so settling an upload leaves it alone, and it
// keeps growing until it is set again or the profile is replaced.
void UserController::SetGuildChestStarAmountDelta(std::int32_t value) {
  SetPlainField(&User::GuildChestStarAmountDelta, value, SaveKind::Plain);
}
void UserController::AddGuildChestStarAmountDelta(std::int32_t amount) {
  SetGuildChestStarAmountDelta(Saturate(static_cast<std::int64_t>(_currentUser.GuildChestStarAmountDelta) + amount));
}
std::int32_t UserController::GetGuildStarChestEndTimestamp() const { return _currentUser.GuildStarChestEndTimestamp; }
// The event fires on each call with the value passed in, even when the stored time was already the
// same.
void UserController::SetGuildStarChestEndTimestamp(std::int32_t value) {
  SetPlainField(&User::GuildStarChestEndTimestamp, value, SaveKind::Forced);
  VexoActionExtension::SafeInvoke(OnGuildStarChestEndTimestampUpdated, value);
}
std::int32_t UserController::GetGuildTournamentStarAmountDelta() const {
  return _currentUser.GuildTournamentStarAmountDelta;
}
// Handled like the guild chest amount: assigned directly, raised by
// AddGuildTournamentStarAmountDelta and untouched when an upload is settled.
void UserController::SetGuildTournamentStarAmountDelta(std::int32_t value) {
  SetPlainField(&User::GuildTournamentStarAmountDelta, value, SaveKind::Plain);
}
void UserController::AddGuildTournamentStarAmountDelta(std::int32_t amount) {
  SetGuildTournamentStarAmountDelta(
      Saturate(static_cast<std::int64_t>(_currentUser.GuildTournamentStarAmountDelta) + amount));
}
std::int32_t UserController::GetGuildTournamentEndTimestamp() const { return _currentUser.GuildTournamentEndTimestamp; }
void UserController::SetGuildTournamentEndTimestamp(std::int32_t value) {
  SetPlainField(&User::GuildTournamentEndTimestamp, value, SaveKind::Forced);
  VexoActionExtension::SafeInvoke(OnGuildTournamentEndTimestampUpdated, value);
}
std::int32_t UserController::GetSubscriptionEndTimestamp() const { return _currentUser.SubscriptionEndTimestamp; }
// The companion follows the end time in both directions: an extension books a positive number, and
// setting 0 from 5000 books -5000.
void UserController::SetSubscriptionEndTimestamp(std::int32_t value) {
  SetCounted(&User::SubscriptionEndTimestamp, &User::SubscriptionEndTimestampDelta, value, SaveKind::Forced);
}
std::int32_t UserController::GetSubscriptionRewardsClaimTimestamp() const {
  return _currentUser.SubscriptionRewardsClaimTimestamp;
}
void UserController::SetSubscriptionRewardsClaimTimestamp(std::int32_t value) {
  SetCounted(&User::SubscriptionRewardsClaimTimestamp, &User::SubscriptionRewardsClaimTimestampDelta, value,
             SaveKind::Forced);
}
std::int32_t UserController::GetInAppOfferEndTimestamp() const { return _currentUser.InAppOfferEndTimestamp; }
void UserController::SetInAppOfferEndTimestamp(std::int32_t value) {
  SetPlainField(&User::InAppOfferEndTimestamp, value, SaveKind::Plain);
}
std::int32_t UserController::GetRewardedVideoRemainingLimitCheckDay() const {
  return _currentUser.RewardedVideoRemainingLimitCheckDay;
}
void UserController::SetRewardedVideoRemainingLimitCheckDay(std::int32_t value) {
  SetCounted(&User::RewardedVideoRemainingLimitCheckDay, &User::RewardedVideoRemainingLimitCheckDayDelta, value,
             SaveKind::Plain);
}
std::int32_t UserController::GetRewardedVideoRemainingLimit() const { return _currentUser.RewardedVideoRemainingLimit; }
// The event receives the signed difference, so a used video reports -1 and a refill a positive
// number.
void UserController::SetRewardedVideoRemainingLimit(std::int32_t value) {
  const std::int32_t old =
      SetCounted(&User::RewardedVideoRemainingLimit, &User::RewardedVideoRemainingLimitDelta, value, SaveKind::Plain);
  VexoActionExtension::SafeInvoke(OnRewardedVideoRemainingLimitChanged,
                                  Saturate(static_cast<std::int64_t>(value) - old));
}
// Stops at 0: with 1 left, a decrease by 3 stores 0 and books -1.
void UserController::DecreaseRewardedVideoRemainingLimit(std::int32_t amount) {
  SetRewardedVideoRemainingLimit(Saturate(
      std::max<std::int64_t>(0, static_cast<std::int64_t>(_currentUser.RewardedVideoRemainingLimit) - amount)));
}
// The profile's field is called RewardedReviveLastWatchData, while this interface and the upload
// records speak of a day.
std::int32_t UserController::GetRewardedReviveLastWatchDay() const { return _currentUser.RewardedReviveLastWatchData; }
void UserController::SetRewardedReviveLastWatchDay(std::int32_t value) {
  SetCounted(&User::RewardedReviveLastWatchData, &User::RewardedReviveLastWatchDataDelta, value, SaveKind::Plain);
}
std::int32_t UserController::GetRewardedVideoShowCountPerDayCheckDay() const {
  return _currentUser.RewardedVideoShowCountPerDayCheckDay;
}
void UserController::SetRewardedVideoShowCountPerDayCheckDay(std::int32_t value) {
  SetPlainField(&User::RewardedVideoShowCountPerDayCheckDay, value, SaveKind::Plain);
}
std::int32_t UserController::GetRewardedVideoShowCountPerDay() const {
  return _currentUser.RewardedVideoShowCountPerDay;
}
void UserController::SetRewardedVideoShowCountPerDay(std::int32_t value) {
  SetPlainField(&User::RewardedVideoShowCountPerDay, value, SaveKind::Plain);
}
// The day this count belongs to is kept separately in RewardedVideoShowCountPerDayCheckDay. The
// method does not look at it, so a caller that sees a new day has to reset the count first.
void UserController::IncreaseRewardedVideoShowCountPerDay() {
  SetRewardedVideoShowCountPerDay(Saturate(static_cast<std::int64_t>(_currentUser.RewardedVideoShowCountPerDay) + 1));
}
std::int32_t UserController::GetInterstitialShowCount() const { return _currentUser.InterstitialShowCount; }
void UserController::SetInterstitialShowCount(std::int32_t value) {
  SetPlainField(&User::InterstitialShowCount, value, SaveKind::Plain);
}
void UserController::IncreaseInterstitialShowCount() {
  SetInterstitialShowCount(Saturate(static_cast<std::int64_t>(_currentUser.InterstitialShowCount) + 1));
}
std::int32_t UserController::GetInterstitialShowCountPerDayCheckDay() const {
  return _currentUser.InterstitialShowCountPerDayCheckDay;
}
void UserController::SetInterstitialShowCountPerDayCheckDay(std::int32_t value) {
  SetPlainField(&User::InterstitialShowCountPerDayCheckDay, value, SaveKind::Plain);
}
std::int32_t UserController::GetInterstitialShowCountPerDay() const { return _currentUser.InterstitialShowCountPerDay; }
void UserController::SetInterstitialShowCountPerDay(std::int32_t value) {
  SetPlainField(&User::InterstitialShowCountPerDay, value, SaveKind::Plain);
}
// Counts within a day as the rewarded-video counter does; comparing the check day is left to the
// caller here too.
void UserController::IncreaseInterstitialShowCountPerDay() {
  SetInterstitialShowCountPerDay(Saturate(static_cast<std::int64_t>(_currentUser.InterstitialShowCountPerDay) + 1));
}
std::int32_t UserController::GetRewardProgress() const { return _currentUser.RewardProgress; }
void UserController::SetRewardProgress(std::int32_t value) {
  SetCounted(&User::RewardProgress, &User::RewardProgressDelta, value, SaveKind::Forced);
}
void UserController::AddRewardProgress(std::int32_t amount) {
  SetRewardProgress(Saturate(static_cast<std::int64_t>(_currentUser.RewardProgress) + amount));
}
// Goes through the setter, so the companion falls by the progress that is given up; the bonus
// resets below work alike.
void UserController::ResetRewardProgress() { SetRewardProgress(0); }
std::int32_t UserController::GetBonusProgress() const { return _currentUser.BonusProgress; }
void UserController::SetBonusProgress(std::int32_t value) {
  SetCounted(&User::BonusProgress, &User::BonusProgressDelta, value, SaveKind::Forced);
}
void UserController::AddBonusProgress(std::int32_t amount) {
  SetBonusProgress(Saturate(static_cast<std::int64_t>(_currentUser.BonusProgress) + amount));
}
void UserController::ResetBonusProgress() { SetBonusProgress(0); }
std::int32_t UserController::GetCollectedBonusCount() const { return _currentUser.CollectedBonusCount; }
// Listeners get the signed difference, so ResetCollectedBonusCount from 4 raises the event with
// -4.
void UserController::SetCollectedBonusCount(std::int32_t value) {
  const std::int32_t old =
      SetCounted(&User::CollectedBonusCount, &User::CollectedBonusCountDelta, value, SaveKind::Forced);
  VexoActionExtension::SafeInvoke(OnCollectedBonusUpdated, Saturate(static_cast<std::int64_t>(value) - old));
}
void UserController::AddCollectedBonusCount(std::int32_t amount) {
  SetCollectedBonusCount(Saturate(static_cast<std::int64_t>(_currentUser.CollectedBonusCount) + amount));
}
void UserController::ResetCollectedBonusCount() { SetCollectedBonusCount(0); }
std::int32_t UserController::GetLastCollectedBonusLevel() const { return _currentUser.LastCollectedBonusLevel; }
void UserController::SetLastCollectedBonusLevel(std::int32_t value) {
  SetCounted(&User::LastCollectedBonusLevel, &User::LastCollectedBonusLevelDelta, value, SaveKind::Forced);
}
std::int32_t UserController::GetLastFlyingChestRewardWatchedLevel() const {
  return _currentUser.LastFlyingChestRewardWatchedLevel;
}
void UserController::SetLastFlyingChestRewardWatchedLevel(std::int32_t value) {
  SetCounted(&User::LastFlyingChestRewardWatchedLevel, &User::LastFlyingChestRewardWatchedLevelDelta, value,
             SaveKind::Plain);
}
// Capped on reading as well as on writing, because CopyServerRecord stores the backend's tier
// without a cap and the configured maximum need not be the one that held at the write.
std::int32_t UserController::GetUserDifficultyTier() const {
  return std::min(_currentUser.UserDifficultyTier, TierMaxValue());
}
// The cap is applied before the booking: with a maximum of 5, a call with 9 at tier 4 stores 5 and
// books 1.
void UserController::SetUserDifficultyTier(std::int32_t value) {
  SetCounted(&User::UserDifficultyTier, &User::UserDifficultyTierDelta, std::min(value, TierMaxValue()),
             SaveKind::Plain, SyncFlagEnum::DifficultyTier);
}
// The cap is applied here, on reading; the stored value and its companion keep what the setter was
// given.
std::int32_t UserController::GetLevelSizeDifficultyTier() const {
  return std::min(_currentUser.LevelSizeDifficultyTier, LevelSizeTierMaxValue());
}
void UserController::SetLevelSizeDifficultyTier(std::int32_t value) {
  SetCounted(&User::LevelSizeDifficultyTier, &User::LevelSizeDifficultyTierDelta, value, SaveKind::Plain,
             SyncFlagEnum::DifficultyTier);
}
std::int32_t UserController::GetLastLevelTimeOverLostCount() const { return _currentUser.LastLevelTimeOverLostCount; }
// The backend knows this value under the shorter name lastLevelLostCount; CopyServerRecord maps
// one to the other.
void UserController::SetLastLevelTimeOverLostCount(std::int32_t value) {
  SetCounted(&User::LastLevelTimeOverLostCount, &User::LastLevelTimeOverLostCountDelta, value, SaveKind::Plain);
}
std::int32_t UserController::GetStarAmountDelta() const { return _currentUser.StarAmountDelta; }
// Another running amount without a total and outside kCountedCompanions, like the two guild
// amounts above.
void UserController::SetStarAmountDelta(std::int32_t value) {
  SetPlainField(&User::StarAmountDelta, value, SaveKind::Plain);
}
void UserController::AddStarAmountDelta(std::int32_t amount) {
  SetStarAmountDelta(Saturate(static_cast<std::int64_t>(_currentUser.StarAmountDelta) + amount));
}
std::int32_t UserController::GetTournamentStarAmount() const { return _currentUser.TournamentStarAmount; }
void UserController::SetTournamentStarAmount(std::int32_t value) {
  SetCounted(&User::TournamentStarAmount, &User::TournamentStarAmountDelta, value, SaveKind::Plain);
}
void UserController::AddTournamentStarAmount(std::int32_t amount) {
  SetTournamentStarAmount(Saturate(static_cast<std::int64_t>(_currentUser.TournamentStarAmount) + amount));
}
std::int32_t UserController::GetTournamentAboveUserStarAmount() const {
  return _currentUser.TournamentAboveUserStarAmount;
}
void UserController::SetTournamentAboveUserStarAmount(std::int32_t value) {
  SetCounted(&User::TournamentAboveUserStarAmount, &User::TournamentAboveUserStarAmountDelta, value, SaveKind::Plain);
}
std::int32_t UserController::GetLeaderboardPreviousTotalScore() const {
  return _currentUser.LeaderboardPreviousTotalScore;
}
void UserController::SetLeaderboardPreviousTotalScore(std::int32_t value) {
  SetCounted(&User::LeaderboardPreviousTotalScore, &User::LeaderboardPreviousTotalScoreDelta, value, SaveKind::Plain);
}
std::int32_t UserController::GetPairMatchPackLevelProgress() const { return _currentUser.PairMatchPackLevelProgress; }
// Raised to at least 0 before the booking, as with the win sequence, so a negative argument books
// just the way down to 0.
void UserController::SetPairMatchPackLevelProgress(std::int32_t value) {
  SetCounted(&User::PairMatchPackLevelProgress, &User::PairMatchPackLevelProgressDelta, std::max(0, value),
             SaveKind::Forced);
}
void UserController::IncreasePairMatchPackLevelProgress() {
  SetPairMatchPackLevelProgress(Saturate(static_cast<std::int64_t>(_currentUser.PairMatchPackLevelProgress) + 1));
}
void UserController::ResetPairMatchPackLevelProgress() { SetPairMatchPackLevelProgress(0); }
std::int32_t UserController::GetStarClaimMultiplierTier() const { return _currentUser.StarClaimMultiplierTier; }
void UserController::SetStarClaimMultiplierTier(std::int32_t value) {
  SetCounted(&User::StarClaimMultiplierTier, &User::StarClaimMultiplierTierDelta, value, SaveKind::Plain);
}
std::int32_t UserController::GetPiggyBankCollectedGoldCount() const { return _currentUser.PiggyBankCollectedGoldCount; }
// Clamped to the range 0 to 2000 before it is booked: at 1900, a value of 2300 stores 2000 and
// books 100, so gold that finds no room is not reported as collected.
void UserController::SetPiggyBankCollectedGoldCount(std::int32_t value) {
  SetCounted(&User::PiggyBankCollectedGoldCount, &User::PiggyBankCollectedGoldCountDelta,
             std::clamp(value, 0, kPiggyBankCapacity), SaveKind::Forced, SyncFlagEnum::PiggyBank);
}
void UserController::ResetPiggyBankCollectedGoldCount() { SetPiggyBankCollectedGoldCount(0); }
std::int32_t UserController::GetPurchasedTotalGoldCount() const { return _currentUser.PurchasedTotalGoldCount; }
void UserController::SetPurchasedTotalGoldCount(std::int32_t value) {
  SetCounted(&User::PurchasedTotalGoldCount, &User::PurchasedTotalGoldCountDelta, value, SaveKind::Forced);
}
void UserController::AddPurchasedTotalGoldCount(std::int32_t amount) {
  SetPurchasedTotalGoldCount(Saturate(static_cast<std::int64_t>(_currentUser.PurchasedTotalGoldCount) + amount));
}
std::int32_t UserController::GetWaitingGoldHelpCount() const { return _currentUser.WaitingGoldHelpCount; }
void UserController::SetWaitingGoldHelpCount(std::int32_t value) {
  SetPlainField(&User::WaitingGoldHelpCount, value, SaveKind::Forced);
}
// ArrangeFullLifeTimestamp reads the same field, where the value 1 doubles the number of refill
// periods from 5 to 10.
std::int32_t UserController::GetEnergyABStatus() const { return _currentUser.EnergyABStatus; }
std::int32_t UserController::GetAdaptiveBannerABStatus() const { return _currentUser.AdaptiveBannerABStatus; }
void UserController::SetAdaptiveBannerABStatus(std::int32_t value) {
  SetPlainField(&User::AdaptiveBannerABStatus, value, SaveKind::Plain);
}
std::int32_t UserController::GetAdaptiveBannerLatestABStatus() const {
  return _currentUser.AdaptiveBannerLatestABStatus;
}
void UserController::SetAdaptiveBannerLatestABStatus(std::int32_t value) {
  SetPlainField(&User::AdaptiveBannerLatestABStatus, value, SaveKind::Plain);
}
float UserController::GetTotalPaymentAmount() const { return _currentUser.TotalPaymentAmount; }
// Added in single precision, so a very small amount can vanish in a large total. There is no
// companion and no flag, so nothing is booked for an upload.
void UserController::AddTotalPaymentAmount(float usd) {
  SetPlainField(&User::TotalPaymentAmount, _currentUser.TotalPaymentAmount + usd, SaveKind::Plain);
}
float UserController::GetTotalLifeTimeValue() const { return _currentUser.TotalLifeTimeValue; }
void UserController::AddTotalLifeTimeValue(float usd) {
  SetPlainField(&User::TotalLifeTimeValue, _currentUser.TotalLifeTimeValue + usd, SaveKind::Plain);
}
// Sets this total alone back to 0; the two ad totals below have resets of their own or run on.
void UserController::ResetTotalLifeTimeValue() { SetPlainField(&User::TotalLifeTimeValue, 0.0f, SaveKind::Plain); }
float UserController::GetTotalAdLifeTimeValue() const { return _currentUser.TotalAdLifeTimeValue; }
void UserController::AddTotalAdLifeTimeValue(float usd) {
  SetPlainField(&User::TotalAdLifeTimeValue, _currentUser.TotalAdLifeTimeValue + usd, SaveKind::Plain);
}
void UserController::ResetTotalAdLifeTimeValue() { SetPlainField(&User::TotalAdLifeTimeValue, 0.0f, SaveKind::Plain); }
float UserController::GetCurrentAdLifeTimeValue() const { return _currentUser.CurrentAdLifeTimeValue; }
void UserController::AddCurrentAdLifeTimeValue(float usd) {
  SetPlainField(&User::CurrentAdLifeTimeValue, _currentUser.CurrentAdLifeTimeValue + usd, SaveKind::Plain);
}
// Clears the current ad value and leaves TotalAdLifeTimeValue, which is added to and reset
// separately.
void UserController::ResetCurrentAdLifeTimeValue() {
  SetPlainField(&User::CurrentAdLifeTimeValue, 0.0f, SaveKind::Plain);
}
std::int32_t UserController::GetLastLifeTimeValueSendPrice() const { return _currentUser.LastLifeTimeValueSendPrice; }
void UserController::SetLastLifeTimeValueSendPrice(std::int32_t value) {
  SetPlainField(&User::LastLifeTimeValueSendPrice, value, SaveKind::Plain);
}

// ---- Switches --------------------------------------------------------------------------------

bool UserController::GetIsUsingNewUpdateSystem() const { return _currentUser.IsUsingNewUpdateSystem; }
// Switches are overwritten and never booked, since a difference has no meaning for them. Of the
// switch setters in this section, the ones for IsWaitingHelp and IsAutomaticPiggyBankShowAvailable
// mark a sync flag; the others request a save and nothing more.
void UserController::SetIsUsingNewUpdateSystem(bool value) {
  SetPlainField(&User::IsUsingNewUpdateSystem, value, SaveKind::Forced);
}
bool UserController::GetIsLoggedInWithFacebook() const { return _currentUser.IsLoggedInWithFacebook; }
void UserController::SetIsLoggedInWithFacebook(bool value) {
  SetPlainField(&User::IsLoggedInWithFacebook, value, SaveKind::Forced);
}
bool UserController::GetIsLoggedInWithGameCenter() const { return _currentUser.IsLoggedInWithGameCenter; }
// The merge after a change upload can overwrite this value: CopyServerRecord then derives it from
// whether the backend returned a Game Center id.
void UserController::SetIsLoggedInWithGameCenter(bool value) {
  SetPlainField(&User::IsLoggedInWithGameCenter, value, SaveKind::Forced);
}
bool UserController::GetIsLoggedInWithGooglePlayGames() const { return _currentUser.IsLoggedInWithGooglePlayGames; }
void UserController::SetIsLoggedInWithGooglePlayGames(bool value) {
  SetPlainField(&User::IsLoggedInWithGooglePlayGames, value, SaveKind::Forced);
}
bool UserController::GetIsSignupEventSent() const { return _currentUser.IsSignupEventSent; }
void UserController::SetIsSignupEventSent(bool value) {
  SetPlainField(&User::IsSignupEventSent, value, SaveKind::Plain);
}
bool UserController::GetIsGDPRAccepted() const { return _currentUser.IsGDPRAccepted; }
// Takes no argument, so consent can be given here but not withdrawn; a backend record or a new
// profile can still set the field back.
void UserController::SetIsGDPRAccepted() { SetPlainField(&User::IsGDPRAccepted, true, SaveKind::Forced); }
bool UserController::GetIsSurveyCompleted() const { return _currentUser.IsSurveyCompleted; }
void UserController::SetIsSurveyCompleted(bool value) {
  SetPlainField(&User::IsSurveyCompleted, value, SaveKind::Forced);
}
bool UserController::GetIsGameRated() const { return _currentUser.IsGameRated; }
void UserController::SetIsGameRated(bool value) { SetPlainField(&User::IsGameRated, value, SaveKind::Forced); }
bool UserController::IsAdsRemoved() const { return _currentUser.IsAdsRemoved; }
void UserController::SetAdsRemoved(bool value) { SetPlainField(&User::IsAdsRemoved, value, SaveKind::Forced); }
bool UserController::IsAdsRemovedSubscription() const { return _currentUser.IsAdsRemovedSubscription; }
void UserController::SetAdsRemovedSubscription(bool value) {
  SetPlainField(&User::IsAdsRemovedSubscription, value, SaveKind::Forced);
}
bool UserController::IsBeginnerBundlePurchased() const { return _currentUser.IsBeginnerBundlePurchased; }
void UserController::SetBeginnerBundlePurchased(bool value) {
  SetPlainField(&User::IsBeginnerBundlePurchased, value, SaveKind::Forced);
}
bool UserController::GetIsVibrationActive() const { return _currentUser.IsVibrationActive; }
void UserController::SetIsVibrationActive(bool value) {
  SetPlainField(&User::IsVibrationActive, value, SaveKind::Plain);
}
bool UserController::GetIsPayer() const { return _currentUser.IsPayer; }
void UserController::SetIsPayer(bool value) { SetPlainField(&User::IsPayer, value, SaveKind::Plain); }
bool UserController::GetIsWaitingHelp() const { return _currentUser.IsWaitingHelp; }
void UserController::SetIsWaitingHelp(bool value) {
  SetPlainField(&User::IsWaitingHelp, value, SaveKind::Plain, SyncFlagEnum::WaitingHelp);
}
bool UserController::GetIsJoinedAnyGuild() const { return _currentUser.IsJoinedAnyGuild; }
void UserController::SetIsJoinedAnyGuild(bool value) { SetPlainField(&User::IsJoinedAnyGuild, value, SaveKind::Plain); }
bool UserController::GetIsAutomaticPiggyBankShowAvailable() const {
  return _currentUser.IsAutomaticPiggyBankShowAvailable;
}
void UserController::SetIsAutomaticPiggyBankShowAvailable(bool value) {
  SetPlainField(&User::IsAutomaticPiggyBankShowAvailable, value, SaveKind::Plain, SyncFlagEnum::PiggyBank);
}
bool UserController::GetIsInstallRequestSent() const { return _currentUser.IsInstallRequestSent; }
// SendGameInstallRequestComplete sets this once the backend has confirmed the install report, and
// SendGameInstallRequest then sends no further one.
void UserController::SetIsInstallRequestSent(bool value) {
  SetPlainField(&User::IsInstallRequestSent, value, SaveKind::Plain);
}

// ---- Enumerations ----------------------------------------------------------------------------

SkinTypes UserController::GetSilhouetteSkinType() const { return _currentUser.SilhouetteSkinType; }
void UserController::SetSilhouetteSkinType(SkinTypes value) {
  SetPlainField(&User::SilhouetteSkinType, value, SaveKind::Plain);
}
SkinTypes UserController::GetEquippedSkinType() const { return _currentUser.EquippedSkinType; }
void UserController::SetEquippedSkinType(SkinTypes value) {
  SetPlainField(&User::EquippedSkinType, value, SaveKind::Plain);
}
PairMatchPacks UserController::GetLastEarnedPairMatchPack() const { return _currentUser.LastEarnedPairMatchPack; }
void UserController::SetLastEarnedPairMatchPack(PairMatchPacks value) {
  SetPlainField(&User::LastEarnedPairMatchPack, value, SaveKind::Plain);
}
SubscriptionTypes UserController::GetSubscriptionType() const { return _currentUser.SubscriptionType; }
void UserController::SetSubscriptionType(SubscriptionTypes value) {
  SetPlainField(&User::SubscriptionType, value, SaveKind::Forced);
}
InAppOfferTypes UserController::GetCurrentInAppOfferType() const { return _currentUser.CurrentInAppOfferType; }
// The event is raised after the profile holds the new type, so a handler that calls
// GetCurrentInAppOfferType gets the same value as its argument.
void UserController::SetCurrentInAppOfferType(InAppOfferTypes value) {
  SetPlainField(&User::CurrentInAppOfferType, value, SaveKind::Forced);
  VexoActionExtension::SafeInvoke(OnCurrentInAppOfferTypeChanged, value);
}
SpecialOfferTypes UserController::GetCurrentSpecialOfferType() const { return _currentUser.CurrentSpecialOfferType; }
void UserController::SetCurrentSpecialOfferType(SpecialOfferTypes value) {
  SetPlainField(&User::CurrentSpecialOfferType, value, SaveKind::Forced);
  VexoActionExtension::SafeInvoke(OnCurrentSpecialOfferTypeChanged, value);
}
IncrementalOfferTypes UserController::GetLastPurchasedIncrementalOfferType() const {
  return _currentUser.LastPurchasedIncrementalOfferType;
}
void UserController::SetLastPurchasedIncrementalOfferType(IncrementalOfferTypes value) {
  SetPlainField(&User::LastPurchasedIncrementalOfferType, value, SaveKind::Plain);
}
CrownRushTiers UserController::GetCrownRushTier() const { return _currentUser.CrownRushTier; }
// Books its change as SetCounted does, but by hand, because SetCounted takes a pointer to an int32
// member and this field is an enumeration. The old tier has to be read before the assignment, or
// the difference would be 0.
void UserController::SetCrownRushTier(CrownRushTiers value) {
  const auto old = static_cast<std::int64_t>(_currentUser.CrownRushTier);
  _currentUser.CrownRushTier = value;
  _currentUser.CrownRushTierDelta =
      Saturate(static_cast<std::int64_t>(_currentUser.CrownRushTierDelta) + static_cast<std::int64_t>(value) - old);
  Finish(SaveKind::Plain, SyncFlagEnum::Default);
}

// ---- Records ---------------------------------------------------------------------------------

const std::optional<TournamentDataDTO>& UserController::GetTournamentData() const {
  return _currentUser.TournamentData;
}
// The record is replaced as a whole, as in the guild and guild tournament setters below. No
// difference is kept and no flag is marked, so joining a tournament asks for no upload by itself.
void UserController::SetTournamentData(TournamentDataDTO value) {
  _currentUser.TournamentData = std::move(value);
  Finish(SaveKind::Forced, std::nullopt);
}
const std::optional<GuildDataDTO>& UserController::GetGuildData() const { return _currentUser.GuildData; }
void UserController::SetGuildData(GuildDataDTO value) {
  _currentUser.GuildData = std::move(value);
  Finish(SaveKind::Forced, std::nullopt);
}
const std::optional<GuildTournamentDataDTO>& UserController::GetGuildTournamentData() const {
  return _currentUser.GuildTournamentData;
}
void UserController::SetGuildTournamentData(GuildTournamentDataDTO value) {
  _currentUser.GuildTournamentData = std::move(value);
  Finish(SaveKind::Forced, std::nullopt);
}
const std::optional<ReachLevelQuestDTO>& UserController::GetReachLevelQuest() const {
  return _currentUser.ReachLevelQuest;
}
// The two quest setters mark the Quest flag, unlike the tournament and guild records above.
void UserController::SetReachLevelQuest(ReachLevelQuestDTO value) {
  _currentUser.ReachLevelQuest = value;
  Finish(SaveKind::Plain, SyncFlagEnum::Quest);
}
const std::optional<CollectStarQuestDTO>& UserController::GetCollectStarQuestQuest() const {
  return _currentUser.CollectStarQuest;
}
void UserController::SetCollectStarQuest(CollectStarQuestDTO value) {
  _currentUser.CollectStarQuest = value;
  Finish(SaveKind::Plain, SyncFlagEnum::Quest);
}
// The stars are added to a copy, which SetCollectStarQuest then stores with its flag and save. One
// call adds between 0 and 1000: -5 adds nothing and 1500 adds 1000. The sum may pass the
// requirement, so a completed quest has a count at or above it.
void UserController::IncreaseCollectStarQuest(std::int32_t amount) {
  // The record is an optional that a profile lacks until FillMissingDefaults has made one, so the
  // stars of an early call are dropped with a warning.
  if (!_currentUser.CollectStarQuest) {
    engine::Debug::LogWarning("UserController: no collect-stars quest to add stars to");
    return;
  }
  CollectStarQuestDTO quest = *_currentUser.CollectStarQuest;
  quest.currentStarAmount = Saturate(static_cast<std::int64_t>(quest.currentStarAmount) +
                                     std::clamp(amount, 0, kCollectStarQuestRequiredStars));
  SetCollectStarQuest(quest);
}

// ---- Companions ------------------------------------------------------------------------------

std::int32_t UserController::GetSessionCountDelta() const { return _currentUser.SessionCountDelta; }
// The getters in this section return the booked changes. The values are signed, and settling an
// upload lowers them by what it carried, so after a quiet upload they are back at 0.
std::int32_t UserController::GetUserHighScoreDelta() const { return _currentUser.HighScoreDelta; }
std::int32_t UserController::GetCurrentScoreDelta() const { return _currentUser.CurrentScoreDelta; }
std::int32_t UserController::GetGoldDelta() const { return _currentUser.GoldDelta; }
std::int32_t UserController::GetDiamondDelta() const { return _currentUser.DiamondDelta; }
std::int32_t UserController::GetWinSequenceDelta() const { return _currentUser.WinSequenceDelta; }
std::int32_t UserController::GetLastPurchaseTimestampDelta() const { return _currentUser.LastPurchaseTimestampDelta; }
std::int32_t UserController::GetFullLifeTimestampDelta() const { return _currentUser.FullLifeTimestampDelta; }
std::int32_t UserController::GetInfiniteLifeTimestampDelta() const { return _currentUser.InfiniteLifeTimestampDelta; }
std::int32_t UserController::GetFreeGoldNextClaimTimestampDelta() const {
  return _currentUser.FreeGoldNextClaimTimestampDelta;
}
std::int32_t UserController::GetGuildHelpNextRequestTimestampDelta() const {
  return _currentUser.GuildHelpNextRequestTimestampDelta;
}
std::int32_t UserController::GetGuildSendHelpNextResetTimestampDelta() const {
  return _currentUser.GuildSendHelpNextResetTimestampDelta;
}
std::int32_t UserController::GetGuildSendHelpCountDelta() const { return _currentUser.GuildSendHelpCountDelta; }
std::int32_t UserController::GetSubscriptionEndTimestampDelta() const {
  return _currentUser.SubscriptionEndTimestampDelta;
}
std::int32_t UserController::GetSubscriptionRewardsClaimTimestampDelta() const {
  return _currentUser.SubscriptionRewardsClaimTimestampDelta;
}
std::int32_t UserController::GetInAppOfferEndTimestampDelta() const { return _currentUser.InAppOfferEndTimestampDelta; }
std::int32_t UserController::GetRewardedVideoRemainingLimitCheckDayDelta() const {
  return _currentUser.RewardedVideoRemainingLimitCheckDayDelta;
}
std::int32_t UserController::GetRewardedVideoRemainingLimitDelta() const {
  return _currentUser.RewardedVideoRemainingLimitDelta;
}
std::int32_t UserController::GetRewardedReviveLastWatchDayDelta() const {
  return _currentUser.RewardedReviveLastWatchDataDelta;
}
std::int32_t UserController::GetRewardProgressDelta() const { return _currentUser.RewardProgressDelta; }
std::int32_t UserController::GetBonusProgressDelta() const { return _currentUser.BonusProgressDelta; }
std::int32_t UserController::GetCollectedBonusCountDelta() const { return _currentUser.CollectedBonusCountDelta; }
std::int32_t UserController::GetLastCollectedBonusLevelDelta() const {
  return _currentUser.LastCollectedBonusLevelDelta;
}
std::int32_t UserController::GetLastFlyingChestRewardWatchedLevelDelta() const {
  return _currentUser.LastFlyingChestRewardWatchedLevelDelta;
}
std::int32_t UserController::GetUserDifficultyTierDelta() const { return _currentUser.UserDifficultyTierDelta; }
std::int32_t UserController::GetLevelSizeDifficultyTierDelta() const {
  return _currentUser.LevelSizeDifficultyTierDelta;
}
std::int32_t UserController::GetCrownRushTierDelta() const { return _currentUser.CrownRushTierDelta; }
std::int32_t UserController::GetLastLevelTimeOverLostCountDelta() const {
  return _currentUser.LastLevelTimeOverLostCountDelta;
}
std::int32_t UserController::GetTournamentStarAmountDelta() const { return _currentUser.TournamentStarAmountDelta; }
std::int32_t UserController::GetTournamentAboveUserStarAmountDelta() const {
  return _currentUser.TournamentAboveUserStarAmountDelta;
}
std::int32_t UserController::GetLeaderboardPreviousTotalScoreDelta() const {
  return _currentUser.LeaderboardPreviousTotalScoreDelta;
}
std::int32_t UserController::GetPairMatchPackLevelProgressDelta() const {
  return _currentUser.PairMatchPackLevelProgressDelta;
}
std::int32_t UserController::GetStarClaimMultiplierTierDelta() const {
  return _currentUser.StarClaimMultiplierTierDelta;
}
std::int32_t UserController::GetPiggyBankCollectedGoldCountDelta() const {
  return _currentUser.PiggyBankCollectedGoldCountDelta;
}
std::int32_t UserController::GetPurchasedTotalGoldCountDelta() const {
  return _currentUser.PurchasedTotalGoldCountDelta;
}

// ---- Lists -----------------------------------------------------------------------------------

const std::vector<PowerUpDTO>& UserController::GetPowerUpList() const { return _currentUser.PowerUpList; }
// Replaces the stock without touching PowerUpListDelta. A caller that changes amounts has to
// update the companion first, as IncreasePowerUpAmount does, or the change is stored but not
// booked.
void UserController::SetPowerUpList(std::vector<PowerUpDTO> list) {
  SetPlainField(&User::PowerUpList, std::move(list), SaveKind::Plain, SyncFlagEnum::PowerUp);
}
const std::vector<PowerUpUsageDTO>& UserController::GetPowerUpUsageList() const {
  return _currentUser.PowerUpUsageList;
}
void UserController::SetPowerUpUsageList(std::vector<PowerUpUsageDTO> list) {
  SetPlainField(&User::PowerUpUsageList, std::move(list), SaveKind::Plain);
}
const std::vector<LifeDTO>& UserController::GetLifeInventory() const { return _currentUser.LifeInventory; }
// The companion becomes a copy of the complete new list, not a list of additions: with one life
// held, adding a second leaves two in both lists. The copy has to be taken before the list is
// moved into the inventory, as the contents of a moved-from vector cannot be relied on.
void UserController::SetLifeInventory(std::vector<LifeDTO> list) {
  _currentUser.LifeInventoryDelta = list;
  _currentUser.LifeInventory = std::move(list);
  Finish(SaveKind::Plain, SyncFlagEnum::Life);
  VexoActionExtension::SafeInvoke(OnLifeInventoryUpdated);
}
const std::vector<SkinTypes>& UserController::GetSkinInventory() const { return _currentUser.SkinInventory; }
// Uses the scheme of the life inventory, with the companion holding the full list, but marks no
// flag and raises no event.
void UserController::SetSkinInventory(std::vector<SkinTypes> list) {
  _currentUser.SkinInventoryDelta = list;
  _currentUser.SkinInventory = std::move(list);
  Finish(SaveKind::Plain, std::nullopt);
}
const std::vector<PairMatchPacks>& UserController::GetPairMatchPackInventory() const {
  return _currentUser.PairMatchPackInventory;
}
void UserController::SetPairMatchPackInventory(std::vector<PairMatchPacks> list) {
  _currentUser.PairMatchPackInventoryDelta = list;
  _currentUser.PairMatchPackInventory = std::move(list);
  Finish(SaveKind::Plain, SyncFlagEnum::PairMatchPackInventory);
}
const std::vector<SprayPaletteColors>& UserController::GetSprayPaletteInventory() const {
  return _currentUser.SprayPaletteInventory;
}
void UserController::SetSprayPaletteInventory(std::vector<SprayPaletteColors> list) {
  _currentUser.SprayPaletteInventoryDelta = list;
  _currentUser.SprayPaletteInventory = std::move(list);
  Finish(SaveKind::Plain, std::nullopt);
}
const std::vector<ProductTypes>& UserController::GetPurchasedProductTypes() const {
  return _currentUser.PurchasedProductTypes;
}
// Shares the flag of the in-app offers. A flag only says that an upload is due and the upload
// carries the whole profile, so the shared mark is enough to send the products too.
void UserController::SetPurchasedProductTypes(std::vector<ProductTypes> list) {
  _currentUser.PurchasedProductTypesDelta = list;
  _currentUser.PurchasedProductTypes = std::move(list);
  Finish(SaveKind::Plain, SyncFlagEnum::PurchasedInAppOfferTypes);
}
const std::vector<InAppOfferTypes>& UserController::GetPurchasedInAppOfferTypes() const {
  return _currentUser.PurchasedInAppOfferTypes;
}
void UserController::SetPurchasedInAppOfferTypes(std::vector<InAppOfferTypes> list) {
  _currentUser.PurchasedInAppOfferTypesDelta = list;
  _currentUser.PurchasedInAppOfferTypes = std::move(list);
  Finish(SaveKind::Plain, SyncFlagEnum::PurchasedInAppOfferTypes);
}
const std::vector<SpecialOfferTypes>& UserController::GetPurchasedSpecialOfferTypes() const {
  return _currentUser.PurchasedSpecialOfferTypes;
}
// SyncFlagEnum has no entry for special or incremental offers, so their setters mark Default.
void UserController::SetPurchasedSpecialOfferTypes(std::vector<SpecialOfferTypes> list) {
  _currentUser.PurchasedSpecialOfferTypesDelta = list;
  _currentUser.PurchasedSpecialOfferTypes = std::move(list);
  Finish(SaveKind::Plain, SyncFlagEnum::Default);
}
const std::vector<IncrementalOfferTypes>& UserController::GetPurchasedIncrementalOfferTypes() const {
  return _currentUser.PurchasedIncrementalOfferTypes;
}
void UserController::SetPurchasedIncrementalOfferTypes(std::vector<IncrementalOfferTypes> list) {
  _currentUser.PurchasedIncrementalOfferTypesDelta = list;
  _currentUser.PurchasedIncrementalOfferTypes = std::move(list);
  Finish(SaveKind::Plain, SyncFlagEnum::Default);
}
const std::vector<std::string>& UserController::GetAppliedGuilds() const { return _currentUser.AppliedGuilds; }
void UserController::SetAppliedGuilds(std::vector<std::string> list) {
  SetPlainField(&User::AppliedGuilds, std::move(list), SaveKind::Forced);
}
const std::vector<ReferralGiftDTO>& UserController::GetReferralGifts() const { return _currentUser.ReferralGifts; }
void UserController::SetReferralGifts(std::vector<ReferralGiftDTO> list) {
  SetPlainField(&User::ReferralGifts, std::move(list), SaveKind::Forced);
}
const std::vector<PowerUpTypes>& UserController::GetLastSelectedPreLevelPowerUps() const {
  return _currentUser.LastSelectedPreLevelPowerUps;
}
void UserController::SetLastSelectedPreLevelPowerUps(std::vector<PowerUpTypes> list) {
  SetPlainField(&User::LastSelectedPreLevelPowerUps, std::move(list), SaveKind::Plain);
}
const std::vector<SyncFlagEnum>& UserController::GetSyncFlagEnumList() const { return _currentUser.SyncFlagEnumList; }
// Requests no save and marks no flag. Inside Finish a flag is triggered before the save, so a list
// changed there is stored by that save; a caller elsewhere has to request one itself.
void UserController::SetSyncFlagEnumList(std::vector<SyncFlagEnum> list) {
  _currentUser.SyncFlagEnumList = std::move(list);
}
const std::vector<std::int32_t>& UserController::GetDeliveredPayCodes() const { return _currentUser.DeliveredPayCodes; }
// Requests no save; until some other change does, the new codes exist in memory only.
void UserController::SetDeliveredPayCodes(std::vector<std::int32_t> list) {
  _currentUser.DeliveredPayCodes = std::move(list);
}

const std::vector<std::int32_t>& UserController::GetLevelsDelta() const { return _currentUser.LevelsDelta; }
const std::vector<std::string>& UserController::GetAppliedGuildsDelta() const {
  return _currentUser.AppliedGuildsDelta;
}
const std::vector<PowerUpDTO>& UserController::GetPowerUpListDelta() const { return _currentUser.PowerUpListDelta; }
// Changes memory only. SetDefaultPowerUpListDelta depends on the stock setter that runs after it
// to request the save that stores both.
void UserController::SetPowerUpListDelta(std::vector<PowerUpDTO> list) {
  _currentUser.PowerUpListDelta = std::move(list);
}
const std::vector<PowerUpUsageDTO>& UserController::GetPowerUpUsageListDelta() const {
  return _currentUser.PowerUpUsageListDelta;
}
void UserController::SetPowerUpUsageListDelta(std::vector<PowerUpUsageDTO> list) {
  _currentUser.PowerUpUsageListDelta = std::move(list);
}
const std::vector<LifeDTO>& UserController::GetLifeInventoryDelta() const { return _currentUser.LifeInventoryDelta; }
const std::vector<SkinTypes>& UserController::GetSkinInventoryDelta() const { return _currentUser.SkinInventoryDelta; }
const std::vector<PairMatchPacks>& UserController::GetPairMatchPackInventoryDelta() const {
  return _currentUser.PairMatchPackInventoryDelta;
}
const std::vector<SprayPaletteColors>& UserController::GetSprayPaletteInventoryDelta() const {
  return _currentUser.SprayPaletteInventoryDelta;
}
const std::vector<ProductTypes>& UserController::GetPurchasedProductTypesDelta() const {
  return _currentUser.PurchasedProductTypesDelta;
}
const std::vector<InAppOfferTypes>& UserController::GetPurchasedInAppOfferTypesDelta() const {
  return _currentUser.PurchasedInAppOfferTypesDelta;
}
const std::vector<SpecialOfferTypes>& UserController::GetPurchasedSpecialOfferTypesDelta() const {
  return _currentUser.PurchasedSpecialOfferTypesDelta;
}
const std::vector<IncrementalOfferTypes>& UserController::GetPurchasedIncrementalOfferTypesDelta() const {
  return _currentUser.PurchasedIncrementalOfferTypesDelta;
}

// A life whose id is already held is ignored without a save or an event, so the same life
// delivered twice is kept once.
void UserController::AddLifeToLifeInventory(LifeDTO lifeDto) {
  for (const LifeDTO& entry : _currentUser.LifeInventory) {
    if (entry.id == lifeDto.id) return;
  }
  // The list is built as a copy, because SetLifeInventory replaces the inventory and its companion
  // together.
  std::vector<LifeDTO> list = _currentUser.LifeInventory;
  list.push_back(std::move(lifeDto));
  SetLifeInventory(std::move(list));
}

// Matches by id alone; other values of the argument are not compared. An id that is not held
// changes nothing and asks for no save.
void UserController::RemoveLifeFromLifeInventory(const LifeDTO& lifeDto) {
  std::vector<LifeDTO> list = _currentUser.LifeInventory;
  auto it = std::find_if(list.begin(), list.end(), [&](const LifeDTO& entry) { return entry.id == lifeDto.id; });
  if (it == list.end()) return;
  list.erase(it);
  SetLifeInventory(std::move(list));
}

// The Add... methods that follow share this form. A value already owned returns early; otherwise a
// copy of the list grows by one element and goes to the setter, which renews the companion and
// marks the flag where the list has one.
void UserController::AddSkinToSkinInventory(SkinTypes skin) {
  if (Contains(_currentUser.SkinInventory, skin)) return;
  std::vector<SkinTypes> list = _currentUser.SkinInventory;
  list.push_back(skin);
  SetSkinInventory(std::move(list));
}

void UserController::AddPairMatchPackToPairMatchPackInventory(PairMatchPacks pack) {
  if (Contains(_currentUser.PairMatchPackInventory, pack)) return;
  std::vector<PairMatchPacks> list = _currentUser.PairMatchPackInventory;
  list.push_back(pack);
  SetPairMatchPackInventory(std::move(list));
}

void UserController::AddSprayPaletteToSprayPaletteInventory(SprayPaletteColors colour) {
  if (Contains(_currentUser.SprayPaletteInventory, colour)) return;
  std::vector<SprayPaletteColors> list = _currentUser.SprayPaletteInventory;
  list.push_back(colour);
  SetSprayPaletteInventory(std::move(list));
}

void UserController::AddProductTypeToPurchasedProductTypes(ProductTypes type) {
  if (Contains(_currentUser.PurchasedProductTypes, type)) return;
  std::vector<ProductTypes> list = _currentUser.PurchasedProductTypes;
  list.push_back(type);
  SetPurchasedProductTypes(std::move(list));
}

void UserController::AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes type) {
  if (Contains(_currentUser.PurchasedInAppOfferTypes, type)) return;
  std::vector<InAppOfferTypes> list = _currentUser.PurchasedInAppOfferTypes;
  list.push_back(type);
  SetPurchasedInAppOfferTypes(std::move(list));
}

void UserController::AddSpecialOfferTypeToPurchasedSpecialOfferTypes(SpecialOfferTypes type) {
  if (Contains(_currentUser.PurchasedSpecialOfferTypes, type)) return;
  std::vector<SpecialOfferTypes> list = _currentUser.PurchasedSpecialOfferTypes;
  list.push_back(type);
  SetPurchasedSpecialOfferTypes(std::move(list));
}

// The list it extends is PurchasedIncrementalOfferTypes, with the incremental offers' own
// companion.
void UserController::AddIncrementalOfferTypeToPurchasedSpecialOfferTypes(IncrementalOfferTypes type) {
  if (Contains(_currentUser.PurchasedIncrementalOfferTypes, type)) return;
  std::vector<IncrementalOfferTypes> list = _currentUser.PurchasedIncrementalOfferTypes;
  list.push_back(type);
  SetPurchasedIncrementalOfferTypes(std::move(list));
}

void UserController::AddGuildToAppliedGuilds(std::string guildId) {
  if (Contains(_currentUser.AppliedGuilds, guildId)) return;
  std::vector<std::string> list = _currentUser.AppliedGuilds;
  list.push_back(std::move(guildId));
  SetAppliedGuilds(std::move(list));
}

// Takes out the first match; an id that is not in the list asks for no save.
void UserController::RemoveGuildFromAppliedGuilds(const std::string& guildId) {
  std::vector<std::string> list = _currentUser.AppliedGuilds;
  auto it = std::find(list.begin(), list.end(), guildId);
  if (it == list.end()) return;
  list.erase(it);
  SetAppliedGuilds(std::move(list));
}

void UserController::ResetAppliedGuilds() { SetAppliedGuilds({}); }

// ---- Power-ups -------------------------------------------------------------------------------

// The companion changes before the stock is saved, so the stored copies never hold a stock
// change that the next upload would not carry.
void UserController::IncreasePowerUpAmount(PowerUpTypes type, std::int32_t amount) {
  std::vector<PowerUpDTO> list = _currentUser.PowerUpList;
  bool appended = false;
  PowerUpDTO& entry = FindOrAppend(list, type, &appended);
  // A type the stock did not list is taken to start from 3: adding 2 gives a change of 5, which
  // goes to both the stock and the companion. For a listed type the change is the amount itself.
  const std::int32_t change = appended ? Saturate(static_cast<std::int64_t>(amount) + kStartingPowerUpAmount) : amount;
  // A negative change can lower the stock, but not below 0.
  entry.powerUpAmount = Saturate(std::max<std::int64_t>(0, static_cast<std::int64_t>(entry.powerUpAmount) + change));
  IncreasePowerUpDeltaAmount(type, change);
  SetPowerUpList(std::move(list));
}

void UserController::DecreasePowerUpAmount(PowerUpTypes type, std::int32_t amount) {
  std::vector<PowerUpDTO> list = _currentUser.PowerUpList;
  bool appended = false;
  PowerUpDTO& entry = FindOrAppend(list, type, &appended);
  // Here the starting 3 are taken off the change: spending 1 of an unlisted type gives 1 - 3 = -2.
  // Subtracting -2 leaves a stock of 2 and raises the companion by 2, which is the starting amount
  // less the one spent.
  const std::int32_t change = appended ? Saturate(static_cast<std::int64_t>(amount) - kStartingPowerUpAmount) : amount;
  entry.powerUpAmount = Saturate(std::max<std::int64_t>(0, static_cast<std::int64_t>(entry.powerUpAmount) - change));
  DecreasePowerUpDeltaAmount(type, change);
  SetPowerUpList(std::move(list));
}

// Changes the companion in place and requests no save; the stock setter called next does. The
// amount may fall below 0, as it is a change and not a stock.
void UserController::IncreasePowerUpDeltaAmount(PowerUpTypes type, std::int32_t amount) {
  PowerUpDTO& entry = FindOrAppend(_currentUser.PowerUpListDelta, type);
  entry.powerUpAmount = Saturate(static_cast<std::int64_t>(entry.powerUpAmount) + amount);
}

// Subtracts in 64 bits; passing the negated amount to the increase would overflow for the smallest
// int32.
void UserController::DecreasePowerUpDeltaAmount(PowerUpTypes type, std::int32_t amount) {
  PowerUpDTO& entry = FindOrAppend(_currentUser.PowerUpListDelta, type);
  entry.powerUpAmount = Saturate(static_cast<std::int64_t>(entry.powerUpAmount) - amount);
}

// Uses have no starting amount: the first use of a type not yet listed gives 1 in both lists. As
// with the stock, the companion is changed before the setter requests the save.
void UserController::IncreasePowerUpUsageAmount(PowerUpTypes type, std::int32_t amount) {
  std::vector<PowerUpUsageDTO> list = _currentUser.PowerUpUsageList;
  PowerUpUsageDTO& entry = FindOrAppend(list, type);
  entry.powerUpUsageAmount = Saturate(static_cast<std::int64_t>(entry.powerUpUsageAmount) + amount);
  IncreasePowerUpUsageDeltaAmount(type, amount);
  SetPowerUpUsageList(std::move(list));
}

void UserController::IncreasePowerUpUsageDeltaAmount(PowerUpTypes type, std::int32_t amount) {
  PowerUpUsageDTO& entry = FindOrAppend(_currentUser.PowerUpUsageListDelta, type);
  entry.powerUpUsageAmount = Saturate(static_cast<std::int64_t>(entry.powerUpUsageAmount) + amount);
}

// ---- Server merge ----------------------------------------------------------------------------

namespace {

// A value the client does not know keeps the profile's value.
template <class Enum>
void TakeIfMember(Enum& target, Enum value) {
  // Without the test, a number outside the enumeration would be stored and later meet code that
  // has no case for it.
  if (IsDefined(value)) target = value;
}

// An empty list from the backend counts as no answer for this list, so the profile keeps its own.
// A list can therefore be replaced this way but not emptied.
template <class T>
void TakeIfNotEmpty(std::vector<T>& target, const std::vector<T>& value) {
  if (!value.empty()) target = value;
}

// A list of enumeration values: the members the client knows, taken when there is at least one.
template <class Enum>
void TakeMembersIfNotEmpty(std::vector<Enum>& target, const std::vector<Enum>& value) {
  // Unknown elements are dropped one by one without spoiling the rest: of two known values and one
  // unknown, the two are taken.
  std::vector<Enum> known;
  for (Enum element : value) {
    if (IsDefined(element)) known.push_back(element);
  }
  if (!known.empty()) target = std::move(known);
}

// A per-type power-up list: entries of a type the client knows, one per type (the amounts of
// repeated entries added up, in the order each type first appears).
template <class Entry, class Amount>
std::vector<Entry> KnownPowerUpEntries(const std::vector<Entry>& value, Amount Entry::*amount) {
  std::vector<Entry> known;
  for (const Entry& entry : value) {
    if (!IsDefined(entry.powerUpType)) continue;
    bool appended = false;
    Entry& merged = FindOrAppend(known, entry.powerUpType, &appended);
    // The first entry of a type is assigned and later ones are added, so Hint 2, Shuffle 1, Hint 3
    // becomes Hint 5, Shuffle 1.
    merged.*amount = appended ? entry.*amount : Saturate(static_cast<std::int64_t>(merged.*amount) + entry.*amount);
  }
  return known;
}

// When no entry has a known type, the profile keeps its list, just as it does for an empty one.
template <class Entry, class Amount>
void TakePowerUpsIfNotEmpty(std::vector<Entry>& target, const std::vector<Entry>& value, Amount Entry::*amount) {
  std::vector<Entry> known = KnownPowerUpEntries(value, amount);
  if (!known.empty()) target = std::move(known);
}

// A device id as the support log shows it: its first 8 characters.
std::string DeviceIdForLog(std::string_view id) { return std::string(id.substr(0, 8)); }

// What the change test found: the line to log (empty when nothing differs).
struct ServerChange {
  // `profileChanged` makes the merge log the line and reopen the menu; `levelChanged` makes it set
  // the reach-level quest anew.
  bool profileChanged = false;
  bool levelChanged = false;
  std::string line;
};

// Looks for the first difference in a fixed order: level, gold, then the ids of the tournament,
// the guild and the guild tournament. It stops there, so a later difference goes unmentioned in
// the line. Other values do not count as a change, although the merge copies them too.
ServerChange TestServerChange(const User& u, const UserDataServerResponseDTO& d) {
  ServerChange change;
  auto differs = [](const std::string& a, const std::string& b) {
    return !CommonUtil::AreStringsEqualCompletely(a, b);
  };
  // A backend level below 1 is not taken for a level change, and the tests further down still run.
  if (u.Level != d.currentLevel && d.currentLevel >= 1) {
    change.levelChanged = true;
    change.line = "Level Changed: Old -> " + std::to_string(u.Level) + " - New -> " + std::to_string(d.currentLevel);
  } else if (u.Gold != d.gold) {
    change.line = "Gold Changed: Old -> " + std::to_string(u.Gold) + " - New -> " + std::to_string(d.gold);
  } else if (d.tournamentData &&
             differs(d.tournamentData->tournamentBaseId, u.TournamentData ? u.TournamentData->tournamentBaseId : "")) {
    // Records are compared by id only, and only when the backend sent one; a profile without a
    // record counts as having an empty id.
    change.line = "Tournament Data Changed";
  } else if (d.guildData && differs(d.guildData->guildId, u.GuildData ? u.GuildData->guildId : "")) {
    change.line = "Guild Data Changed";
  } else if (d.guildTournamentData && differs(d.guildTournamentData->tournamentBaseId,
                                              u.GuildTournamentData ? u.GuildTournamentData->tournamentBaseId : "")) {
    change.line = "Guild Tournament Data Changed";
  }
  change.profileChanged = !change.line.empty();
  return change;
}

// Copies the backend's record into the profile, field by field; `deviceUniqueId` is the id to
// store (the backend's, or one made on the phone when it sent none).
void CopyServerRecord(User& u, const UserDataServerResponseDTO& d, std::string deviceUniqueId,
                      bool takeGameCenterLogin) {
  // The values below are taken as sent, empty texts and zeros included. Fields that are not
  // assigned in this function, among them Diamond, SessionCount and FullLifeTimestamp, keep what
  // the profile had.
  u.DeviceUniqueId = std::move(deviceUniqueId);
  u.FacebookId = d.facebookId;
  u.GameCenterId = d.gameCenterId;
  // The sign-in state is derived from whether an id came back.
  // UpdateLocalUserDataWithServerResponse asks for this; the other two callers pass false and
  // leave the switch alone.
  if (takeGameCenterLogin) u.IsLoggedInWithGameCenter = !d.gameCenterId.empty();
  u.GooglePlayGamesId = d.googlePlayGamesId;
  u.Nickname = d.nickname;
  u.CountryCode = d.countryCode;
  u.Country = d.country;
  u.TrackerType = d.trackerType;
  // Keeps the level at 1 or above even if the backend sends 0 or a negative number.
  u.Level = std::max(1, d.currentLevel);
  u.HighScore = d.highScore;
  u.Gold = d.gold;
  u.WinSequence = d.winSequence;
  u.LastLevelTimeOverLostCount = d.lastLevelLostCount;
  u.RegisterDay = d.registerDay;
  u.RegisterTimestamp = d.registerTimestamp;
  u.LastRetentionSendDay = d.lastRetentionSendDay;
  u.InfiniteLifeTimestamp = d.infiniteLifeTimestamp;
  u.LastPurchaseTimestamp = d.lastPurchaseTimestamp;
  u.PurchasedTotalGoldCount = d.purchasedTotalGoldCount;
  u.GuildHelpNextRequestTimestamp = d.guildHelpNextRequestTimestamp;
  u.GuildSendHelpNextResetTimestamp = d.guildSendHelpNextResetTimestamp;
  u.GuildSendHelpCount = d.guildSendHelpCount;
  u.SubscriptionEndTimestamp = d.subscriptionEndTimestamp;
  u.SubscriptionRewardsClaimTimestamp = d.subscriptionRewardsClaimTimestamp;
  u.UserDifficultyTier = d.difficultyTier;
  u.LevelSizeDifficultyTier = d.levelSizeDifficultyTier;
  u.PairMatchPackLevelProgress = d.pairMatchPackLevelProgress;
  u.StarClaimMultiplierTier = d.starClaimMultiplierTier;
  u.PiggyBankCollectedGoldCount = d.piggyBankCollectedGoldCount;
  u.WaitingGoldHelpCount = d.waitingGoldHelp;
  u.IsSignupEventSent = d.isSignupEventSent;
  u.IsGDPRAccepted = d.isGDPRAccepted;
  u.IsSurveyCompleted = d.isSurveyCompleted;
  u.IsGameRated = d.isGameRated;
  u.IsAdsRemoved = d.isAdsRemoved;
  u.IsAdsRemovedSubscription = d.isAdsRemovedSubscription;
  u.IsBeginnerBundlePurchased = d.isBeginnerBundlePurchased;
  u.IsPayer = d.isPayer;
  u.IsWaitingHelp = d.isWaitingHelp;
  u.IsJoinedAnyGuild = d.isJoinedAnyGuild;
  u.IsAutomaticPiggyBankShowAvailable = d.isAutomaticPiggyBankShowAvailable;
  TakeIfMember(u.CrownRushTier, d.crownRushTier);
  TakeIfMember(u.SilhouetteSkinType, d.silhouetteSkinType);
  TakeIfMember(u.EquippedSkinType, d.equippedSkinType);
  TakeIfMember(u.LastEarnedPairMatchPack, d.lastEarnedPairMatchPack);
  TakeIfMember(u.SubscriptionType, d.subscriptionType);
  TakeIfMember(u.CurrentInAppOfferType, d.currentInAppOfferType);
  TakeIfMember(u.LastPurchasedIncrementalOfferType, d.lastPurchasedIncrementalOfferType);
  // An absent record keeps the profile's own, whereas a record that was sent replaces it even if
  // its id is empty.
  if (d.tournamentData) u.TournamentData = d.tournamentData;
  if (d.guildData) u.GuildData = d.guildData;
  if (d.guildTournamentData) u.GuildTournamentData = d.guildTournamentData;
  TakeIfNotEmpty(u.AppliedGuilds, d.appliedGuilds);
  TakeIfNotEmpty(u.ReferralGifts, d.referralGifts);
  // The pointer to the amount member lets one template serve stock and usage entries, whose
  // amounts have different names.
  TakePowerUpsIfNotEmpty(u.PowerUpList, d.powerUps, &PowerUpDTO::powerUpAmount);
  TakePowerUpsIfNotEmpty(u.PowerUpUsageList, d.powerUpUsages, &PowerUpUsageDTO::powerUpUsageAmount);
  TakeMembersIfNotEmpty(u.PairMatchPackInventory, d.pairMatchPackInventory);
  TakeMembersIfNotEmpty(u.PurchasedProductTypes, d.purchasedProductTypes);
  TakeMembersIfNotEmpty(u.PurchasedInAppOfferTypes, d.purchasedInAppOfferTypes);
  TakeMembersIfNotEmpty(u.PurchasedIncrementalOfferTypes, d.purchasedIncrementalOfferTypes);
}

// The change made on the phone since the send, laid over the backend's value: numbers add what
// changed, other values changed since the send keep the phone's, lists keep what was added.
template <class Entry, class Amount>
void AddCountsSince(std::vector<Entry>& merged, const std::vector<Entry>& now, const std::vector<Entry>& sent,
                    Amount Entry::*amount) {
  // Adds up repeated entries of a type, so duplicates in either list do not distort the
  // difference.
  auto amountIn = [&](const std::vector<Entry>& list, PowerUpTypes type) {
    std::int64_t total = 0;
    for (const Entry& e : list) total += e.powerUpType == type ? e.*amount : 0;
    return total;
  };
  for (const PowerUpTypes type : kPowerUpTypes) {
    // With 5 hints sent, 4 now and 10 from the backend, the change is -1 and the result is 9.
    const std::int64_t change = amountIn(now, type) - amountIn(sent, type);
    if (change == 0) continue;
    Entry& target = FindOrAppend(merged, type);
    // Held at 0 or above, for the case that the backend's stock is smaller than what was spent
    // since the send.
    target.*amount = Saturate(std::max<std::int64_t>(0, static_cast<std::int64_t>(target.*amount) + change));
  }
}

template <class T>
void AddElementsSince(std::vector<T>& merged, const std::vector<T>& now, const std::vector<T>& sent) {
  // Elements are matched one for one against those sent: a value held once at the send and twice
  // now counts as one addition. With one pack sent, a second earned since and a third from the
  // backend, the result holds all three. An addition that the backend's list already contains is
  // not entered again.
  std::vector<T> carried = sent;
  for (const T& element : now) {
    if (auto it = std::find(carried.begin(), carried.end(), element); it != carried.end()) {
      carried.erase(it);
    } else if (std::find(merged.begin(), merged.end(), element) == merged.end()) {
      merged.push_back(element);
    }
  }
}

// Three states meet here: `sent` is the profile as uploaded, `now` the profile on the phone, and
// `merged` already holds the backend's record. Without this step, gold earned while the request
// was under way would be overwritten by the answer.
void KeepChangesSinceSend(User& merged, const User& now, const User& sent) {
  auto add = [&](std::int32_t User::*field) {
    // With 100 gold sent, 130 now and 150 from the backend, the result is 150 + 130 - 100 = 180.
    merged.*field = Saturate(static_cast<std::int64_t>(merged.*field) + now.*field - sent.*field);
  };
  auto keep = [&](auto User::*field) {
    // A value equal to the one sent follows the backend; one that was changed since the send keeps
    // the phone's value, whatever the backend says.
    if (!(now.*field == sent.*field)) merged.*field = now.*field;
  };
  // These are counters and times that CopyServerRecord overwrites. A number added there belongs in
  // this list too, or changes made to it during an upload are lost at the merge.
  for (std::int32_t User::*field : {&User::Level,
                                    &User::HighScore,
                                    &User::Gold,
                                    &User::WinSequence,
                                    &User::LastLevelTimeOverLostCount,
                                    &User::RegisterDay,
                                    &User::RegisterTimestamp,
                                    &User::LastRetentionSendDay,
                                    &User::InfiniteLifeTimestamp,
                                    &User::LastPurchaseTimestamp,
                                    &User::PurchasedTotalGoldCount,
                                    &User::GuildHelpNextRequestTimestamp,
                                    &User::GuildSendHelpNextResetTimestamp,
                                    &User::GuildSendHelpCount,
                                    &User::SubscriptionEndTimestamp,
                                    &User::SubscriptionRewardsClaimTimestamp,
                                    &User::UserDifficultyTier,
                                    &User::LevelSizeDifficultyTier,
                                    &User::PairMatchPackLevelProgress,
                                    &User::StarClaimMultiplierTier,
                                    &User::PiggyBankCollectedGoldCount,
                                    &User::WaitingGoldHelpCount}) {
    add(field);
  }
  // Applied again, because adding a drop in level to the backend's value could lead below 1.
  merged.Level = std::max(1, merged.Level);
  for (std::string User::*field :
       {&User::DeviceUniqueId, &User::FacebookId, &User::GameCenterId, &User::GooglePlayGamesId, &User::Nickname,
        &User::CountryCode, &User::Country, &User::TrackerType}) {
    keep(field);
  }
  for (bool User::*field :
       {&User::IsLoggedInWithGameCenter, &User::IsSignupEventSent, &User::IsGDPRAccepted, &User::IsSurveyCompleted,
        &User::IsGameRated, &User::IsAdsRemoved, &User::IsAdsRemovedSubscription, &User::IsBeginnerBundlePurchased,
        &User::IsPayer, &User::IsWaitingHelp, &User::IsJoinedAnyGuild, &User::IsAutomaticPiggyBankShowAvailable}) {
    keep(field);
  }
  // Enumerations and records cannot be added up, so each is taken whole from one side or the
  // other.
  keep(&User::CrownRushTier);
  keep(&User::SilhouetteSkinType);
  keep(&User::EquippedSkinType);
  keep(&User::LastEarnedPairMatchPack);
  keep(&User::SubscriptionType);
  keep(&User::CurrentInAppOfferType);
  keep(&User::LastPurchasedIncrementalOfferType);
  keep(&User::TournamentData);
  keep(&User::GuildData);
  keep(&User::GuildTournamentData);
  AddElementsSince(merged.AppliedGuilds, now.AppliedGuilds, sent.AppliedGuilds);
  AddElementsSince(merged.ReferralGifts, now.ReferralGifts, sent.ReferralGifts);
  AddCountsSince(merged.PowerUpList, now.PowerUpList, sent.PowerUpList, &PowerUpDTO::powerUpAmount);
  AddCountsSince(merged.PowerUpUsageList, now.PowerUpUsageList, sent.PowerUpUsageList,
                 &PowerUpUsageDTO::powerUpUsageAmount);
  AddElementsSince(merged.PairMatchPackInventory, now.PairMatchPackInventory, sent.PairMatchPackInventory);
  AddElementsSince(merged.PurchasedProductTypes, now.PurchasedProductTypes, sent.PurchasedProductTypes);
  AddElementsSince(merged.PurchasedInAppOfferTypes, now.PurchasedInAppOfferTypes, sent.PurchasedInAppOfferTypes);
  AddElementsSince(merged.PurchasedIncrementalOfferTypes, now.PurchasedIncrementalOfferTypes,
                   sent.PurchasedIncrementalOfferTypes);
}

// The integer companions other than gold and infinite life, which follow the backend's answer.
constexpr std::int32_t User::*kCountedCompanions[] = {
    &User::SessionCountDelta,
    &User::HighScoreDelta,
    &User::CurrentScoreDelta,
    &User::DiamondDelta,
    &User::WinSequenceDelta,
    &User::LastPurchaseTimestampDelta,
    &User::FullLifeTimestampDelta,
    &User::FreeGoldNextClaimTimestampDelta,
    &User::GuildHelpNextRequestTimestampDelta,
    &User::GuildSendHelpNextResetTimestampDelta,
    &User::GuildSendHelpCountDelta,
    &User::SubscriptionEndTimestampDelta,
    &User::SubscriptionRewardsClaimTimestampDelta,
    &User::InAppOfferEndTimestampDelta,
    &User::RewardedVideoRemainingLimitCheckDayDelta,
    &User::RewardedVideoRemainingLimitDelta,
    &User::RewardedReviveLastWatchDataDelta,
    &User::RewardProgressDelta,
    &User::BonusProgressDelta,
    &User::CollectedBonusCountDelta,
    &User::LastCollectedBonusLevelDelta,
    &User::LastFlyingChestRewardWatchedLevelDelta,
    &User::UserDifficultyTierDelta,
    &User::LevelSizeDifficultyTierDelta,
    &User::CrownRushTierDelta,
    &User::LastLevelTimeOverLostCountDelta,
    &User::TournamentStarAmountDelta,
    &User::TournamentAboveUserStarAmountDelta,
    &User::LeaderboardPreviousTotalScoreDelta,
    &User::PairMatchPackLevelProgressDelta,
    &User::StarClaimMultiplierTierDelta,
    &User::PiggyBankCollectedGoldCountDelta,
    &User::PurchasedTotalGoldCountDelta,
};

// An integer companion loses what the upload carried (all of it without a record of the upload).
void Settle(std::int32_t& companion, const User* sent, std::int32_t User::*field) {
  // With 40 booked and 30 of them sent, 10 stay for the next upload. Subtracting what was sent,
  // where clearing would be simpler, preserves changes made while the request was under way.
  companion = sent ? Saturate(static_cast<std::int64_t>(companion) - sent->*field) : 0;
}

// A list companion loses the elements the upload carried, one for one (all of them without a
// record of the upload).
template <class T>
void SettleList(std::vector<T>& companion, const User* sent, std::vector<T> User::*field) {
  if (!sent) {
    companion = {};
    return;
  }
  // Levels {5, 6, 7} with {5, 6} sent leave {7}. Each sent element removes at most one match, and
  // one that the companion no longer holds is passed over.
  for (const T& element : sent->*field) {
    if (auto it = std::find(companion.begin(), companion.end(), element); it != companion.end()) companion.erase(it);
  }
}

// A per-type counter list loses, type by type, the amounts the upload carried.
template <class Entry, class Amount>
void SettleCounts(std::vector<Entry>& companion, const User* sent, std::vector<Entry> User::*field,
                  Amount Entry::*amount) {
  if (!sent) {
    companion = {};
    return;
  }
  for (const Entry& carried : sent->*field) {
    Entry& entry = FindOrAppend(companion, carried.powerUpType);
    // With 3 hints booked and 3 sent, the entry stays in the list with an amount of 0; entries are
    // not removed.
    entry.*amount = Saturate(static_cast<std::int64_t>(entry.*amount) - carried.*amount);
  }
}

// Settles the lists that are treated alike after either kind of upload. PowerUpListDelta is left
// to the callers, because after a change upload it follows the amounts the backend reports and not
// those that were sent.
void SettleSharedLists(User& u, const User* sent) {
  SettleList(u.LevelsDelta, sent, &User::LevelsDelta);
  SettleList(u.AppliedGuildsDelta, sent, &User::AppliedGuildsDelta);
  SettleCounts(u.PowerUpUsageListDelta, sent, &User::PowerUpUsageListDelta, &PowerUpUsageDTO::powerUpUsageAmount);
  SettleList(u.LifeInventoryDelta, sent, &User::LifeInventoryDelta);
  SettleList(u.SkinInventoryDelta, sent, &User::SkinInventoryDelta);
  SettleList(u.PairMatchPackInventoryDelta, sent, &User::PairMatchPackInventoryDelta);
  SettleList(u.SprayPaletteInventoryDelta, sent, &User::SprayPaletteInventoryDelta);
  SettleList(u.PurchasedProductTypesDelta, sent, &User::PurchasedProductTypesDelta);
  SettleList(u.PurchasedInAppOfferTypesDelta, sent, &User::PurchasedInAppOfferTypesDelta);
}

constexpr std::string_view kZeroAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";

// Both users of this test treat a refused identifier as none: the device id is then made from a
// new GUID, and the install report is not sent.
bool IsUsableAdvertisingIdentifier(std::string_view identifier) {
  return !identifier.empty() && identifier != kZeroAdvertisingIdentifier;
}

}  // namespace

// Returns a full copy, so it stays as it was while the profile goes on changing. Such a copy is
// what the `sent` parameters of the merge methods need.
User UserController::GetUserSnapshot() const { return _currentUser; }

// An identifier that passes the test is used as it is. Otherwise a new GUID is made, so two calls
// give two different ids and the caller has to keep the one it receives. The support log gets the
// first 8 characters in either case.
std::string UserController::GetDeviceUniqueIdFromAdvertisingIdentifier(const std::string& advertisingIdentifier) const {
  if (!IsUsableAdvertisingIdentifier(advertisingIdentifier)) {
    std::string guid = engine::Guid::NewGuid();
    SupportLog("Device Unique Id generating from Guid: " + DeviceIdForLog(guid));
    return guid;
  }
  SupportLog("Device Unique Id generating from Ad Id: " + DeviceIdForLog(advertisingIdentifier));
  return advertisingIdentifier;
}

// The backend's id wins. If it sent none, one is made from the session's advertising identifier;
// without a session controller the identifier is empty, which leads to a GUID.
std::string UserController::ServerDeviceUniqueId(const UserDataServerResponseDTO& userData) const {
  if (!userData.deviceUniqueId.empty()) return userData.deviceUniqueId;
  const SessionDataController* session = _sessionDataController.Get();
  return GetDeviceUniqueIdFromAdvertisingIdentifier(session ? session->AdvertisingIdentifier : std::string());
}

void UserController::OpenMenuSceneAgain() {
  SceneLoadingController* loader = _sceneLoadingController.Get();
  if (loader == nullptr) return;
  // Only the menu on screen is refreshed; a level in play (or a scene on its way) is left alone,
  // and the menu shows the merged profile when it next loads.
  if (loader->IsChangingScene() ||
      engine::SceneManager::GetActiveScene().name != GameConstants::TOKEN_SCENE_NAME_MENU) {
    SupportLog("The merged profile is shown at the next load of the menu");
    return;
  }
  loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), true);
}

// The common path after an upload: compare, copy the backend's record into a trial profile, lay
// newer changes over it, test its size and put it in place. `sent` is the profile as uploaded, or
// null without a record of it, in which case no newer changes can be told apart.
// `settleCompanions` differs by kind of upload and runs once, before the final save request.
void UserController::MergeServerUserData(const UserDataServerResponseDTO& userData, bool takeGameCenterLogin,
                                         const User* sent, const std::function<void()>& settleCompanions) {
  // What the backend answered is compared with what it was sent, so a change made on the phone
  // since the send is never taken for a difference on the backend's side.
  const ServerChange change = TestServerChange(sent != nullptr ? *sent : _currentUser, userData);
  if (change.profileChanged) {
    _logController.Log(VexoLogLevels::Warning, change.line);
    SupportLog(change.line);
  }
  // The work is done on a copy, so a result too large for the stored copy can be dropped whole,
  // with no field half taken.
  User merged = _currentUser;
  CopyServerRecord(merged, userData, ServerDeviceUniqueId(userData), takeGameCenterLogin);
  // Has to follow the copy, because it adds differences to the backend's values that are already
  // in `merged`. _currentUser still holds the phone's state at this point.
  if (sent != nullptr) KeepChangesSinceSend(merged, _currentUser, *sent);
  std::string why;
  const bool fits = StoredCopyFits(merged, &why);
  if (fits) {
    _currentUser = std::move(merged);
  } else {
    const std::string line = "The backend's profile is not merged: " + why + "; the profile keeps its values";
    engine::Debug::LogError("UserController: " + line);
    SupportLog(line);
  }
  SupportLog("Device Unique Id After Update User Data From Server: " + DeviceIdForLog(_currentUser.DeviceUniqueId));
  // Runs after the merged profile is in place, since the requirement is worked out from its new
  // level.
  if (fits && change.levelChanged) SetCurrentReachLevelQuest();
  // Runs even if the merge was refused: the companions follow what was uploaded, not what could be
  // stored of the answer. Otherwise the same changes would be uploaded again.
  settleCompanions();
  SaveUserDataToLocal(true);
  // Comes last, so the menu is reopened on a profile whose companions are settled and whose save
  // has been requested.
  if (fits && change.profileChanged) OpenMenuSceneAgain();
}

// Replaces the profile with the backend's instead of merging the two. ClearUser comes first, so a
// field the backend does not send starts from its new-profile value and not from the previous
// player's. No comparison is made, so the menu is asked to reopen whether or not anything differs.
void UserController::SwitchLocalUserDataWithServerResponse(const UserDataServerResponseDTO& userData) {
  ClearUser();
  CopyServerRecord(_currentUser, userData, ServerDeviceUniqueId(userData), false);
  SupportLog("Device Unique Id After Switch User Data From Server: " + DeviceIdForLog(_currentUser.DeviceUniqueId));
  // Needs the device id that the copy has just stored, as the keys are derived from it; the
  // earlier keys went with ClearUser.
  GenerateAndReturnAppropriateKeys(_currentUser.DeviceUniqueId, _currentUser.Key1, _currentUser.Key2,
                                   _currentUser.Key3);
  SetCurrentReachLevelQuest();
  // ClearUser has filled the defaults and with them some companions, among them 3 of each power-up
  // type. Without this reset they would be uploaded as gains on top of the backend's own values.
  // It follows the last setter so that nothing is booked after it.
  ResetAllDeltaVariables();
  SaveUserDataToLocal(true);
  OpenMenuSceneAgain();
}

// Handles the answer to a change upload. The backend names the amounts it applied, so gold,
// infinite life and power-ups are settled by those, and the Game Center sign-in follows the
// returned id.
void UserController::UpdateLocalUserDataWithServerResponse(const UserDataServerResponseDTO& userData,
                                                           std::int32_t goldDelta,
                                                           std::int32_t infiniteLifeTimestampDelta,
                                                           const std::optional<std::vector<PowerUpDTO>>& powerUpsDelta,
                                                           const User* sent) {
  // The lambda captures by reference, which is valid because MergeServerUserData calls it before
  // returning.
  MergeServerUserData(userData, true, sent, [&] {
    ResetOrUpdateAllDeltaVariables(goldDelta, infiniteLifeTimestampDelta, powerUpsDelta, sent);
  });
}

// Handles an answer that names no applied amounts, as the migration upload's does: the companions
// lose what `sent` held, and the Game Center sign-in state stays as it is.
void UserController::SyncLocalUserDataWithServerResponse(const UserDataServerResponseDTO& userData, const User* sent) {
  MergeServerUserData(userData, false, sent, [&] { ResetAllDeltaVariables(sent); });
}

// Settles the companions in two ways: gold, infinite life and power-ups lose what the backend says
// it applied, the others lose what the upload carried. With 50 gold booked and 30 applied, 20 stay
// due. If more was applied than booked, the remainder is negative.
void UserController::ResetOrUpdateAllDeltaVariables(std::int32_t goldDelta, std::int32_t infiniteLifeTimestampDelta,
                                                    const std::optional<std::vector<PowerUpDTO>>& powerUpsDelta,
                                                    const User* sent) {
  User& u = _currentUser;
  const std::int32_t finalGoldDelta = Saturate(static_cast<std::int64_t>(u.GoldDelta) - goldDelta);
  const std::int32_t finalInfiniteLifeDelta =
      Saturate(static_cast<std::int64_t>(u.InfiniteLifeTimestampDelta) - infiniteLifeTimestampDelta);
  // Composed before the companion is overwritten, because the line shows the amount before and
  // after. The final gold in it is already the merged value.
  const std::string goldLine = "Gold Delta Changed: Client Delta -> " + std::to_string(u.GoldDelta) +
                               " - Server Delta -> " + std::to_string(goldDelta) + " - Final Delta -> " +
                               std::to_string(finalGoldDelta) + " - Final Gold -> " + std::to_string(u.Gold);
  _logController.Log(VexoLogLevels::Warning, goldLine);
  SupportLog(goldLine);
  SupportLog("Infinite Life Delta Changed: Client Delta -> " + std::to_string(u.InfiniteLifeTimestampDelta) +
             " - Server Delta -> " + std::to_string(infiniteLifeTimestampDelta) + " - Final Delta -> " +
             std::to_string(finalInfiniteLifeDelta) + " - Final Infinite Life -> " +
             std::to_string(u.InfiniteLifeTimestamp));
  u.GoldDelta = finalGoldDelta;
  u.InfiniteLifeTimestampDelta = finalInfiniteLifeDelta;
  // The member pointer is used twice: on the current profile for the companion to lower, and on
  // the sent one for the amount to take off.
  for (std::int32_t User::*companion : kCountedCompanions) Settle(u.*companion, sent, companion);
  SettleSharedLists(u, sent);
  if (powerUpsDelta) {
    // Repeated entries are added up and unknown types dropped first, so each type is subtracted
    // once. The result may be negative if more was applied than booked.
    for (const PowerUpDTO& applied : KnownPowerUpEntries(*powerUpsDelta, &PowerUpDTO::powerUpAmount)) {
      PowerUpDTO& entry = FindOrAppend(u.PowerUpListDelta, applied.powerUpType);
      entry.powerUpAmount = Saturate(static_cast<std::int64_t>(entry.powerUpAmount) - applied.powerUpAmount);
    }
  } else {
    // No list at all clears the companion, unlike an empty list, for which the loop above runs
    // zero times and the booked amounts stay.
    u.PowerUpListDelta = {};
  }
  // Only raises the pending mark, so this request and the one MergeServerUserData makes afterwards
  // end in a single write.
  SaveUserDataToLocal(true);
}

// Settles by what was sent, gold, infinite life and power-ups included. Without a record of the
// upload it clears these companions completely, which is what the switch to the backend's profile
// needs.
void UserController::ResetAllDeltaVariables(const User* sent) {
  User& u = _currentUser;
  Settle(u.GoldDelta, sent, &User::GoldDelta);
  Settle(u.InfiniteLifeTimestampDelta, sent, &User::InfiniteLifeTimestampDelta);
  for (std::int32_t User::*companion : kCountedCompanions) Settle(u.*companion, sent, companion);
  SettleSharedLists(u, sent);
  SettleCounts(u.PowerUpListDelta, sent, &User::PowerUpListDelta, &PowerUpDTO::powerUpAmount);
  SaveUserDataToLocal(true);
}

// ---- Account keys, country and install report -------------------------------------------------

void UserController::GenerateAndReturnAppropriateKeys(const std::string& deviceUniqueId, std::string& key1,
                                                      std::string& key2, std::string& key3) const {
  // Three keys come from the same device id, told apart by their suffix. Nothing else enters, so
  // the same id and settings give the same keys again, and a changed setting gives keys that no
  // longer match earlier ones. Each is cut to at most 62 characters.
  constexpr std::size_t kKeyLength = 62;
  key1 = CommonUtil::ComputeSha256Hash(deviceUniqueId + _encryptKey1).substr(0, kKeyLength);
  key2 = CommonUtil::ComputeSha256Hash(deviceUniqueId + _encryptKey2).substr(0, kKeyLength);
  key3 = CommonUtil::ComputeSha256Hash(deviceUniqueId + _encryptKey3).substr(0, kKeyLength);
}

// The first key becomes the part before the @ sign and the second the domain name, so both have to
// be filled for a well-formed result; IsUserHaveEmailPassword tests for that.
std::string UserController::CreateAndReturnUserEmailFromKeys(const std::string& key1, const std::string& key2) {
  return key1 + "@" + key2 + ".com";
}

std::string UserController::GetUserEmail() const {
  return CreateAndReturnUserEmailFromKeys(_currentUser.Key1, _currentUser.Key2);
}

// Uses the third key alone, while the email is built from the other two.
std::string UserController::GetUserPassword() const { return CreateAndReturnUserPasswordFromKeys(_currentUser.Key3); }

bool UserController::IsUserHaveEmailPassword() const {
  return !_currentUser.Key1.empty() && !_currentUser.Key2.empty() && !_currentUser.Key3.empty();
}

// Stores the three keys together and then requests one forced save, so the disk does not see a mix
// of old and new keys. No flag is marked.
void UserController::SetUserEmailPassword(std::string key1, std::string key2, std::string key3) {
  _currentUser.Key1 = std::move(key1);
  _currentUser.Key2 = std::move(key2);
  _currentUser.Key3 = std::move(key3);
  SaveUserDataToLocal(true);
}

// Starts a lookup whose answer arrives later. The callback holds a Ref instead of a plain pointer,
// so an answer that comes after the controller is gone is dropped. Without a network controller
// the lookup ends here and is not repeated.
void UserController::FindCountryCode() {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) {
    engine::Debug::LogWarning("UserController: no backend client; the country is not looked up");
    return;
  }
  network->FindCountryCode([self = engine::Ref<UserController>(this)](const FindCountryResponseDTO& answer) {
    if (UserController* user = self.Get()) user->OnFindCountryCodeCompleted(answer);
  });
}

void UserController::OnFindCountryCodeCompleted(const FindCountryResponseDTO& answer) {
  // Each answer that does not report success schedules another lookup after a delay. The chain
  // ends with the first success, or when the controller no longer exists at the time the delay is
  // over.
  if (answer.status != "success") {
    VexoCoroutineController::DoAfterGivenTime(1, [self = engine::Ref<UserController>(this)] {
      if (UserController* user = self.Get()) user->FindCountryCode();
    });
    return;
  }
  const std::string code = engine::ToLower(answer.countryCode);
  // An answer is accepted only with a code that CountryFlagController lists. With an unlisted or
  // empty code, or without that controller, both fields become "unknown", which IsCountrySet and
  // IsCountryCodeSet read as not set.
  const CountryFlagController* flags = _countryFlagController.Get();
  if (!code.empty() && flags != nullptr && flags->HasCountry(code)) {
    // The country is stored before the code, because setting the code raises an event and its
    // handlers then find both values in place.
    SetCountry(engine::ToLower(answer.country));
    SetCountryCode(code);
  } else {
    SetCountry("unknown");
    SetCountryCode("unknown");
  }
}

// Reports the install until it has been confirmed once. The stored switch stops later calls, while
// a request that failed leaves it unset, so the next call tries again. Without a usable identifier
// or a network controller nothing is sent and the switch stays unset too.
void UserController::SendGameInstallRequest() {
  if (_currentUser.IsInstallRequestSent) return;
  const SessionDataController* session = _sessionDataController.Get();
  const std::string identifier = session ? session->AdvertisingIdentifier : std::string();
  if (!IsUsableAdvertisingIdentifier(identifier)) return;
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->SendGameInstallRequest(identifier, [self = engine::Ref<UserController>(this)](const BaseResponseDTO& r) {
    if (UserController* user = self.Get()) user->SendGameInstallRequestComplete(r);
  });
}

void UserController::SendGameInstallRequestComplete(const BaseResponseDTO& response) {
  // The answer carries its code as a plain integer, hence the cast. A code other than OK leaves
  // the switch unset.
  if (response.serverReturnCode == static_cast<std::int32_t>(ReturnCodes::OK)) SetIsInstallRequestSent(true);
}

// ---- Account service -------------------------------------------------------------------------

bool UserController::IsUserRegistered() const { return !_currentUser.UserId.empty(); }

void UserController::StartInitializeFirebaseFlow(std::function<void(bool)> onInitializeFirebaseComplete) {
  // When the service is already available, the callback runs inside this call, before it returns.
  if (IsFirebaseAvailable) {
    VexoActionExtension::SafeInvoke(onInitializeFirebaseComplete, true);
    return;
  }
  InitializeFirebase(std::move(onInitializeFirebaseComplete));
}

void UserController::InitializeFirebase(std::function<void(bool)> /*onInitializeFirebaseComplete*/) {
  _logController.Log(VexoLogLevels::Warning, "Checking Firebase Dependencies!");
}

void UserController::StopUpdateTokenCoroutine() {
  // The handle is emptied after the stop, so a second call finds nothing to stop.
  if (_updateTokenCoroutine) StopCoroutine(_updateTokenCoroutine);
  _updateTokenCoroutine.Reset();
}

}  // namespace orvane
