#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/rankings/RankingBoard.h"

namespace engine {
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class RankingController;
class SyncController;
class NetworkController;
class CountryFlagController;

// The ranking panel of the leaderboard popup: the world or the country board, one at a time.
//
// When it starts it shows the player's flag and its preloader and makes sure the profile is
// uploaded (at once when it is fully synced), so the player's own row on the server is current;
// then one board request brings both boards, and the world board is drawn. A failed upload or
// request hides the list and the preloader and shows the warning ("Server Error!\nTry Again
// Later", or "No Connection" while offline). Answers that come after the panel closed change
// nothing. Lives inside the popup.
class PanelLeaderboard : public engine::Component {
 public:
  struct SceneReferences {
    RankingBoard::SceneReferences _board;
    engine::Ref<engine::Text> _warningText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr const char* kServerErrorText = "Server Error!\nTry Again Later";
  static constexpr const char* kNoConnectionText = "No Connection";

  void OnRankingTabButtonClicked(RankingTitles rankingType) { _board.OnRankingTabButtonClicked(rankingType); }
  const RankingBoard& Board() const { return _board; }

  void Start() override;
  void OnDestroy() override;

 private:
  bool IsOpen() const;
  void OnSyncSuccess();
  void OnSyncFail();
  void Unsubscribe();
  void GetAllLeaderboards();
  void ShowWarning();

  SceneReferences _sceneReferences;
  RankingBoard _board{_sceneReferences._board};
  engine::Ref<UserController> _userController;
  engine::Ref<RankingController> _rankingController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<CountryFlagController> _countryFlagController;
};

}  // namespace orvane
