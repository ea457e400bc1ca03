#include "testing/LevelCoursePlayer.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/Popup.h"
#include "game/core/PopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/gameplay/screens/LevelEndRewardPopupArgs.h"
#include "game/gameplay/screens/LevelResultPopupArgs.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/menu/LifePopup.h"
#include "game/menu/MainMenuPage.h"
#include "game/monetisation/OfferPopup.h"
#include "game/monetisation/StorePage.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"
#include "game/rewards/PiggyBankPopup.h"
#include "testing/TouchInjector.h"

namespace testing_support {

namespace {

using orvane::ControllerManager;
using orvane::GamePlaySceneController;
using orvane::GameStates;

// Bounds of the waits, in frames of 1/60 s.
constexpr int kSceneChangeFrames = 900;
constexpr int kLevelStartFrames = 1200;
constexpr int kPopupFrames = 1800;
// A level is played for at most this long, continues included (scaled seconds).
constexpr double kMaxPlaySeconds = 3 * 3600.0;
// A popup on screen is answered as soon as it has shown itself (Shown below), or after this long
// on screen for one that never grows to full size; one that offers none of the wanted buttons for
// kPopupInTheWaySeconds is closed as in the way.
constexpr double kPopupSettleSeconds = 0.3;
constexpr double kPopupInTheWaySeconds = 2.0;
// The wait for a life: the clock moves a minute at a time, for a day at most.
constexpr std::int64_t kLifeWaitStepMs = 60'000;
constexpr int kLifeWaitSteps = 24 * 60;

// The buttons of the popups around the level's end, by the name of their objects.
const std::vector<std::string> kTakeContinueButtons = {"VideoButton"};
const std::vector<std::string> kRefuseContinueButtons = {"CloseButton"};
const std::vector<std::string> kInTheWayButtons = {"CloseButton", "ContinueButton"};
const std::vector<std::string> kCloseButtons = {"CloseButton"};

ControllerManager* Registry() { return ControllerManager::Instance(); }

// Each answer below waits, frame by frame, for the popup it answers: a popup on screen is
// answered by its button once its show is over; the record of a popup this build lacks is
// answered as its button would.

struct PopupWait {
  engine::Ref<orvane::Popup> seen;
  double seenAt = 0.0;
};

orvane::Popup* ActivePopup() {
  ControllerManager* registry = Registry();
  return registry != nullptr && registry->PopupController ? registry->PopupController->GetCurrentActivePopup()
                                                          : nullptr;
}

double Unscaled() { return engine::Engine::Instance().GetTime().unscaledTime; }

// True once the active popup has been on screen for `seconds` (unscaled).
bool Settled(PopupWait& wait, double seconds) {
  orvane::Popup* popup = ActivePopup();
  if (popup == nullptr) {
    wait.seen.Reset();
    return false;
  }
  if (wait.seen.Get() != popup) {
    wait.seen = popup;
    wait.seenAt = Unscaled();
  }
  return Unscaled() - wait.seenAt >= seconds;
}

// True once the popup on screen is there as a player sees it: its show is over (fully opaque and
// grown to its size) and it takes touches; or, for one that does not grow to full size, once it
// has stood for kPopupSettleSeconds. A player taps its buttons from then on, not later.
bool Shown(PopupWait& wait) {
  orvane::Popup* popup = ActivePopup();
  const bool settled = Settled(wait, kPopupSettleSeconds);
  if (popup == nullptr || popup->IsPopupAlreadyClosed()) return false;
  if (settled) return true;
  const engine::CanvasGroup* group = popup->GetComponent<engine::CanvasGroup>();
  if (group != nullptr && (group->GetAlpha() < 1.0f || !group->IsInteractable())) return false;
  const engine::Vec3 scale = popup->GetTransform()->GetLocalScale();
  return scale.x >= 1.0f && scale.y >= 1.0f;
}

// One frame on the way into a level: the pre-level popup on screen is played by its button once
// shown; while the lives popup is up, the clock runs on a minute a frame until the lives it waits
// for are back (it closes by itself then); another popup in the way (the star chest after a win)
// is claimed or closed once it has stood for a while.
void StepTowardsTheLevel(LevelCoursePlayer& player, HeadlessWorld& world, PopupWait& wait) {
  static const std::vector<std::string> kPlay = {"PlayButton"};
  static const std::vector<std::string> kInTheWay = {"ClaimX1Button", "CloseButton", "ContinueButton"};
  orvane::Popup* popup = ActivePopup();
  if (dynamic_cast<orvane::PreLevelPowerUpPopup*>(popup) != nullptr) {
    if (Shown(wait) && player.PressPopupButton(kPlay)) return;
  } else if (dynamic_cast<orvane::LifePopup*>(popup) != nullptr) {
    world.Clock().AdvanceMilliseconds(kLifeWaitStepMs);
  } else if (popup != nullptr && Settled(wait, kPopupInTheWaySeconds) && player.PressPopupButton(kInTheWay)) {
    return;
  }
  world.Step(1);
}

// The course is being played: in game, not paused, no popup in front of it.
bool InPlay(const GamePlaySceneController* course) {
  return course != nullptr && course->CurrentState == GameStates::InGame && !course->IsGamePaused() &&
         ActivePopup() == nullptr;
}

// The menu's play button, once the menu has started and takes touches.
engine::Button* MenuPlayButton() {
  if (engine::SceneManager::GetActiveScene().name != orvane::GameConstants::TOKEN_SCENE_NAME_MENU) return nullptr;
  engine::GameObject* page = engine::Engine::Instance().FindObjectOfType<orvane::MainMenuPage>() != nullptr
                                 ? engine::Engine::Instance().FindObjectOfType<orvane::MainMenuPage>()->GetGameObject()
                                 : nullptr;
  engine::Transform* found = page != nullptr ? page->GetTransform()->Find("PlayArea/PlayButton") : nullptr;
  engine::Button* button = found != nullptr ? found->GetGameObject()->GetComponent<engine::Button>() : nullptr;
  return button != nullptr && button->IsInteractable() && button->GetGameObject()->ActiveInHierarchy() ? button
                                                                                                       : nullptr;
}

}  // namespace

// Notes, at the end of each frame, the scaled time at which play of the followed course starts
// and ends. It lives on an object of the course's scene and goes with it.
class LevelCoursePlayer::CourseWatch : public engine::Component {
 public:
  void Follow(GamePlaySceneController* course) {
    course_ = course;
    last_ = course->CurrentState;
    if (last_ == GameStates::InGame) startedAt = engine::Time::TimeSinceStart();
  }
  void Restart() {
    startedAt = -1.0;
    finishedAt = -1.0;
    if (GamePlaySceneController* course = course_.Get();
        course != nullptr && course->CurrentState == GameStates::InGame) {
      startedAt = engine::Time::TimeSinceStart();
    }
  }
  void LateUpdate() override {
    GamePlaySceneController* course = course_.Get();
    if (course == nullptr || course->CurrentState == last_) return;
    const double now = engine::Time::TimeSinceStart();
    if (course->CurrentState == GameStates::InGame && startedAt < 0) startedAt = now;
    // A level with no triple to play ends as it starts, without a frame in game.
    if (course->CurrentState == GameStates::AfterGame) {
      if (startedAt < 0) startedAt = now;
      finishedAt = now;
    }
    last_ = course->CurrentState;
  }

