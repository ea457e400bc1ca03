#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "game/profile/PairMatchItemTypes.h"

namespace orvane {

// The rules of the row of match tiles, on the row seen as tile → item type. It decides where a
// released item goes and what that does to the row; it holds item types only, no scene objects
// and no animations: the match controller builds one from its tiles at each release, applies the plan that Place
// returns to the tiles' held items, and hands the moves to the row's animations.
//
// The rules: an item goes directly after the last item of its type, or into the first empty tile
// when its type is not in the row; the items from that tile on shift one tile right; as soon as
// `pairItemCount` items of one type stand in the row they merge, and the items right of them move
// left to close the gap. So the items of one type always stand side by side. A release is refused
// when the row is full, when the last item of its type stands in the last tile, and (in a row with
// a gap, as a restored save can give) when the shift would land on the item in the last tile.
//
// Tiles are known by their ids; tile n + 1 is the right-hand neighbour of tile n. A move to an id
// the row lacks does not happen: the item stays where it is.
class MatchRow {
 public:
  // One tile: its id and the type of the item it holds (none when empty).
  struct Tile {
    int matchTileId = 0;
    std::optional<PairMatchItemTypes> pairMatchItemType;
  };

  // One item moving from a tile to another.
  struct Move {
    int fromMatchTileId = 0;
    int toMatchTileId = 0;
    bool operator==(const Move&) const = default;
  };

  // What one release does to the row, in the order it is applied.
  struct Plan {
    // False when the release is refused; then nothing else is set and the row is unchanged.
    bool accepted = false;
    // The tile the released item goes to, once the shift has made room.
    int matchTileId = 0;
    // The shift right from the target tile, right to left; applied before the item is placed.
    std::vector<Move> shiftMoves;
    // The tiles whose items merge, right to left (empty without a merge); emptied after placing.
    std::vector<int> mergeMatchTileIds;
    // The moves that close the merge's gap, left to right; applied after the merge.
    std::vector<Move> gapMoves;
    bool operator==(const Plan&) const = default;
  };

  MatchRow() = default;
  // Tiles in any order; they are kept by id. A repeated id keeps the first tile given.
  explicit MatchRow(std::vector<Tile> tiles, int pairItemCount = 3);

  // The tiles in row order (by id), as they stand now.
  const std::vector<Tile>& GetTiles() const { return _tiles; }
  bool IsThereAnyEmptyMatchTile() const;
  // The tile a released item of `pairMatchItemType` goes to: the one after the last item of its
  // type (none when that is the last tile), else the first empty tile (none when the row is full).
  std::optional<int> GetAppropriateMatchTileToPreview(PairMatchItemTypes pairMatchItemType) const;

  // Takes an item of `pairMatchItemType` into the row: the row becomes what it is after the
  // release, and the plan says how it got there. A refused release leaves the row as it was.
  Plan Place(PairMatchItemTypes pairMatchItemType);

 private:
  const Tile* Find(int matchTileId) const;
  Tile* Find(int matchTileId) { return const_cast<Tile*>(std::as_const(*this).Find(matchTileId)); }
  // Moves the item of `from` to `to` when `to` exists, and notes the move.
  void MoveItem(Tile& from, int toMatchTileId, std::vector<Move>& moves);

  std::vector<Tile> _tiles;
  int _pairItemCount = 3;
};

}  // namespace orvane
