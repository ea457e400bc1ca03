#include "testing/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/MatchTile.h"

namespace testing_support {

namespace {

using orvane::MatchTile;
using orvane::PairMatchItem;
using orvane::PairMatchItemTypes;
using L = orvane::GameplayBoardLayout;

// The shares of an item's half extents, along each of its own axes, where taps are aimed when its
// centre is covered: the middle of each side first, then close to its edges.
constexpr float kTapPointShares[] = {0.5f, 0.85f};
// How far towards its top face the casual player's eye meets an item (1: on the face).
constexpr float kTopInset = 0.85f;
// How long a move waits when there is nothing to do, and below what speed the pile counts as
// having come to rest (a pile still falling may uncover items by itself).
constexpr double kIdleSeconds = 0.25;
constexpr float kRestingSpeed = 0.5f;
// Frames a finger may slide, after landing on the wrong item, before it is lifted anyway.
constexpr int kMaxSlides = 3;
// Frames a wait may take at most, whatever the time scale.
constexpr int kMaxWaitFrames = 600000;

double Now() { return engine::Time::TimeSinceStart(); }

// Half the extents of an item's collider, in its own axes and in world units.
engine::Vec3 HalfExtents(const PairMatchItem& item) {
  const engine::Vec3 scale = item.GetTransform()->GetLossyScale();
  engine::Collider* collider = item.GetSceneReferences()._collider.Get();
  if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) return box->GetSize() * 0.5f * scale;
  if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) return engine::Vec3(sphere->GetRadius()) * scale;
  return 0.5f * scale;
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(HeadlessWorld& world, orvane::PairMatchController& board, Options options)
    : world_(world),
      board_(&board),
      options_(options),
      touch_(board.GetSceneReferences()._gameCamera.Get()),
      hintsLeft_(options.hintStock),
      shufflesLeft_(options.shuffleStock),
      rng_(options.seed) {
  rowFullSubscription_ = board.OnAllMatchTilesMaxed.Subscribe([this] { rowFull_ = true; });
  matchCompletedSubscription_ = board.OnPairItemMatchCompleted.Subscribe([this](int remaining) {
    if (remaining <= 0 && !cleared_) {
      cleared_ = true;
      clearedAt_ = Now();
    }
  });
}

ScriptedPlayer::~ScriptedPlayer() {
  if (orvane::PairMatchController* board = Board()) {
    board->OnAllMatchTilesMaxed.Unsubscribe(rowFullSubscription_);
    board->OnPairItemMatchCompleted.Unsubscribe(matchCompletedSubscription_);
  }
}

void ScriptedPlayer::SetHintPress(PowerUpPress press) { hintPress_ = std::move(press); }
void ScriptedPlayer::SetShufflePress(PowerUpPress press) { shufflePress_ = std::move(press); }

std::string ScriptedPlayer::ToString(Outcome outcome) {
  switch (outcome) {
    case Outcome::Cleared: return "cleared";
    case Outcome::RowFull: return "row full";
    case Outcome::TimeOver: return "time over";
    case Outcome::Stopped: return "stopped";
    case Outcome::Stuck: return "stuck";
  }
  return "?";
}

engine::Camera* ScriptedPlayer::Camera() const {
  orvane::PairMatchController* board = Board();
  return board != nullptr ? board->GetSceneReferences()._gameCamera.Get() : nullptr;
}

bool ScriptedPlayer::OnScreen(const engine::Vec2& screenPoint) {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  return screenPoint.x >= 1.0f && screenPoint.x <= w - 1.0f && screenPoint.y >= 1.0f && screenPoint.y <= h - 1.0f;
}

PairMatchItem* ScriptedPlayer::ItemUnder(const engine::Vec2& screenPoint) const {
  engine::Camera* camera = Camera();
  if (camera == nullptr || !OnScreen(screenPoint)) return nullptr;
  if (TouchStartsOnTheInterface(*camera, screenPoint)) return nullptr;
  return ItemUnderFinger(screenPoint);
}

bool ScriptedPlayer::TouchStartsOnTheInterface(const engine::Camera& camera, const engine::Vec2& screenPoint) {
  // The touch reader never follows a touch that starts on the user interface.
  const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
  return engine::Physics::Raycast(ray.origin, ray.direction, L::kUiRaycastDistance, L::kUiLayerMask);
}

bool ScriptedPlayer::BlockedByTouchBlocker(const engine::Camera& camera, const engine::Vec2& screenPoint) {
  // A touch blocker in the way hides everything behind it.
  const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
  return engine::Physics::Raycast(ray.origin, ray.direction, L::kDetectDistance, L::kBlockLayerMask);
}

PairMatchItem* ScriptedPlayer::FirstItemMet(const engine::Camera& camera, const engine::Vec2& screenPoint) {
  const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(ray.origin, L::kDetectSphereRadius, ray.direction, hit, L::kDetectDistance,
                                   L::kPairMatchItemLayerMask)) {
    return nullptr;
  }
  engine::GameObject* go = hit.GetGameObject();
  return go != nullptr ? go->GetComponentInParent<PairMatchItem>() : nullptr;
}

