#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/LoadingUI.h"
#include "game/core/Popup.h"
#include "game/core/PopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/SyncController.h"
#include "game/profile/User.h"
#include "game/profile/UserController.h"
#include "testing/FileEventCounter.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;
using testing_support::TempDir;
using testing_support::WorldOptions;

namespace {

// Follows the scene changes of a headless start-up with their scaled times.
struct StartupRun {
  explicit StartupRun(HeadlessWorld& w) : world(w) {
    RegisterGameScenes();
    world.Engine().ActiveSceneChanged().Subscribe([this](engine::Scene, engine::Scene to) {
      scenes.push_back(to.name);
      times.push_back(engine::Time::TimeSinceStart());
      if (to.name == GameConstants::TOKEN_SCENE_NAME_STARTER) starterTime = engine::Time::TimeSinceStart();
      if (to.name == GameConstants::TOKEN_SCENE_NAME_MENU) {
        prefsOnDiskAtMenu = engine::ReadWholeFile(world.DataDir() / "preferences.json").value_or("");
        FollowRegistry();
      }
      if (to.name == GameConstants::TOKEN_SCENE_NAME_STARTER) FollowRegistry();
    });
    engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
  }
  void FollowRegistry() {
    ControllerManager* cm = ControllerManager::Instance();
    if (!cm) return;
    if (auto* log = cm->SupportLogController.Get(); log != nullptr && log != followedLog.Get()) {
      followedLog = log;
      log->OnLineLogged.Subscribe(log, [this](const std::string& line) {
        supportLines.push_back(line);
        if (line.find("Session count: ") != std::string::npos) ReadStoredSessionCounts();
      });
    }
    if (auto* loader = cm->SceneLoadingController.Get(); loader != nullptr && loader != followedLoader.Get()) {
      followedLoader = loader;
      loader->SceneChanged.Subscribe(loader, [this](engine::Scene, engine::Scene next) {
        sceneChanged.push_back(next.name);
        sceneChangedTime = engine::Time::TimeSinceStart();
      });
    }
  }
  // The session count of both stored copies of the profile (the file and the preference store's
  // copy on disk), -1 for a copy that cannot be read.
  void ReadStoredSessionCounts() {
    const auto file = ParseUser(engine::ReadWholeFile(world.DataDir() / "current_user").value_or(""));
    storedSessionCountAtLine = file ? file->SessionCount : -1;
    const auto prefs = engine::ParseJson(engine::ReadWholeFile(world.DataDir() / "preferences.json").value_or("{}"));
    const auto copy = prefs ? ParseUser(prefs->value("current_user", std::string())) : std::nullopt;
    storedCopySessionCountAtLine = copy ? copy->SessionCount : -1;
  }
  bool ReachedMenu() const {
    return !sceneChanged.empty() && sceneChanged.back() == GameConstants::TOKEN_SCENE_NAME_MENU;
  }

  HeadlessWorld& world;
  std::vector<std::string> scenes;
  std::vector<double> times;
  std::vector<std::string> sceneChanged;
  std::vector<std::string> supportLines;
  double starterTime = -1, sceneChangedTime = -1;
  int storedSessionCountAtLine = -1, storedCopySessionCountAtLine = -1;
  std::string prefsOnDiskAtMenu;
  engine::Ref<SupportLogController> followedLog;
  engine::Ref<SceneLoadingController> followedLoader;
};

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const auto& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

TEST(StartupTest, TheWholeStartUpReachesTheMenuWithItsTimings) {
  HeadlessWorld world;
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  EXPECT_EQ(run.scenes, (std::vector<std::string>{"GameLoaderScene", "StarterScene", "EmptyScene", "MenuScene"}));
  // Two frames, the asset unload (one frame), 0.25 s and the 0.5 s fade before "EmptyScene".
  const double frame = 1.0 / 60.0;
  EXPECT_GE(run.times[2] - run.starterTime, 3 * frame + 0.25 + 0.5 - 1e-6);
  EXPECT_LT(run.times[2] - run.starterTime, 6 * frame + 0.25 + 0.5 + 1e-6);
  // "EmptyScene", one frame, then the menu; the fade out ends 0.5 s later with SceneChanged.
  EXPECT_NEAR(run.times[3] - run.times[2], 2 * frame, 1e-6);
  EXPECT_NEAR(run.sceneChangedTime - run.times[3], 0.5, 2 * frame);
  EXPECT_EQ(run.sceneChanged, (std::vector<std::string>{"MenuScene"}));
  // The version is recorded, and flushed to disk before the menu loads.
  EXPECT_EQ(engine::Preferences::GetString("LastUpdateVersion"), engine::Application::Version());
  EXPECT_EQ(engine::Preferences::GetInt("LastUpdateTimestamp"), 1767225600);
  EXPECT_NE(run.prefsOnDiskAtMenu.find("LastUpdateVersion"), std::string::npos);
  EXPECT_EQ(CountContaining(run.supportLines, "INFO [StarterSceneController] " + std::string(80, '-')), 1);
  EXPECT_EQ(CountContaining(run.supportLines, "Session count: 1"), 1);
  EXPECT_EQ(run.storedSessionCountAtLine, 1) << "the count is stored before it is printed";
  EXPECT_EQ(run.storedCopySessionCountAtLine, 1);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_FALSE(engine::Application::RunInBackground());
  EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kNeverSleep);
}

