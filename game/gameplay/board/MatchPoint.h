#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairMatchItem.h"

namespace orvane {

// An item of the row and one of its tiles: the tile it slides to in a shift, or the tile it left
// in a merge.
struct MatchTileMove {
  engine::Ref<PairMatchItem> pairMatchItem;
  engine::Ref<MatchTile> matchTile;
};

// The row of match tiles at the bottom of the board. It owns the tiles and plays every animation
// of the row: an item's flight into its tile, the sideways shifts, the slide of a merging triple,
// its shrink, and the endless spin of the held items. It decides nothing: the match controller
// picks the tiles and writes their held items, then asks the row to animate.
//
// Every Start... call keeps its new sequence without stopping an earlier one of the same kind, so
// several flights can overlap; the stop calls reach only the latest of each kind. Completion
// callbacks are optional. All tweens run in scaled time.
class MatchPoint : public engine::Component {
 public:
  // Set by the scene: the parent of the tiles (scaled to the game area's width) and the tiles in
  // row order, left to right.
  struct SceneReferences {
    engine::Ref<engine::Transform> _matchTileParentTransform;
    std::vector<engine::Ref<MatchTile>> _matchTiles;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }
  // Shows the combo bar that belongs to this row (set by the scene that owns the bar).
  void SetShowComboBarAction(std::function<void()> showComboBar);

  // A new list of the tiles in row order (destroyed tiles left out).
  std::vector<MatchTile*> GetMatchTiles() const;

  // Scales the tile parent to the game area's width; from level 3 on shows the combo bar.
  void PrepareMatchPointGameArea(int levelId, float gameAreaWidth, float gameAreaHeight);
  // Stops every animation; a row restored with held items starts spinning at once.
  void PrepareMatchPoint(int levelId, float gameAreaWidth, float gameAreaHeight);
  // Stops every animation (without completing them).
  void DestroyMatchPoint();
  void StopAllSequences(bool completeSequence);
  void StopRotateSequence(bool completeSequence);

  // The flight of `pairMatchItem` into `matchTile` (0.28 s): it moves to the tile's preview point,
  // shrinks to 0.6 × its initial scale and turns to face like `referencePairMatchItem` (or to
  // (0, 180, 0) without one).
  void StartPreviewSequence(PairMatchItem* pairMatchItem, PairMatchItem* referencePairMatchItem, MatchTile* matchTile,
                            float delay, std::function<void()> onPreviewSequenceComplete);
  // Each item slides along X to the preview point of its tile (0.2 s); a move whose item or tile
  // is gone is skipped.
  void StartShiftPreviewSequence(const std::vector<MatchTileMove>& shiftMoves, float delay,
                                 std::function<void()> onShiftPreviewSequenceComplete);
  // The same after a merge (0.1 s), also skipping a move whose tile no longer holds its item (a
  // later placement has moved it on).
  void StartShiftMergeSequence(const std::vector<MatchTileMove>& shiftMoves, float delay,
                               std::function<void()> onShiftMergeSequenceComplete);
  // The merging items slide together to the X of `mergePosition` (0.2 s, drawing back first).
  void StartMergeSequence(const std::vector<MatchTileMove>& mergeMoves, const engine::Vec3& mergePosition, float delay,
                          std::function<void()> onMergeSequenceComplete);
  // The items shrink to nothing (0.1 s); the caller destroys them on completion.
  void StartHideSequence(const std::vector<MatchTileMove>& mergeMoves, float delay,
                         std::function<void()> onHideSequenceComplete);
  // Every held item turns about its own Y axis once per 6.4 s, for ever. Does not stop an earlier
  // spin: stop it first.
  void StartRotateSequence();

  // Whether the latest spin is still running.
  bool IsRotating() const;

 private:
  static constexpr float _matchTileParentTransformScaleMultiplier = GameplayBoardLayout::kTileParentWidth;
  static constexpr engine::Vec3 _pairMatchItemResetAngle{0.0f, 180.0f, 0.0f};
  static constexpr engine::Vec3 _pairMatchItemRotateAngle{0.0f, 360.0f, 0.0f};
  static constexpr float _previewDuration = 0.28f;
  static constexpr float _previewScaleMultiplier = 0.6f;
  static constexpr float _shiftPreviewDuration = 0.2f;
  static constexpr float _shiftMergeDuration = 0.1f;
  static constexpr float _mergeDuration = 0.2f;
  static constexpr float _hideDuration = 0.1f;
  static constexpr engine::Vec3 _hideScale{0.01f, 0.01f, 0.01f};
  static constexpr float _rotateDuration = 6.4f;

  engine::Sequence BuildShiftSequence(const std::vector<MatchTileMove>& shiftMoves, float delay, float duration,
                                      bool onlyStillHeld, std::function<void()> onComplete);

  SceneReferences _sceneReferences;
  std::function<void()> _showComboBar;
  engine::Sequence _previewSequence;
  engine::Sequence _shiftPreviewSequence;
  engine::Sequence _shiftMergeSequence;
  engine::Sequence _mergeSequence;
  engine::Sequence _hideSequence;
  engine::Sequence _rotateSequence;
};

}  // namespace orvane
