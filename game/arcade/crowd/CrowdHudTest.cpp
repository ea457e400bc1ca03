// The crowd run's HUD in the crowd runner's scene: the leader's indicator, the nickname label, the
// "+N" texts, the course bar and the level bar.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/sprite/WorldText.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/arcade/crowd/CrowdRunnerUi.h"
#include "game/arcade/crowd/CrowdTestSupport.h"
#include "game/arcade/crowd/GameProgressBarUI.h"
#include "game/arcade/crowd/LeaderIndicatorBarUI.h"
#include "game/arcade/crowd/LevelProgressBarUI.h"
#include "game/arcade/crowd/NicknameDisplayer.h"
#include "game/arcade/crowd/RotateCountText.h"
#include "game/core/CommonUtil.h"
#include "game/profile/CountryFlagController.h"
#include "testing/CrowdRunPlayer.h"

namespace orvane {
namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

// Runs a check at the end of every frame.
class EveryFrame : public engine::Component {
 public:
  void LateUpdate() override {
    // The callback is set after the component has been added, so it may still be empty; calling an
    // empty std::function would throw.
    if (onFrame) onFrame();
  }
  std::function<void()> onFrame;
};

// Shares the run's scene from CrowdSceneTest and reads the HUD's parts through the level
// controller. Two of the tests change engine-wide settings, the fixed step and the text measurer,
// which TearDown puts back.
class CrowdHudTest : public CrowdSceneTest {
 protected:
  // The measurer set by the nickname test captures a local of that test by reference, so it has to
  // go before text is measured again. The fixed step would otherwise carry over into the next
  // test.
  void TearDown() override {
    engine::Time::SetFixedDeltaTime(fixedStep_);
    engine::UiSystem::Current().SetTextMeasurer(nullptr);
  }
  LeaderIndicatorBarUI* Indicator() const { return level_->GetLeaderIndicator(); }
  // Projects through the indicator's own canvas and camera, so the expected positions are in the
  // same units as the indicator's anchored position.
  engine::Vec2 CanvasPosition(const engine::Transform* t) const {
    const auto& parts = Indicator()->References();
    return CommonUtil::WorldPositionToCanvasPosition(parts._referenceCanvas.Get(), t->GetPosition(),
                                                     parts._referenceCamera.Get());
  }
  // Looks at the whole hierarchy: an image whose own flag is on but whose parent is inactive does
  // not count as shown.
  static bool Shown(const engine::Ref<engine::Image>& image) {
    return image.Get() != nullptr && image->GetGameObject()->ActiveInHierarchy();
  }

