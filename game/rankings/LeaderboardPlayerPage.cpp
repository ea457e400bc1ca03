/*
 * Copies the boards it is given, picks one by the menu page's current title and builds a row for
 * each entry. A tap on a row comes back here and opens the bubble, whose callback leads to
 * ViewTeam with the team's id and the row. A row is held twice, as an object in _rowObjects and as
 * a component in the item list, so code that removes one has to update both.
 */
#include "game/rankings/LeaderboardPlayerPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardMenuPageAB.h"
#include "game/rankings/LeaderboardPlayerItem.h"
#include "game/rankings/LeaderboardPlayerOperationsItem.h"

namespace orvane {

void LeaderboardPlayerPage::Start() {
  LeaderboardRowsPage::Start();
  if (UserController* user = _userController.Get()) {
    user->OnNicknameChanged.Subscribe(this, &LeaderboardPlayerPage::OnNicknameChanged);
  }
}

void LeaderboardPlayerPage::OnDestroy() {
  LeaderboardRowsPage::OnDestroy();
  if (UserController* user = _userController.Get()) {
    // The subscription in Start holds this page's address, so it has to end before the page is
    // gone.
    user->OnNicknameChanged.Unsubscribe(this, &LeaderboardPlayerPage::OnNicknameChanged);
  }
}

void LeaderboardPlayerPage::ShowPage(const RankingController::PlayerBoards* boards) {
  SetContentActive(false);
  // The scroll view is hidden before the content comes back on, so rows of an earlier show are not
  // on view while the new ones are built.
  if (engine::ScrollRect* view = _list._scrollView.Get()) view->GetGameObject()->SetActive(false);
  SetContentActive(true);
  UpdatePage(boards);
}

void LeaderboardPlayerPage::UpdatePage(const RankingController::PlayerBoards* boards) {
  if (boards != nullptr && !boards->empty()) {
    _playerLeaderboardDict = *boards;
  } else {
    // A null or empty answer replaces the old data with two empty boards, so the rebuild leaves no
    // earlier rows standing.
    _playerLeaderboardDict = {{"global", {}}, {"local", {}}};
  }
  BuildRows();
}

void LeaderboardPlayerPage::HidePage() {
  SetContentActive(false);
  DestroyRows();
  _instantiatedPlayerLeaderboardItems.clear();
  _selfLeaderboardPlayerItem = {};
}

void LeaderboardPlayerPage::BuildRows() {
  DestroyRows();
  _instantiatedPlayerLeaderboardItems.clear();
  _selfLeaderboardPlayerItem = {};
  const LeaderboardMenuPageAB* owner = MenuPage();
  // Without an owning menu page the world board is drawn.
  const std::string key = ToString(owner != nullptr ? owner->CurrentRankingTitle : RankingTitles::global);
  const auto board = _playerLeaderboardDict.find(key);
  const UserController* user = _userController.Get();
  const std::string playerId = user != nullptr ? user->GetUserId() : std::string();
  engine::Ref<LeaderboardPlayerPage> self(this);
  if (board != _playerLeaderboardDict.end()) {
    _instantiatedPlayerLeaderboardItems.reserve(board->second.size());
    for (std::size_t i = 0; i < board->second.size(); ++i) {
      const PlayerDTO& entry = board->second[i];
      engine::GameObject* go = CreateRowObject(i);
      LeaderboardPlayerItem* row = go != nullptr ? go->GetComponent<LeaderboardPlayerItem>() : nullptr;
      // An entry without a usable row is skipped, so row indexes can differ from board indexes: if
      // the second of three fails, RowAt(1) is the third entry.
      if (row == nullptr) continue;
      const bool isMe = entry.userId == playerId;
      // The extra test of user matters because, without a controller, playerId is empty and an
      // entry with an empty id would still count as the player's own.
      row->Init(entry.rank, entry.userId, isMe && user != nullptr ? user->GetNickname() : entry.nickname,
                entry.countryCode, entry.teamId, entry.teamName, entry.currentLevel, isMe,
                [self](LeaderboardPlayerItem* item) {
                  // The row's callback may be called after the page has been destroyed, so it
                  // holds a reference and looks the page up at the time of the tap.
                  if (LeaderboardPlayerPage* page = self.Get()) page->OnLeaderboardPlayerItemClicked(item);
                });
      if (isMe) _selfLeaderboardPlayerItem = row;
      // The row is shown after Init, so the template's placeholder values are not seen.
      go->SetActive(true);
      _instantiatedPlayerLeaderboardItems.emplace_back(row);
    }
  }
  ShowList();
}

LeaderboardPlayerItem* LeaderboardPlayerPage::RowAt(std::size_t index) const {
  return index < _instantiatedPlayerLeaderboardItems.size() ? _instantiatedPlayerLeaderboardItems[index].Get()
                                                            : nullptr;
}

void LeaderboardPlayerPage::OnLeaderboardPlayerItemClicked(LeaderboardPlayerItem* item) {
  if (item == nullptr || IsPagerDragging() || item->TeamId.empty()) return;
  LeaderboardPlayerOperationsItem* bubble = _operationsItem.Get();
  if (bubble == nullptr) return;
  engine::Ref<LeaderboardPlayerPage> self(this);
  engine::Ref<LeaderboardItem> row(item);
  // The id is copied because the row may be gone by the time the bubble's button is pressed.
  const std::string teamId = item->TeamId;
  bubble->ShowLeaderboardPlayerOperations(item->GetGameObject()->GetTransform()->GetPosition(), [self, teamId, row] {
    if (LeaderboardPlayerPage* page = self.Get()) page->ViewTeam(teamId, row);
  });
}

void LeaderboardPlayerPage::OnNicknameChanged(const std::string&) {
  LeaderboardPlayerItem* own = _selfLeaderboardPlayerItem.Get();
  const UserController* user = _userController.Get();
  // The name is read from the profile, the same source BuildRows uses, and the event's argument is
  // left aside.
  if (own != nullptr && user != nullptr) own->SetNickname(user->GetNickname());
}

void LeaderboardPlayerPage::RemoveRow(const engine::Ref<LeaderboardItem>& row) {
  LeaderboardItem* item = row.Get();
  if (item == nullptr) return;
  // Both lists drop the row before its object is destroyed, since the comparisons still need the
  // item.
  std::erase_if(_instantiatedPlayerLeaderboardItems,
                [item](const engine::Ref<LeaderboardPlayerItem>& r) { return r.Get() == item; });
  std::erase_if(_rowObjects,
                [item](const engine::Ref<engine::GameObject>& g) { return g.Get() == item->GetGameObject(); });
  engine::Destroy(item->GetGameObject());
}

}  // namespace orvane
