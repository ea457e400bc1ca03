#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/profile/ReturnCodes.h"
#include "game/rankings/LeaderboardBasePage.h"
#include "game/rankings/LeaderboardFriendItem.h"
#include "game/rankings/RankingController.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace orvane {

class GoldBarUI;
class ReferralController;
struct ReferralGiftDTO;

// The friends tab: the players who came in through this player's invite links, by level. A friend
// whose gift waits shows a collect button (100 gold through the referral controller, with the
// coins flying into the gold bar); the list snaps to the first such row. The rows are built once,
// on the first show, and kept for the menu scene's life. An invite button, offered below 1000
// friends, asks for the invite link and shares it. Taps are ignored while the pager drags.
//
// Each collect hears the answer of its own claim: overlapping collects each end their own row.
// A claim answered after the tab closed still unfreezes the gold bar (without a fly-in), so the
// bar never stays behind the profile's gold.
class LeaderboardFriendPage : public LeaderboardBasePage {
 public:
  struct SceneReferences {
    BaseReferences _base;
    engine::Ref<engine::RectTransform> _container;
    engine::Ref<engine::ScrollRect> _scrollView;
    engine::Ref<engine::Button> _inviteButton;
    engine::Ref<engine::Text> _inviteGoldCountText;
    engine::Ref<engine::GameObject> _invitePreloader;
    engine::Ref<engine::GameObject> _leaderboardParent;
    engine::Ref<engine::GameObject> _hiddenParent;
    // The row template (a prefab name).
    std::string _itemTemplate;
    engine::Ref<orvane::GoldBarUI> _goldBarUI;
  };
  void SetSceneReferences(SceneReferences references) {
    SetBaseReferences(references._base);
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr std::size_t kMaxInvitableFriends = 1000;
  static constexpr const char* kInviteText = "Play Orvane With Me! ";

  void ShowPage(const RankingController::FriendBoard* friendLeaderboard);
  void HidePage();

  void OnCollectButtonClicked(LeaderboardFriendItem* item);
  void OnInviteButtonClicked();
  // The invite link's two answers.
  void OnGenerateInviteLinkSuccess(const std::string& link);
  void OnGenerateInviteLinkFail(const std::string& error);
  void OnNicknameChanged(const std::string& nickname);
  void OnScrollPageStart();
  void OnScrollPageEnd();

  std::size_t RowCount() const { return _instantiatedFriendLeaderboardItems.size(); }
  LeaderboardFriendItem* RowAt(std::size_t index) const;
  LeaderboardFriendItem* SelfRow() const { return _selfLeaderboardFriendItem.Get(); }
  LeaderboardFriendItem* SnapRow() const { return _snapLeaderboardFriendItem.Get(); }

  void Start() override;
  void OnDestroy() override;

 private:
  void BuildRows();
  void SnapTo(LeaderboardFriendItem* item);
  void OnClaimAnswered(const engine::Ref<LeaderboardFriendItem>& row, ReturnCodes code);
  void SetInviteWaiting(bool waiting);

  SceneReferences _sceneReferences;
  engine::Ref<ReferralController> _referralController;
  engine::Ref<LeaderboardFriendItem> _selfLeaderboardFriendItem;
  engine::Ref<LeaderboardFriendItem> _snapLeaderboardFriendItem;
  std::vector<engine::Ref<LeaderboardFriendItem>> _instantiatedFriendLeaderboardItems;
  RankingController::FriendBoard _friendLeaderboardList;
};

}  // namespace orvane
