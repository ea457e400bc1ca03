// An idle frame of an engine with every per-frame system in use (input, UI layout and events,
// physics with a body asleep on the ground, tweens, a looping animator, audio) makes no heap allocation.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "testing/AllocationCounter.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::AllocationCounter;
using testing_support::HeadlessWorld;

namespace {

void BuildIdleScreen() {
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->GetTransform()->SetPosition({0, 10, -10});
  cameraObject->AddComponent<Camera>();

  GameObject* ground = GameObject::Create("Ground");
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  GameObject* box = GameObject::Create("Box");
  box->GetTransform()->SetPosition({0, 0.5f, 0});
  box->AddComponent<BoxCollider>();
  box->AddComponent<Rigidbody>();

  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* list = GameObject::CreateUI("List", canvasObject->GetTransform());
  list->AddComponent<VerticalLayoutGroup>();
  for (int i = 0; i < 8; ++i) {
    GameObject* button = GameObject::CreateUI("Button" + std::to_string(i), list->GetTransform());
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    GameObject* label = GameObject::CreateUI("Label", button->GetTransform());
    label->AddComponent<Text>()->SetText("Level " + std::to_string(i + 1));
  }
  // The first button pulses with an event each pass, as the menu's claim buttons do.
  Animator* pulse = list->GetTransform()->GetChild(0)->GetGameObject()->AddComponent<Animator>();
  pulse->AddState({"Pulse",
                   1.0f,
                   true,
                   {{AnimatedProperty::Scale, AnimationCurve({{0, 1}, {0.5f, 1.1f}, {1, 1}})}},
                   {{0.5f, "Beat"}}});
  pulse->OnAnimationEvent.Subscribe([](const std::string&) {});
  pulse->Play("Pulse");
  GameObject::Create("Music")->AddComponent<AudioSource>();
}

}  // namespace

TEST(IdleFrameAllocationTest, AnIdleFrameAllocatesNothing) {
  HeadlessWorld world;
  BuildIdleScreen();
  UiSystem::Current();
  TweenManager::Current();
  AudioSystem::Current();
  // Long enough for the box to fall asleep and every container to reach its size.
  world.StepSeconds(5.0);
  const std::uint64_t before = AllocationCounter::Count();
  world.Step(120);
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}
