#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id, int order = 0) : id_(std::move(id)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (spawnOnUpdate) {
      spawnOnUpdate = false;
      GetGameObject()->AddComponent<Recorder>(id_ + "+child");
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool spawnOnUpdate = false;

 private:
  void Note(const char* hook) {
    if (g_calls) g_calls->push_back(id_ + "." + hook);
  }
  std::string id_;
  int order_;
};

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};

TEST_F(ObjectsTest, SceneBuildAwakensInExecutionOrderThenStartsBeforeFirstUpdate) {
  HeadlessWorld world;
  world.LoadScene("LifecycleScene", [](const Scene&) {
    GameObject::Create("B")->AddComponent<Recorder>("b", 0);
    GameObject::Create("A")->AddComponent<Recorder>("a", -100);
  });
  std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",   "a.Start",
                                       "b.Start", "a.Update",   "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(calls, expected);
}

TEST_F(ObjectsTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
  HeadlessWorld world;
  Recorder* r = GameObject::Create("A")->AddComponent<Recorder>("a");
  r->spawnOnUpdate = true;
  world.Step();
  std::vector<std::string> frame1 = {"a.Awake",       "a.OnEnable",       "a.Start",     "a.Update",
                                     "a+child.Awake", "a+child.OnEnable", "a.LateUpdate"};
  EXPECT_EQ(calls, frame1);
  calls.clear();
  world.Step();
  std::vector<std::string> frame2 = {"a+child.Start", "a.Update", "a+child.Update", "a.LateUpdate",
                                     "a+child.LateUpdate"};
  EXPECT_EQ(calls, frame2);
}

TEST_F(ObjectsTest, RefReadsNullRightAfterDestroyAndMemoryLivesToFrameEnd) {
  HeadlessWorld world;
  GameObject* go = GameObject::Create("Doomed");
  auto* child = GameObject::Create("Child", go->GetTransform());
  Recorder* r = child->AddComponent<Recorder>("c");
  Ref<GameObject> goRef(go);
  Ref<Recorder> compRef(r);
  world.Step();
  calls.clear();
  Destroy(go);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(compRef);
  EXPECT_TRUE(goRef.IsBound());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_THROW(goRef->GetName(), NullReferenceError);
  // The object still answers until the frame frees it.
  EXPECT_TRUE(go->IsDestroyed());
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  world.Step();
  EXPECT_EQ(world.Engine().Objects().size(), 0u);
}

// Destroys what it is told to when it is disabled (a hook that tears down more of the scene).
class Chain : public Component {
 public:
  Object* next = nullptr;
  void OnDisable() override {
    if (g_calls) g_calls->push_back(GetGameObject()->GetName() + ".OnDisable");
    if (next != nullptr) Destroy(next);
  }
  void OnDestroy() override {
    if (g_calls) g_calls->push_back(GetGameObject()->GetName() + ".OnDestroy");
  }
};

TEST_F(ObjectsTest, ComponentsDestroyedOnTheirOwnLeaveTheirObjectsAtFrameEndWhateverElseGoes) {
  HeadlessWorld world;
  // A keeps living and loses one component; B loses one and then goes whole in the same frame; C's
  // component is destroyed by a hook of another object's destroy.
  GameObject* a = GameObject::Create("A");
  Recorder* aDoomed = a->AddComponent<Recorder>("a1");
  a->AddComponent<Recorder>("a2");
  GameObject* b = GameObject::Create("B");
  Recorder* bDoomed = b->AddComponent<Recorder>("b1");
  GameObject* c = GameObject::Create("C");
  Recorder* cDoomed = c->AddComponent<Recorder>("c1");
  GameObject* d = GameObject::Create("D");
  d->AddComponent<Chain>()->next = cDoomed;
  world.Step();
  const std::size_t aBefore = a->Components().size();
  const std::size_t cBefore = c->Components().size();
  Destroy(aDoomed);
  Destroy(bDoomed);
  Destroy(b);
  Destroy(d);
  world.Step();
  EXPECT_EQ(a->Components().size(), aBefore - 1);
  EXPECT_EQ(c->Components().size(), cBefore - 1);
  EXPECT_EQ(a->GetComponent<Recorder>(), a->Components().back().get());
  EXPECT_EQ(c->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.Engine().Objects().size(), 2u);
}