  // Read while the fixture is constructed, before a test body can change the step.
  float fixedStep_ = engine::Time::FixedDeltaTime();
};

// Goes through one indicator's life: started by the level's own layout, restarted on another
// object with another count and colour, then stopped. The restart needs no stop in between.
TEST_F(CrowdHudTest, TheIndicatorStandsOnTheLeaderWithItsCountAndStopsToItsRestingColours) {
  LeaderIndicatorBarUI* indicator = Indicator();
  ASSERT_NE(indicator, nullptr);
  const auto& parts = indicator->References();
  // The course laid out: the indicator follows the leader with the crowd's count.
  ASSERT_NE(crowd_->CrowdLeader.Get(), nullptr);
  EXPECT_TRUE(indicator->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(indicator->ReferenceTransform(), crowd_->CrowdLeader->GetTransform());
  EXPECT_EQ(parts._crowdAmountText->GetText(), std::to_string(crowd_->CurrentCrowdAmount));

  engine::GameObject* target = engine::GameObject::Create("Target");
  target->GetTransform()->SetPosition({2, 0, -40});
  indicator->StartLeaderIndicator(target->GetTransform(), 25, kRed);
  EXPECT_EQ(parts._crowdAmountText->GetText(), "25");
  EXPECT_EQ(parts._arrowImage->GetColor(), kRed);
  EXPECT_EQ(parts._crowdBackgroundImage->GetColor(), kRed);
  // No frame is stepped between the start and this reading, so a started indicator has to be in
  // place at once, 60 canvas units above the projected point. The smoothing applies only when the
  // reference changes later.
  const engine::Vec2 expected = CanvasPosition(target->GetTransform()) + engine::Vec2(0, 60);
  const engine::Vec2 at = indicator->GetGameObject()->GetRectTransform()->GetAnchoredPosition();
  EXPECT_NEAR(at.x, expected.x, 1e-3f);
  EXPECT_NEAR(at.y, expected.y, 1e-3f);

  indicator->StopLeaderIndicator();
  EXPECT_FALSE(indicator->GetGameObject()->ActiveSelf());
  EXPECT_EQ(parts._crowdAmountText->GetText(), "0");
  // The resting colours are those the indicator itself remembers, so a restyled prefab does not
  // break the test.
  EXPECT_EQ(parts._arrowImage->GetColor(), indicator->_initialArrowColor);
  EXPECT_EQ(parts._crowdBackgroundImage->GetColor(), indicator->_initialBackgroundColor);
  EXPECT_EQ(indicator->ReferenceTransform(), nullptr);
}

// A change of reference sets the smooth times to their hit values, and each frame takes a quarter
// of the fixed step off until the normal values are reached. With a step of 0.02 that is 0.005 a
// frame: from 0.5 to 0.1 takes 0.4 / 0.005 = 80 frames, from 0.3 to 0.2 takes 20.
TEST_F(CrowdHudTest, AfterAChangeTheHitSmoothingRelaxesByAQuarterStepPerFrame) {
  struct Case {
    float step, normal, hit;
    int frames;
  };
  for (Case c : {Case{0.02f, 0.1f, 0.5f, 80}, Case{0.02f, 0.2f, 0.3f, 20}}) {
    SCOPED_TRACE(c.frames);
    engine::Time::SetFixedDeltaTime(c.step);
    LeaderIndicatorBarUI* indicator = Indicator();
    indicator->_smoothTimeNormalX = indicator->_smoothTimeNormalY = indicator->_smoothTimeNormalZ = c.normal;
    indicator->_smoothTimeHitX = indicator->_smoothTimeHitY = indicator->_smoothTimeHitZ = c.hit;
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->GetTransform()->SetPosition({-3, 0, -50});
    indicator->ChangeReferenceTransform(other->GetTransform());
    EXPECT_FLOAT_EQ(indicator->CurrentSmoothTimes().x, c.hit);
    // One frame short of the end the value is still a whole 0.005 above normal, well clear of the
    // 0.0001 margin, so a relaxation that is too fast fails here and one that is too slow fails
    // after the next frame.
    World().Step(c.frames - 1);
    EXPECT_GT(indicator->CurrentSmoothTimes().x, c.normal + 1e-4f);
    World().Step(1);
    EXPECT_NEAR(indicator->CurrentSmoothTimes().x, c.normal, 1e-4f);
    EXPECT_NEAR(indicator->CurrentSmoothTimes().y, c.normal, 1e-4f);
    World().Step(10);
    // Ten more frames would take off another 0.05 if the value were not held at the normal time.
    EXPECT_FLOAT_EQ(indicator->CurrentSmoothTimes().z, c.normal) << "never below the normal smoothing";
    // It has been closing in on the new object's position, not jumped there.
    World().Step(120);
    const engine::Vec2 expected = CanvasPosition(other->GetTransform()) + engine::Vec2(0, 60);
    const engine::Vec2 at = indicator->GetGameObject()->GetRectTransform()->GetAnchoredPosition();
    EXPECT_NEAR(at.x, expected.x, 1.0f);
    EXPECT_NEAR(at.y, expected.y, 1.0f);
  }
}

// The label stays transparent while its text measures zero wide, then appears shifted so that the
// name and flag are centred together. The expected x values all follow (63.03 - width) / 2: a
// width of 163.03 gives -50, 63.03 gives 0 and 23.03 gives 20.
TEST_F(CrowdHudTest, TheNicknameShowsOnlyOnceLaidOutCentredWithItsFlag) {
  NicknameDisplayer* nickname = level_->GetNickname();
  ASSERT_NE(nickname, nullptr);
  const auto& parts = nickname->References();
  const CountryFlagController* flags = ControllerManager::Instance()->CountryFlagController.Get();
  struct Case {
    const char* code;
    float width;
    float x;
  };
  for (Case c : {Case{"tr", 163.03f, -50.0f}, Case{"", 63.03f, 0.0f}, Case{"zz", 23.03f, 20.0f}}) {
    SCOPED_TRACE(c.code);
    // The measurer reads this variable by reference, so assigning it further down acts as the
    // layout finishing, without setting a new measurer.
    float width = 0.0f;  // not laid out yet
    engine::UiSystem::Current().SetTextMeasurer(
        [&width](const engine::Text&, float) { return engine::Vec2(width, 40.0f); });
    // The case before left the label opaque, so it is hidden again to make the wait for the layout
    // visible.
    parts.CanvasGroup->SetAlpha(0.0f);
    nickname->InitUser("Player", c.code);
    EXPECT_EQ(parts.NameText->GetText(), "Player");
    EXPECT_EQ(parts.FlagImage->GetSprite(), flags->GetCountryFlag(c.code));
    // Five frames at zero width must not reveal the label; once there is a width, two frames are
    // enough for both the alpha and the position.
    World().Step(5);
    EXPECT_FLOAT_EQ(parts.CanvasGroup->GetAlpha(), 0.0f);
    width = c.width;
    World().Step(2);
    EXPECT_FLOAT_EQ(parts.CanvasGroup->GetAlpha(), 1.0f);
    EXPECT_NEAR(parts.Parent->GetAnchoredPosition().x, c.x, 1e-3f);
    EXPECT_FLOAT_EQ(parts.Parent->GetAnchoredPosition().y, 0.0f);
  }
  // 163.03 is the width of the first case, so the measured width is what gets logged.
  EXPECT_TRUE(World().HasLog("NicknameDisplayer: the name is 163.03"));
}

TEST_F(CrowdHudTest, ACountTextShowsPlusTheCountHalfAUnitUpAndGoesBackToThePoolAfterOneAndAHalfSeconds) {
  // Spawned well away from where Init puts it, so each coordinate checked below must come from
  // Init: x 1, height 2 + 0.5 = 2.5 and z 0 instead of 9.
  engine::GameObject* go =
      engine::ObjectPool::Current().Spawn(CrowdRunnerUi::kRotateCountTextPrefab, {9, 9, 9}, engine::kQuatIdentity);
  ASSERT_NE(go, nullptr);
  auto* text = go->GetComponent<RotateCountText>();
  text->Init(3, {1, 2});
  EXPECT_EQ(text->References().Text->GetText(), "+3");
  EXPECT_EQ(go->GetTransform()->GetPosition(), engine::Vec3(1, 2.5f, 0));
  // The two waits bracket the 1.5 seconds: still active at 1.4, gone at 1.6.
  World().StepSeconds(1.4);
  EXPECT_TRUE(go->ActiveSelf());
  World().StepSeconds(0.2);
  EXPECT_FALSE(go->ActiveSelf());
  // Being inactive is not enough; the pool itself must count the object as returned, or it could
  // not be handed out again.
  EXPECT_FALSE(engine::ObjectPool::Current().IsSpawned(go));
}

// Each case calls the same bar again without hiding it, so showing a level must also undo what the
// previous one left. Level 5 expects the same as level 1, which proves the cycle of four.
TEST_F(CrowdHudTest, TheCourseBarArrangesTheStepOfTheLevelInItsCycleOfFour) {
  GameProgressBarUI* bar = level_->GetGameProgress();
  ASSERT_NE(bar, nullptr);
  const auto& parts = bar->References();
  // The course laid out at start-up is the first: its step shows.
  EXPECT_FLOAT_EQ(parts._progressFillImage->GetFillAmount(), 0.182f);
  struct Case {
    int level;
    float fill;
    bool indicator;
    engine::Vec2 indicatorAt;
    float indicatorPulse;
    int boxesAtOnce;  // shown at full size at once
    int poppingBox;   // -1: none
    bool hammer;
    const char* pulsing;  // "indicator", "hammer" or "diamond"
  };
  // The marker and the check boxes share these positions: on level 2 the marker stands at the
  // second while the box of the finished first step pops in at the first.
  const auto& items = GameProgressBarUI::_progressItemPositions;
  for (const Case& c :
       {Case{1, 0.182f, true, items[0], 1.15f, 0, -1, true, "indicator"},
        Case{5, 0.182f, true, items[0], 1.15f, 0, -1, true, "indicator"},
        Case{2, 0.454f, true, items[1], 1.1f, 0, 0, true, "indicator"},
        Case{3, 0.724f, false, {}, 0, 1, 1, true, "hammer"}, Case{4, 1.0f, false, {}, 0, 2, 2, false, "diamond"}}) {
    SCOPED_TRACE(c.level);
    bar->ShowGameProgressUI(c.level);
    EXPECT_TRUE(bar->GetGameObject()->ActiveSelf());
    // The alpha starts at zero on every call, although the previous case ended with the bar fully
    // faded in.
    EXPECT_FLOAT_EQ(parts._gameProgressCanvasGroup->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(parts._progressFillImage->GetFillAmount(), c.fill);
    EXPECT_EQ(Shown(parts._indicatorImage), c.indicator);
    if (c.indicator) {
      EXPECT_EQ(parts._indicatorImage->GetGameObject()->GetRectTransform()->GetAnchoredPosition(), c.indicatorAt);
    }
    EXPECT_EQ(Shown(parts._hammerImage), c.hammer);
    EXPECT_TRUE(Shown(parts._diamondImage));
    int boxesShown = 0;
    for (int i = 0; i < 3; ++i) {
      engine::Image* box = parts._checkboxImages[i].Get();
      if (!box->GetGameObject()->ActiveSelf()) continue;
      ++boxesShown;
      EXPECT_EQ(box->GetGameObject()->GetRectTransform()->GetAnchoredPosition(), items[i]);
      if (i == c.poppingBox) {
        EXPECT_FLOAT_EQ(box->GetTransform()->GetLocalScale().x, GameProgressBarUI::kPopInStartScale);
      } else {
        EXPECT_FLOAT_EQ(box->GetTransform()->GetLocalScale().x, 1.0f);
      }
    }
    // Level 4 shows boxes 0 and 1 at full size and box 2 popping in, so 2 + 1 = 3; level 1 has no
    // finished step and shows none.
    EXPECT_EQ(boxesShown, c.boxesAtOnce + (c.poppingBox >= 0 ? 1 : 0));
    engine::Image* pulsing = std::string(c.pulsing) == "indicator" ? parts._indicatorImage.Get()
                             : std::string(c.pulsing) == "hammer"  ? parts._hammerImage.Get()
                                                                   : parts._diamondImage.Get();
    // Half a pulse in: the marker at its largest, the faded-in bar, the check box popped in.
    World().StepSeconds(GameProgressBarUI::kPulseSeconds);
    // The marker grows to 1.15 on the first step of the cycle, levels 1 and 5, and to 1.1 on level
    // 2. The hammer and the diamond grow to 1.1.
    const float pulse = std::string(c.pulsing) == "indicator" ? (c.level % 4 == 1 ? 1.15f : 1.1f) : 1.1f;
    EXPECT_NEAR(pulsing->GetTransform()->GetLocalScale().x, pulse, 0.02f);
    EXPECT_FLOAT_EQ(parts._gameProgressCanvasGroup->GetAlpha(), 1.0f);
    World().StepSeconds(0.2);
    if (c.poppingBox >= 0) {
      EXPECT_NEAR(parts._checkboxImages[c.poppingBox]->GetTransform()->GetLocalScale().x, 1.0f, 1e-3f);
    }
  }
  bar->HideGameProgressUI();
  // The alpha is zero as soon as the bar is told to hide, but the object gets a moment before it
  // has to be inactive.
  EXPECT_FLOAT_EQ(parts._gameProgressCanvasGroup->GetAlpha(), 0.0f);
  World().StepSeconds(0.2);
  EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
}

// The bar is started for level 7 over a length of 200, so its targets are distances, not shares:
// 50 is a quarter of the way.
TEST_F(CrowdHudTest, TheLevelBarFillsTowardsItsTargetAndPlaysItsFinishAtAHundredPercent) {
  LevelProgressBarUI* bar = level_->GetLevelProgress();
  ASSERT_NE(bar, nullptr);
  const auto& parts = bar->References();
  bar->StartLevelProgress(7, 200.0f, kGreen);
  EXPECT_EQ(parts._startLevelText->GetText(), "7");
  EXPECT_EQ(parts._finishLevelText->GetText(), "8");
  EXPECT_EQ(parts._levelProgressPercentText->GetText(), "%0");
  EXPECT_EQ(parts._levelProgressImage->GetColor(), kGreen);
  EXPECT_EQ(parts._finishProgressImage->GetColor(), engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(bar->IsProgressing()) << "it progresses once faded in";
  World().StepSeconds(0.25);
  EXPECT_TRUE(bar->IsProgressing());
  struct Case {
    float target;
    const char* percent;
    float fill;
    std::int32_t score;
  };
  // A target outside the length is clamped, so -10 shows 0%, also after a higher value. The
  // percentage is cut, not rounded: 199 / 200 is 99.5 and shows 99%. The scores agree with half
  // the shown percentage rounded down, 25 giving 12 and 99 giving 49.
  for (Case c : {Case{50, "25%", 0.25f, 12}, Case{-10, "0%", 0.0f, 0}, Case{199, "99%", 0.995f, 49}}) {
    SCOPED_TRACE(c.percent);
    bar->SetTargetProgress(c.target);
    World().Step(1);
    EXPECT_EQ(parts._levelProgressPercentText->GetText(), c.percent);
    EXPECT_NEAR(parts._levelProgressImage->GetFillAmount(), c.fill, 1e-4f);
    EXPECT_EQ(bar->CurrentScore(), c.score);
    EXPECT_TRUE(bar->IsProgressing());
  }
  // Reaching the full length ends the progress by itself, turns the finish badge to the bar's
  // colour and starts the animator; no stop is needed for that.
  bar->SetTargetProgress(200);
  World().Step(2);
  EXPECT_EQ(parts._levelProgressPercentText->GetText(), "100%");
  EXPECT_FALSE(bar->IsProgressing());
  EXPECT_TRUE(parts._progressAnimator->IsEnabled());
  EXPECT_TRUE(parts._progressAnimator->GetCurrentAnimatorStateInfo().IsName("LevelProgress"));
  EXPECT_EQ(parts._finishProgressImage->GetColor(), kGreen);
  bar->StopLevelProgress();
  World().StepSeconds(0.25);
  EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(parts._progressAnimator->IsEnabled());
}

TEST_F(CrowdHudTest, ARunFillsTheLevelBarWithTheLeadersDistanceAndCountsEveryRingThatJoins) {
  testing_support::CrowdRunPlayer player(World(), *level_);
  // A copy, because the bonus room may lay out the next course during the run, and the texts are
  // compared with the rings of the course just run.
  const auto rings = level_->CurrentCourse()->rings;
  LevelProgressBarUI* bar = level_->GetLevelProgress();
  const engine::Text* percent = bar->References()._levelProgressPercentText.Get();
  // Seen after the finish, before the bonus room lays out the next course: the crossed finish fills
  // the bar.
  std::string percentAtEnd;
  std::vector<std::string> texts;
  level_->OnRunEnded.Subscribe([&](bool) {
    // Inactive objects are searched too: a text goes back to the pool after one and a half
    // seconds, so most are no longer active at the end, but they keep their last text.
    for (RotateCountText* text : engine::Engine::Instance().FindObjectsOfType<RotateCountText>(true)) {
      texts.push_back(text->References().Text->GetText());
    }
  });
  // -1 means the leader has not been seen halfway yet; the first frame at or past the half fixes
  // the value.
  int halfway = -1;
  auto* watch = engine::GameObject::Create("Watch")->AddComponent<EveryFrame>();
  watch->onFrame = [&] {
    // Written again on each frame in this state, so the last text before the next course's layout
    // is the one kept.
    if (level_->GetState() == CrowdRunLevelController::State::Finished) percentAtEnd = percent->GetText();
    const CrowdAIController* leader = crowd_->CrowdLeader.Get();
    if (halfway >= 0 || leader == nullptr || !bar->IsProgressing()) return;
    const float start = level_->CurrentCourse()->checkpoints.front().z;
    const float share = (leader->GetTransform()->GetPosition().z - start) / (level_->CurrentCourse()->finish - start);
    // std::stoi stops at the percent sign, so "50%" gives 50.
    if (share >= 0.5f) halfway = std::stoi(percent->GetText());
  };
  const auto result = player.PlayRun();
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(percentAtEnd, "100%");
  // The slack covers the cut percentage and a leader who passes the half somewhere within a frame.
  EXPECT_NEAR(halfway, 50, 2);
  EXPECT_FALSE(texts.empty());
  for (const std::string& shown : texts) {
    bool matches = false;
    // A text need only carry the count of some ring of the course; which ring it came from is not
    // checked.
    for (const auto& r : rings) matches |= shown == "+" + std::to_string(r.count);
    EXPECT_TRUE(matches) << shown;
  }
}

}  // namespace
}  // namespace orvane
