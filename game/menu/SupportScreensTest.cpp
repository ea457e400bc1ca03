/*
 * These tests drive the help, contact, rating, consent and update screens by tapping their buttons
 * in a running menu game, then read what reached the simulated device. The fixture owns the game,
 * shows a popup, steps the world until it is up and finds buttons by object name. Taps end as
 * recorded URL requests, composed mails, user flags or a change of popup. The request list is
 * shared and keeps growing, so a test clears it just before the taps it wants to judge.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/ConfigController.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/menu/ContactUsPopup.h"
#include "game/menu/GDPRPopup.h"
#include "game/menu/HelpAndSupportPopup.h"
#include "game/menu/MenuTestSupport.h"
#include "game/menu/RateUsPopup.h"
#include "game/menu/RateUsPopupArgs.h"
#include "game/menu/RateUsUI.h"
#include "game/menu/SettingsPopup.h"
#include "game/menu/SupportMail.h"
#include "game/menu/UpdateBlockerUI.h"
#include "platform/device/SimulatedEmailComposer.h"
#include "platform/device/SimulatedSystemActions.h"

using namespace orvane;
using testing_support::MenuGame;

namespace {

// Keeps the order in which the requests were made and drops those of other kinds, so callers can
// compare the result with a complete expected list. It reads everything since the last Clear().
std::vector<std::string> OpenedUrls() {
  std::vector<std::string> urls;
  for (const auto& r : platform::SimulatedSystemActions::Current()->Requests()) {
    if (r.kind == platform::SystemActionRequest::Kind::OpenUrl) urls.push_back(r.url);
  }
  return urls;
}

class SupportScreensTest : public ::testing::Test {
 protected:
  // Takes the controller's show method as a member pointer and passes null arguments, so it suits
  // popups that need no record of their own. The result has to be checked against null before use,
  // as the tests do with ASSERT_NE.
  template <class T>
  T* Show(void (PopupController::*show)(std::shared_ptr<PopupArgs>)) {
    (game.Popups().*show)(nullptr);
    // Showing is not finished when the call returns; the popup is looked up only after these
    // steps.
    game.world.Step(20);
    return game.ActivePopup<T>();
  }
  // Returns the first button below the owner whose object has this name, so names must be unique
  // within one popup for the result to be clear.
  engine::Button* Child(const engine::Component* owner, const std::string& name) {
    for (engine::Button* b : owner->GetGameObject()->GetComponentsInChildren<engine::Button>()) {
      if (b->GetGameObject()->GetName() == name) return b;
    }
    // This failure does not stop the test: the missing name is reported and the caller carries on
    // with a null pointer.
    ADD_FAILURE() << name;
    return nullptr;
  }
  // The overlay is one dark image belonging to the popup controller, not to a popup, which is why
  // it can stay lit while one popup replaces another.
  bool OverlayOn() { return game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf(); }
  // Steps until a popup of type T is on screen, counting frames in which the overlay was off.
  template <class T>
  bool StepUntilShownKeepingOverlay(int* overlayOffFrames) {
    // The condition doubles as the per-step observer, so the count covers the whole change of
    // popup and not just its end. The counter is added to, never reset, so the caller must start
    // it at 0. The result is false if no popup of type T appears within 240 steps.
    return game.world.StepUntil(
        [&] {
          if (!OverlayOn()) ++*overlayOffFrames;
          return game.ActivePopup<T>() != nullptr;
        },
        240);
  }

  MenuGame game;
};

// All five taps use the same popup pointer, so opening a page must leave the help popup in place.
TEST_F(SupportScreensTest, TheHelpTopicsOpenTheirPagesOnTheHelpCentre) {
  auto* help = Show<HelpAndSupportPopup>(&PopupController::ShowHelpAndSupportPopup);
  ASSERT_NE(help, nullptr);
  platform::SimulatedSystemActions::Current()->Clear();
  for (const char* button :
       {"GameplayGuideButton", "TeamGuideButton", "EventsButton", "CoinsPurchasesButton", "AccountManagementButton"}) {
    game.Tap(Child(help, button));
  }
  // The host comes from the same setting the popup names. It must not be empty, or the expected
  // addresses below would shrink to bare paths.
  const std::string host = engine::Settings::GetString(HelpAndSupportPopup::kHostSetting);
  ASSERT_FALSE(host.empty());
  // The whole list is compared, so a wrong order, a missing page or an additional request fails as
  // well as a wrong address.
  EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{
                              host + "/hc/en-us/sections/4406554338963", host + "/hc/en-us/sections/4406603861651",
                              host + "/hc/en-us/sections/4406639546643", host + "/hc/en-us/sections/4406639664403",
                              host + "/hc/en-us/sections/4406639961107"}));
}

// Two buttons of the help popup lead on to another popup, and the dark overlay must not blink off
// in between. Closing the contact popup leads nowhere, so there the overlay has to go.
TEST_F(SupportScreensTest, ReachUsAndCloseChainIntoTheNextPopupWithoutDroppingTheOverlay) {
  auto* help = Show<HelpAndSupportPopup>(&PopupController::ShowHelpAndSupportPopup);
  ASSERT_NE(help, nullptr);
  int off = 0;
  game.Tap(Child(help, "ReachUsButton"));
  ASSERT_TRUE(StepUntilShownKeepingOverlay<ContactUsPopup>(&off));
  EXPECT_EQ(off, 0);
  // The contact popup counts as active as soon as it is found; these steps let it settle before
  // its button is tapped.
  game.world.Step(20);
  game.Tap(Child(game.ActivePopup<ContactUsPopup>(), "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup(120));
  EXPECT_FALSE(OverlayOn()) << "the contact popup closes with the overlay";

  // The first help popup was replaced earlier, so the old pointer is not reused and a new one is
  // fetched.
  help = Show<HelpAndSupportPopup>(&PopupController::ShowHelpAndSupportPopup);
  ASSERT_NE(help, nullptr);
  game.Tap(Child(help, "CloseButton"));
  ASSERT_TRUE(StepUntilShownKeepingOverlay<SettingsPopup>(&off));
  EXPECT_EQ(off, 0);
}

TEST_F(SupportScreensTest, TheSupportMailsByTopic) {
  auto* mail = platform::SimulatedEmailComposer::Current();
  ASSERT_NE(mail, nullptr);
  // The tag is read before the mails are made and is expected unchanged at the end of both bodies.
  const std::string tag = game.Registry().SupportLogController->GetTagString();
  auto* contact = Show<ContactUsPopup>(&PopupController::ShowContactUsPopup);
  ASSERT_NE(contact, nullptr);
  // The button names carry the topic with its spaces, and that topic is also the subject of the
  // mail.
  game.Tap(Child(contact, "Advertisement ErrorButton"));
  game.Tap(Child(contact, "Bug ReportButton"));
  ASSERT_EQ(mail->Mails().size(), 2u);
  EXPECT_EQ(mail->Mails()[0].subject, "Advertisement Error");
  // This topic puts a request for a picture ahead of the blank space for the player's text; the
  // bug report below starts with the blank space. Both close with the ruler line and the tag.
  EXPECT_EQ(mail->Mails()[0].body,
            "PLEASE ATTACH A VISUAL OF THE ADVERTISEMENT CLIP/VIDEO\n\n\n\n\n\n\n____________\n" + tag);
  EXPECT_EQ(mail->Mails()[1].subject, "Bug Report");
  EXPECT_EQ(mail->Mails()[1].body, "\n\n\n\n\n\n\n\n____________\n" + tag);
  for (const auto& sent : mail->Mails()) {
    EXPECT_EQ(sent.address, SupportMail::Address());
    // Just the file name is compared, because the folder in front of it depends on where the test
    // runs.
    EXPECT_EQ(std::filesystem::path(sent.attachmentPath).filename(), "support64.log");
  }
  // Escaping works on UTF-8 bytes: the space becomes %20 and not a plus sign, a real plus becomes
  // %2B, and the two bytes of é become %C3%A9.
  EXPECT_EQ(SupportMail::MailEscapeURL("a b+c/é"), "a%20b%2Bc%2F%C3%A9");
  EXPECT_EQ(ContactUsPopup::MailEscapeURL("FEEDBACK/SUGGESTION two"), "FEEDBACK%2FSUGGESTION%20two");
}

// Each answer is tried under both orderings. Closing first means that the close callback and then
// the answer arrive once the popup is gone; otherwise the answer arrives during the tap, with the
// popup still open.
TEST_F(SupportScreensTest, TheRatePromptMarksTheGameRatedAndDeliversByItsOrdering) {
  struct Case {
    bool closeFirst;
    const char* button;
    bool rates;
    bool opensStore;
  };
  // Like and dislike both mark the game as rated, but like alone opens the store; later does
  // neither. The ordering changes nothing about that.
  const Case cases[] = {
      {true, "LikeButton", true, true},  {true, "DislikeButton", true, false},  {true, "LaterButton", false, false},
      {false, "LikeButton", true, true}, {false, "DislikeButton", true, false}, {false, "LaterButton", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.closeFirst ? " closing first" : " staying open"));
    // The rated flag and the request list outlive a row, so both are reset or one row would pass
    // on the results of another.
    game.User().SetIsGameRated(false);
    platform::SimulatedSystemActions::Current()->Clear();
    std::vector<std::string> order;
    // Each entry records whether a popup was active at the moment of the callback, so one string
    // proves both the order and the timing.
    auto note = [this, &order](const char* what) {
      order.push_back(std::string(what) + (game.Popups().IsPopupActive() ? " (open)" : " (gone)"));
    };
    // The callbacks capture locals of this loop round by reference. The popup must therefore be
    // gone before the round ends, which both branches below wait for.
    game.Popups().ShowRateUsPopup(std::make_shared<RateUsPopupArgs>(
        c.closeFirst, [&] { note("like"); }, [&] { note("dislike"); }, [&] { note("later"); }, nullptr,
        [&] { note("close"); }));
    game.world.Step(20);
    auto* popup = game.ActivePopup<RateUsPopup>();
    ASSERT_NE(popup, nullptr);
    game.Tap(Child(popup, c.button));
    // Wrapping one side in std::string compares the characters; two plain literals would be
    // compared by address.
    const std::string answer = c.button == std::string("LikeButton")      ? "like"
                               : c.button == std::string("DislikeButton") ? "dislike"
                                                                          : "later";
    if (c.closeFirst) {
      EXPECT_TRUE(order.empty()) << "nothing before the close";
      ASSERT_TRUE(game.StepUntilNoPopup(120));
      // One step more than the disappearance of the popup, so that an answer delivered just after
      // the close is included.
      game.world.Step();
      EXPECT_EQ(order, (std::vector<std::string>{"close (gone)", answer + " (gone)"}));
    } else {
      // No step runs between the tap and this check, so the answer has to be delivered within the
      // tap itself.
      EXPECT_EQ(order, (std::vector<std::string>{answer + " (open)"}));
      EXPECT_EQ(game.ActivePopup<RateUsPopup>(), popup) << "stays for its caller";
      // With this ordering the answer does not close the popup, so the test does it to start the
      // next row without one.
      game.Popups().CloseActivePopup(true, nullptr);
      ASSERT_TRUE(game.StepUntilNoPopup(120));
    }
    EXPECT_EQ(game.User().GetIsGameRated(), c.rates);
    EXPECT_EQ(OpenedUrls(), c.opensStore ? std::vector<std::string>{"market://details?id=com.vexo.orvane"}
                                         : std::vector<std::string>{});
  }
}

TEST_F(SupportScreensTest, ConsentIsStoredAndItsPagesOpen) {
  // Guards the final check: the flag must be unset here for its later value to prove that the
  // accept button stored it.
  ASSERT_FALSE(game.User().GetIsGDPRAccepted());
  auto* gdpr = Show<GDPRPopup>(&PopupController::ShowGDPRPopup);
  ASSERT_NE(gdpr, nullptr);
  platform::SimulatedSystemActions::Current()->Clear();
  game.Tap(Child(gdpr, "TermsOfServiceButton"));
  game.Tap(Child(gdpr, "PrivacyPolicyButton"));
  EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{engine::Settings::GetString(GDPRPopup::kTermsSetting),
                                                    engine::Settings::GetString(GDPRPopup::kPrivacySetting)}));
  game.Tap(Child(gdpr, "AcceptButton"));
  ASSERT_TRUE(game.StepUntilNoPopup(120));
  EXPECT_TRUE(game.User().GetIsGDPRAccepted());
}

// A required version above 1 shows the blocker. The calls go up and down to show that it is also
// taken away again.
TEST_F(SupportScreensTest, TheUpdateBlockerShowsExactlyWhileAnUpdateIsRequiredAndLeadsToTheStore) {
  engine::GameObject* blocker = engine::GameObject::Find("UpdateBlockerCanvas/UpdateBlocker");
  // If the path lookup finds nothing, the reference held by the configuration controller leads to
  // the same blocker.
  if (blocker == nullptr) {
    auto* config = game.Registry().ConfigController.Get();
    blocker = config->GetSceneReferences()._updateBlockerUI.Get();
  }
  ASSERT_NE(blocker, nullptr);
  auto* ui = blocker->GetComponent<UpdateBlockerUI>();
  ASSERT_NE(ui, nullptr);
  ConfigController& config = *game.Registry().ConfigController;
  // Version 2 shows the blocker, the 1 after it hides it again, and the closing 5 leaves it
  // visible for the tap below.
  for (const int version : {0, 1, 2, 1, 5}) {
    SCOPED_TRACE(version);
    // The first round starts without a stored version, so a value left by an earlier run cannot
    // influence it.
    if (version == 0) engine::Preferences::DeleteKey("LastReceivedUpdateVersion");
    config.CheckUpdateVersion(version);
    EXPECT_EQ(blocker->ActiveSelf(), version > 1);
  }
  platform::SimulatedSystemActions::Current()->Clear();
  game.Tap(Child(ui, "UpdateButton"));
  // The opened address equals the setting, and the next line fixes the component's address to a
  // literal, so together they pin down the configured value.
  EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{engine::Settings::GetString(UpdateBlockerUI::kPlayStoreSetting)}));
  EXPECT_EQ(ui->PlayStoreUrl(), "market://details?id=com.vexo.orvane");
}

// The level scene holds the rating panel, hidden until shown.
TEST_F(SupportScreensTest, TheRatingPanelOfTheLevelScene) {
  game.Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), false);
  // Scene loading is spread over many steps, so the canvas is awaited, for up to 600 of them,
  // instead of being looked up at once.
  ASSERT_TRUE(game.world.StepUntil([] { return engine::GameObject::Find("RateUsCanvas") != nullptr; }, 600));
  game.world.Step(30);
  auto* panel = engine::GameObject::Find("RateUsCanvas")->GetComponent<RateUsUI>();
  ASSERT_NE(panel, nullptr);
  const auto& refs = panel->GetSceneReferences();
  EXPECT_FALSE(refs._rateUsCanvasGroup->GetGameObject()->ActiveSelf());

  // Three and four lie on either side of the limit: ratings above 3 go to the store, and lower
  // ones open nothing.
  for (const int stars : {3, 4}) {
    SCOPED_TRACE(stars);
    game.User().SetIsGameRated(false);
    platform::SimulatedSystemActions::Current()->Clear();
    int closed = 0;
    panel->ShowRateUsUI(nullptr, nullptr, [&closed] { ++closed; });
    // By 0.3 seconds the panel must have reached full opacity, which the exact alpha check relies
    // on.
    game.world.StepSeconds(0.3);
    EXPECT_TRUE(refs._rateUsCanvasGroup->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(refs._rateUsCanvasGroup->GetAlpha(), 1.0f);
    // In the second round this tap also proves that showing the panel again forgets the star
    // chosen in the first.
    game.Tap(refs._rateButton.Get());
    EXPECT_EQ(closed, 0) << "rate is off until a star is chosen";
    EXPECT_FALSE(game.User().GetIsGameRated());
    game.Tap(Child(panel, "Star" + std::to_string(stars)));
    // Stars are named from 1 but stored from 0: with Star3 chosen, indexes 0, 1 and 2 are filled
    // while 3 and 4 are not.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(refs._fillStars[static_cast<std::size_t>(i)]->GetColor(),
                i < stars ? RateUsUI::_selectedColor : RateUsUI::_unSelectedColor);
    }
    // The same button now works because a star is chosen; closing, marking as rated and hiding all
    // happen within this tap.
    game.Tap(refs._rateButton.Get());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(game.User().GetIsGameRated());
    EXPECT_FALSE(refs._rateUsCanvasGroup->GetGameObject()->ActiveSelf());
    EXPECT_EQ(OpenedUrls(),
              stars > 3 ? std::vector<std::string>{"market://details?id=com.vexo.orvane"} : std::vector<std::string>{});
  }

  // The mail link carries the player's data, escaped.
  platform::SimulatedSystemActions::Current()->Clear();
  panel->SendMail();
  ASSERT_EQ(OpenedUrls().size(), 1u);
  const std::string link = OpenedUrls().front();
  // Searching backwards from position 0 can match at the very start only, so this is a test for
  // the prefix.
  EXPECT_EQ(link.rfind("mailto:" + SupportMail::Address() + "?subject=FEEDBACK%2FSUGGESTION&body=Please%20Enter", 0),
            0u)
      << link;
  // The nickname goes through the same escaping as the link, so the check holds whatever
  // characters it contains.
  EXPECT_NE(link.find("Username%3A%20" + SupportMail::MailEscapeURL(game.User().GetNickname())), std::string::npos);
  EXPECT_NE(link.find("%0A%0AVersion%3A%20"), std::string::npos);
}

}  // namespace
