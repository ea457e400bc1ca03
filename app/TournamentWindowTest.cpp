// The solo tournament as the desktop window draws it, against the fake backend: the bar's three
// faces in the menu's left column, and the popup while the tournament runs and once it has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/menu/MenuSceneController.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/UserController.h"
#include "game/rankings/PanelTournament.h"
#include "game/rankings/TournamentBarUI.h"
#include "game/rankings/TournamentController.h"
#include "game/rankings/TournamentItem.h"
#include "game/rankings/TournamentPopup.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using engine::Json;
using testing_support::FakeSoloTournament;
using testing_support::FakeSoloTournaments;
using testing_support::GameWindow;
using testing_support::Screenshot;

// Wall-clock seconds since the epoch, used for the end times stored in the backend. The client's
// own copy is timed by TimeController instead, as End shows.
int BackendNow() {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// A picture of many colours, not one flat fill.
void ExpectManyColours(const Screenshot& shot) {
  std::set<std::uint32_t> colours;
  // Samples every 61st pixel and ignores alpha; at least 21 different colours are needed to pass.
  for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 61) {
    colours.insert((std::uint32_t{shot.rgba[i]} << 16) | (std::uint32_t{shot.rgba[i + 1]} << 8) | shot.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 20u);
}

// A plain struct rather than a fixture, so a test can build it after its display check. The
// constructor uses EXPECT because gtest's ASSERT macros return from the function and can't be used
// in a constructor. The settings are overridden there, before Start launches the game.
struct TournamentWindow {
  TournamentWindow() {
    EXPECT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    engine::Settings::Override("testing.sessionToken", testing_support::kToken);
  }
  ~TournamentWindow() { engine::Settings::ClearOverrides(); }

  // Brings the game to a menu with no popup on it. The queue is emptied before the active popup is
  // closed, so that closing it can't bring up the next one. A false result goes with w.Error() in
  // the tests' asserts.
  bool Start() {
    if (!w.Ok() || !w.StartGame()) return false;
    Registry().UserController->SetNickname("Sunny");
    Registry().SessionDataController->ShouldTournamentNicknamePopupShow = false;
    Registry().PopupController->ClearPopupQueue();
    Registry().PopupController->CloseActivePopupImmediate(nullptr);
    w.World().Step(3);
    return true;
  }
  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  bool Answered(const std::function<bool()>& done) { return testing_support::StepUntilAnswered(w.World(), done); }
  TournamentBarUI& Bar() {
    auto* menu = engine::Engine::Instance().FindObjectOfType<MenuSceneController>();
    return *menu->GetSceneReferences()._tournamentBarUI->GetComponent<TournamentBarUI>();
  }
  // Switching the object off and on makes the bar go through being enabled again; the tests do
  // this after each change to the tournament so that the bar shows the new state.
  void ShowBarAgain() {
    Bar().GetGameObject()->SetActive(false);
    Bar().GetGameObject()->SetActive(true);
  }
  // The player in the backend's tournament with `stars`, among twelve rivals.
  bool Place(int stars) {
    backend.SoloTournaments([&](FakeSoloTournaments& t) {
      FakeSoloTournament solo;
      // Five hours and 1234 seconds ahead, which leaves 5:20:34 on the countdown.
      solo.endTimestamp = BackendNow() + 5 * 3600 + 1234;
      solo.rewards = {Json{{"goldRewardAmount", 1000}}, Json{{"goldRewardAmount", 500}},
                      Json{{"goldRewardAmount", 250}}};
      // The rewards are in rank order, with index 0 for the first place. Three gold prizes and
      // these seven make ten entries, so ranks 11 to 13 have none.
      for (int rank = 4; rank <= 10; ++rank) {
        solo.rewards.push_back(
            Json{{"goldRewardAmount", 0},
                 {"powerUpReward", {{"powerUpType", static_cast<int>(PowerUpTypes::Hint)}, {"powerUpAmount", 5}}}});
      }
      const char* names[] = {"Mira",  "Tobias", "Ines", "Kenji", "Sofia", "Luca",
                             "Amara", "Noah",   "Elif", "Jonas", "Priya", "Wren"};
      const char* countries[] = {"fr", "de", "es", "jp", "it", "tr"};
      // The rivals' stars fall by 17 from 240 to 53, so no two are equal. The eighth has 121 and
      // the ninth 104, which puts a player with 110 or 120 stars in ninth place.
      for (int i = 0; i < 12; ++i)
        solo.rivals.push_back({"u" + std::to_string(i), names[i], countries[i % 6], 240 - 17 * i});
      t.Open(solo);
    });
    // The stars are set before the request for the tournament data, so they are in place when it
    // is made.
    Registry().UserController->SetStarAmountDelta(stars);
    // The callback ignores its arguments, so true means that an answer came, whatever it said.
    bool answered = false;
    Registry().TournamentController->GetTournamentData([&](bool, bool, auto*, auto*) { answered = true; });
    return Answered([&] { return answered; });
  }
  // Ends the tournament on both sides, five seconds in the past by each side's own clock. Moving
  // just one would leave client and backend disagreeing. Place must have run first, since both
  // steps change a tournament that already exists.
  void End() {
    const int end = BackendNow() - 5;
    backend.SoloTournaments([&](FakeSoloTournaments& t) { t.Current().endTimestamp = end; });
    TournamentDataDTO data = *Registry().UserController->GetTournamentData();
    data.endTimestamp = Registry().TimeController->GetServerUTCTimestamp() - 5;
    Registry().UserController->SetTournamentData(data);
  }
  // Waits for thirteen rows, the twelve rivals and the player, so it needs a tournament made by
  // Place. It returns null if the popup, its panel or the full list does not appear. The further
  // 1.2 seconds let the popup come to rest before a picture is taken.
  PanelTournament* OpenPopup() {
    Registry().TournamentController->ShowTournamentPopup();
    auto* popup = testing_support::StepUntilPopupShown<TournamentPopup>(w.World());
    if (popup == nullptr) return nullptr;
    auto* panel = popup->GetGameObject()->GetComponentInChildren<PanelTournament>();
    if (panel == nullptr || !Answered([&] { return panel->RowCount() == 13; })) return nullptr;
    w.World().StepSeconds(1.2);
    return panel;
  }

  // Declared before the window, so it is destroyed after it and outlasts the game that talks to
  // it.
  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  GameWindow w;
};

TEST(TournamentWindow, TheBarsThreeFacesAreDrawnInTheMenu) {
  ORVANE_NEED_DISPLAY();
  TournamentWindow t;
  ASSERT_TRUE(t.Start()) << t.w.Error();
  // The first face needs a player who has not joined, so the data is put back to its default
  // before Place enters the tournament. The three faces must come in this order, as End works on
  // what Place set up.
  t.Registry().UserController->SetDefaultTournamentData();
  t.ShowBarAgain();
  t.w.World().StepSeconds(0.5);
  Screenshot join = t.w.Shoot();
  join.Keep("tournament-bar-join");
  ExpectManyColours(join);

  ASSERT_TRUE(t.Place(120));
  t.ShowBarAgain();
  t.w.World().StepSeconds(1.2);
  ASSERT_TRUE(t.Bar().IsCountdownRunning());
  Screenshot countdown = t.w.Shoot();
  countdown.Keep("tournament-bar-countdown");
  ExpectManyColours(countdown);

  t.End();
  t.ShowBarAgain();
  t.w.World().StepSeconds(0.5);
  EXPECT_EQ(t.Bar().GetSceneReferences()._inactiveStateText->GetText(), "Finished");
  Screenshot finished = t.w.Shoot();
  finished.Keep("tournament-bar-finished");
  ExpectManyColours(finished);
}

TEST(TournamentWindow, ThePopupIsDrawnRunningAndEnded) {
  ORVANE_NEED_DISPLAY();
  TournamentWindow t;
  ASSERT_TRUE(t.Start()) << t.w.Error();
  // Ninth of thirteen: five hints; the own row stands in the list.
  ASSERT_TRUE(t.Place(110));
  t.ShowBarAgain();
  PanelTournament* running = t.OpenPopup();
  ASSERT_NE(running, nullptr);
  // Eight rivals, from 240 down to 121 stars, are above 110, and the next has 104.
  EXPECT_EQ(running->UserTournamentRank(), 9);
  Screenshot shot = t.w.Shoot();
  shot.Keep("tournament-running");
  ExpectManyColours(shot);
  // The running popup is closed and given three frames to go, so that the second OpenPopup can't
  // find it in place of the new one.
  t.Registry().PopupController->CloseActivePopupImmediate(nullptr);
  t.w.World().Step(3);

  t.End();
  t.ShowBarAgain();
  PanelTournament* ended = t.OpenPopup();
  ASSERT_NE(ended, nullptr);
  // Rank 9 reads the entry at index 8, one of the seven that hold five hints.
  EXPECT_EQ(ended->EarnedTournamentReward().PowerUpReward.powerUpAmount, 5);
  Screenshot finished = t.w.Shoot();
  finished.Keep("tournament-finished");
  ExpectManyColours(finished);
}

}  // namespace
}  // namespace orvane
