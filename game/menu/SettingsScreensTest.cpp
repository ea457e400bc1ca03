/*
 * Drives the settings, nickname, account-switch and settings bar screens in a running menu with
 * simulated ad, channel, mail, haptics and store services, and checks what the player sees and
 * what those services received. A test usually opens a popup with a tap, steps the world until it
 * settles, acts on its buttons, then steps until no popup is left. The services and the support
 * log keep running records, so many checks compare a count with one taken before the action. The
 * restart tests build two games in turn on one data directory to see what outlives a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SettingsController.h"
#include "game/menu/MenuTestSupport.h"
#include "game/menu/NicknamePopup.h"
#include "game/menu/SettingsBarUI.h"
#include "game/menu/SettingsPopup.h"
#include "game/menu/SettingsPrefabs.h"
#include "game/menu/SupportMail.h"
#include "game/menu/SwitchAccountPopup.h"
#include "game/profile/SwitchAccountPopupArgs.h"
#include "game/rankings/LeaderboardPopup.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelCoreService.h"
#include "platform/device/SimulatedEmailComposer.h"
#include "platform/device/SimulatedHaptics.h"
#include "platform/store/SimulatedStorePurchasingService.h"

using namespace orvane;
using testing_support::MenuGame;

namespace {

using AdKind = platform::SimulatedChannelAdService::RequestKind;

// Tallies the whole recorded list, which keeps growing during a test, so a caller that wants the
// effect of one action takes the count before it and compares.
int CountAds(AdKind kind) {
  const auto& requests = MenuGame::AdService().Requests();
  return static_cast<int>(
      std::count_if(requests.begin(), requests.end(), [kind](const auto& r) { return r.kind == kind; }));
}

// The floating information text while it shows.
std::string InformationText() {
  // A missing controller, a missing text and a hidden one all give an empty string, so comparing
  // with a message checks both its wording and that it is on screen.
  const InformationTextController* info = ControllerManager::Instance()->InformationTextController.Get();
  const engine::Text* text = info != nullptr ? info->GetSceneReferences()._informationText.Get() : nullptr;
  return text != nullptr && text->GetGameObject()->ActiveInHierarchy() ? text->GetText() : std::string();
}

// The settings screens of the shipped menu, opened through its buttons.
class SettingsScreensTest : public ::testing::Test {
 protected:
  explicit SettingsScreensTest(testing_support::WorldOptions options = {}) : game(options) {}

  // Steps 20 frames after the tap so that the popup is up before it is looked for. The result is
  // null when another popup or none is active, hence the callers' null checks.
  SettingsPopup* OpenSettings() {
    game.Tap(game.Menu().GetSceneReferences()._settingsButton.Get());
    game.world.Step(20);
    return game.ActivePopup<SettingsPopup>();
  }
  const SettingsPopup::SceneReferences& Refs(SettingsPopup* popup) { return popup->GetSceneReferences(); }
  // Works while the player has no chosen name and the offer has not yet been made in this run;
  // after that the same tap leads to the board and the result is null.
  NicknamePopup* OpenNicknameFromLeaderboard() {
    game.Tap(game.Menu().GetSceneReferences()._leaderboardButton.Get());
    game.world.Step(20);
    return game.ActivePopup<NicknamePopup>();
  }
  engine::InputField* Field(NicknamePopup* popup) { return popup->GetSceneReferences()._nicknameInputField.Get(); }
  // Finds a button by its object's name, for buttons the popup's scene references are not used
  // for. A missing name is recorded as a failure without stopping the test, and the caller gets
  // null.
  engine::Button* Child(const engine::Component* popup, const std::string& name) {
    for (engine::Button* b : popup->GetGameObject()->GetComponentsInChildren<engine::Button>()) {
      if (b->GetGameObject()->GetName() == name) return b;
    }
    ADD_FAILURE() << name;
    return nullptr;
  }
  // The text goes to the shared input, not to a given field, so the field has to be tapped first.
  // The step lets it be handled before the next key.
  void Type(const std::string& text) {
    engine::Input::TypeText(text);
    game.world.Step();
  }

  MenuGame game;
};

// ---- Nickname -----------------------------------------------------------------------------------

TEST_F(SettingsScreensTest, TheLeaderboardOffersTheNicknameOnceAndThreeTypedLettersAreSaved) {
  ASSERT_FALSE(game.User().IsNicknameChanged());
  NicknamePopup* popup = OpenNicknameFromLeaderboard();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Field(popup)->GetText(), "") << "a generated default name is not offered for editing";
  EXPECT_FALSE(popup->GetSceneReferences()._warningText->GetGameObject()->ActiveSelf());
  std::vector<std::string> changed;
  // Collecting the names in a list shows how often the event fired as well as its value: one save
  // must leave exactly one entry.
  game.User().OnNicknameChanged.Subscribe([&changed](const std::string& name) { changed.push_back(name); });

  game.Tap(Field(popup));
  // Four keys go in and the space is dropped, which leaves "abc". Three letters are enough to be
  // saved, while the two letters "ab" are refused in the next test.
  for (const char* key : {"a", "b", " ", "c"}) Type(key);
  EXPECT_EQ(Field(popup)->GetText(), "abc");

  const int leaderboardBefore = game.SupportLinesContaining("ShowLeaderboardPopup");
  game.Tap(Child(popup, "DoneButton"));
  // The close callback opens the board, so a moment without a popup may never be seen; a new board
  // line in the support log therefore ends the check as well.
  ASSERT_TRUE(game.StepUntilNoPopup(120) || game.SupportLinesContaining("ShowLeaderboardPopup") > leaderboardBefore);
  game.world.Step(10);
  EXPECT_EQ(game.User().GetNickname(), "abc");
  EXPECT_TRUE(game.User().IsNicknameChanged());
  EXPECT_EQ(changed, (std::vector<std::string>{"abc"}));
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), leaderboardBefore + 1)
      << "the close callback ran once and led to the board";

  // Once per run: with the board closed, the next tap goes to the board again.
  game.world.Step(10);
  LeaderboardPopup* board = game.ActivePopup<LeaderboardPopup>();
  ASSERT_NE(board, nullptr);
  game.Tap(Child(board, "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup(120));
  game.Tap(game.Menu().GetSceneReferences()._leaderboardButton.Get());
  game.world.Step(10);
  // This total covers the whole run: the first tap made the one entry and the second tap added
  // none, while the board's count went up by one for each.
  EXPECT_EQ(game.SupportLinesContaining("ShowNicknamePopup"), 1);
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), leaderboardBefore + 2);
}

TEST_F(SettingsScreensTest, RefusedNicknamesShowTheirReasonAndStayUnsaved) {
  struct Case {
    const char* pasted;
    const char* left;  // what the typing filter leaves in the field
    const char* text;
  };
  // For "ab$cd" the last character goes, not the "$", so the bad character reaches the check
  // behind the done button. For "Zoë" the lost character is the "ë" itself, and the two letters
  // left are too short.
  const Case cases[] = {
      {"", "", NicknamePopup::kEmptyText},
      {"ab", "ab", NicknamePopup::kShortText},
      {"ab$cd", "ab$c", NicknamePopup::kInvalidText},  // a paste loses one character per change
      {"Zoë", "Zo", NicknamePopup::kShortText},
  };
  NicknamePopup* popup = OpenNicknameFromLeaderboard();
  ASSERT_NE(popup, nullptr);
  const std::string before = game.User().GetNickname();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    // Emptying the field first makes each paste a change from an empty text, so what the previous
    // case left behind cannot affect what the filter does.
    Field(popup)->SetText("");
    Field(popup)->SetText(c.pasted);
    EXPECT_EQ(Field(popup)->GetText(), c.left);
    game.Tap(Child(popup, "DoneButton"));
    EXPECT_EQ(InformationText(), c.text);
    EXPECT_EQ(game.ActivePopup<NicknamePopup>(), popup) << "stays open";
    EXPECT_EQ(game.User().GetNickname(), before);
    game.world.StepSeconds(3.0);
  }
}

TEST_F(SettingsScreensTest, AChosenNicknameIsShownAgainAndTheSettingsButtonStopsOfferingIt) {
  SettingsPopup* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Refs(settings).NicknameText->GetText(), game.User().GetNickname());
  ASSERT_TRUE(Refs(settings).NicknameButton->GetInteractable());
  game.Tap(Refs(settings).NicknameButton.Get());
  // One popup has to close and another to open here, so this waits 30 steps where a single opening
  // gets 20.
  game.world.Step(30);
  NicknamePopup* nickname = game.ActivePopup<NicknamePopup>();
  ASSERT_NE(nickname, nullptr) << "the settings close into the nickname popup";
  game.Tap(Field(nickname));
  Type("Mira7");
  game.Tap(Child(nickname, "DoneButton"));
  ASSERT_TRUE(game.StepUntilNoPopup(120));

  settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Refs(settings).NicknameText->GetText(), "Mira7");
  EXPECT_FALSE(Refs(settings).NicknameButton->GetInteractable());
  // Tapping the disabled button and waiting the same 30 steps that opened the nickname popup
  // before shows that the tap is really ignored, not merely slow.
  game.Tap(Refs(settings).NicknameButton.Get());
  game.world.Step(30);
  EXPECT_EQ(game.ActivePopup<SettingsPopup>(), settings) << "a second change is not offered";

  // The popup of a player who chose a name shows it in the field.
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.world.Step(2);
  // Opened directly, since the settings button no longer leads here once a name is chosen.
  game.Popups().ShowNicknamePopup(nullptr);
  game.world.Step(20);
  ASSERT_NE(game.ActivePopup<NicknamePopup>(), nullptr);
  EXPECT_EQ(Field(game.ActivePopup<NicknamePopup>())->GetText(), "Mira7");
}

// ---- Account switch -----------------------------------------------------------------------------

TEST_F(SettingsScreensTest, TheSwitchPopupShowsTheCloudProfileAndAnswersBeforeItCloses) {
  for (const bool switching : {true, false}) {
    SCOPED_TRACE(switching ? "switch" : "keep");
    std::vector<std::string> order;
    // Notes the answer together with the popup's state at that moment, so "switch open" means the
    // callback ran before closing began and "switch closing" would mean it came too late.
    auto whileOpen = [this, &order](const char* what) {
      SwitchAccountPopup* popup = game.ActivePopup<SwitchAccountPopup>();
      order.push_back(std::string(what) + (popup != nullptr && !popup->IsPopupAlreadyClosed() ? " open" : " closing"));
    };
    // The callbacks refer to this pass's locals, so the popup must be gone before the pass ends;
    // the wait for no popup below sees to that.
    game.Popups().ShowSwitchAccountPopup(std::make_shared<SwitchAccountPopupArgs>(
        "Ana", 42, [&] { whileOpen("switch"); }, [&] { whileOpen("keep"); }, nullptr,
        [&order] { order.push_back("closed"); }));
    game.world.Step(20);
    SwitchAccountPopup* popup = game.ActivePopup<SwitchAccountPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSceneReferences()._nicknameText->GetText(), "Ana");
    EXPECT_EQ(popup->GetSceneReferences()._levelText->GetText(), "Level 42");
    EXPECT_FALSE(popup->GetSceneReferences()._preloader->ActiveSelf());

    // The tap under the preloader must leave the list empty. Without hiding the preloader again,
    // the real answer below would be blocked in the same way.
    popup->ShowPreloader();
    game.Tap(popup->GetSceneReferences()._switchAccountButton.Get());
    EXPECT_TRUE(order.empty()) << "the preloader blocks the buttons";
    popup->HidePreloader();

    game.Tap(switching ? popup->GetSceneReferences()._switchAccountButton.Get()
                       : popup->GetSceneReferences()._notSwitchAccountButton.Get());
    ASSERT_TRUE(game.StepUntilNoPopup(120));
    // Two entries in this order prove that the chosen answer ran once, the other one not at all,
    // and the close callback last.
    EXPECT_EQ(order, (std::vector<std::string>{switching ? "switch open" : "keep open", "closed"}));
  }
}

// ---- Settings -----------------------------------------------------------------------------------

TEST_F(SettingsScreensTest, OpeningShowsTheVersionAndANativeAdThatTheCloseButtonAndTheBackKeyClose) {
  enum class CloseBy { Button, BackKey, BackKeyWithPreloader };
  for (const CloseBy by : {CloseBy::Button, CloseBy::BackKey, CloseBy::BackKeyWithPreloader}) {
    // A failure prints the number of the way of closing: 0 for the button, 1 for the back key, 2
    // for the back key under the preloader.
    SCOPED_TRACE(static_cast<int>(by));
    // Both counts are taken anew in each pass because the requests of earlier passes stay in the
    // list: the third pass starts with two openings from this loop already recorded.
    const int opened = CountAds(AdKind::OpenNative);
    const int closed = CountAds(AdKind::Close);
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Refs(popup).VersionText->GetText(), "v" + engine::Application::Version());
    EXPECT_FALSE(Refs(popup).AppleButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Refs(popup).GoogleButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Refs(popup)._preloader->ActiveSelf());
    EXPECT_FALSE(Refs(popup).LevelEditorButton->ActiveSelf()) << "testers' buttons need their setting";
    EXPECT_EQ(CountAds(AdKind::OpenNative), opened + 1);
    if (by == CloseBy::Button) {
      game.Tap(Child(popup, "CloseButton"));
    } else {
      // The preloader stops taps on the close button but not the back key, so a player can still
      // leave while a sign-in is pending.
      if (by == CloseBy::BackKeyWithPreloader) {
        game.Tap(Refs(popup).FacebookButton.Get());  // shows the preloader
        popup->ShowPreloader();
        game.Tap(Child(popup, "CloseButton"));
        EXPECT_EQ(game.ActivePopup<SettingsPopup>(), popup) << "the preloader blocks the close button";
      }
      engine::Input::PressBack();
      game.world.Step();
    }
    ASSERT_TRUE(game.StepUntilNoPopup(120));
    // One close request per closing, whichever way it was done; a second one would mean that two
    // closing paths both reached the ad service.
    EXPECT_EQ(CountAds(AdKind::Close), closed + 1);
  }
}

TEST_F(SettingsScreensTest, TheFrameIsShorterWhenSignedInWithPlayGames) {
  for (const bool playGames : {false, true}) {
    SCOPED_TRACE(playGames);
    // Set before the popup opens, because the sizes and labels are checked on a freshly opened
    // popup with no refresh in between.
    game.User().SetIsLoggedInWithGooglePlayGames(playGames);
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    // The width stays at 1890 and the height drops by 360, from 2000 to 1640. The background and
    // its shadow must change together.
    const engine::Vec2 frame = playGames ? engine::Vec2(1890, 1640) : engine::Vec2(1890, 2000);
    EXPECT_EQ(Refs(popup).PopupBackgroundTransform->GetSizeDelta(), frame);
    EXPECT_EQ(Refs(popup).ShadowTransform->GetSizeDelta(), frame);
    EXPECT_EQ(Refs(popup).GoogleText->GetText(), playGames ? "Logout From Google" : "Sign in with Google");
    EXPECT_EQ(Refs(popup).FacebookText->GetText(), "Sign in with Facebook");
    EXPECT_EQ(Refs(popup).AppleText->GetText(), "Sign in with Apple");
    // The button stays hidden in both passes, even though its label follows the sign-in state.
    EXPECT_FALSE(Refs(popup).GoogleButton->GetGameObject()->ActiveSelf());
    game.Tap(Child(popup, "CloseButton"));
    ASSERT_TRUE(game.StepUntilNoPopup(120));
  }
}

TEST_F(SettingsScreensTest, VibrationOnVibratesOnceAndOffDoesNot) {
  SettingsPopup* popup = OpenSettings();
  ASSERT_NE(popup, nullptr);
  auto* haptics = platform::SimulatedHaptics::Current();
  ASSERT_NE(haptics, nullptr);
  engine::Button* vibration = Child(popup, "VibrationButton");
  game.User().SetIsVibrationActive(true);
  // The popup was already open when the profile value changed, so it is told to read it again; the
  // taps below then start from a known "on".
  popup->ArrangePopupVariables();
  std::size_t before = haptics->Requests().size();
  game.Tap(vibration);
  EXPECT_FALSE(game.User().GetIsVibrationActive());
  // Switching off sends no haptic request, so the count is unchanged here; switching back on below
  // adds exactly one.
  EXPECT_EQ(haptics->Requests().size(), before);
  EXPECT_EQ(Refs(popup).VibrationStatusImage->GetSprite(), SettingsPopup::kVibrationInactiveStatusSprite);
  game.Tap(vibration);
  EXPECT_TRUE(game.User().GetIsVibrationActive());
  EXPECT_EQ(haptics->Requests().size(), before + 1);
  EXPECT_EQ(Refs(popup).VibrationStatusImage->GetSprite(), SettingsPopup::kVibrationActiveStatusSprite);
}

TEST_F(SettingsScreensTest, TheChannelPagesRestoreAndTheSupportMail) {
  auto* core = platform::SimulatedChannelCoreService::Current();
  auto* mail = platform::SimulatedEmailComposer::Current();
  ASSERT_NE(core, nullptr);
  ASSERT_NE(mail, nullptr);
  SettingsPopup* popup = OpenSettings();
  ASSERT_NE(popup, nullptr);
  game.Tap(Refs(popup).PrivacyButton.Get());
  // Despite its name, this button opens the channel's user agreement, as the second count shows.
  // The help popup is not involved.
  game.Tap(Refs(popup).HelpAndSupportButton.Get());
  EXPECT_EQ(core->PrivacyPolicyOpenCount(), 1);
  EXPECT_EQ(core->UserAgreementOpenCount(), 1);

  game.Tap(Child(popup, "SupportButton"));
  ASSERT_EQ(mail->Mails().size(), 1u);
  const platform::ComposedEmail& sent = mail->Mails().front();
  EXPECT_EQ(sent.address, engine::Settings::GetString(SupportMail::kAddressSetting));
  EXPECT_EQ(sent.subject, "FEEDBACK/SUGGESTION");
  const std::string tag = game.Registry().SupportLogController->GetTagString();
  // The body has no heading, so it starts with eight line breaks, followed by the separator, one
  // more break and the tag line, as SupportMail::Body builds it.
  EXPECT_EQ(sent.body, "\n\n\n\n\n\n\n\n____________\n" + tag);
  EXPECT_EQ(std::filesystem::path(sent.attachmentPath).filename(), "support64.log");
  // The composer is handed a path rather than the contents, so the file has to exist on disk by
  // the time the mail is passed on.
  EXPECT_TRUE(std::filesystem::exists(sent.attachmentPath));

  // Restore (no store in this build) answers false at once and closes the popup.
  game.Tap(Refs(popup).RestorePurchaseButton.Get());
  EXPECT_EQ(game.SupportLinesContaining("RestorePurchases FAIL. Not supported on this platform. Current = "), 1);
  ASSERT_TRUE(game.StepUntilNoPopup(120));
}

TEST(SettingsScreensRestartTest, MuteSurvivesARestart) {
  testing_support::TempDir dir{"orvane-settings"};
  testing_support::WorldOptions options;
  // Both games get this directory, and it is declared ahead of them so that it outlasts them; what
  // the first run stored is what the second one finds.
  options.dataDir = dir.Path().string();
  {
    // The inner block ends this game before the next is built, which is what makes the second one
    // a restart.
    MenuGame game(options);
    game.Tap(game.Menu().GetSceneReferences()._settingsButton.Get());
    game.world.Step(20);
    SettingsPopup* popup = game.ActivePopup<SettingsPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(game.Registry().SettingsController->IsAudioMuted());
    EXPECT_EQ(popup->GetSceneReferences().MuteImage->GetSprite(), SettingsPopup::kUnMuteSprite);
    // The fixture's name lookup is not available in a plain test, so the buttons are searched by
    // hand. The sprite check below fails if no button had the name.
    for (engine::Button* b : popup->GetGameObject()->GetComponentsInChildren<engine::Button>()) {
      if (b->GetGameObject()->GetName() == "AudioButton") game.Tap(b);
    }
    EXPECT_TRUE(game.Registry().SettingsController->IsAudioMuted());
    EXPECT_EQ(popup->GetSceneReferences().MuteImage->GetSprite(), SettingsPopup::kMuteSprite);
  }
  MenuGame game(options);
  game.Tap(game.Menu().GetSceneReferences()._settingsButton.Get());
  game.world.Step(20);
  SettingsPopup* popup = game.ActivePopup<SettingsPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(game.Registry().SettingsController->IsAudioMuted());
  EXPECT_EQ(popup->GetSceneReferences().MuteImage->GetSprite(), SettingsPopup::kMuteSprite);
}

TEST(SettingsScreensRestartTest, TheTestersResetClearsThePreferencesQuitsAndTheNextStartReadsTheProfileFile) {
  testing_support::TempDir dir{"orvane-settings-reset"};
  testing_support::WorldOptions options;
  options.dataDir = dir.Path().string();
  // Overridden before the game is built, so the testers' buttons are already enabled when the
  // popup opens. Overrides are shared state and are cleared before the second run.
  engine::Settings::Override(SettingsPopup::kTesterButtonsSetting, "true");
  int gold = 0;
  {
    MenuGame game(options);
    game.User().AddGold(321);
    // Writes the pending profile now, so that the gold is in the profile file whatever the reset
    // does to the preferences.
    game.User().FlushPendingSaveToDisk();
    // Read back rather than assumed to be 321, since a new profile may already hold some gold. It
    // is kept outside the block for the second run.
    gold = game.User().GetGold();
    game.Tap(game.Menu().GetSceneReferences()._settingsButton.Get());
    game.world.Step(20);
    SettingsPopup* popup = game.ActivePopup<SettingsPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetSceneReferences().LevelEditorButton->ActiveSelf());
    // Muting stores the settings key, so its absence after the reset means it was removed and not
    // that it never existed.
    game.Registry().SettingsController->MuteAudio();
    ASSERT_TRUE(engine::Preferences::HasKey(SettingsController::kSettingsKey));
    game.Tap(popup->GetSceneReferences().LevelEditorButton->GetComponent<engine::Button>());
    // Quitting is just a request here and the test goes on; the end of the block is what ends the
    // run.
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_FALSE(engine::Preferences::HasKey(SettingsController::kSettingsKey));
  }
  engine::Settings::ClearOverrides();
  MenuGame game(options);
  EXPECT_FALSE(game.Registry().SettingsController->IsAudioMuted()) << "the stored preferences are gone";
  EXPECT_EQ(game.User().GetGold(), gold) << "the profile comes back from its file";
}

}  // namespace

namespace {

// A restore that answers after the settings popup closed closes nothing else.
TEST_F(SettingsScreensTest, ALateRestoreAnswerLeavesThePopupOnScreenAlone) {
  auto* store = platform::SimulatedStorePurchasingService::Current();
  ASSERT_NE(store, nullptr);
  // Without a started store path a restore is refused at once, as the support mail test shows;
  // here the request has to reach the store and wait.
  game.Purchases().StartStorePath(PurchaseController::AppStore::Apple);
  // Held restores answer when they are released, which lets the test choose what is on screen at
  // that moment.
  store->SetRestoresHeld(true);
  SettingsPopup* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  game.Tap(Refs(settings).RestorePurchaseButton.Get());
  // The button is disabled while the answer is pending, so a second tap cannot start another
  // restore.
  EXPECT_FALSE(Refs(settings).RestorePurchaseButton->GetInteractable());
  EXPECT_EQ(store->AppleRestoreCount(), 1);
  game.world.Step(10);
  EXPECT_EQ(game.ActivePopup<SettingsPopup>(), settings) << "waits for the store";
  engine::Input::PressBack();
  ASSERT_TRUE(game.StepUntilNoPopup(120));
  game.Popups().ShowNicknamePopup(nullptr);
  game.world.Step(20);
  NicknamePopup* nickname = game.ActivePopup<NicknamePopup>();
  ASSERT_NE(nickname, nullptr);
  // The answer now arrives with a different popup active. Closing whatever is on top at this point
  // would take the nickname popup away.
  store->ReleaseRestores();
  game.world.Step(30);
  EXPECT_EQ(game.ActivePopup<NicknamePopup>(), nickname);
  // Being active is not enough, since a popup on its way out may still be found; this also rules
  // out that closing has begun.
  EXPECT_FALSE(nickname->IsPopupAlreadyClosed());

  // While the settings are on screen the answer closes them.
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.world.Step(2);
  settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  game.Tap(Refs(settings).RestorePurchaseButton.Get());
  // Restores are still held from the start of the test, so the second request waits for this
  // release too, this time with its own popup on screen.
  store->ReleaseRestores();
  ASSERT_TRUE(game.StepUntilNoPopup(120));
}

TEST_F(SettingsScreensTest, TheSettingsBarCrossFadesItsPanelAndSwitchesVibration) {
  // The bar is built straight from its template under the popups' safe area, so it needs no menu
  // button to open it.
  engine::GameObject* bar = engine::Resources::Instantiate(std::string(SettingsPrefabs::kSettingsBarUI),
                                                           game.Popups().GetSceneReferences()._safeArea.Get());
  ASSERT_NE(bar, nullptr);
  game.world.Step(2);
  auto* ui = bar->GetComponent<SettingsBarUI>();
  ASSERT_NE(ui, nullptr);
  engine::Animator* animator = ui->GetSceneReferences()._settingsContentAnimator.Get();
  EXPECT_FALSE(ui->IsSettingsContentOpen());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("SettingsAnimClose"));
  engine::Button* settingsButton = Child(ui, "SettingsButton");
  game.Tap(settingsButton);
  EXPECT_TRUE(ui->IsSettingsContentOpen());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("SettingsAnimOpen"));
  // The state changes with the tap itself, but the fade takes time: after 0.3 seconds the
  // transition must be over and the panel fully opaque.
  game.world.StepSeconds(0.3);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(
      bar->GetTransform()->Find("SettingsContent")->GetGameObject()->GetComponent<engine::CanvasGroup>()->GetAlpha(),
      1.0f);

  auto* haptics = platform::SimulatedHaptics::Current();
  // Starting from "off" makes the one tap switch vibration on, the direction that also vibrates
  // once.
  game.User().SetIsVibrationActive(false);
  const std::size_t before = haptics->Requests().size();
  game.Tap(ui->GetSceneReferences()._vibrationStatusChangeButton.Get());
  EXPECT_TRUE(game.User().GetIsVibrationActive());
  EXPECT_EQ(haptics->Requests().size(), before + 1);
  EXPECT_EQ(ui->GetSceneReferences()._vibrationStatusImage->GetSprite(), SettingsPopup::kVibrationActiveStatusSprite);
  game.Tap(ui->GetSceneReferences()._restorePurchaseButton.Get());
  EXPECT_EQ(game.SupportLinesContaining("RestorePurchases FAIL. Not supported on this platform."), 1);

  game.Tap(settingsButton);
  EXPECT_FALSE(ui->IsSettingsContentOpen());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("SettingsAnimClose"));
  // Called right after the closing tap, with no step between, it must put the close animation at
  // its end: a normalized time of 1 is a finished clip.
  ui->HideSettingsContent();
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
}

}  // namespace
