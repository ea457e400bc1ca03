#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/InputController.h"
#include "game/gameplay/board/MatchPoint.h"
#include "game/gameplay/board/MatchRow.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairMatchItem.h"

namespace orvane {

class ConfigController;
class GamePlaySceneController;
class UserController;

// The board of a level. It finds the item under the player's finger and highlights it, takes a
// released item into the row of match tiles (choosing its tile, shifting the row, merging three of
// a type), and reports the course of play through its events. The row's rules are MatchRow's: at
// each release the board asks it for a plan and applies that to the tiles at once, when the finger
// is lifted; the row's animations (MatchPoint) follow behind, and several placements may be
// animating at the same time. Listeners of OnPairItemMatchStarted see the row with the placed item
// and the triple still in it.
//
// Its other duties: fitting the board, its walls and the row to the screen, bringing stray items
// back to the centre, narrowing the side walls near the end of a level, the hint and shuffle
// power-ups, throwing the row back onto the pile, and lifting whole triples off the pile.
//
// Life cycle (driven by the level course): PreparePairMatchGameArea, the items are created,
// PreparePairMatch, StartPairMatch; StopPairMatch at the end of the level or before a revive,
// StartPairMatch after a revive; DestroyPairMatch before the next level in the same scene.
// Its scene builder hands over the scene references before the component wakes.
class PairMatchController : public engine::Component {
 public:
  // What the scene gives the board. Every reference may be absent; what needs it then does
  // nothing.
  struct SceneReferences {
    // The level course of the scene.
    engine::Ref<GamePlaySceneController> _gamePlaySceneController;
    engine::Ref<engine::Camera> _gameCamera;
    // The touch reader whose followed touch the board looks under.
    engine::Ref<InputController> _inputController;
    // The rows of 7, 5 and 6 tiles; one is used, chosen by configuration.
    engine::Ref<MatchPoint> _matchPoint;
    engine::Ref<MatchPoint> _matchPoint5;
    engine::Ref<MatchPoint> _matchPoint6;
    // Pool template (prefab name) of the merge particle, played on the game camera's canvas plane.
    std::string _mergeParticlePrefab;
    engine::Ref<engine::RectTransform> _safeAreaRectTransform;
    engine::Ref<engine::Transform> _ceilBorderTransform;
    engine::Ref<engine::Transform> _groundBorderTransform;
    engine::Ref<engine::Transform> _leftBorderTransform;
    engine::Ref<engine::Transform> _rightBorderTransform;
    engine::Ref<engine::Transform> _topBorderTransform;
    engine::Ref<engine::Transform> _bottomBorderTransform;
    engine::Ref<engine::Transform> _bottomLeftPowerUpBlockerTransform;
    engine::Ref<engine::Transform> _bottomRightPowerUpBlockerTransform;
  };

  // Events of the course of play (no arguments unless said).
  engine::Event<> OnPairMatchPrepared;
  engine::Event<> OnPairMatchStarted;
  // The row became full at the end of a flight: the level is lost.
  engine::Event<> OnAllMatchTilesMaxed;
  engine::Event<> OnThrowAllPairMatchItemsOnMatchTiles;
  engine::Event<> OnPairMatchItemHighlighted;
  engine::Event<> OnPairMatchItemSelected;
  engine::Event<> OnPairItemPreviewStarted;
  engine::Event<> OnPairItemPreviewCompleted;
  // (triples whose merge animation has not finished, world position of the merge)
  engine::Event<int, engine::Vec3> OnPairItemMergeStarted;
  engine::Event<int, engine::Vec3> OnPairItemMergeCompleted;
  // (triples left): at the release that completes a triple, and when its gap has closed.
  engine::Event<int> OnPairItemMatchStarted;
  engine::Event<int> OnPairItemMatchCompleted;

  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Life cycle.
  void PreparePairMatchGameArea(int levelId);
  void PreparePairMatch(int levelId, const std::vector<PairMatchItem*>& instantiatedPairMatchItemList);
  void StartPairMatch();
  // Ends the match; an item under a resting finger goes back to the pile, untaken.
  void StopPairMatch();
  void DestroyPairMatch();

  // Touch (forwarded by the level course while no popup is open).
  void StartDetectPairMatchItem();
  void OnDetectPairMatchItem();
  void StopDetectPairMatchItem();