PairMatchItem* ScriptedPlayer::ItemUnderFinger(const engine::Vec2& screenPoint) const {
  engine::Camera* camera = Camera();
  if (camera == nullptr || BlockedByTouchBlocker(*camera, screenPoint)) return nullptr;
  return FirstItemMet(*camera, screenPoint);
}

std::optional<engine::Vec2> ScriptedPlayer::FindTapPoint(const PairMatchItem& item) const {
  engine::Camera* camera = Camera();
  if (camera == nullptr || !engine::IsAlive(&item)) return std::nullopt;
  const engine::Transform* transform = item.GetTransform();
  const engine::Vec3 centre = transform->GetPosition();
  const engine::Quat turn = transform->GetRotation();
  const engine::Vec3 half = HalfExtents(item);
  // The checks of ItemUnder, the one that fails most (another item in front) first.
  auto reaches = [&](const engine::Vec3& world) -> std::optional<engine::Vec2> {
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    const engine::Vec2 point{screen.x, screen.y};
    if (!OnScreen(point) || FirstItemMet(*camera, point) != &item) return std::nullopt;
    if (BlockedByTouchBlocker(*camera, point) || TouchStartsOnTheInterface(*camera, point)) return std::nullopt;
    return point;
  };
  if (auto point = reaches(centre)) return point;
  for (float share : kTapPointShares) {
    for (int axis = 0; axis < 3; ++axis) {
      for (float sign : {1.0f, -1.0f}) {
        engine::Vec3 offset(0.0f);
        offset[axis] = sign * share * half[axis];
        if (auto point = reaches(centre + turn * offset)) return point;
      }
    }
  }
  return std::nullopt;
}

std::optional<engine::Vec2> ScriptedPlayer::FindVisibleTop(const PairMatchItem& item) const {
  engine::Camera* camera = Camera();
  if (camera == nullptr || !engine::IsAlive(&item)) return std::nullopt;
  const engine::Transform* transform = item.GetTransform();
  const engine::Quat turn = transform->GetRotation();
  const engine::Vec3 half = HalfExtents(item);
  // The face of the item's box that looks most upwards, and its centre, a little inside the box
  // so that the camera's ray meets this item there unless another one lies over it.
  int upAxis = 0;
  float upness = -1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    engine::Vec3 unit(0.0f);
    unit[axis] = 1.0f;
    const float y = std::abs((turn * unit).y);
    if (y > upness) {
      upness = y;
      upAxis = axis;
    }
  }
  engine::Vec3 offset(0.0f);
  offset[upAxis] = half[upAxis];
  engine::Vec3 top = turn * offset;
  if (top.y < 0.0f) top = -top;
  const engine::Vec3 screen = camera->WorldToScreenPoint(transform->GetPosition() + kTopInset * top);
  const engine::Vec2 point{screen.x, screen.y};
  if (!OnScreen(point) || FirstItemMet(*camera, point) != &item) return std::nullopt;
  if (BlockedByTouchBlocker(*camera, point) || TouchStartsOnTheInterface(*camera, point)) return std::nullopt;
  return point;
}

std::optional<engine::Vec2> ScriptedPlayer::FindPointOverNothing() const {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  constexpr int kColumns = 12;
  constexpr int kRows = 20;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const engine::Vec2 point{(column + 0.5f) * w / kColumns, (row + 0.5f) * h / kRows};
      if (ItemUnderFinger(point) == nullptr) return point;
    }
  }
  return std::nullopt;
}

std::vector<PairMatchItem*> ScriptedPlayer::PileItems() const {
  std::vector<PairMatchItem*> pile;
  orvane::PairMatchController* board = Board();
  if (board == nullptr) return pile;
  std::vector<const PairMatchItem*> held;
  for (MatchTile* tile : board->GetHoldingMatchTiles()) held.push_back(tile->GetHoldingPairMatchItem());
  for (PairMatchItem* item : board->GetInstantiatedPairMatchItemList()) {
    if (std::find(held.begin(), held.end(), item) != held.end()) continue;
    if (item == board->GetHighlightedPairMatchItem()) continue;
    pile.push_back(item);
  }
  return pile;
}

