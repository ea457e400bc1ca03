#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/rankings/LeaderboardRowsPage.h"
#include "game/rankings/LeaderboardTeamItem.h"
#include "game/rankings/LeaderboardTeamOperationsItem.h"
#include "game/rankings/RankingController.h"

namespace orvane {

// The teams tab: the world or the country team board (by the owning page's title), one row per
// team in the order given, ranks as the server sent them, the player's own team highlighted. A tap
// on a row opens the view-team bubble; taps are ignored while the pager drags.
class LeaderboardTeamPage : public LeaderboardRowsPage {
 public:
  struct SceneReferences {
    BaseReferences _base;
    ListReferences _list;
    engine::Ref<LeaderboardTeamOperationsItem> _leaderboardTeamOperationsItem;
  };
  void SetSceneReferences(SceneReferences references) {
    SetBaseReferences(references._base);
    SetListReferences(references._list);
    _operationsItem = references._leaderboardTeamOperationsItem;
  }

  void ShowPage(const RankingController::TeamBoards* boards);
  void UpdatePage(const RankingController::TeamBoards* boards);
  void HidePage();

  void OnLeaderboardTeamItemClicked(LeaderboardTeamItem* item);

  std::size_t RowCount() const { return _instantiatedTeamLeaderboardItems.size(); }
  LeaderboardTeamItem* RowAt(std::size_t index) const;
  LeaderboardTeamItem* SelfRow() const { return _selfLeaderboardTeamItem.Get(); }
  LeaderboardTeamOperationsItem* OperationsItem() const { return _operationsItem.Get(); }

  void Start() override;
  void OnDestroy() override;

 protected:
  void RemoveRow(const engine::Ref<LeaderboardItem>& row) override;

 private:
  void BuildRows();

  engine::Ref<LeaderboardTeamOperationsItem> _operationsItem;
  engine::Ref<LeaderboardTeamItem> _selfLeaderboardTeamItem;
  std::vector<engine::Ref<LeaderboardTeamItem>> _instantiatedTeamLeaderboardItems;
  RankingController::TeamBoards _teamLeaderboardDict;
};

}  // namespace orvane