// The generator's state the moment the starter scene has loaded (the registry has woken, nothing
// has drawn from it yet), and the local clock's milliseconds then.
struct SeedAtStart {
  engine::Rng::State state{};
  std::int64_t localMs = -1;
  std::string nickname;
};

SeedAtStart StartAndCatchTheSeed(WorldOptions options, std::int32_t localOffsetSeconds) {
  HeadlessWorld world(options);
  world.Clock().SetFixedOffset(localOffsetSeconds);
  SeedAtStart seen;
  world.Engine().SceneLoaded().Subscribe([&](engine::Scene scene, engine::LoadSceneMode) {
    if (scene.name != GameConstants::TOKEN_SCENE_NAME_STARTER) return;
    seen.state = engine::Random::Global().GetState();
    seen.localMs = world.Engine().GetClock().LocalNowMilliseconds();
  });
  StartupRun run(world);
  EXPECT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  seen.nickname = ControllerManager::Instance()->UserController->GetNickname();
  return seen;
}

bool SameState(const engine::Rng::State& a, const engine::Rng::State& b) {
  return std::equal(std::begin(a.s), std::end(a.s), std::begin(b.s));
}

TEST(StartupTest, TheRandomSeedIsTheLocalClocksMillisecondsUnlessTheRunFixedOne) {
  struct Case {
    std::int64_t startUtcMs;
    std::int32_t localOffsetSeconds;
  };
  std::vector<std::string> nicknames;
  for (const Case c : {Case{1767225600437LL, 0}, Case{1767225600437LL, 3 * 3600}, Case{1767225600437LL, -5 * 3600},
                       Case{1893456000998LL, 0}, Case{1767225600000LL, 0}}) {
    SCOPED_TRACE(std::to_string(c.startUtcMs) + " offset " + std::to_string(c.localOffsetSeconds));
    const SeedAtStart seen = StartAndCatchTheSeed(WorldOptions{.startUtcMs = c.startUtcMs}, c.localOffsetSeconds);
    ASSERT_GE(seen.localMs, 0);
    const int expected = static_cast<int>(seen.localMs % 1000);
    EXPECT_TRUE(SameState(seen.state, engine::Rng(static_cast<std::uint32_t>(expected)).GetState()))
        << "not seeded with " << expected;
    nicknames.push_back(seen.nickname);
  }
  // The same milliseconds in another time zone give the same player; other milliseconds another.
  EXPECT_EQ(nicknames[0], nicknames[1]);
  EXPECT_EQ(nicknames[0], nicknames[2]);
  EXPECT_NE(nicknames[0], nicknames[3]);

  // A fixed seed holds whatever the clock says.
  std::vector<std::string> fixed;
  for (const std::int64_t startUtcMs : {1767225600437LL, 1893456000998LL}) {
    const SeedAtStart seen = StartAndCatchTheSeed(WorldOptions{.startUtcMs = startUtcMs, .fixedRandomSeed = 7u}, 0);
    EXPECT_TRUE(SameState(seen.state, engine::Rng(7).GetState())) << startUtcMs;
    fixed.push_back(seen.nickname);
  }
  EXPECT_EQ(fixed[0], fixed[1]);
}

