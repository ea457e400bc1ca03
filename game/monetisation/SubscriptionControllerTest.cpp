/*
 * Drives the membership controller, its offer and reward popups and the top bar button through
 * started game worlds, with network and store answers supplied by test support. Each test builds
 * its own world, changes the profile directly, then taps buttons or raises events and steps frames
 * until a popup or an answer appears. Answers and popups arrive on later frames, so assertions
 * follow a step-until wait, and extra steps afterwards give an unwanted second answer or popup
 * time to show. The profile's subscription type and claim timestamp are the shared state that
 * decides what is offered, due or already claimed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/SubscriptionAdvancedOfferPopup.h"
#include "game/monetisation/SubscriptionBarUI.h"
#include "game/monetisation/SubscriptionBasicOfferPopup.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/monetisation/SubscriptionRewardPopup.h"
#include "game/profile/SyncController.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace {

using namespace orvane;
using testing_support::MenuGame;

// Route given to the fake backend's ScriptNext to choose the answer for the coming verification;
// it has to be scripted before the call that should receive it.
constexpr const char* kVerify = "/app/verifySubscriptionRewards";

// The controllers' own log lines reach the log while this lives.
struct LoggingOn {
  // The flag is static and so shared by every log controller. Tying it to a scope turns it off
  // again even when an ASSERT leaves the test early, so later tests don't inherit the logging.
  LoggingOn() { VexoLogController::IsLoggingEnabled = true; }
  ~LoggingOn() { VexoLogController::IsLoggingEnabled = false; }
};

// Checks both directions apart, because they are not exact inverses: products that carry no
// subscription map to None, while None maps back to a weekly pack.
TEST(SubscriptionControllerTest, PacksMapToKindsAndBack) {
  const std::pair<ProductTypes, SubscriptionTypes> packs[] = {
      {ProductTypes::SubscriptionPackWeekly1, SubscriptionTypes::SubscriptionWeeklyCheap},
      {ProductTypes::SubscriptionPackMonthly1, SubscriptionTypes::SubscriptionMonthlyCheap},
      {ProductTypes::SubscriptionPackYearly1, SubscriptionTypes::SubscriptionYearlyCheap},
      {ProductTypes::SubscriptionPackWeekly2, SubscriptionTypes::SubscriptionWeeklyExpensive},
      {ProductTypes::SubscriptionPackMonthly2, SubscriptionTypes::SubscriptionMonthlyExpensive},
      {ProductTypes::SubscriptionPackYearly2, SubscriptionTypes::SubscriptionYearlyExpensive},
      {ProductTypes::MasterBundle, SubscriptionTypes::None},
      {ProductTypes::RemoveAds, SubscriptionTypes::None}};
  for (const auto& [pack, kind] : packs) {
    EXPECT_EQ(SubscriptionController::GetSubscriptionTypeFromProductType(pack), kind) << ToString(pack);
  }
  // Raw integers let the table reach values outside the subscription kinds. 0, 7 and 200 all fall
  // back to SubscriptionPackWeekly1, the same answer as the real kind 1, so the reverse lookup
  // yields a usable pack for any of them.
  const std::pair<int, ProductTypes> kinds[] = {
      {0, ProductTypes::SubscriptionPackWeekly1},  {1, ProductTypes::SubscriptionPackWeekly1},
      {2, ProductTypes::SubscriptionPackMonthly1}, {4, ProductTypes::SubscriptionPackWeekly2},
      {6, ProductTypes::SubscriptionPackYearly2},  {7, ProductTypes::SubscriptionPackWeekly1},
      {200, ProductTypes::SubscriptionPackWeekly1}};
  for (const auto& [kind, pack] : kinds) {
    EXPECT_EQ(SubscriptionController::GetProductTypeFromSubscriptionType(static_cast<SubscriptionTypes>(kind)), pack)
        << kind;
  }
}

// Covers both ends of a subscription's life when the store has nothing to tell: the type is set on
// its own, and the end event comes with each call that ends it.
TEST(SubscriptionControllerTest, StartingWithoutStoreInformationSetsTheKindOnlyAndEndingRaisesTheEvent) {
  MenuGame game;
  SubscriptionController& subscription = *game.Registry().SubscriptionController;
  int started = 0;
  int ended = 0;
  subscription.SubscriptionStarted.Subscribe([&] { ++started; });
  subscription.SubscriptionEnded.Subscribe([&] { ++ended; });
  subscription.StartSubscription(ProductTypes::SubscriptionPackYearly2);
  EXPECT_EQ(game.User().GetSubscriptionType(), SubscriptionTypes::SubscriptionYearlyExpensive);
  // With no store information the end time stays 0 and the started event is not raised, yet the
  // type alone is enough for CheckSubscriptionActiveFromType.
  EXPECT_EQ(game.User().GetSubscriptionEndTimestamp(), 0);
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(subscription.CheckSubscriptionActiveFromType());
  // A product without a subscription maps to None, and starting with it overwrites the yearly type
  // set just before.
  subscription.StartSubscription(ProductTypes::MasterBundle);
  EXPECT_EQ(game.User().GetSubscriptionType(), SubscriptionTypes::None);

  // The purchase service coming up ends a subscription the store does not confirm.
  game.User().SetSubscriptionType(SubscriptionTypes::SubscriptionWeeklyCheap);
  // Set by hand so that the check after the event proves that ending the subscription also takes
  // away its ad removal.
  game.User().SetAdsRemovedSubscription(true);
  LoggingOn logging;
  // Clears earlier lines so that the expected message can only come from the event raised next.
  game.world.ClearLog();
  game.Purchases().OnPurchaseInitialized.Invoke();
  EXPECT_TRUE(game.world.HasLog("EndSubscriptionIfNotActive -> Subscription Ending -> SubscriptionWeeklyCheap!"));
  EXPECT_EQ(game.User().GetSubscriptionType(), SubscriptionTypes::None);
  EXPECT_FALSE(game.User().IsAdsRemovedSubscription());
  EXPECT_EQ(ended, 1);
  // There is no subscription left at this point, but EndSubscription still raises its event, so
  // the count goes from 1 to 2. Listeners must cope with an end that follows another end.
  subscription.EndSubscription();
  EXPECT_EQ(ended, 2);
}

// The reward depends on the calendar day in UTC and not on 24 hours having passed since the last
// claim.
TEST(SubscriptionControllerTest, TheDailyRewardIsDueOncePerUtcDay) {
  MenuGame game;
  SubscriptionController& subscription = *game.Registry().SubscriptionController;
  // Integer division drops the time of day, then one day is added. For a clock of 100000, 100000 /
  // 86400 is 1, giving 86400 + 86400 = 172800. Using a coming midnight keeps the clock moving
  // forward from its starting value.
  const int midnight = game.Now() / 86400 * 86400 + 86400;  // the next 00:00 UTC
  game.User().SetSubscriptionType(SubscriptionTypes::SubscriptionWeeklyCheap);
  struct Case {
    int now;
    int stamp;
    bool due;
  };
  // A claim one minute before midnight makes the reward due again 60 seconds later, but not at 59
  // seconds, which is still the same day. Stamps of 0 and -5 count as an earlier day, so a player
  // who has not claimed is due. A claim 10 seconds into the day blocks the rest of it, here tried
  // at one hour.
  const Case cases[] = {{midnight, midnight - 60, true},
                        {midnight - 1, midnight - 60, false},
                        {midnight, 0, true},
                        {midnight, -5, true},
                        {midnight + 3600, midnight + 10, false}};
  for (const Case& c : cases) {
    // Prints both times as offsets from midnight, so a failing case reads as -1 or 3600 instead of
    // a full timestamp.
    SCOPED_TRACE(testing::Message() << c.now - midnight << " " << c.stamp - midnight);
    game.world.SetUtcSeconds(c.now);
    game.User().SetSubscriptionRewardsClaimTimestamp(c.stamp);
    EXPECT_EQ(subscription.CheckShowSubscriptionRewardPopupRequirements(), c.due);
  }
  game.User().SetSubscriptionType(SubscriptionTypes::None);
  EXPECT_FALSE(subscription.CheckShowSubscriptionRewardPopupRequirements());
}

// Without store products the popups show their built-in prices, and a purchase attempt must leave
// the popup open and usable.
TEST(SubscriptionControllerTest, EverySubscribeButtonEndsInTheUnavailableMessageAndThePricesFallBack) {
  MenuGame game;
  SubscriptionController& subscription = *game.Registry().SubscriptionController;
  int closed = 0;
  subscription.SubscriptionOfferPopupClosed.Subscribe([&] { ++closed; });
  subscription.ShowSubscriptionAdvancedOfferPopup();
  auto* popup = testing_support::StepUntilPopupShown<SubscriptionAdvancedOfferPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  const auto& base = popup->GetBaseReferences();
  EXPECT_EQ(base._subscribeWeeklyDescText->GetText(), "3 days free trial, then $3.99 per week");
  EXPECT_EQ(popup->GetSceneReferences()._subscribeMonthlyDescText->GetText(), "$9.99");
  EXPECT_EQ(popup->GetSceneReferences()._subscribeYearlyDescText->GetText(), "$49.99");
  EXPECT_EQ(base._policyText->GetText(),
            "Weekly Diamond Membership offers weekly subscription for $3.99 after 3-day free trial. Monthly Diamond "
            "Membership offers monthly subscription for $9.99. Yearly Diamond Membership offers yearly subscription "
            "for $49.99. Automatic renewal within 24 hours before the end. This price is established for United "
            "States customers. Pricing in other countries may vary and actual charges may be converted to your local "
            "currency depending on the country of residence.");
  EXPECT_EQ(base._noAdsRewardDescText->GetText(), "Remove ADS");
  EXPECT_EQ(base._infiniteLifeRewardDescText->GetText(), "1h Infinite Life Everyday");
  EXPECT_EQ(base._goldRewardDescText->GetText(), "200 Gold Everyday");
  const engine::Text* info = game.Registry().InformationTextController->GetSceneReferences()._informationText.Get();
  // Each button is tapped on the same popup in turn, which works only if the previous attempt hid
  // the preloader and made the buttons interactable again.
  for (const char* button : {"SubscribeWeeklyButton", "SubscribeMonthlyButton", "SubscribeYearlyButton"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(testing_support::TapNamed(game.world, popup->GetGameObject(), button));
    EXPECT_EQ(info->GetText(), "产品无法购买，请稍候再试。");
    EXPECT_FALSE(base._preloader->ActiveSelf());
    EXPECT_TRUE(base._subscribeWeeklyButton->IsInteractable());
    EXPECT_EQ(game.ActivePopup<SubscriptionAdvancedOfferPopup>(), popup);
  }
  // A link opens its settings address.
  ASSERT_TRUE(testing_support::TapNamed(game.world, popup->GetGameObject(), "PrivacyPolicyButton"));
  ASSERT_TRUE(testing_support::TapNamed(game.world, popup->GetGameObject(), "CloseButton"));
  // The first popup must be gone before the basic offer is requested, and the closed event is
  // expected exactly once for it.
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(closed, 1);

  subscription.ShowSubscriptionBasicOfferPopup();
  auto* basic = testing_support::StepUntilPopupShown<SubscriptionBasicOfferPopup>(game.world);
  ASSERT_NE(basic, nullptr);
  EXPECT_EQ(basic->GetBaseReferences()._subscribeWeeklyDescText->GetText(), "3 days free trial, then $3.99 per week");
  // The basic offer sells the weekly pack alone. Finding "Automatic" straight after the weekly
  // sentence shows that the monthly and yearly sentences of the advanced text are left out.
  EXPECT_NE(basic->GetBaseReferences()._policyText->GetText().find("for $3.99 after 3-day free trial. Automatic"),
            std::string::npos);
}

// The shipped start-up against the fake backend, a member whose reward is due.
struct MemberGame {
  // The game member is fully built before this body runs, so its user exists here. A claim
  // timestamp of 0 makes the reward due at once.
  MemberGame() {
    game.user->SetSubscriptionType(SubscriptionTypes::SubscriptionWeeklyCheap);
    game.user->SetSubscriptionRewardsClaimTimestamp(0);
  }
  SubscriptionController& Subscription() { return *game.registry->SubscriptionController; }
  testing_support::ShippedGameWorld game;
};

// Follows the answer of the backend to its two effects, the value handed to the callback and the
// claim timestamp, which do not always go together.
TEST(SubscriptionControllerTest, VerificationCodesDecideTheCallbackAndTheStamp) {
  struct Case {
    int code;
    bool verified;
    bool stamped;
  };
  // Code 0 verifies without stamping, since the stamp belongs to the later claim. Code 5 is the
  // reverse: the callback gets false, yet the day is stamped, so the reward stops being due. Other
  // codes change nothing, and the player can try again.
  const Case cases[] = {{0, true, false}, {5, false, true}, {-1, false, false}, {500, false, false}};
  MemberGame member;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Reset for each case, because the stamp left by code 5 would otherwise make the following
    // cases look stamped.
    member.game.user->SetSubscriptionRewardsClaimTimestamp(0);
    member.game.backend.ScriptNext(kVerify, {.code = c.code});
    int answers = 0;
    // Starts as the opposite of the expected value, so the comparison passes only if the callback
    // really wrote its result.
    bool verified = !c.verified;
    member.Subscription().VerifySubscriptionRewardsOnServer([&](bool ok) {
      ++answers;
      verified = ok;
    });
    ASSERT_TRUE(member.game.StepUntil([&] { return answers > 0; }));
    // Three more frames after the first answer give a repeated callback the chance to raise the
    // count above 1.
    member.game.world.Step(3);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(verified, c.verified);
    EXPECT_EQ(member.game.user->GetSubscriptionRewardsClaimTimestamp() != 0, c.stamped);
  }
  // A hash failure changes nothing either.
  member.game.backend.ScriptNext(kVerify, {.fault = testing_support::BackendFault::WrongHash});
  int answers = 0;
  // One number holds both count and result: a single false gives 1, a single true gives 10, and
  // two false answers would give 2. Expecting 1 therefore means one answer, and a failed one.
  member.Subscription().VerifySubscriptionRewardsOnServer([&](bool ok) { answers += ok ? 10 : 1; });
  ASSERT_TRUE(member.game.StepUntil([&] { return answers > 0; }));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(member.game.user->GetSubscriptionRewardsClaimTimestamp(), 0);

  // Two calls before the first answer: each answer reaches its own call's callback, once.
  int first = 0;
  int second = 0;
  // Both claims are sent before any frame is stepped, so neither has been answered when the second
  // begins. Waiting on the sum alone would accept 2 and 0, which is why each counter is checked
  // afterwards.
  member.Subscription().ClaimSubscriptionRewardsOnServer([&](bool) { ++first; });
  member.Subscription().ClaimSubscriptionRewardsOnServer([&](bool) { ++second; });
  ASSERT_TRUE(member.game.StepUntil([&] { return first + second == 2; }));
  member.game.world.Step(5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// Walks the whole successful path: tap, verification, grant, claim, close. It then opens the popup
// again on the same day to see its claimed state.
TEST(SubscriptionControllerTest, TheRewardPopupVerifiesGrantsClaimsAndCloses) {
  MemberGame member;
  LoggingOn logging;
  const int gold = member.game.user->GetGold();
  bool closedClaimed = false;
  int closes = 0;
  // No claim callback is passed, and the gold still rises by 200 below, so the grant does not
  // depend on the caller supplying one.
  member.Subscription().ShowSubscriptionRewardPopup(nullptr, [&](bool claimed) {
    ++closes;
    closedClaimed = claimed;
  });
  auto* popup = testing_support::StepUntilPopupShown<SubscriptionRewardPopup>(member.game.world);
  ASSERT_NE(popup, nullptr);
  const auto& r = popup->GetSceneReferences();
  EXPECT_EQ(r._claimRewardText->GetText(), "claim");
  // While the reward is due the close button is hidden, which leaves the claim button as the way
  // out of the popup.
  EXPECT_FALSE(r._closeButton->GetGameObject()->ActiveSelf());
  EXPECT_EQ(r._noAdsRewardText->GetText(), "No Ads");
  EXPECT_EQ(r._goldRewardText->GetText(), "+200");
  ASSERT_TRUE(testing_support::TapNamed(member.game.world, popup->GetGameObject(), "ClaimRewardButton"));
  // The close callback comes at the end of the chain, so once it has run the gold, the timestamp
  // and both log lines can be checked without more waiting.
  ASSERT_TRUE(member.game.StepUntil([&] { return closes == 1; }));
  EXPECT_TRUE(closedClaimed);
  EXPECT_EQ(member.game.user->GetGold(), gold + 200);
  EXPECT_GT(member.game.user->GetSubscriptionRewardsClaimTimestamp(), 0);
  EXPECT_TRUE(member.game.world.HasLog("OnSubscriptionRewardsVerifiedOnServer isVerifiedOnServer -> True"));
  EXPECT_TRUE(member.game.world.HasLog("OnSubscriptionRewardsClaimedOnServer isClaimedOnServer -> True"));

  // Claimed today: "claimed", the close button shown.
  member.Subscription().ShowSubscriptionRewardPopup(nullptr, nullptr);
  popup = testing_support::StepUntilPopupShown<SubscriptionRewardPopup>(member.game.world);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetSceneReferences()._claimRewardText->GetText(), "claimed");
  EXPECT_TRUE(popup->GetSceneReferences()._closeButton->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(popup->GetSceneReferences()._claimRewardButton->IsInteractable());
}

TEST(SubscriptionControllerTest, AFailedVerificationClosesTheRewardPopupWithNothingGranted) {
  MemberGame member;
  const int gold = member.game.user->GetGold();
  member.game.backend.ScriptNext(kVerify, {.code = 500});
  // Starts as true so that the false expected below has to come from the close callback.
  bool closedClaimed = true;
  int closes = 0;
  member.Subscription().ShowSubscriptionRewardPopup(nullptr, [&](bool claimed) {
    ++closes;
    closedClaimed = claimed;
  });
  auto* popup = testing_support::StepUntilPopupShown<SubscriptionRewardPopup>(member.game.world);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(testing_support::TapNamed(member.game.world, popup->GetGameObject(), "ClaimRewardButton"));
  ASSERT_TRUE(member.game.StepUntil([&] { return closes == 1; }));
  EXPECT_FALSE(closedClaimed);
  EXPECT_EQ(member.game.user->GetGold(), gold);
  // An unstamped day means the failed attempt costs the player nothing: the reward can be claimed
  // later the same day.
  EXPECT_EQ(member.game.user->GetSubscriptionRewardsClaimTimestamp(), 0) << "still due";
}

// The membership button of the menu's top bar, touched as a player does.
TEST(SubscriptionControllerTest, TheBarShowsTheDueRewardByItselfOncePerLifeAndTheOfferOnceUntilItCloses) {
  testing_support::ShippedGameWorld game;
  PopupController& popups = *game.registry->PopupController;
  SubscriptionController& subscription = *game.registry->SubscriptionController;
  auto* bar = engine::Engine::Instance().FindObjectOfType<SubscriptionBarUI>();
  ASSERT_NE(bar, nullptr);
  engine::GameObject* barObject = bar->GetGameObject();

  // Not a member: the first touch opens the advanced offer; a second one while it is open opens
  // nothing more, so its close leaves the menu bare.
  ASSERT_TRUE(testing_support::TapNamed(game.world, barObject, "SubscriptionBarButton"));
  auto* offer = testing_support::StepUntilPopupShown<SubscriptionAdvancedOfferPopup>(game.world);
  ASSERT_NE(offer, nullptr);
  // Calls the button's handler directly while the offer is open, then waits half a second so that
  // a second queued offer would have time to appear.
  bar->OnSubscriptionRewardButtonClicked();
  game.world.StepSeconds(0.5);
  EXPECT_EQ(popups.GetCurrentActivePopup(), offer);
  EXPECT_FALSE(bar->IsFlyingIcon());

  // Its close flies a membership icon into the button: up to 1.75, then settling at 1.2.
  ASSERT_TRUE(testing_support::TapNamed(game.world, offer->GetGameObject(), "CloseButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return bar->IsFlyingIcon(); }, 60));
  const auto& r = bar->GetSceneReferences();
  ASSERT_TRUE(game.world.StepUntil([&] { return !r._collectSubscriptionButtonItemContainer->Children().empty(); }, 30));
  engine::Transform* icon = r._collectSubscriptionButtonItemContainer->Children().front();
  float peak = 0.0f;
  float last = 0.0f;
  // Samples the icon's scale each frame before stepping, so the last value kept is one read while
  // the icon was still active. The limit of 200 frames stops the loop if the icon is never
  // switched off.
  for (int frame = 0; frame < 200 && icon->GetGameObject()->ActiveSelf(); ++frame) {
    last = icon->GetLocalScale().x;
    peak = std::max(peak, last);
    game.world.Step(1);
  }
  EXPECT_NEAR(peak, 1.75f, 0.02f);
  EXPECT_NEAR(last, 1.2f, 0.05f);
  ASSERT_TRUE(game.world.StepUntil([&] { return !bar->IsFlyingIcon(); }, 120));
  EXPECT_FALSE(r._collectSubscriptionButtonItemParent->ActiveSelf());
  game.world.StepSeconds(0.5);
  EXPECT_FALSE(popups.IsPopupActive()) << "a second offer was opened";

  // Once closed, the offer opens again.
  ASSERT_TRUE(testing_support::TapNamed(game.world, barObject, "SubscriptionBarButton"));
  offer = testing_support::StepUntilPopupShown<SubscriptionAdvancedOfferPopup>(game.world);
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(testing_support::TapNamed(game.world, offer->GetGameObject(), "CloseButton"));
  // Waits for the popup and the flying icon to finish, so the member checks below start with an
  // idle bar.
  ASSERT_TRUE(game.world.StepUntil([&] { return !popups.IsPopupActive() && !bar->IsFlyingIcon(); }, 300));

  // A member with the reward due: the bar shows the reward popup by itself once in its life.
  game.user->SetSubscriptionType(SubscriptionTypes::SubscriptionWeeklyCheap);
  game.user->SetSubscriptionRewardsClaimTimestamp(0);
  subscription.SubscriptionStarted.Invoke();
  auto* reward = testing_support::StepUntilPopupShown<SubscriptionRewardPopup>(game.world);
  ASSERT_NE(reward, nullptr);
  // Closing without a claim leaves the timestamp at 0, so the reward is still due. When the second
  // started event opens nothing, the bar's own once-per-life rule must be the reason.
  popups.CloseActivePopupImmediate(nullptr);
  game.world.StepSeconds(0.5);
  subscription.SubscriptionStarted.Invoke();
  game.world.StepSeconds(0.5);
  EXPECT_FALSE(popups.IsPopupActive()) << "the reward popup came by itself twice";
  // The player's touch still opens it; a new life of the bar shows it by itself again.
  ASSERT_TRUE(testing_support::TapNamed(game.world, barObject, "SubscriptionBarButton"));
  ASSERT_NE(testing_support::StepUntilPopupShown<SubscriptionRewardPopup>(game.world), nullptr);
  popups.CloseActivePopupImmediate(nullptr);
  game.world.StepSeconds(0.5);
  // Starts a new life for the bar by resetting its variables. The reward is still unclaimed, so
  // the popup comes up with neither a touch nor an event.
  bar->InitializeVariables();
  EXPECT_NE(testing_support::StepUntilPopupShown<SubscriptionRewardPopup>(game.world), nullptr);
}

}  // namespace