  double startedAt = -1.0;
  double finishedAt = -1.0;

 private:
  engine::Ref<GamePlaySceneController> course_;
  GameStates last_ = GameStates::BeforeGame;
};

LevelCoursePlayer::LevelCoursePlayer(HeadlessWorld& world, Script script) : world_(world), script_(std::move(script)) {
  if (ControllerManager* registry = Registry(); registry != nullptr && registry->PopupController) {
    lastAnsweredRecord_ = registry->PopupController->LastUnavailablePopupArgs();
  }
}

LevelCoursePlayer::~LevelCoursePlayer() = default;

double LevelCoursePlayer::Now() const { return engine::Time::TimeSinceStart(); }

GamePlaySceneController* LevelCoursePlayer::FindCourse() const {
  // The followed course while it lives: a level's scene holds one, and a new one comes only with a
  // new scene, after the old one has gone. A search casts every component of the scene, more than
  // a frame of the game costs, so it is made only when there is none.
  if (GamePlaySceneController* followed = course_.Get()) return followed;
  return engine::Engine::Instance().FindObjectOfType<GamePlaySceneController>();
}

bool LevelCoursePlayer::SceneChanging() const {
  ControllerManager* registry = Registry();
  return registry != nullptr && registry->SceneLoadingController && registry->SceneLoadingController->IsChangingScene();
}

bool LevelCoursePlayer::OpenScene(const std::string& name) {
  ControllerManager* registry = Registry();
  if (registry == nullptr || !registry->SceneLoadingController) return false;
  world_.StepUntil([this] { return !SceneChanging(); }, kSceneChangeFrames);
  registry->SceneLoadingController->OpenScene(name, true);
  return true;
}

void LevelCoursePlayer::Follow(GamePlaySceneController* course) {
  course_ = course;
  engine::GameObject* go = engine::GameObject::Create("LevelCoursePlayerWatch");
  CourseWatch* watch = go->AddComponent<CourseWatch>();
  watch->Follow(course);
  watch_ = watch;
}

bool LevelCoursePlayer::WaitForCourseInGame(int maxFrames) {
  PopupWait wait;
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (GamePlaySceneController* course = FindCourse(); course != nullptr) {
      if (course != course_.Get() || !watch_) Follow(course);
      if (InPlay(course)) return true;
    }
    StepTowardsTheLevel(*this, world_, wait);
  }
  return false;
}

