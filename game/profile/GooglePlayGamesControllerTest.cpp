/*
 * Drives the Play Games connection through the shipped game with a simulated sign-in and a
 * scripted backend, and checks what the caller hears and what state the profile and the platform
 * end up in. PlayGamesWorld supplies two backend profiles, the controllers and a list in which
 * connect callbacks record their results. A typical test picks a sign-in outcome, starts a
 * connection, steps the world until a report or the switch popup arrives, and then asserts.
 * Stepping is needed because sign-in and backend answers come in later frames, while refusals,
 * sign-outs and presses on the offer's buttons are answered within the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/Popup.h"
#include "game/core/PopupController.h"
#include "game/profile/GameCenterController.h"
#include "game/profile/GooglePlayGamesController.h"
#include "game/profile/SwitchAccountPopupArgs.h"
#include "platform/signin/SimulatedPlayGamesSignIn.h"
#include "testing/BackendTestSupport.h"

namespace {

using namespace orvane;
using engine::Json;
using testing_support::BackendFault;
using testing_support::BackendScript;

constexpr const char* kLookUp = "/app/getUserDataWithGooglePlayGamesId";
constexpr const char* kOtherToken = "session-token-of-another-player";

// The shipped game in its menu, with this player's account and another player's on the fake
// backend: the other one owns the Play Games id "g-other".
class PlayGamesWorld : public testing_support::ShippedGameWorld {
 public:
  // The id chosen for a sign-in decides the path taken: "g-own" belongs to this player's token,
  // "g-other" to the second one, and an id in neither profile, such as "g-nobody", has no owner.
  PlayGamesWorld() {
    backend.SetProfile(testing_support::kToken, Json{{"currentLevel", 1}, {"gold", 0}, {"googlePlayGamesId", "g-own"}});
    backend.SetProfile(kOtherToken, Json{{"deviceUniqueId", "dev-other-0001"},
                                         {"googlePlayGamesId", "g-other"},
                                         {"nickname", "Ayla"},
                                         {"currentLevel", 57},
                                         {"gold", 1234},
                                         {"powerUps", Json::array({Json{{"powerUpType", 1}, {"powerUpAmount", 9}}})}});
    playGames = registry->GooglePlayGamesController.Get();
    popups = registry->PopupController.Get();
    signIn = platform::SimulatedPlayGamesSignIn::Current();
    // Several tests assert on log lines, which need logging switched on. The flag is static and
    // outlives the world, so the destructor turns it off again for the tests that follow.
    VexoLogController::IsLoggingEnabled = true;
  }
  ~PlayGamesWorld() { VexoLogController::IsLoggingEnabled = false; }

  // The callback captures this world, so the world has to outlive the connection. Reports from all
  // connections and sign-outs go into the same list, in the order they arrive.
  GooglePlayGamesController::ConnectCallback Recorder() {
    return [this](bool connected) { reports.push_back(connected); };
  }
  // The code is derived from the id, so "g-own" signs in with "auth-code-g-own" and a test can
  // tell which sign-in a code came from.
  void Connect(const std::string& playGamesId) {
    signIn->SetSignInSucceeds(playGamesId, "auth-code-" + playGamesId);
    playGames->ConnectToGooglePlayGames(Recorder());
  }
  // The count is the total since the list was last empty, not the number of new reports.
  bool WaitForReports(std::size_t count) {
    return StepUntil([&] { return reports.size() >= count; });
  }
  // The switch popup the connection queued, once it is on screen (and has run its first frame).
  Popup* WaitForOffer() {
    // The name is compared because a different popup may be on screen until the connection has
    // closed it.
    auto onScreen = [&] {
      const Popup* popup = popups->GetCurrentActivePopup();
      return popup != nullptr && popup->GetGameObject()->GetName() == "SwitchAccountPopup";
    };
    if (!StepUntil(onScreen)) return nullptr;
    world.Step(20);
    // Asked for again after the extra steps, so the caller gets the popup that is active now, or
    // null if it has gone.
    return popups->GetCurrentActivePopup();
  }
  template <class T>
  static T* Child(Popup* popup, const std::string& name) {
    for (T* c : popup->GetGameObject()->GetComponentsInChildren<T>()) {
      if (c->GetGameObject()->GetName() == name) return c;
    }
    return nullptr;
  }
  // A missing text yields "(none)", so the comparison fails with a readable message and no null
  // pointer is followed.
  static std::string TextOf(Popup* popup, const std::string& name) {
    const engine::Text* text = Child<engine::Text>(popup, name);
    return text != nullptr ? text->GetText() : std::string("(none)");
  }
  // Presses the popup's button through its click, as a tap on it does.
  static void Press(Popup* popup, const std::string& name) {
    engine::Button* button = Child<engine::Button>(popup, name);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsUsable());
    button->OnClick().Invoke();
  }

  GooglePlayGamesController* playGames = nullptr;
  PopupController* popups = nullptr;
  platform::SimulatedPlayGamesSignIn* signIn = nullptr;
  std::vector<bool> reports;
};

TEST(GooglePlayGamesControllerTest, TheClientIsConfiguredForAServerCode) {
  PlayGamesWorld w;
  ASSERT_NE(w.playGames, nullptr);
  ASSERT_NE(w.registry->GameCenterController.Get(), nullptr);
  ASSERT_NE(w.signIn, nullptr);
  // Start has already run while the world was being built, so no frame has to be stepped here.
  EXPECT_TRUE(w.signIn->IsInitialized());
  EXPECT_TRUE(w.signIn->Configuration().requestServerAuthCode);
  EXPECT_FALSE(w.signIn->Configuration().forceRefreshToken);
  EXPECT_TRUE(w.signIn->Configuration().requestIdToken);
  EXPECT_FALSE(w.playGames->IsLoggedIn());
}

TEST(GooglePlayGamesControllerTest, TheOwnAccountSignsTheProfileIn) {
  PlayGamesWorld w;
  w.Connect("g-own");
  // Connect returns before the sign-in is answered, so the connection still counts as running.
  EXPECT_TRUE(w.playGames->IsConnecting());
  ASSERT_TRUE(w.WaitForReports(1));
  EXPECT_EQ(w.reports, (std::vector<bool>{true}));
  EXPECT_TRUE(w.user->GetIsLoggedInWithGooglePlayGames());
  EXPECT_TRUE(w.playGames->IsLoggedIn());
  EXPECT_EQ(w.playGames->GooglePlayGamesId, "g-own");
  EXPECT_EQ(w.playGames->GooglePlayGamesAuthToken, "auth-code-g-own");
  EXPECT_EQ(w.user->GetGooglePlayGamesId(), "") << "the profile's id changes only with a switch";

  const Json body = w.backend.LastBody(kLookUp);
  EXPECT_EQ(body.at("googlePlayGamesId"), "g-own");
  EXPECT_EQ(body.at("googlePlayGamesAuthToken"), "auth-code-g-own");
  EXPECT_TRUE(w.backend.Exchanges(kLookUp).at(0).signatureValid);
  EXPECT_TRUE(w.world.HasLog("Google Play Games Connect Started!"));
  EXPECT_TRUE(w.world.HasLog("Google Play Games Login Started!"));
  // The code in this line is 0, the OK value, which is what lets the handler go on to the
  // same-user check.
  EXPECT_TRUE(w.world.HasLog("OnGetUserDataWithGooglePlayGamesIdCompleted Code -> 0"));
  EXPECT_FALSE(w.world.HasLog("auth-code-g-own")) << "the authorisation code is never logged";
}

// No profile owns the id: the profile stays as it is, and the caller still hears back.
TEST(GooglePlayGamesControllerTest, AnIdNoProfileOwnsReportsFalseAndChangesNothing) {
  PlayGamesWorld w;
  // Taken before the connection, to show below that an ownerless id leaves the level alone.
  const int level = w.user->GetUserLevel();
  w.Connect("g-nobody");
  ASSERT_TRUE(w.WaitForReports(1));
  EXPECT_EQ(w.reports, (std::vector<bool>{false}));
  EXPECT_FALSE(w.user->GetIsLoggedInWithGooglePlayGames());
  EXPECT_EQ(w.user->GetGooglePlayGamesId(), "");
  EXPECT_EQ(w.user->GetUserLevel(), level);
  EXPECT_EQ(w.popups->LastUnavailablePopupArgs(), nullptr);
  EXPECT_FALSE(w.playGames->IsConnecting());
}

TEST(GooglePlayGamesControllerTest, AnotherAccountIsOfferedAndDecliningSignsOut) {
  PlayGamesWorld w;
  // Remembered so that the decline can be shown to keep the local gold and not take the other
  // account's 1234.
  const std::int32_t gold = w.user->GetGold();
  w.Connect("g-other");
  Popup* offer = w.WaitForOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(PlayGamesWorld::TextOf(offer, "NicknameText"), "Ayla");
  EXPECT_EQ(PlayGamesWorld::TextOf(offer, "LevelText"), "Level 57");
  EXPECT_TRUE(w.HasSupportLine("ShowSwitchAccountPopupPopup"));
  EXPECT_FALSE(w.world.HasLog("SwitchAccountPopup is not available"));
  EXPECT_TRUE(w.reports.empty()) << "the player has not chosen yet";
  EXPECT_TRUE(w.playGames->IsConnecting());

  PlayGamesWorld::Press(offer, "NotSwitchAccountButton");
  // No frame is stepped after the press: the click runs the decline function, which signs out and
  // reports before Invoke returns.
  EXPECT_EQ(w.reports, (std::vector<bool>{false}));
  EXPECT_FALSE(w.playGames->IsLoggedIn());
  EXPECT_EQ(w.signIn->SignOutCount(), 1);
  EXPECT_TRUE(w.world.HasLog("Google Play Games Logout Started!"));
  EXPECT_EQ(w.user->GetGold(), gold);
  EXPECT_NE(w.user->GetNickname(), "Ayla");

  w.world.Step(30);  // the offer's close follows; the connection has reported already
  EXPECT_EQ(w.reports.size(), 1u);
  // If the closing popup calls the decline function again, the shared decided flag makes it return
  // at once.
  EXPECT_EQ(w.signIn->SignOutCount(), 1);
}

// An offer that closes without a choice (the back key, or no popup to show it) counts as declined,
// so the settings screen never waits for a report that cannot come.
TEST(GooglePlayGamesControllerTest, AnOfferClosedWithoutAChoiceCountsAsDeclined) {
  PlayGamesWorld w;
  w.Connect("g-other");
  ASSERT_NE(w.WaitForOffer(), nullptr);
  // Neither button is pressed, so the report can only come from the decline function that
  // OfferSwitch also hands over for a close without a choice.
  engine::Input::PressBack();
  w.world.Step(30);
  EXPECT_EQ(w.reports, (std::vector<bool>{false}));
  EXPECT_FALSE(w.playGames->IsLoggedIn());
  EXPECT_FALSE(w.playGames->IsConnecting());
}

TEST(GooglePlayGamesControllerTest, SwitchingRebuildsTheProfileFromTheOtherAccount) {
  PlayGamesWorld w;
  w.user->SetUserLevel(8);
  // Local gold that the switch has to discard: if it were added to the other account's, the check
  // below would read 1534 and not 1234.
  w.user->AddGold(300);
  w.Connect("g-other");
  Popup* offer = w.WaitForOffer();
  ASSERT_NE(offer, nullptr);
  // Read before the press, so that the wait at the end is met only by a menu opened after the
  // switch.
  const int menusBefore = w.menuOpened;
  PlayGamesWorld::Press(offer, "SwitchAccountButton");
  EXPECT_EQ(w.reports, (std::vector<bool>{true}));

  UserController& user = *w.user;
  EXPECT_EQ(user.GetNickname(), "Ayla");
  EXPECT_EQ(user.GetUserLevel(), 57);
  EXPECT_EQ(user.GetGold(), 1234);
  EXPECT_EQ(user.GetDeviceUniqueId(), "dev-other-0001");
  EXPECT_EQ(user.GetGooglePlayGamesId(), "g-other");
  EXPECT_TRUE(user.GetIsLoggedInWithGooglePlayGames());
  std::string k1, k2, k3;
  user.GenerateAndReturnAppropriateKeys("dev-other-0001", k1, k2, k3);
  // The credentials must follow the new device id: the first two keys form the address and the
  // third is the password.
  EXPECT_EQ(user.GetUserEmail(), k1 + "@" + k2 + ".com");
  EXPECT_EQ(user.GetUserPassword(), k3);
  // The 300 gold earned earlier must not remain as a pending change, or the next upload would
  // credit it to the other account.
  EXPECT_EQ(user.GetGoldDelta(), 0);
  EXPECT_EQ(user.GetSessionCountDelta(), 0);
  EXPECT_TRUE(user.GetLevelsDelta().empty());
  EXPECT_TRUE(user.GetPowerUpListDelta().empty());
  // Type 1 with amount 9 in the backend's JSON comes back as nine hints.
  EXPECT_EQ(user.GetPowerUpList(), (std::vector<PowerUpDTO>{{PowerUpTypes::Hint, 9}}));
  ASSERT_TRUE(user.GetReachLevelQuest().has_value());
  EXPECT_EQ(user.GetReachLevelQuest()->requiredLevel, 60);
  // Only the first eight characters of the device id may be logged: "dev-other-0001" appears as
  // "dev-othe", and the next check makes sure the full id does not.
  EXPECT_TRUE(w.HasSupportLine("Device Unique Id After Switch User Data From Server: dev-othe"));
  EXPECT_FALSE(w.HasSupportLine("dev-other-0001"));

  // Stored with the frame's save, and the menu opens again on the new profile.
  w.world.Step();
  const auto stored = ParseUser(engine::Preferences::GetString("current_user"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Level, 57);
  EXPECT_EQ(stored->Key1, k1);
  ASSERT_TRUE(w.world.StepUntil([&] { return w.menuOpened > menusBefore; }, 600));
  EXPECT_EQ(w.reports.size(), 1u);
}

TEST(GooglePlayGamesControllerTest, BackendFailuresSignOutAndReportFalse) {
  struct Case {
    const char* name;
    BackendScript script;
  };
  // The other two cases are faults of the exchange itself; this one is a proper answer that
  // carries an error code.
  BackendScript code;
  code.code = 47;  // InvalidGooglePlayGamesAuthToken
  const Case cases[] = {
      {"no answer", BackendScript{BackendFault::Http500}},
      {"hash mismatch", BackendScript{BackendFault::WrongHash}},
      {"error code", code},
  };
  PlayGamesWorld w;
  // All cases share one world, so the reports are cleared on each pass and the sign-out count is
  // compared with its value before the connection: the second case starts at 1 and must end at 2.
  for (const Case& c : cases) {
    w.reports.clear();
    w.backend.ScriptNext(kLookUp, c.script);
    const int signOuts = w.signIn->SignOutCount();
    // This id would connect if the backend answered normally, so the false can only come from the
    // scripted failure.
    w.Connect("g-own");
    ASSERT_TRUE(w.WaitForReports(1)) << c.name;
    EXPECT_EQ(w.reports, (std::vector<bool>{false})) << c.name;
    EXPECT_FALSE(w.playGames->IsLoggedIn()) << c.name;
    EXPECT_EQ(w.signIn->SignOutCount(), signOuts + 1) << c.name;
    EXPECT_FALSE(w.user->GetIsLoggedInWithGooglePlayGames()) << c.name;
  }
}

TEST(GooglePlayGamesControllerTest, AFailedSignInSendsNothing) {
  PlayGamesWorld w;
  w.signIn->SetSignInFails();
  w.playGames->ConnectToGooglePlayGames(w.Recorder());
  ASSERT_TRUE(w.WaitForReports(1));
  EXPECT_EQ(w.reports, (std::vector<bool>{false}));

  w.signIn->SetRefuseRequests(true);
  w.playGames->ConnectToGooglePlayGames(w.Recorder());
  // Checked without stepping a frame, because Login answers in the same call when Authenticate
  // returns false. The first false is from the failed sign-in above.
  EXPECT_EQ(w.reports, (std::vector<bool>{false, false})) << "a refused sign-in reports at once";
  // Gives a look-up sent by mistake a few frames to reach the backend before the requests are
  // counted.
  w.world.Step(3);
  EXPECT_EQ(w.backend.RequestCount(kLookUp), 0u);
  EXPECT_FALSE(w.playGames->IsConnecting());
}

// One connection at a time: a second is refused at once and the first keeps its callback.
TEST(GooglePlayGamesControllerTest, AConnectWhileOneRunsIsRefused) {
  PlayGamesWorld w;
  // A labelled list replaces the shared recorder here, since the test has to know which of the
  // three callers was answered.
  std::vector<std::string> reports;
  w.signIn->SetSignInSucceeds("g-own", "code");
  w.playGames->ConnectToGooglePlayGames(
      [&](bool ok) { reports.push_back(std::string("first ") + (ok ? "true" : "false")); });
  w.playGames->ConnectToGooglePlayGames(
      [&](bool ok) { reports.push_back(std::string("second ") + (ok ? "true" : "false")); });
  // The automatic connect itself does not check the level; 10 is needed for the last expectation,
  // which asks whether an attempt is still due.
  w.user->SetUserLevel(10);
  w.playGames->ConnectToGooglePlayGamesAutomatic(
      [&](bool ok) { reports.push_back(std::string("auto ") + (ok ? "true" : "false")); });
  // Both refusals arrive inside their own calls, ahead of the first connection's answer.
  EXPECT_EQ(reports, (std::vector<std::string>{"second false", "auto false"}));
  ASSERT_TRUE(w.StepUntil([&] { return reports.size() == 3; }));
  EXPECT_EQ(reports.back(), "first true");
  // The refused connects stop in BeginConnect and never reach the platform.
  EXPECT_EQ(w.signIn->AuthenticateCount(), 1);
  EXPECT_TRUE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic()) << "a refused attempt uses up nothing";
}

TEST(GooglePlayGamesControllerTest, SigningOutReportsWhetherThePlayerWasSignedIn) {
  PlayGamesWorld w;
  w.playGames->LogoutFromGooglePlayGames(w.Recorder());
  EXPECT_EQ(w.reports, (std::vector<bool>{false})) << "not signed in: reported, nothing changed";
  EXPECT_EQ(w.signIn->SignOutCount(), 0);

  w.Connect("g-own");
  // Two, because the sign-out that was turned down above already left the first report.
  ASSERT_TRUE(w.WaitForReports(2));
  ASSERT_TRUE(w.user->GetIsLoggedInWithGooglePlayGames());
  w.playGames->LogoutFromGooglePlayGames(w.Recorder());
  // The last true is the sign-out's own report, added during the call.
  EXPECT_EQ(w.reports, (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(w.playGames->IsLoggedIn());
  EXPECT_FALSE(w.user->GetIsLoggedInWithGooglePlayGames());
  EXPECT_TRUE(w.world.HasLog("Google Play Games Logout Started!"));
}

// The automatic connection: from the configured level, once per UTC day (a failed attempt uses up
// the day), never while the profile has a Play Games id, and never with the switch offer.
TEST(GooglePlayGamesControllerTest, TheAutomaticConnectionRunsOncePerUtcDayFromItsLevel) {
  PlayGamesWorld w;
  ConfigController* config = w.registry->ConfigController.Get();
  // The levels 9 and 10 used below sit on either side of this minimum, so a changed setting should
  // fail here first.
  ASSERT_EQ(config->GameServiceAutomaticLoginMinLevel, 10);
  w.user->SetUserLevel(9);
  EXPECT_FALSE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic());

  w.user->SetUserLevel(10);
  ASSERT_TRUE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic());
  w.signIn->SetSignInFails();
  w.playGames->ConnectToGooglePlayGamesAutomatic(w.Recorder());
  // Checked before any frame is stepped, which shows that the time is stored at the start and not
  // when the result arrives.
  EXPECT_EQ(engine::Preferences::GetInt(std::string(GooglePlayGamesController::kLastAutomaticConnectTimestampKey)),
            w.registry->TimeController->GetClientUTCTimestamp());
  ASSERT_TRUE(w.WaitForReports(1));
  EXPECT_EQ(w.reports, (std::vector<bool>{false}));
  EXPECT_TRUE(w.world.HasLog("Google Play Games Automatic Connect Started!"));
  EXPECT_TRUE(w.world.HasLog("Google Play Games Automatic Login Started!"));
  EXPECT_FALSE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic()) << "the failed attempt used up the day";

  // Adding 86400 seconds gives the next midnight only because kNow is itself a UTC midnight. The
  // two checks below sit one second before the day changes and exactly on the change.
  constexpr std::int64_t kNextMidnight = testing_support::kNow + 86400;
  w.world.SetUtcSeconds(kNextMidnight - 1);
  EXPECT_FALSE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic());
  w.world.SetUtcSeconds(kNextMidnight);
  EXPECT_TRUE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic());

  // Another player's profile: signed out again, no offer.
  w.signIn->SetSignInSucceeds("g-other", "code");
  w.playGames->ConnectToGooglePlayGamesAutomatic(w.Recorder());
  ASSERT_TRUE(w.WaitForReports(2));
  EXPECT_FALSE(w.reports[1]);
  EXPECT_FALSE(w.playGames->IsLoggedIn());
  EXPECT_EQ(w.popups->LastUnavailablePopupArgs(), nullptr);
  EXPECT_EQ(w.user->GetUserLevel(), 10);
  // Code 0 shows that the look-up succeeded, so the false came from the profile belonging to
  // someone else and not from a backend failure.
  EXPECT_TRUE(w.world.HasLog("OnGetUserDataWithGooglePlayGamesIdAutomaticCompleted Code -> 0"));

  // The player's own profile, a day later: signed in.
  w.world.SetUtcSeconds(kNextMidnight + 86400);
  w.signIn->SetSignInSucceeds("g-own", "code");
  w.playGames->ConnectToGooglePlayGamesAutomatic(w.Recorder());
  ASSERT_TRUE(w.WaitForReports(3));
  EXPECT_TRUE(w.reports[2]);
  EXPECT_TRUE(w.user->GetIsLoggedInWithGooglePlayGames());

  // An id no profile owns, a day later: reported false, the platform stays signed in.
  w.world.SetUtcSeconds(kNextMidnight + 2 * 86400);
  w.signIn->SetSignInSucceeds("g-nobody", "code");
  w.playGames->ConnectToGooglePlayGamesAutomatic(w.Recorder());
  ASSERT_TRUE(w.WaitForReports(4));
  EXPECT_FALSE(w.reports[3]);

  // A profile with a Play Games id, or the switch at 0, never connects automatically.
  w.world.SetUtcSeconds(kNextMidnight + 3 * 86400);
  // Still due although the player has connected: a same-user connection sets the signed-in flag
  // but leaves the profile's Play Games id empty.
  ASSERT_TRUE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic());
  config->GameServiceAutomaticLoginMinLevel = 0;
  EXPECT_FALSE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic());
  // Put back to 10 so that the id alone can make the last check false.
  config->GameServiceAutomaticLoginMinLevel = 10;
  w.user->SetGooglePlayGamesId("g-own");
  EXPECT_FALSE(w.playGames->ShouldConnectToGooglePlayGamesAutomatic());
}

// An upload under way when the profile is replaced answers for the profile that is gone: its answer
// is not merged into the new one.
TEST(GooglePlayGamesControllerTest, AnUploadUnderWayIsNotMergedIntoTheSwitchedProfile) {
  PlayGamesWorld w;
  std::vector<std::string> events;
  // The handlers refer to the local list, and either event ends the wait further down, so a wrong
  // outcome shows up in the comparison and not as a timeout.
  w.sync->OnSyncSuccess.Subscribe([&] { events.push_back("success"); });
  w.sync->OnSyncFail.Subscribe([&] { events.push_back("fail"); });
  BackendScript slow;
  slow.fault = BackendFault::Timeout;
  // The delay keeps the upload unanswered while the sign-in, the look-up and the popup run their
  // course.
  slow.delaySeconds = 0.5;
  w.backend.ScriptNext("/app/updateUserData", slow);
  // Gives the upload a change of the old profile to carry; these 5 gold must not show up in the
  // 1234 checked at the end.
  w.user->AddGold(5);
  w.sync->SyncNow();
  // The request has to be on its way before the switch, otherwise there would be no old answer to
  // drop.
  ASSERT_TRUE(w.StepUntil([&] { return w.backend.RequestCount("/app/updateUserData") == 1; }));

  w.Connect("g-other");
  Popup* offer = w.WaitForOffer();
  ASSERT_NE(offer, nullptr);
  // A precondition of the test: had the upload ended already, the switch would not interrupt
  // anything.
  ASSERT_TRUE(events.empty()) << "the upload is still under way";
  PlayGamesWorld::Press(offer, "SwitchAccountButton");
  ASSERT_TRUE(w.StepUntil([&] { return !events.empty(); }));
  // The upload ends as a failure for its listeners, and exactly once, even though the profile it
  // was sent for no longer exists locally.
  EXPECT_EQ(events, (std::vector<std::string>{"fail"}));
  EXPECT_EQ(w.user->GetGold(), 1234) << "the old account's answer was not merged";
  EXPECT_EQ(w.user->GetUserLevel(), 57);
  EXPECT_TRUE(w.HasSupportLine("***** Sync Dropped"));
  EXPECT_FALSE(w.user->GetSyncFlagEnumList().empty()) << "the new profile's changes wait for the next upload";
}

}  // namespace
