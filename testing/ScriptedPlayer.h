#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "testing/HeadlessWorld.h"
#include "testing/TouchInjector.h"

namespace testing_support {

// A player for tests and content checks. It plays the board of a level as a person would: it
// reads what the board shows (the row's tiles, the items on the pile, and which of them a touch
// would reach now) and taps through the real touch path (TouchInjector), one tap at its pace.
//
// Each move, with E the row's empty tiles, it takes the first of these that it can:
//   1. an item that completes a type standing twice in the row (E >= 1);
//   2. an item of a type standing once in the row (E >= 2);
//   3. an item of a type not in the row whose items on the pile make a triple (E >= 3): the one in
//      reach it happens to look at first, a choice drawn from its own seeded generator (like a
//      person, it does not know where the rest of a triple lies until it sees it);
//   4. the hint, when the board offers it and its stock lasts; then the shuffle, likewise; both
//      only once the pile has come to rest (a falling pile may uncover what it needs);
//   5. with nothing else left, any item in reach, one of the row's types first (it may fill the
//      row).
// So the row fills as far as the level's kinds and the depth of its pile make it. That is the
// careful player. The casual player (Style::Casual) plays as a person who glances at the pile: it
// taps only items it sees from the board's camera (the top of the item's box is met first by the
// camera's ray through it, nothing of the interface or a touch blocker in front), one that
// completes a pair or a single of the row first, otherwise any one it sees (a seeded choice); it
// uses no power-up and never slides a finger, tapping where it sees the item's top. A tap is aimed at a point of the
// item that the board's own casts (touch blockers, then items) and the touch reader's user-interface test find it
// under; items it cannot reach are never tapped. The hint and the shuffle go to the board's operations unless hooks
// route them elsewhere (the level course presses its buttons); a press that does not take effect keeps its stock.
//
// Life cycle: made for a board whose level is prepared; Play() waits until the match is active and
// plays until the level is cleared (the last triple has merged), the row is full, the time limit
// has passed, the match stops, or nothing can be done. It steps the world itself, in scaled time.
// Main thread only; it must not outlive the world, and it forgets the board once that is gone.
class ScriptedPlayer {
 public:
  enum class Style { Careful, Casual };

  struct Options {
    Style style = Style::Careful;
    // Scaled seconds from one tap to the next: the player's pace.
    double secondsPerTap = 0.5;
    // Scaled seconds it looks at the pile before the first tap, and after a shuffle.
    double secondsBeforeFirstTap = 1.0;
    double secondsAfterShuffle = 2.0;
    // Stock of the two power-ups (a new profile holds three of each).
    int hintStock = 3;
    int shuffleStock = 3;
    // The level's countdown: play ends as time over once this much scaled time has run; 0: none.
    double timeLimitSeconds = 0.0;
    // Play ends as stuck after this long without a tap it could make.
    double stuckSeconds = 10.0;
    // A bound on any one Play(), whatever happens.
    double maxSeconds = 3600.0;
    // Seeds the player's own choices (never the engine's generator, which the game draws from).
    std::uint32_t seed = 1;
  };

  enum class Outcome { Cleared, RowFull, TimeOver, Stopped, Stuck };

  struct Result {
    Outcome outcome = Outcome::Stuck;
    // Scaled seconds from the start of play to its end (the last merge when cleared).
    double secondsUsed = 0.0;
    // The most tiles the row held at once.
    int highestRowFill = 0;
    int taps = 0;
    // Taps that did not take the aimed item into the row.
    int missedTaps = 0;
    int hintsUsed = 0;
    int shufflesUsed = 0;
    // The scaled time (engine::Time::TimeSinceStart) at the end: the last merge when cleared.
    double endedAt = 0.0;
  };

  // What one move did.
  enum class Move { Tap, Hint, Shuffle, Wait };

  // Carries out a power-up press; true when it took effect (the stock is spent only then).
  using PowerUpPress = std::function<bool()>;

  ScriptedPlayer(HeadlessWorld& world, orvane::PairMatchController& board, Options options);
  explicit ScriptedPlayer(HeadlessWorld& world, orvane::PairMatchController& board)
      : ScriptedPlayer(world, board, Options()) {}
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // Route the presses elsewhere; an empty hook restores the board's own operation.
  void SetHintPress(PowerUpPress press);
  void SetShufflePress(PowerUpPress press);

