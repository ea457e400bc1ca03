/*
 * Drives the popup controller's show operations inside a running game world and checks what each
 * one logs, which template it writes into its record and what comes on screen. A table of cases
 * covers the operations one by one, and the tests after it cover missing records, template choice
 * and the offers that go ahead of other popups. The fixture gives each test its own game, and
 * Clear separates the cases within a test. The operations act within the call itself, so many
 * checks follow without a frame step, while callbacks and queued popups need the world stepped
 * first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "game/arcade/InfinityLevelEndPopupArgs.h"
#include "game/core/MessagePopup.h"
#include "game/core/MessagePopupArgs.h"
#include "game/gameplay/powerups/BuyPowerUpPopupArgs.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/gameplay/rush/CrownRushInfoPopupArgs.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/LevelEndRewardPopupArgs.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/gameplay/screens/RewardedPopup.h"
#include "game/menu/LifePopup.h"
#include "game/menu/LifePopupArgs.h"
#include "game/menu/RateUsPopupArgs.h"
#include "game/monetisation/InAppOfferPopup.h"
#include "game/monetisation/InAppOfferPopupArgs.h"
#include "game/monetisation/IncrementalOfferPopupArgs.h"
#include "game/monetisation/PurchaseResponsePopupArgs.h"
#include "game/monetisation/HolidayOfferPopupArgs.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/monetisation/SubscriptionOfferPopupArgs.h"
#include "game/monetisation/SubscriptionRewardPopupArgs.h"
#include "game/profile/SwitchAccountPopupArgs.h"
#include "game/rankings/InviteFriendsPopupArgs.h"
#include "game/rankings/TournamentPopupArgs.h"
#include "game/rewards/DailyRewardPopupArgs.h"
#include "game/rewards/FlyingChestRewardPopupArgs.h"
#include "game/rewards/PiggyBankCollectPopupArgs.h"
#include "game/rewards/PiggyBankPopupArgs.h"
#include "game/rewards/QuestRewardPopupArgs.h"
#include "game/rewards/StarPopupArgs.h"
#include "game/rewards/WheelOfFortunePopupArgs.h"
#include "game/teams/GoldHelpPopupArgs.h"
#include "game/teams/GuildBadgeSelectPopupArgs.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildInfoBasicPopupArgs.h"
#include "game/teams/GuildJoinStarChestPopupArgs.h"
#include "game/teams/GuildJoinStarTournamentPopupArgs.h"
#include "game/teams/GuildLeaveTeamAlertPopupArgs.h"
#include "game/teams/GuildQuestionPopupArgs.h"
#include "game/teams/GuildStarChestPopupArgs.h"
#include "game/teams/GuildStarChestRewardPopupArgs.h"
#include "game/teams/GuildTournamentPopupArgs.h"
#include "game/teams/GuildUpdatePopupArgs.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

// A popup kind that a later build adds, as a test template: it only closes.
class LaterPopup : public Popup {
 public:
  // The tests call this directly instead of tapping a button, so the template needs no close
  // button of its own.
  void OnCloseButtonClicked() override { ClosePopup(true, nullptr); }
};
// Two names for one kind of popup, so that a test can put a different one in each of two template
// fields and tell from the record which field was chosen.
constexpr const char* kLaterPopup = "Popups/TestLaterPopup";
constexpr const char* kLaterPopupB = "Popups/TestLaterPopupB";

// A test calls this before it points a controller field at either name, since showing the popup
// then has a registered template to build from.
void RegisterLaterPopups() {
  for (const char* name : {kLaterPopup, kLaterPopupB}) {
    engine::Resources::RegisterPrefab(
        name,
        [](engine::GameObject& root) {
          root.AddComponent<engine::CanvasGroup>();
          root.AddComponent<LaterPopup>();
        },
        true);
  }
}

// One show operation: how to call it with a fresh record, its support-log text, and either the
// template it sets (with or without scale) or the class it reports as not available.
struct ShowCase {
  // Names the case in the failure trace, because the whole table runs inside one test.
  const char* name;
  // Makes a new record on each call and hands it back, so the test can read what the controller
  // wrote into it.
  std::function<std::shared_ptr<PopupArgs>(PopupController&)> show;
  // Compared as a whole with the first support line. It is not always the operation's name: the
  // row for ShowQuestRewardPopup expects "ShowChestRewardPopup: Popup Type -> CollectStar".
  std::string logText;
  std::string expectedTemplate;  // empty: not available
  // Read only when expectedTemplate is empty; the expected line is then this name followed by " is
  // not available".
  std::string notAvailableClass;
  // Has a default so that rows can leave it out; the two store rows and PiggyBankCollect set it to
  // true.
  bool withoutScale = false;
};

// Turns a member function pointer and constructor arguments into a callable for the table. Args is
// deduced from the pointer's parameter, so a row never names its record type. With no further
// arguments the record is default constructed, so that type must allow it.
template <class Args, class... CtorArgs>
std::function<std::shared_ptr<PopupArgs>(PopupController&)> Show(void (PopupController::*op)(std::shared_ptr<Args>),
                                                                 CtorArgs... ctorArgs) {
  // Captures by value because the closure is stored in the table and runs long after this
  // function's parameters are gone.
  return [op, ctorArgs...](PopupController& popups) {
    // Built at call time and not when the table is made, so no state left in a record by one show
    // can reach another.
    auto record = std::make_shared<Args>(ctorArgs...);
    (popups.*op)(record);
    // The same record under its base type, not a copy: the template and scale flag that the
    // operation set are visible through it.
    return std::shared_ptr<PopupArgs>(record);
  };
}

// Builds the table by value. A new operation needs a row here and a higher count in the test that
// walks the table.
std::vector<ShowCase> AllShowOperations() {
  using P = PopupController;
  using LE = LevelEndPopup::LevelEndPopupType;
  // The texts are written out in full and not derived from the operation's name, as the two do not
  // always match. ShowNoMovesPopup uses the RewardedPopupAB template, ShowPurchaseValidationPopup
  // uses PurchaseValidatingPopup, and both store operations share StorePage. Only the three level
  // results and the quest reward pass constructor arguments.
  return {
      {"RateUs", Show(&P::ShowRateUsPopup), "ShowRateUsPopup", "Popups/RateUsPopup", ""},
      {"Nickname", Show(&P::ShowNicknamePopup), "ShowNicknamePopup", "Popups/NicknamePopup", ""},
      {"NoConnection", Show(&P::ShowNoConnectionPopup), "ShowNoConnectionPopup", "Popups/NoConnectionPopup", ""},
      {"Settings", Show(&P::ShowSettingsPopup), "ShowSettingsPopup", "Popups/SettingsPopup", ""},
      {"HelpAndSupport", Show(&P::ShowHelpAndSupportPopup), "ShowHelpAndSupportPopup", "Popups/HelpAndSupportPopup",
       ""},
      {"ContactUs", Show(&P::ShowContactUsPopup), "ShowContactUsPopup", "Popups/ContactUsPopup", ""},
      {"Leaderboard", Show(&P::ShowLeaderboardPopup), "ShowLeaderboardPopup", "Popups/LeaderboardPopup", ""},
      {"Tournament", Show(&P::ShowTournamentPopup), "ShowTournamentPopup", "Popups/TournamentPopup", ""},
      {"GuildUpdate", Show(&P::ShowGuildUpdatePopup), "ShowGuildUpdatePopup", "Popups/GuildUpdatePopup", ""},
      {"GuildBasicInfo", Show(&P::ShowGuildBasicInfoPopup), "ShowGuildBasicInfoPopup", "Popups/GuildBasicInfoPopup",
       ""},
      {"GuildAdvancedInfo", Show(&P::ShowGuildAdvancedInfoPopup), "ShowGuildAdvancedInfoPopup",
       "Popups/GuildAdvancedInfoPopup", ""},
      {"GuildLeave", Show(&P::ShowGuildLeaveTeamWarningPopup), "ShowGuildLeaveTeamWarningPopup",
       "Popups/GuildLeaveTeamWarningPopup", ""},
      {"GuildChange", Show(&P::ShowGuildChangeTeamWarningPopup), "ShowGuildChangeTeamWarningPopup",
       "Popups/GuildChangeTeamWarningPopup", ""},
      {"GuildQuestion", Show(&P::ShowGuildQuestionPopup), "ShowGuildQuestionPopup", "Popups/GuildQuestionPopup", ""},
      {"GuildBadge", Show(&P::ShowGuildBadgeSelectPopup), "ShowGuildBadgeSelectPopup", "Popups/GuildBadgeSelectPopup",
       ""},
      {"GuildJoinStarChest", Show(&P::ShowGuildJoinStarChestPopup), "ShowGuildJoinStarChestPopup",
       "Popups/GuildJoinStarChestPopup", ""},
      {"GuildStarChest", Show(&P::ShowGuildStarChestPopup), "ShowGuildStarChestPopup", "Popups/GuildStarChestPopup",
       ""},
      {"GuildStarChestReward", Show(&P::ShowGuildStarChestRewardPopup), "ShowGuildStarChestRewardPopup",
       "Popups/GuildStarChestRewardPopup", ""},
      {"GuildJoinStarTournament", Show(&P::ShowGuildJoinStarTournamentPopup), "ShowGuildJoinStarTournamentPopup",
       "Popups/GuildJoinStarTournamentPopup", ""},
      {"GuildTournament", Show(&P::ShowGuildTournamentPopup), "ShowGuildTournamentPopup", "Popups/GuildTournamentPopup",
       ""},
      {"FlyingChestReward", Show(&P::ShowFlyingChestRewardPopup), "ShowFlyingChestRewardPopup",
       "Popups/FlyingChestRewardPopup", ""},
      {"GDPR", Show(&P::ShowGDPRPopup), "ShowGDPRPopup", "Popups/GDPRPopup", ""},
      {"NoGoldWarning", Show(&P::ShowNoGoldWarningPopup), "ShowNoGoldWarningPopup", "Popups/NoGoldWarningPopup", ""},
      {"PurchaseValidation", Show(&P::ShowPurchaseValidationPopup), "ShowPurchaseValidationPopup",
       "Popups/PurchaseValidatingPopup", ""},
      {"PurchaseResponse", Show(&P::ShowPurchaseResponsePopup), "ShowPurchaseResponsePopup",
       "Popups/PurchaseResponsePopup", ""},
      {"Star", Show(&P::ShowStarPopup), "ShowStarPopup", "Popups/StarPopup", ""},
      {"LevelFailed",
       Show(&P::ShowLevelFailedPopup, 0, LE::LevelFail, PopupArgs::Action(), PopupArgs::Action(), PopupArgs::Action()),
       "ShowLevelFailedPopup", "Popups/LevelFailedPopup", ""},
      {"LevelSuccess",
       Show(&P::ShowLevelSuccessPopup, 6, LE::LevelSuccess, PopupArgs::Action(), PopupArgs::Action(),
            PopupArgs::Action()),
       "ShowLevelSuccessPopup", "Popups/LevelSuccessPopup", ""},
      {"LevelSuccessReward", Show(&P::ShowLevelSuccessRewardPopup), "ShowLevelSuccessRewardPopup",
       "Popups/LevelSuccessRewardPopup", ""},
      {"NewLevelsComingSoon",
       Show(&P::ShowNewLevelsComingSoonPopup, 6, LE::LevelComing, PopupArgs::Action(), PopupArgs::Action(),
            PopupArgs::Action()),
       "ShowNewLevelsComingSoonPopup", "Popups/NewLevelsComingSoonPopup", ""},
      {"PauseGame", Show(&P::ShowPauseGamePopup), "ShowPauseGamePopup", "Popups/PauseGamePopup", ""},
      {"Message", Show(&P::ShowMessagePopup), "ShowMessagePopup", "Popups/MessagePopup", ""},
      {"NoMoves", Show(&P::ShowNoMovesPopup), "ShowNoMovesPopup", "Popups/RewardedPopupAB", ""},
      {"InfinityLevelEnd", Show(&P::ShowInfinityLevelEndPopup), "ShowInfinityLevelEndPopup",
       "Popups/InfinityLevelEndPopup", ""},
      {"StorePopup", Show(&P::ShowStorePopup), "ShowStorePopup", "Popups/StorePage", "", true},
      {"StorePage", Show(&P::ShowStorePage), "ShowStorePage", "Popups/StorePage", "", true},
      {"BuyPowerUp", Show(&P::ShowBuyPowerUpPopup), "ShowBuyPowerUpPopup", "Popups/BuyPowerUpPopup", ""},
      {"PreLevelPowerUp", Show(&P::ShowPreLevelPowerUpPopup), "ShowPreLevelPowerUpPopup", "Popups/PreLevelPowerUpPopup",
       ""},
      {"CrownRushInfo", Show(&P::ShowCrownRushInfoPopup), "ShowCrownRushInfoPopup", "Popups/CrownRushInfoPopup", ""},
      {"Life", Show(&P::ShowLifePopup), "ShowLifePopup", "Popups/LifePopup", ""},
      {"QuestReward",
       Show(&P::ShowQuestRewardPopup, QuestReward(QuestTypes::CollectStar, 0, 0, 10, {}),
            std::function<void(const QuestReward&)>(), PopupArgs::Action(), PopupArgs::Action()),
       "ShowChestRewardPopup: Popup Type -> CollectStar", "Popups/QuestRewardPopup", ""},
      {"GoldHelp", Show(&P::ShowGoldHelpPopup), "ShowGoldHelpPopup", "Popups/GoldHelpPopup", ""},
      {"SubscriptionReward", Show(&P::ShowSubscriptionRewardPopup), "ShowSubscriptionRewardPopup",
       "Popups/SubscriptionRewardPopup", ""},
      {"SubscriptionBasicOffer", Show(&P::ShowSubscriptionBasicOfferPopup), "SubscriptionBasicOfferPopup",
       "Popups/SubscriptionBasicOfferPopup", ""},
      {"SubscriptionAdvancedOffer", Show(&P::ShowSubscriptionAdvancedOfferPopup), "SubscriptionAdvancedOfferPopup",
       "Popups/SubscriptionAdvancedOfferPopup", ""},
      {"InAppOffer", Show(&P::ShowInAppOfferPopup), "ShowInAppOfferPopup", "Popups/InAppOfferPopup", ""},
      {"SpecialOffer", Show(&P::ShowSpecialOfferPopup), "ShowSpecialOfferPopup", "Popups/SpecialOfferPopup", ""},
      {"IncrementalOffer", Show(&P::ShowIncrementalOfferPopup), "ShowIncrementalOfferPopup",
       "Popups/IncrementalOfferPopup", ""},
      {"PiggyBank", Show(&P::ShowPiggyBankPopup), "ShowPiggyBankPopup", "Popups/PiggyBankPopup", ""},
      {"PiggyBankCollect", Show(&P::ShowPiggyBankCollectPopup), "ShowPiggyBankCollectPopup",
       "Popups/PiggyBankCollectPopup", "", true},
      {"SwitchAccount", Show(&P::ShowSwitchAccountPopup), "ShowSwitchAccountPopupPopup", "Popups/SwitchAccountPopup",
       ""},
      {"InviteFriends", Show(&P::ShowInviteFriendsPopup), "ShowInviteFriendsPopup", "Popups/InviteFriendsPopup", ""},
      {"WheelOfFortune", Show(&P::ShowWheelOfFortunePopup), "ShowWheelOfFortunePopup", "Popups/WheelOfFortunePopup",
       ""},
      {"DailyReward", Show(&P::ShowDailyRewardPopup), "ShowDailyRewardPopup", "Popups/DailyRewardPopup", ""},
  };
}

// GoogleTest creates a new fixture object for each test, so levels, template fields and stored
// times set in one test's game object do not come from another test's.
class PopupShowOperationsTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works on a game that did
  // not start.
  void SetUp() override { ASSERT_TRUE(game.started); }

  // Nothing on screen, nothing queued, the lines of the case apart.
  void Clear() {
    // The queue goes first, so that no waiting popup is left to follow the active one when that
    // closes. User level, config, template fields and the clock stay as they are; several tests
    // build on that from one step to the next.
    game.Popups().ClearPopupQueue();
    game.Popups().CloseActivePopupImmediate(nullptr);
    // Two frames for the close to finish. They come before the lines are cleared, so that whatever
    // is logged during them does not count towards the next case.
    game.world.Step(2);
    game.supportLines.clear();
  }

  // Constructed before SetUp runs, which is why SetUp only has to check the started flag.
  GameWorld game;
};

// Walks the table in one game. An EXPECT failure lets the remaining rows run, but an ASSERT
// failure leaves the loop and skips them.
TEST_F(PopupShowOperationsTest, EveryOperationLogsItsLineAndQueuesItsTemplateOrGoesOnWithoutIt) {
  // Level 1: no automatic offer is due before the level-failed popup.
  const std::vector<ShowCase> cases = AllShowOperations();
  // Guards against a row being dropped or added without notice; the number must change together
  // with the table.
  EXPECT_EQ(cases.size(), 54u);
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    // No frame is stepped between this call and the checks below, so the log line, the record's
    // template and the active popup must all be there when the operation returns.
    std::shared_ptr<PopupArgs> shown = c.show(game.Popups());
    ASSERT_TRUE(shown);
    ASSERT_FALSE(game.supportLines.empty());
    // Only the first line is fixed. An operation may log more after it, as the level-failed one
    // does when an offer goes ahead.
    EXPECT_EQ(game.supportLines.front(), c.logText);
    if (!c.expectedTemplate.empty()) {
      EXPECT_EQ(shown->PopupPrefab, c.expectedTemplate);
      EXPECT_EQ(shown->ShowWithoutScale, c.withoutScale);
      ASSERT_NE(game.Popups().GetCurrentActivePopup(), nullptr);
      // The object on screen carries the template's path without its folder, so "StarPopup"
      // becomes "Popups/StarPopup" before it is compared. This shows that the template named in
      // the record is also the one that was built.
      EXPECT_EQ("Popups/" + game.Popups().GetCurrentActivePopup()->GetGameObject()->GetName(), c.expectedTemplate);
    } else {
      // Without a template the record must stay untouched, nothing may be on screen, and the
      // missing class is reported exactly once.
      EXPECT_TRUE(shown->PopupPrefab.empty());
      EXPECT_FALSE(game.Popups().IsPopupActive());
      EXPECT_EQ(game.CountSupportLines(c.notAvailableClass + " is not available"), 1);
    }
  }
}

TEST_F(PopupShowOperationsTest, AKindNotInThisBuildRunsTheCloseCallbackOnTheNextFrameAndGrantsNothing) {
  // Taken before the show, so that any gold granted on the way out would show up as a difference
  // at the end.
  const int gold = game.User().GetGold();
  int closed = 0;
  // As in a build without this kind: its template field is empty.
  game.Popups()._flyingChestRewardPopup.clear();
  // The last constructor argument is the close callback. It counts its runs, so that both a
  // missing run and a second one are noticed.
  game.Popups().ShowFlyingChestRewardPopup(
      std::make_shared<FlyingChestRewardPopupArgs>(FlyingChestReward{}, nullptr, nullptr, [&closed] { ++closed; }));
  // Still 0 here: the callback must not run inside the show call, but only once the next frame is
  // stepped.
  EXPECT_EQ(closed, 0);
  game.world.Step();
  EXPECT_EQ(closed, 1);
  // Five more frames, to catch a callback that stays registered and runs again.
  game.world.Step(5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(game.User().GetGold(), gold);
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

// Compares two operations given a null record. The leaderboard goes on with a record of its own,
// while the no-gold warning logs its line and an error but puts nothing on screen.
TEST_F(PopupShowOperationsTest, TheTolerantOperationsAcceptAMissingRecordTheOthersShowNothing) {
  game.Popups().ShowLeaderboardPopup(nullptr);
  ASSERT_NE(game.Popups().GetCurrentActivePopup(), nullptr) << "shown with a plain record";
  EXPECT_EQ(game.Popups().GetCurrentActivePopup()->GetGameObject()->GetName(), "LeaderboardPopup");
  Clear();
  game.Popups().ShowNoGoldWarningPopup(nullptr);
  EXPECT_EQ(game.CountSupportLines("ShowNoGoldWarningPopup"), 1);
  EXPECT_FALSE(game.Popups().IsPopupActive());
  // Looks in the world's log by type and not in the support lines. At least one entry is asked
  // for, so further errors with the same words do not fail the test.
  EXPECT_GE(game.world.CountLog(engine::LogType::Error, "without its record"), 1);
  // A few frames more, in case a popup were queued and came up late.
  game.world.Step(3);
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

// Follows the path from the store back to the continue popup: the record carries that popup's
// properties, and closing the store uses them instead of the caller's close callback.
TEST_F(PopupShowOperationsTest, TheStoreOfTheContinuePopupQueuesThatContinuePopupAgainWhenItCloses) {
  auto properties = std::make_shared<RewardedPopupProperties>();
  // Counts calls of the callback for more moves. It must end at 0, because coming back from the
  // store earns nothing.
  int watched = 0;
  properties->OnGetMoreMoves = [&watched](std::int32_t, std::optional<PowerUpDTO>) { ++watched; };
  properties->CollectedStarCount = 7;
  properties->ConsecutiveFailAmountInLevel = 2;
  properties->ProgressiveLostCountInLevel = 2;
  properties->FailType = FailTypes::TimeOver;
  bool closeCallbackRan = false;
  // The EndGame location and the properties together describe a store opened from the continue
  // popup. The close callback is passed as well, to prove that it is left alone on this path.
  auto record = std::make_shared<StorePopupArgs>(ShowStoreLocations::EndGame, properties, nullptr,
                                                 [&] { closeCallbackRan = true; });
  game.Popups().ShowStorePopup(record);
  EXPECT_TRUE(record->ShowWithoutScale) << "the store fades in without the scale";
  StorePage* store = game.StepUntilShown<StorePage>();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(game.Tap(store, "CloseButton"));
  ASSERT_NE(game.StepUntilShown<RewardedPopup>(), nullptr);
  // Fetched as the base type, because only the object's name is needed to tell which template was
  // built.
  auto* again = game.Active<Popup>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetGameObject()->GetName(), "RewardedPopupAB");
  // Index 0 and an index above 0 fix the order: the store's line comes first and the continue
  // popup's line after it.
  EXPECT_EQ(game.SupportLineIndex("ShowStorePopup"), 0);
  EXPECT_GT(game.SupportLineIndex("ShowNoMovesPopup"), 0);
  EXPECT_FALSE(closeCallbackRan) << "the way back to the continue popup does not run the caller's close";
  // The dark background must still be on after the change from one popup to the other.
  EXPECT_TRUE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
  EXPECT_EQ(watched, 0);
}

// Checks only the template written into each record. The two pre-level fields get different names
// first, so the result shows which field was read.
TEST_F(PopupShowOperationsTest, TheTemplateChoicesFollowTheABValueAndTheAvailabilityOfUfoRush) {
  RegisterLaterPopups();
  game.Popups()._preLevelPowerUpPopup = kLaterPopup;
  game.Popups()._preLevelPowerUpPopupAB = kLaterPopupB;
  struct Case {
    int level;
    const char* expected;
  };
  // Levels 4 and 5 sit on either side of the switch: 4 still gets the plain template and 5 gets
  // the AB one. Levels 1 and 30 check that the choice holds further out.
  for (Case c : {Case{1, kLaterPopup}, Case{4, kLaterPopup}, Case{5, kLaterPopupB}, Case{30, kLaterPopupB}}) {
    SCOPED_TRACE(c.level);
    Clear();
    game.User().SetUserLevel(c.level);
    auto record = std::make_shared<PreLevelPowerUpPopupArgs>();
    game.Popups().ShowPreLevelPowerUpPopup(record);
    EXPECT_EQ(record->PopupPrefab, c.expected);
  }
  Clear();
  // The level is still 30 from the last round of the loop, which gave the AB template. Only the
  // status changes, so the return to the plain template must come from it.
  game.Config().UfoRushABStatus = 0;
  auto record = std::make_shared<PreLevelPowerUpPopupArgs>();
  game.Popups().ShowPreLevelPowerUpPopup(record);
  EXPECT_EQ(record->PopupPrefab, kLaterPopup);

  // Only the value 1 selects the other pause template; 2 falls back to the same one as 0, so the
  // choice is not simply zero against non-zero.
  for (auto [ab, expected] :
       {std::pair{0, "Popups/PauseGamePopup"}, std::pair{1, "Popups/PauseGamePopupOneMoreChanceAB"},
        std::pair{2, "Popups/PauseGamePopup"}}) {
    SCOPED_TRACE(ab);
    Clear();
    game.Config().PauseOneMoreChanceABStatus = ab;
    auto pause = std::make_shared<PausePopupArgs>();
    game.Popups().ShowPauseGamePopup(pause);
    EXPECT_EQ(pause->PopupPrefab, expected);
  }
}

// Follows three failures in one game, about 0, 30 and 60 seconds after the first offer. Clear
// between them keeps the clock and the stored time, and the test depends on that.
TEST_F(PopupShowOperationsTest, TheLevelFailedPopupLetsTheAutomaticOfferGoFirstOncePerMinute) {
  RegisterLaterPopups();
  // Puts the simple test popup in the offer's place, so that the test can recognise it by type and
  // close it directly.
  game.Popups()._inAppOfferPopup = kLaterPopup;
  game.User().SetUserLevel(6);
  // Makes a new record for each failure, as the same operation is called three times.
  auto failed = [this] {
    game.Popups().ShowLevelFailedPopup(std::make_shared<LevelResultPopupArgs>(
        0, LevelEndPopup::LevelEndPopupType::LevelFail, nullptr, nullptr, nullptr));
  };
  // The first failure of the process: the stored time is 0.
  failed();
  // The log order is the reverse of the screen order: the level-failed operation logs first and
  // then lets the offer in, yet the offer is the one shown first.
  EXPECT_EQ(game.SupportLineIndex("ShowLevelFailedPopup"), 0);
  EXPECT_EQ(game.SupportLineIndex("ShowInAppOfferPopup"), 1);
  EXPECT_TRUE(game.world.HasLog("失败时间差为:"));
  ASSERT_NE(game.Active<LaterPopup>(), nullptr);
  // Two separate times are stamped by the same offer: one on the ads object and one in the
  // preferences under the offer's name. No frame passes before these checks, so both equal the
  // current time.
  EXPECT_EQ(game.Ads().LastFailOpenTime, game.Now());
  EXPECT_EQ(engine::Preferences::GetInt("LastShowInAppOfferPopupTime_StarterOffer"), game.Now());
  // The level-failed popup waits behind the offer.
  game.Active<LaterPopup>()->OnCloseButtonClicked();
  ASSERT_NE(game.StepUntilShown<LevelEndPopup>(), nullptr);

  // 30 s later: only the level-failed popup.
  Clear();
  // Kept to prove that a failure without an offer leaves the stored time as it was.
  const std::int32_t offerTime = game.Ads().LastFailOpenTime;
  game.world.Clock().AdvanceSeconds(30);
  failed();
  EXPECT_EQ(game.CountSupportLines("ShowInAppOfferPopup"), 0);
  EXPECT_NE(game.Active<LevelEndPopup>(), nullptr);
  EXPECT_EQ(game.Ads().LastFailOpenTime, offerTime);

  // 60 s after the offer, counted from the offer and not from the last failure: the offer again.
  Clear();
  // Brings the total to 60 seconds since the offer but only 30 since the last failure. If that
  // failure had restarted the count, no offer would appear here.
  game.world.Clock().AdvanceSeconds(30);
  failed();
  // Exactly 1, because Clear has dropped the line of the first offer.
  EXPECT_EQ(game.CountSupportLines("ShowInAppOfferPopup"), 1);
  EXPECT_NE(game.Active<LaterPopup>(), nullptr);
}

// Runs two failures in an order that matters: the first must leave the stored time at 0, or the
// minute's wait could hold back the second.
TEST_F(PopupShowOperationsTest, TheAutomaticOfferNeedsTheStarterOfferOrItsPurchase) {
  auto failed = [this] {
    game.Popups().ShowLevelFailedPopup(std::make_shared<LevelResultPopupArgs>(
        0, LevelEndPopup::LevelEndPopupType::LevelFail, nullptr, nullptr, nullptr));
  };
  // Level 4: no starter offer and none bought; the offer step stops without stamping the time.
  game.User().SetUserLevel(4);
  failed();
  EXPECT_EQ(game.CountSupportLines("ShowInAppOfferPopup"), 0);
  EXPECT_EQ(game.Ads().LastFailOpenTime, 0);
  // The starter offer bought: the incremental offer's turn, and the time is stamped.
  Clear();
  // Stored as a preference and not on the user, this marks the starter offer as bought.
  engine::Preferences::SetInt("StarterOffer", 1);
  game.User().SetUserLevel(8);
  failed();
  EXPECT_EQ(game.CountSupportLines("ShowInAppOfferPopup"), 0);
  // With no starter offer line logged, the stamped time is the sign that the offer step went
  // through this time.
  EXPECT_EQ(game.Ads().LastFailOpenTime, game.Now());
}

// Opens the lives popup twice at the same level, first with lives left and then with none, so that
// only the lives can explain the offer.
TEST_F(PopupShowOperationsTest, TheLifePopupOffersOnlyWithoutLives) {
  game.User().SetUserLevel(6);
  auto life = [this] {
    game.Popups().ShowLifePopup(std::make_shared<LifePopupArgs>(ShowLifePopupLocations::EndGame, nullptr, nullptr));
  };
  life();
  // The time difference is logged even though no offer follows, so this text alone does not mean
  // that an offer was shown.
  EXPECT_TRUE(game.world.HasLog("时间差为:"));
  EXPECT_EQ(game.CountSupportLines("ShowInAppOfferPopup"), 0);
  // Without an offer the time is not stamped, so this first opening does not use up the wait
  // before the next offer.
  EXPECT_EQ(game.Ads().LastEnergyOpenTime, 0);
  Clear();
  // Puts the moment of full lives 5 * 1800 = 9000 seconds ahead, which the game counts as having
  // no lives left.
  game.User().SetFullLifeTimestamp(game.Now() + 5 * 1800);
  life();
  EXPECT_EQ(game.SupportLineIndex("ShowLifePopup"), 0);
  EXPECT_EQ(game.SupportLineIndex("ShowInAppOfferPopup"), 1);
  // The lives popup stamps a time field of its own, apart from the LastFailOpenTime used after a
  // failed level.
  EXPECT_EQ(game.Ads().LastEnergyOpenTime, game.Now());
  // The starter offer comes first; its close button leads on to the lives popup.
  auto* offer = testing_support::StepUntilPopupShown<InAppOfferPopup>(game.world);
  // This test keeps the real offer template, so the popup is closed by a tap on its button and not
  // by a direct call.
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(testing_support::TapNamed(game.world, offer->GetGameObject(), "CloseButton"));
  // The lives popup was waiting behind the offer and must come up once the offer has closed.
  ASSERT_NE(testing_support::StepUntilPopupShown<LifePopup>(game.world), nullptr);
}

}  // namespace
