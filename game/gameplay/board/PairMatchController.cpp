/*
 * Runs one match: it finds the item under the finger, releases it into the row of tiles, merges
 * complete sets and keeps the pile inside the walls. A release first asks MatchRow for a plan,
 * then updates tiles and lists at once, and only afterwards plays the animations from a stored
 * Placement. Tiles and lists therefore run ahead of what is on screen. Two counters follow the
 * sets left: one drops when a merge is decided, the other when its animation ends. Start must run
 * first, then PreparePairMatchGameArea, whose bounds PreparePairMatch reads.
 */
#include "game/gameplay/board/PairMatchController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/core/CommonUtil.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/board/ParticleSpawner.h"
#include "game/profile/UserController.h"

namespace orvane {

namespace {

// A null object is never contained. Without that test it would match a reference whose item has
// been destroyed, as that also reads as null.
template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* object) {
  return object != nullptr &&
         std::any_of(list.begin(), list.end(), [object](const engine::Ref<T>& r) { return r.Get() == object; });
}

template <class T>
bool Contains(const std::vector<const T*>& list, const T* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

void PairMatchController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _configController = registry->ConfigController;
    _userController = registry->UserController;
  }
}

void PairMatchController::Start() {
  // Stores the camera's corners, from which ArrangeAppropriateBounds later computes the walls.
  CalculateGameAreaBoundsAsCameraSize();
  _isPairMatchActive = false;
  _isPairMatchItemDetecting = false;
  _remainingPairCountOnMatchStart = 0;
  _remainingPairCountOnMatchComplete = 0;
  // Counts from now, so the first stray check comes one interval after Start at the earliest.
  _lastCheckPairMatchItemsPositionTime = engine::Time::RealtimeSinceStartup();
  _highlightedPairMatchItem = nullptr;
  _selectedPairMatchItem = nullptr;
  _borderNarrowSequence = {};
  _waitingPairMatchItemList.clear();
  _instantiatedPairMatchItemList.clear();

  const SceneReferences& refs = _sceneReferences;
  // All three rows go off first, so that just the chosen one is active afterwards.
  for (const engine::Ref<MatchPoint>* row : {&refs._matchPoint, &refs._matchPoint5, &refs._matchPoint6}) {
    if (MatchPoint* m = row->Get()) m->GetGameObject()->SetActive(false);
  }
  const int tileCountStatus = _configController ? _configController->MatchPointTileCountABStatus : 0;
  // Status 1 picks the row in _matchPoint5 and 2 the one in _matchPoint6. Any other value, or no
  // config controller, leaves the standard row.
  _currentMatchPoint = tileCountStatus == 1   ? refs._matchPoint5
                       : tileCountStatus == 2 ? refs._matchPoint6
                                              : refs._matchPoint;
  // The map is ordered by tile id, so walking it runs through the row from left to right. Several
  // methods below depend on that order.
  _matchTilesDict.clear();
  if (MatchPoint* row = _currentMatchPoint.Get()) {
    row->GetGameObject()->SetActive(true);
    for (MatchTile* tile : row->GetMatchTiles()) {
      // emplace keeps the entry that is already there, so with a shared id the first tile stays in
      // play.
      if (!_matchTilesDict.emplace(tile->MatchTileId, tile).second) {
        engine::Debug::LogError("PairMatchController: two match tiles share the id " +
                                std::to_string(tile->MatchTileId) + "; the second is ignored");
      }
    }
  } else {
    engine::Debug::LogError("PairMatchController: no row of match tiles; every release will be refused");
  }
}

void PairMatchController::Update() {
  if (_isPairMatchActive) CheckPairMatchItemsPosition();
}

void PairMatchController::OnDestroy() { _borderNarrowSequence.Kill(false); }

void PairMatchController::PreparePairMatch(int levelId,
                                           const std::vector<PairMatchItem*>& instantiatedPairMatchItemList) {
  if (MatchPoint* row = _currentMatchPoint.Get()) {
    row->PrepareMatchPoint(levelId, _boardBounds.gameAreaWidth, _boardBounds.gameAreaHeight);
  }
  // Whole sets only: with a _pairItemCount of 3, 20 items give 6 sets and the two left over are
  // not counted.
  const int pairCount = static_cast<int>(instantiatedPairMatchItemList.size()) / _pairItemCount;
  _remainingPairCountOnMatchStart = pairCount;
  // Both counters start equal and drift apart while merges are being animated.
  _remainingPairCountOnMatchComplete = pairCount;
  _instantiatedPairMatchItemList.clear();
  for (PairMatchItem* item : instantiatedPairMatchItemList) _instantiatedPairMatchItemList.emplace_back(item);
  VexoActionExtension::SafeInvoke(OnPairMatchPrepared);
}

void PairMatchController::StartPairMatch() {
  // Set before the event, so that listeners already see a running match. The flag gates the stray
  // check and the finger detection.
  _isPairMatchActive = true;
  VexoActionExtension::SafeInvoke(OnPairMatchStarted);
}

void PairMatchController::StopPairMatch() {
  // Ends detection and stray checks only. Placements already under way do not look at this flag
  // and still play to their end.
  _isPairMatchActive = false;
  // Play is over: the item under a resting finger goes back to the pile instead of into the row,
  // where nothing would hear its landing any more.
  _isPairMatchItemDetecting = false;
  PairMatchItem* highlighted = _highlightedPairMatchItem.Get();
  _highlightedPairMatchItem = nullptr;
  if (highlighted != nullptr) HideHighlightPairMatchItem(highlighted);
  _borderNarrowSequence.Kill(false);
  _borderNarrowSequence = {};
}

void PairMatchController::DestroyPairMatch() {
  if (MatchPoint* row = _currentMatchPoint.Get()) row->DestroyMatchPoint();
}

// ---------------------------------------------------------------------------------------------
// Touch

