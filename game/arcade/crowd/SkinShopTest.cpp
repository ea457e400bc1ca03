// The skin shop of the crowd runner, in the run's scene after the real start-up, driven by taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "game/arcade/crowd/CrowdTestSupport.h"
#include "game/arcade/crowd/SkinBinder.h"
#include "game/arcade/crowd/SkinGroupUI.h"
#include "game/arcade/crowd/SkinItemUI.h"
#include "game/arcade/crowd/SkinUI.h"
#include "game/core/InformationTextController.h"
#include "game/menu/GoldBarUI.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::FindNamed;

// Works on the shop through its scene objects: SetUp finds the panel, tests buy skins and set gold
// on the controllers, and the helpers then tap, swipe and read back texts, cells and borders.
// Skins are bought before OpenShop, because enabling the panel is what sets up its cells.
class SkinShopTest : public CrowdSceneTest {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies use canvas_ and shop_
  // without testing them for null.
  void SetUp() override {
    CrowdSceneTest::SetUp();
    canvas_ = engine::GameObject::Find("SkinShopCanvas");
    ASSERT_NE(canvas_, nullptr);
    engine::GameObject* panel = FindNamed(canvas_, "SkinUI");
    ASSERT_NE(panel, nullptr);
    shop_ = panel->GetComponent<SkinUI>();
    ASSERT_NE(shop_, nullptr);
    // The handler captures this and fills logLines_, so TearDown has to unsubscribe it before the
    // fixture goes; a later log message would otherwise write into a dead object.
    logs_ = engine::Debug::LogMessageReceived().Subscribe(
        [this](const std::string& message, const std::string&, engine::LogType) { logLines_.push_back(message); });
  }
  void TearDown() override { engine::Debug::LogMessageReceived().Unsubscribe(logs_); }

  // BuySkin marks the skins as owned without taking gold. The shop charges in a separate
  // ConsumeGold call, so tests can set up ownership and gold independently.
  void Own(std::initializer_list<SkinTypes> skins) {
    for (SkinTypes skin : skins) Skins()->BuySkin(skin);
  }
  engine::GameObject* Named(const std::string& name) const { return FindNamed(canvas_, name); }
  // True means the tap was made, not that a handler ran: it also holds for a button that is
  // switched off, as the tests with a full page and a locked cell rely on.
  bool Tap(const std::string& name) { return testing_support::TapNamed(World(), canvas_, name); }

  // Taps the shop's button and waits until the pager has landed on the page it went to.
  void OpenShop() {
    ASSERT_TRUE(Tap("SkinBarUI"));
    ASSERT_TRUE(shop_->GetGameObject()->ActiveInHierarchy());
    // The reported page is -1 from the opening until the pager's first page event, and the pager
    // may still be gliding when that comes, so both are awaited. The 300 bounds the wait; the
    // assertion after it catches a pager that stayed silent. A failed ASSERT here ends this
    // helper, not the calling test.
    World().StepUntil([this] { return shop_->ReportedPageIndex() >= 0 && !Pager()->IsMoving(); }, 300);
    ASSERT_GE(shop_->ReportedPageIndex(), 0);
  }
  engine::HorizontalScrollSnap* Pager() const { return shop_->GetSceneReferences()._hammerHorizontalScrollSnap.Get(); }

  // Swipes the pages with a finger until the pager lands on `page`.
  void SwipeTo(int page) {
    const engine::Vec2 centre = engine::RectLayout::GetScreenCenter(Pager()->GetGameObject()->GetRectTransform());
    // The page is read again before each swipe, so the direction follows from where the last one
    // landed. Four tries are enough to go from page 0 to page 2 one page at a time, with two to
    // spare.
    for (int tries = 0; tries < 4 && shop_->ReportedPageIndex() != page; ++tries) {
      // To reach a higher page the finger moves left, hence the negative step.
      const float step = shop_->ReportedPageIndex() < page ? -24.0f : 24.0f;
      engine::Input::PressFinger(0, centre);
      World().Step();
      // Each position is counted from the centre, not from the last one: 24, 48 and so on up to
      // 144 units, with a world step after each so that the pager sees a drag and not one jump.
      for (int i = 1; i <= 6; ++i) {
        engine::Input::MoveFinger(0, centre + engine::Vec2(step * static_cast<float>(i), 0));
        World().Step();
      }
      engine::Input::ReleaseFinger(0);
      World().Step();
      World().StepUntil([this] { return !Pager()->IsMoving(); }, 300);
    }
    // The waits above drop their result, so this is where a pager that did not arrive shows up.
    ASSERT_EQ(shop_->ReportedPageIndex(), page);
  }

