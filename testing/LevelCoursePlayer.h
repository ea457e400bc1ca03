#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/levels/FailTypes.h"
#include "game/profile/PowerUpTypes.h"
#include "testing/HeadlessWorld.h"
#include "testing/ScriptedPlayer.h"

namespace orvane {
struct PopupArgs;
}

namespace testing_support {

// Plays whole levels of the shipped game as a player would, through the level course: it opens
// "GameplayScene" the way the play button does, lets the scripted player play the board, presses
// the HUD's buttons (pause, hint, shuffle) and answers the popups around the level's end the way
// its script says: the continue taken or refused, then next, replay or home.
//
// A popup on screen (the popup controller's active popup) is answered by pressing its button
// through the real touch path, found by the button's name. A popup kind this build does not have
// closes by itself without a choice; its record is the one the popup controller kept, and the
// answer is what that popup's button does: the record's callback (the continue's 60 seconds), or
// for next and replay the level opened anew, for home the menu. A hint or shuffle button without
// a control yet is pressed as its control would press it (PowerUpController::PreparePowerUp).
//
// Life cycle: made after the game's start-up (the registry exists), on the world it steps; main
// thread only. Each attempt runs from the start of play to the level's result; without a life it
// waits first, on the simulated clock, until one has refilled. Every wait is bounded in frames, so
// a level that never starts or ends is reported (empty result or `finished` false), never a hang.
class LevelCoursePlayer {
 public:
  enum class ContinueChoice { Take, Refuse };
  enum class LevelEndChoice { Next, Replay, Home };
  enum class PauseChoice { Resume, Replay, Home };
  enum class HudButton { Pause, Hint, Shuffle };

  // A press of one of the HUD's buttons, this many scaled seconds into play.
  struct ButtonPress {
    double atSeconds = 0.0;
    HudButton button = HudButton::Pause;
  };

  struct Script {
    ScriptedPlayer::Options play;
    // The answers to the continue offers of one attempt, in order; later offers are refused.
    std::vector<ContinueChoice> continues;
    // After a win (Next or Home) and after a refused continue (Replay or Home).
    LevelEndChoice afterWin = LevelEndChoice::Next;
    LevelEndChoice afterLoss = LevelEndChoice::Replay;
    // Presses of the HUD's buttons, in time order, besides the scripted player's own use of the
    // hint and the shuffle. The pause popup is answered with `pauseChoice` after `pausedSeconds`
    // of unscaled time; Replay and Home end the attempt.
    std::vector<ButtonPress> presses;
    PauseChoice pauseChoice = PauseChoice::Resume;
    double pausedSeconds = 1.0;
  };

  struct Attempt {
    int level = 0;
    // False when play did not end within the bounds, or was left through the pause popup.
    bool finished = false;
    bool won = false;
    orvane::FailTypes failType = orvane::FailTypes::TimeOver;
    // Won: the level's stars after the end-game stars, before any multiplier. Lost: the stars
    // earned when the last continue was refused.
    int stars = 0;
    // Scaled seconds from the start of play to its (last) end.
    double seconds = 0.0;
    int continuesTaken = 0;
    int pausesPressed = 0;
    // Hints and shuffles the course applied, the scripted presses included.
    int hintsUsed = 0;
    int shufflesUsed = 0;
    // The scripted player's taps on the board, and the most tiles the row held at once.
    int taps = 0;
    int highestRowFill = 0;
    // The pile as play began, after the UFO's lift and the magnet: its items and their kinds
    // (0 when the level ended as it started).
    int itemsAtStart = 0;
    int kindsAtStart = 0;
  };

  // The seconds a taken time-over continue adds, as the continue popup grants them.
  static constexpr int kContinueSeconds = 60;

  LevelCoursePlayer(HeadlessWorld& world, Script script);
  ~LevelCoursePlayer();
  LevelCoursePlayer(const LevelCoursePlayer&) = delete;
  LevelCoursePlayer& operator=(const LevelCoursePlayer&) = delete;

  // Steps until the player's level is being played: a level already coming (a scene change under
  // way, the pre-level popup of a replay or of the next level) is waited for, else, with a life
  // (waited for if needed), the menu's play button is pressed (or "GameplayScene" opened when the
  // menu is not on screen) and the pre-level popup played. False when no level started within the
  // bounds.
  bool EnterLevel();
  // One attempt at the level: entered if needed, played to its result, the popups answered.
  // Empty when the level could not be entered.
  std::optional<Attempt> PlayAttempt();

  // The HUD's buttons, pressed now through the touch path (or as their control would press
  // them); false when the button is not there or not usable. Hint and shuffle: true when the
  // course applied the power-up.
  bool PressPause();
  bool PressPowerUp(orvane::PowerUpTypes type);

  // The script's presses from the next attempt on.
  void SetPresses(std::vector<ButtonPress> presses) { script_.presses = std::move(presses); }

  // The first usable button among `names` (by its object's name) of the popup on screen, pressed
  // through the touch path; false when no popup is on screen or it has none of them.
  bool PressPopupButton(const std::vector<std::string>& names);

  // Steps the simulated clock until the player has a life; false when none came within a day.
  bool WaitForLife();

  // "level 12 won stars=34 seconds=57.2", "level 12 lost fail=TimeOver stars=3 seconds=131.0".
  static std::string Describe(const Attempt& attempt);

  orvane::GamePlaySceneController* Course() const { return course_.Get(); }

 private:
  class CourseWatch;

  orvane::GamePlaySceneController* FindCourse() const;
  bool WaitForCourseInGame(int maxFrames);
  void Follow(orvane::GamePlaySceneController* course);
  bool PlayUntilTheLevelEnds(Attempt& attempt);
  bool AnswerContinue(ContinueChoice choice);
  bool AnswerPause(PauseChoice choice);
  // `won`, when given, receives the level's stars as the end screen shows them.
  bool AnswerLevelEnd(LevelEndChoice choice, Attempt* won);
  // The record of a popup that is not in this build and came after the last one answered.
  std::shared_ptr<orvane::PopupArgs> TakeUnavailableRecord();
  bool TapButtonAt(engine::RectTransform* rect);
  // Closes the menu's automatic offer popups by their close buttons, as a player on the way to the
  // play button does.
  void CloseMenuOfferPopups();
  bool SceneChanging() const;
  bool OpenScene(const std::string& name);
  int PowerUpStock(orvane::PowerUpTypes type) const;
  double Now() const;

  HeadlessWorld& world_;
  Script script_;
  engine::Ref<orvane::GamePlaySceneController> course_;
  engine::Ref<CourseWatch> watch_;
  std::vector<engine::GameObject*> pressStack_;  // PressPopupButton's walk, kept from call to call
  std::shared_ptr<orvane::PopupArgs> lastAnsweredRecord_;
  std::unique_ptr<ScriptedPlayer> player_;
};

}  // namespace testing_support
