/*
 * Plays whole rounds of the pair match against a test board in a headless world and checks the
 * row, the items' bodies and the events that come out. The fixture logs the controller's events
 * with frame, time and value, while its helpers lay out a row and a pile, start the match and
 * press or lift a finger. A typical test builds the items, prepares the match, taps, reads the
 * logical row at once and then steps the world to look at the animations. That split matters
 * because the row changes in the frame of the release, while flights, merges and gap closing
 * follow over later frames. The later tests cover touches, hints, shuffling, throwing back,
 * strays, walls and the borders taken from the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "game/gameplay/board/GameplayEffectPrefabs.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/ParticleSpawner.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "testing/HeadlessWorld.h"

namespace orvane {
namespace {

using engine::Vec3;
using testing_support::TestBoard;

// One event as a listener saw it.
struct Seen {
  std::string name;
  std::int64_t frame;
  double time;
  // Stays at -1 for events that carry no number; otherwise the count of triples left that the
  // event reported.
  int value;
};

// Leaves a started controller and a prepared game area, but no items: each test spawns its own and
// passes them to Prepare, or straight to the controller.
class PairMatchControllerTest : public ::testing::Test {
 protected:
  // The board must be built before Record, which reaches the controller through it. Nothing is
  // logged by the end of this setup, and RestoreIntoATile counts on that when it expects an empty
  // log without clearing it.
  void SetUp() override {
    board_.Build();
    types_ = TestBoard::Types(8);
    ASSERT_EQ(types_.size(), 8u);
    Record();
    world_.Step(1);  // the controller starts
    c().PreparePairMatchGameArea(5);
  }

  PairMatchController& c() { return *board_.controller; }
  PairMatchItemTypes T(int index) { return types_[static_cast<std::size_t>(index)]; }

  void Record() {
    // The listeners run long after Record has returned, so each one keeps its own copy of this
    // lambda; holding it by reference would leave them with a dead local.
    auto add = [this](const char* name, int value = -1) {
      seen_.push_back({name, engine::Time::FrameCount(), engine::Time::TimeSinceStart(), value});
    };
    c().OnPairMatchPrepared.Subscribe([add] { add("Prepared"); });
    c().OnPairMatchStarted.Subscribe([add] { add("Started"); });
    c().OnAllMatchTilesMaxed.Subscribe([add] { add("AllMatchTilesMaxed"); });
    c().OnThrowAllPairMatchItemsOnMatchTiles.Subscribe([add] { add("Thrown"); });
    c().OnPairMatchItemHighlighted.Subscribe([add] { add("Highlighted"); });
    c().OnPairMatchItemSelected.Subscribe([add] { add("Selected"); });
    c().OnPairItemPreviewStarted.Subscribe([add] { add("PreviewStarted"); });
    c().OnPairItemPreviewCompleted.Subscribe([add] { add("PreviewCompleted"); });
    // The merge position is dropped here; the particle test subscribes a second listener to get
    // it.
    c().OnPairItemMergeStarted.Subscribe([add](int n, Vec3) { add("MergeStarted", n); });
    c().OnPairItemMergeCompleted.Subscribe([add](int n, Vec3) { add("MergeCompleted", n); });
    c().OnPairItemMatchStarted.Subscribe([add](int n) { add("MatchStarted", n); });
    c().OnPairItemMatchCompleted.Subscribe([add](int n) { add("MatchCompleted", n); });
  }

  // Highlights are left out by default because every successful press adds one, which would
  // clutter the sequences the order tests compare.
  std::vector<std::string> Names(bool withoutHighlight = true) const {
    std::vector<std::string> names;
    for (const Seen& s : seen_) {
      if (withoutHighlight && s.name == "Highlighted") continue;
      names.push_back(s.name);
    }
    return names;
  }
  // The counter goes down only on a matching name, since the name is tested first: with nth = 1
  // the first match compares 1 and leaves 0, and the second is returned. The pointer leads into
  // the log, so it is good only until the next event is added or the log is cleared.
  const Seen* Find(const std::string& name, int nth = 0) const {
    for (const Seen& s : seen_) {
      if (s.name == name && nth-- == 0) return &s;
    }
    return nullptr;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const Seen& s : seen_) n += s.name == name;
    return n;
  }

  // Items on the pile, in a row along X at depth `z`, settled.
  std::vector<PairMatchItem*> Pile(const std::vector<int>& typeIndices, float z = 20.0f) {
    std::vector<PairMatchItem*> items;
    // Five items fit in a line: X runs -2.8, -1.4, 0, 1.4, 2.8, and the next value, 4.2, passes 3
    // and starts a new line at -2.8, 1.6 deeper. The result keeps the order of the indices, so
    // pile[i] has the type typeIndices[i].
    float x = -2.8f;
    for (int index : typeIndices) {
      items.push_back(TestBoard::Spawn(T(index), {x, 0.8f, z}));
      x += 1.4f;
      if (x > 3.0f) {
        x = -2.8f;
        z += 1.6f;
      }
    }
    return items;
  }
  // Items restored straight into tiles 1, 2, ...: a row as a save would give it.
  std::vector<PairMatchItem*> Row(const std::vector<int>& typeIndices) {
    std::vector<PairMatchItem*> items;
    int id = 1;
    for (int index : typeIndices) {
      PairMatchItem* item = TestBoard::Spawn(T(index), {0, 3, 16}, false);
      // Tile ids start at 1, and the spawn position is only a stopover because the assignment
      // moves the item onto its tile. A list longer than the seven tiles would leave the extra
      // items unassigned, as an unknown id does nothing.
      c().AssignPairMatchItemToMatchTileFromGivenId(item, id++);
      items.push_back(item);
    }
    return items;
  }
  // Joins the groups into one level list in the order given. The order counts: a hint fetches the
  // first free items of a type in that list, so tests can name the ones it will take.
  void Prepare(const std::vector<std::vector<PairMatchItem*>>& groups) {
    std::vector<PairMatchItem*> all;
    for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
    c().PreparePairMatch(5, all);
    c().StartPairMatch();
    // Press aims at where an item is at that moment, so the pile has to be at rest first. Clearing
    // the log afterwards drops what preparing and starting raised, and a test then counts only its
    // own actions.
    world_.StepSeconds(1.0);  // the pile settles
    seen_.clear();
  }

  // A finger down on the item (through the camera). Two frames: a lift injected just before shows
  // up in the first.
  void Press(PairMatchItem* item) {
    engine::Input::PressFinger(0, board_.ScreenPoint(item->GetTransform()->GetPosition()));
    world_.Step(2);
    c().StartDetectPairMatchItem();
  }
  void Lift() {
    // The controller is told first, while the finger is still down at its last place; the step
    // afterwards lets the input see the release.
    c().StopDetectPairMatchItem();
    engine::Input::ReleaseFinger(0);
    world_.Step(1);
  }
  // Press and release in the same frame; the animations have not started.
  void Tap(PairMatchItem* item) {
    Press(item);
    c().StopDetectPairMatchItem();
    // No step follows, so the frame count read right after a tap is still that of the release. The
    // timing tests take their starting point from this.
    engine::Input::ReleaseFinger(0);
  }

  // One entry per tile in tile order, null for an empty one, so a whole row can be compared in one
  // go, gaps included. This is the logical row; the items on screen may still be on their way.
  std::vector<PairMatchItem*> Held() const {
    std::vector<PairMatchItem*> held;
    for (MatchTile* tile : board_.tiles) held.push_back(tile->GetHoldingPairMatchItem());
    return held;
  }
  float TileX(int id) const { return board_.tiles[static_cast<std::size_t>(id - 1)]->GetPreviewPosition().x; }
  static float X(PairMatchItem* item) { return item->GetTransform()->GetPosition().x; }

  // Declared before the board so that it exists first and is destroyed last: the board's objects
  // live in this world.
  testing_support::HeadlessWorld world_{testing_support::BoardWorldOptions()};
  TestBoard board_;
  std::vector<PairMatchItemTypes> types_;
  std::vector<Seen> seen_;
};

// ------------------------------------------------------------------------------------------------
// The rules on the logical state

TEST_F(PairMatchControllerTest, SevenTileRowShiftsMergesAndClosesTheGap) {
  // A A B B C in tiles 1 to 5, and a third A on the pile.
  auto row = Row({0, 0, 1, 1, 2});
  auto pile = Pile({0, 1, 1, 2, 2, 3, 3, 3});
  Prepare({row, pile});
  // Thirteen items give 13 / 3 = 4 by integer division. Counting by type gives the same, as A, B,
  // C and D occur 3, 4, 3 and 3 times, one whole triple each.
  ASSERT_EQ(c().GetRemainingPairCountOnMatchStart(), 13 / 3);
  const int before = c().GetRemainingPairCountOnMatchStart();
  PairMatchItem* a = pile[0];
  PairMatchItem *b1 = row[2], *b2 = row[3], *cItem = row[4];
  // The merged items are destroyed at the end of the animation, which would leave plain pointers
  // dangling. These references turn false instead, and the last check of the test uses that.
  const std::vector<engine::Ref<PairMatchItem>> merging{a, row[0], row[1]};

  Tap(a);

  // At once: A A A merged and gone from the row; B B C closed up by d = -3 into tiles 1 to 3.
  EXPECT_EQ(Held(), (std::vector<PairMatchItem*>{b1, b2, cItem, nullptr, nullptr, nullptr, nullptr}));
  ASSERT_NE(Find("MatchStarted"), nullptr);
  // The count falls at the release, from 4 to 3, before anything has moved.
  EXPECT_EQ(Find("MatchStarted")->value, before - 1);
  const auto list = c().GetInstantiatedPairMatchItemList();
  for (PairMatchItem* merged : {row[0], row[1], a}) {
    EXPECT_EQ(std::count(list.begin(), list.end(), merged), 0);
  }
  EXPECT_EQ(list.size(), 13u - 3u);

  // During the flight the row makes room: C to tile 6, B to 5, B to 4.
  world_.StepScaledSeconds(0.25);
  // Picture and logic differ here on purpose: the first B already belongs to tile 1, yet it is
  // drawn at tile 4 so that the third A can land in tile 3 beside the other two.
  EXPECT_NEAR(X(cItem), TileX(6), 1e-3);
  EXPECT_NEAR(X(b2), TileX(5), 1e-3);
  EXPECT_NEAR(X(b1), TileX(4), 1e-3);
  // The new A is bound for tile 3, and 0.25 s is just short of the 0.28 s flight, so it need only
  // have passed tile 2.
  EXPECT_GT(X(a), TileX(2));
  // After the merge slide, the shrink and the gap-closing shift: B B C stand in tiles 1 to 3.
  ASSERT_TRUE(world_.StepUntil([&] { return Count("MatchCompleted") == 1; }, 120));
  EXPECT_NEAR(X(b1), TileX(1), 1e-3);
  EXPECT_NEAR(X(b2), TileX(2), 1e-3);
  EXPECT_NEAR(X(cItem), TileX(3), 1e-3);
  // The destroyed objects are given two more frames to go before the references are tested.
  world_.Step(2);
  for (const auto& merged : merging) EXPECT_FALSE(merged);
}

TEST_F(PairMatchControllerTest, NewTypeGoesToTheFirstEmptyTileWithoutAShift) {
  auto row = Row({0, 0, 1});
  auto pile = Pile({2, 0, 1, 2, 2});
  Prepare({row, pile});
  // Taken before the tap, as the row must not move by even a fraction during the flight.
  const float x0 = X(row[0]), x1 = X(row[1]), x2 = X(row[2]);

  Tap(pile[0]);
  EXPECT_EQ(Held(), (std::vector<PairMatchItem*>{row[0], row[1], row[2], pile[0], nullptr, nullptr, nullptr}));
  EXPECT_EQ(Count("MatchStarted"), 0);
  // Checked in every frame, since an item that slid aside and came back would pass a check made
  // only at the end. Twenty frames are about 0.33 s, enough for the frame before the start and the
  // 0.28 s flight.
  for (int i = 0; i < 20; ++i) {
    world_.Step(1);
    EXPECT_FLOAT_EQ(X(row[0]), x0);
    EXPECT_FLOAT_EQ(X(row[1]), x1);
    EXPECT_FLOAT_EQ(X(row[2]), x2);
  }
  EXPECT_NEAR(X(pile[0]), TileX(4), 1e-3);
  EXPECT_EQ(pile[0]->GetGameObject()->GetLayer(), GameplayBoardLayout::kActiveItemLayer);
  // Selected: carried by the row, out of the simulation.
  engine::Rigidbody* body = pile[0]->GetRigidbody();
  EXPECT_TRUE(pile[0]->IsActivated());
  EXPECT_TRUE(body->GetIsKinematic());
  EXPECT_FALSE(body->GetUseGravity());
  EXPECT_FALSE(body->IsInSimulation());
  EXPECT_EQ(body->GetCollisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
}

TEST_F(PairMatchControllerTest, FullRowRefusesEveryRelease) {
  // A A B B C C D: the row is full.
  auto row = Row({0, 0, 1, 1, 2, 2, 3});
  // Three different reasons to hope for a place: A would complete a pair, D would join a single,
  // and the fifth type is new. All are refused, so even a third A needs an empty tile before it
  // can merge.
  auto pile = Pile({0, 3, 4});
  Prepare({row, pile});
  const auto held = Held();

  for (PairMatchItem* item : pile) {
    Press(item);
    ASSERT_EQ(c().GetHighlightedPairMatchItem(), item);
    Lift();
    EXPECT_EQ(Held(), held);
    // The item counts as the last one selected even though it was refused; the empty event list
    // after the loop shows that no Selected event went with it.
    EXPECT_EQ(c().GetSelectedPairMatchItem(), item);
    // Dropped back onto the pile.
    engine::Rigidbody* body = item->GetRigidbody();
    EXPECT_FALSE(body->GetIsKinematic());
    EXPECT_TRUE(body->GetUseGravity());
    EXPECT_TRUE(item->GetGameObject()->GetComponentInChildren<engine::Collider>()->IsEnabled());
    EXPECT_FALSE(item->IsActivated());
  }
  EXPECT_EQ(Names(), std::vector<std::string>{});
  world_.StepSeconds(1.0);
  // The highlight had lifted the items; a low height after a second shows that gravity has them
  // again.
  for (PairMatchItem* item : pile) EXPECT_LT(item->GetTransform()->GetPosition().y, 1.5f);
}

TEST_F(PairMatchControllerTest, TwoOverlappingFlightsBothComplete) {
  auto pile = Pile({0, 1, 0, 1, 0, 1});
  Prepare({pile});
  Tap(pile[0]);
  // Three frames are about 0.05 s, well inside the 0.28 s flight, so the second tap overlaps the
  // first.
  world_.Step(3);
  Tap(pile[1]);  // the first is still flying
  EXPECT_EQ(Held()[0], pile[0]);
  EXPECT_EQ(Held()[1], pile[1]);
  world_.StepScaledSeconds(0.5);
  EXPECT_EQ(Count("PreviewStarted"), 2);
  EXPECT_EQ(Count("PreviewCompleted"), 2);
  EXPECT_NEAR(X(pile[0]), TileX(1), 1e-3);
  EXPECT_NEAR(X(pile[1]), TileX(2), 1e-3);
  // Both spin together afterwards.
  EXPECT_TRUE(board_.row->IsRotating());
}

TEST_F(PairMatchControllerTest, RestoreIntoATile) {
  PairMatchItem* item = TestBoard::Spawn(T(0), {1, 3, 16}, false);
  // Set before the item is prepared, so that the scale in the tile can be told from a fixed one:
  // 1.5 * 0.6 = 0.9.
  item->GetTransform()->SetLocalScale(Vec3(1.5f));
  item->PreparePairMatchItem(*PairMatchItemCatalog::Current().Find(T(0)));
  c().AssignPairMatchItemToMatchTileFromGivenId(item, 4);
  c().AssignPairMatchItemToMatchTileFromGivenId(item, 99);    // unknown tile: nothing
  c().AssignPairMatchItemToMatchTileFromGivenId(nullptr, 2);  // no item: nothing

  EXPECT_EQ(Held(), (std::vector<PairMatchItem*>{nullptr, nullptr, nullptr, item, nullptr, nullptr, nullptr}));
  const Vec3 p = item->GetTransform()->GetPosition();
  const Vec3 preview = board_.tiles[3]->GetPreviewPosition();
  EXPECT_NEAR(glm::length(p - preview), 0.0f, 1e-4);
  EXPECT_EQ(item->GetTransform()->GetLocalScale(), Vec3(1.5f * 0.6f));
  EXPECT_TRUE(item->GetRigidbody()->GetIsKinematic());
  EXPECT_FALSE(item->GetRigidbody()->GetUseGravity());
  EXPECT_FALSE(item->GetGameObject()->GetComponentInChildren<engine::Collider>()->IsEnabled());
  // Restoring a save is silent: no selection, preview or match is announced.
  EXPECT_TRUE(seen_.empty());

  // A restored row spins at once; an empty one does not.
  c().PreparePairMatch(5, {item});
  EXPECT_TRUE(board_.row->IsRotating());
  world_.StepSeconds(2.0);
  // The waiting item is neither moved by the stray check nor by gravity.
  EXPECT_NEAR(glm::length(item->GetTransform()->GetPosition() - preview), 0.0f, 1e-3);
}

// ------------------------------------------------------------------------------------------------
// Order and timing of the events

TEST_F(PairMatchControllerTest, EventOrderAndTimingOfAReleaseThatCompletesATriple) {
  auto row = Row({0, 0});
  auto pile = Pile({0, 1, 1, 1});
  Prepare({row, pile});
  // Six items make two triples. The events then report 1 at MatchStarted, 2 at both merge events
  // and 1 at MatchCompleted, because one counter falls at the release and the other only when the
  // match is complete.
  const int startCount = c().GetRemainingPairCountOnMatchStart();
  Tap(pile[0]);
  const std::int64_t releaseFrame = engine::Time::FrameCount();
  ASSERT_TRUE(world_.StepUntil([&] { return Count("MatchCompleted") == 1; }, 200));
  world_.Step(2);

  // MergeStarted comes before PreviewCompleted although both fall in the same frame, so a listener
  // must not expect the flight to be reported as finished before its merge begins.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Selected", "MatchStarted", "PreviewStarted", "MergeStarted",
                                               "PreviewCompleted", "MergeCompleted", "MatchCompleted"}));
  const double frame = 1.0 / 60.0;
  EXPECT_EQ(Find("Selected")->frame, releaseFrame);
  EXPECT_EQ(Find("MatchStarted")->frame, releaseFrame);
  EXPECT_EQ(Find("MatchStarted")->value, startCount - 1);
  EXPECT_EQ(Find("PreviewStarted")->frame, releaseFrame + 1);
  const double t0 = Find("PreviewStarted")->time;
  // An event can fire only on a frame, so a duration may be off by up to one frame, and by two
  // where both ends are rounded as for the merge below. The extra 1e-6 absorbs floating point
  // error.
  EXPECT_NEAR(Find("MergeStarted")->time - t0, 0.28, frame + 1e-6);
  EXPECT_EQ(Find("PreviewCompleted")->frame, Find("MergeStarted")->frame);
  EXPECT_EQ(Find("MergeStarted")->value, startCount);
  EXPECT_NEAR(Find("MergeCompleted")->time - Find("MergeStarted")->time, 0.2, 2 * frame + 1e-6);
  EXPECT_EQ(Find("MergeCompleted")->value, startCount);
  // Nothing had to close the gap: the next tween update.
  EXPECT_EQ(Find("MatchCompleted")->frame, Find("MergeCompleted")->frame + 1);
  EXPECT_EQ(Find("MatchCompleted")->value, startCount - 1);
  EXPECT_EQ(c().GetRemainingPairCountOnMatchComplete(), startCount - 1);
}

TEST_F(PairMatchControllerTest, GapClosingDelaysTheMatchCompletionByTheShift) {
  auto row = Row({0, 0, 1});
  auto pile = Pile({0, 1, 1});
  Prepare({row, pile});
  Tap(pile[0]);
  ASSERT_TRUE(world_.StepUntil([&] { return Count("MatchCompleted") == 1; }, 200));
  // The lone B stands at tile 4 while the A's merge and has to slide back to tile 1. That slide
  // takes 0.1 s, where a row with nothing to move completes on the next update.
  EXPECT_NEAR(Find("MatchCompleted")->time - Find("MergeCompleted")->time, 0.1, 2.0 / 60.0 + 1e-6);
}

TEST_F(PairMatchControllerTest, EventOrderOfAReleaseWithoutMergeAndTheFullRow) {
  // Six tiles taken, no pair among the last: the next single fills the row.
  auto row = Row({0, 0, 1, 1, 2, 2});
  auto pile = Pile({3, 0, 1, 2, 3, 3});
  Prepare({row, pile});
  Tap(pile[0]);
  const double releaseTime = engine::Time::TimeSinceStart();
  const std::int64_t releaseFrame = engine::Time::FrameCount();
  world_.StepScaledSeconds(0.5);

  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Selected", "PreviewStarted", "AllMatchTilesMaxed", "PreviewCompleted"}));
  EXPECT_EQ(Find("PreviewStarted")->frame, releaseFrame + 1);
  // The flight starts one frame after the release, so the full row is announced at about 0.28 s
  // plus a frame. It waits for the landing rather than firing when the last tile is taken.
  EXPECT_NEAR(Find("AllMatchTilesMaxed")->time - releaseTime, 0.28 + 1.0 / 60.0, 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(Find("AllMatchTilesMaxed")->frame, Find("PreviewCompleted")->frame);
  // The full row stands still once the last item has landed.
  EXPECT_FALSE(board_.row->IsRotating());
}

TEST_F(PairMatchControllerTest, AMergeBeforeTheFirstFlightEndsKeepsTheLevelGoing) {
  // Two empty tiles: one release fills one, a second completes a triple before the first lands.
  auto row = Row({0, 0, 1, 1, 2});
  auto pile = Pile({3, 0, 1, 2, 3, 3});
  Prepare({row, pile});
  Tap(pile[0]);  // D to tile 6: one empty tile left
  world_.Step(2);
  Tap(pile[1]);  // A completes A A A
  // Long enough for the second tap's whole chain: flight 0.28 s, merge 0.2 s and gap closing 0.1
  // s.
  world_.StepScaledSeconds(0.8);
  // On screen all seven tiles are in use for a moment, with B B C D pushed aside for the third A.
  // The logical row holds four items by then, so it must not count as full.
  EXPECT_EQ(Count("AllMatchTilesMaxed"), 0);
  EXPECT_EQ(Count("PreviewCompleted"), 2);
  // D shifted on to tile 7 and back: B B C D in tiles 1 to 4.
  EXPECT_EQ(c().GetEmptyMatchTiles().size(), 3u);
}

TEST_F(PairMatchControllerTest, CountersOfANinetyItemLevel) {
  std::vector<PairMatchItem*> items;
  // Six types, fifteen items each: 30 whole triples.
  for (int i = 0; i < 90; ++i) items.push_back(TestBoard::Spawn(T(i % 6), {0, 3, 16}, false));
  // Prepared directly instead of through the helper, because the counters need no settled pile and
  // the triples are lifted before the match starts.
  c().PreparePairMatch(5, items);
  EXPECT_EQ(c().GetRemainingPairCountOnMatchStart(), 30);
  EXPECT_EQ(c().GetRemainingPairCountOnMatchComplete(), 30);

  // The UFO lifts 29 whole triples; the hint then clears the last one.
  const auto lifted = c().GetRandomPairMatchItemsWithTripletsAndRemoveFromList(29);
  ASSERT_EQ(lifted.size(), 87u);
  // The list comes in runs of three equal types, so items 0 to 2 form the first triple and items
  // 84 to 86 the last.
  for (std::size_t i = 0; i < lifted.size(); i += 3) {
    EXPECT_EQ(lifted[i]->PairMatchItemType, lifted[i + 1]->PairMatchItemType);
    EXPECT_EQ(lifted[i]->PairMatchItemType, lifted[i + 2]->PairMatchItemType);
  }
  EXPECT_EQ(c().GetRemainingPairCountOnMatchStart(), 1);
  // The picker only takes the items off the level list; getting rid of them is left to the caller.
  for (PairMatchItem* item : lifted) item->DestroyPairMatchItem();
  c().StartPairMatch();
  seen_.clear();

  bool merged = false;
  c().MergePairMatchItemsViaHint(merged);
  EXPECT_TRUE(merged);
  ASSERT_NE(Find("MatchStarted"), nullptr);
  EXPECT_EQ(Find("MatchStarted")->value, 0);
  ASSERT_TRUE(world_.StepUntil([&] { return Count("MatchCompleted") == 1; }, 200));
  EXPECT_EQ(Find("MatchCompleted")->value, 0);
  EXPECT_EQ(c().GetRemainingPairCountOnMatchComplete(), 0);
  EXPECT_TRUE(c().GetInstantiatedPairMatchItemList().empty());
}

TEST_F(PairMatchControllerTest, AMergePlaysThePooledParticleOnTheCanvasPlane) {
  const std::string merge(GameplayEffectPrefabs::kMergeParticle);
  Vec3 mergePosition(0);
  c().OnPairItemMergeStarted.Subscribe([&](int, Vec3 position) { mergePosition = position; });
  auto row = Row({0, 0});
  auto pile = Pile({0, 1, 1, 1});
  Prepare({row, pile});
  engine::ObjectPool& pool = engine::ObjectPool::Current();
  ASSERT_EQ(pool.SpawnedCount(merge), 0) << "the warmed effects are all back in the pool";
  Tap(pile[0]);
  ASSERT_TRUE(world_.StepUntil([&] { return Count("MergeCompleted") == 1; }, 200));
  ASSERT_EQ(pool.SpawnedCount(merge), 1);
  engine::GameObject* effect = nullptr;
  // Only one effect is spawned at this point, as asserted just above, so taking whichever spawner
  // the loop ends on is enough.
  for (ParticleSpawner* spawner : engine::Engine::Instance().FindObjectsOfType<ParticleSpawner>()) {
    effect = spawner->GetGameObject();
  }
  ASSERT_NE(effect, nullptr);
  // On the canvas plane in front of the camera, where the camera shows the merge.
  const Vec3 shown = board_.camera->WorldToScreenPoint(mergePosition);
  const Vec3 played = board_.camera->WorldToScreenPoint(effect->GetTransform()->GetPosition());
  // The effect is not at the merge position in the world but on the same line of sight: equal
  // screen X and Y, with the depth swapped for the distance of the canvas plane.
  EXPECT_NEAR(played.x, shown.x, 0.05f);
  EXPECT_NEAR(played.y, shown.y, 0.05f);
  EXPECT_NEAR(played.z, GameplayBoardLayout::kCanvasPlaneDistance, 1e-3f);
  EXPECT_LT(engine::QuatAngle(effect->GetTransform()->GetRotation(), engine::EulerToQuat({62, 0, 45})), 0.01f);
  // Brackets the effect's life: still spawned 1.3 s after the merge completed, back in the pool by
  // 1.5 s.
  world_.StepScaledSeconds(1.3);
  EXPECT_EQ(pool.SpawnedCount(merge), 1);
  world_.StepScaledSeconds(0.2);
  EXPECT_EQ(pool.SpawnedCount(merge), 0);
}

// ------------------------------------------------------------------------------------------------
// Touches through the real casts

TEST_F(PairMatchControllerTest, AnItemBehindABlockerIsNotFound) {
  auto pile = Pile({0, 1});
  Prepare({pile});
  const Vec3 p = pile[0]->GetTransform()->GetPosition();
  // Hangs between the camera and the first item alone; the second lies 1.4 further along X and
  // stays in view, so it serves as the control.
  TestBoard::Box("Blocker", {p.x, 6, p.z}, {1, 0.2f, 1}, GameplayBoardLayout::kTouchBlockerLayer);
  world_.Step(2);

  Press(pile[0]);
  EXPECT_EQ(c().GetHighlightedPairMatchItem(), nullptr);
  Lift();
  Press(pile[1]);
  EXPECT_EQ(c().GetHighlightedPairMatchItem(), pile[1]);
  // One highlight in total means the blocked press raised none.
  EXPECT_EQ(Count("Highlighted"), 1);
  Lift();
  EXPECT_EQ(Held()[0], pile[1]);
}

TEST_F(PairMatchControllerTest, DraggingMovesTheHighlightAndOffTheItemsDropsIt) {
  auto pile = Pile({0, 1});
  Prepare({pile});
  Press(pile[0]);
  EXPECT_EQ(c().GetHighlightedPairMatchItem(), pile[0]);
  engine::Input::MoveFinger(0, board_.ScreenPoint(pile[1]->GetTransform()->GetPosition()));
  world_.Step(1);
  c().OnDetectPairMatchItem();
  EXPECT_EQ(c().GetHighlightedPairMatchItem(), pile[1]);
  // Losing the highlight gives the item back to the simulation; it must not stay kinematic on the
  // pile.
  EXPECT_FALSE(pile[0]->GetRigidbody()->GetIsKinematic());
  // Off every item: nothing highlighted, a release takes nothing.
  engine::Input::MoveFinger(0, board_.ScreenPoint({0, 0, 14.5f}));
  world_.Step(1);
  c().OnDetectPairMatchItem();
  EXPECT_EQ(c().GetHighlightedPairMatchItem(), nullptr);
  Lift();
  EXPECT_TRUE(c().GetHoldingMatchTiles().empty());
  EXPECT_EQ(Count("Selected"), 0);
}

TEST_F(PairMatchControllerTest, EndingTheMatchWithAFingerOnAnItemLeavesItOnThePile) {
  auto pile = Pile({0, 1});
  Prepare({pile});
  Press(pile[0]);
  // The repeated drags check that a finger resting on an item keeps it highlighted and does not
  // drop or reselect it.
  for (int i = 0; i < 5; ++i) {
    world_.Step(1);
    c().OnDetectPairMatchItem();  // a resting finger drags by zero every frame
  }
  ASSERT_EQ(c().GetHighlightedPairMatchItem(), pile[0]);
  // Ending the match drops the highlight without treating it as a release, which would have put
  // the item into the row.
  c().StopPairMatch();
  EXPECT_FALSE(c().IsPairMatchActive());
  EXPECT_EQ(c().GetHighlightedPairMatchItem(), nullptr);
  EXPECT_TRUE(c().GetHoldingMatchTiles().empty());
  EXPECT_EQ(Count("Selected"), 0);
  EXPECT_FALSE(pile[0]->GetRigidbody()->GetIsKinematic()) << "back among the pile's bodies";
  // Further touches do nothing while the match is stopped.
  engine::Input::ReleaseFinger(0);
  world_.Step(1);
  // This goes through the same call that highlighted an item before, so the null that follows
  // comes from the match being stopped.
  Press(pile[1]);
  EXPECT_EQ(c().GetHighlightedPairMatchItem(), nullptr);
}

// ------------------------------------------------------------------------------------------------
// Hint, shuffle, throw-back, strays, walls

struct HintCase {
  std::string name;
  std::vector<int> row;
  int expectedType;     // the type the hint completes
  int expectedFetched;  // items it takes from the pile
};

// Inherits the whole fixture, so every case starts from a fresh board.
class PairMatchHintTest : public PairMatchControllerTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(PairMatchHintTest, CompletesTheTopRankedType) {
  const HintCase& hint = GetParam();
  auto row = Row(hint.row);
  auto pile = Pile({0, 0, 1, 1, 2, 2});
  Prepare({row, pile});
  ASSERT_TRUE(c().IsHintAvailableForUse());
  bool merged = false;
  c().MergePairMatchItemsViaHint(merged);
  EXPECT_TRUE(merged) << hint.name;
  EXPECT_EQ(Count("Highlighted"), hint.expectedFetched) << hint.name;
  EXPECT_EQ(Count("Selected"), hint.expectedFetched) << hint.name;
  ASSERT_EQ(Count("MatchStarted"), 1) << hint.name;
  // The fetched items are the first of their type in the level list; they merged with the row's.
  const auto list = c().GetInstantiatedPairMatchItemList();
  for (int i = 0; i < hint.expectedFetched; ++i) {
    // The pile holds two items of each type in type order, so type t begins at index 2 * t: for
    // type 1 these are pile[2] and pile[3].
    PairMatchItem* fetched = pile[static_cast<std::size_t>(hint.expectedType * 2 + i)];
    EXPECT_EQ(std::count(list.begin(), list.end(), fetched), 0) << hint.name << " item " << i;
  }
  for (MatchTile* tile : c().GetHoldingMatchTiles()) {
    EXPECT_NE(tile->GetHoldingPairMatchItem()->PairMatchItemType, T(hint.expectedType)) << hint.name;
  }
  // The animations wait 0.2 s.
  world_.StepScaledSeconds(0.15);
  // Selection and match are already announced at this point; only the flights are held back.
  EXPECT_EQ(Count("PreviewStarted"), 0) << hint.name;
  ASSERT_TRUE(world_.StepUntil([&] { return Count("MatchCompleted") == 1; }, 200)) << hint.name;
}

// The cases pin down the ranking. A pair beats a single wherever it stands, so AAB and BAA both
// complete A with one item fetched. Between singles the one further left wins, so AB completes A
// and BA completes B, each with two fetched.
INSTANTIATE_TEST_SUITE_P(Ranking, PairMatchHintTest,
                         ::testing::Values(HintCase{"AAB", {0, 0, 1}, 0, 1}, HintCase{"BAA", {1, 0, 0}, 0, 1},
                                           HintCase{"AB", {0, 1}, 0, 2}, HintCase{"BA", {1, 0}, 1, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PairMatchControllerTest, HintAvailability) {
  // One empty tile and only singles: not available, and using it anyway changes nothing.
  auto row = Row({0, 1, 2, 3, 4, 5});
  auto pile = Pile({0, 0, 1, 1});
  Prepare({row, pile});
  EXPECT_FALSE(c().IsHintAvailableForUse());
  // Starts out true, so the check below shows that the hint wrote false itself.
  bool merged = true;
  c().MergePairMatchItemsViaHint(merged);
  EXPECT_FALSE(merged);
  EXPECT_TRUE(seen_.empty());
  // No item may be left half fetched: one whose collider stayed off could not be touched again.
  for (PairMatchItem* item : pile) {
    EXPECT_TRUE(item->GetGameObject()->GetComponentInChildren<engine::Collider>()->IsEnabled());
  }
  // With the row emptied (every tile free) it is again.
  c().ThrowAllPairMatchItemsOnMatchTiles();
  EXPECT_TRUE(c().GetHoldingMatchTiles().empty());
  EXPECT_TRUE(c().IsHintAvailableForUse());
}

TEST_F(PairMatchControllerTest, HintAvailableWithAPairAndOneEmptyTile) {
  auto row = Row({0, 0, 1, 2, 3, 4});
  auto pile = Pile({0, 1, 1, 2, 2});
  Prepare({row, pile});
  // The pair lacks one item and one tile is free, which is just enough; the singles, lacking two,
  // would not fit.
  EXPECT_TRUE(c().IsHintAvailableForUse());
  bool merged = false;
  c().MergePairMatchItemsViaHint(merged);
  EXPECT_TRUE(merged);
  EXPECT_EQ(Count("MatchStarted"), 1);
}

TEST_F(PairMatchControllerTest, HintOnAnEmptyRowMergesARandomTriple) {
  auto pile = Pile({0, 1, 0, 1, 0, 1});
  Prepare({pile});
  bool merged = false;
  c().MergePairMatchItemsViaHint(merged);
  EXPECT_TRUE(merged);
  // Which type is merged is random, so only counts are checked. Both types have exactly three
  // items, and either choice leaves three on the list.
  EXPECT_EQ(Count("Highlighted"), 3);
  EXPECT_EQ(Count("Selected"), 3);
  EXPECT_EQ(Count("MatchStarted"), 1);
  EXPECT_EQ(c().GetInstantiatedPairMatchItemList().size(), 3u);
  EXPECT_TRUE(c().GetHoldingMatchTiles().empty());
}

TEST_F(PairMatchControllerTest, HintWithoutTheNeededItemsFailsWithoutSideEffects) {
  auto row = Row({0, 0});
  auto pile = Pile({1, 1, 1});  // no third A anywhere
  Prepare({row, pile});
  bool merged = true;
  c().MergePairMatchItemsViaHint(merged);
  EXPECT_FALSE(merged);
  EXPECT_TRUE(seen_.empty());
  // The pair stays in its tiles, and no event was raised on the way to finding that there is no
  // third item.
  EXPECT_EQ(c().GetHoldingMatchTiles().size(), 2u);
}

TEST_F(PairMatchControllerTest, AHintItemRefusedByTheFullRowCanBeTappedAgain) {
  // Full row with a pair: the hint fetches the third A, which the row refuses.
  auto row = Row({0, 0, 1, 2, 3, 4, 5});
  auto pile = Pile({0, 1, 1});
  Prepare({row, pile});
  bool merged = true;
  c().MergePairMatchItemsViaHint(merged);
  EXPECT_FALSE(merged);  // nothing was taken into the row
  PairMatchItem* a = pile[0];
  // The hint must undo its fetch when the row refuses the item: the collider is needed for the
  // touch cast and for lying on the ground, and the body has to fall again.
  EXPECT_TRUE(a->GetGameObject()->GetComponentInChildren<engine::Collider>()->IsEnabled());
  EXPECT_FALSE(a->GetRigidbody()->GetIsKinematic());
  world_.StepSeconds(1.0);
  EXPECT_GT(a->GetTransform()->GetPosition().y, -0.5f);  // still on the ground, not fallen through
  // Free a tile and tap it: it is found again and completes the triple.
  c().ThrowAllPairMatchItemsOnMatchTiles();
  world_.StepSeconds(3.0);
  Tap(a);
  // The log has run since the match was prepared, so a count of one also shows that the refused
  // hint raised no selection.
  EXPECT_EQ(Count("Selected"), 1);
}

TEST_F(PairMatchControllerTest, ShuffleThrowsThePileButNotTheFingerOrTheRow) {
  auto row = Row({0});
  auto pile = Pile({0, 1, 1, 2, 2, 2});
  Prepare({row, pile});
  Press(pile[1]);  // under the finger, lifting as it is highlighted
  // A highlighted item has a motion of its own, so it is compared with its earlier velocity and
  // not with zero.
  const Vec3 fingerVelocity = pile[1]->GetRigidbody()->GetVelocity();
  bool shuffled = false;
  c().ShufflePairMatchItemsViaHint(shuffled);
  EXPECT_TRUE(shuffled);
  for (PairMatchItem* item : pile) {
    const Vec3 v = item->GetRigidbody()->GetVelocity();
    if (item == pile[1]) {
      EXPECT_EQ(v, fingerVelocity);
    } else {
      // Exact zeros sideways: the throw replaces the velocity and goes straight up, at a speed
      // between 8 and 16.
      EXPECT_EQ(v.x, 0.0f);
      EXPECT_EQ(v.z, 0.0f);
      EXPECT_GE(v.y, 8.0f);
      EXPECT_LE(v.y, 16.0f);
    }
  }
  EXPECT_EQ(row[0]->GetRigidbody()->GetVelocity(), Vec3(0));
}

TEST_F(PairMatchControllerTest, ThrowBackEmptiesTheRowAndDeactivatesAfterOneSecond) {
  auto pile = Pile({0, 1, 2});
  Prepare({pile});
  // Three different types, so nothing merges and all three stay in the row.
  for (PairMatchItem* item : pile) Tap(item);
  world_.StepScaledSeconds(0.5);
  ASSERT_EQ(c().GetHoldingMatchTiles().size(), 3u);

  c().ThrowAllPairMatchItemsOnMatchTiles();
  EXPECT_EQ(Count("Thrown"), 1);
  EXPECT_TRUE(c().GetHoldingMatchTiles().empty());
  // Items thrown back still belong to the level; only the tiles let go of them.
  EXPECT_EQ(c().GetInstantiatedPairMatchItemList().size(), 3u);
  for (PairMatchItem* item : pile) {
    engine::Rigidbody* body = item->GetRigidbody();
    EXPECT_FALSE(body->GetIsKinematic());
    EXPECT_TRUE(body->GetUseGravity());
    EXPECT_TRUE(body->IsInSimulation());
    EXPECT_EQ(body->GetCollisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
    // An impulse of (0, 9..10, 10..12): up and away from the row.
    const Vec3 momentum = body->GetVelocity() * body->GetMass();
    // An impulse changes velocity by impulse / mass, so multiplying by the mass recovers it
    // whatever the item weighs: an impulse of 10 on a mass of 2 gives a speed of 5, and 5 * 2 is
    // 10 again.
    EXPECT_NEAR(momentum.x, 0.0f, 1e-4);
    EXPECT_GE(momentum.y, 9.0f - 1e-3);
    EXPECT_LE(momentum.y, 10.0f + 1e-3);
    EXPECT_GE(momentum.z, 10.0f - 1e-3);
    EXPECT_LE(momentum.z, 12.0f + 1e-3);
    EXPECT_TRUE(item->IsActivated());
  }
  world_.StepScaledSeconds(0.9);
  // Brackets the one second wait: still on layer 21 after 0.9 s, on layer 20 and no longer
  // activated after 1.1 s.
  for (PairMatchItem* item : pile) EXPECT_EQ(item->GetGameObject()->GetLayer(), 21);
  world_.StepScaledSeconds(0.2);
  for (PairMatchItem* item : pile) {
    EXPECT_EQ(item->GetGameObject()->GetLayer(), 20);
    EXPECT_FALSE(item->IsActivated());
  }
  // Back to the initial scale after 0.8 s.
  EXPECT_NEAR(pile[0]->GetTransform()->GetLocalScale().x, pile[0]->InitialScale.x, 1e-4);
}

TEST_F(PairMatchControllerTest, AStrayIsBroughtBackWithinOneRealSecondEvenSlowedDown) {
  auto pile = Pile({0, 1, 2});
  Prepare({pile});
  // One real second is now 0.1 s of game time. A check running on scaled time could need ten real
  // seconds and would miss the 80 frames allowed below, about 1.33 s.
  world_.SetTimeScale(0.1f);
  PairMatchItem* stray = pile[2];
  stray->GetTransform()->SetPosition({c().GetRightBorder() + 1.0f, 0.8f, 18.0f});
  stray->GetRigidbody()->SetVelocity({20, 0, 0});
  const double start = engine::Time::RealtimeSinceStartup();
  ASSERT_TRUE(world_.StepUntil(
      [&] { return std::fabs(stray->GetTransform()->GetPosition().x - c().GetCenterBorderPosition().x) < 0.3f; }, 80));
  // The position is looked at once per second at the latest, and the extra frame covers the step
  // in which the item is moved.
  EXPECT_LE(engine::Time::RealtimeSinceStartup() - start, 1.0 + 1.0 / 60.0 + 1e-6);
  const Vec3 p = stray->GetTransform()->GetPosition();
  EXPECT_NEAR(p.z, c().GetCenterBorderPosition().z, 0.3f);
  EXPECT_NEAR(p.y, 2.0f, 0.3f);
  EXPECT_LT(glm::length(stray->GetRigidbody()->GetVelocity()), 1.0f);  // the old speed is gone
  world_.SetTimeScale(1.0f);
}

TEST_F(PairMatchControllerTest, WallsNarrowOnceAndComeBackAtTheNextPreparation) {
  const float left = board_.leftWall->GetTransform()->GetPosition().x;
  const float right = board_.rightWall->GetTransform()->GetPosition().x;
  EXPECT_FLOAT_EQ(left, c().GetLeftBorder());
  EXPECT_FLOAT_EQ(right, c().GetRightBorder());
  int completed = 0;
  c().StartBorderNarrowSequence(0, [&] { ++completed; });
  world_.StepScaledSeconds(6.0);
  c().StartBorderNarrowSequence(0, [&] { ++completed; });  // moving: ignored
  world_.StepScaledSeconds(6.2);
  // The second request came while the walls were still moving, so neither its callback nor a
  // second narrowing happens; two runs would have moved each wall by 1.2 instead of 0.6.
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(board_.leftWall->GetTransform()->GetPosition().x, left + 0.6f, 1e-4);
  EXPECT_NEAR(board_.rightWall->GetTransform()->GetPosition().x, right - 0.6f, 1e-4);
  // The stray limits stay where they were.
  EXPECT_FLOAT_EQ(c().GetLeftBorder(), left);
  c().PreparePairMatchGameArea(6);
  EXPECT_FLOAT_EQ(board_.leftWall->GetTransform()->GetPosition().x, left);
  EXPECT_FLOAT_EQ(board_.rightWall->GetTransform()->GetPosition().x, right);
}

TEST_F(PairMatchControllerTest, BoundsFollowTheCameraView) {
  // The view box: 8 wide, as high as the screen's shape makes it, centred on the camera at Z 18;
  // banner divisor 4.5 without a profile.
  const float halfHeight = board_.camera->orthographicSize;
  // The half width of 4 times the screen's 1920 / 1080 gives about 7.11, so the view is about
  // 14.22 high.
  ASSERT_NEAR(halfHeight, 4.0f * 1920.0f / 1080.0f, 1e-4);
  EXPECT_NEAR(c().GetGameAreaWidth(), 8.0f, 1e-4);
  EXPECT_NEAR(c().GetGameAreaHeight(), 2 * halfHeight, 1e-4);
  // The side borders lie 0.85 outside the view's half width of 4.
  EXPECT_NEAR(c().GetLeftBorder(), -4.85f, 1e-4);
  EXPECT_NEAR(c().GetRightBorder(), 4.85f, 1e-4);
  EXPECT_NEAR(c().GetTopBorder(), 18.0f + halfHeight, 1e-4);
  // In numbers: the top is 18 + 7.11 = 25.11, and the bottom is 18 - 7.11 = 10.89 raised by 8 /
  // 4.5 = 1.78 for the banner, so 12.67. The row then stands at 12.33.
  EXPECT_NEAR(c().GetBottomBorder(), 18.0f - halfHeight + 8.0f / 4.5f, 1e-4);
  EXPECT_NEAR(board_.row->GetTransform()->GetPosition().z, c().GetBottomBorder() - 0.34f, 1e-4);
  EXPECT_NEAR(board_.topWall->GetTransform()->GetPosition().z, c().GetTopBorder(), 1e-4);
  const Vec3 center = c().GetCenterBorderPosition();
  EXPECT_NEAR(center.x, 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(center.y, 2.0f);
  // The centre lies midway between the borders, at about 18.89, and not at the camera's 18,
  // because only the bottom is raised.
  EXPECT_NEAR(center.z, (c().GetTopBorder() + c().GetBottomBorder()) / 2, 1e-4);
}

TEST_F(PairMatchControllerTest, TriplePickerTakesOnlyTriplesThatExist) {
  // Two whole triples and a pair: asking for five takes two and never hangs.
  auto pile = Pile({0, 0, 0, 1, 1, 1, 2, 2}, 16.0f);
  c().PreparePairMatch(5, pile);
  // Eight items give 8 / 3 = 2; the leftover pair does not count.
  EXPECT_EQ(c().GetRemainingPairCountOnMatchStart(), 2);
  const auto taken = c().GetRandomPairMatchItemsWithTripletsAndRemoveFromList(5);
  EXPECT_EQ(taken.size(), 6u);
  EXPECT_EQ(c().GetRemainingPairCountOnMatchStart(), 0);
  EXPECT_EQ(c().GetRemainingPairCountOnMatchComplete(), 0);
  EXPECT_EQ(c().GetInstantiatedPairMatchItemList().size(), 2u);
  // Two items are still listed, but they cannot make a triple, so the picker returns an empty
  // list.
  EXPECT_TRUE(c().GetRandomPairMatchItemsWithTripletsAndRemoveFromList(1).empty());
}

}  // namespace
}  // namespace orvane
