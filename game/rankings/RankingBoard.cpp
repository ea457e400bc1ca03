/*
 * Draws one board of ranking entries at a time into a scroll list and remembers the chosen title.
 * TakeBoards stores a whole set without drawing; FillCurrentBoard then looks up the title's board
 * and hands it to InitializeRanking, which rebuilds every row. A tab step changes the title and
 * goes the same way, so it may come before the data: it then just recolours the buttons, and a
 * later FillCurrentBoard draws. Scene objects are held by references that can be empty, so their
 * pointers are tested at use.
 */
#include "game/rankings/RankingBoard.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardItem.h"

namespace orvane {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
}  // namespace

// Clamping in 64 bits before the cast keeps a large total from wrapping: 3,000,000,000 becomes
// 2,147,483,647, not a negative number.
std::int32_t LeaderboardTotalScore(const UserController& user) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      user.GetUserTotalScore(), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void RankingBoard::DestroyRankingItems() {
  for (const auto& row : _instantiatedRankingItems) {
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  }
  // With the list and the separator reference emptied, a second call finds nothing to destroy.
  _instantiatedRankingItems.clear();
  if (engine::GameObject* separator = _instantiatedRankingSeperator.Get()) engine::Destroy(separator);
  _instantiatedRankingSeperator = {};
}

LeaderboardItem* RankingBoard::InitializeRanking(const std::vector<BasicRanking>& rankings) {
  DestroyRankingItems();
  const SceneReferences& r = _sceneReferences;
  engine::RectTransform* container = r._rankingContainer.Get();
  ControllerManager* registry = ControllerManager::Instance();
  const UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  const std::string userId = user != nullptr ? user->GetUserId() : std::string();
  LeaderboardItem* own = nullptr;
  for (std::size_t i = 0; i < rankings.size(); ++i) {
    // The test counts board entries, not rows made, so the separator stands before entry index 10
    // even if an earlier row failed; a board of 10 entries gets none.
    if (i == kRowsBeforeSeparator) {
      if (engine::GameObject* separator = engine::Resources::Instantiate(r._rankingSeperatorPrefab, container)) {
        separator->SetActive(true);
        _instantiatedRankingSeperator = separator;
      }
    }
    engine::GameObject* go = engine::Resources::Instantiate(r._rankingItemPrefab, container);
    if (go == nullptr) {
      engine::Debug::LogError("Leaderboard: the row template \"" + r._rankingItemPrefab + "\" cannot be made");
      continue;
    }
    auto* item = go->GetComponent<LeaderboardItem>();
    if (item == nullptr) {
      engine::Destroy(go);
      continue;
    }
    const BasicRanking& row = rankings[i];
    const bool isMe = row.UserId == userId;
    const std::string& nickname = isMe && user != nullptr ? user->GetNickname() : row.Nickname;
    item->Init(row.Rank, nickname, row.CountryCode, row.CurrentLevel, row.HighScore, isMe);
    go->SetActive(true);
    // Failed entries are not listed, so a RowAt index can be lower than the entry's index in the
    // board.
    _instantiatedRankingItems.emplace_back(go);
    if (isMe) own = item;
  }
  if (engine::ScrollRect* view = r._rankingScrollView.Get()) {
    // The layout is brought up to date first because the scroll position is a fraction of the
    // content's height; stopping the movement keeps an earlier fling from carrying the list away
    // from the top.
    engine::Canvas::ForceUpdateCanvases();
    view->StopMovement();
    view->SetVerticalNormalizedPosition(1.0f);
  }
  return own;
}

LeaderboardItem* RankingBoard::OnRankingTabButtonClicked(RankingTitles rankingType) {
  // Null also comes back when no set is present or the player is not on the board, so it does not
  // by itself mean the title was unchanged.
  if (rankingType == _currentRankingTitle) return nullptr;
  _currentRankingTitle = rankingType;
  const SceneReferences& r = _sceneReferences;
  const bool global = rankingType == RankingTitles::global;
  if (engine::Image* image = r._globalButtonImage.Get())
    image->SetColor(global ? r._selectedColor : r._unSelectedColor);
  if (engine::Image* image = r._localButtonImage.Get()) image->SetColor(global ? r._unSelectedColor : r._selectedColor);
  return FillCurrentBoard();
}

void RankingBoard::TakeBoards(const RankingController::PlayerBoards& boards) {
  // Built aside and swapped in whole, so boards missing from the new answer do not linger from the
  // old one.
  Boards set;
  for (const auto& [key, players] : boards) {
    std::vector<BasicRanking>& rows = set[key];
    rows.reserve(players.size());
    for (const PlayerDTO& p : players) {
      rows.emplace_back(p.userId, p.nickname, p.countryCode, p.teamId, p.currentLevel, p.highScore, p.rank);
    }
  }
  _allRankings = std::move(set);
}

LeaderboardItem* RankingBoard::FillCurrentBoard() {
  if (!_allRankings) return nullptr;
  // The set is searched by the title's enum name, so its keys must match that text exactly; a miss
  // still draws, which clears the old rows.
  const std::string key(engine::EnumName(_currentRankingTitle));
  const auto board = _allRankings->find(key);
  static const std::vector<BasicRanking> kNone;
  return InitializeRanking(board != _allRankings->end() ? board->second : kNone);
}

void RankingBoard::SetFlag(const std::string& sprite) {
  if (engine::Image* flag = _sceneReferences._localFlagImage.Get()) flag->SetSprite(sprite);
}
void RankingBoard::SetPreloader(bool shown) { SetActive(_sceneReferences._preloader, shown); }
void RankingBoard::SetWarning(bool shown) { SetActive(_sceneReferences._warning, shown); }
void RankingBoard::SetList(bool shown) {
  if (engine::ScrollRect* view = _sceneReferences._rankingScrollView.Get()) view->GetGameObject()->SetActive(shown);
}

std::size_t RankingBoard::RowCount() const {
  std::size_t count = 0;
  for (const auto& row : _instantiatedRankingItems) count += row.Get() != nullptr ? 1 : 0;
  return count;
}

LeaderboardItem* RankingBoard::RowAt(std::size_t index) const {
  // A row destroyed elsewhere keeps its place in the list and gives null, while RowCount leaves it
  // out.
  if (index >= _instantiatedRankingItems.size()) return nullptr;
  engine::GameObject* go = _instantiatedRankingItems[index].Get();
  return go != nullptr ? go->GetComponent<LeaderboardItem>() : nullptr;
}

}  // namespace orvane