std::vector<PairMatchItem*> ScriptedPlayer::ReachableItems() const {
  std::vector<PairMatchItem*> reachable;
  for (PairMatchItem* item : PileItems()) {
    if (FindTapPoint(*item)) reachable.push_back(item);
  }
  return reachable;
}

PairMatchItem* ScriptedPlayer::FirstReachableItem() const {
  for (PairMatchItem* item : PileItems()) {
    if (FindTapPoint(*item)) return item;
  }
  return nullptr;
}

int ScriptedPlayer::RowCount(PairMatchItemTypes type) const {
  int count = 0;
  if (orvane::PairMatchController* board = Board()) {
    for (MatchTile* tile : board->GetHoldingMatchTiles()) {
      const PairMatchItem* held = tile->GetHoldingPairMatchItem();
      count += held != nullptr && held->PairMatchItemType == type;
    }
  }
  return count;
}

bool ScriptedPlayer::TapItem(PairMatchItem* item) {
  engine::Camera* camera = Camera();
  if (item == nullptr || camera == nullptr || !engine::IsAlive(item)) return false;
  const std::optional<engine::Vec2> point = FindTapPoint(*item);
  const engine::Vec3 centre = camera->WorldToScreenPoint(item->GetTransform()->GetPosition());
  const engine::Ref<PairMatchItem> aimed(item);
  touch_.PressScreen(point ? *point : engine::Vec2(centre.x, centre.y));
  touch_.Release();
  world_.Step(3);  // the press, the lift, and the frame the board takes the item in
  ++result_.taps;
  return aimed && aimed->IsActivated();
}

int ScriptedPlayer::PlayTriple() {
  int taken = 0;
  std::optional<PairMatchItemTypes> type;
  for (int attempt = 0; attempt < 2 * orvane::GameplayBoardLayout::kPairItemCount && taken < 3 && !IsOver();
       ++attempt) {
    const std::optional<Candidate> candidate = ChooseTap();
    if (!candidate) break;
    if (type && candidate->item->PairMatchItemType != *type) break;
    type = candidate->item->PairMatchItemType;
    if (TapItem(candidate->item)) ++taken;
    if (RowCount(*type) == 0) break;  // the triple merged
  }
  return taken;
}

std::optional<ScriptedPlayer::Candidate> ScriptedPlayer::ChooseCasualTap() {
  orvane::PairMatchController* board = Board();
  if (board == nullptr || RowFill() >= static_cast<int>(board->GetAllMatchTiles().size())) return std::nullopt;
  std::vector<Candidate> seen;
  for (PairMatchItem* item : PileItems()) {
    if (const auto point = FindVisibleTop(*item)) seen.push_back({item, *point});
  }
  if (seen.empty()) return std::nullopt;
  // A pair of the row completed first, then a single of the row joined, else what catches the eye.
  for (int inRow : {2, 1}) {
    for (const Candidate& candidate : seen) {
      if (RowCount(candidate.item->PairMatchItemType) == inRow) return candidate;
    }
  }
  return seen[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(seen.size())))];
}