TEST(StartupTest, AStoredNewerUpdateVersionShowsTheUpdateBlockerAtStartUp) {
  struct Case {
    int stored;  // -1: none stored
    bool blocked;
  };
  for (const Case c : {Case{-1, false}, Case{1, false}, Case{2, true}}) {
    HeadlessWorld world;
    if (c.stored >= 0) engine::Preferences::SetInt("LastReceivedUpdateVersion", c.stored);
    StartupRun run(world);
    ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600)) << c.stored;
    ConfigController* config = ControllerManager::Instance()->ConfigController.Get();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->IsUpdateRequired, c.blocked) << c.stored;
    engine::GameObject* blocker = config->GetSceneReferences()._updateBlockerUI.Get();
    ASSERT_NE(blocker, nullptr) << "the start-up gives the configuration its blocker";
    EXPECT_EQ(blocker->ActiveInHierarchy(), c.blocked) << c.stored << ", still in the menu";
  }
}

TEST(StartupTest, TheSplashCoversTallAndWideScreensWithoutDistortion) {
  for (const engine::Vec2 screen : {engine::Vec2(1920, 1080), engine::Vec2(1080, 2400)}) {
    HeadlessWorld world;
    engine::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    StartupRun run(world);
    LoadingUI* loading = nullptr;
    ASSERT_TRUE(world.StepUntil(
        [&] {
          loading = world.Engine().FindObjectOfType<LoadingUI>();
          return loading != nullptr && loading->HasStarted();
        },
        60));
    const engine::Vec2 canvas = engine::RectLayout::GetSize(loading->GetSceneReferences()._canvas.Get());
    const engine::Vec2 splash = engine::RectLayout::GetSize(loading->GetSceneReferences()._splashImage.Get());
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    EXPECT_NEAR(splash.x / splash.y, 1080.0f / 1920.0f, 1e-3f) << "the picture keeps its shape";
    EXPECT_GE(splash.x, canvas.x - 0.01f);
    EXPECT_GE(splash.y, canvas.y - 0.01f);
    EXPECT_TRUE(std::fabs(splash.x - canvas.x) < 0.01f || std::fabs(splash.y - canvas.y) < 0.01f)
        << "it covers the screen and no more";
  }
}

TEST(StartupTest, LastUpdateVersionIsWrittenOnlyWhenTheVersionChanges) {
  TempDir dir;
  auto runOnce = [&](const std::string& version, std::int64_t startUtcMs) {
    HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string(), .startUtcMs = startUtcMs});
    engine::Application::SetVersion(version);
    StartupRun run(world);
    EXPECT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
    return std::make_pair(engine::Preferences::GetString("LastUpdateVersion"),
                          engine::Preferences::GetInt("LastUpdateTimestamp"));
  };
  EXPECT_EQ(runOnce("1.0.0", 1000000000000LL), std::make_pair(std::string("1.0.0"), 1000000000));
  EXPECT_EQ(runOnce("1.0.0", 1000500000000LL), std::make_pair(std::string("1.0.0"), 1000000000));
  EXPECT_EQ(runOnce("1.1.0", 1001000000000LL), std::make_pair(std::string("1.1.0"), 1001000000));
}

TEST(StartupTest, ASceneChangeStartedPausedStillFadesAndResetsTheTimeScale) {
  HeadlessWorld world;
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  world.SetTimeScale(0);
  ControllerManager::Instance()->SceneLoadingController->OpenScene("GameplayScene", true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  ASSERT_TRUE(world.StepUntil([&] { return run.sceneChanged.back() == "GameplayScene"; }, 300));
  EXPECT_EQ(run.scenes.back(), "GameplayScene");
  // Without the fade, SceneChanged comes in the frame the scene becomes active.
  ControllerManager::Instance()->SceneLoadingController->OpenScene("MenuScene", false);
  ASSERT_TRUE(world.StepUntil([&] { return run.sceneChanged.back() == "MenuScene"; }, 10));
  EXPECT_DOUBLE_EQ(run.sceneChangedTime, run.times.back());
}

TEST(StartupTest, RestartRunsTheStartUpAgainWithAFreshRegistry) {
  HeadlessWorld world;
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  ControllerManager* first = ControllerManager::Instance();
  engine::Ref<ControllerManager> firstRef(first);
  first->RestartGame();
  EXPECT_EQ(ControllerManager::Instance(), nullptr);  // a destroyed registry reads as unset
  run.sceneChanged.clear();
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  EXPECT_FALSE(firstRef);
  ASSERT_NE(ControllerManager::Instance(), nullptr);
  EXPECT_EQ(CountContaining(run.supportLines, "Session count: 2"), 1);
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "ControllerManager already exist!"), 0);
}

