/*
 * Loads small registered scenes in a headless world and checks what exists afterwards and in which
 * order callbacks and events arrive. Announcer components and event subscribers write into one
 * list, which makes their relative order visible. The components are created inside scene builders
 * and have no link to the fixture, so they reach its list through g_events, which must be set
 * before a scene is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

std::vector<std::string>* g_events = nullptr;

struct Announcer : Component {
  void Awake() override { g_events->push_back("Awake " + GetGameObject()->GetName()); }
  void Start() override { g_events->push_back("Start " + GetGameObject()->GetName()); }
  void OnDestroy() override { g_events->push_back("OnDestroy " + GetGameObject()->GetName()); }
};

class SceneTest : public ::testing::Test {
 protected:
  // The registry outlives each test, so repeating these registrations simply replaces the same two
  // entries.
  void SetUp() override {
    g_events = &events;
    SceneManager::Register("SceneOne", [](const Scene&) { GameObject::Create("One")->AddComponent<Announcer>(); });
    SceneManager::Register("SceneTwo", [](const Scene&) { GameObject::Create("Two")->AddComponent<Announcer>(); });
  }
  // The world is local to the test body and is gone before this runs, so an OnDestroy raised by
  // its destruction still finds the list.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
};

TEST_F(SceneTest, SingleLoadCompletesInTheNextFrameWithNotificationsInOrder) {
  HeadlessWorld world;
  world.Engine().ActiveSceneChanged().Subscribe(
      [&](Scene from, Scene to) { events.push_back("ActiveSceneChanged " + from.name + "->" + to.name); });
  world.Engine().SceneLoaded().Subscribe([&](Scene s, LoadSceneMode) {
    events.push_back("SceneLoaded " + s.name + " frame " + std::to_string(Time::FrameCount()));
  });
  world.Engine().SceneUnloaded().Subscribe([&](Scene s) { events.push_back("SceneUnloaded " + s.name); });
  world.Step();
  // Requested in frame 1 and carried out in frame 2; until then the operation is not done and the
  // old scene stays active.
  auto op = SceneManager::LoadSceneAsync("SceneOne");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
  world.Step();  // frame 2
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  // "Untitled" holds no Announcer, so no OnDestroy comes first. Awake precedes the two load events
  // because the batch ends before they are raised, and Start follows them in the same frame.
  std::vector<std::string> expected = {"SceneUnloaded Untitled", "Awake One", "ActiveSceneChanged Untitled->SceneOne",
                                       "SceneLoaded SceneOne frame 2", "Start One"};
  EXPECT_EQ(events, expected);

  events.clear();
  SceneManager::LoadScene("SceneTwo");
  world.Step();
  // The old scene's objects are destroyed before its unload is announced, and both happen before
  // the new scene is built.
  expected = {"OnDestroy One",
              "SceneUnloaded SceneOne",
              "Awake Two",
              "ActiveSceneChanged SceneOne->SceneTwo",
              "SceneLoaded SceneTwo frame 3",
              "Start Two"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(GameObject::Find("One"), nullptr);
}

TEST_F(SceneTest, PersistentObjectSurvivesTwoLoads) {
  HeadlessWorld world;
  world.LoadScene("SceneOne");
  // Created after the load, so the object first belongs to SceneOne and would be destroyed with it
  // if it were not made persistent.
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* child = GameObject::Create("KeeperChild", keeper->GetTransform());
  DontDestroyOnLoad(child);  // applies to its root
  Ref<GameObject> ref(keeper);
  // Two loads in a row show that the persistent mark lasts beyond the first change of scene.
  world.LoadScene("SceneTwo");
  world.LoadScene("SceneOne");
  ASSERT_TRUE(ref);
  EXPECT_EQ(GameObject::Find("Keeper/KeeperChild"), child);
  EXPECT_EQ(keeper->SceneHandle(), SceneManager::kPersistentSceneHandle);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneOne");
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
  HeadlessWorld world;
  world.LoadScene("SceneOne");
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
  // The step gives a wrongly queued load the chance to run, so the check below covers more than
  // the refused request.
  world.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneOne");
  EXPECT_TRUE(world.HasLog("NoSuchScene"));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
  HeadlessWorld world;
  world.LoadScene("SceneOne");
  auto op = SceneManager::LoadSceneAsync("SceneTwo", LoadSceneMode::Additive);
  world.Step();
  EXPECT_TRUE(op->IsDone());
  // An additive load skips both the destruction of existing objects and the change of active
  // scene, so "One" and "Two" exist side by side.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneOne");
  EXPECT_NE(GameObject::Find("One"), nullptr);
  EXPECT_NE(GameObject::Find("Two"), nullptr);
}

TEST_F(SceneTest, ABuilderThatThrowsIsLoggedAndTheSceneStillLoads) {
  HeadlessWorld world;
  SceneManager::Register("Broken", [](const Scene&) {
    // Created before the throw, this object shows that a failed build is not rolled back: the
    // scene becomes active with what it has.
    GameObject::Create("Partial");
    throw std::runtime_error("scene data missing");
  });
  world.LoadScene("Broken");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Broken");
  EXPECT_NE(GameObject::Find("Partial"), nullptr);
  EXPECT_EQ(world.CountLog(LogType::Exception, "scene data missing"), 1);
}

}  // namespace
