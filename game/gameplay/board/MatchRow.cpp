#include "game/gameplay/board/MatchRow.h"

#include <algorithm>
#include <utility>

namespace orvane {

MatchRow::MatchRow(std::vector<Tile> tiles, int pairItemCount)
    : _tiles(std::move(tiles)), _pairItemCount(pairItemCount) {
  std::stable_sort(_tiles.begin(), _tiles.end(),
                   [](const Tile& a, const Tile& b) { return a.matchTileId < b.matchTileId; });
  _tiles.erase(std::unique(_tiles.begin(), _tiles.end(),
                           [](const Tile& a, const Tile& b) { return a.matchTileId == b.matchTileId; }),
               _tiles.end());
}

bool MatchRow::IsThereAnyEmptyMatchTile() const {
  return std::any_of(_tiles.begin(), _tiles.end(), [](const Tile& tile) { return !tile.pairMatchItemType; });
}

std::optional<int> MatchRow::GetAppropriateMatchTileToPreview(PairMatchItemTypes pairMatchItemType) const {
  const Tile* lastOfType = nullptr;
  const Tile* firstEmpty = nullptr;
  for (const Tile& tile : _tiles) {
    if (!tile.pairMatchItemType) {
      if (firstEmpty == nullptr) firstEmpty = &tile;
    } else if (*tile.pairMatchItemType == pairMatchItemType) {
      lastOfType = &tile;
    }
  }
  if (lastOfType != nullptr) {
    const Tile* next = Find(lastOfType->matchTileId + 1);
    return next != nullptr ? std::optional<int>(next->matchTileId) : std::nullopt;
  }
  return firstEmpty != nullptr ? std::optional<int>(firstEmpty->matchTileId) : std::nullopt;
}

MatchRow::Plan MatchRow::Place(PairMatchItemTypes pairMatchItemType) {
  Plan plan;
  const std::optional<int> target = GetAppropriateMatchTileToPreview(pairMatchItemType);
  if (!target || !IsThereAnyEmptyMatchTile()) return plan;
  // The shift moves every item from the target on one tile right. With the last tile taken, that
  // lands on the last item unless the tile before it is empty and not in the way.
  const Tile& last = _tiles.back();
  if (last.pairMatchItemType) {
    if (last.matchTileId == *target) return plan;
    const Tile* beforeLast = Find(last.matchTileId - 1);
    if (beforeLast != nullptr && beforeLast->pairMatchItemType && beforeLast->matchTileId >= *target) return plan;
  }
  plan.accepted = true;
  plan.matchTileId = *target;

  // Shift right from the target tile.
  for (std::size_t i = _tiles.size(); i-- > 0;) {
    Tile& tile = _tiles[i];
    if (tile.matchTileId < *target || !tile.pairMatchItemType) continue;
    MoveItem(tile, tile.matchTileId + 1, plan.shiftMoves);
  }

  Find(*target)->pairMatchItemType = pairMatchItemType;

  // Merge: every tile of the type, once there are enough of them.
  std::vector<Tile*> sameType;
  for (Tile& tile : _tiles) {
    if (tile.pairMatchItemType == pairMatchItemType) sameType.push_back(&tile);
  }
  if (static_cast<int>(sameType.size()) < _pairItemCount) return plan;
  const int leftmostMergedId = sameType.front()->matchTileId;
  for (auto it = sameType.rbegin(); it != sameType.rend(); ++it) {
    (*it)->pairMatchItemType.reset();
    plan.mergeMatchTileIds.push_back((*it)->matchTileId);
  }

  // Close the gap: the items from the merged tiles on move left by the distance between the
  // leftmost merged tile and the first of them.
  std::optional<int> d;
  for (Tile& tile : _tiles) {
    if (tile.matchTileId < leftmostMergedId || !tile.pairMatchItemType) continue;
    if (!d) d = leftmostMergedId - tile.matchTileId;
    if (*d == 0) continue;
    const Tile* destination = Find(tile.matchTileId + *d);
    if (destination == nullptr || destination->pairMatchItemType) continue;
    MoveItem(tile, tile.matchTileId + *d, plan.gapMoves);
  }
  return plan;
}

const MatchRow::Tile* MatchRow::Find(int matchTileId) const {
  auto it = std::lower_bound(_tiles.begin(), _tiles.end(), matchTileId,
                             [](const Tile& tile, int id) { return tile.matchTileId < id; });
  return it != _tiles.end() && it->matchTileId == matchTileId ? &*it : nullptr;
}

void MatchRow::MoveItem(Tile& from, int toMatchTileId, std::vector<Move>& moves) {
  Tile* to = Find(toMatchTileId);
  if (to == nullptr) return;
  to->pairMatchItemType = from.pairMatchItemType;
  from.pairMatchItemType.reset();
  moves.push_back({from.matchTileId, toMatchTileId});
}

}  // namespace orvane