  // The index is not checked; callers pass 0 to 2, for Common, Rare and Legendary.
  SkinGroupUI* Page(int index) const { return shop_->GetSceneReferences()._skinGroupUIList[index].Get(); }
  std::string Price() const { return shop_->GetSceneReferences()._unlockSkinAmountText->GetText(); }
  std::string Header() const { return shop_->GetSceneReferences()._skinRarityText->GetText(); }
  bool UnlockEnabled() const { return shop_->GetSceneReferences()._unlockSkinButton->IsInteractable(); }
  // Searches the cells of all pages by the skin they show. A cell whose order matches no skin
  // reports None, so it can't be found by the skin it was meant for, and the result is then null.
  SkinItemUI* Cell(SkinTypes skin) const {
    for (const auto& ref : shop_->SkinItems()) {
      if (ref && ref->GetSkinType() == skin) return ref.Get();
    }
    return nullptr;
  }
  // The cell objects are numbered by the order in the skin's configuration, not by the enum value,
  // so the name has to be built from there.
  std::string CellName(SkinTypes skin) const {
    return "SkinItem" + std::to_string(Skins()->GetAppropriateSkinConfigFromSkinType(skin)->SkinOrder);
  }
  // Counts over all pages, not just the one in view, so a border left on a hidden page is noticed
  // too. An empty reference counts as 0.
  int BordersShown() const {
    int shown = 0;
    for (const auto& ref : shop_->SkinItems()) shown += ref && ref->IsBorderShown() ? 1 : 0;
    return shown;
  }
  // Looks for a part of a line in what was logged since SetUp. The lines are not cleared between
  // steps, so a match can come from earlier in the same test.
  bool Logged(const std::string& part) const {
    for (const std::string& line : logLines_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  engine::GameObject* canvas_ = nullptr;
  SkinUI* shop_ = nullptr;
  engine::Subscription logs_;
  std::vector<std::string> logLines_;
};

// Skin12 is Rare, so the shop has to open on page 1; a shop that ignored the worn skin would fall
// back to page 0.
TEST_F(SkinShopTest, OpeningShowsTheWornSkinsPageAndPreviewWithTheRunsCameraOff) {
  Own({SkinTypes::Skin12});
  Skins()->EquipSkin(SkinTypes::Skin12);
  engine::GameObject* camera = level_->GameCamera()->GetGameObject();
  EXPECT_TRUE(camera->ActiveSelf());
  OpenShop();
  EXPECT_FALSE(camera->ActiveSelf()) << "the run's camera is off while the shop is shown";
  EXPECT_EQ(shop_->ReportedPageIndex(), 1);
  EXPECT_EQ(Header(), "RARE");
  // RarityColor gives the same colour for each rarity, so it is the header above that proves the
  // page.
  EXPECT_EQ(shop_->GetSceneReferences()._skinRarityBackgroundImage->GetColor(), engine::Color::FromBytes(255, 102, 0));
  EXPECT_EQ(shop_->GetSceneReferences()._earnCurrencyAmountText->GetText(), "+1500");
  EXPECT_EQ(shop_->GetSceneReferences()._goldBarTransform->GetAnchoredPosition(), engine::Vec2(-38, -45));
  // Three pages of the twenty skins, in order.
  ASSERT_EQ(shop_->SkinItems().size(), 20u);
  EXPECT_EQ(Page(0)->GetSkinItemUIList().size(), 10u);
  EXPECT_EQ(Page(1)->GetSkinItemUIList().size(), 7u);
  EXPECT_EQ(Page(2)->GetSkinItemUIList().size(), 3u);
  // The preview wears the worn skin and shows it off.
  SkinBinder* preview = shop_->GetSceneReferences()._skinBinderPreview.Get();
  ASSERT_NE(preview->ActiveSkinPrefab(), nullptr);
  EXPECT_EQ(preview->GetSkinConfig()->SkinType, SkinTypes::Skin12);
  ASSERT_NE(preview->SkinAnimator.Get(), nullptr);
  // SkinItemEquipped binds the model first and then plays this state on the animator found on the
  // preview.
  EXPECT_TRUE(preview->SkinAnimator->GetCurrentAnimatorStateInfo().IsName("HammerPreviewAnimation"));
  // The owned, worn cell shows its picture and border; a locked one its lock only.
  SkinItemUI* worn = Cell(SkinTypes::Skin12);
  EXPECT_TRUE(worn->IsBorderShown());
  EXPECT_TRUE(worn->GetSceneReferences()._skinImage->GetGameObject()->ActiveSelf());
  EXPECT_EQ(worn->GetSceneReferences()._skinImage->GetSprite(), "SkinPreview12");
  EXPECT_FALSE(worn->GetSceneReferences()._lockImage->GetGameObject()->ActiveSelf());
  SkinItemUI* locked = Cell(SkinTypes::Skin13);
  EXPECT_FALSE(locked->GetSceneReferences()._skinImage->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(locked->GetSceneReferences()._lockImage->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(locked->GetSceneReferences()._skinButton->IsInteractable());

  // A tap on the shop is not the run's first touch.
  EXPECT_EQ(level_->GetState(), CrowdRunLevelController::State::Waiting);
  ASSERT_TRUE(Tap("CloseButton"));
  EXPECT_FALSE(shop_->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(camera->ActiveSelf());
  EXPECT_EQ(preview->ActiveSkinPrefab(), nullptr) << "the preview model goes with the shop";
  EXPECT_EQ(level_->GetState(), CrowdRunLevelController::State::Waiting);
}

// Checks the surcharge thresholds. Common costs 500 and gains 2000 from the second owned skin,
// Rare costs 1000 and gains 2500 from the first, and Legendary stays at 2500 however many are
// owned.
TEST_F(SkinShopTest, PricesFollowTheOwnedCellsOfThePage) {
  struct Case {
    const char* name;
    std::vector<SkinTypes> owned;
    int page;
    const char* header;
    const char* price;
  };
  const Case cases[] = {
      {"Common, none owned", {}, 0, "COMMON", "500"},
      {"Common, one owned", {SkinTypes::Skin1}, 0, "COMMON", "500"},
      {"Common, two owned", {SkinTypes::Skin1, SkinTypes::Skin2}, 0, "COMMON", "2500"},
      {"Rare, none owned", {}, 1, "RARE", "1000"},
      {"Rare, one owned", {SkinTypes::Skin11}, 1, "RARE", "3500"},
      {"Legendary, two owned", {SkinTypes::Skin18, SkinTypes::Skin19}, 2, "LEGENDARY", "2500"},
  };
  // The cases share one scene, so ownership adds up and their order matters: the case with one
  // Common skin has to come before the one with two. The Common skins still owned in the Rare
  // cases don't count there, because the price looks at the cells of its own page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SkinTypes skin : c.owned) Skins()->BuySkin(skin);
    // With no gold the button has to be off at each of these prices, though every page here still
    // has a locked skin.
    User()->SetGold(0);
    OpenShop();
    SwipeTo(c.page);
    EXPECT_EQ(Header(), c.header);
    EXPECT_EQ(Price(), c.price);
    EXPECT_FALSE(UnlockEnabled()) << "no gold";
    ASSERT_TRUE(Tap("CloseButton"));
  }
}

// Follows one purchase from tap to charge. With 5000 gold and no Rare skin owned the price is
// 1000, which leaves 4000; the skin just won then lifts the price to 3500, which 4000 still
// covers, so the button comes back on.
TEST_F(SkinShopTest, TheRareUnlockChargesItsPriceAfterThePickAndRaisesTheNextPrice) {
  User()->SetGold(5000);
  OpenShop();
  SwipeTo(1);
  EXPECT_EQ(Price(), "1000");
  EXPECT_TRUE(UnlockEnabled());
  ASSERT_TRUE(Tap("UnlockSkinButton"));
  EXPECT_TRUE(shop_->IsUnlockSkinInProgress());
  EXPECT_FALSE(UnlockEnabled()) << "no second unlock while the highlight runs";
  EXPECT_EQ(User()->GetGold(), 5000) << "nothing is charged before the pick lands";
  // Seven locked cells give 21 jumps of more than 0.16 s, so the pick runs for over 3.36 s and the
  // limit has to leave room for that.
  ASSERT_TRUE(World().StepUntil([this] { return !shop_->IsUnlockSkinInProgress(); }, 2000));
  EXPECT_EQ(User()->GetGold(), 4000);
  // The last cell jumped to is the winner. Calling back() is fine here because seven cells are
  // locked; with a single locked cell the list stays empty.
  const SkinItemUI* won = Page(1)->HighlightJumps().back();
  EXPECT_TRUE(Skins()->IsSkinBought(won->GetSkinType()));
  EXPECT_EQ(User()->GetEquippedSkinType(), won->GetSkinType());
  EXPECT_EQ(shop_->GetSceneReferences()._skinBinderPreview->GetSkinConfig()->SkinType, won->GetSkinType());
  EXPECT_EQ(Price(), "3500");
  EXPECT_TRUE(UnlockEnabled());
  // The won cell pulses up to 1.2 and back in unscaled time.
  engine::Transform* picture = won->GetSceneReferences()._skinImage->GetTransform();
  // The first sample falls near the top of the pulse, not exactly on it, hence the tolerance. The
  // second, 0.85 s after the win, comes when the pulse is over and the scale is exactly 1 again.
  World().StepSeconds(0.4);
  EXPECT_NEAR(picture->GetLocalScale().x, 1.2f, 0.03f);
  World().StepSeconds(0.45);
  EXPECT_FLOAT_EQ(picture->GetLocalScale().x, 1.0f);
}

// Seven Rare skins less the three owned leave four locked cells, and 4 x 3 makes twelve jumps. A
// single locked cell leaves nothing to choose, so there the jumps are skipped. The gold covers
// both prices, so it can't be what stops the unlock.
TEST_F(SkinShopTest, TheHighlightJumpsThreeTimesPerLockedCellNeverTwiceOnOneCell) {
  struct Case {
    const char* name;
    std::vector<SkinTypes> owned;
    int page;
    std::size_t jumps;
  };
  const Case cases[] = {
      {"one locked cell: no highlight at all", {SkinTypes::Skin18, SkinTypes::Skin19}, 2, 0},
      {"four locked cells: twelve jumps", {SkinTypes::Skin11, SkinTypes::Skin12, SkinTypes::Skin13}, 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SkinTypes skin : c.owned) Skins()->BuySkin(skin);
    User()->SetGold(100000);
    OpenShop();
    SwipeTo(c.page);
    SkinGroupUI* page = Page(c.page);
    // Recorded before the tap, because the winner is bought by the end of the pick and would then
    // be missing from the locked cells.
    std::vector<SkinTypes> locked;
    for (SkinItemUI* item : page->GetSkinItemUIList()) {
      if (!item->IsSkinBought()) locked.push_back(item->GetSkinType());
    }
    ASSERT_TRUE(Tap("UnlockSkinButton"));
    // Here the pick's callback runs within the tap itself, so the result is checked without
    // stepping the world.
    if (c.jumps == 0) {
      // The only locked cell is unlocked at once.
      EXPECT_FALSE(shop_->IsUnlockSkinInProgress());
      EXPECT_TRUE(page->HighlightJumps().empty());
      EXPECT_TRUE(Skins()->IsSkinBought(locked.front()));
      EXPECT_EQ(User()->GetEquippedSkinType(), locked.front());
    } else {
      int mostBordersAtOnce = 0;
      const double start = engine::Time::TimeSinceStart();
      ASSERT_TRUE(World().StepUntil(
          [&] {
            // Counted before the finish is tested, so the last frame is included, when the winner
            // has just been equipped. The shop clears the worn cell's border at the start of a
            // pick; without that there would be two.
            mostBordersAtOnce = std::max(mostBordersAtOnce, BordersShown());
            return !shop_->IsUnlockSkinInProgress();
          },
          3000));
      const auto& jumps = page->HighlightJumps();
      ASSERT_EQ(jumps.size(), c.jumps);
      // Each jump waits one physics step longer than the last, from 0.16 s.
      double expected = 0.0;
      // For twelve jumps this adds up to 12 x 0.16 = 1.92 s plus 1 + 2 + ... + 12 = 78 physics
      // steps. The upper bound below allows 12/60 = 0.2 s more for waits that end between frames.
      for (std::size_t k = 1; k <= c.jumps; ++k) expected += 0.16 + k * engine::Time::FixedDeltaTime();
      // (every wait ends on the first frame past it, so up to a frame more each)
      const double elapsed = engine::Time::TimeSinceStart() - start;
      EXPECT_GE(elapsed, expected - 0.01);
      EXPECT_LE(elapsed, expected + static_cast<double>(c.jumps) / 60.0 + 0.02);
      // Rules out neighbours only. Cells do come up again later, as twelve jumps over four cells
      // must.
      for (std::size_t i = 1; i < jumps.size(); ++i) EXPECT_NE(jumps[i], jumps[i - 1]) << "jump " << i;
      for (const SkinItemUI* cell : jumps) {
        EXPECT_NE(std::find(locked.begin(), locked.end(), cell->GetSkinType()), locked.end());
      }
      EXPECT_EQ(mostBordersAtOnce, 1);
      EXPECT_TRUE(Skins()->IsSkinBought(jumps.back()->GetSkinType()));
    }
    ASSERT_TRUE(Tap("CloseButton"));
  }
}

// Skins 18 to 20 are the whole Legendary page, so nothing is left to win. UnlockSkin tests the
// gold before the locked cells, so the large sum is needed to get as far as the second test and
// its log line.
TEST_F(SkinShopTest, TheUnlockButtonIsOffOnAFullPageAndAForcedUnlockThereDoesNothing) {
  Own({SkinTypes::Skin18, SkinTypes::Skin19, SkinTypes::Skin20});
  Skins()->EquipSkin(SkinTypes::Skin20);
  User()->SetGold(1000000);
  OpenShop();
  EXPECT_EQ(shop_->ReportedPageIndex(), 2);
  EXPECT_FALSE(UnlockEnabled());
  ASSERT_TRUE(Tap("UnlockSkinButton"));
  // The tap above stops at the disabled button. Calling the method directly gets past the button
  // and reaches the check inside UnlockSkin.
  shop_->UnlockSkin(SkinRarityTypes::Legendary);
  EXPECT_FALSE(shop_->IsUnlockSkinInProgress());
  EXPECT_EQ(User()->GetGold(), 1000000);
  EXPECT_TRUE(Logged("has no locked skin"));

  // Without the gold a forced unlock only logs.
  SwipeTo(0);
  // 100 gold is below the Common price of 500, so the call returns before it marks an unlock as
  // running or starts the highlight.
  User()->SetGold(100);
  const int ownedCommons = Page(0)->GetUnavailableSkinItemCount();
  shop_->UnlockSkin(SkinRarityTypes::Common);
  EXPECT_FALSE(shop_->IsUnlockSkinInProgress());
  EXPECT_TRUE(Page(0)->HighlightJumps().empty());
  // Gives a pick that had started by mistake time to show itself in the gold or the owned count.
  World().StepSeconds(3.0);
  EXPECT_EQ(User()->GetGold(), 100);
  EXPECT_EQ(Page(0)->GetUnavailableSkinItemCount(), ownedCommons);
}

// Gold is taken in the callback at the end of the pick, so closing the shop halfway has nothing to
// refund. What has to be reset is the progress flag, or the next opening would refuse to sell.
TEST_F(SkinShopTest, ClosingTheShopDuringThePickChargesNothingAndTheNextOpeningSellsAgain) {
  User()->SetGold(5000);
  OpenShop();
  SwipeTo(1);
  ASSERT_TRUE(Tap("UnlockSkinButton"));
  // Half a second is well inside the pick, whose 21 jumps take more than 3.36 s; the next check
  // makes sure of it.
  World().StepSeconds(0.5);
  ASSERT_TRUE(Page(1)->IsSelectingRandomSkin());
  ASSERT_TRUE(Tap("CloseButton"));
  World().StepSeconds(5.0);
  EXPECT_EQ(User()->GetGold(), 5000);
  EXPECT_EQ(Page(1)->GetUnavailableSkinItemCount(), 0);
  OpenShop();
  // The broken-off pick equipped nothing, so the shop opens on the page of the skin worn before,
  // which need not be the Rare one.
  SwipeTo(1);
  EXPECT_FALSE(shop_->IsUnlockSkinInProgress());
  EXPECT_TRUE(UnlockEnabled());
  // The highlight the pick left on a Rare cell is gone with the new opening.
  for (const SkinItemUI* cell : Page(1)->GetSkinItemUIList()) EXPECT_FALSE(cell->IsBorderShown());
}

// Taps the shop's button itself rather than using OpenShop, which would wait for the pager to land
// and so skip the moment under test.
TEST_F(SkinShopTest, BeforeThePagerReportsAPageTheHandlersUseThePageTheShopOpenedOn) {
  Own({SkinTypes::Skin11});
  Skins()->EquipSkin(SkinTypes::Skin11);
  User()->SetGold(10000);
  ASSERT_TRUE(Tap("SkinBarUI"));
  // The pager has not landed yet: the unlock still acts on the Rare page the shop opened on.
  ASSERT_EQ(shop_->ReportedPageIndex(), -1);
  EXPECT_EQ(shop_->CurrentPageIndex(), 1);
  EXPECT_EQ(Header(), "RARE");
  // While the reported page is -1, the current page falls back to the one chosen at opening. One
  // Rare skin is owned, so the charge is 1000 + 2500 = 3500.
  shop_->OnUnlockSkinButtonClicked();
  ASSERT_TRUE(World().StepUntil([this] { return !shop_->IsUnlockSkinInProgress(); }, 3000));
  EXPECT_EQ(User()->GetGold(), 10000 - 3500);
  EXPECT_EQ(Skins()->GetAppropriateSkinConfigFromSkinType(User()->GetEquippedSkinType())->SkinRarityType,
            SkinRarityTypes::Rare);
}

// A reported reward pays whatever the time, here after 5 s. Without a report the time decides: 25
// s is over the twenty-second mark and pays, 10 s is not and pays nothing.
TEST_F(SkinShopTest, AVideoPaysWhenRewardedOrUpForTwentySeconds) {
  struct Case {
    const char* name;
    bool rewarded;
    double openSeconds;
    int paid;
  };
  const Case cases[] = {
      {"rewarded", true, 5, 1500},
      {"no report, closed after 25 s", false, 25, 1500},
      {"no report, closed after 10 s", false, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User()->SetGold(0);
    OpenShop();
    SwipeTo(1);
    EXPECT_FALSE(UnlockEnabled());
    testing_support::ScriptRewardedVideos(c.rewarded, c.openSeconds);
    ASSERT_TRUE(Tap("EarnCurrencyButton"));
    // The count runs on over the cases, so the case's index is added: 1, 2 and 3 openings are
    // expected in turn.
    ASSERT_EQ(platform::SimulatedChannelAdService::Current()->OpenCount("EarnGoldSkin"), 1 + (&c - cases));
    testing_support::LetRewardedVideoEnd(World(), c.openSeconds);
    World().Step(3);
    EXPECT_EQ(User()->GetGold(), c.paid);
    GoldBarUI* goldBar = shop_->GetSceneReferences()._goldBarUI.Get();
    if (c.paid > 0) {
      // The gold is added at once while the bar is still held or counting up, so its text is read
      // after three more seconds.
      EXPECT_TRUE(goldBar->IsGoldBarFreezed() || goldBar->IsCollectRunning());
      EXPECT_EQ(Price(), "1000");
      EXPECT_TRUE(UnlockEnabled()) << "the page was arranged again with the new gold";
      World().StepSeconds(3.0);
      EXPECT_EQ(goldBar->GetSceneReferences()._goldAmountText->GetText(), "1500");
    } else {
      EXPECT_FALSE(UnlockEnabled());
    }
    ASSERT_TRUE(Tap("CloseButton"));
  }
}

// The button gives way to the spinner during the wait and comes back when the time is up, although
// no video was ever ready.
TEST_F(SkinShopTest, WithoutAVideoTheShopSaysSoAndWaitsUpToSixSeconds) {
  OpenShop();
  platform::SimulatedChannelAdService& ads = *platform::SimulatedChannelAdService::Current();
  ads.SetDefaultReady(false);
  ASSERT_TRUE(Tap("EarnCurrencyButton"));
  EXPECT_EQ(ads.OpenCount("EarnGoldSkin"), 0);
  engine::Text* info =
      ControllerManager::Instance()->InformationTextController->GetSceneReferences()._informationText.Get();
  ASSERT_NE(info, nullptr);
  // The message says in Chinese that no ad is filled yet and asks to try again shortly.
  EXPECT_EQ(info->GetText(), "广告未填充,请稍候重试");
  EXPECT_TRUE(info->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(shop_->IsAdCheckRunning());
  EXPECT_FALSE(shop_->GetSceneReferences()._earnCurrencyButton->IsInteractable());
  EXPECT_TRUE(shop_->GetSceneReferences()._earnCurrencyPreloader->ActiveSelf());
  EXPECT_FALSE(shop_->GetSceneReferences()._earnCurrencyAdIcon->ActiveSelf());
  // Samples on both sides of the limit: at 5.5 s the check still has to be running, at 6.5 s it
  // has to be over.
  World().StepSeconds(5.5);
  EXPECT_TRUE(shop_->IsAdCheckRunning());
  World().StepSeconds(1.0);
  EXPECT_FALSE(shop_->IsAdCheckRunning());
  EXPECT_TRUE(shop_->GetSceneReferences()._earnCurrencyButton->IsInteractable());
  EXPECT_FALSE(shop_->GetSceneReferences()._earnCurrencyPreloader->ActiveSelf());
  EXPECT_TRUE(shop_->GetSceneReferences()._earnCurrencyAdIcon->ActiveSelf());
}

TEST_F(SkinShopTest, TappingTheWornCellOnlyClicksAndAnotherOwnedCellIsWorn) {
  Own({SkinTypes::Skin1, SkinTypes::Skin2, SkinTypes::Skin3});
  Skins()->EquipSkin(SkinTypes::Skin2);
  OpenShop();
  EXPECT_EQ(shop_->ReportedPageIndex(), 0);
  int equips = 0;
  // Subscribed after the set-up has equipped Skin2, so the count starts at 0 and covers just the
  // taps below.
  Skins()->SkinEquipped.Subscribe(shop_, [&equips](SkinTypes, SkinTypes) { ++equips; });
  ASSERT_TRUE(Tap(CellName(SkinTypes::Skin2)));
  EXPECT_EQ(equips, 0);
  EXPECT_EQ(User()->GetEquippedSkinType(), SkinTypes::Skin2);
  // A locked cell takes no tap.
  ASSERT_TRUE(Tap(CellName(SkinTypes::Skin5)));
  EXPECT_EQ(equips, 0);
  ASSERT_TRUE(Tap(CellName(SkinTypes::Skin3)));
  EXPECT_EQ(equips, 1);
  EXPECT_EQ(User()->GetEquippedSkinType(), SkinTypes::Skin3);
  EXPECT_TRUE(Cell(SkinTypes::Skin3)->IsBorderShown());
  EXPECT_FALSE(Cell(SkinTypes::Skin2)->IsBorderShown());
  EXPECT_EQ(shop_->GetSceneReferences()._skinBinderPreview->GetSkinConfig()->SkinType, SkinTypes::Skin3);
}

// The broken cell counts as neither available nor unavailable, so the two counts of this
// three-cell page add up to 2. With enough gold and a known price, the missing available cell
// alone keeps the button off.
TEST_F(SkinShopTest, ACellWhoseOrderNamesNoSkinStaysLockedAndEmpty) {
  Own({SkinTypes::Skin18, SkinTypes::Skin19});
  SkinItemUI* broken = FindNamed(canvas_, "SkinItem20")->GetComponent<SkinItemUI>();
  // Has to be set before the opening, since that is when the cell looks up its skin by order and
  // logs the miss.
  broken->SkinOrder = 99;
  User()->SetGold(100000);
  OpenShop();
  SwipeTo(2);
  EXPECT_TRUE(Logged("no skin has the order 99"));
  EXPECT_EQ(broken->GetSkinType(), SkinTypes::None);
  EXPECT_TRUE(broken->GetSceneReferences()._lockImage->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(broken->GetSceneReferences()._skinImage->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(broken->GetSceneReferences()._skinButton->IsInteractable());
  // It is neither owned nor for sale: the page sells nothing and the price stays the base one.
  EXPECT_EQ(Page(2)->GetAvailableSkinItemCount(), 0);
  EXPECT_EQ(Page(2)->GetUnavailableSkinItemCount(), 2);
  EXPECT_EQ(Price(), "2500");
  EXPECT_FALSE(UnlockEnabled());
  shop_->UnlockSkin(SkinRarityTypes::Legendary);
  EXPECT_EQ(User()->GetGold(), 100000);
  EXPECT_FALSE(Skins()->IsSkinBought(SkinTypes::Skin20));
}

}  // namespace
}  // namespace orvane
