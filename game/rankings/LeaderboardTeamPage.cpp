/*
 * Draws the team board chosen by the owning page's current title and handles taps on its rows.
 * ShowPage and UpdatePage keep a copy of the boards, from which BuildRows makes the rows; HidePage
 * drops the rows but not the copy. A tap travels from the row's callback to the bubble, and from
 * the bubble's callback to ViewTeam with the team id and the row.
 */
#include "game/rankings/LeaderboardTeamPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardMenuPageAB.h"
#include "game/rankings/LeaderboardTeamItem.h"
#include "game/rankings/LeaderboardTeamOperationsItem.h"

namespace orvane {

void LeaderboardTeamPage::Start() { LeaderboardRowsPage::Start(); }

void LeaderboardTeamPage::OnDestroy() { LeaderboardRowsPage::OnDestroy(); }

void LeaderboardTeamPage::ShowPage(const RankingController::TeamBoards* boards) {
  SetContentActive(false);
  // The list goes off before the content comes back on, so old rows do not show while BuildRows
  // replaces them; ShowList runs at its end.
  if (engine::ScrollRect* view = _list._scrollView.Get()) view->GetGameObject()->SetActive(false);
  SetContentActive(true);
  UpdatePage(boards);
}

void LeaderboardTeamPage::UpdatePage(const RankingController::TeamBoards* boards) {
  if (boards != nullptr && !boards->empty()) {
    _teamLeaderboardDict = *boards;
  } else {
    // Null or empty input replaces the earlier copy with two empty boards, so old teams cannot
    // come back on a rebuild.
    _teamLeaderboardDict = {{"global", {}}, {"local", {}}};
  }
  BuildRows();
}

void LeaderboardTeamPage::HidePage() {
  SetContentActive(false);
  DestroyRows();
  _instantiatedTeamLeaderboardItems.clear();
  _selfLeaderboardTeamItem = {};
}

void LeaderboardTeamPage::BuildRows() {
  // DestroyRows is inherited, so this page's own references to the rows are cleared separately.
  DestroyRows();
  _instantiatedTeamLeaderboardItems.clear();
  _selfLeaderboardTeamItem = {};
  const LeaderboardMenuPageAB* owner = MenuPage();
  const std::string key = ToString(owner != nullptr ? owner->CurrentRankingTitle : RankingTitles::global);
  const auto board = _teamLeaderboardDict.find(key);
  const UserController* user = _userController.Get();
  std::string ownTeamId;
  if (user != nullptr && user->GetGuildData()) ownTeamId = user->GetGuildData()->guildId;
  engine::Ref<LeaderboardTeamPage> self(this);
  if (board != _teamLeaderboardDict.end()) {
    _instantiatedTeamLeaderboardItems.reserve(board->second.size());
    for (std::size_t i = 0; i < board->second.size(); ++i) {
      const TeamLeaderboardDTO& entry = board->second[i];
      engine::GameObject* go = CreateRowObject(i);
      LeaderboardTeamItem* row = go != nullptr ? go->GetComponent<LeaderboardTeamItem>() : nullptr;
      // A skipped entry shifts the later ones: if the second of three entries gets no row,
      // RowAt(1) returns the third.
      if (row == nullptr) continue;
      // Without a team of their own the player matches no entry, not even one with an empty id.
      const bool isMine = !ownTeamId.empty() && ownTeamId == entry.teamId;
      row->Init(entry.teamRank, entry.teamId, entry.teamName, entry.badgeId, entry.totalTeamScore, isMine,
                [self](LeaderboardTeamItem* item) {
                  if (LeaderboardTeamPage* page = self.Get()) page->OnLeaderboardTeamItemClicked(item);
                });
      if (isMine) _selfLeaderboardTeamItem = row;
      go->SetActive(true);
      _instantiatedTeamLeaderboardItems.emplace_back(row);
    }
  }
  ShowList();
}

LeaderboardTeamItem* LeaderboardTeamPage::RowAt(std::size_t index) const {
  return index < _instantiatedTeamLeaderboardItems.size() ? _instantiatedTeamLeaderboardItems[index].Get() : nullptr;
}

void LeaderboardTeamPage::OnLeaderboardTeamItemClicked(LeaderboardTeamItem* item) {
  if (item == nullptr || IsPagerDragging() || item->TeamId.empty()) return;
  LeaderboardTeamOperationsItem* bubble = _operationsItem.Get();
  if (bubble == nullptr) return;
  engine::Ref<LeaderboardTeamPage> self(this);
  engine::Ref<LeaderboardItem> row(item);
  // The id is copied because the row may be gone by the time the bubble's button is pressed.
  const std::string teamId = item->TeamId;
  bubble->ShowLeaderboardTeamOperations(item->GetGameObject()->GetTransform()->GetPosition(), [self, teamId, row] {
    if (LeaderboardTeamPage* page = self.Get()) page->ViewTeam(teamId, row);
  });
}

void LeaderboardTeamPage::RemoveRow(const engine::Ref<LeaderboardItem>& row) {
  LeaderboardItem* item = row.Get();
  if (item == nullptr) return;
  // Both lists are pruned before Destroy, while the item can still be asked for its game object.
  std::erase_if(_instantiatedTeamLeaderboardItems,
                [item](const engine::Ref<LeaderboardTeamItem>& r) { return r.Get() == item; });
  std::erase_if(_rowObjects,
                [item](const engine::Ref<engine::GameObject>& g) { return g.Get() == item->GetGameObject(); });
  engine::Destroy(item->GetGameObject());
}

}  // namespace orvane