TEST_F(ObjectsTest, ADestroyStartedByADisableHookRunsInsideTheFirstAndBothTreesGoWhole) {
  HeadlessWorld world;
  // Tree one: R1 with children X1 and Y1; tree two: R2 with child X2. X1's hook destroys tree two.
  GameObject* r1 = GameObject::Create("R1");
  GameObject* x1 = GameObject::Create("X1", r1->GetTransform());
  GameObject* y1 = GameObject::Create("Y1", r1->GetTransform());
  GameObject* r2 = GameObject::Create("R2");
  GameObject* x2 = GameObject::Create("X2", r2->GetTransform());
  r1->AddComponent<Chain>();
  x1->AddComponent<Chain>()->next = r2;
  y1->AddComponent<Chain>();
  r2->AddComponent<Chain>();
  x2->AddComponent<Chain>();
  world.Step();
  calls.clear();
  Destroy(r1);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"R1.OnDisable", "X1.OnDisable", "R2.OnDisable", "X2.OnDisable", "R2.OnDestroy",
                                      "X2.OnDestroy", "Y1.OnDisable", "R1.OnDestroy", "X1.OnDestroy", "Y1.OnDestroy"}));
  world.Step();
  EXPECT_EQ(world.Engine().Objects().size(), 0u);
}

TEST_F(ObjectsTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
  HeadlessWorld world;
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->GetTransform());
  child->AddComponent<Recorder>("c");
  world.Step();
  calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  world.Step();
  parent->SetActive(true);
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(ObjectsTest, ObjectCreatedInactiveAwakensOnlyWhenActivated) {
  HeadlessWorld world;
  world.LoadScene("InactiveScene", [](const Scene&) {
    GameObject* go = GameObject::Create("Sleeping");
    go->SetActive(false);
    go->AddComponent<Recorder>("s");
  });
  EXPECT_TRUE(calls.empty());
  GameObject::Find("Sleeping");  // inactive objects are not found
  EXPECT_EQ(GameObject::Find("Sleeping"), nullptr);
  auto roots = SceneManager::GetRootGameObjects(SceneManager::GetActiveScene());
  ASSERT_EQ(roots.size(), 1u);
  roots[0]->SetActive(true);
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));
}

// A component with scene data, as scene builders wire them.
class Wired : public Component {
 public:
  struct SceneReferences {
    Ref<Transform> target;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }
  void Awake() override { targetAtAwake = _sceneReferences.target.Get(); }
  Transform* targetAtAwake = nullptr;

 private:
  SceneReferences _sceneReferences;
};

TEST(SceneReferencesTest, BuildersHandThemOverBeforeAwakeAndNotOnceStarted) {
  HeadlessWorld world;
  Wired* wired = nullptr;
  Transform* first = nullptr;
  world.LoadScene("WiredScene", [&](const Scene&) {
    first = GameObject::Create("First")->GetTransform();
    wired = GameObject::Create("Wired")->AddComponent<Wired>();
    wired->SetSceneReferences({first});
  });
  EXPECT_EQ(wired->targetAtAwake, first);
  // Once the component has started, a new set is refused.
  Transform* second = GameObject::Create("Second")->GetTransform();
  world.Step();
  ASSERT_TRUE(wired->HasStarted());
  wired->SetSceneReferences({second});
  EXPECT_EQ(wired->GetSceneReferences().target.Get(), first);
  EXPECT_EQ(world.CountLog(LogType::Error, "Wired: scene references handed over after Start are ignored"), 1);
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
  HeadlessWorld world;
  Transform* parent = GameObject::Create("Parent")->GetTransform();
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(EulerToQuat({0, 90, 0}));
  parent->SetLocalScale({2, 2, 2});
  Transform* item = GameObject::Create("Item")->GetTransform();
  item->SetPosition({1, 2, 3});
  item->SetParent(parent, true);
  Vec3 p = item->GetPosition();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_NEAR(item->GetLossyScale().x, 1, 1e-5);
  // Without keeping the world pose, the local pose is kept instead.
  Transform* other = GameObject::Create("Other")->GetTransform();
  other->SetLocalPosition({1, 0, 0});
  other->SetParent(parent, false);
  Vec3 q = other->GetPosition();
  EXPECT_NEAR(q.x, 10, 1e-4);
  EXPECT_NEAR(q.z, -2, 1e-4);  // +90° about Y turns +X into -Z, scaled by 2
}