  Result Play();
  // One move at the player's pace (a tap, a power-up, or a short wait when nothing can be done);
  // the caller checks the board between moves. Play() is made of these.
  Move PlayMove();

  // Taps until three items of one type went into the row (the moves of one triple), the triple
  // merged, or no move is left; the number of items taken into the row. For tests that want a
  // triple made at once, whatever the player's pace and the board's state.
  int PlayTriple();
  // Taps `item` where a touch reaches it (at its centre when none does, so a refused touch can be
  // shown) and runs the frames the touch needs; true when the item went into the row.
  bool TapItem(orvane::PairMatchItem* item);

  // Where a touch reaches `item` now, in screen pixels; empty when no point of it can be reached.
  std::optional<engine::Vec2> FindTapPoint(const orvane::PairMatchItem& item) const;
  // The items on the pile (not held by the row, not under the finger) a touch reaches now.
  std::vector<orvane::PairMatchItem*> ReachableItems() const;
  // The first of those; null when a touch reaches none.
  orvane::PairMatchItem* FirstReachableItem() const;
  bool IsReachable(const orvane::PairMatchItem& item) const { return FindTapPoint(item).has_value(); }
  // The items on the pile, in the board's order, whether a touch reaches them or not.
  std::vector<orvane::PairMatchItem*> PileItems() const;
  // How many of the row's tiles hold an item of `type`.
  int RowCount(orvane::PairMatchItemTypes type) const;

  // Where the player sees the top of `item` from the camera, in screen pixels; empty when something
  // covers it there.
  std::optional<engine::Vec2> FindVisibleTop(const orvane::PairMatchItem& item) const;
  // What play has made so far: taps, the row's highest fill, the power-ups used.
  const Result& Tally() const { return result_; }

  const Options& GetOptions() const { return options_; }
  int HintsLeft() const { return hintsLeft_; }
  int ShufflesLeft() const { return shufflesLeft_; }
  static std::string ToString(Outcome outcome);

 private:
  struct Candidate {
    orvane::PairMatchItem* item = nullptr;
    engine::Vec2 screenPoint{0};
  };

  orvane::PairMatchController* Board() const { return board_.Get(); }
  engine::Camera* Camera() const;
  // The item a touch at `screenPoint` reaches, as the touch reader and the board find it.
  orvane::PairMatchItem* ItemUnder(const engine::Vec2& screenPoint) const;
  // The item a finger already down finds at `screenPoint` (the board follows a moving finger over
  // the interface too), or null.
  orvane::PairMatchItem* ItemUnderFinger(const engine::Vec2& screenPoint) const;
  // The checks of a touch (the casts one each): a point away from the screen's edge, no interface
  // under it, no touch blocker in front, and the first item the board's sphere meets.
  static bool OnScreen(const engine::Vec2& screenPoint);
  static bool TouchStartsOnTheInterface(const engine::Camera& camera, const engine::Vec2& screenPoint);
  static bool BlockedByTouchBlocker(const engine::Camera& camera, const engine::Vec2& screenPoint);
  static orvane::PairMatchItem* FirstItemMet(const engine::Camera& camera, const engine::Vec2& screenPoint);
  // Where a finger already down highlights nothing; empty when every point of a coarse grid over
  // the screen meets an item.
  std::optional<engine::Vec2> FindPointOverNothing() const;
  std::optional<Candidate> ChooseTap();
  std::optional<Candidate> ChooseCasualTap();
  void Tap(const Candidate& candidate);
  bool PressHint();
  bool PressShuffle();
  void WaitUntil(double scaledTime);
  int RowFill() const;
  bool IsOver() const;

  HeadlessWorld& world_;
  engine::Ref<orvane::PairMatchController> board_;
  Options options_;
  TouchInjector touch_;
  PowerUpPress hintPress_;
  PowerUpPress shufflePress_;
  int hintsLeft_ = 0;
  int shufflesLeft_ = 0;
  engine::Rng rng_;

  engine::Subscription rowFullSubscription_;
  engine::Subscription matchCompletedSubscription_;
  bool rowFull_ = false;
  bool cleared_ = false;
  double clearedAt_ = 0.0;
  Result result_;
};

}  // namespace testing_support