PairMatchItem* PairMatchController::DetectPairMatchItem() const {
  // Returns the item under the finger, or null while no touch is being followed. It only looks and
  // changes nothing; OnDetectPairMatchItem acts on the result.
  if (!_isPairMatchItemDetecting) return nullptr;
  engine::Camera* camera = _sceneReferences._gameCamera.Get();
  if (camera == nullptr) return nullptr;
  const InputController* input = _sceneReferences._inputController.Get();
  const engine::Vec2 screenPoint = input != nullptr ? input->GetTouchScreenPosition() : engine::Vec2(0.0f);
  const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
  // Anything on the block layers along the ray hides the items. The distances are not compared, so
  // a blocker behind an item counts as well.
  if (engine::Physics::Raycast(ray.origin, ray.direction, _detectDistance, _blockLayerMask)) return nullptr;
  engine::RaycastHit hit;
  // A sphere instead of a thin ray lets a touch slightly beside an item still find it.
  if (!engine::Physics::SphereCast(ray.origin, _detectSphereRadius, ray.direction, hit, _detectDistance,
                                   _pairMatchItemLayerMask)) {
    return nullptr;
  }
  engine::GameObject* go = hit.GetGameObject();
  // The collider that was hit may sit on a child object, so the item is looked for upwards from
  // there.
  return go != nullptr ? go->GetComponentInParent<PairMatchItem>() : nullptr;
}

void PairMatchController::StartDetectPairMatchItem() {
  // A second call during the same touch is ignored until StopDetectPairMatchItem or StopPairMatch
  // clears the flag.
  if (_isPairMatchItemDetecting) return;
  _isPairMatchItemDetecting = true;
  // Looks at once, so that a short tap highlights an item without waiting for a later detection
  // call.
  OnDetectPairMatchItem();
}

void PairMatchController::OnDetectPairMatchItem() {
  if (!_isPairMatchActive) return;
  PairMatchItem* found = DetectPairMatchItem();
  PairMatchItem* highlighted = _highlightedPairMatchItem.Get();
  // The finger still rests on the same item, or still on nothing, so no highlight is started
  // again.
  if (found == highlighted) {
    // An item destroyed under the finger leaves a reference that reads as absent: forget it.
    if (found == nullptr) _highlightedPairMatchItem = nullptr;
    return;
  }
  // The old item returns to the pile before the new one lights up, which leaves at most one item
  // under the finger. Sliding off into empty space takes only this step.
  if (highlighted != nullptr) HideHighlightPairMatchItem(highlighted);
  _highlightedPairMatchItem = found;
  if (found != nullptr) ShowHighlightPairMatchItem(found);
}

// Lifting the finger releases the highlighted item into the row. Nothing happens when none was
// highlighted.
void PairMatchController::StopDetectPairMatchItem() {
  _isPairMatchItemDetecting = false;
  PairMatchItem* item = _highlightedPairMatchItem.Get();
  // Cleared before the release, because from here on the item belongs to the row or to the pile,
  // no longer to the finger.
  _highlightedPairMatchItem = nullptr;
  if (item == nullptr) return;
  _selectedPairMatchItem = item;
  // A refused item has to lose its highlight here, as ReleasePairMatchItem leaves it untouched.
  if (!ReleasePairMatchItem(item, 0.0f)) HideHighlightPairMatchItem(item);
}

void PairMatchController::ShowHighlightPairMatchItem(PairMatchItem* pairMatchItem) {
  pairMatchItem->EnterHighlightedState();
  pairMatchItem->StartPairMatchItemShowHighlightSequence(0.0f, nullptr);
  pairMatchItem->StartPairMatchItemShowOutlineSequence(0.0f, nullptr);
  VexoActionExtension::SafeInvoke(OnPairMatchItemHighlighted);
}

