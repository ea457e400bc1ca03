/*
 * Fills one friend row from a single Init call: the texts and highlight are set at once, while the
 * picture is left to a coroutine that may finish later. Init looks up the user controller before
 * it starts that coroutine, because the own row's picture is read from it.
 */
#include "game/rankings/FriendListItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardRowParts.h"

namespace orvane {

using namespace leaderboard_rows;

void FriendListItem::Init(std::int32_t order, std::int32_t trophy, const std::string& nickname, bool isMe,
                          std::shared_ptr<const Friend> friend_) {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  IsMe = isMe;
  Order = order;
  const SceneReferences& r = _sceneReferences;
  SetText(r.OrderText, std::to_string(order) + ".");
  SetText(r.TrophyText, std::to_string(trophy));
  SetText(r.NickNameText, nickname);
  SetActive(r.Highlighter, isMe);
  StartCoroutine(SetProfilePicture(isMe, std::move(friend_)));
}

engine::Routine FriendListItem::SetProfilePicture(bool isMe, std::shared_ptr<const Friend> friend_) {
  auto picture = [this, isMe, &friend_]() -> std::string {
    if (!isMe) return friend_ != nullptr ? friend_->ProfilePicture : std::string();
    const UserController* user = _userController.Get();
    return user != nullptr ? user->ProfilePicture : std::string();
  };
  // The picture is read again at each check, so one filled in after Init is still found. `friend_`
  // lives in the coroutine's frame, which keeps the captured reference valid while it waits.
  co_await engine::WaitWhile([&picture] { return picture().empty(); });
  if (engine::Image* image = _sceneReferences.ProfileImage.Get()) image->SetSprite(picture());
}

}  // namespace orvane