bool LevelCoursePlayer::WaitForLife() {
  ControllerManager* registry = Registry();
  orvane::LifeController* lives = registry != nullptr ? registry->LifeController.Get() : nullptr;
  if (lives == nullptr) return false;
  for (int i = 0; i < kLifeWaitSteps && lives->GetCurrentLife() < 1 && !lives->IsLifeInfinite(); ++i) {
    world_.Clock().AdvanceMilliseconds(kLifeWaitStepMs);
    world_.Step(1);
  }
  return lives->GetCurrentLife() >= 1 || lives->IsLifeInfinite();
}

void LevelCoursePlayer::CloseMenuOfferPopups() {
  static const std::vector<std::string> kClose = {"CloseButton"};
  PopupWait wait;
  for (int frame = 0; frame < kPopupFrames; ++frame) {
    if (engine::SceneManager::GetActiveScene().name != orvane::GameConstants::TOKEN_SCENE_NAME_MENU) return;
    orvane::Popup* popup = ActivePopup();
    if (dynamic_cast<orvane::OfferPopup*>(popup) == nullptr) return;
    if (Shown(wait)) PressPopupButton(kClose);
    world_.Step(1);
  }
}

bool LevelCoursePlayer::EnterLevel() {
  world_.StepUntil([this] { return !SceneChanging(); }, kSceneChangeFrames);
  // A level the last answer opened or prepares anew (the pre-level popup of a replay or of the
  // next level), or one being played already.
  GamePlaySceneController* course = FindCourse();
  const bool preLevelUp = dynamic_cast<orvane::PreLevelPowerUpPopup*>(ActivePopup()) != nullptr;
  if (course != nullptr && (preLevelUp || course->CurrentState != GameStates::AfterGame)) {
    if (WaitForCourseInGame(kLevelStartFrames)) return true;
    course = FindCourse();
  }
  if (!WaitForLife()) return false;
  const engine::Ref<GamePlaySceneController> previous = course_;
  // From the menu the way in is its play button, as a player takes it; a level over (its end
  // screen left) opens the scene again.
  if (!preLevelUp) {
    world_.StepUntil(
        [this] {
          // The menu's automatic piggy-bank purchase popup is declined by its close button.
          const bool piggyBankUp = dynamic_cast<orvane::PiggyBankPopup*>(ActivePopup()) != nullptr;
          if (piggyBankUp) PressPopupButton(kCloseButtons);
          return (MenuPlayButton() != nullptr && !piggyBankUp) ||
                 engine::SceneManager::GetActiveScene().name != orvane::GameConstants::TOKEN_SCENE_NAME_MENU;
        },
        kSceneChangeFrames);
    CloseMenuOfferPopups();
    if (engine::Button* play = MenuPlayButton()) {
      TapButtonAt(play->GetGameObject()->GetRectTransform());
    } else if (!OpenScene(std::string(orvane::GameConstants::TOKEN_SCENE_NAME_GAMEPLAY))) {
      return false;
    }
  }
  PopupWait wait;
  for (int frame = 0; frame < kSceneChangeFrames + kLevelStartFrames; ++frame) {
    GamePlaySceneController* found = FindCourse();
    if (found != nullptr && (found != previous.Get() || preLevelUp)) {
      if (found != course_.Get() || !watch_) Follow(found);
      if (InPlay(found) || watch_->finishedAt >= 0) return true;
    }
    StepTowardsTheLevel(*this, world_, wait);
  }
  return false;
}