  // Queries over the row in use, in row order.
  std::vector<MatchTile*> GetAllMatchTiles() const;
  std::vector<MatchTile*> GetHoldingMatchTiles() const;
  std::vector<MatchTile*> GetEmptyMatchTiles() const;
  bool IsThereAnyEmptyMatchTile() const;
  // The level's items still in play (pile and row), destroyed ones left out.
  std::vector<PairMatchItem*> GetInstantiatedPairMatchItemList() const;
  MatchPoint* GetCurrentMatchPoint() const { return _currentMatchPoint.Get(); }
  PairMatchItem* GetHighlightedPairMatchItem() const { return _highlightedPairMatchItem.Get(); }
  PairMatchItem* GetSelectedPairMatchItem() const { return _selectedPairMatchItem.Get(); }
  bool IsPairMatchActive() const { return _isPairMatchActive; }
  int GetRemainingPairCountOnMatchStart() const { return _remainingPairCountOnMatchStart; }
  int GetRemainingPairCountOnMatchComplete() const { return _remainingPairCountOnMatchComplete; }

  // Puts a saved item back into the tile `matchTileId` without events or merge check; an unknown
  // tile or an absent item does nothing.
  void AssignPairMatchItemToMatchTileFromGivenId(PairMatchItem* pairMatchItem, int matchTileId);

  // Board bounds and walls.
  engine::Vec3 GetLeftBorderPosition() const;
  engine::Vec3 GetRightBorderPosition() const;
  engine::Vec3 GetTopBorderPosition() const;
  engine::Vec3 GetCenterBorderPosition() const { return _boardBounds.centerBorderPos; }
  float GetGameAreaWidth() const { return _boardBounds.gameAreaWidth; }
  float GetGameAreaHeight() const { return _boardBounds.gameAreaHeight; }
  float GetLeftBorder() const { return _boardBounds.leftBorder; }
  float GetRightBorder() const { return _boardBounds.rightBorder; }
  float GetTopBorder() const { return _boardBounds.topBorder; }
  float GetBottomBorder() const { return _boardBounds.bottomBorder; }
  // The side walls close in by 0.6 each over 12 s; a call while they move does nothing.
  void StartBorderNarrowSequence(float delay, std::function<void()> onBorderNarrowSequenceComplete);

  // Power-ups. The hint completes a triple by itself; it fails without side effects when the
  // needed items cannot be found.
  bool IsHintAvailableForUse() const;
  void MergePairMatchItemsViaHint(bool& mergeStatus);
  // Throws the pile (not the row, not the item under the finger) up in the air.
  void ShufflePairMatchItemsViaHint(bool& shuffleStatus);
  // Empties the row onto the pile (revive after a full row).
  void ThrowAllPairMatchItemsOnMatchTiles();
  // Takes up to `pairCount` whole triples off the level list (only triples that exist) and lowers
  // both counters by the number taken; the caller animates and destroys the items.
  std::vector<PairMatchItem*> GetRandomPairMatchItemsWithTripletsAndRemoveFromList(int pairCount);

  // The type ranking of the hint: types of the items in `matchTiles` by count, highest first;
  // equal counts keep their first appearance from the left.
  static std::vector<std::pair<PairMatchItemTypes, int>> GetSortedPairMatchItemTypesByCountDict(
      const std::vector<MatchTile*>& matchTiles);

 private:
  // One accepted release, kept until its animation chain ends. Each list runs right to left.
  struct Placement {
    engine::Ref<PairMatchItem> pairMatchItem;
    engine::Ref<MatchTile> matchTile;
    engine::Ref<PairMatchItem> referencePairMatchItem;
    // The merged items and the tiles they left; empty without a merge.
    std::vector<MatchTileMove> mergeMoves;
    // Every held item of the row and its tile after the shift, when something shifted.
    std::vector<MatchTileMove> shiftPreviewMoves;
    // Every held item of the row and its tile after the gap closed, when something moved.
    std::vector<MatchTileMove> shiftMergeMoves;
    engine::Vec3 mergePosition{0};
  };

  static constexpr int _pairMatchItemLayerMask = GameplayBoardLayout::kPairMatchItemLayerMask;
  static constexpr int _blockLayerMask = GameplayBoardLayout::kBlockLayerMask;
  static constexpr float _detectDistance = GameplayBoardLayout::kDetectDistance;
  static constexpr float _detectSphereRadius = GameplayBoardLayout::kDetectSphereRadius;
  static constexpr float _hintAnimationDelay = 0.2f;
  static constexpr float _strayCheckInterval = 1.0f;
  static constexpr float _mergeParticleLifeTime = 1.4f;
  static constexpr engine::Vec3 _mergeParticleEulerAngles{62.0f, 0.0f, 45.0f};

