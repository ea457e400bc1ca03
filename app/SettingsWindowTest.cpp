/*
 * Opens the settings, account, support and purchase popups one after another over the main menu
 * and compares single pixels with a picture of the bare menu. Each popup is shown, given time to
 * finish its animation, shot, judged by ExpectPanelOverDimmedMenu and removed by CloseAll before
 * the next one opens. The sample points are fixed positions in a 540 x 960 window, so another
 * window size would need other points. The update blocker is raised through the config
 * controller's version check instead of the popup controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/menu/SettingsPopup.h"
#include "game/monetisation/PurchaseResponsePopupArgs.h"
#include "game/profile/SwitchAccountPopupArgs.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using engine::Color;
using engine::Vec2;
using testing_support::Distance;
using testing_support::GameWindow;
using testing_support::Screenshot;

// The settings and support screens as the desktop window draws them.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    // This is the baseline for the dimming checks, so it has to be taken before a popup is opened.
    menu = w.Shoot();
  }
  PopupController& Popups() { return *ControllerManager::Instance()->PopupController; }
  // Shows, lets the show animation end, shoots and keeps the picture; then closes what is up.
  Screenshot ShootShown(const std::string& name) {
    // The popup stays up after the shot, so the caller can still inspect it; CloseAll is a
    // separate call.
    w.World().StepSeconds(0.6);
    Screenshot shot = w.Shoot();
    shot.Keep(name);
    return shot;
  }
  void CloseAll() {
    // The queue is emptied before the active popup is closed, so that no waiting popup is left to
    // take its place in the next picture.
    Popups().ClearPopupQueue();
    Popups().CloseActivePopupImmediate(nullptr);
    w.World().Step(3);
  }
  // The popup dims the menu around it and draws its frame in the frame's colour.
  void ExpectPanelOverDimmedMenu(const Screenshot& shot) {
    // This point lies near the left edge, beside the panel, so a change of colour there comes from
    // the overlay and not from the popup's frame.
    const Vec2 corner{10, 200};
    EXPECT_GT(Distance(menu.At(corner), shot.At(corner)), 0.1f);
    const Vec2 centre{270, 480};
    EXPECT_GT(Distance(shot.At(centre), Color(0, 0, 0, 1)), 0.2f) << "the panel is drawn over the dim overlay";
  }

  GameWindow w;
  Screenshot menu;
};

TEST_F(SettingsWindowTest, TheSettingsPopupInBothFrameSizes) {
  UserController& user = *ControllerManager::Instance()->UserController;
  Color below[2];
  for (const bool playGames : {false, true}) {
    // The login state is set before the popup is shown, so that the frame opens in the size that
    // belongs to it.
    user.SetIsLoggedInWithGooglePlayGames(playGames);
    Popups().ShowSettingsPopup(nullptr);
    const Screenshot shot = ShootShown(playGames ? "settings_popup_play_games" : "settings_popup");
    ExpectPanelOverDimmedMenu(shot);
    auto* popup = dynamic_cast<SettingsPopup*>(Popups().GetCurrentActivePopup());
    ASSERT_NE(popup, nullptr);
    // A point 455 px of the 540 x 960 window below the frame's top edge (the header's centre is
    // 32.5 px below it): inside the tall frame (500 px), below the short one (410 px).
    engine::RectTransform* frame = popup->GetSceneReferences().PopupBackgroundTransform.Get();
    engine::RectTransform* header = frame->GetTransform()->Find("Header")->GetGameObject()->GetRectTransform();
    const Vec2 headerAt = engine::RectLayout::GetScreenCenter(header);
    // Finds which way is up from the header, which sits above the frame's centre, so the sum holds
    // for either direction of y. With y growing downwards and a frame centred at 480, the tall
    // frame's header is at 262.5, its top at 230 and the sample at 685, above the bottom edge at
    // 730. The short frame's top is at 275, so the sample at 730 falls below its bottom edge at
    // 685.
    const float up = headerAt.y > engine::RectLayout::GetScreenCenter(frame).y ? 1.0f : -1.0f;
    const Vec2 top = headerAt + Vec2(0, up * 32.5f);
    below[playGames ? 1 : 0] = shot.At(top + Vec2(-200, -up * 455.0f));
    CloseAll();
  }
  EXPECT_GT(Distance(below[0], below[1]), 0.1f) << "the Play Games frame is shorter";
  user.SetIsLoggedInWithGooglePlayGames(false);
}

TEST_F(SettingsWindowTest, TheNicknameSwitchSupportAndPurchasePopupsAndTheUpdateBlocker) {
  Popups().ShowNicknamePopup(nullptr);
  ExpectPanelOverDimmedMenu(ShootShown("nickname_popup"));
  CloseAll();
  Popups().ShowSwitchAccountPopup(
      std::make_shared<SwitchAccountPopupArgs>("Ana", 42, nullptr, nullptr, nullptr, nullptr));
  ExpectPanelOverDimmedMenu(ShootShown("switch_account_popup"));
  CloseAll();
  Popups().ShowHelpAndSupportPopup(nullptr);
  ExpectPanelOverDimmedMenu(ShootShown("help_and_support_popup"));
  CloseAll();
  Popups().ShowContactUsPopup(nullptr);
  ExpectPanelOverDimmedMenu(ShootShown("contact_us_popup"));
  CloseAll();
  Popups().ShowPurchaseValidationPopup(std::make_shared<PopupArgs>());
  ExpectPanelOverDimmedMenu(ShootShown("purchase_validating_popup"));
  CloseAll();
  Popups().ShowPurchaseResponsePopup(std::make_shared<PurchaseResponsePopupArgs>(true, nullptr, nullptr));
  ExpectPanelOverDimmedMenu(ShootShown("purchase_response_popup"));
  CloseAll();

  ControllerManager::Instance()->ConfigController->CheckUpdateVersion(2);
  w.World().Step(2);
  const Screenshot blocked = w.Shoot();
  blocked.Keep("update_blocker");
  const Color dark = Color(0.1f, 0.1f, 0.12f, 1.0f);
  // The blocker is matched against a fixed colour, unlike the popups' overlay, which is only
  // expected to differ from the menu.
  EXPECT_LT(Distance(blocked.At({10, 300}), dark), 0.1f) << "the blocker covers the menu";
  ControllerManager::Instance()->ConfigController->CheckUpdateVersion(1);
}

}  // namespace
}  // namespace orvane