std::optional<LevelCoursePlayer::Attempt> LevelCoursePlayer::PlayAttempt() {
  ControllerManager* registry = Registry();
  Attempt attempt;
  // The level as it is entered: one that ends as it starts has counted its win already.
  attempt.level = registry != nullptr && registry->UserController ? registry->UserController->GetUserLevel() : 0;
  GamePlaySceneController* course = FindCourse();
  const bool inPlay = course != nullptr && course == course_.Get() && InPlay(course);
  if (watch_) watch_->Restart();
  if (!inPlay && !EnterLevel()) return std::nullopt;
  course = course_.Get();
  if (course == nullptr || !watch_) return std::nullopt;

  std::size_t offers = 0;
  for (;;) {
    if (!PlayUntilTheLevelEnds(attempt)) return attempt;
    course = course_.Get();
    if (course == nullptr) return attempt;
    attempt.finished = true;
    attempt.seconds = watch_ ? watch_->finishedAt - watch_->startedAt : 0.0;
    attempt.failType = course->GetFailType();
    // A level won has left AfterGame's counters already: its level is one higher.
    attempt.won =
        registry != nullptr && registry->UserController && registry->UserController->GetUserLevel() > attempt.level;
    if (attempt.won) {
      AnswerLevelEnd(script_.afterWin, &attempt);
      return attempt;
    }
    const ContinueChoice choice =
        offers < script_.continues.size() ? script_.continues[offers] : ContinueChoice::Refuse;
    ++offers;
    if (!AnswerContinue(choice)) return attempt;
    if (choice == ContinueChoice::Refuse) {
      if (GamePlaySceneController* c = course_.Get()) attempt.stars = c->GetPreviousEarnedStarCount();
      AnswerLevelEnd(script_.afterLoss, nullptr);
      return attempt;
    }
    ++attempt.continuesTaken;
    attempt.finished = false;
    if (!world_.StepUntil(
            [this] {
              GamePlaySceneController* c = course_.Get();
              return c == nullptr || c->CurrentState == GameStates::InGame;
            },
            kPopupFrames)) {
      return attempt;
    }
  }
}