  static constexpr float _borderNarrowDistance = 0.6f;
  static constexpr float _borderNarrowDuration = 12.0f;
  static constexpr float _pairMatchItemShuffleVelocityMinX = 0.0f, _pairMatchItemShuffleVelocityMaxX = 0.0f;
  static constexpr float _pairMatchItemShuffleVelocityMinY = 8.0f, _pairMatchItemShuffleVelocityMaxY = 16.0f;
  static constexpr float _pairMatchItemShuffleVelocityMinZ = 0.0f, _pairMatchItemShuffleVelocityMaxZ = 0.0f;
  static constexpr float _pairMatchItemDenyForceMinY = 9.0f, _pairMatchItemDenyForceMaxY = 10.0f;
  static constexpr float _pairMatchItemDenyForceMinZ = 10.0f, _pairMatchItemDenyForceMaxZ = 12.0f;
  static constexpr float _throwBackScaleDuration = 0.8f;
  static constexpr float _throwBackDeactivateDelay = 1.0f;

  PairMatchItem* DetectPairMatchItem() const;
  void ShowHighlightPairMatchItem(PairMatchItem* pairMatchItem);
  void HideHighlightPairMatchItem(PairMatchItem* pairMatchItem);
  // The release rule: target tile, acceptance, selection and placement. False when refused.
  bool ReleasePairMatchItem(PairMatchItem* pairMatchItem, float animationDelay);
  void SelectPairMatchItem(PairMatchItem* pairMatchItem);
  // Applies an accepted plan of the row rules to the tiles at once and starts its animations.
  void PlacePairMatchItemToMatchTile(PairMatchItem* pairMatchItem, const MatchRow::Plan& plan, float animationDelay);
  engine::Routine PlacementAnimationRoutine(std::shared_ptr<Placement> placement, float animationDelay);
  void OnPreviewCompleted(const std::shared_ptr<Placement>& placement);
  void MergePairMatchItems(const std::shared_ptr<Placement>& placement);
  void OnMergeSlideCompleted(const std::shared_ptr<Placement>& placement);
  void PlayMergeParticle(const engine::Vec3& mergePosition);
  void RestartRotateSequence();

  void CalculateGameAreaBoundsAsCameraSize();
  void ArrangeAppropriateBounds();
  void CheckPairMatchItemsPosition();
  engine::Routine DeactivateThrownPairMatchItemsRoutine(std::vector<engine::Ref<PairMatchItem>> thrownItems);

  MatchTile* GetMatchTile(int matchTileId) const;
  // The row in use as the row rules see it.
  MatchRow GetMatchRow() const;
  void MoveHoldingPairMatchItem(const MatchRow::Move& move);
  // Every tile that holds an item, with its item, right to left.
  std::vector<MatchTileMove> GetHoldingMatchTileMoves() const;
  bool IsInWaitingList(const PairMatchItem* pairMatchItem) const;
  bool IsOwnedByFingerOrRow(const PairMatchItem* pairMatchItem) const;
  void RemoveFromList(std::vector<engine::Ref<PairMatchItem>>& list, const PairMatchItem* pairMatchItem);
  // The first item of `type` in the level list that is none of `except`.
  PairMatchItem* FindFirstItemOfType(PairMatchItemTypes type, const std::vector<const PairMatchItem*>& except) const;

  engine::Ref<ConfigController> _configController;
  engine::Ref<UserController> _userController;

  SceneReferences _sceneReferences;

  engine::Ref<MatchPoint> _currentMatchPoint;
  // Every tile of the row in use by id; iteration is row order.
  std::map<int, engine::Ref<MatchTile>> _matchTilesDict;

  bool _isPairMatchActive = false;
  bool _isPairMatchItemDetecting = false;
  engine::Ref<PairMatchItem> _highlightedPairMatchItem;
  engine::Ref<PairMatchItem> _selectedPairMatchItem;
  std::vector<engine::Ref<PairMatchItem>> _waitingPairMatchItemList;
  std::vector<engine::Ref<PairMatchItem>> _instantiatedPairMatchItemList;
  int _remainingPairCountOnMatchStart = 0;
  int _remainingPairCountOnMatchComplete = 0;
  int _pairItemCount = GameplayBoardLayout::kPairItemCount;

  engine::Vec3 _cameraCenterPos{0};
  engine::Vec3 _cameraTopRightPos{0};
  engine::Vec3 _cameraBottomLeftPos{0};
  float _ceilBorder = 0;
  float _groundBorder = 0;
  BoardBounds _boardBounds;
  float _safeAreaBottomMultiplier = 0;
  double _lastCheckPairMatchItemsPositionTime = 0;
  engine::Sequence _borderNarrowSequence;
};

}  // namespace orvane
