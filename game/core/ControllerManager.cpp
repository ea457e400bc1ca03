/*
 * Starts the game's registry of controllers and keeps the server time running. Awake claims the
 * single instance, starts the first fetch, applies the engine settings and initialises the
 * configuration. A successful GetServerTime hands the seconds to TimeController and starts
 * UpdateServerTime, which counts on from there. Losing focus stops that count and regaining it
 * fetches anew, so updateServertime is the handle shared by the fetch and the focus handler.
 */
#include "game/core/ControllerManager.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "game/core/ConfigController.h"
#include "game/core/GameConstants.h"
#include "game/core/TimeController.h"
#include "game/core/VexoLogController.h"

namespace orvane {
namespace {
constexpr const char* kServerTimePath = "/common/getSystemTime";
constexpr double kServerTimeTimeoutSeconds = 3.0;
}  // namespace

// A reference to a destroyed registry reads as null, so a new registry can claim the place after
// RestartGame.
bool ControllerManager::TryClaimInstance(ControllerManager* registry) {
  if (_instance.Get() != nullptr) return false;
  _instance = engine::Ref<ControllerManager>(registry);
  return true;
}

void ControllerManager::Awake() {
  if (TryClaimInstance(this)) {
    engine::DontDestroyOnLoad(GetGameObject());
    getServerTime = StartCoroutine(GetServerTime());
  } else {
    engine::Debug::LogError("ControllerManager already exist!");
  }
  VexoLogController::IsLoggingEnabled = false;
  ApplyAppropriateGameSettings();
  // Inside this class the plain name ConfigController means the field, so the type needs its
  // namespace. The early execution order lets other components find the configuration initialised
  // in their own Awake.
  if (orvane::ConfigController* config = ConfigController.Get()) config->Init();
}

void ControllerManager::ApplyAppropriateGameSettings() {
  engine::Application::SetRunInBackground(false);
  engine::Application::SetTargetFrameRate(60);
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  // A run the host made reproducible (a fixed seed) keeps its seed, so the clock cannot undo it.
  if (const std::optional<std::uint32_t> fixed = engine::Application::FixedRandomSeed()) {
    engine::Random::InitState(static_cast<int>(*fixed));
    return;
  }
  const std::int64_t localMs = engine::Engine::Instance().GetClock().LocalNowMilliseconds();
  // The remainder of a negative number is negative in C++, so adding 1000 and reducing again keeps
  // the seed in 0 to 999: -1 gives 999, and 1767225600123 gives 123.
  engine::Random::InitState(static_cast<int>(((localMs % 1000) + 1000) % 1000));
}

void ControllerManager::RestartGame() {
  engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_STARTER));
  // The registry survives scene changes, so loading alone would leave it in charge and the new
  // one's claim would fail.
  engine::Destroy(GetGameObject());
}

void ControllerManager::ReArrangeGameResolution() {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  engine::Debug::Log(engine::Format("Original Resolution width: {0}, height {1}", width, height));
  if (width < 1000) return;
  const double newWidth = 0.75 * width;
  const double newHeight = 0.75 * height;
  engine::Debug::Log(engine::Format("New Resolution width: {0}, height {1}", newWidth, newHeight));
  // The casts drop fractions: a width of 1125 becomes 843.75 and is set as 843. A width of 999
  // never gets here.
  engine::Screen::SetResolution(static_cast<int>(newWidth), static_cast<int>(newHeight), true);
}

engine::Routine ControllerManager::GetServerTime() {
  if (getServerTimeUrl.empty()) {
    std::string base = engine::Settings::GetString("time.serverUrl");
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are removed first because the path brings its own. The result is kept, so
    // later fetches do not read the setting again.
    getServerTimeUrl = base + kServerTimePath;
  }
  engine::HttpRequest request = engine::HttpRequest::Post(getServerTimeUrl);
  request.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  request.timeoutSeconds = kServerTimeTimeoutSeconds;
  engine::HttpExchangePtr exchange = engine::HttpClient::Instance().Send(std::move(request));
  co_await exchange->Operation();

  const engine::HttpResponse& response = exchange->Response();
  if (!response.IsSuccess()) {
    engine::Debug::LogWarning(std::string("Server time could not be fetched: ") + engine::ToString(response.outcome) +
                              (response.statusCode != 0 ? " " + std::to_string(response.statusCode) : std::string()));
    co_return;
  }
  std::optional<TimeJson> answer = engine::FromJson<TimeJson>(response.body);
  // An unreadable body and a timestamp that is no 32-bit number both end up as an empty value, so
  // one check covers them.
  std::optional<std::int32_t> seconds = answer ? engine::ParseInt32(answer->timestamp) : std::nullopt;
  if (!seconds) {
    engine::Debug::LogWarning("Server time answer is not understood; the server time stays as it was");
    co_return;
  }
  // Looked up after the wait, as the controller may have gone while the request was under way.
  orvane::TimeController* timeController = TimeController.Get();
  if (timeController == nullptr) {
    engine::Debug::LogWarning("Server time fetched without a TimeController to keep it");
    co_return;
  }
  timeController->SetServerTime(*seconds);
  // Fetches can overlap, for example one from Awake and one from a focus change. Without this stop
  // each would leave a ticker behind and the time would run at double speed.
  StopCoroutine(updateServertime);
  updateServertime = StartCoroutine(UpdateServerTime());
}

engine::Routine ControllerManager::UpdateServerTime() {
  const double unscaled = engine::Time::UnscaledTime();
  // At an unscaled time of 12.3 s this waits 0.3 s.
  co_await engine::WaitForSecondsRealtime{unscaled - std::floor(unscaled)};
  while (true) {
    if (orvane::TimeController* timeController = TimeController.Get()) {
      // Adding in 64 bits avoids signed overflow: after 2147483647 the casts wrap to -2147483648.
      const auto next = static_cast<std::int64_t>(timeController->GetServerTime()) + 1;
      timeController->SetServerTime(static_cast<std::int32_t>(static_cast<std::uint32_t>(next)));
    }
    // Stands outside the null check so that the loop still yields when there is no TimeController;
    // otherwise it would spin without end.
    co_await engine::WaitForSeconds{1.0};
  }
}

void ControllerManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    StopCoroutine(updateServertime);
    return;
  }
  // Counting resumes only when this fetch succeeds; until then the server time keeps its last
  // value.
  StartCoroutine(GetServerTime());
}

}  // namespace orvane
