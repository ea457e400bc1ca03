#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/rankings/LeaderboardPlayerItem.h"
#include "game/rankings/LeaderboardPlayerOperationsItem.h"
#include "game/rankings/LeaderboardRowsPage.h"
#include "game/rankings/RankingController.h"

namespace orvane {

// The players tab: the world or the country board (by the owning page's title), one row per
// player in the order given, ranks as the server sent them, the player's own row highlighted with
// the profile's nickname (kept current while shown). A tap on a row with a team opens the
// view-team bubble; taps are ignored while the pager drags.
class LeaderboardPlayerPage : public LeaderboardRowsPage {
 public:
  struct SceneReferences {
    BaseReferences _base;
    ListReferences _list;
    engine::Ref<LeaderboardPlayerOperationsItem> _leaderboardPlayerOperationsItem;
  };
  void SetSceneReferences(SceneReferences references) {
    SetBaseReferences(references._base);
    SetListReferences(references._list);
    _operationsItem = references._leaderboardPlayerOperationsItem;
  }

  void ShowPage(const RankingController::PlayerBoards* boards);
  void UpdatePage(const RankingController::PlayerBoards* boards);
  void HidePage();

  void OnLeaderboardPlayerItemClicked(LeaderboardPlayerItem* item);
  void OnNicknameChanged(const std::string& nickname);

  std::size_t RowCount() const { return _instantiatedPlayerLeaderboardItems.size(); }
  LeaderboardPlayerItem* RowAt(std::size_t index) const;
  LeaderboardPlayerItem* SelfRow() const { return _selfLeaderboardPlayerItem.Get(); }
  LeaderboardPlayerOperationsItem* OperationsItem() const { return _operationsItem.Get(); }

  void Start() override;
  void OnDestroy() override;

 protected:
  void RemoveRow(const engine::Ref<LeaderboardItem>& row) override;

 private:
  void BuildRows();

  engine::Ref<LeaderboardPlayerOperationsItem> _operationsItem;
  engine::Ref<LeaderboardPlayerItem> _selfLeaderboardPlayerItem;
  std::vector<engine::Ref<LeaderboardPlayerItem>> _instantiatedPlayerLeaderboardItems;
  RankingController::PlayerBoards _playerLeaderboardDict;
};

}  // namespace orvane