void PairMatchController::HideHighlightPairMatchItem(PairMatchItem* pairMatchItem) {
  // Also the way back for an item the row refused, both after a touch and after a hint.
  pairMatchItem->EnterOnThePileState();
  pairMatchItem->StartPairMatchItemHideHighlightSequence(0.0f, nullptr);
  pairMatchItem->StartPairMatchItemHideOutlineSequence(0.0f, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Placement rules

bool PairMatchController::ReleasePairMatchItem(PairMatchItem* pairMatchItem, float animationDelay) {
  // The decision is made by MatchRow on a copy of the row. The plan names the target tile, the
  // moves that make room, the tiles that merge and the moves that close the gap. A refusal returns
  // before anything has changed, so the caller only has to undo its own highlight.
  const MatchRow::Plan plan = GetMatchRow().Place(pairMatchItem->PairMatchItemType);
  if (!plan.accepted) return false;
  // Selecting puts the item on the waiting list, and it must come before placing: a placement that
  // merges takes the item off that list again.
  SelectPairMatchItem(pairMatchItem);
  PlacePairMatchItemToMatchTile(pairMatchItem, plan, animationDelay);
  return true;
}

void PairMatchController::SelectPairMatchItem(PairMatchItem* pairMatchItem) {
  if (!pairMatchItem->IsActivated()) pairMatchItem->ActivatePairMatchItem();
  // The waiting list holds the items that belong to the row, landed or still flying. The test
  // keeps an item from being entered twice.
  if (!IsInWaitingList(pairMatchItem)) _waitingPairMatchItemList.emplace_back(pairMatchItem);
  pairMatchItem->EnterSelectedState();
  VexoActionExtension::SafeInvoke(OnPairMatchItemSelected);
}

// Carries out the plan on the tiles at once and leaves the animation to a coroutine. Take a plan
// with shift 3 to 4, target 3, merge 1, 2, 3 and gap 4 to 1. The item on 3 moves to 4, the new one
// takes 3, tiles 1 to 3 are emptied, and the shifted item ends on 1. The next release is planned
// on that final row, even while everything is still moving on screen.
void PairMatchController::PlacePairMatchItemToMatchTile(PairMatchItem* pairMatchItem, const MatchRow::Plan& plan,
                                                        float animationDelay) {
  // Shared, because the coroutine and the tween callbacks use it long after this call has
  // returned.
  auto placement = std::make_shared<Placement>();
  placement->pairMatchItem = pairMatchItem;
  placement->matchTile = GetMatchTile(plan.matchTileId);

  // The reference for the flight's rotation: the leftmost other item of the row.
  for (const auto& [id, ref] : _matchTilesDict) {
    MatchTile* tile = ref.Get();
    PairMatchItem* held = tile != nullptr ? tile->GetHoldingPairMatchItem() : nullptr;
    if (held != nullptr && held != pairMatchItem) {
      placement->referencePairMatchItem = held;
      break;
    }
  }

  for (const MatchRow::Move& move : plan.shiftMoves) MoveHoldingPairMatchItem(move);
  // Taken before the new item gets its tile, so the shift animation leaves it out; it has a flight
  // of its own.
  if (!plan.shiftMoves.empty()) placement->shiftPreviewMoves = GetHoldingMatchTileMoves();

  // Only after the shifts, which have cleared this tile; earlier, the item standing here would be
  // overwritten.
  if (MatchTile* target = placement->matchTile.Get()) target->HoldingPairMatchItem = pairMatchItem;

  if (!plan.mergeMatchTileIds.empty()) {
    // Drops as soon as the merge is decided. Its counterpart follows in OnMergeSlideCompleted,
    // when the gap has closed.
    --_remainingPairCountOnMatchStart;
    // Listeners are called while the merging tiles are still filled; the loop below empties them.
    VexoActionExtension::SafeInvoke(OnPairItemMatchStarted, _remainingPairCountOnMatchStart);
    for (const int id : plan.mergeMatchTileIds) {
      MatchTile* tile = GetMatchTile(id);
      if (tile == nullptr) continue;
      PairMatchItem* held = tile->GetHoldingPairMatchItem();
      // The tile is free for the next release from now on, although the item is still visible. The
      // item itself lives on in mergeMoves for the animation.
      tile->HoldingPairMatchItem = nullptr;
      placement->mergeMoves.push_back({held, tile});
      // Off this list, the item can no longer be chosen by a hint, shuffled or brought back as a
      // stray.
      RemoveFromList(_instantiatedPairMatchItemList, held);
      RemoveFromList(_waitingPairMatchItemList, held);
    }
    for (const MatchRow::Move& move : plan.gapMoves) MoveHoldingPairMatchItem(move);
    // Taken after the merged tiles were emptied, so it holds only the items that remain, each with
    // its final tile.
    if (!plan.gapMoves.empty()) placement->shiftMergeMoves = GetHoldingMatchTileMoves();
  }

  // The animations follow (a delay of 0 still waits for the next frame).
  StartCoroutine(PlacementAnimationRoutine(placement, animationDelay));
}

// Plays what PlacePairMatchItemToMatchTile has already decided: shift and flight together, then
// either the merge or the check for a full row.
engine::Routine PairMatchController::PlacementAnimationRoutine(std::shared_ptr<Placement> placement,
                                                               float animationDelay) {
  co_await engine::WaitForSeconds{animationDelay};

  PairMatchItem* item = placement->pairMatchItem.Get();
  MatchPoint* row = _currentMatchPoint.Get();
  // The item may have been destroyed during the delay; then there is nothing left to fly.
  if (item == nullptr || !engine::IsAlive(item->GetGameObject()) || item->GetTransform() == nullptr) co_return;
  // Highlight and outline sequences end here, so that they do not run against the flight on the
  // same item.
  item->StopAllSequences(true);
  item->RemoveOutlineComponent();
  if (row == nullptr) co_return;

  if (!placement->shiftPreviewMoves.empty())
    row->StartShiftPreviewSequence(placement->shiftPreviewMoves, 0.0f, nullptr);
  VexoActionExtension::SafeInvoke(OnPairItemPreviewStarted);
  // The callback holds a reference that reads as null once the controller is destroyed; a bare
  // this could be used after its end.
  const engine::Ref<PairMatchController> self(this);
  row->StartPreviewSequence(item, placement->referencePairMatchItem.Get(), placement->matchTile.Get(), 0.0f,
                            [self, placement] {
                              if (PairMatchController* controller = self.Get()) {
                                // Runs before the event, so listeners hear of a started merge or a
                                // full row before they hear that the preview is complete.
                                controller->OnPreviewCompleted(placement);
                                VexoActionExtension::SafeInvoke(controller->OnPairItemPreviewCompleted);
                              }
                            });
}

// Called when the flying item has landed. A merging placement goes on to the slide; any other one
// checks the row.
void PairMatchController::OnPreviewCompleted(const std::shared_ptr<Placement>& placement) {
  MatchPoint* row = _currentMatchPoint.Get();
  if (!placement->mergeMoves.empty()) {
    MergePairMatchItems(placement);
    return;
  }
  if (row != nullptr) row->StopRotateSequence(false);
  // Looks at the tiles as they are now, not as they were at the release. Tiles freed by a later
  // release during the flight therefore already count as empty.
  if (IsThereAnyEmptyMatchTile()) {
    if (row != nullptr) row->StartRotateSequence();
  } else {
    VexoActionExtension::SafeInvoke(OnAllMatchTilesMaxed);
  }
}

// The items meet at the average of their current positions: items at x = -1, 0 and 1 slide to 0.
// Destroyed items are left out of both the sum and the count.
void PairMatchController::MergePairMatchItems(const std::shared_ptr<Placement>& placement) {
  engine::Vec3 sum(0);
  int count = 0;
  for (const MatchTileMove& merged : placement->mergeMoves) {
    if (PairMatchItem* item = merged.pairMatchItem.Get()) {
      sum += item->GetTransform()->GetPosition();
      ++count;
    }
  }
  // Guards the division. With no item left, the target tile's preview point stands in.
  if (count > 0) {
    placement->mergePosition = sum / static_cast<float>(count);
  } else if (MatchTile* tile = placement->matchTile.Get()) {
    placement->mergePosition = tile->GetPreviewPosition();
  }
  // Sends the counter that has not dropped yet, so this set is still included in the number.
  VexoActionExtension::SafeInvoke(OnPairItemMergeStarted, _remainingPairCountOnMatchComplete, placement->mergePosition);
  MatchPoint* row = _currentMatchPoint.Get();
  const engine::Ref<PairMatchController> self(this);
  auto onSlideComplete = [self, placement] {
    if (PairMatchController* controller = self.Get()) controller->OnMergeSlideCompleted(placement);
  };
  if (row != nullptr) {
    row->StartMergeSequence(placement->mergeMoves, placement->mergePosition, 0.0f, onSlideComplete);
  } else {
    // Without a row there is no slide to wait for, so the next step runs directly and the count
    // and the clean-up still happen.
    onSlideComplete();
  }
}

void PairMatchController::OnMergeSlideCompleted(const std::shared_ptr<Placement>& placement) {
  PlayMergeParticle(placement->mergePosition);
  MatchPoint* row = _currentMatchPoint.Get();
  const engine::Ref<PairMatchController> self(this);
  // Runs at the end of the hide sequence, since the items must exist until then. It captures no
  // controller, so the items are destroyed even if the controller has gone in the meantime.
  auto onHidden = [placement] {
    for (const MatchTileMove& merged : placement->mergeMoves) {
      if (PairMatchItem* item = merged.pairMatchItem.Get()) item->DestroyPairMatchItem();
    }
  };
  auto onGapClosed = [self] {
    if (PairMatchController* controller = self.Get()) {
      // The set counts as finished only here, after the remaining items have moved up.
      --controller->_remainingPairCountOnMatchComplete;
      VexoActionExtension::SafeInvoke(controller->OnPairItemMatchCompleted,
                                      controller->_remainingPairCountOnMatchComplete);
    }
  };
  if (row != nullptr) {
    row->StartHideSequence(placement->mergeMoves, 0.0f, onHidden);
    RestartRotateSequence();
    row->StartShiftMergeSequence(placement->shiftMergeMoves, 0.0f, onGapClosed);
  } else {
    // The same two steps without their animations, in the same order.
    onHidden();
    onGapClosed();
  }
  VexoActionExtension::SafeInvoke(OnPairItemMergeCompleted, _remainingPairCountOnMatchComplete,
                                  placement->mergePosition);
}

void PairMatchController::PlayMergeParticle(const engine::Vec3& mergePosition) {
  const std::string& prefab = _sceneReferences._mergeParticlePrefab;
  // An empty name means that merges show no effect.
  if (prefab.empty()) return;
  // The effect is placed in the canvas world, so the board position has to be converted through
  // the game camera first.
  const engine::Vec3 position = GameplayBoardLayout::GameplayWorldPositionToCanvasWorldPosition(
      _sceneReferences._gameCamera.Get(), mergePosition);
  const engine::Quat rotation = engine::EulerToQuat(_mergeParticleEulerAngles);
  engine::GameObject* effect = engine::ObjectPool::Current().Spawn(prefab, position, rotation);
  if (effect == nullptr) return;
  if (ParticleSpawner* spawner = effect->GetComponentInChildren<ParticleSpawner>()) {
    spawner->PlayParticle(_mergeParticleLifeTime);
  } else {
    engine::Debug::LogWarning("PairMatchController: the merge particle \"" + prefab +
                              "\" has no ParticleSpawner; returned at once");
    // Without a spawner nothing here would end the effect, so it goes straight back to the pool.
    engine::ObjectPool::Current().Despawn(effect);
  }
}

void PairMatchController::RestartRotateSequence() {
  if (MatchPoint* row = _currentMatchPoint.Get()) {
    row->StopRotateSequence(false);
    row->StartRotateSequence();
  }
}

// Puts an item on a given tile directly, with no plan, animation, merge or event, and without
// touching the counters. It overwrites whatever the tile holds, so the caller has to choose an
// empty one. A dead item or an unknown id changes nothing.
void PairMatchController::AssignPairMatchItemToMatchTileFromGivenId(PairMatchItem* pairMatchItem, int matchTileId) {
  MatchTile* tile = GetMatchTile(matchTileId);
  if (!engine::IsAlive(pairMatchItem) || tile == nullptr) return;
  if (!IsInWaitingList(pairMatchItem)) _waitingPairMatchItemList.emplace_back(pairMatchItem);
  pairMatchItem->StopAllSequences(true);
  pairMatchItem->RemoveOutlineComponent();
  pairMatchItem->EnterSelectedState();
  engine::Transform* transform = pairMatchItem->GetTransform();
  transform->SetPositionAndRotation(tile->GetPreviewPosition(), engine::kQuatIdentity);
  // Items in the row are shown smaller; ThrowAllPairMatchItemsOnMatchTiles brings them back to
  // InitialScale.
  transform->SetLocalScale(pairMatchItem->InitialScale * 0.6f);
  tile->HoldingPairMatchItem = pairMatchItem;
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<MatchTile*> PairMatchController::GetAllMatchTiles() const {
  // Left to right by id, without tiles that have been destroyed.
  std::vector<MatchTile*> tiles;
  tiles.reserve(_matchTilesDict.size());
  for (const auto& [id, ref] : _matchTilesDict) {
    if (MatchTile* tile = ref.Get()) tiles.push_back(tile);
  }
  return tiles;
}

// Builds a copy that holds only ids and item kinds, so planning cannot change the real tiles. A
// destroyed item reads as an empty tile.
MatchRow PairMatchController::GetMatchRow() const {
  std::vector<MatchRow::Tile> tiles;
  tiles.reserve(_matchTilesDict.size());
  for (const auto& [id, ref] : _matchTilesDict) {
    if (MatchTile* tile = ref.Get()) {
      PairMatchItem* held = tile->GetHoldingPairMatchItem();
      tiles.push_back({id, held != nullptr ? std::optional(held->PairMatchItemType) : std::nullopt});
    }
  }
  return MatchRow(std::move(tiles), _pairItemCount);
}

// Overwrites the destination, so the moves of a plan must come in a fitting order. To shift right,
// 3 to 4 has to precede 2 to 3; the other way round, the item on 3 would be lost.
void PairMatchController::MoveHoldingPairMatchItem(const MatchRow::Move& move) {
  MatchTile* from = GetMatchTile(move.fromMatchTileId);
  MatchTile* to = GetMatchTile(move.toMatchTileId);
  if (from == nullptr || to == nullptr) return;
  to->HoldingPairMatchItem = from->HoldingPairMatchItem;
  from->HoldingPairMatchItem = nullptr;
}

// Lists each held item with its tile, including those that did not move, from right to left: items
// on tiles 1, 2 and 4 give 4, 2, 1.
std::vector<MatchTileMove> PairMatchController::GetHoldingMatchTileMoves() const {
  std::vector<MatchTileMove> moves;
  for (auto it = _matchTilesDict.rbegin(); it != _matchTilesDict.rend(); ++it) {
    MatchTile* tile = it->second.Get();
    if (PairMatchItem* held = tile != nullptr ? tile->GetHoldingPairMatchItem() : nullptr)
      moves.push_back({held, tile});
  }
  return moves;
}

std::vector<MatchTile*> PairMatchController::GetHoldingMatchTiles() const {
  std::vector<MatchTile*> tiles;
  for (MatchTile* tile : GetAllMatchTiles()) {
    if (!tile->IsEmpty()) tiles.push_back(tile);
  }
  return tiles;
}

std::vector<MatchTile*> PairMatchController::GetEmptyMatchTiles() const {
  std::vector<MatchTile*> tiles;
  for (MatchTile* tile : GetAllMatchTiles()) {
    if (tile->IsEmpty()) tiles.push_back(tile);
  }
  return tiles;
}

// Also false when no living tile exists at all, so callers then treat the row as full.
bool PairMatchController::IsThereAnyEmptyMatchTile() const {
  for (const auto& [id, ref] : _matchTilesDict) {
    if (MatchTile* tile = ref.Get(); tile != nullptr && tile->IsEmpty()) return true;
  }
  return false;
}

// Holds the pile and the unmerged items of the row; only destroyed ones are filtered out.
std::vector<PairMatchItem*> PairMatchController::GetInstantiatedPairMatchItemList() const {
  std::vector<PairMatchItem*> items;
  items.reserve(_instantiatedPairMatchItemList.size());
  for (const auto& ref : _instantiatedPairMatchItemList) {
    if (PairMatchItem* item = ref.Get()) items.push_back(item);
  }
  return items;
}

// Null for an unknown id and for a destroyed tile alike, so callers need one check only.
MatchTile* PairMatchController::GetMatchTile(int matchTileId) const {
  auto it = _matchTilesDict.find(matchTileId);
  return it == _matchTilesDict.end() ? nullptr : it->second.Get();
}

bool PairMatchController::IsInWaitingList(const PairMatchItem* pairMatchItem) const {
  return Contains(_waitingPairMatchItemList, pairMatchItem);
}

// Such items must not be moved by the stray check or a shuffle, since a touch or a row animation
// controls them. Callers rule out null first: it would equal an empty highlight and count as
// owned.
bool PairMatchController::IsOwnedByFingerOrRow(const PairMatchItem* pairMatchItem) const {
  return pairMatchItem == _highlightedPairMatchItem.Get() || pairMatchItem == _selectedPairMatchItem.Get() ||
         IsInWaitingList(pairMatchItem);
}

void PairMatchController::RemoveFromList(std::vector<engine::Ref<PairMatchItem>>& list,
                                         const PairMatchItem* pairMatchItem) {
  // Compares by identity, not by kind. Passing null removes the references whose items have been
  // destroyed.
  std::erase_if(list, [pairMatchItem](const engine::Ref<PairMatchItem>& r) { return r.Get() == pairMatchItem; });
}

// Returns the first match in list order. The list still contains items standing in the row, so a
// caller looking for pile items has to pass the row's holders in except.
PairMatchItem* PairMatchController::FindFirstItemOfType(PairMatchItemTypes type,
                                                        const std::vector<const PairMatchItem*>& except) const {
  for (const auto& ref : _instantiatedPairMatchItemList) {
    PairMatchItem* item = ref.Get();
    if (item != nullptr && item->PairMatchItemType == type &&
        !Contains(except, static_cast<const PairMatchItem*>(item))) {
      return item;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bounds, strays and walls

void PairMatchController::CalculateGameAreaBoundsAsCameraSize() {
  const Bounds bounds = CommonUtil::OrthographicBounds(_sceneReferences._gameCamera.Get());
  _cameraCenterPos = bounds.center;
  _cameraTopRightPos = bounds.Max();
  _cameraBottomLeftPos = bounds.Min();
  engine::RectTransform* safeArea = _sceneReferences._safeAreaRectTransform.Get();
  // Without a safe area the bottom wall gets no extra margin.
  _safeAreaBottomMultiplier =
      safeArea != nullptr ? safeArea->GetAnchorMin().y * GameplayBoardLayout::kSafeAreaBottomScale : 0.0f;
}

void PairMatchController::PreparePairMatchGameArea(int levelId) {
  // A narrowing still in progress would pull the side walls away from the positions set next.
  _borderNarrowSequence.Kill(false);
  _borderNarrowSequence = {};
  ArrangeAppropriateBounds();
  if (MatchPoint* row = _currentMatchPoint.Get()) {
    row->PrepareMatchPointGameArea(levelId, _boardBounds.gameAreaWidth, _boardBounds.gameAreaHeight);
  }
}

void PairMatchController::ArrangeAppropriateBounds() {
  const SceneReferences& refs = _sceneReferences;
  // The ceiling and ground heights are read from the scene, whereas the four side walls below are
  // moved to computed places.
  if (engine::Transform* ceil = refs._ceilBorderTransform.Get()) _ceilBorder = ceil->GetPosition().y;
  if (engine::Transform* ground = refs._groundBorderTransform.Get()) _groundBorder = ground->GetPosition().y;
  UserController* user = _userController.Get();
  // Without a profile the layout assumes that ads are still shown, with banner status 0.
  const float divisor = GameplayBoardLayout::BottomBorderDivisor(
      user != nullptr && user->IsAdsRemoved(), user != nullptr ? user->GetAdaptiveBannerLatestABStatus() : 0);
  // The size is the difference of the corners: left at -5 and right at 5 give a width of 10.
  const Bounds viewBox{_cameraCenterPos, _cameraTopRightPos - _cameraBottomLeftPos};
  _boardBounds = GameplayBoardLayout::ArrangeBounds(viewBox, divisor, _safeAreaBottomMultiplier);
  const BoardBounds& b = _boardBounds;

  // Both helpers change a single axis, so the walls keep the height and depth given by the scene.
  // A missing wall is skipped.
  auto setX = [](const engine::Ref<engine::Transform>& ref, float x) {
    if (engine::Transform* t = ref.Get()) {
      engine::Vec3 p = t->GetPosition();
      p.x = x;
      t->SetPosition(p);
    }
  };
  auto setZ = [](engine::Transform* t, float z) {
    if (t != nullptr) {
      engine::Vec3 p = t->GetPosition();
      p.z = z;
      t->SetPosition(p);
    }
  };
  if (MatchPoint* row = _currentMatchPoint.Get()) {
    // The row lies outside the play area, below the bottom wall by a fixed offset.
    setZ(row->GetTransform(), b.bottomBorder - GameplayBoardLayout::kMatchPointOffsetZ);
  }
  setX(refs._leftBorderTransform, b.leftBorder);
  setX(refs._rightBorderTransform, b.rightBorder);
  setZ(refs._topBorderTransform.Get(), b.topBorder);
  setZ(refs._bottomBorderTransform.Get(), b.bottomBorder);
  // The blockers stand inward from their walls, hence plus on the left and minus on the right.
  setX(refs._bottomLeftPowerUpBlockerTransform, b.leftBorder + GameplayBoardLayout::kPowerUpBlockerOffsetX);
  setX(refs._bottomRightPowerUpBlockerTransform, b.rightBorder - GameplayBoardLayout::kPowerUpBlockerOffsetX);
}

engine::Vec3 PairMatchController::GetLeftBorderPosition() const {
  // Reads the wall itself, so after a narrowing the answer is the moved position; the stored
  // bounds only stand in for a missing wall.
  engine::Transform* t = _sceneReferences._leftBorderTransform.Get();
  const BoardBounds& b = _boardBounds;
  return t != nullptr ? t->GetPosition() : engine::Vec3(b.leftBorder, b.centerBorderPos.y, b.centerBorderPos.z);
}

engine::Vec3 PairMatchController::GetRightBorderPosition() const {
  engine::Transform* t = _sceneReferences._rightBorderTransform.Get();
  const BoardBounds& b = _boardBounds;
  return t != nullptr ? t->GetPosition() : engine::Vec3(b.rightBorder, b.centerBorderPos.y, b.centerBorderPos.z);
}

engine::Vec3 PairMatchController::GetTopBorderPosition() const {
  engine::Transform* t = _sceneReferences._topBorderTransform.Get();
  const BoardBounds& b = _boardBounds;
  return t != nullptr ? t->GetPosition() : engine::Vec3(b.centerBorderPos.x, b.centerBorderPos.y, b.topBorder);
}

void PairMatchController::CheckPairMatchItemsPosition() {
  const double now = engine::Time::RealtimeSinceStartup();
  // Runs at most once per interval, measured in real time rather than in frames.
  if (now - _lastCheckPairMatchItemsPositionTime < _strayCheckInterval) return;
  _lastCheckPairMatchItemsPositionTime = now;
  for (std::size_t i = _instantiatedPairMatchItemList.size(); i-- > 0;) {
    PairMatchItem* item = _instantiatedPairMatchItemList[i].Get();
    if (item == nullptr || IsOwnedByFingerOrRow(item)) continue;
    const engine::Vec3 p = item->GetTransform()->GetPosition();
    const BoardBounds& b = _boardBounds;
    // The left, right and top walls have no tolerance, the other three one unit. With the ground
    // at 0, an item at y = -0.5 is left alone and one at -1 is brought back.
    const bool outOfBounds = p.x <= b.leftBorder || p.x >= b.rightBorder || p.z >= b.topBorder ||
                             p.z <= b.bottomBorder - 1.0f || p.y >= _ceilBorder + 1.0f || p.y <= _groundBorder - 1.0f;
    if (!outOfBounds) continue;
    item->SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    // Kinematic during the jump, so that physics does not act on the body while its position is
    // set by hand.
    item->SetRigidbodyKinematicStatus(true);
    item->GetTransform()->SetPosition(_boardBounds.centerBorderPos);
    item->SetRigidbodyKinematicStatus(false);
    item->SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    // Arrives at rest: the speed that carried it out would carry it out again.
    item->ResetAllVelocity();
  }
}

void PairMatchController::StartBorderNarrowSequence(float delay, std::function<void()> onBorderNarrowSequenceComplete) {
  // A call during a running narrowing is ignored as a whole, and its callback is never invoked.
  if (_borderNarrowSequence.IsPlaying()) return;
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  if (engine::Transform* left = _sceneReferences._leftBorderTransform.Get()) {
    // The target is fixed now, from the wall's current position: at -4 with a distance of 0.5 it
    // is -3.5. A later run starts from there and narrows further, until ArrangeAppropriateBounds
    // resets the walls. Both walls are inserted at time 0 and move together.
    sequence.Insert(0, engine::Tween::MoveX(left, left->GetPosition().x + _borderNarrowDistance, _borderNarrowDuration)
                           .SetEase(engine::Ease::Linear));
  }
  if (engine::Transform* right = _sceneReferences._rightBorderTransform.Get()) {
    sequence.Insert(0,
                    engine::Tween::MoveX(right, right->GetPosition().x - _borderNarrowDistance, _borderNarrowDuration)
                        .SetEase(engine::Ease::Linear));
  }
  sequence.OnComplete(
      [callback = std::move(onBorderNarrowSequenceComplete)] { VexoActionExtension::SafeInvoke(callback); });
  _borderNarrowSequence = sequence;
}

// ---------------------------------------------------------------------------------------------
// Power-ups

std::vector<std::pair<PairMatchItemTypes, int>> PairMatchController::GetSortedPairMatchItemTypesByCountDict(
    const std::vector<MatchTile*>& matchTiles) {
  // A list instead of a map, to keep the order in which the kinds first appear.
  std::vector<std::pair<PairMatchItemTypes, int>> counts;
  for (MatchTile* tile : matchTiles) {
    PairMatchItem* item = tile != nullptr ? tile->GetHoldingPairMatchItem() : nullptr;
    if (item == nullptr) continue;
    auto it = std::find_if(counts.begin(), counts.end(),
                           [item](const auto& entry) { return entry.first == item->PairMatchItemType; });
    if (it == counts.end()) {
      counts.emplace_back(item->PairMatchItemType, 1);
    } else {
      ++it->second;
    }
  }
  // Stable, so that on equal counts the kind seen first wins. A row of A, B, B, A, C gives A 2, B
  // 2, C 1, and the hint works on A.
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return counts;
}

// Judges the room in the row only. Whether the pile has the needed items shows up in
// MergePairMatchItemsViaHint, which may still report false.
bool PairMatchController::IsHintAvailableForUse() const {
  const std::size_t empty = GetEmptyMatchTiles().size();
  if (empty == 0) return false;
  if (empty >= 2) return true;
  const auto ranking = GetSortedPairMatchItemTypesByCountDict(GetAllMatchTiles());
  // With one free tile, a single item must complete a set: for sets of 3, two of one kind have to
  // stand in the row already.
  return !ranking.empty() && ranking.front().second >= _pairItemCount - 1;
}

// First chooses the items, then takes them. Each early return lies in the choosing part, before
// any item or tile has been touched, and leaves mergeStatus false.
void PairMatchController::MergePairMatchItemsViaHint(bool& mergeStatus) {
  mergeStatus = false;
  std::vector<PairMatchItem*> fetched;  // highlighted and released into the row, in this order
  std::vector<PairMatchItem*> collidersOff;

  const std::vector<MatchTile*> tiles = GetAllMatchTiles();
  const auto ranking = GetSortedPairMatchItemTypesByCountDict(tiles);
  // An empty row: a random item sets the kind and two more of it are searched for. Already chosen
  // items are passed as exceptions, so none is picked twice.
  if (ranking.empty()) {
    const std::vector<PairMatchItem*> pile = GetInstantiatedPairMatchItemList();
    if (pile.empty()) return;
    PairMatchItem* r = pile[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pile.size())))];
    PairMatchItem* i1 = FindFirstItemOfType(r->PairMatchItemType, {r});
    if (i1 == nullptr) return;
    PairMatchItem* i2 = FindFirstItemOfType(r->PairMatchItemType, {r, i1});
    if (i2 == nullptr) return;
    fetched = {r, i1, i2};
    collidersOff = fetched;
  } else {
    const PairMatchItemTypes type = ranking.front().first;
    const int count = ranking.front().second;
    std::vector<PairMatchItem*> holders;
    for (MatchTile* tile : tiles) {
      PairMatchItem* held = tile->GetHoldingPairMatchItem();
      if (held != nullptr && held->PairMatchItemType == type) holders.push_back(held);
    }
    // A kind that already fills a set needs no further item.
    if (count >= _pairItemCount || holders.empty()) return;
    if (count == 2 && holders.size() >= 2) {
      // Both holders are excluded because they are still on the list being searched; otherwise the
      // hint could fetch an item that is in the row.
      PairMatchItem* p = FindFirstItemOfType(type, {holders[0], holders[1]});
      if (p == nullptr) return;
      fetched = {p};
      collidersOff = {holders[0], holders[1], p};
    } else {
      // One item stands in the row, so both fetched ones need a free tile.
      if (GetEmptyMatchTiles().size() < 2) return;
      PairMatchItem* h = holders[0];
      PairMatchItem* p1 = FindFirstItemOfType(type, {h});
      if (p1 == nullptr) return;
      PairMatchItem* p2 = FindFirstItemOfType(type, {h, p1});
      if (p2 == nullptr) return;
      fetched = {p1, p2};
      collidersOff = {h, p1, p2};
    }
  }

  // Detection finds items by their colliders, so switching these off keeps a finger from picking
  // the chosen items up while the hint is running.
  for (PairMatchItem* item : collidersOff) item->SetColliderStatus(false);
  for (PairMatchItem* item : fetched) {
    // The finger no longer owns an item the hint takes.
    if (_highlightedPairMatchItem.Get() == item) _highlightedPairMatchItem = nullptr;
    ShowHighlightPairMatchItem(item);
  }
  bool anyAccepted = false;
  // Each release changes the tiles immediately, so the next one is planned on the new row. With
  // one A standing, the first fetched A makes two and the second makes three and merges. Their
  // animations all wait for the same delay.
  for (PairMatchItem* item : fetched) {
    if (ReleasePairMatchItem(item, _hintAnimationDelay)) {
      anyAccepted = true;
    } else {
      // Refused (the row filled up meanwhile): back onto the pile, tappable again.
      item->SetColliderStatus(true);
      HideHighlightPairMatchItem(item);
    }
  }
  // Every collider switched off belongs to an item now in the row, or is back on.
  for (PairMatchItem* item : collidersOff) {
    if (!IsInWaitingList(item)) item->SetColliderStatus(true);
  }
  // Nothing taken into the row: the power-up is not spent.
  mergeStatus = anyAccepted;
}

// Gives each loose item a random velocity, drawn separately per axis from its own range. Items of
// the finger or the row are left out.
void PairMatchController::ShufflePairMatchItemsViaHint(bool& shuffleStatus) {
  for (std::size_t i = _instantiatedPairMatchItemList.size(); i-- > 0;) {
    PairMatchItem* item = _instantiatedPairMatchItemList[i].Get();
    if (item == nullptr || IsOwnedByFingerOrRow(item)) continue;
    const float x = engine::Random::Range(_pairMatchItemShuffleVelocityMinX, _pairMatchItemShuffleVelocityMaxX);
    const float y = engine::Random::Range(_pairMatchItemShuffleVelocityMinY, _pairMatchItemShuffleVelocityMaxY);
    const float z = engine::Random::Range(_pairMatchItemShuffleVelocityMinZ, _pairMatchItemShuffleVelocityMaxZ);
    item->SetVelocity({x, y, z});
  }
  // Reports success even when no item was there to move.
  shuffleStatus = true;
}

// Empties the row back onto the pile. The items never left _instantiatedPairMatchItemList, so they
// take part in the match again, and neither counter changes.
void PairMatchController::ThrowAllPairMatchItemsOnMatchTiles() {
  std::vector<engine::Ref<PairMatchItem>> thrown;
  const std::vector<MatchTile*> tiles = GetAllMatchTiles();
  for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
    MatchTile* tile = *it;
    PairMatchItem* item = tile->GetHoldingPairMatchItem();
    if (item == nullptr) continue;
    // Cleared before the test for repeats, so an item entered on two tiles frees both but is
    // thrown only once.
    tile->HoldingPairMatchItem = nullptr;
    if (Contains(thrown, static_cast<const PairMatchItem*>(item))) continue;
    thrown.emplace_back(item);
    // Stops a flight or slide that would otherwise pull the item back to its tile.
    item->StopAllSequences(true);
    item->EnterThrownBackState();
    const float y = engine::Random::Range(_pairMatchItemDenyForceMinY, _pairMatchItemDenyForceMaxY);
    const float z = engine::Random::Range(_pairMatchItemDenyForceMinZ, _pairMatchItemDenyForceMaxZ);
    // No sideways push; the height and depth are random, so the items do not all land on one spot.
    item->AddForce({0.0f, y, z}, engine::ForceMode::Impulse);
    engine::Tween::Scale(item->GetTransform(), item->InitialScale, _throwBackScaleDuration)
        .SetEase(engine::Ease::OutQuad);
    // Off the waiting list, the item counts as loose again for shuffles and hints.
    RemoveFromList(_waitingPairMatchItemList, item);
  }
  VexoActionExtension::SafeInvoke(OnThrowAllPairMatchItemsOnMatchTiles);
  StartCoroutine(DeactivateThrownPairMatchItemsRoutine(std::move(thrown)));
}

engine::Routine PairMatchController::DeactivateThrownPairMatchItemsRoutine(
    std::vector<engine::Ref<PairMatchItem>> thrownItems) {
  // The list is held by the coroutine itself, as references, because items may be destroyed during
  // the wait; those are then skipped.
  co_await engine::WaitForSeconds{_throwBackDeactivateDelay};
  for (const auto& ref : thrownItems) {
    if (PairMatchItem* item = ref.Get(); item != nullptr && item->IsActivated()) item->DeactivatePairMatchItem();
  }
}

// Takes whole sets out of the match and hands them to the caller without destroying them. Seven
// items of one kind and a pairCount of 3 give two rounds of three; the last item cannot form a
// set, so six are returned with a warning.
std::vector<PairMatchItem*> PairMatchController::GetRandomPairMatchItemsWithTripletsAndRemoveFromList(int pairCount) {
  std::vector<PairMatchItem*> result;
  for (int round = 0; round < pairCount; ++round) {
    // Candidates: items on the pile whose type still has a whole triple there.
    std::map<PairMatchItemTypes, int> countByType;
    std::vector<PairMatchItem*> pile;
    for (const auto& ref : _instantiatedPairMatchItemList) {
      PairMatchItem* item = ref.Get();
      // Items standing in the row stay there; only the pile is drawn on. It is collected anew in
      // each round, because the previous round has removed items.
      if (item == nullptr || IsInWaitingList(item)) continue;
      pile.push_back(item);
      ++countByType[item->PairMatchItemType];
    }
    std::vector<PairMatchItem*> candidates;
    for (PairMatchItem* item : pile) {
      // The draw is made among items, not kinds, so a kind with six items is twice as likely as
      // one with three.
      if (countByType[item->PairMatchItemType] >= _pairItemCount) candidates.push_back(item);
    }
    if (candidates.empty()) {
      engine::Debug::LogWarning("PairMatchController: only " + std::to_string(round) + " of " +
                                std::to_string(pairCount) + " asked triples are on the pile");
      break;
    }
    PairMatchItem* r =
        candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // The drawn item comes first, followed by others of its kind in pile order until the set is
    // full.
    std::vector<PairMatchItem*> triple{r};
    for (PairMatchItem* item : pile) {
      if (static_cast<int>(triple.size()) >= _pairItemCount) break;
      if (item != r && item->PairMatchItemType == r->PairMatchItemType) triple.push_back(item);
    }
    for (PairMatchItem* item : triple) {
      result.push_back(item);
      RemoveFromList(_instantiatedPairMatchItemList, item);
    }
    // Both counters drop together, since no merge animation follows that would lower the second
    // one later.
    --_remainingPairCountOnMatchStart;
    --_remainingPairCountOnMatchComplete;
  }
  return result;
}

}  // namespace orvane
