// The shipped game played by the scripted player while the backend answers every upload late:
// the profile's progress never goes back, no level is played twice and no scene changes under a
// level in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "testing/BackendTestSupport.h"
#include "testing/LevelCoursePlayer.h"
#include "testing/ShippedGame.h"

namespace {

using namespace orvane;
using testing_support::BackendScript;

constexpr const char* kUpdate = "/app/updateUserData";
constexpr double kHoldSeconds = 30.0;

// Holds the backend's answers for at least 30 s of game time (letting them go while a level is in
// play), asks for an upload whenever the menu is on screen, and watches the profile's level and
// the scene changes every frame.
class LateBackendWatch : public engine::Component {
 public:
  testing_support::FakeBackend* backend = nullptr;
  std::size_t requestsSeen = 0;
  double heldSince = -1;
  int released = 0;
  int highestLevel = 0;
  std::vector<std::string> levelDrops;
  // Scene changes begun while a level was in play (by the level then played).
  std::vector<int> changesInPlay;
  bool wasChanging = false;

  void Update() override {
    ControllerManager* registry = ControllerManager::Instance();
    UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
    SyncController* sync = registry != nullptr ? registry->SyncController.Get() : nullptr;
    if (user == nullptr || sync == nullptr) return;
    const double now = engine::Time::UnscaledTime();
    const bool inPlay = engine::SceneManager::GetActiveScene().name == GameConstants::TOKEN_SCENE_NAME_GAMEPLAY;
    const GamePlaySceneController* course = engine::Engine::Instance().FindObjectOfType<GamePlaySceneController>();
    const bool levelInPlay = inPlay && course != nullptr && course->CurrentState == GameStates::InGame;
    SceneLoadingController* loader = registry->SceneLoadingController.Get();
    const bool changing = loader != nullptr && loader->IsChangingScene();
    if (changing && !wasChanging && levelInPlay) changesInPlay.push_back(user->GetUserLevel());
    wasChanging = changing;
    if (const std::size_t requests = backend->RequestCount(kUpdate); requests > requestsSeen) {
      requestsSeen = requests;
      heldSince = now;
    }
    // Held at least 30 s, and let go while a level is being played, so the merge lands mid-level.
    if (heldSince >= 0 && now - heldSince >= kHoldSeconds && levelInPlay && !changing &&
        backend->HeldAnswerCount() > 0) {
      backend->ReleaseHeldAnswers();
      heldSince = -1;
      ++released;
    }
    if (!inPlay && !sync->IsSyncInProgress()) sync->SyncNow();

    const int level = user->GetUserLevel();
    if (level < highestLevel) {
      levelDrops.push_back(std::to_string(highestLevel) + " -> " + std::to_string(level));
    }
    highestLevel = std::max(highestLevel, level);
  }
};

int StoredLevel(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / "current_user");
  std::stringstream text;
  text << in.rdbuf();
  const engine::Json stored = engine::ParseJson(text.str()).value_or(engine::Json(nullptr));
  return stored.is_object() ? stored.value("Level", 0) : 0;
}

TEST(SyncDuringPlayTest, UploadsAnsweredLateNeverUndoTheLevelsPlayedMeanwhile) {
  testing_support::FakeBackend backend(testing_support::kPepper, testing_support::kAdminKey);
  ASSERT_TRUE(backend.Start());
  testing_support::UseBackend(backend);
  engine::Settings::Override("testing.sessionToken", testing_support::kToken);
  // The backend's copy holds gold from another device, so the first answer differs from what was sent.
  backend.SetProfile(testing_support::kToken, engine::Json{{"gold", 777}});
  BackendScript late;
  late.held = true;
  backend.ScriptAlways(kUpdate, late);

  testing_support::WorldOptions options;
  options.seed = 3;
  testing_support::ShippedGame game(options);
  ASSERT_TRUE(game.Start());
  // The hold is on the game's clock; the client's own time-out (real time) must not end it first,
  // however slowly this machine runs the frames.
  ControllerManager::Instance()->ConfigController->Timeout = 3600;
  engine::GameObject* go = engine::GameObject::Create("LateBackendWatch");
  engine::DontDestroyOnLoad(go);
  LateBackendWatch* watch = go->AddComponent<LateBackendWatch>();
  watch->backend = &backend;

  // The scripted player of `orvane --autoplay`: a won level leads to the next, a lost one is played
  // again.
  testing_support::LevelCoursePlayer::Script script;
  script.afterWin = testing_support::LevelCoursePlayer::LevelEndChoice::Next;
  script.afterLoss = testing_support::LevelCoursePlayer::LevelEndChoice::Replay;
  testing_support::LevelCoursePlayer player(game.World(), script);
  std::vector<int> won;
  int storedLevel = StoredLevel(game.World().DataDir());
  for (int attempt = 0; attempt < 6; ++attempt) {
    const auto result = player.PlayAttempt();
    ASSERT_TRUE(result.has_value()) << "attempt " << attempt << " could not enter its level";
    EXPECT_TRUE(result->finished) << "level " << result->level << " was left before its end";
    EXPECT_TRUE(std::find(won.begin(), won.end(), result->level) == won.end())
        << "level " << result->level << " was won before and played again";
    if (result->won) won.push_back(result->level);
    const int stored = StoredLevel(game.World().DataDir());
    EXPECT_GE(stored, storedLevel) << "the stored level went back after level " << result->level;
    storedLevel = std::max(storedLevel, stored);
  }
  backend.ReleaseHeldAnswers();
  EXPECT_TRUE(watch->changesInPlay.empty()) << "a scene change began during level " << watch->changesInPlay.front();
  EXPECT_TRUE(watch->levelDrops.empty()) << "the profile's level went back: " << watch->levelDrops.front();
  EXPECT_GE(watch->released, 2) << "too few uploads were answered while a level was in play";
  EXPECT_FALSE(won.empty());
  ControllerManager* registry = ControllerManager::Instance();
  EXPECT_GE(registry->UserController->GetGold(), 777) << "the backend's gold was merged";
  engine::Settings::ClearOverrides();
}

}  // namespace