bool LevelCoursePlayer::PlayUntilTheLevelEnds(Attempt& attempt) {
  GamePlaySceneController* course = course_.Get();
  if (course == nullptr) return false;
  orvane::PairMatchController* board = course->GetSceneReferences()._pairMatchController.Get();
  if (board == nullptr) return false;
  if (attempt.continuesTaken == 0) {
    std::set<orvane::PairMatchItemTypes> kinds;
    for (const orvane::PairMatchItem* item : board->GetInstantiatedPairMatchItemList())
      kinds.insert(item->PairMatchItemType);
    attempt.itemsAtStart = static_cast<int>(board->GetInstantiatedPairMatchItemList().size());
    attempt.kindsAtStart = static_cast<int>(kinds.size());
  }
  // A fresh scripted player for each stretch of play: the last one saw this stretch's start.
  ScriptedPlayer::Options options = script_.play;
  options.hintStock = std::min(options.hintStock, PowerUpStock(orvane::PowerUpTypes::Hint));
  options.shuffleStock = std::min(options.shuffleStock, PowerUpStock(orvane::PowerUpTypes::Shuffle));
  options.timeLimitSeconds = 0.0;  // the course runs the countdown
  player_ = std::make_unique<ScriptedPlayer>(world_, *board, options);
  player_->SetHintPress([this] { return PressPowerUp(orvane::PowerUpTypes::Hint); });
  player_->SetShufflePress([this] { return PressPowerUp(orvane::PowerUpTypes::Shuffle); });

  const double start = watch_ && watch_->startedAt >= 0 ? watch_->startedAt : Now();
  const double firstTap = Now() + options.secondsBeforeFirstTap;
  auto inGame = [this] {
    GamePlaySceneController* c = course_.Get();
    return c != nullptr && c->CurrentState == GameStates::InGame;
  };
  while (inGame() && Now() < firstTap) world_.Step(1);
  // Presses due before this stretch began (before a continue) are not made again.
  std::size_t nextPress = 0;
  while (nextPress < script_.presses.size() && script_.presses[nextPress].atSeconds < Now() - start) ++nextPress;
  while (inGame()) {
    if (Now() - start > kMaxPlaySeconds) return false;
    if (nextPress < script_.presses.size() && Now() - start >= script_.presses[nextPress].atSeconds) {
      const HudButton button = script_.presses[nextPress++].button;
      if (button == HudButton::Pause) {
        if (PressPause()) {
          ++attempt.pausesPressed;
          if (!AnswerPause(script_.pauseChoice) || script_.pauseChoice != PauseChoice::Resume) return false;
        }
      } else {
        const bool hint = button == HudButton::Hint;
        if (PressPowerUp(hint ? orvane::PowerUpTypes::Hint : orvane::PowerUpTypes::Shuffle)) {
          ++(hint ? attempt.hintsUsed : attempt.shufflesUsed);
        }
      }
      continue;
    }
    if (player_->PlayMove() == ScriptedPlayer::Move::Wait) world_.Step(1);
  }
  attempt.taps += player_->Tally().taps;
  attempt.highestRowFill = std::max(attempt.highestRowFill, player_->Tally().highestRowFill);
  attempt.hintsUsed += options.hintStock - player_->HintsLeft();
  attempt.shufflesUsed += options.shuffleStock - player_->ShufflesLeft();
  player_.reset();
  return course_.Get() != nullptr && course_->CurrentState == GameStates::AfterGame;
}

int LevelCoursePlayer::PowerUpStock(orvane::PowerUpTypes type) const {
  ControllerManager* registry = Registry();
  if (registry == nullptr || !registry->UserController) return 0;
  for (const orvane::PowerUpDTO& entry : registry->UserController->GetPowerUpList()) {
    if (entry.powerUpType == type) return entry.powerUpAmount;
  }
  return 3;  // a type never held counts as holding 3
}

bool LevelCoursePlayer::TapButtonAt(engine::RectTransform* rect) {
  if (rect == nullptr) return false;
  const engine::Vec2 point = engine::RectLayout::GetScreenCenter(rect);
  TouchInjector touch;
  touch.PressScreen(point);
  touch.Release();
  world_.Step(2);  // the press in one frame, the lift (and the click) in the next
  return true;
}

bool LevelCoursePlayer::PressPause() {
  GamePlaySceneController* course = course_.Get();
  if (course == nullptr || course->CurrentState != GameStates::InGame) return false;
  const orvane::GameplayUI* hud = course->GetSceneReferences()._gameplayUI.Get();
  engine::Button* pause = hud != nullptr ? hud->GetSceneReferences()._pauseButton.Get() : nullptr;
  if (pause == nullptr || !pause->IsInteractable() || !pause->GetGameObject()->ActiveInHierarchy()) return false;
  // Frames until the scene's fade has let go of the touches.
  for (int i = 0; i < 120 && SceneChanging(); ++i) world_.Step(1);
  TapButtonAt(pause->GetGameObject()->GetRectTransform());
  return course_.Get() != nullptr && course_->IsGamePaused();
}

