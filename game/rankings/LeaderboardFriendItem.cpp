/*
 * Fills a friend's leaderboard row that can also offer a referral gift. Init stores the row's
 * data, draws it and picks between the level display and the collect button. A tap passes the row
 * itself to the callback given to Init, so the receiver can drive the preloader and switch the row
 * once the gift is claimed.
 */
#include "game/rankings/LeaderboardFriendItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rankings/LeaderboardRowParts.h"
#include "game/rankings/ReferralController.h"

namespace orvane {

using namespace leaderboard_rows;

void LeaderboardFriendItem::Init(std::int32_t rank, const std::string& userId, const std::string& nickname,
                                 const std::string& countryCode, const std::string& teamId, const std::string& teamName,
                                 std::int32_t currentLevel, bool isMe, bool isCollected,
                                 std::function<void(LeaderboardFriendItem*)> onClaimButtonClicked) {
  Rank = rank;
  UserId = userId;
  UserName = nickname;
  TeamId = teamId;
  TeamName = teamName;
  IsMe = isMe;
  _onClaimButtonClicked = std::move(onClaimButtonClicked);
  const SceneReferences& r = _sceneReferences;
  SetText(r._giftGoldCountText, std::to_string(ReferralController::kReferralGiftGold));
  SetText(r._nicknameText, nickname);
  SetText(r._levelText, std::to_string(currentLevel));
  if (engine::Image* flag = r._flagImage.Get()) flag->SetSprite(FlagOf(countryCode, isMe));
  ArrangeRank(r._rank, rank, isMe);
  ArrangeTeamName(r._nicknameText, r._teamNameText, teamId, teamName, _teamNicknameTextPos);
  SetColor(r._nicknameText, LeaderboardRowLook::White());
  // Only the caption's colour depends on `isMe`; the nickname is white on each row.
  SetColor(r._levelCaptionText, isMe ? LeaderboardRowLook::SelfCaption() : LeaderboardRowLook::ForeignCaption());
  SetActive(r._levelParent, false);
  if (engine::Button* collect = r._collectButton.Get()) collect->GetGameObject()->SetActive(false);
  ArrangeAppropriateButton(isCollected);
}

// Exactly one of the two is shown: with `isCollected` false the collect button appears and the
// level is hidden, with true the reverse.
void LeaderboardFriendItem::ArrangeAppropriateButton(bool isCollected) {
  _isCollected = isCollected;
  SetActive(_sceneReferences._levelParent, isCollected);
  if (engine::Button* collect = _sceneReferences._collectButton.Get())
    collect->GetGameObject()->SetActive(!isCollected);
}

// Blocks the button without hiding it. Init resets neither the preloader nor the interactable
// flag, so each call needs a matching HidePreLoader.
void LeaderboardFriendItem::ShowPreLoader() {
  SetActive(_sceneReferences._preloader, true);
  if (engine::Button* collect = _sceneReferences._collectButton.Get()) collect->SetInteractable(false);
}

void LeaderboardFriendItem::HidePreLoader() {
  SetActive(_sceneReferences._preloader, false);
  if (engine::Button* collect = _sceneReferences._collectButton.Get()) collect->SetInteractable(true);
}

// Updates the stored name together with the text; the team name and the layout made by Init stay
// as they are.
void LeaderboardFriendItem::SetNickname(const std::string& nickname) {
  UserName = nickname;
  SetText(_sceneReferences._nicknameText, nickname);
}

void LeaderboardFriendItem::OnCollectButtonClicked() {
  if (_onClaimButtonClicked) _onClaimButtonClicked(this);
}

}  // namespace orvane
