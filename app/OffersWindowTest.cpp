/*
 * Opens the offer and subscription popups one after another in a real game window and checks that
 * each one puts something on screen. The fixture clears whatever popup the start has left and
 * photographs the bare menu, which serves as the reference for the later comparisons. ShootPopup
 * carries the shared sequence of show, wait, picture, check and close, and the single test feeds
 * it a popup type, a way to open it and a picture name. Closing at the end matters, since the next
 * popup is compared with that same bare menu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Settings.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/InAppOfferPopup.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/IncrementalOfferPopup.h"
#include "game/monetisation/HolidayOfferController.h"
#include "game/monetisation/HolidayOfferPopup.h"
#include "game/monetisation/SubscriptionAdvancedOfferPopup.h"
#include "game/monetisation/SubscriptionBasicOfferPopup.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/monetisation/SubscriptionRewardPopup.h"
#include "game/profile/UserController.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

// The timed offers' and the membership's popups as the window draws them, each kept as a picture.
class OffersWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    // Backend and token come before StartGame, so that the game talks to the fake from its first
    // request.
    ASSERT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    engine::Settings::Override("testing.sessionToken", testing_support::kToken);
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    // A popup left open here would be part of the reference picture and weaken the comparison with
    // it. The three steps let the closing take effect before the picture.
    Popups().CloseActivePopupImmediate(nullptr);
    w.World().Step(3);
    menu = w.Shoot();
  }
  // The overrides are static, so they would otherwise carry over into later tests of the process.
  void TearDown() override { engine::Settings::ClearOverrides(); }
  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  PopupController& Popups() { return *Registry().PopupController; }

  // Opens a popup through `show`, waits for its opening animation, keeps the picture as `name`
  // and checks it is neither one flat colour nor the bare menu; then closes it.
  template <typename Popup>
  void ShootPopup(const std::function<void()>& show, const std::string& name) {
    // Adds the picture's name to failures, including those raised inside the two static checks,
    // which do not know which popup they look at.
    SCOPED_TRACE(name);
    show();
    auto* popup = testing_support::StepUntilPopupShown<Popup>(w.World());
    // Leaves only this helper: the test goes on with the next popup, and the failure is still
    // recorded.
    ASSERT_NE(popup, nullptr);
    w.World().StepSeconds(1.0);
    const Screenshot shot = w.Shoot();
    shot.Keep(name);
    ExpectNotFlat(shot);
    ExpectDrawnOver(shot, menu);
    Popups().CloseActivePopupImmediate(nullptr);
    w.World().Step(3);
  }
  static void ExpectNotFlat(const Screenshot& shot) {
    // Guards the reads of the first pixel below, which the others are compared with.
    ASSERT_GE(shot.rgba.size(), 4u);
    int differing = 0;
    // Looks at one pixel in 89, about 5800 of a 540 x 960 picture. As 540 is no multiple of 89,
    // the sampled columns shift from row to row instead of forming stripes.
    for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 89) {
      differing += shot.rgba[i] != shot.rgba[0] || shot.rgba[i + 1] != shot.rgba[1] || shot.rgba[i + 2] != shot.rgba[2];
    }
    EXPECT_GT(differing, 100) << "one flat colour";
  }
  // The picture is not the bare menu: the popup covers part of it.
  static void ExpectDrawnOver(const Screenshot& shot, const Screenshot& under) {
    int differing = 0;
    // Compares the red byte alone, at one pixel in 97. The loop ends with the shorter buffer, so
    // pictures of unequal size are not read past their end.
    for (std::size_t i = 0; i < shot.rgba.size() && i < under.rgba.size(); i += 4 * 97) {
      differing += shot.rgba[i] != under.rgba[i];
    }
    EXPECT_GT(differing, 100);
  }

  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  GameWindow w;
  Screenshot menu;
};

TEST_F(OffersWindowTest, TheOfferPopupsAndTheSubscriptionPopupsAreDrawn) {
  ShootPopup<IncrementalOfferPopup>(
      [&] {
        Registry().IncrementalOfferController->ShowIncrementalOfferPopup(IncrementalOfferTypes::IncrementalOffer1);
      },
      "offer_incremental");
  ShootPopup<SpecialOfferPopup>(
      [&] { Registry().SpecialOfferController->ShowSpecialOfferPopup(SpecialOfferTypes::Christmas); },
      "offer_special_christmas");
  ShootPopup<InAppOfferPopup>(
      [&] { Registry().InAppOfferController->ShowInAppOfferPopup(InAppOfferTypes::RemoveAdsOffer); },
      "offer_remove_ads");
  ShootPopup<SubscriptionBasicOfferPopup>([&] { Registry().SubscriptionController->ShowSubscriptionBasicOfferPopup(); },
                                          "subscription_basic_offer");
  ShootPopup<SubscriptionAdvancedOfferPopup>(
      [&] { Registry().SubscriptionController->ShowSubscriptionAdvancedOfferPopup(); }, "subscription_advanced_offer");
  // Both values are written before the popup is asked for, so it opens for a player with a weekly
  // subscription and a claim time of 0.
  Registry().UserController->SetSubscriptionType(SubscriptionTypes::SubscriptionWeeklyCheap);
  Registry().UserController->SetSubscriptionRewardsClaimTimestamp(0);
  ShootPopup<SubscriptionRewardPopup>(
      [&] { Registry().SubscriptionController->ShowSubscriptionRewardPopup(nullptr, nullptr); }, "subscription_reward");
}

}  // namespace
}  // namespace orvane