bool LevelCoursePlayer::PressPowerUp(orvane::PowerUpTypes type) {
  GamePlaySceneController* course = course_.Get();
  if (course == nullptr || course->CurrentState != GameStates::InGame) return false;
  const auto& refs = course->GetSceneReferences();
  orvane::PowerUpItemUI* button =
      (type == orvane::PowerUpTypes::Hint ? refs._hintPowerUpItemUI : refs._freezeTimePowerUpItemUI).Get();
  orvane::PairMatchController* board = refs._pairMatchController.Get();
  if (button == nullptr || board == nullptr || !button->GetGameObject()->ActiveInHierarchy()) return false;
  const int triplesBefore = board->GetRemainingPairCountOnMatchStart();
  const std::vector<engine::Button*> controls = button->GetComponentsInChildren<engine::Button>();
  if (!controls.empty()) {
    if (!controls.front()->IsInteractable()) return false;
    TapButtonAt(controls.front()->GetGameObject()->GetRectTransform());
  } else {
    ControllerManager* registry = Registry();
    if (registry == nullptr || !registry->PowerUpController) return false;
    registry->PowerUpController->PreparePowerUp(type);
  }
  // What the course does with it shows at once: the hint always completes a triple (its items
  // join those of their kind in the row), the shuffle shakes the screen.
  course = course_.Get();
  board = course != nullptr ? course->GetSceneReferences()._pairMatchController.Get() : nullptr;
  if (board == nullptr) return false;
  if (type == orvane::PowerUpTypes::Shuffle) return course->IsShakingScreen();
  return board->GetRemainingPairCountOnMatchStart() < triplesBefore;
}

std::shared_ptr<orvane::PopupArgs> LevelCoursePlayer::TakeUnavailableRecord() {
  ControllerManager* registry = Registry();
  if (registry == nullptr || !registry->PopupController) return nullptr;
  std::shared_ptr<orvane::PopupArgs> record = registry->PopupController->LastUnavailablePopupArgs();
  if (!record || record == lastAnsweredRecord_) return nullptr;
  lastAnsweredRecord_ = record;
  return record;
}

