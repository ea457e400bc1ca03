#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/profile/FeatureBackendRecords.h"

namespace orvane {

class UserController;
class NetworkController;

// The outside player-assessment survey: opens the survey page in the system browser and asks the
// survey service's status API whether the player completed it; the first completion pays 200 gold
// once. The service knows the player only by the AES-256-ECB cipher text of the user id, in
// lower-case hex. A long-lived controller of the registry.
//
// The page address, the API key and the survey key are settings (never logged). While the user id
// is empty (every player in this edition) the survey is neither opened nor checked: the hex id of
// an empty id is the same padding block for every player, so one completion would pay them all. A
// check then answers (false, 0) at once.
class SurveyController : public engine::Component {
 public:
  static constexpr std::string_view kPageUrlSetting = "survey.pageUrl";
  static constexpr std::string_view kApiKeySetting = "survey.apiKey";
  static constexpr std::string_view kSurveyKeySetting = "survey.key";
  static constexpr std::int32_t kSurveyRewardGold = 200;
  static constexpr std::int32_t kSuccessCode = 200;

  // Every status answer: completed, and the completion time of the answer (0 when it failed).
  engine::Event<bool, std::int32_t> OnSurveyAssessmentResponseReceived;

  void Start() override;

  // Opens the survey page with the player's hex id.
  void OpenSurvey();
  // Asks the status API; the answer arrives through OnSurveyAssessmentResponseReceived.
  void CheckSurveyRewards();
  // The cipher text of the user id's UTF-8 bytes under the survey key, in lower-case hex; empty
  // when the survey key is not 32 bytes.
  std::string GetHexUserId(const std::string& userId) const;
  // AES-256-ECB with PKCS#7 padding; empty for a key that is not 32 bytes.
  static std::string Encrypt(std::string_view data, std::string_view key);
  static std::string ConvertByteArrayToHexString(std::string_view bytes);
  // The status answer handler.
  void OnSurveyGetAssessment(const SurveyGetAssessmentResponseDTO& response);

 private:
  // The keys are settings, read again before each use so a changed setting takes effect.
  void ReadKeys();

  engine::Ref<UserController> _userController;
  engine::Ref<NetworkController> _networkController;
  std::string _apiKey;
  std::string _randomAesKey;
};

}  // namespace orvane
