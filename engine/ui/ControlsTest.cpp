/*
 * Drives buttons, toggles, text fields and scroll views with injected finger, mouse and key input
 * and checks the events and state that follow. Injected input takes effect when the world steps a
 * frame, so tests step after a change of input and before they check. ButtonScene and FieldScene
 * build a control with its parts and record what its callbacks report. Each test creates the world
 * first, ahead of the objects that are built in it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTestSupport.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using namespace testing_support;

namespace {

// A game component that records every pointer event it receives.
struct PointerRecorder : Component,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IBeginDragHandler,
                         IDragHandler,
                         IEndDragHandler {
  // Events in order of arrival, so one comparison checks both which events came and their
  // sequence.
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData& e) override { events.push_back("down " + std::to_string(e.pointerId)); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  // Only the vertical movement is kept, cut to whole pixels: a delta of 25.0 reads "drag 25".
  void OnDrag(PointerEventData& e) override { events.push_back("drag " + std::to_string(static_cast<int>(e.delta.y))); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// The click callback captures `this`, so a scene has to stay where it was built; a copy would
// leave the callback counting in the original.
struct ButtonScene {
  Canvas* canvas;
  Button* button;
  Text* label;
  int clicks = 0;
  ButtonScene() {
    canvas = MakeCanvas();
    Image* image = MakeImage("PlayButton", canvas->GetTransform(), {0, -300}, {300, 120});
    button = image->GetGameObject()->AddComponent<Button>();
    // Anchors from 0,0 to 1,1 with no extra size stretch the label over the whole button.
    label = MakeRect("Label", image->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                ->GetGameObject()
                ->AddComponent<Text>();
    label->SetText("Play");
    // Touches then hit the button's image rather than the label lying over it.
    label->SetRaycastTarget(false);
    button->OnClick().Subscribe([this] {
      ++clicks;
      label->SetText("Played " + std::to_string(clicks));
    });
  }
  RectTransform* Rect() { return button->GetGameObject()->GetRectTransform(); }
};

TEST(ControlsTest, ButtonPressedThroughInjectedTouches) {
  HeadlessWorld world;
  ButtonScene scene;
  world.Step();
  Tap(world, scene.Rect());
  EXPECT_EQ(scene.clicks, 1);
  EXPECT_EQ(scene.label->GetText(), "Played 1");

  // Pressing, sliding off and releasing elsewhere is no click; sliding back on is.
  Vec2 centre = RectLayout::GetScreenCenter(scene.Rect());
  // The press is remembered by the event system, and the click is decided at the release by
  // comparing the object under the finger then with the one pressed. Nothing here takes drags, so
  // even a long slide leaves the press eligible for a click.
  Input::PressFinger(0, centre);
  world.Step();
  Input::MoveFinger(0, {100, 1800});
  world.Step();
  Input::ReleaseFinger(0);
  world.Step();
  EXPECT_EQ(scene.clicks, 1);
  Input::PressFinger(0, centre);
  world.Step();
  Input::MoveFinger(0, {100, 1800});
  world.Step();
  Input::MoveFinger(0, centre);
  world.Step();
  Input::ReleaseFinger(0);
  world.Step();
  EXPECT_EQ(scene.clicks, 2);

  // A press and release within one frame still clicks (the release shows in the next frame).
  Input::PressFinger(0, centre);
  Input::ReleaseFinger(0);
  world.Step(2);
  EXPECT_EQ(scene.clicks, 3);

  // A cancelled touch is no click.
  Input::PressFinger(0, centre);
  world.Step();
  // The finger is still over the button, so it is the cancelled phase alone that stops the click.
  Input::CancelFinger(0);
  world.Step();
  EXPECT_EQ(scene.clicks, 3);

  // The mouse clicks like a finger.
  Input::MoveMouse(centre);
  // A held mouse button shows up as a touch with the mouse's own finger id and so takes the same
  // press and release path.
  Input::PressMouseButton(0);
  world.Step();
  Input::ReleaseMouseButton(0);
  world.Step();
  EXPECT_EQ(scene.clicks, 4);
}

TEST(ControlsTest, NonInteractableButtonsSwallowTheTap) {
  HeadlessWorld world;
  ButtonScene scene;
  // A second button behind the first, which must not get the tap either.
  Image* behind = MakeImage("Behind", scene.canvas->GetTransform(), {0, -300}, {600, 300});
  // As the first sibling it lies below the play button, while its 600 by 300 area surrounds the
  // button's 300 by 120. A tap that fell through the play button would land here.
  behind->GetTransform()->SetAsFirstSibling();
  int behindClicks = 0;
  behind->GetGameObject()->AddComponent<Button>()->OnClick().Subscribe([&] { ++behindClicks; });

  scene.button->SetInteractable(false);
  Tap(world, scene.Rect());
  EXPECT_EQ(scene.clicks, 0);
  EXPECT_EQ(behindClicks, 0);

  // With the button's own flag on again, the group is the only thing that can block the next tap.
  scene.button->SetInteractable(true);
  auto* group = scene.canvas->GetGameObject()->AddComponent<CanvasGroup>();
  // The group sits on the canvas, above both buttons, so IsInteractable turns false although the
  // button's own flag is true.
  group->SetInteractable(false);
  Tap(world, scene.Rect());
  EXPECT_EQ(scene.clicks, 0);
  EXPECT_FALSE(scene.button->IsInteractable());

  group->SetInteractable(true);
  group->SetAlpha(0.0f);  // faded out, still clickable
  Tap(world, scene.Rect());
  EXPECT_EQ(scene.clicks, 1);

  group->SetBlocksRaycasts(false);  // the whole canvas lets touches through now
  // Both buttons are below the group, so the tap passes through the one behind as well and neither
  // counter moves.
  Tap(world, scene.Rect());
  EXPECT_EQ(scene.clicks, 1);
  EXPECT_EQ(behindClicks, 0);
}

TEST(ControlsTest, PointerHandlersGetTheWholeGesture) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  Image* pad = MakeImage("Pad", canvas->GetTransform(), {0, 0}, {400, 400});
  // The handler sits on the parent; the image on the child is what is hit.
  Image* knob = MakeImage("Knob", pad->GetTransform(), {0, 0}, {100, 100});
  auto* recorder = pad->GetGameObject()->AddComponent<PointerRecorder>();

  // This point is the centre of the pad and of the knob. The knob has no handler, so the search
  // for one climbs to the pad.
  Input::PressFinger(4, {540, 960});
  world.Step();
  Input::MoveFinger(4, {540, 965});  // below the drag threshold
  world.Step();
  // Now 30 pixels from the press, past the default threshold of 10, so the drag begins. The first
  // delta reported is the movement of this frame, 990 - 965 = 25, and the 5 pixels before it are
  // not made up for.
  Input::MoveFinger(4, {540, 990});
  world.Step();
  Input::MoveFinger(4, {540, 1000});
  world.Step();
  Input::ReleaseFinger(4);
  world.Step();
  // No click, since the drag made the press ineligible. The pad takes both press and drag, so its
  // "up" waits for the release and comes just before "end". The release itself adds no movement
  // and so no third "drag".
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"down 4", "begin", "drag 25", "drag 10", "up", "end"}));

  recorder->events.clear();
  Tap(world, knob->GetGameObject()->GetRectTransform(), 2);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"down 2", "up", "click"}));

  // A disabled handler gets nothing.
  recorder->events.clear();
  recorder->SetEnabled(false);
  Tap(world, knob->GetGameObject()->GetRectTransform());
  EXPECT_TRUE(recorder->events.empty());

  // Sending a press to an object directly.
  recorder->SetEnabled(true);
  PointerEventData data;
  data.pointerId = 9;
  // Execute does no hit test and no climb to the parents: only components on the pad itself are
  // called, with the data given here.
  EventSystem::Execute<IPointerDownHandler>(pad->GetGameObject(),
                                            [&](IPointerDownHandler* h) { h->OnPointerDown(data); });
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"down 9"}));
}

TEST(ControlsTest, ClickHandlersThatThrowOrDestroyAreSafe) {
  HeadlessWorld world;
  ButtonScene scene;
  // Subscribed between the scene's own callback and the counting one below, so the checks show
  // that callbacks on both sides of a throwing one still run.
  scene.button->OnClick().Subscribe([] { throw std::runtime_error("handler failed"); });
  int after = 0;
  scene.button->OnClick().Subscribe([&] { ++after; });
  Tap(world, scene.Rect());
  EXPECT_EQ(scene.clicks, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(world.CountLog(LogType::Exception, "handler failed"), 1);

  // The button disappears while pressed: the release finds nothing to click.
  Vec2 centre = RectLayout::GetScreenCenter(scene.Rect());
  Input::PressFinger(0, centre);
  world.Step();
  // From here on the scene's button and label pointers must not be used; the check reads only the
  // counter, which the scene itself owns.
  Destroy(scene.button->GetGameObject());
  Input::ReleaseFinger(0);
  world.Step(2);
  EXPECT_EQ(scene.clicks, 1);
}

TEST(ControlsTest, DraggingAScrollViewDoesNotClickItsButtons) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  Image* view = MakeImage("View", canvas->GetTransform(), {0, 0}, {600, 600});
  // The content is as wide as the view, hangs from its top edge and is 2000 high against the
  // view's 600, which leaves 1400 to scroll.
  RectTransform* content = MakeRect("Content", view->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
  auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  Image* rowImage = MakeImage("Row", content, {0, 0}, {500, 100});
  // Replaces the centred placement with one hung from the content's top edge. At the middle of a
  // 2000 high content the row would lie outside the visible part of the view.
  rowImage->GetGameObject()->GetRectTransform()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {500, 100});
  int clicks = 0;
  rowImage->GetGameObject()->AddComponent<Button>()->OnClick().Subscribe([&] { ++clicks; });
  world.Step();

  Vec2 p = RectLayout::GetScreenCenter(rowImage->GetGameObject()->GetRectTransform());
  Input::PressFinger(0, p);
  world.Step();
  for (int i = 1; i <= 5; ++i) {
    // The finger moves 8 pixels a frame, 40 in all. The first step stays under the threshold of
    // 10; the second, at 16, starts the drag, which the view takes over from the button, so the
    // release cannot click.
    Input::MoveFinger(0, p + Vec2(0, 8.0f * static_cast<float>(i)));
    world.Step();
  }
  Input::ReleaseFinger(0);
  world.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(content->GetAnchoredPosition().y, 20.0f);
  // A plain tap on the row still clicks it.
  world.StepSeconds(3.0);
  Tap(world, rowImage->GetGameObject()->GetRectTransform());
  EXPECT_EQ(clicks, 1);
}

TEST(ControlsTest, TogglesAndToggleGroups) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  auto* group = canvas->GetGameObject()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // Centres at -300, 0 and 300 with a width of 200 leave gaps of 100, so a tap can hit only one
    // toggle.
    Image* box = MakeImage("Toggle" + std::to_string(i), canvas->GetTransform(), {-300.0f + 300.0f * i, 0}, {200, 200});
    auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
    Image* check = MakeImage("Check", box->GetTransform(), {0, 0}, {50, 50});
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    toggle->SetGroup(group);
    // The index is captured by value, as each callback outlives its loop pass; the list is
    // captured by reference, so all three toggles write into one sequence.
    toggle->OnValueChanged().Subscribe(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(toggle);
  }
  world.Step();  // the group starts with none on: the first goes on
  EXPECT_TRUE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[0]->GetGraphic()->IsEnabled());
  EXPECT_FALSE(toggles[1]->GetGraphic()->IsEnabled());

  // Drops what the setup raised, so that the next check sees this tap alone.
  changes.clear();
  Tap(world, toggles[2]->GetGameObject()->GetRectTransform());
  // The toggle that goes off reports before the one that goes on.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));

  // The one that is on stays on when clicked again, unless switching off is allowed.
  changes.clear();
  Tap(world, toggles[2]->GetGameObject()->GetRectTransform());
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_TRUE(changes.empty());
  group->SetAllowSwitchOff(true);
  Tap(world, toggles[2]->GetGameObject()->GetRectTransform());
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"2-"}));

  // Without notification nothing is raised; without a group a toggle simply flips.
  changes.clear();
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes.empty());
  // Outside the group, switching toggle 0 on no longer turns toggle 1 off, and SetAllTogglesOff
  // below no longer reaches it.
  toggles[0]->SetGroup(nullptr);
  toggles[0]->SetIsOn(true);
  EXPECT_TRUE(toggles[1]->IsOn());
  group->SetAllTogglesOff();
  EXPECT_FALSE(toggles[1]->IsOn());
  EXPECT_TRUE(toggles[0]->IsOn());
}

// Both callbacks capture `this`, so the scene must not be copied or moved while the field lives.
struct FieldScene {
  Canvas* canvas;
  InputField* field;
  Text* text;
  Text* placeholder;
  std::vector<std::string> changed;
  std::vector<std::string> ended;
  FieldScene() {
    canvas = MakeCanvas();
    Image* box = MakeImage("Nickname", canvas->GetTransform(), {0, 200}, {600, 100});
    field = box->GetGameObject()->AddComponent<InputField>();
    text = MakeRect("Text", box->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
               ->GetGameObject()
               ->AddComponent<Text>();
    placeholder = MakeRect("Placeholder", box->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                      ->GetGameObject()
                      ->AddComponent<Text>();
    placeholder->SetText("Enter a name");
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    // The limit counts characters, not bytes: "Ayşe12" fits although it takes seven bytes in
    // UTF-8.
    field->SetCharacterLimit(6);
    // Subscribed after the setup, so the two lists hold only what a test causes.
    field->OnValueChanged().Subscribe([this](const std::string& s) { changed.push_back(s); });
    field->OnEndEdit().Subscribe([this](const std::string& s) { ended.push_back(s); });
  }
  RectTransform* Rect() { return field->GetGameObject()->GetRectTransform(); }
};

TEST(ControlsTest, InputFieldTakesTypedTextWhileSelected) {
  HeadlessWorld world;
  FieldScene scene;
  Input::TypeText("ignored");  // not focused yet
  world.Step();
  EXPECT_EQ(scene.field->GetText(), "");
  EXPECT_TRUE(scene.placeholder->IsEnabled());

  Tap(world, scene.Rect());
  EXPECT_TRUE(scene.field->IsFocused());
  Input::TypeText("Ayş");
  world.Step();
  Input::TypeText("e\x01");  // control characters are dropped
  world.Step();
  EXPECT_EQ(scene.field->GetText(), "Ayşe");
  EXPECT_EQ(scene.text->GetText(), "Ayşe");
  EXPECT_FALSE(scene.placeholder->IsEnabled());
  // "Ayşe" has four characters, so "12" still fits and "34" is dropped.
  Input::TypeText("1234");  // cut at six characters
  world.Step();
  EXPECT_EQ(scene.field->GetText(), "Ayşe12");
  Input::PressKey(KeyCode::Backspace);
  world.Step();
  Input::ReleaseKey(KeyCode::Backspace);
  Input::PressKey(KeyCode::Return);
  world.Step();
  // One entry for each frame that changed the text, not one per character: "Ayş" was typed in a
  // single frame. Return ends the edit without adding an entry.
  EXPECT_EQ(scene.changed, (std::vector<std::string>{"Ayş", "Ayşe", "Ayşe12", "Ayşe1"}));
  EXPECT_EQ(scene.ended, (std::vector<std::string>{"Ayşe1"}));
  EXPECT_FALSE(scene.field->IsFocused());

  // Tapping elsewhere ends an edit too.
  Input::ReleaseKey(KeyCode::Return);
  Tap(world, scene.Rect());
  EXPECT_TRUE(scene.field->IsFocused());
  // A spot near the screen corner, off the field: the press finds nothing selectable there and so
  // clears the selection.
  Tap(world, Vec2{20, 20});
  EXPECT_FALSE(scene.field->IsFocused());
  EXPECT_EQ(scene.ended.size(), 2u);
}

TEST(ControlsTest, InputFieldRepairsAndLimitsAssignedText) {
  HeadlessWorld world;
  FieldScene scene;
  // 0xFF can't occur in UTF-8 and 0xC3 lacks its second byte, so each is replaced by U+FFFD, which
  // is EF BF BD in UTF-8.
  scene.field->SetText("ab\xFF\xC3");  // malformed bytes
  EXPECT_EQ(scene.field->GetText(), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
  // Eight characters of three bytes each are cut to six whole ones, never in the middle of a
  // character.
  scene.field->SetText("星星星星星星星星");
  EXPECT_EQ(scene.field->GetText(), "星星星星星星");
  // Lowering the limit cuts the text already there at once, without waiting for the next edit.
  scene.field->SetCharacterLimit(2);
  EXPECT_EQ(scene.field->GetText(), "星星");
  scene.changed.clear();
  scene.field->SetTextWithoutNotify("x");
  EXPECT_TRUE(scene.changed.empty());
  // Skipping the notification does not skip the display: the text component is still updated.
  EXPECT_EQ(scene.text->GetText(), "x");

  // A field that cannot be used does not take the keyboard.
  scene.field->SetInteractable(false);
  Tap(world, scene.Rect());
  EXPECT_FALSE(scene.field->IsFocused());
}

}  // namespace