bool LevelCoursePlayer::PressPopupButton(const std::vector<std::string>& names) {
  ControllerManager* registry = Registry();
  orvane::Popup* popup =
      registry != nullptr && registry->PopupController ? registry->PopupController->GetCurrentActivePopup() : nullptr;
  if (popup == nullptr || popup->IsPopupAlreadyClosed()) return false;
  // The popup's active objects of each name in turn, in the order GetComponentsInChildren walks
  // them; only those named are asked for a button (casting every component of a popup each frame
  // would cost the player more than the game's frame).
  std::vector<engine::GameObject*>& stack = pressStack_;
  for (const std::string& name : names) {
    stack.assign(1, popup->GetGameObject());
    while (!stack.empty()) {
      engine::GameObject* go = stack.back();
      stack.pop_back();
      if (go == nullptr || go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
      if (go->GetName() == name) {
        for (engine::Button* button : go->GetComponents<engine::Button>()) {
          if (button->IsInteractable()) return TapButtonAt(go->GetRectTransform());
        }
      }
      const auto& children = go->GetTransform()->Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
  }
  return false;
}

bool LevelCoursePlayer::AnswerContinue(ContinueChoice choice) {
  const std::vector<std::string>& names =
      choice == ContinueChoice::Take ? kTakeContinueButtons : kRefuseContinueButtons;
  PopupWait wait;
  for (int frame = 0; frame < kPopupFrames; ++frame) {
    if (auto record = std::dynamic_pointer_cast<orvane::NoMovesPopupArgs>(TakeUnavailableRecord())) {
      if (choice == ContinueChoice::Take) {
        if (record->OnRewardedWatched) record->OnRewardedWatched(kContinueSeconds, std::nullopt);
      } else if (record->OnRewardedNotWatched) {
        record->OnRewardedNotWatched();
      }
      return true;
    }
    // A store in the way (opened for gold the player lacks) is closed; it goes back to the
    // continue popup.
    if (dynamic_cast<orvane::StorePage*>(ActivePopup()) != nullptr) {
      if (Shown(wait)) PressPopupButton(kRefuseContinueButtons);
      world_.Step(1);
      continue;
    }
    if (Shown(wait) && PressPopupButton(names)) return true;
    world_.Step(1);
  }
  return false;
}

bool LevelCoursePlayer::AnswerPause(PauseChoice choice) {
  PopupWait wait;
  for (int frame = 0; frame < kPopupFrames; ++frame) {
    if (auto record = std::dynamic_pointer_cast<orvane::PausePopupArgs>(TakeUnavailableRecord())) {
      // The stand-in closes by itself in the next frame, which resumes the level.
      if (choice == PauseChoice::Replay && record->OnReplay) record->OnReplay();
      if (choice == PauseChoice::Home && record->OnReturnHome) record->OnReturnHome();
      world_.Step(1);
      return true;
    }
    if (Settled(wait, script_.pausedSeconds)) {
      static const std::vector<std::string> kResume = {"ContinueButton", "CloseButton"};
      static const std::vector<std::string> kReplay = {"ReplayButton"};
      static const std::vector<std::string> kHome = {"HomeButton"};
      if (PressPopupButton(choice == PauseChoice::Resume ? kResume : choice == PauseChoice::Replay ? kReplay : kHome)) {
        world_.Step(1);
        return true;
      }
    }
    world_.Step(1);
  }
  return false;
}

bool LevelCoursePlayer::AnswerLevelEnd(LevelEndChoice choice, Attempt* won) {
  // The end screen's button for the choice; on the way there the star popup is claimed once,
  // before any multiplier, and other popups in the way are closed.
  static const std::vector<std::string> kClaim = {"ClaimX1Button"};
  const std::vector<std::string> chosen = {choice == LevelEndChoice::Next     ? "NextButton"
                                           : choice == LevelEndChoice::Replay ? "ReplayButton"
                                                                              : "HomeButton"};
  PopupWait wait;
  double inTheWaySince = -1.0;
  for (int frame = 0; frame < kPopupFrames * 2; ++frame) {
    // The level's stars, once the end-game stars have landed, as the end screen shows them.
    if (GamePlaySceneController* course = course_.Get();
        won != nullptr && course != nullptr && !course->IsCollectingEndGameStars()) {
      won->stars = course->GetPreviousEarnedStarCount();
    }
    if (SceneChanging()) return true;  // a popup's button has opened the next scene
    const std::shared_ptr<orvane::PopupArgs> record = TakeUnavailableRecord();
    const auto* result = dynamic_cast<const orvane::LevelResultPopupArgs*>(record.get());
    const auto* reward = dynamic_cast<const orvane::LevelEndRewardPopupArgs*>(record.get());
    if (result != nullptr || reward != nullptr) {
      // The end screen is not in this build: next and replay open the level anew (EnterLevel does
      // so when the next attempt starts), home opens the menu.
      if (choice == LevelEndChoice::Home) OpenScene(std::string(orvane::GameConstants::TOKEN_SCENE_NAME_MENU));
      return true;
    }
    // The pack-reward screen of the HUD, when it is on screen, is claimed by its button once shown.
    if (GamePlaySceneController* course = course_.Get()) {
      if (orvane::PackRewardUI* pack = course->GetSceneReferences()._packRewardUI.Get();
          pack != nullptr && pack->GetGameObject()->ActiveInHierarchy()) {
        for (engine::Button* button : pack->GetComponentsInChildren<engine::Button>()) {
          if (button->IsInteractable() && button->GetGameObject()->ActiveInHierarchy()) {
            TapButtonAt(button->GetGameObject()->GetRectTransform());
            break;
          }
        }
      }
    }
    if (Shown(wait)) {
      // The choice made, what it opens (the next scene, the pre-level popup) is the next attempt's;
      // it is waited for here, while the end screen hides, so that the next attempt finds it.
      const engine::Ref<orvane::Popup> answered(ActivePopup());
      if (PressPopupButton(chosen)) {
        world_.StepUntil(
            [this, &answered] {
              orvane::Popup* popup = ActivePopup();
              return SceneChanging() || (popup != nullptr ? popup != answered.Get() : !answered);
            },
            kPopupFrames);
        return true;
      }
      if (PressPopupButton(kClaim)) {
        inTheWaySince = -1.0;
      } else if (inTheWaySince < 0) {
        inTheWaySince = Unscaled();
      } else if (Unscaled() - inTheWaySince >= kPopupInTheWaySeconds && PressPopupButton(kInTheWayButtons)) {
        inTheWaySince = -1.0;
      }
    }
    world_.Step(1);
  }
  return false;
}

std::string LevelCoursePlayer::Describe(const Attempt& attempt) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", attempt.seconds);
  std::string line = "level " + std::to_string(attempt.level);
  if (!attempt.finished) return line + " unfinished seconds=" + seconds;
  if (attempt.won) return line + " won stars=" + std::to_string(attempt.stars) + " seconds=" + seconds;
  return line + " lost fail=" + orvane::ToString(attempt.failType) + " stars=" + std::to_string(attempt.stars) +
         " seconds=" + seconds;
}

}  // namespace testing_support
