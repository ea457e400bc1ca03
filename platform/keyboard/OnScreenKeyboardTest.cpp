/*
 * Drives the simulated keyboard as a player would and checks what the game sees through the
 * session it was handed. Sessions are opened through the general service and typed into or closed
 * through the simulated one, so the tests also show that both names reach the same object. A
 * HeadlessWorld comes first in each test because the keyboard belongs to the current engine.
 */
#include <gtest/gtest.h>

#include "platform/keyboard/OnScreenKeyboard.h"
#include "platform/keyboard/SimulatedOnScreenKeyboard.h"
#include "testing/HeadlessWorld.h"

using platform::KeyboardStatus;
using platform::OnScreenKeyboard;
using platform::SimulatedOnScreenKeyboard;

namespace {

TEST(OnScreenKeyboardTest, TypingReachesTheOpenSessionAndTheFirstCloseDecidesItsStatus) {
  testing_support::HeadlessWorld world;
  SimulatedOnScreenKeyboard* keys = SimulatedOnScreenKeyboard::Current();
  ASSERT_NE(keys, nullptr);
  auto session = OnScreenKeyboard::Current().Open("a");
  EXPECT_TRUE(session->IsActive());
  EXPECT_EQ(session->Status(), KeyboardStatus::Visible);
  // The text is now "abç", four bytes; Backspace must leave "ab", not "ab" plus half a letter.
  keys->Type("bç");
  keys->Backspace();  // removes the two-byte letter whole
  keys->Type("d");
  EXPECT_EQ(session->Text(), "abd");
  keys->Done();
  keys->Cancel();  // too late: the session closed with Done
  // The caller still holds the session, but a closed one takes no more text.
  keys->Type("x");
  EXPECT_EQ(session->Status(), KeyboardStatus::Done);
  EXPECT_FALSE(session->IsActive());
  EXPECT_EQ(session->Text(), "abd");
  EXPECT_EQ(keys->OpenSession(), nullptr);
}

TEST(OnScreenKeyboardTest, EachWayOfClosingKeepsItsOwnStatus) {
  testing_support::HeadlessWorld world;
  SimulatedOnScreenKeyboard* keys = SimulatedOnScreenKeyboard::Current();
  struct Case {
    // Captureless lambdas convert to plain function pointers, so the table needs no std::function;
    // a case that captured something would not compile.
    void (*close)(SimulatedOnScreenKeyboard&, platform::KeyboardSession&);
    KeyboardStatus status;
  };
  const Case cases[] = {
      {[](SimulatedOnScreenKeyboard& k, platform::KeyboardSession&) { k.Cancel(); }, KeyboardStatus::Canceled},
      {[](SimulatedOnScreenKeyboard& k, platform::KeyboardSession&) { k.LoseFocus(); }, KeyboardStatus::LostFocus},
      {[](SimulatedOnScreenKeyboard&, platform::KeyboardSession& s) { s.SetActive(false); }, KeyboardStatus::LostFocus},
      // A second opening takes the focus from the first.
      {[](SimulatedOnScreenKeyboard&, platform::KeyboardSession&) { OnScreenKeyboard::Current().Open(""); },
       KeyboardStatus::LostFocus},
  };
  for (const Case& c : cases) {
    auto session = OnScreenKeyboard::Current().Open("");
    c.close(*keys, *session);
    EXPECT_EQ(session->Status(), c.status) << platform::ToString(c.status);
  }
  // Four cases open one session each and the last opens a second inside its close step: 4 + 1 = 5.
  EXPECT_EQ(keys->OpenCount(), 5);
}

// Each engine has its own keyboard: a session left open in one is not seen by the next.
TEST(OnScreenKeyboardTest, AnEnginesKeyboardEndsWithIt) {
  {
    testing_support::HeadlessWorld world;
    // The returned handle is dropped at once, yet the keyboard's own shared pointer keeps the
    // session open until the world ends.
    OnScreenKeyboard::Current().Open("left open");
  }
  testing_support::HeadlessWorld world;
  EXPECT_EQ(SimulatedOnScreenKeyboard::Current()->OpenSession(), nullptr);
  EXPECT_EQ(SimulatedOnScreenKeyboard::Current()->OpenCount(), 0);
}

}  // namespace