TEST(StartupTest, ASecondRegistryIsRefusedAndTheFirstStaysInCharge) {
  HeadlessWorld world;
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  ControllerManager* first = ControllerManager::Instance();
  for (int i = 0; i < 2; ++i) engine::GameObject::Create("ExtraRegistry")->AddComponent<ControllerManager>();
  EXPECT_EQ(ControllerManager::Instance(), first);
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "ControllerManager already exist!"), 2);
}

// Acts in the frame in which the scene loader, after "EmptyScene" has loaded, opens the target
// scene: `act` runs in that frame's Update, before the loader's routine; `look` in its LateUpdate,
// after the routine and before the profile's own end-of-frame save. So what `look` finds on disk
// was written by the scene change itself.
class SceneChangeProbe : public engine::Component {
 public:
  std::function<void()> act;
  std::function<void()> look;

  void Start() override { engine::SceneManager::SceneLoaded().Subscribe(this, &SceneChangeProbe::OnSceneLoaded); }
  void OnDestroy() override {
    if (engine::Engine::Current() != nullptr) {
      engine::SceneManager::SceneLoaded().Unsubscribe(this, &SceneChangeProbe::OnSceneLoaded);
    }
  }
  void Update() override {
    if (engine::Time::FrameCount() == _armedFrame && act) act();
  }
  void LateUpdate() override {
    if (engine::Time::FrameCount() == _armedFrame && look) look();
  }

 private:
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    if (scene.name == GameConstants::TOKEN_SCENE_NAME_EMPTY) _armedFrame = engine::Time::FrameCount() + 1;
  }
  std::int64_t _armedFrame = -1;
};

TEST(StartupTest, ASceneChangeWritesThePendingSaveAndFlushesThePreferencesBeforeTheNextScene) {
  HeadlessWorld world;
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  engine::GameObject* host = engine::GameObject::Create("Probe");
  engine::DontDestroyOnLoad(host);
  auto* probe = host->AddComponent<SceneChangeProbe>();
  world.Step();
  ControllerManager* registry = ControllerManager::Instance();
  auto onDisk = [&] {
    return engine::ParseJson(engine::ReadWholeFile(world.DataDir() / "preferences.json").value_or("{}")).value();
  };
  auto change = [&](const std::string& scene) {
    run.sceneChanged.clear();
    registry->SceneLoadingController->OpenScene(scene, false);
    ASSERT_TRUE(world.StepUntil([&] { return !run.sceneChanged.empty(); }, 120)) << scene;
  };

  // A preference set just before the change, with no profile save to carry it.
  bool looked = false;
  probe->act = [&] { engine::Preferences::SetString("probe", "set before the scene change"); };
  probe->look = [&] {
    looked = true;
    EXPECT_EQ(onDisk().value("probe", std::string()), "set before the scene change");
  };
  change("MenuScene");
  EXPECT_TRUE(looked);

  // A profile change just before the change: both copies are on disk before the next scene.
  looked = false;
  probe->act = [&] { registry->UserController->SetGold(4242); };
  probe->look = [&] {
    looked = true;
    EXPECT_FALSE(registry->UserController->HasPendingSave());
    auto file = ParseUser(engine::ReadWholeFile(world.DataDir() / "current_user").value_or(""));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Gold, 4242);
    EXPECT_EQ(ParseUser(onDisk().value("current_user", std::string()))->Gold, 4242);
  };
  change("MenuScene");
  EXPECT_TRUE(looked);
}

// A returning player's start writes the profile once (the session count) with one flush of the
// preference store, which carries the watch times the ads' start stamps too; the defaults the
// profile already holds (an empty tournament record) ask for no save of their own. The support
// log is read at most once.
TEST(StartupTest, AReturningPlayersStartWritesOnlyWhatChanged) {
  TempDir dir;
  // Two starts before the one counted: the second session's menu also moves the player on to the
  // starter offer, a change of its own.
  for (int start = 0; start < 2; ++start) {
    HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
    StartupRun run(world);
    ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  }
  HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
  testing_support::FileEventCounter files(dir.Path());
  ASSERT_TRUE(files.Watching());
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  EXPECT_EQ(CountContaining(run.supportLines, "Session count: 3"), 1);
  EXPECT_EQ(run.storedSessionCountAtLine, 3) << "the count is stored before it is printed";
  EXPECT_EQ(run.storedCopySessionCountAtLine, 3);
  EXPECT_EQ(files.Writes("current_user"), 1);
  EXPECT_EQ(files.Writes("preferences.json"), 1);
  EXPECT_LE(files.Reads("support.log"), 1);
  EXPECT_EQ(files.Writes("current_user.corrupt") + files.Writes("preferences.json.corrupt"), 0);
}