// A change of a transform costs that transform alone; what hangs below reads it when asked. Every
// kind of change above, and a new parent, must still reach the world pose, the change number and
// the changed flag of a transform two levels down.
TEST(TransformTest, AChangeAboveReachesTheWorldPoseAndChangeNumberBelow) {
  HeadlessWorld world;
  Transform* root = GameObject::Create("Root")->GetTransform();
  Transform* mid = GameObject::Create("Mid", root)->GetTransform();
  Transform* leaf = GameObject::Create("Leaf", mid)->GetTransform();
  leaf->SetLocalPosition({1, 0, 0});
  struct Case {
    const char* name;
    std::function<void()> change;
    Vec3 expected;  // the leaf's world position afterwards
  };
  // clang-format off
  const Case cases[] = {
      {"root moved", [&] { root->SetLocalPosition({0, 5, 0}); }, {1, 5, 0}},
      {"root turned", [&] { root->SetLocalRotation(EulerToQuat({0, 90, 0})); }, {0, 5, -1}},
      {"root scaled", [&] { root->SetLocalScale({2, 2, 2}); }, {0, 5, -2}},
      {"mid moved", [&] { mid->SetPosition({0, 0, 0}); }, {0, 0, -2}},
      {"mid placed and turned", [&] { mid->SetPositionAndRotation({0, 1, 0}, EulerToQuat({0, -90, 0})); }, {0, 1, 2}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Read first, so any stale copy below would be kept (the inverses too: placing mid reads
    // root's).
    leaf->GetPosition();
    for (Transform* t : {root, mid, leaf}) t->InverseTransformPoint(Vec3(0));
    leaf->ClearHasChanged();
    const std::uint64_t before = leaf->ChangeCount();
    c.change();
    EXPECT_TRUE(leaf->HasChanged()) << c.name;
    EXPECT_NE(leaf->ChangeCount(), before) << c.name;
    const Vec3 p = leaf->GetPosition();
    EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-4f) << c.name << ": " << p.x << "," << p.y << "," << p.z;
    EXPECT_NEAR(glm::length(leaf->TransformPoint(Vec3(0)) - c.expected), 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(leaf->InverseTransformPoint(c.expected)), 0.0f, 1e-4f) << c.name;
  }

  // A new parent whose own last change is older than anything on the old path still counts as a
  // change, and from then on only the new path does.
  Transform* older = GameObject::Create("Older")->GetTransform();
  Transform* olderChild = GameObject::Create("OlderChild", older)->GetTransform();
  root->SetLocalPosition({0, 9, 0});
  leaf->ClearHasChanged();
  const std::uint64_t before = leaf->ChangeCount();
  leaf->SetParent(olderChild, false);
  EXPECT_TRUE(leaf->HasChanged());
  EXPECT_NE(leaf->ChangeCount(), before);
  EXPECT_NEAR(glm::length(leaf->GetPosition() - Vec3(1, 0, 0)), 0.0f, 1e-4f);
  leaf->ClearHasChanged();
  const std::uint64_t settled = leaf->ChangeCount();
  root->SetLocalPosition({0, 0, 7});
  EXPECT_FALSE(leaf->HasChanged());
  EXPECT_EQ(leaf->ChangeCount(), settled);
  older->SetLocalPosition({0, 3, 0});
  EXPECT_TRUE(leaf->HasChanged());
  EXPECT_NEAR(glm::length(leaf->GetPosition() - Vec3(1, 3, 0)), 0.0f, 1e-4f);
}

// A rectangle learns of a move of any object above it, however many plain objects lie between,
// whether it was made under them or moved there later.
TEST(TransformTest, ARectangleBelowPlainObjectsIsMarkedWhenTheyMove) {
  HeadlessWorld world;
  Transform* top = GameObject::Create("Top")->GetTransform();
  Transform* between = GameObject::Create("Between", top)->GetTransform();
  Transform* made = GameObject::CreateUI("Made", between)->GetTransform();
  Transform* moved = GameObject::CreateUI("Moved")->GetTransform();
  Transform* plain = GameObject::Create("Plain", between)->GetTransform();
  moved->SetParent(plain, false);
  for (Transform* rect : {made, moved}) rect->ClearLayoutMarks();
  top->SetLocalPosition({3, 0, 0});
  EXPECT_EQ(made->LayoutMarks() & Transform::kLayoutChanged, Transform::kLayoutChanged);
  EXPECT_EQ(moved->LayoutMarks() & Transform::kLayoutChanged, Transform::kLayoutChanged);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 300), Vec3(350, 10, 5)}) {
    Vec3 back = QuatToEuler(EulerToQuat(e));
    EXPECT_LT(QuatAngle(EulerToQuat(back), EulerToQuat(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(TransformTest, FindByNameAndPathAndType) {
  HeadlessWorld world;
  GameObject* root = GameObject::Create("Canvas");
  GameObject* popup = GameObject::Create("Popup", root->GetTransform());
  GameObject* title = GameObject::Create("Title", popup->GetTransform());
  title->SetTag("Header");
  title->SetLayer(5);
  title->AddComponent<Recorder>("t");
  EXPECT_EQ(GameObject::Find("Title"), title);
  EXPECT_EQ(GameObject::Find("Canvas/Popup/Title"), title);
  EXPECT_EQ(root->GetTransform()->Find("Popup/Title"), title->GetTransform());
  EXPECT_EQ(root->GetTransform()->Find("Popup/Missing"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), title->GetComponent<Recorder>());
  EXPECT_EQ(world.Engine().FindObjectOfType<Recorder>(), title->GetComponent<Recorder>());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Header").size(), 1u);
  popup->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  title->SetLayer(40);  // out of range: refused
  EXPECT_EQ(title->GetLayer(), 5);
}

TEST(ResourcesTest, PrefabsAwakenAfterTheWholeBuild) {
  HeadlessWorld world;
  static int childrenSeenInAwake = -1;
  struct Counter : Component {
    void Awake() override { childrenSeenInAwake = GetTransform()->GetChildCount(); }
  };
  Resources::RegisterPrefab("Test/Pile", [](GameObject& root) {
    root.AddComponent<Counter>();
    for (int i = 0; i < 3; ++i) GameObject::Create("Piece", root.GetTransform());
  });
  GameObject* pile = Resources::Instantiate("Test/Pile", Vec3(1, 2, 3), kQuatIdentity);
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->GetName(), "Pile");
  EXPECT_EQ(childrenSeenInAwake, 3);
  EXPECT_EQ(pile->GetTransform()->GetPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(Resources::Instantiate("Test/Missing"), nullptr);
  EXPECT_TRUE(world.HasLog("no prefab named"));
  EXPECT_FALSE(Resources::LoadText("../etc/passwd").has_value());
}

// Instances of a reused prefab: the next instance is built in the memory of a destroyed one, and
// nothing of the old one shows in it (its own changes, components added to it, Refs to it).
TEST(ResourcesTest, AnInstanceBuiltInTheMemoryOfADestroyedOneStartsAsNew) {
  HeadlessWorld world;
  std::vector<std::string> calls;
  g_calls = &calls;
  struct Counter : Component {
    int taps = 0;
    std::string note = "new";
    Ref<GameObject> remembered;
  };
  struct Extra : Component {};
  Resources::RegisterPrefab("Test/Reused", [](GameObject& root) {
    root.AddComponent<Counter>();
    GameObject* part = GameObject::Create("Part", root.GetTransform());
    part->GetTransform()->SetLocalPosition(Vec3(0, 1, 0));
    part->AddComponent<Recorder>("part");
  });
  Resources::ReuseInstances("Test/Reused", "Test/Reused");

  GameObject* first = Resources::Instantiate("Test/Reused", Vec3(1, 0, 0), kQuatIdentity);
  ASSERT_NE(first, nullptr);
  world.Step(1);
  // The first life changes everything it can.
  Counter* firstCounter = first->GetComponent<Counter>();
  firstCounter->taps = 7;
  firstCounter->note = "old";
  firstCounter->remembered = first;
  first->SetLayer(5);
  first->SetTag("Old");
  first->GetTransform()->SetLocalScale(Vec3(3));
  GameObject* firstPart = first->GetTransform()->GetChild(0)->GetGameObject();
  firstPart->GetTransform()->SetLocalPosition(Vec3(9, 9, 9));
  firstPart->AddComponent<Extra>();
  firstPart->SetActive(false);
  GameObject::Create("Added", first->GetTransform());
  const Ref<Counter> oldCounter(firstCounter);
  const Ref<GameObject> oldRoot(first);
  const int firstId = first->GetInstanceID();
  const void* firstCounterMemory = firstCounter;
  Destroy(first);
  world.Step(1);
  EXPECT_GT(world.Engine().ReusableObjectCount(), 0u);

  calls.clear();
  GameObject* second = Resources::Instantiate("Test/Reused", Vec3(2, 0, 0), kQuatIdentity);
  ASSERT_NE(second, nullptr);
  Counter* counter = second->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  // It did take the old memory, so what follows is about reuse.
  EXPECT_EQ(static_cast<const void*>(counter), firstCounterMemory);
  EXPECT_NE(second->GetInstanceID(), firstId);
  EXPECT_FALSE(oldCounter);
  EXPECT_FALSE(oldRoot);
  EXPECT_EQ(counter->taps, 0);
  EXPECT_EQ(counter->note, "new");
  EXPECT_FALSE(counter->remembered.IsBound());
  EXPECT_EQ(second->GetName(), "Reused");
  EXPECT_EQ(second->GetLayer(), 0);
  EXPECT_EQ(second->GetTag(), "Untagged");
  EXPECT_TRUE(second->ActiveSelf());
  EXPECT_EQ(second->GetTransform()->GetLocalScale(), Vec3(1));
  EXPECT_EQ(second->GetTransform()->GetPosition(), Vec3(2, 0, 0));
  ASSERT_EQ(second->GetTransform()->GetChildCount(), 1);
  GameObject* part = second->GetTransform()->GetChild(0)->GetGameObject();
  EXPECT_EQ(part->GetName(), "Part");
  EXPECT_TRUE(part->ActiveInHierarchy());
  EXPECT_EQ(part->GetTransform()->GetLocalPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(part->GetComponent<Extra>(), nullptr);
  EXPECT_EQ(part->Components().size(), 2u);  // its transform and its Recorder
  EXPECT_EQ(Ref<GameObject>(second).Get(), second);
  // Its components live one new life, hook by hook.
  world.Step(1);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"part.Awake", "part.OnEnable", "part.Start", "part.Update", "part.LateUpdate"}));
  // A Ref taken in the old life keeps reading null while the new instance lives in its memory.
  EXPECT_FALSE(oldCounter);
  g_calls = nullptr;
}

// A builder that makes other objects or components than last time still gets exactly what it asks
// for; what it does not take stays kept.
TEST(ResourcesTest, AReusedInstanceFollowsItsBuilderWhenTheBuildChanges) {
  HeadlessWorld world;
  struct Box : Component {};
  struct Ball : Component {};
  static int build = 0;
  build = 0;
  Resources::RegisterPrefab("Test/Changing", [](GameObject& root) {
    const int round = build++;
    if (round == 0) {
      root.AddComponent<Box>();
      GameObject::Create("A", root.GetTransform())->AddComponent<Box>();
      GameObject::Create("B", root.GetTransform());
    } else if (round == 1) {
      root.AddComponent<Ball>();
      root.AddComponent<Box>();
    } else {
      root.AddComponent<Box>();
      root.AddComponent<Ball>();
      root.AddComponent<Box>();
    }
  });
  Resources::ReuseInstances("Test/Changing", "Test/Changing");
  Destroy(Resources::Instantiate("Test/Changing"));
  world.Step(1);
  EXPECT_EQ(world.Engine().ReusableObjectCount(), 3u);
  auto liveObjects = [&world] {
    std::size_t n = 0;
    for (const auto& go : world.Engine().Objects()) n += go->IsDestroyed() ? 0 : 1;
    return n;
  };
  const std::size_t before = liveObjects();
  GameObject* second = Resources::Instantiate("Test/Changing");
  EXPECT_EQ(world.Engine().ReusableObjectCount(), 2u);  // the two objects it no longer makes
  EXPECT_NE(second->GetComponent<Ball>(), nullptr);
  EXPECT_NE(second->GetComponent<Box>(), nullptr);
  EXPECT_EQ(second->Components().size(), 3u);
  EXPECT_EQ(second->GetTransform()->GetChildCount(), 0);
  EXPECT_EQ(liveObjects(), before + 1);

  // Asked for in another order, each kept component's memory is still taken by one of its class.
  const void* ballMemory = second->GetComponent<Ball>();
  const void* boxMemory = second->GetComponent<Box>();
  Destroy(second);
  world.Step(1);
  GameObject* third = Resources::Instantiate("Test/Changing");
  const std::vector<Box*> boxes = third->GetComponents<Box>();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0], boxes[1]);
  EXPECT_EQ(static_cast<const void*>(boxes[0]), boxMemory);
  EXPECT_EQ(static_cast<const void*>(third->GetComponent<Ball>()), ballMemory);
  EXPECT_EQ(third->Components().size(), 4u);
}

