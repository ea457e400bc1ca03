#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/rankings/RankingController.h"
#include "game/rankings/RankingRecords.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace orvane {

class LeaderboardItem;
class UserController;

// The player's total score as the older screens store it for the rank-up badge: the stored value
// is 32-bit, so a larger total is held at the bound.
std::int32_t LeaderboardTotalScore(const UserController& user);

// The one list of the older ranking screens (the leaderboard popup's panel and the older menu
// page): a board set by key ("global", "local"), the world or the country board of it drawn as
// rows from a template with a separator before the 11th row, the two tab buttons, the player's
// flag, the preloader and the warning. The screen that holds it owns its references and decides
// when to fill it; this class keeps no controller and reads the profile only when it draws.
class RankingBoard {
 public:
  struct SceneReferences {
    // Prefab names.
    std::string _rankingItemPrefab;
    std::string _rankingSeperatorPrefab;
    engine::Ref<engine::ScrollRect> _rankingScrollView;
    engine::Ref<engine::RectTransform> _rankingContainer;
    engine::Ref<engine::Image> _globalButtonImage;
    engine::Ref<engine::Image> _localButtonImage;
    engine::Color _selectedColor = engine::Color::FromBytes(78, 168, 168, 255);
    engine::Color _unSelectedColor = engine::Color::FromBytes(81, 81, 81, 255);
    engine::Ref<engine::Image> _localFlagImage;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::GameObject> _warning;
  };
  using Boards = std::map<std::string, std::vector<BasicRanking>>;

  // Rows before the separator.
  static constexpr std::size_t kRowsBeforeSeparator = 10;

  // Reads the owner's references, which outlive it, at each use.
  explicit RankingBoard(const SceneReferences& references) : _sceneReferences(references) {}
  RankingBoard(const RankingBoard&) = delete;
  RankingBoard& operator=(const RankingBoard&) = delete;

  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Fills the board: the old rows and separator go, a row per entry in list order (the separator
  // first before the 11th; an object without a LeaderboardItem is skipped), the own row (the
  // profile's user id) with the profile's nickname; then the list scrolls to the top. Returns the
  // own row, or null.
  LeaderboardItem* InitializeRanking(const std::vector<BasicRanking>& rankings);
  // The tab step: nothing for the current title; otherwise the title is kept, the buttons take
  // their colours and, with a board set present, the title's board is drawn (the own row returned).
  LeaderboardItem* OnRankingTabButtonClicked(RankingTitles rankingType);
  // Takes the player boards of an answer as the board set, each row as a BasicRanking.
  void TakeBoards(const RankingController::PlayerBoards& boards);
  // The board of the current title, when a set is present (an absent key is an empty board).
  LeaderboardItem* FillCurrentBoard();
  bool HasBoards() const { return _allRankings.has_value(); }

  void SetFlag(const std::string& sprite);
  void SetPreloader(bool shown);
  void SetWarning(bool shown);
  void SetList(bool shown);
  // Rows and separator destroyed.
  void DestroyRankingItems();

  RankingTitles CurrentRankingTitle() const { return _currentRankingTitle; }
  std::size_t RowCount() const;
  LeaderboardItem* RowAt(std::size_t index) const;
  engine::GameObject* Separator() const { return _instantiatedRankingSeperator.Get(); }
  const std::optional<Boards>& AllRankings() const { return _allRankings; }

 private:
  const SceneReferences& _sceneReferences;
  // No title before the first tab step.
  RankingTitles _currentRankingTitle = static_cast<RankingTitles>(0);
  std::vector<engine::Ref<engine::GameObject>> _instantiatedRankingItems;
  engine::Ref<engine::GameObject> _instantiatedRankingSeperator;
  // Absent until an answer brought a set.
  std::optional<Boards> _allRankings;
};

}  // namespace orvane