// The index of the first log entry of `type` holding `fragment`, -1 for none.
int FirstLog(const HeadlessWorld& world, engine::LogType type, const std::string& fragment) {
  const auto& log = world.Log();
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].type == type && log[i].message.find(fragment) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

TEST(StartupTest, TheLoaderWarnsOnceBeforeAndOnceAfterTheStarterSceneLoads) {
  HeadlessWorld world;
  int logAtStarterLoad = -1;
  world.Engine().SceneLoaded().Subscribe([&](engine::Scene scene, engine::LoadSceneMode) {
    if (scene.name == GameConstants::TOKEN_SCENE_NAME_STARTER) logAtStarterLoad = static_cast<int>(world.Log().size());
  });
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  const int loading = FirstLog(world, engine::LogType::Warning, "Starter Scene Loading!");
  const int loaded = FirstLog(world, engine::LogType::Warning, "Starter Scene Loaded!");
  ASSERT_GE(loading, 0);
  ASSERT_GE(loaded, 0);
  EXPECT_LT(loading, loaded);
  EXPECT_GE(loaded, logAtStarterLoad) << "written when the starter scene has loaded";
  // The later loads ("EmptyScene", "MenuScene") add nothing.
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "Starter Scene Loading!"), 1);
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "Starter Scene Loaded!"), 1);
}

// The warm-up plays each kind of tween once while the loading screen is up, a frame after the
// starter scene started, and reports its end.
TEST(StartupTest, TheTweenWarmUpEndsWhileTheStarterSceneIsOnScreen) {
  HeadlessWorld world;
  StartupRun run(world);
  engine::Ref<engine::Transform> sample;
  std::string sceneAtEnd;
  double endTime = -1;
  ASSERT_TRUE(world.StepUntil(
      [&] {
        if (!sample) {
          if (engine::GameObject* found = engine::GameObject::Find("TweenSample1")) sample = found->GetTransform();
        }
        if (FirstLog(world, engine::LogType::Warning, "Optimization Completed!") < 0) return false;
        sceneAtEnd = engine::SceneManager::GetActiveScene().name;
        endTime = engine::Time::TimeSinceStart();
        return true;
      },
      600));
  EXPECT_EQ(sceneAtEnd, GameConstants::TOKEN_SCENE_NAME_STARTER);
  ASSERT_TRUE(sample);
  EXPECT_FLOAT_EQ(sample->GetLocalPosition().x, 1.0f);
  EXPECT_NEAR(endTime - run.starterTime, 0.25, 4.0 / 60.0);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "Optimization Completed!"), 1);
}

// Before the menu opens the start-up has filled the loading bar, started the ads (which clears
// the marker a frozen ad left) and started the sync, which from then on follows the menu.
TEST(StartupTest, TheStartUpEndsTheLoadingBarAndStartsTheAdsAndTheSync) {
  HeadlessWorld world;
  engine::Preferences::SetInt(AdvertisementController::kAdvertisementFreezeStatusKey, 1);
  engine::Preferences::SetString(AdvertisementController::kAdvertisementFreezeAdTypeKey, "Interstitial");
  // The percentage the loading screen showed last, read every frame while it exists.
  engine::Ref<engine::Text> loadingText;
  std::string lastShown;
  auto readTheBar = [&] {
    if (!loadingText) {
      if (engine::GameObject* found = engine::GameObject::Find("LoadingText"))
        loadingText = found->GetComponent<engine::Text>();
    }
    if (loadingText) lastShown = loadingText->GetText();
  };
  bool freezeMarkerAtStarter = false;
  world.Engine().SceneLoaded().Subscribe([&](engine::Scene scene, engine::LoadSceneMode) {
    if (scene.name != GameConstants::TOKEN_SCENE_NAME_STARTER) return;
    freezeMarkerAtStarter = engine::Preferences::HasKey(AdvertisementController::kAdvertisementFreezeStatusKey);
  });
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil(
      [&] {
        readTheBar();
        return run.ReachedMenu();
      },
      600));
  EXPECT_FALSE(loadingText) << "the loading screen went with the starter scene";
  EXPECT_EQ(lastShown, "100%");
  EXPECT_TRUE(freezeMarkerAtStarter) << "the marker is still there when the start-up begins";
  EXPECT_FALSE(engine::Preferences::HasKey(AdvertisementController::kAdvertisementFreezeStatusKey));
  EXPECT_FALSE(engine::Preferences::HasKey(AdvertisementController::kAdvertisementFreezeAdTypeKey));

  // In the menu an upload asked for starts at once: it is under way or, without a session, has
  // already failed. A sync that never started would wait for the next load of the menu.
  SyncController* sync = ControllerManager::Instance()->SyncController.Get();
  ASSERT_NE(sync, nullptr);
  int failures = 0;
  sync->OnSyncFail.Subscribe([&] { ++failures; });
  sync->SyncNow();
  EXPECT_TRUE(sync->IsSyncInProgress() || failures == 1);
}

