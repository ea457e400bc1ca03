#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/CrownRushTiers.h"

namespace orvane {

class SupportLogController;

// What lives for one run of the application: flags and counters handed between scenes, and the
// device's advertising identifier, asked of the platform when the controller is created. Nothing
// here is stored; every value starts again with each process. A component of the persistent
// registry, created after the registry.
class SessionDataController : public engine::Component {
 public:
  using AdvertisingIdentifierCallback = std::function<void(bool success, const std::string& identifier)>;

  // Stars handed from the level end to the menu bars. Reading returns the value and clears it.
  int GetLastQuestStarCollectAmount();
  void SetLastQuestStarCollectAmount(int amount) { _lastQuestStarCollectAmount = amount; }
  int GetLastTournamentStarCollectAmount();
  void SetLastTournamentStarCollectAmount(int amount) { _lastTournamentStarCollectAmount = amount; }

  int MapSelectedLevel = 1;
  int MainMenuShowAmount = 0;
  int GamePlayAmount = 0;
  bool ShouldLeaderboardNicknamePopupShow = true;
  bool ShouldTournamentNicknamePopupShow = true;
  bool ShouldGuildNicknamePopupShow = true;
  bool ShouldReturnMainMenuForChest = false;
  bool ShouldCrownRushWarningShow = false;
  CrownRushTiers CurrentCrownRushTier = CrownRushTiers::None;
  // The crowd runner's scene plays its endless course when it opens.
  bool CrowdRunnerEndless = false;
  // Empty until the platform has answered; users treat empty as missing.
  std::string AdvertisingIdentifier;

  // Asks the platform for the advertising identifier; the callback (may be empty) runs once with
  // the outcome: at once when the platform refuses, else when it answers.
  void GetAdvertisingIdentifier(AdvertisingIdentifierCallback onGetAdvertisingIdentifier);

  void Awake() override;

 private:
  void OnAdvertisingIdentifierAnswered(const std::string& identifier, const std::string& error);
  void SupportLog(const std::string& message);

  engine::Ref<SupportLogController> _supportLogController;
  int _lastQuestStarCollectAmount = 0;
  int _lastTournamentStarCollectAmount = 0;
  AdvertisingIdentifierCallback _onGetAdvertisingIdentifier;
};

}  // namespace orvane
