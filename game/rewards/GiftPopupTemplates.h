#pragma once
#include "game/rewards/WheelOfFortuneSpinController.h"

namespace orvane {

// The templates of the daily gifts' popups (prefabs registered by name): the daily chest, the
// lucky wheel, the quest chest and the piggy bank's purchase screen.
struct GiftPopupTemplates {
  static constexpr const char* kDailyRewardPopup = "Popups/DailyRewardPopup";
  static constexpr const char* kWheelOfFortunePopup = "Popups/WheelOfFortunePopup";
  static constexpr const char* kQuestRewardPopup = "Popups/QuestRewardPopup";
  static constexpr const char* kPiggyBankPopup = "Popups/PiggyBankPopup";
  static constexpr const char* kFlyingChestRewardPopup = "Popups/FlyingChestRewardPopup";

  // The wheel's spin as laid out in its popup: 12 degrees a fixed step at full speed (600 degrees a
  // second at the engine's 50 steps), from 0.6 to full speed in 20 steps, two or three extra turns
  // after the stop press, slowing along an ease-in-out curve to a twentieth of the speed; the
  // pointer tilts up to 25 degrees and follows at 20 per second.
  static WheelOfFortuneSpinController::Settings WheelSpinSettings();

  // Registers every template; calling it again registers them anew.
  static void Register();
};

}  // namespace orvane