TEST(StartupTest, TheResolutionIsLoweredToThreeQuartersOnWideScreensOnly) {
  struct Case {
    int width, height;
    const char* newLine;  // nullptr: left as it is
    int newWidth, newHeight;
  };
  const Case cases[] = {
      {1920, 1080, "New Resolution width: 1440, height 810", 1440, 810},
      {1001, 1333, "New Resolution width: 750.75, height 999.75", 750, 999},
      {1000, 500, "New Resolution width: 750, height 375", 750, 375},
      {999, 2000, nullptr, 999, 2000},
  };
  HeadlessWorld world;
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    engine::Screen::SetSize(c.width, c.height);
    world.ClearLog();
    ControllerManager::Instance()->ReArrangeGameResolution();
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Original Resolution width: " + std::to_string(c.width) +
                                                       ", height " + std::to_string(c.height)),
              1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "New Resolution"), c.newLine != nullptr ? 1 : 0);
    if (c.newLine != nullptr) {
      EXPECT_TRUE(world.HasLog(c.newLine));
    }
    EXPECT_EQ(engine::Screen::Width(), c.newWidth);
    EXPECT_EQ(engine::Screen::Height(), c.newHeight);
  }
}

// A popup kind that counts the popups shown and the hides started.
class StartupTestPopup : public Popup {
 public:
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override {
    Popup::ArrangePopup(std::move(popupArgs));
    ++shown;
  }
  void OnPopupHideStarted() override { ++hides; }
  static inline int shown = 0;
  static inline int hides = 0;
};

// A scene change takes the popup on screen away at once and drops the queued ones, so nothing
// of the old scene shows in the new one.
TEST(StartupTest, ASceneChangeRemovesThePopupOnScreenAndDropsTheQueue) {
  HeadlessWorld world;
  StartupRun run(world);
  ASSERT_TRUE(world.StepUntil([&] { return run.ReachedMenu(); }, 600));
  engine::Resources::RegisterPrefab("Popups/StartupTestPopup", [](engine::GameObject& root) {
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<StartupTestPopup>();
  });
  StartupTestPopup::shown = StartupTestPopup::hides = 0;
  PopupController* popups = ControllerManager::Instance()->PopupController.Get();
  ASSERT_NE(popups, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto args = std::make_shared<PopupArgs>();
    args->PopupPrefab = "Popups/StartupTestPopup";
    popups->AddPopupToQueue(args);
  }
  world.StepSeconds(0.5);
  ASSERT_TRUE(popups->IsPopupActive());
  ASSERT_EQ(StartupTestPopup::shown, 1) << "one on screen, two queued";
  engine::GameObject* overlay = popups->GetSceneReferences()._darkImage->GetGameObject();
  ASSERT_TRUE(overlay->ActiveSelf());

  run.sceneChanged.clear();
  ControllerManager::Instance()->SceneLoadingController->OpenScene("MenuScene", true);
  ASSERT_TRUE(world.StepUntil([&] { return !run.sceneChanged.empty(); }, 300));
  world.StepSeconds(2.0);
  EXPECT_FALSE(popups->IsPopupActive());
  EXPECT_TRUE(world.Engine().FindObjectsOfType<StartupTestPopup>(true).empty());
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(StartupTestPopup::shown, 1) << "no queued popup opens in the new scene";
  EXPECT_EQ(StartupTestPopup::hides, 0) << "removed without its hide animation";
}

}  // namespace
