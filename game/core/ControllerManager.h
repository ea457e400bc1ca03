#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace orvane {

class AudienceNetworkController;
class GameCenterController;
class GooglePlayGamesController;
class UserController;
class NetworkController;
class SyncController;
class RankingController;
class TournamentController;
class GuildController;
class GuildBadgeController;
class GuildStarChestController;
class GuildTournamentController;
class ConfigController;
class SceneLoadingController;
class AudioController;
class SettingsController;
class NotificationController;
class PopupController;
class InformationTextController;
class AdvertisementController;
class OfferWallController;
class PurchaseController;
class CountryFlagController;
class TimeController;
class PlayTimeController;
class BlockPrefabController;
class SessionDataController;
class PowerUpController;
class LifeController;
class RewardController;
class ReferralController;
class RemoteNotificationController;
class TenjinController;
class AdjustController;
class AppsFlyerController;
class GameAnalyticsController;
class SubscriptionController;
class InAppOfferController;
class SpecialOfferController;
class IncrementalOfferController;
class CrownRushController;
class FreeGoldController;
class DailyRewardController;
class WheelOfFortuneController;
class PiggyBankController;
class ChatController;
class VibrationController;
class SkinController;
class PairController;
class PerformanceController;
class QuestController;
class SaveProgressController;
class SurveyController;
class SupportLogController;
class IosSupportController;
class CrossPromotionController;

// The persistent registry of the long-lived controllers. Every component takes the controllers it
// needs from ControllerManager::Instance() when it starts. The fields are set by the composition
// root that builds the starter scene; a field whose controller does not exist reads as null.
class ControllerManager : public engine::Component {
 public:
  // The registry in charge; null when none was created or its object has been destroyed.
  static ControllerManager* Instance() { return _instance.Get(); }

  // The registry's creation step runs before that of every other component.
  int ExecutionOrder() const override { return -1000; }

  // The answer of the server-time service.
  struct TimeJson {
    std::string timestamp;
  };

  std::string getServerTimeUrl;
  engine::Coroutine getServerTime;
  engine::Coroutine updateServertime;

  // The server-time fetch: one POST to the server-time service (the "time.serverUrl" setting when
  // getServerTimeUrl is empty), 3 s for the whole exchange, no retry. A good answer sets
  // TimeController's server time and (re)starts the ticker, so at most one ticker runs; a failed
  // or malformed answer changes nothing.
  engine::Routine GetServerTime();
  // The ticker: first waits, in real time, the fractional part of the unscaled time since start
  // (0 to just under 1 s), then adds one to the server time and waits one second of scaled time,
  // again and again; it stands still while the time scale is 0.
  engine::Routine UpdateServerTime();

  // Focus lost: the ticker stops. Focus regained: a new fetch starts.
  void OnApplicationFocus(bool hasFocus) override;

  // Claims the registry (or logs "ControllerManager already exist!"), switches the debug log off,
  // applies the engine settings and initialises the configuration.
  void Awake() override;
  // The application-wide engine settings: no running in the background, 60 frames per second,
  // the screen never sleeps, and the random generator seeded with the local clock's milliseconds
  // (0 to 999), or with the seed the host fixed for a reproducible run.
  void ApplyAppropriateGameSettings();
  // Loads the starter scene anew and destroys this registry, so the whole start-up runs again.
  void RestartGame();
  // Renders at three quarters of a screen that is at least 1000 pixels wide.
  void ReArrangeGameResolution();

  engine::Ref<orvane::AudienceNetworkController> AudienceNetworkController;
  engine::Ref<orvane::GameCenterController> GameCenterController;
  engine::Ref<orvane::GooglePlayGamesController> GooglePlayGamesController;
  engine::Ref<orvane::UserController> UserController;
  engine::Ref<orvane::NetworkController> NetworkController;
  engine::Ref<orvane::SyncController> SyncController;
  engine::Ref<orvane::RankingController> RankingController;
  engine::Ref<orvane::TournamentController> TournamentController;
  engine::Ref<orvane::GuildController> GuildController;
  engine::Ref<orvane::GuildBadgeController> GuildBadgeController;
  engine::Ref<orvane::GuildStarChestController> GuildStarChestController;
  engine::Ref<orvane::GuildTournamentController> GuildTournamentController;
  engine::Ref<orvane::ConfigController> ConfigController;
  engine::Ref<orvane::SceneLoadingController> SceneLoadingController;
  engine::Ref<orvane::AudioController> AudioController;
  engine::Ref<orvane::SettingsController> SettingsController;
  engine::Ref<orvane::NotificationController> NotificationController;
  engine::Ref<orvane::PopupController> PopupController;
  engine::Ref<orvane::InformationTextController> InformationTextController;
  engine::Ref<orvane::AdvertisementController> AdvertisementController;
  engine::Ref<orvane::OfferWallController> OfferWallController;
  engine::Ref<orvane::PurchaseController> PurchaseController;
  engine::Ref<orvane::CountryFlagController> CountryFlagController;
  engine::Ref<orvane::TimeController> TimeController;
  engine::Ref<orvane::PlayTimeController> PlayTimeController;
  engine::Ref<orvane::BlockPrefabController> BlockPrefabController;
  engine::Ref<orvane::SessionDataController> SessionDataController;
  engine::Ref<orvane::PowerUpController> PowerUpController;
  engine::Ref<orvane::LifeController> LifeController;
  engine::Ref<orvane::RewardController> RewardController;
  engine::Ref<orvane::ReferralController> ReferralController;
  engine::Ref<orvane::RemoteNotificationController> RemoteNotificationController;
  engine::Ref<orvane::TenjinController> TenjinController;
  engine::Ref<orvane::AdjustController> AdjustController;
  engine::Ref<orvane::AppsFlyerController> AppsFlyerController;
  engine::Ref<orvane::GameAnalyticsController> GameAnalyticsController;
  engine::Ref<orvane::SubscriptionController> SubscriptionController;
  engine::Ref<orvane::InAppOfferController> InAppOfferController;
  engine::Ref<orvane::SpecialOfferController> SpecialOfferController;
  engine::Ref<orvane::IncrementalOfferController> IncrementalOfferController;
  engine::Ref<orvane::CrownRushController> CrownRushController;
  engine::Ref<orvane::FreeGoldController> FreeGoldController;
  engine::Ref<orvane::DailyRewardController> DailyRewardController;
  engine::Ref<orvane::WheelOfFortuneController> WheelOfFortuneController;
  engine::Ref<orvane::PiggyBankController> PiggyBankController;
  engine::Ref<orvane::ChatController> ChatController;
  engine::Ref<orvane::VibrationController> VibrationController;
  engine::Ref<orvane::SkinController> SkinController;
  engine::Ref<orvane::PairController> PairController;
  engine::Ref<orvane::PerformanceController> PerformanceController;
  engine::Ref<orvane::QuestController> QuestController;
  engine::Ref<orvane::SaveProgressController> SaveProgressController;
  engine::Ref<orvane::SurveyController> SurveyController;
  engine::Ref<orvane::SupportLogController> SupportLogController;
  engine::Ref<orvane::IosSupportController> IosSupportController;
  engine::Ref<orvane::CrossPromotionController> CrossPromotionController;

 protected:
  // Records `registry` as the instance when none is in charge; false when another one is.
  static bool TryClaimInstance(ControllerManager* registry);

 private:
  static inline engine::Ref<ControllerManager> _instance;
};

ORVANE_JSON(ControllerManager::TimeJson, timestamp)

}  // namespace orvane
