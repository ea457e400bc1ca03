/*
 * Builds the table of debug buttons and fields whose actions call into the running game's
 * controllers. Each action looks its controller up when it is used, so the table holds no
 * controller pointers and can be built before the game has started. An action answers with an
 * empty string when it went through and otherwise with the reason it did nothing. Clearing the
 * user is the longest path: it goes through the guild, the backend and the local data by
 * callbacks, each step starting only when the one before has succeeded.
 */
#include "game/debug/SROptions.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/VexoATTExtension.h"
#include "game/core/VexoLocalNotificationController.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/CrossPromotionController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/PairMatchPacks.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"
#include "game/teams/GuildController.h"

namespace orvane {

namespace {

// Kept apart from Missing, which names a single absent controller; this one says that the registry
// itself does not exist.
const char* const kNoRegistry = "the game has not started (no controller registry)";

// The registry's controller of the given member, or null.
template <class T>
T* Registered(engine::Ref<T> ControllerManager::*member) {
  ControllerManager* registry = ControllerManager::Instance();
  // A missing registry and an empty registry slot both come out as null, so callers need only one
  // check.
  return registry != nullptr ? (registry->*member).Get() : nullptr;
}

// Missing("user controller") gives "no user controller in this run".
std::string Missing(const char* what) { return std::string("no ") + what + " in this run"; }

GamePlaySceneController* PlayedLevel() {
  engine::Engine* e = engine::Engine::Current();
  // Searched for on each press and not stored, so a level controller from an earlier scene is
  // never used by mistake.
  return e != nullptr ? e->FindObjectOfType<GamePlaySceneController>() : nullptr;
}

// Adds every pack value from None up to `last` (a held pack is skipped by the inventory).
void AddPacksUpTo(UserController& user, PairMatchPacks last) {
  for (const auto& [pack, name] : engine::kEnumMembers<PairMatchPacks>) {
    // Stops at the first larger value, which relies on the enum table being in ascending order.
    // The value equal to `last` is still added.
    if (static_cast<int>(pack) > static_cast<int>(last)) break;
    user.AddPairMatchPackToPairMatchPackInventory(pack);
  }
}

std::string ClearAllPacks() {
  UserController* user = Registered(&ControllerManager::UserController);
  if (user == nullptr) return Missing("user controller");
  // Replaces the whole inventory, so the last earned pack and the level progress must be reset
  // with it; otherwise they would still describe packs the user no longer holds. "Unlock Until
  // Target Pack" also uses this as its first step.
  user->SetPairMatchPackInventory({PairMatchPacks::Default});
  user->SetLastEarnedPairMatchPack(PairMatchPacks::Default);
  user->ResetPairMatchPackLevelProgress();
  return {};
}

std::string LogCurrentAB() {
  UserController* user = Registered(&ControllerManager::UserController);
  if (user == nullptr) return Missing("user controller");
  engine::Debug::LogWarning("-------------- Current AB -> " + std::to_string(user->GetAdaptiveBannerLatestABStatus()));
  return {};
}

std::string SetAB(int status) {
  UserController* user = Registered(&ControllerManager::UserController);
  if (user == nullptr) return Missing("user controller");
  user->SetAdaptiveBannerLatestABStatus(status);
  // Logs the status by reading it back from the user controller, so the log shows the stored
  // value. Its answer serves as this function's own.
  return LogCurrentAB();
}

std::string DecreaseSeconds(int seconds) {
  GamePlaySceneController* level = PlayedLevel();
  if (level == nullptr) return "no level is being played";
  level->DecreaseCountdownSeconds(seconds, false);
  return {};
}

// A button that needs the user controller.
DebugEntry UserButton(std::string category, std::string name, int sort, std::function<void(UserController&)> act) {
  DebugEntry e{std::move(category), std::move(name), sort, DebugEntry::Kind::Button, {}, {}, {}};
  // The action is moved into the closure, so the entry owns it for as long as it exists. The null
  // check comes before the call, which lets `act` take a plain reference.
  e.press = [act = std::move(act)]() -> std::string {
    UserController* user = Registered(&ControllerManager::UserController);
    if (user == nullptr) return Missing("user controller");
    act(*user);
    return {};
  };
  return e;
}

// The category is fixed to "User" although the action works on the life controller, so these
// buttons are grouped with the user's other entries.
DebugEntry LifeButton(std::string name, int sort, std::function<void(LifeController&)> act) {
  DebugEntry e{"User", std::move(name), sort, DebugEntry::Kind::Button, {}, {}, {}};
  e.press = [act = std::move(act)]() -> std::string {
    LifeController* life = Registered(&ControllerManager::LifeController);
    if (life == nullptr) return Missing("life controller");
    act(*life);
    return {};
  };
  return e;
}

DebugEntry Button(std::string category, std::string name, int sort, std::function<std::string()> press) {
  // For actions that work out their own answer, such as those that need another controller or more
  // than one. The two empty members are read and write, which a button does not use.
  return DebugEntry{std::move(category), std::move(name), sort, DebugEntry::Kind::Button, std::move(press), {}, {}};
}

// A field of the user controller: read and write through its getter and setter.
DebugEntry UserField(std::string name, int sort, DebugEntry::Kind kind, std::function<int(const UserController&)> get,
                     std::function<void(UserController&, int)> set) {
  DebugEntry e{"User", std::move(name), sort, kind, {}, {}, {}};
  e.read = [get = std::move(get)] {
    const UserController* user = Registered(&ControllerManager::UserController);
    // A read has no way to report a reason, so without a user controller the field shows 0, or
    // "false" for a yes/no field. The write below does report it.
    return user != nullptr ? get(*user) : 0;
  };
  e.write = [set = std::move(set)](int value) -> std::string {
    UserController* user = Registered(&ControllerManager::UserController);
    if (user == nullptr) return Missing("user controller");
    set(*user, value);
    return {};
  };
  return e;
}

std::string OpenScene(const std::string& name, bool fade) {
  SceneLoadingController* loader = Registered(&ControllerManager::SceneLoadingController);
  // Answers with a reason instead of failing, so a button can return this call's result directly
  // as its own.
  if (loader == nullptr) return Missing("scene loader");
  loader->OpenScene(name, fade);
  return {};
}

// Steps 2 to 4 of the clear-user sequence: the backend's deletion, then the local data.
void DeleteUser() {
  // Returns nothing because it may run from the guild callback, after the button has already given
  // its answer. Failures therefore go to the log.
  NetworkController* network = Registered(&ControllerManager::NetworkController);
  if (network == nullptr) {
    engine::Debug::LogError("------> Cant Delete User!");
    return;
  }
  // The local data is touched only inside this callback. Wiping it before the backend agrees would
  // leave an account there that the device has already forgotten.
  network->DeleteUserDataRequest([](const BaseResponseDTO& answer) {
    if (answer.serverReturnCode != static_cast<std::int32_t>(ReturnCodes::OK)) {
      engine::Debug::LogError("------> Cant Delete User!");
      return;
    }
    engine::Preferences::DeleteAll();
    // Writes the deletion out at once, so the old preferences do not come back if the game is
    // closed before the next save.
    engine::Preferences::Save();
    // The file need not exist, for example when no progress was ever stored, so it is checked for
    // before the delete.
    if (engine::PersistentFiles::Exists("current_progress")) engine::PersistentFiles::Delete("current_progress");
    // Looked up again here because the answer can arrive much later, when a pointer taken before
    // the request might no longer be valid.
    if (UserController* user = Registered(&ControllerManager::UserController)) user->ClearUser();
    // Comes last, so the menu opens on the cleared user. Nobody is waiting for the answer by now,
    // so it is dropped.
    OpenScene("MenuScene", true);
  });
}

}  // namespace

SROptions& SROptions::Current() {
  // Built on the first call, which avoids any dependence on the order in which global objects are
  // set up. It lives until the program ends, so pointers to its entries can be kept by the panel
  // model and by queued requests.
  static SROptions options;
  return options;
}

// The exception passes through the button's press function to whoever called it. That button's
// lambda has no return statement, which works only because this always throws.
void SROptions::CrashGame() { throw std::runtime_error("Test Crash"); }

std::string SROptions::ClearUser() {
  // Checked first because DeleteUser could only log the problem, while this gives the caller a
  // reason to show.
  if (ControllerManager::Instance() == nullptr) return kNoRegistry;
  GuildController* guild = Registered(&ControllerManager::GuildController);
  UserController* user = Registered(&ControllerManager::UserController);
  // If either controller is missing or the user is in no guild, there is nothing to leave and the
  // deletion starts directly.
  if (guild != nullptr && user != nullptr && guild->IsUserJoinedGuild()) {
    // The guild data can be absent even for a joined user, so it is tested before the id is read
    // from it.
    const std::string guildId = user->GetGuildData() ? user->GetGuildData()->guildId : std::string();
    guild->LeaveGuild(guildId, [](ReturnCodes code, const std::vector<GuildInfoDTO>*) {
      // Any other code ends the sequence here: the backend is not asked to delete the user and the
      // local data stays as it is.
      if (code == ReturnCodes::OK) DeleteUser();
    });
    // An empty answer means only that the sequence has started. The guild and the backend may
    // answer later, and a refused deletion shows up in the log alone.
    return {};
  }
  DeleteUser();
  return {};
}

SROptions::SROptions() {
  using Kind = DebugEntry::Kind;
  // The order matters to the panel: categories appear in the order they first occur here, starting
  // with Game and User. Within a category the sort number decides, so "User Level" with 5 comes
  // before "User Difficulty Tier" with 12.
  _entries = {
      Button("Game", "Restart Level", 5,
             [] {
               UserController* user = Registered(&ControllerManager::UserController);
               if (user == nullptr) return Missing("user controller");
               // Steps back one level but not below 1: level 8 becomes 7, and level 1 stays 1. The
               // level is set before the scene opens, so the scene starts with the new value.
               user->SetUserLevel(std::max(1, user->GetUserLevel() - 1));
               return OpenScene("GameplayScene", false);
             }),
      Button("Game", "Decrease 60 Seconds", 10, [] { return DecreaseSeconds(60); }),
      Button("Game", "Decrease 180 Seconds", 20, [] { return DecreaseSeconds(180); }),
      Button("Game", "Finish Level", 30,
             []() -> std::string {
               GamePlaySceneController* level = PlayedLevel();
               if (level == nullptr) return "no level is being played";
               level->FinishGame(true);
               return {};
             }),
      UserField(
          "User Level", 5, Kind::IntegerField, [](const UserController& u) { return u.GetUserLevel(); },
          [](UserController& u, int v) { u.SetUserLevel(v); }),
      UserField(
          "User Difficulty Tier", 12, Kind::IntegerField,
          [](const UserController& u) { return u.GetUserDifficultyTier(); },
          [](UserController& u, int v) { u.SetUserDifficultyTier(v); }),
      UserButton("User", "Full Powerup", 15,
                 [](UserController& u) {
                   for (PowerUpTypes type :
                        {PowerUpTypes::Hint, PowerUpTypes::Shuffle, PowerUpTypes::ExtraTime, PowerUpTypes::Magnet}) {
                     // Adds to the amount instead of setting it, so pressing twice gives 20000
                     // more of each kind.
                     u.IncreasePowerUpAmount(type, 10000);
                   }
                 }),
      UserButton("User", "Reset Powerup", 16,
                 [](UserController& u) {
                   // A copy, because the decreases below change the user's power-ups and could
                   // disturb a loop over the live list. Each kind is lowered by exactly what is
                   // owned, so 7 goes down by 7.
                   const std::vector<PowerUpDTO> owned = u.GetPowerUpList();
                   for (const PowerUpDTO& p : owned) u.DecreasePowerUpAmount(p.powerUpType, p.powerUpAmount);
                 }),
      UserButton("User", "Add 1000 Gold", 20, [](UserController& u) { u.AddGold(1000); }),
      UserButton("User", "Reset Gold", 21, [](UserController& u) { u.SetGold(0); }),
      UserField(
          "Ads Removed", 25, Kind::YesNoField, [](const UserController& u) { return u.IsAdsRemoved() ? 1 : 0; },
          [](UserController& u, int v) { u.SetAdsRemoved(v != 0); }),
      LifeButton("Earn Life", 35, [](LifeController& l) { l.EarnLife(1); }),
      LifeButton("Loose Life", 36, [](LifeController& l) { l.LooseLife(1); }),
      LifeButton("Full Life", 37, [](LifeController& l) { l.FullLife(); }),
      LifeButton("Infinite Life", 38, [](LifeController& l) { l.InfiniteLifeWithFullLife(5); }),
      UserButton("User", "Reset Infinite Life", 39, [](UserController& u) { u.SetInfiniteLifeTimestamp(0); }),
      Button("User", "Clear User", 50, [this] { return ClearUser(); }),
      UserButton("User", "User Log ID", 65,
                 [](UserController& u) { engine::Debug::LogWarning("Ad Id -> " + u.GetAdId()); }),
      UserButton("User", "Piggy 300", 80, [](UserController& u) { u.SetPiggyBankCollectedGoldCount(300); }),
      UserButton("User", "Piggy 600", 81, [](UserController& u) { u.SetPiggyBankCollectedGoldCount(600); }),
      Button("UserABStatus", "Control Group", 1, [] { return SetAB(-1); }),
      Button("UserABStatus", "Adaptive Banner AB", 2, [] { return SetAB(1); }),
      Button("UserABStatus", "Get Current AB", 10, [] { return LogCurrentAB(); }),
      Button("Pack", "Unlock Until New Packs", 5,
             []() -> std::string {
               UserController* user = Registered(&ControllerManager::UserController);
               PairController* pairs = Registered(&ControllerManager::PairController);
               // Both controllers are checked before anything is changed, so a press either does
               // all its steps or none.
               if (user == nullptr || pairs == nullptr) return Missing("user or pair controller");
               // One below the pair controller's last pack: if that has the value 30, packs up to
               // 29 are added. Packs already held above that are not removed, since the inventory
               // is not cleared first.
               const auto last = static_cast<PairMatchPacks>(static_cast<int>(pairs->GetLastPairMatchPack()) - 1);
               AddPacksUpTo(*user, last);
               user->SetLastEarnedPairMatchPack(last);
               user->ResetPairMatchPackLevelProgress();
               return {};
             }),
      Button("Pack", "Unlock Until Next Pack", 10,
             []() -> std::string {
               UserController* user = Registered(&ControllerManager::UserController);
               PairController* pairs = Registered(&ControllerManager::PairController);
               if (user == nullptr || pairs == nullptr) return Missing("user or pair controller");
               const PairMatchPacks next = pairs->GetNextPairMatchPack(user->GetLastEarnedPairMatchPack());
               // Sets the progress one short of the next pack's offset: an offset of 20 gives 19.
               // The lower limit keeps an offset of 0 from giving -1.
               user->SetPairMatchPackLevelProgress(std::max(0, pairs->GetPairMatchPackLevelOffset(next) - 1));
               return {};
             }),
      DebugEntry{"Pack",
                 "Target Pack",
                 15,
                 Kind::PackField,
                 {},
                 [] { return static_cast<int>(PairController::TargetPackSROptions); },
                 [](int v) -> std::string {
                   // Only stores the choice in a static variable, so it works without any
                   // controller, is not part of the user's profile and is gone after a restart.
                   // "Unlock Until Target Pack" reads it later; setting it unlocks nothing.
                   PairController::TargetPackSROptions = static_cast<PairMatchPacks>(v);
                   return {};
                 }},
      Button("Pack", "Unlock Until Target Pack", 25,
             []() -> std::string {
               // Clearing first removes packs above the target that an earlier press had unlocked.
               // It also fails when there is no user controller, which is why the lookup on the
               // next line is used without a check.
               if (std::string why = ClearAllPacks(); !why.empty()) return why;
               UserController* user = Registered(&ControllerManager::UserController);
               const int target = static_cast<int>(PairController::TargetPackSROptions);
               // The target itself stays locked: target 5 unlocks up to value 4. Targets 0, 1 and
               // 2 all fall back to the default pack.
               const PairMatchPacks last =
                   target < 3 ? PairMatchPacks::Default : static_cast<PairMatchPacks>(target - 1);
               AddPacksUpTo(*user, last);
               user->SetLastEarnedPairMatchPack(last);
               user->ResetPairMatchPackLevelProgress();
               return {};
             }),
      Button("Pack", "Show Pack Reward Preview", 30,
             []() -> std::string {
               // The designed path first, then where our gameplay HUD holds the screen.
               engine::GameObject* go =
                   engine::GameObject::Find("GameplayCanvas-MatchHeight/SafeArea/EndGameUI/PackRewardUI");
               if (go == nullptr) go = engine::GameObject::Find("GameplayCanvas/SafeArea/PackRewardUI");
               PackRewardUI* screen = go != nullptr ? go->GetComponent<PackRewardUI>() : nullptr;
               // Covers both cases at once: neither path leads to an object, or the object found
               // has no such component.
               if (screen == nullptr) return "no pack reward screen in this scene";
               screen->ShowPackRewardUI(nullptr);
               return {};
             }),
      Button("Pack", "Unlock All Packs", 40,
             []() -> std::string {
               UserController* user = Registered(&ControllerManager::UserController);
               PairController* pairs = Registered(&ControllerManager::PairController);
               if (user == nullptr || pairs == nullptr) return Missing("user or pair controller");
               AddPacksUpTo(*user, kLastPairMatchPack);
               // Taken from the pair controller, while the inventory above is filled from the
               // enum's own last value. Both controllers are therefore needed even though the user
               // controller does most of the work.
               user->SetLastEarnedPairMatchPack(pairs->GetLastPairMatchPack());
               user->ResetPairMatchPackLevelProgress();
               return {};
             }),
      Button("Pack", "Clear All Packs", 45, [] { return ClearAllPacks(); }),
      Button("Ad", "Show Max Mediation Debugger", 50,
             []() -> std::string {
               engine::Debug::Log(
                   "The mediation debugger is not available: the ad mediation is not started in this build");
               // A non-empty answer, so the runner reports that the button did nothing instead of
               // printing "done".
               return "the ad mediation is not started in this build";
             }),
      Button("Ad", "Show Interstitial", 55,
             []() -> std::string {
               AdvertisementController* ads = Registered(&ControllerManager::AdvertisementController);
               // Only the controller's absence is reported here. Once the call below is made, the
               // answer is empty whatever becomes of the ad.
               if (ads == nullptr) return Missing("advertisement controller");
               ads->ShowInterstitial("");
               return {};
             }),
      Button("Ad", "Show Rewarded", 60,
             []() -> std::string {
               AdvertisementController* ads = Registered(&ControllerManager::AdvertisementController);
               if (ads == nullptr) return Missing("advertisement controller");
               ads->ShowRewardedVideo("Common");
               return {};
             }),
      Button("Ad", "Show Cross Promotion Interstitial", 65,
             []() -> std::string {
               CrossPromotionController* promo = Registered(&ControllerManager::CrossPromotionController);
               if (promo == nullptr) return Missing("cross promotion controller");
               promo->ShowCrossPromotionInterstitial();
               return {};
             }),
      Button("Ad", "Show Cross Promotion Rewarded", 70,
             []() -> std::string {
               CrossPromotionController* promo = Registered(&ControllerManager::CrossPromotionController);
               if (promo == nullptr) return Missing("cross promotion controller");
               promo->ShowCrossPromotionRewardedVideo();
               return {};
             }),
      Button("Notification", "Test Local Notification", 10,
             []() -> std::string {
               VexoLocalNotificationController* notifications = VexoLocalNotificationController::Instance();
               if (notifications == nullptr) return Missing("notification service");
               // The delay is ten seconds, which leaves time to put the game in the background
               // before the notification is due.
               const auto id = notifications->ScheduleNotification(
                   "Orvane", "❤️ Life is Full ❤️", "", std::chrono::seconds(10), "ic_stat_onesignal_default",
                   "ic_onesignal_large_icon_default", "", false);
               // A missing id means that nothing was scheduled, so it is turned into a reason; the
               // id itself is not kept.
               return id ? std::string() : "the notifications are not initialised yet";
             }),
      Button("Level", "Open Test Level", 500,
             []() -> std::string {
               UserController* user = Registered(&ControllerManager::UserController);
               if (user == nullptr) return Missing("user controller");
               AddPacksUpTo(*user, kLastPairMatchPack);
               // A fixed pack, so unlike "Unlock All Packs" this button needs no pair controller.
               user->SetLastEarnedPairMatchPack(PairMatchPacks::Pack37);
               user->ResetPairMatchPackLevelProgress();
               // Written directly with no lower limit. "Restart Level" would not keep this value:
               // from -100 it computes -101 and raises it to 1.
               user->SetUserLevel(-100);
               // The packs and the level are set before this call, so the gameplay scene finds
               // them in place when it starts. If the scene loader is missing, its reason is
               // returned, but the user changes above remain.
               return OpenScene("GameplayScene", true);
             }),
      Button("Misc", "Check ATT status on old versions", 30,
             []() -> std::string {
               // Only reads the status and logs it as a number, so it can be pressed at any time
               // without changing anything in the profile.
               engine::Debug::LogWarning("ATT Status -> " + std::to_string(VexoATTExtension::GetATTStatus()));
               return {};
             }),
      Button("Misc", "Add 249900 Star for Events", 60,
             []() -> std::string {
               GuildController* guild = Registered(&ControllerManager::GuildController);
               if (guild == nullptr) return Missing("team controller");
               // Passes null in place of a callback, so this button reports "done" once the update
               // is requested and does not learn its outcome.
               guild->UpdateEventsProgress(249900, nullptr);
               return {};
             }),
      Button("Misc", "Crash Game", 100, []() -> std::string { CrashGame(); }),
  };
}

}  // namespace orvane