// Instances destroyed together and built again by the same builder each lie in the memory of one
// of them, object by object and component by component where the last had it, so an instance's
// parts stay as close together as they were first made; a Ref to the old one still reads null.
TEST(ResourcesTest, AnInstanceBuiltAgainLiesInTheMemoryOfOneOldInstanceWhole) {
  HeadlessWorld world;
  struct Body : Component {};
  struct Item : Component {};
  struct Mesh : Component {};
  struct Paint : Component {};
  Resources::RegisterPrefab("Test/Whole", [](GameObject& root) {
    root.AddComponent<Body>();
    root.AddComponent<Item>();
    for (const char* name : {"Part0", "Part1", "Part2"}) {
      GameObject* part = GameObject::Create(name, root.GetTransform());
      part->AddComponent<Mesh>();
      part->AddComponent<Paint>();
    }
  });
  Resources::ReuseInstances("Test/Whole", "Test/Whole");
  // Every object of an instance in the order the builder makes them, then each one's components.
  auto layout = [](GameObject* root) {
    std::vector<const void*> out;
    std::vector<GameObject*> objects{root};
    for (Transform* child : root->GetTransform()->Children()) objects.push_back(child->GetGameObject());
    for (GameObject* go : objects) {
      out.push_back(go);
      for (const auto& c : go->Components()) out.push_back(c.get());
    }
    return out;
  };
  std::vector<std::vector<const void*>> before;
  std::vector<Ref<Item>> oldItems;
  std::vector<GameObject*> instances;
  for (int i = 0; i < 3; ++i) instances.push_back(Resources::Instantiate("Test/Whole"));
  for (GameObject* go : instances) {
    before.push_back(layout(go));
    oldItems.emplace_back(go->GetComponent<Item>());
  }
  // A part turned off and one given a component of another class in the old life change nothing.
  instances[1]->GetTransform()->GetChild(0)->GetGameObject()->SetActive(false);
  instances[2]->GetTransform()->GetChild(2)->GetGameObject()->AddComponent<Body>();
  for (GameObject* go : instances) Destroy(go);
  world.Step(1);
  for (int i = 0; i < 3; ++i) {
    GameObject* again = Resources::Instantiate("Test/Whole");
    const std::vector<const void*> now = layout(again);
    ASSERT_EQ(now.size(), 16u);
    const auto same = std::find(before.begin(), before.end(), now);
    EXPECT_NE(same, before.end()) << "instance " << i << " is not laid out as one old instance was";
    EXPECT_TRUE(again->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());
  }
  for (const Ref<Item>& old : oldItems) EXPECT_FALSE(old);
  EXPECT_EQ(world.Engine().ReusableObjectCount(), 0u);
}

