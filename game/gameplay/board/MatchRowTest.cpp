/*
 * Checks the row rules through short texts instead of scenes. ParseRow turns a text into a row,
 * Place is called on it, and RowText turns the result back, so a failure prints as two readable
 * rows. The first test compares the whole plan case by case, the second chains releases on one
 * row, and the third covers the constructor's ordering, a different set size and a row without
 * tiles.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/gameplay/board/MatchRow.h"
#include "game/profile/PairMatchItemTypes.h"

using namespace orvane;

namespace {

// ------------------------------------------------------------------------------------------------
// The row rules on their own: rows written one character a tile from tile 1, '.' for an empty tile,
// 'A', 'B', ... for item types; moves written "from>to".

MatchRow ParseRow(const std::string& text) {
  // Letters map to item types by their distance from 'A', so "A.B" gives tile 1 type 0, tile 2
  // nothing and tile 3 type 1. The set size is left at its default of three.
  std::vector<MatchRow::Tile> tiles;
  for (std::size_t i = 0; i < text.size(); ++i) {
    MatchRow::Tile tile{static_cast<int>(i) + 1, std::nullopt};
    if (text[i] != '.') tile.pairMatchItemType = static_cast<PairMatchItemTypes>(text[i] - 'A');
    tiles.push_back(tile);
  }
  return MatchRow(tiles);
}

// The inverse of ParseRow as long as ids run from 1 without holes: ids are not written, so a
// missing one would not show.
std::string RowText(const MatchRow& row) {
  std::string text;
  for (const MatchRow::Tile& tile : row.GetTiles()) {
    text += tile.pairMatchItemType ? static_cast<char>('A' + static_cast<int>(*tile.pairMatchItemType)) : '.';
  }
  return text;
}

// "5>6 4>5" becomes {5, 6}, {4, 5}. The order is kept because plans compare their moves in
// sequence; an empty text gives no moves.
std::vector<MatchRow::Move> ParseMoves(const std::string& text) {
  std::vector<MatchRow::Move> moves;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    const std::size_t arrow = word.find('>');
    moves.push_back({std::stoi(word.substr(0, arrow)), std::stoi(word.substr(arrow + 1))});
  }
  return moves;
}

std::vector<int> ParseIds(const std::string& text) {
  std::vector<int> ids;
  std::istringstream in(text);
  for (int id; in >> id;) ids.push_back(id);
  return ids;
}

// One release and its full outcome. Moves and merged ids are written in the order the plan lists
// them: shifts and merges from right to left, gap moves from left to right.
struct RowCase {
  std::string name;
  std::string row;
  char item;
  int matchTileId;  // 0: refused, the row stays as it was
  std::string shiftMoves;
  std::string mergeMatchTileIds;
  std::string gapMoves;
  std::string rowAfter;
};

TEST(MatchRowTest, PlaceFollowsTheRowRules) {
  // The first case in steps: the new A belongs in tile 3, so C and both Bs shift right; tiles 1 to
  // 3 then merge, the first item left stands in tile 4, and 1 - 4 = -3 moves each remaining item
  // three tiles left.
  const std::vector<RowCase> cases = {
      {"the triple of a seven-tile row closes by three", "AABBC..", 'A', 3, "5>6 4>5 3>4", "3 2 1", "4>1 5>2 6>3",
       "BBC...."},
      {"a new type goes to the first empty tile", "AAB....", 'C', 4, "", "", "", "AABC..."},
      {"into an empty row", ".......", 'A', 1, "", "", "", "A......"},
      {"after the last of its type, shifting the rest", "AB.....", 'A', 2, "2>3", "", "", "AAB...."},
      {"the third of a pair at the end: nothing to close", "BBAA...", 'A', 5, "", "5 4 3", "", "BB....."},
      {"a triple between others", "BAAC...", 'A', 4, "4>5", "4 3 2", "5>2", "BC....."},
      {"a full row refuses a new type", "AABBCCD", 'E', 0, "", "", "", "AABBCCD"},
      {"a full row refuses even a third", "AABBCCD", 'A', 0, "", "", "", "AABBCCD"},
      {"the last of its type in the last tile", "A.....B", 'B', 0, "", "", "", "A.....B"},
      {"a restored row whose shift would land on its last item", "A....BC", 'A', 0, "", "", "", "A....BC"},
      {"a restored row whose shift stops short of its last item", "A..B..C", 'A', 2, "4>5", "", "", "AA..B.C"},
      {"a restored gap closes by the distance to the first item after the triple", "AA.B.C.", 'A', 3, "6>7 4>5",
       "3 2 1", "5>1 7>3", "B.C...."},
  };
  for (const RowCase& c : cases) {
    MatchRow row = ParseRow(c.row);
    const MatchRow::Plan plan = row.Place(static_cast<PairMatchItemTypes>(c.item - 'A'));
    EXPECT_EQ(plan.accepted, c.matchTileId != 0) << c.name;
    // Tile ids start at 1 here and a refused plan keeps its default 0, so the same number serves
    // as the expected id and as the mark of a refusal.
    EXPECT_EQ(plan.matchTileId, c.matchTileId) << c.name;
    EXPECT_EQ(plan.shiftMoves, ParseMoves(c.shiftMoves)) << c.name;
    EXPECT_EQ(plan.mergeMatchTileIds, ParseIds(c.mergeMatchTileIds)) << c.name;
    EXPECT_EQ(plan.gapMoves, ParseMoves(c.gapMoves)) << c.name;
    EXPECT_EQ(RowText(row), c.rowAfter) << c.name;
  }
}

TEST(MatchRowTest, PlacementsBuildOnOneAnother) {
  // Releases in quick succession: each sees the row the one before left.
  MatchRow row = ParseRow(".....");
  // Seven releases fit into five tiles because the fifth and the seventh each complete a triple.
  // The fifth turns "AABC." into "AAABC" and then, once the As are gone, into "BC...".
  const std::vector<std::pair<char, std::string>> steps = {
      {'A', "A...."}, {'B', "AB..."}, {'A', "AAB.."}, {'C', "AABC."}, {'A', "BC..."}, {'B', "BBC.."}, {'B', "C...."}};
  for (const auto& [item, after] : steps) {
    EXPECT_TRUE(row.Place(static_cast<PairMatchItemTypes>(item - 'A')).accepted) << item << " to " << after;
    EXPECT_EQ(RowText(row), after);
  }
}

TEST(MatchRowTest, TilesAreKeptByIdAndTheSetSizeIsGiven) {
  using Types = PairMatchItemTypes;
  // Given out of order with a repeated id: the first tile of an id counts.
  MatchRow row({{3, std::nullopt}, {1, Types::Acorn}, {2, std::nullopt}, {1, Types::Ant}}, 2);
  // Four tiles went in and three remain; the second tile with id 1 was dropped.
  ASSERT_EQ(row.GetTiles().size(), 3u);
  EXPECT_EQ(RowText(row), "A..");
  EXPECT_EQ(row.GetAppropriateMatchTileToPreview(Types::Acorn), 2);
  // Both queries give tile 2 for different reasons: Acorn goes right after its own kind in tile 1,
  // while Airplane is not in the row and takes the first empty tile.
  EXPECT_EQ(row.GetAppropriateMatchTileToPreview(Types::Airplane), 2);
  // Two of a kind merge when the set size is two.
  const MatchRow::Plan plan = row.Place(Types::Acorn);
  EXPECT_EQ(plan.mergeMatchTileIds, (std::vector<int>{2, 1}));
  EXPECT_EQ(RowText(row), "...");
  // A row without tiles has no target, so Place returns the default plan before it looks at the
  // last tile.
  EXPECT_TRUE(MatchRow().Place(Types::Acorn) == MatchRow::Plan{});
}

}  // namespace