std::optional<ScriptedPlayer::Candidate> ScriptedPlayer::ChooseTap() {
  if (options_.style == Style::Casual) return ChooseCasualTap();
  orvane::PairMatchController* board = Board();
  if (board == nullptr) return std::nullopt;

  // The row: each type with its count, in row order, and the empty tiles.
  std::vector<std::pair<PairMatchItemTypes, int>> row;
  std::vector<const PairMatchItem*> held;
  int empty = 0;
  for (MatchTile* tile : board->GetAllMatchTiles()) {
    PairMatchItem* item = tile->GetHoldingPairMatchItem();
    if (item == nullptr) {
      ++empty;
      continue;
    }
    held.push_back(item);
    auto it =
        std::find_if(row.begin(), row.end(), [item](const auto& e) { return e.first == item->PairMatchItemType; });
    if (it == row.end()) {
      row.emplace_back(item->PairMatchItemType, 1);
    } else {
      ++it->second;
    }
  }
  if (empty == 0) return std::nullopt;

  // The pile by type, in the board's list order; tap points are looked for only where needed.
  std::vector<PairMatchItemTypes> order;
  std::map<PairMatchItemTypes, std::vector<PairMatchItem*>> pile;
  for (PairMatchItem* item : board->GetInstantiatedPairMatchItemList()) {
    if (std::find(held.begin(), held.end(), item) != held.end()) continue;
    if (item == board->GetHighlightedPairMatchItem()) continue;
    auto& list = pile[item->PairMatchItemType];
    if (list.empty()) order.push_back(item->PairMatchItemType);
    list.push_back(item);
  }
  std::map<const PairMatchItem*, std::optional<engine::Vec2>> points;
  auto pointOf = [&](PairMatchItem* item) -> const std::optional<engine::Vec2>& {
    auto it = points.find(item);
    if (it == points.end()) it = points.emplace(item, FindTapPoint(*item)).first;
    return it->second;
  };
  // The first `wanted` reachable items of a type (fewer when there are not that many).
  auto reachableOf = [&](PairMatchItemTypes type, int wanted) {
    std::vector<Candidate> found;
    for (PairMatchItem* item : pile[type]) {
      if (static_cast<int>(found.size()) >= wanted) break;
      if (const auto& point = pointOf(item)) found.push_back({item, *point});
    }
    return found;
  };
  auto inRow = [&](PairMatchItemTypes type) {
    for (const auto& entry : row) {
      if (entry.first == type) return entry.second;
    }
    return 0;
  };

  // 1. Complete a pair of the row.
  for (const auto& [type, count] : row) {
    if (count < 2) continue;
    if (auto found = reachableOf(type, 1); !found.empty()) return found.front();
  }
  // 2. Add to a single of the row while that leaves a tile free for its third.
  if (empty >= 2) {
    for (const auto& [type, count] : row) {
      if (count != 1) continue;
      if (auto found = reachableOf(type, 1); !found.empty()) return found.front();
    }
  }
  // 3. Start a type whose triple is on the pile, while the row has room for all of it: the item in
  // reach that the player happens to look at first (a seeded choice among the items in reach;
  // nothing tells a player where the rest of the triple lies). Items are looked at in a seeded
  // order until one is in reach, which picks each item in reach alike.
  if (empty >= 3) {
    std::vector<PairMatchItem*> unseen;
    for (PairMatchItemTypes type : order) {
      if (inRow(type) > 0 || pile[type].size() < 3) continue;
      unseen.insert(unseen.end(), pile[type].begin(), pile[type].end());
    }
    while (!unseen.empty()) {
      const std::size_t pick = static_cast<std::size_t>(rng_.Range(0, static_cast<int>(unseen.size())));
      PairMatchItem* item = unseen[pick];
      if (const auto& point = pointOf(item)) return Candidate{item, *point};
      unseen[pick] = unseen.back();
      unseen.pop_back();
    }
  }
  return std::nullopt;
}

void ScriptedPlayer::Tap(const Candidate& candidate) {
  orvane::PairMatchController* board = Board();
  const double start = Now();
  const engine::Ref<PairMatchItem> aimed(candidate.item);
  touch_.PressScreen(candidate.screenPoint);
  world_.Step(1);  // the press reaches the board in one frame, the lift in the next
  // The pile can shift under a finger as it lands. A careful player who sees another item light
  // up slides the finger onto the one aimed at, or off the pile, before lifting it; a casual one
  // lifts it as it is.
  for (int slide = 0;
       options_.style == Style::Careful && slide < kMaxSlides && board != nullptr && aimed &&
       board->GetHighlightedPairMatchItem() != nullptr && board->GetHighlightedPairMatchItem() != aimed.Get();
       ++slide) {
    std::optional<engine::Vec2> point = FindTapPoint(*aimed);
    if (!point) point = FindPointOverNothing();
    if (!point) break;
    touch_.MoveScreen(*point);
    world_.Step(1);
  }
  touch_.Release();
  world_.Step(1);
  ++result_.taps;
  // Taken: held by a tile now, or merged at once (a merged item leaves the board's list).
  bool taken = !aimed;
  if (board != nullptr && aimed) {
    const auto items = board->GetInstantiatedPairMatchItemList();
    taken = std::find(items.begin(), items.end(), aimed.Get()) == items.end();
    for (MatchTile* tile : board->GetHoldingMatchTiles())
      taken = taken || tile->GetHoldingPairMatchItem() == aimed.Get();
  }
  if (!taken) ++result_.missedTaps;
  result_.highestRowFill = std::max(result_.highestRowFill, RowFill());
  WaitUntil(start + options_.secondsPerTap);
}

bool ScriptedPlayer::PressHint() {
  if (hintPress_) return hintPress_();
  orvane::PairMatchController* board = Board();
  if (board == nullptr) return false;
  bool mergeStatus = false;
  board->MergePairMatchItemsViaHint(mergeStatus);
  return mergeStatus;
}

bool ScriptedPlayer::PressShuffle() {
  if (shufflePress_) return shufflePress_();
  orvane::PairMatchController* board = Board();
  if (board == nullptr) return false;
  bool shuffleStatus = false;
  board->ShufflePairMatchItemsViaHint(shuffleStatus);
  return shuffleStatus;
}