// A prefab found once by its name builds what an instance by name would, follows a registration
// of the name again, and keeps the reuse of its family.
TEST(ResourcesTest, APrefabFoundOnceBuildsAsOneMadeByName) {
  HeadlessWorld world;
  static int childrenSeenInAwake = -1;
  struct Counter : Component {
    void Awake() override { childrenSeenInAwake = GetTransform()->GetChildCount(); }
  };
  struct Ball : Component {};
  Resources::RegisterPrefab("Test/Found", [](GameObject& root) {
    root.AddComponent<Counter>();
    GameObject::Create("Piece", root.GetTransform());
  });
  const PrefabHandle found = Resources::FindPrefab("Test/Found");
  ASSERT_TRUE(found);
  GameObject* parent = GameObject::Create("Parent");
  GameObject* go = Resources::Instantiate(found, Vec3(1, 2, 3), kQuatIdentity, parent->GetTransform());
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetName(), "Found");
  EXPECT_EQ(childrenSeenInAwake, 1);
  EXPECT_EQ(go->GetTransform()->GetPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(go->GetTransform()->GetParent(), parent->GetTransform());
  EXPECT_EQ(go->GetRectTransform(), nullptr);
  // Under a user-interface parent the root is one too, as by name.
  GameObject* panel = GameObject::CreateUI("Panel");
  GameObject* inPanel = Resources::Instantiate(found, Vec3(0), kQuatIdentity, panel->GetTransform());
  ASSERT_NE(inPanel, nullptr);
  EXPECT_NE(inPanel->GetRectTransform(), nullptr);

  // Registered again: the handle builds the new content, and reuses memory once asked to.
  Resources::RegisterPrefab("Test/Found", [](GameObject& root) { root.AddComponent<Ball>(); });
  Resources::ReuseInstances("Test/Found", "Test/Found");
  GameObject* second = Resources::Instantiate(found, Vec3(0), kQuatIdentity);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetComponent<Ball>(), nullptr);
  EXPECT_EQ(second->GetComponent<Counter>(), nullptr);
  const void* ballMemory = second->GetComponent<Ball>();
  Destroy(second);
  world.Step(1);
  EXPECT_EQ(world.Engine().ReusableObjectCount(), 1u);
  GameObject* third = Resources::Instantiate(found, Vec3(0), kQuatIdentity);
  EXPECT_EQ(world.Engine().ReusableObjectCount(), 0u);
  EXPECT_EQ(static_cast<const void*>(third->GetComponent<Ball>()), ballMemory);

  // No such prefab: an empty handle, and no instance from it.
  const PrefabHandle missing = Resources::FindPrefab("Test/NotThere");
  EXPECT_FALSE(missing);
  EXPECT_EQ(Resources::Instantiate(missing, Vec3(0), kQuatIdentity), nullptr);
  EXPECT_TRUE(world.HasLog("no prefab to instantiate"));
}

}  // namespace
