/*
 * Turns the user id into an encrypted hex id, which both the survey page address and the status
 * request carry. A status answer comes back to OnSurveyGetAssessment, which pays the reward at
 * most once by the profile's completed flag and then raises the event. Start has to run first,
 * since it fetches the user and network controllers; without them nothing is opened or requested.
 */
#include "game/monetisation/SurveyController.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Cipher.h"
#include "engine/text/Hex.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "platform/device/SystemActions.h"

namespace orvane {

void SurveyController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _networkController = registry->NetworkController;
  }
  ReadKeys();
}

void SurveyController::ReadKeys() {
  _apiKey = engine::Settings::GetString(std::string(kApiKeySetting));
  _randomAesKey = engine::Settings::GetString(std::string(kSurveyKeySetting));
}

void SurveyController::OpenSurvey() {
  const UserController* user = _userController.Get();
  const std::string userId = user != nullptr ? user->GetUserId() : std::string();
  if (userId.empty()) {
    engine::Debug::LogWarning("SurveyController: no user id; the survey is not opened");
    return;
  }
  ReadKeys();
  const std::string hexId = GetHexUserId(userId);
  const std::string page = engine::Settings::GetString(std::string(kPageUrlSetting));
  if (hexId.empty() || page.empty()) {
    engine::Debug::LogWarning("SurveyController: the survey page or key is not set; the survey is not opened");
    return;
  }
  // The id is appended with its own question mark, so the page setting must hold an address
  // without a query string.
  platform::SystemActions::Current().OpenUrl(page + "?playerid=" + hexId);
}

void SurveyController::CheckSurveyRewards() {
  const UserController* user = _userController.Get();
  const std::string userId = user != nullptr ? user->GetUserId() : std::string();
  NetworkController* network = _networkController.Get();
  ReadKeys();
  // The empty id is caught before encryption because its cipher text is a full padding block of 32
  // hex digits, which the emptiness test below would let through.
  const std::string hexId = userId.empty() ? std::string() : GetHexUserId(userId);
  if (hexId.empty() || network == nullptr) {
    engine::Debug::LogWarning("SurveyController: no user id or survey key; the survey is not checked");
    VexoActionExtension::SafeInvoke(OnSurveyAssessmentResponseReceived, false, 0);
    return;
  }
  // The answer arrives later, so the callback holds a Ref and does nothing if the controller is
  // gone by then.
  engine::Ref<SurveyController> self(this);
  network->SurveyGetAssessmentRequest(hexId, _apiKey, [self](const SurveyGetAssessmentResponseDTO& answer) {
    if (SurveyController* survey = self.Get()) survey->OnSurveyGetAssessment(answer);
  });
}

std::string SurveyController::GetHexUserId(const std::string& userId) const {
  // The setting as it is now, so a changed key takes effect at once.
  return ConvertByteArrayToHexString(Encrypt(userId, engine::Settings::GetString(std::string(kSurveyKeySetting))));
}

std::string SurveyController::Encrypt(std::string_view data, std::string_view key) {
  // A refused key becomes an empty string, which stays empty in hex and stops both callers.
  return engine::Aes256EcbEncrypt(key, data).value_or(std::string());
}

std::string SurveyController::ConvertByteArrayToHexString(std::string_view bytes) {
  return engine::ToHex(bytes, engine::HexDigits::Lower);
}

void SurveyController::OnSurveyGetAssessment(const SurveyGetAssessmentResponseDTO& response) {
  bool completed = false;
  std::int32_t completedAt = 0;
  // This is the code inside the answer's body. With any other code the data is not read, so a body
  // saying completed at 9 is still raised as (false, 0).
  if (response.code == kSuccessCode) {
    completedAt = response.data.completed_at;
    completed = response.data.completed;
    UserController* user = _userController.Get();
    // The profile flag makes the payment single: with 5 gold, a first completed answer gives 205
    // and a second leaves 205.
    if (completed && user != nullptr && !user->GetIsSurveyCompleted()) {
      user->SetIsSurveyCompleted(true);
      user->AddGold(kSurveyRewardGold);
    }
  }
  // Raised outside the branches, so listeners also hear of failures and of completions already
  // paid.
  VexoActionExtension::SafeInvoke(OnSurveyAssessmentResponseReceived, completed, completedAt);
}

}  // namespace orvane