void ScriptedPlayer::WaitUntil(double scaledTime) {
  for (int frames = 0; frames < kMaxWaitFrames && Now() < scaledTime && !IsOver(); ++frames) world_.Step(1);
}

int ScriptedPlayer::RowFill() const {
  orvane::PairMatchController* board = Board();
  return board != nullptr ? static_cast<int>(board->GetHoldingMatchTiles().size()) : 0;
}

bool ScriptedPlayer::IsOver() const {
  orvane::PairMatchController* board = Board();
  return cleared_ || rowFull_ || board == nullptr || !board->IsPairMatchActive();
}

ScriptedPlayer::Move ScriptedPlayer::PlayMove() {
  if (IsOver()) return Move::Wait;
  orvane::PairMatchController* board = Board();
  if (auto candidate = ChooseTap()) {
    Tap(*candidate);
    return Move::Tap;
  }
  // Nothing safe in reach. A pile still moving may uncover something by itself.
  bool resting = true;
  for (PairMatchItem* item : board->GetInstantiatedPairMatchItemList()) {
    engine::Rigidbody* body = item->GetRigidbody();
    if (body != nullptr && !body->GetIsKinematic() && glm::length(body->GetVelocity()) > kRestingSpeed) {
      resting = false;
      break;
    }
  }
  const bool lastTriplesUnderWay = board->GetRemainingPairCountOnMatchStart() <= 0;
  if (resting && !lastTriplesUnderWay && options_.style == Style::Careful) {
    if (hintsLeft_ > 0 && board->IsHintAvailableForUse() && PressHint()) {
      --hintsLeft_;
      ++result_.hintsUsed;
      result_.highestRowFill = std::max(result_.highestRowFill, RowFill());
      WaitUntil(Now() + options_.secondsPerTap);
      return Move::Hint;
    }
    if (shufflesLeft_ > 0 && PressShuffle()) {
      --shufflesLeft_;
      ++result_.shufflesUsed;
      WaitUntil(Now() + options_.secondsAfterShuffle);
      return Move::Shuffle;
    }
    // Out of help: any item in reach, one of the row's types first, though it may fill the row.
    const std::vector<PairMatchItem*> reachable = ReachableItems();
    if (!reachable.empty()) {
      PairMatchItem* pick = reachable.front();
      for (MatchTile* tile : board->GetHoldingMatchTiles()) {
        const PairMatchItemTypes type = tile->GetHoldingPairMatchItem()->PairMatchItemType;
        auto it = std::find_if(reachable.begin(), reachable.end(),
                               [type](const PairMatchItem* item) { return item->PairMatchItemType == type; });
        if (it != reachable.end()) {
          pick = *it;
          break;
        }
      }
      if (auto point = FindTapPoint(*pick)) {
        Tap({pick, *point});
        return Move::Tap;
      }
    }
  }
  WaitUntil(Now() + kIdleSeconds);
  return Move::Wait;
}

ScriptedPlayer::Result ScriptedPlayer::Play() {
  result_ = {};
  rowFull_ = false;
  const double asked = Now();
  // The level course starts the match once the level is prepared.
  for (int frames = 0; frames < kMaxWaitFrames && Board() != nullptr && !Board()->IsPairMatchActive() &&
                       Now() - asked < options_.maxSeconds;
       ++frames) {
    world_.Step(1);
  }
  const double start = Now();
  auto finish = [&](Outcome outcome) {
    result_.outcome = outcome;
    result_.endedAt = outcome == Outcome::Cleared ? clearedAt_ : Now();
    result_.secondsUsed = result_.endedAt - start;
    return result_;
  };
  WaitUntil(start + options_.secondsBeforeFirstTap);
  double lastMove = Now();
  for (;;) {
    const double elapsed = Now() - start;
    if (cleared_) {
      const bool inTime = options_.timeLimitSeconds <= 0 || clearedAt_ - start <= options_.timeLimitSeconds;
      return finish(inTime ? Outcome::Cleared : Outcome::TimeOver);
    }
    if (rowFull_) return finish(Outcome::RowFull);
    if (Board() == nullptr || !Board()->IsPairMatchActive()) return finish(Outcome::Stopped);
    if (options_.timeLimitSeconds > 0 && elapsed > options_.timeLimitSeconds) return finish(Outcome::TimeOver);
    if (elapsed > options_.maxSeconds || Now() - lastMove > options_.stuckSeconds) return finish(Outcome::Stuck);
    if (PlayMove() != Move::Wait) lastMove = Now();
  }
}

}  // namespace testing_support
