/*
 * Drives the popup controller and the popup base through a headless world, from request to
 * destruction. The fixture builds a persistent registry object with the controllers, a canvas, an
 * overlay and a safe area, and registers a template whose popup writes its hooks to a shared
 * journal. Requests carry a close callback that records the title and which popup was active at
 * that moment. Tests step time by amounts chosen around the 0.25 s show and the 0.2 s hide, then
 * compare the journal, the callbacks, the overlay and the number of popup objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/Popup.h"
#include "game/core/PopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/RegistryTestSupport.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;
using testing_support::TestControllerManager;

namespace {

// What the test popups went through, in order, across all popups of a test.
std::vector<std::string>* gJournal = nullptr;
// The test outside the fixture sets no journal, so the hooks must work with a null pointer.
void Note(const std::string& line) {
  if (gJournal != nullptr) gJournal->push_back(line);
}

struct TestPopupArgs : PopupArgs {
  using PopupArgs::PopupArgs;
  std::string Title;
};

// A popup kind of the tests: journals its hooks and closes itself with its record's callback.
class TestPopup : public Popup {
 public:
  void Awake() override { Note("awake"); }
  void Start() override { Note("start " + Title); }
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override {
    _popupArgs = popupArgs;
    // The record arrives as its base type; the cast recovers the title and leaves it empty for a
    // plain record.
    if (auto* args = dynamic_cast<TestPopupArgs*>(popupArgs.get())) Title = args->Title;
    Note("arrange " + Title);
  }
  void OnPopupScaleCompleted() override {
    ++ScaleCompleted;
    Note("scaled " + Title);
  }
  void OnPopupHideStarted() override { Note("hide " + Title); }
  void OnCloseButtonClicked() override {
    PlayClickButtonAudio();
    Note("close button " + Title);
    // Passes true, so the overlay goes off when nothing is queued. A popup that was never arranged
    // closes without a callback.
    ClosePopup(true, _popupArgs ? _popupArgs->OnPopupClose : nullptr);
  }

  std::string Title;
  int ScaleCompleted = 0;

 private:
  std::shared_ptr<PopupArgs> _popupArgs;
};

class PopupControllerTest : public ::testing::Test {
 protected:
  // Builds the world in the order the controllers need: the registry and its controller fields are
  // filled before the first step, because PopupController takes its references from the registry
  // in Start.
  PopupControllerTest() {
    gJournal = &journal;
    engine::Resources::RegisterPrefab("Popups/TestPopup", [](engine::GameObject& root) {
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<TestPopup>();
    });
    engine::GameObject* registryObject = engine::GameObject::Create("ControllerManager");
    // Keeps the controllers and the popup canvas through the scene loads of the scene-change test.
    engine::DontDestroyOnLoad(registryObject);
    registry = registryObject->AddComponent<TestControllerManager>();
    popups = registryObject->AddComponent<PopupController>();
    audio = registryObject->AddComponent<AudioController>();
    registry->PopupController = popups;
    registry->AudioController = audio;

    engine::GameObject* sound = engine::GameObject::Create("Sound", registryObject->GetTransform());
    audio->SetSceneReferences({._soundAudioSource = sound->AddComponent<engine::AudioSource>(),
                               ._buttonAudioClip = engine::AudioClips::Get("ButtonClick")});

    auto* canvasObject = engine::GameObject::CreateUI("PopupCanvas", registryObject->GetTransform());
    auto* popupCanvas = canvasObject->AddComponent<engine::Canvas>();
    auto* overlay = engine::GameObject::CreateUI("DarkImage", canvasObject->GetTransform());
    auto* dark = overlay->AddComponent<engine::Image>();
    // The overlay starts off, so an overlay found on in a test was turned on by the controller.
    overlay->SetActive(false);
    auto* safeArea = engine::GameObject::CreateUI("SafeArea", canvasObject->GetTransform());
    safeArea->AddComponent<engine::SafeArea>();
    popups->SetSceneReferences({popupCanvas, safeArea->GetRectTransform(), dark});
    // One step lets the controllers' Start run before a test makes its first request.
    world.Step();
    journal.clear();
  }
  // The journal is destroyed before the world, which is declared first, so the pointer is cleared
  // here to keep hooks that run during teardown from writing to a dead vector.
  ~PopupControllerTest() override { gJournal = nullptr; }

  std::shared_ptr<TestPopupArgs> Request(const std::string& title, bool withoutScale = false) {
    // The title is captured by value because the callback runs long after this call. The active
    // popup is noted at that moment to show whether the next one was created before or after the
    // callback.
    auto args = std::make_shared<TestPopupArgs>(nullptr, [this, title] {
      closed.push_back(title);
      auto* active = dynamic_cast<TestPopup*>(popups->GetCurrentActivePopup());
      activeWhenClosed.push_back(active != nullptr ? active->Title : "");
    });
    args->Title = title;
    // Set directly, because these tests queue records without going through a show operation that
    // would fill in the template.
    args->PopupPrefab = "Popups/TestPopup";
    args->ShowWithoutScale = withoutScale;
    return args;
  }
  TestPopup* Active() const { return dynamic_cast<TestPopup*>(popups->GetCurrentActivePopup()); }
  std::string ActiveTitle() const { return Active() != nullptr ? Active()->Title : ""; }
  bool OverlayOn() const { return popups->GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf(); }
  int PopupObjects() const { return static_cast<int>(world.Engine().FindObjectsOfType<TestPopup>(true).size()); }
  float Alpha(Popup* popup) const { return popup->GetComponent<engine::CanvasGroup>()->GetAlpha(); }
  float Scale(Popup* popup) const { return popup->GetTransform()->GetLocalScale().x; }

  // Steps real time in short frames, checking the overlay in every one.
  void StepWithOverlayOn(double seconds) {
    // The small tolerance keeps rounding in the summed steps from adding a frame: 0.15 s gives 15
    // steps of 0.01 s. A failed assertion leaves only this helper, not the calling test.
    for (double t = 0; t < seconds - 1e-9; t += 0.01) {
      world.Step(1, 0.01);
      ASSERT_TRUE(OverlayOn()) << "overlay off at " << t;
    }
  }

  // Mutable because the const helper PopupObjects reaches into the world.
  mutable HeadlessWorld world;
  std::vector<std::string> journal;
  std::vector<std::string> closed;
  std::vector<std::string> activeWhenClosed;
  TestControllerManager* registry = nullptr;
  PopupController* popups = nullptr;
  AudioController* audio = nullptr;
};

// The overlay is checked in every frame across two handovers, so a flicker between one popup and
// the next would fail the test, not just a wrong end state.
TEST_F(PopupControllerTest, ThreeRequestsInOneFrameShowOneAfterAnotherBehindOneOverlay) {
  popups->AddPopupToQueue(Request("A"));
  popups->AddPopupToQueue(Request("B"));
  popups->AddPopupToQueue(Request("C"));
  EXPECT_EQ(ActiveTitle(), "A");
  EXPECT_EQ(PopupObjects(), 1);
  EXPECT_TRUE(OverlayOn());
  EXPECT_TRUE(popups->IsPopupActive());
  StepWithOverlayOn(1.0);

  for (const char* next : {"B", "C"}) {
    SCOPED_TRACE(next);
    TestPopup* closing = Active();
    closing->OnCloseButtonClicked();
    // 0.15 s is inside the 0.2 s hide; the further 0.1 s below passes its end, so the next popup
    // must be up by then.
    StepWithOverlayOn(0.15);
    // Still hiding: the closing popup is the active one and the next waits.
    EXPECT_EQ(Active(), closing);
    EXPECT_TRUE(popups->IsPopupActive());
    EXPECT_EQ(PopupObjects(), 1);
    StepWithOverlayOn(0.1);
    EXPECT_EQ(ActiveTitle(), next);
    StepWithOverlayOn(1.0);
    EXPECT_EQ(PopupObjects(), 1);
  }
  // Nothing is queued behind C, so this close reaches the branch that turns the overlay off.
  Active()->OnCloseButtonClicked();
  world.StepSeconds(0.3);
  EXPECT_FALSE(popups->IsPopupActive());
  EXPECT_FALSE(OverlayOn());
  EXPECT_EQ(PopupObjects(), 0);
  EXPECT_EQ(closed, (std::vector<std::string>{"A", "B", "C"}));
  // Each OnPopupClose ran once the next popup had been created.
  EXPECT_EQ(activeWhenClosed, (std::vector<std::string>{"B", "C", ""}));
}

TEST_F(PopupControllerTest, OnPopupCloseWaitsForTheHideAndTheHideStartsAtOnce) {
  popups->AddPopupToQueue(Request("A"));
  world.StepSeconds(0.5);
  TestPopup* popup = Active();
  popup->OnCloseButtonClicked();
  EXPECT_EQ(journal.back(), "hide A");
  EXPECT_TRUE(popup->IsPopupAlreadyClosed());
  // 0.18 s lies just before the end of the 0.2 s hide, and the 0.04 s further down brings the
  // total to 0.22 s, which brackets the moment the callback may run.
  world.StepSeconds(0.18);
  EXPECT_TRUE(closed.empty());
  EXPECT_GT(Alpha(popup), 0.0f);
  EXPECT_LT(Alpha(popup), 1.0f);
  world.StepSeconds(0.04);
  EXPECT_EQ(closed, (std::vector<std::string>{"A"}));
  EXPECT_EQ(PopupObjects(), 0);
}

// Samples both animations at half time, where an easing curve is easy to tell from a linear one:
// linear would give 0.5 for the show and the hide alike.
TEST_F(PopupControllerTest, ShowGrowsAndFadesInAndHideShrinksAndFadesOut) {
  popups->AddPopupToQueue(Request("A"));
  TestPopup* popup = Active();
  EXPECT_FLOAT_EQ(Scale(popup), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(popup), 0.0f);
  // Steps of 0.005 s move the eased value by about 0.02 near the middle, so the 0.03 tolerance
  // forgives a difference of one frame.
  world.StepSeconds(0.125, 0.005);
  // OutQuad: three quarters of the way at half the time.
  EXPECT_NEAR(Alpha(popup), 0.75f, 0.03f);
  EXPECT_NEAR(Scale(popup), 0.75f, 0.03f);
  EXPECT_EQ(popup->ScaleCompleted, 0);
  // The total is now 0.275 s, past the 0.25 s show, so the values must be exactly full and the
  // completion hook must have run once.
  world.StepSeconds(0.15, 0.005);
  EXPECT_FLOAT_EQ(Alpha(popup), 1.0f);
  EXPECT_FLOAT_EQ(Scale(popup), 1.0f);
  EXPECT_EQ(popup->ScaleCompleted, 1);

  popups->CloseActivePopup(true, nullptr);
  world.StepSeconds(0.1, 0.005);
  // InQuad: a quarter of the way at half the time.
  EXPECT_NEAR(Alpha(popup), 0.75f, 0.03f);
  EXPECT_NEAR(Scale(popup), 0.75f, 0.03f);
  world.StepSeconds(0.15);
  EXPECT_EQ(PopupObjects(), 0);
}

// The hide has to remember how the popup was shown: the scale is checked again halfway through the
// hide, where a shrinking popup would be well below 1.
TEST_F(PopupControllerTest, WithoutScaleAPopupOnlyFades) {
  popups->AddPopupToQueue(Request("Store", true));
  TestPopup* popup = Active();
  EXPECT_FLOAT_EQ(Scale(popup), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(popup), 0.0f);
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(Alpha(popup), 1.0f);
  EXPECT_EQ(popup->ScaleCompleted, 0);
  popups->CloseActivePopup(true, nullptr);
  world.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(Scale(popup), 1.0f);
  EXPECT_LT(Alpha(popup), 1.0f);
  world.StepSeconds(0.15);
  EXPECT_EQ(PopupObjects(), 0);
}

TEST_F(PopupControllerTest, PopupsAnimateWhileTheGameIsPaused) {
  // With scaled time stopped, only tweens on unscaled time can advance, so a full show, a hide and
  // a handover prove that none of them depends on game time.
  world.SetTimeScale(0);
  popups->AddPopupToQueue(Request("Pause"));
  popups->AddPopupToQueue(Request("Next"));
  TestPopup* popup = Active();
  world.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Alpha(popup), 1.0f);
  EXPECT_EQ(popup->ScaleCompleted, 1);
  popup->OnCloseButtonClicked();
  world.StepSeconds(0.25);
  EXPECT_EQ(closed, (std::vector<std::string>{"Pause"}));
  EXPECT_EQ(ActiveTitle(), "Next");
}

// A key press is read by the popup's Update in the following step. The second press comes about
// 0.05 s into the hide, while A is still active and already marked closed, so it must neither
// repeat A's close action nor carry over to B.
TEST_F(PopupControllerTest, TheBackKeyClosesOnceAndASecondPressDuringTheHideIsIgnored) {
  popups->AddPopupToQueue(Request("A"));
  popups->AddPopupToQueue(Request("B"));
  world.StepSeconds(0.5);
  engine::Input::PressBack();
  world.Step();
  EXPECT_TRUE(Active()->IsPopupAlreadyClosed());
  world.StepSeconds(0.05);
  engine::Input::PressBack();
  world.Step();
  world.StepSeconds(0.3);
  EXPECT_EQ(closed, (std::vector<std::string>{"A"}));
  EXPECT_EQ(ActiveTitle(), "B");
  EXPECT_FALSE(Active()->IsPopupAlreadyClosed());
  // The next popup answers the back key in its turn.
  engine::Input::PressBack();
  world.StepSeconds(0.5);
  EXPECT_EQ(closed, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(popups->IsPopupActive());
  // The journal shows that the second press did not even reach the close-button hook.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "close button A"), 1);
}

TEST_F(PopupControllerTest, ADisabledCanvasGroupKeepsTheBackKeyAway) {
  popups->AddPopupToQueue(Request("A"));
  world.StepSeconds(0.5);
  // The popup stays visible to the controller as active; only the check in its Update turns the
  // key away.
  Active()->GetComponent<engine::CanvasGroup>()->SetEnabled(false);
  engine::Input::PressBack();
  world.StepSeconds(0.5);
  EXPECT_EQ(ActiveTitle(), "A");
  EXPECT_TRUE(closed.empty());
}

// Two guards are exercised: the popup's own closed flag stops the second button press, and the
// controller's hiding branch takes the close from elsewhere without starting another hide.
TEST_F(PopupControllerTest, ASecondCloseDuringTheHideNeverClosesTheNextPopup) {
  popups->AddPopupToQueue(Request("A"));
  popups->AddPopupToQueue(Request("B"));
  world.StepSeconds(0.5);
  TestPopup* first = Active();
  first->OnCloseButtonClicked();
  world.StepSeconds(0.1);
  first->OnCloseButtonClicked();  // a second press of its close button
  int outside = 0;
  popups->CloseActivePopup(false, [&] { ++outside; });  // a close from elsewhere meanwhile
  // The callback was stored for the end of the running hide instead of being run on the spot.
  EXPECT_EQ(outside, 0);
  world.StepSeconds(0.15);
  EXPECT_EQ(closed, (std::vector<std::string>{"A"}));
  EXPECT_EQ(outside, 1);  // it ran after the one hide
  // A full second is enough for a stray second hide to have removed B, so B at full alpha shows
  // that there was none.
  world.StepSeconds(1.0);
  EXPECT_EQ(ActiveTitle(), "B");
  EXPECT_EQ(Alpha(Active()), 1.0f);
  EXPECT_TRUE(OverlayOn());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "hide A"), 1);
}

TEST_F(PopupControllerTest, ASceneChangeDropsTheQueueAndRemovesThePopupAtOnce) {
  // The scenes are empty, so a popup or overlay found after the load can only come from the
  // persistent controller.
  engine::SceneManager::Register("PopupSceneA", [](const engine::Scene&) {});
  engine::SceneManager::Register("PopupSceneB", [](const engine::Scene&) {});
  world.LoadScene("PopupSceneA");
  popups->AddPopupToQueue(Request("A"));
  popups->AddPopupToQueue(Request("B"));
  popups->AddPopupToQueue(Request("C"));
  world.StepSeconds(0.5);
  int done = 0;
  // The queue is cleared first; otherwise the immediate close would put B on screen.
  popups->ClearPopupQueue();
  EXPECT_EQ(ActiveTitle(), "A");  // the queue only
  popups->CloseActivePopupImmediate([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(popups->IsPopupActive());
  EXPECT_FALSE(OverlayOn());
  world.LoadScene("PopupSceneB");
  world.StepSeconds(1.0);
  EXPECT_EQ(PopupObjects(), 0);
  EXPECT_FALSE(OverlayOn());
  // An immediate close skips the record's own callback and the hide hook; only the callback given
  // to the call itself runs.
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "hide A"), 0);
}

TEST_F(PopupControllerTest, AnImmediateCloseDuringAHideCancelsThatHidesCompletion) {
  popups->AddPopupToQueue(Request("A"));
  world.StepSeconds(0.5);
  Active()->OnCloseButtonClicked();
  world.StepSeconds(0.1);
  popups->ClearPopupQueue();
  popups->CloseActivePopupImmediate(nullptr);
  EXPECT_FALSE(popups->IsPopupActive());
  // A popup of the new scene opens while the old hide would have been finishing.
  popups->AddPopupToQueue(Request("New"));
  // The old hide had about 0.1 s left, so this step passes the moment at which its completion
  // would have closed the new popup or turned the overlay off.
  world.StepSeconds(1.0);
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(ActiveTitle(), "New");
  EXPECT_TRUE(OverlayOn());
}

TEST_F(PopupControllerTest, ClosingWithoutAPopupAndKeepingTheOverlay) {
  int done = 0;
  popups->CloseActivePopup(true, [&] { ++done; });
  popups->CloseActivePopupImmediate([&] { ++done; });
  // A null callback must be accepted when no popup is active, which is why the count below stays
  // at 2.
  popups->CloseActivePopup(true, nullptr);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(OverlayOn());

  popups->AddPopupToQueue(Request("A"));
  world.StepSeconds(0.5);
  popups->CloseActivePopup(false, nullptr);
  world.StepSeconds(0.3);
  EXPECT_FALSE(popups->IsPopupActive());
  EXPECT_TRUE(OverlayOn());  // left on without a popup
  // An immediate close without a popup leaves such an overlay alone.
  popups->CloseActivePopupImmediate(nullptr);
  EXPECT_TRUE(OverlayOn());
  popups->AddPopupToQueue(Request("B"));
  EXPECT_EQ(ActiveTitle(), "B");
  // This time a popup is active and the queue is empty, so the immediate close does turn the
  // overlay off.
  popups->CloseActivePopupImmediate(nullptr);
  EXPECT_FALSE(OverlayOn());
  EXPECT_EQ(PopupObjects(), 0);
}

TEST_F(PopupControllerTest, AnImmediateCloseShowsTheNextQueuedPopup) {
  popups->AddPopupToQueue(Request("A"));
  popups->AddPopupToQueue(Request("B"));
  // Called in the frame in which A was created, so A goes before its show animation has advanced.
  popups->CloseActivePopupImmediate(nullptr);
  EXPECT_EQ(ActiveTitle(), "B");
  EXPECT_TRUE(OverlayOn());
  world.Step();
  EXPECT_EQ(PopupObjects(), 1);
}

TEST_F(PopupControllerTest, CreationArrangeAndShowRunInOneFrameAndStartLater) {
  popups->AddPopupToQueue(Request("A"));
  // The exact journal proves that Start has not run yet when the request returns, so a popup
  // cannot rely on it while being arranged.
  EXPECT_EQ(journal, (std::vector<std::string>{"awake", "arrange A"}));
  EXPECT_EQ(Active()->GetTransform()->GetParent(), popups->GetSceneReferences()._safeArea.Get());
  world.Step();
  EXPECT_EQ(journal.back(), "start A");
}

TEST_F(PopupControllerTest, ARequestWithoutAUsableTemplateIsSkipped) {
  auto broken = Request("Broken");
  broken->PopupPrefab = "Popups/Missing";
  engine::Resources::RegisterPrefab("Popups/NotAPopup", [](engine::GameObject&) {});
  auto plain = Request("Plain");
  plain->PopupPrefab = "Popups/NotAPopup";
  // With nothing else queued, the failed request must turn the overlay off again after having
  // turned it on.
  popups->AddPopupToQueue(broken);
  EXPECT_FALSE(popups->IsPopupActive());
  EXPECT_FALSE(OverlayOn());
  popups->AddPopupToQueue(nullptr);
  popups->AddPopupToQueue(Request("A"));
  // Queued between two good requests, so the end of A's hide has to step over it and reach B in
  // the same pass.
  popups->AddPopupToQueue(plain);
  popups->AddPopupToQueue(Request("B"));
  EXPECT_EQ(ActiveTitle(), "A");
  Active()->OnCloseButtonClicked();
  world.StepSeconds(0.3);
  EXPECT_EQ(ActiveTitle(), "B");  // the plain template was skipped on the way
  world.Step();
  EXPECT_EQ(world.Engine().FindObjectOfType<TestPopup>() != nullptr, true);
  EXPECT_GE(world.CountLog(engine::LogType::Error, "Popups/Missing"), 1);
  EXPECT_GE(world.CountLog(engine::LogType::Error, "Popups/NotAPopup"), 1);
  EXPECT_GE(world.CountLog(engine::LogType::Error, "without its record"), 1);
}

TEST_F(PopupControllerTest, ButtonsClickAndDelayedActionsWaitInScaledTime) {
  popups->AddPopupToQueue(Request("A"));
  TestPopup* popup = Active();
  auto& events = engine::AudioSystem::Current().Recording()->events;
  events.clear();
  popup->PlayClickButtonAudio();
  // Asserted rather than expected, because the next line would index an empty list if no sound had
  // been recorded.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].clip, "ButtonClick");

  int fired = 0;
  popup->StartCoroutine(popup->InvokeActionAfterGivenTime(0.5f, [&] { ++fired; }));
  world.SetTimeScale(0);
  // A whole second of real time passes while scaled time stands still, so the 0.5 s wait must not
  // end.
  world.StepSeconds(1.0);
  EXPECT_EQ(fired, 0);
  world.SetTimeScale(1);
  world.StepScaledSeconds(0.55);
  EXPECT_EQ(fired, 1);

  popup->StartCoroutine(popup->InvokeActionAfterGivenTime(0.5f, [&] { ++fired; }));
  // The routine was started on the popup, so destroying the popup ends the wait before its action
  // can run.
  popups->CloseActivePopupImmediate(nullptr);
  world.StepSeconds(1.0);
  EXPECT_EQ(fired, 1);  // ended with the popup
}

TEST_F(PopupControllerTest, TriggerOpenStoreRaisesItsEvent) {
  popups->TriggerOpenStore();  // no subscribers: nothing happens
  int raised = 0;
  popups->OnOpenStoreTriggered.Subscribe([&] { ++raised; });
  popups->TriggerOpenStore();
  EXPECT_EQ(raised, 1);
}

// Stands outside the fixture because the fixture would create a registry. ClosePopup then finds no
// controller and calls Hide itself, which must still run the callback and destroy the object.
TEST(PopupWithoutControllerTest, APopupClosesByItselfWhenNoControllerIsThere) {
  HeadlessWorld world;
  engine::Resources::RegisterPrefab("Popups/Lonely", [](engine::GameObject& root) {
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<TestPopup>();
  });
  auto* popup = engine::Resources::Instantiate("Popups/Lonely")->GetComponent<TestPopup>();
  popup->Show(false);
  world.StepSeconds(0.5);
  int done = 0;
  popup->ClosePopup(true, [&] { ++done; });
  world.StepSeconds(0.5);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(world.Engine().FindObjectOfType<TestPopup>(true), nullptr);
}

}  // namespace
