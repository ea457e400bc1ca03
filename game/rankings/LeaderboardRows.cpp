/*
 * Fills the player, team and friend rows of the rankings from the values given to Init, and runs
 * the bubble that opens at a tapped row. Each Init copies its values into the row's public fields,
 * keeps the tap callback, then writes texts, sprite, rank and colours through small helpers that
 * pass over parts that are not set. The tap handlers hand the row itself to the callback of the
 * latest Init. The bubble has one shared state: Show always goes through Hide first, and Update
 * closes it when a touch begins away from its button.
 */
#include "game/rankings/LeaderboardRows.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/UserController.h"
#include "game/rankings/ReferralController.h"
#include "game/teams/GuildBadgeController.h"

namespace orvane {
namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The flag of a row: the profile's country for the own row, the row's (in lower case) otherwise.
std::string FlagOf(const std::string& countryCode, bool isMe) {
  ControllerManager* registry = ControllerManager::Instance();
  const CountryFlagController* flags = registry != nullptr ? registry->CountryFlagController.Get() : nullptr;
  // Past this line the registry is known to be non-null, since flags came from it, so the next
  // line uses it unchecked. With no flag controller the callers receive an empty result and still
  // pass it to SetSprite.
  if (flags == nullptr) return {};
  const UserController* user = registry->UserController.Get();
  // The own row falls back to the row's code when there is no user controller, so "DE" is then
  // looked up as "de". The profile's code is used as it stands, without lowering.
  const std::string code = isMe && user != nullptr ? user->GetCountryCode() : Lower(countryCode);
  return flags->GetCountryFlag(code);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}
void SetColor(const engine::Ref<engine::Text>& text, const engine::Color& colour) {
  if (engine::Text* t = text.Get()) t->SetColor(colour);
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

// The nickname moves up and the team name shows when the row has both a team id and a name.
void ArrangeTeamName(const engine::Ref<engine::Text>& nickname, const engine::Ref<engine::Text>& teamName,
                     const std::string& teamId, const std::string& name, engine::Vec2 nicknamePos) {
  engine::Text* team = teamName.Get();
  if (team == nullptr) return;
  // One of the two is not enough: a team id with an empty name hides the team text and leaves the
  // nickname where it is.
  const bool withTeam = !teamId.empty() && !name.empty();
  team->GetGameObject()->SetActive(withTeam);
  if (!withTeam) return;
  team->SetText(name);
  if (engine::Text* n = nickname.Get()) n->GetGameObject()->GetRectTransform()->SetAnchoredPosition(nicknamePos);
}

}  // namespace

engine::RectTransform* LeaderboardItem::Rect() const { return GetGameObject()->GetRectTransform(); }

void LeaderboardItem::ArrangeRank(const RankReferences& r, std::int32_t rank, bool isMe) const {
  const auto images = static_cast<std::int32_t>(r._rankImages.size());
  // With three images, rank 2 shows image 1 and hides the number, while rank 4, or a rank of 0 or
  // less, shows the number and no image.
  const bool withImage = rank >= 1 && rank <= images;
  // Every image is set on or off, not just the matching one, so a row filled again with another
  // rank does not keep its old image.
  for (std::int32_t i = 0; i < images; ++i)
    SetActive(r._rankImages[static_cast<std::size_t>(i)], withImage && i == rank - 1);
  if (engine::Text* text = r._rankText.Get()) {
    text->SetText(std::to_string(rank));
    text->GetGameObject()->SetActive(!withImage);
  }
  if (engine::Image* background = r._backgroundImage.Get()) {
    background->SetColor(isMe ? _selfBackgroundColor : _foreignBackgroundColor);
  }
}

// ---- Player row -----------------------------------------------------------------------------------

void LeaderboardPlayerItem::Init(std::int32_t rank, const std::string& userId, const std::string& nickname,
                                 const std::string& countryCode, const std::string& teamId, const std::string& teamName,
                                 std::int32_t currentLevel, bool isMe,
                                 std::function<void(LeaderboardPlayerItem*)> onLeaderboardPlayerItemClicked) {
  Rank = rank;
  UserId = userId;
  UserName = nickname;
  TeamId = teamId;
  TeamName = teamName;
  IsMe = isMe;
  _onLeaderboardPlayerItemClicked = std::move(onLeaderboardPlayerItemClicked);
  const SceneReferences& r = _sceneReferences;
  SetText(r._nicknameText, nickname);
  SetText(r._levelText, std::to_string(currentLevel));
  // The flag is looked up only when the row has an image to show it.
  if (engine::Image* flag = r._flagImage.Get()) flag->SetSprite(FlagOf(countryCode, isMe));
  ArrangeRank(r._rank, rank, isMe);
  ArrangeTeamName(r._nicknameText, r._teamNameText, teamId, teamName, _teamNicknameTextPos);
  SetColor(r._nicknameText, LeaderboardRowLook::White());
  SetColor(r._levelCaptionText, isMe ? LeaderboardRowLook::SelfCaption() : LeaderboardRowLook::ForeignCaption());
  SetColor(r._teamNameText, isMe ? LeaderboardRowLook::SelfTeamName() : LeaderboardRowLook::ForeignTeamName());
}

// Field and text change together, so code that reads UserName from the row sees the name on
// screen.
void LeaderboardPlayerItem::SetNickname(const std::string& nickname) {
  UserName = nickname;
  SetText(_sceneReferences._nicknameText, nickname);
}

void LeaderboardPlayerItem::OnTeamItemClicked() {
  // An empty callback is allowed and makes the tap do nothing.
  if (_onLeaderboardPlayerItemClicked) _onLeaderboardPlayerItemClicked(this);
}

// ---- Team row -------------------------------------------------------------------------------------

void LeaderboardTeamItem::Init(std::int32_t rank, const std::string& teamId, const std::string& teamName,
                               std::int32_t badgeId, std::int32_t totalScore, bool isMyTeam,
                               std::function<void(LeaderboardTeamItem*)> onLeaderboardTeamItemClicked) {
  Rank = rank;
  TeamId = teamId;
  TeamName = teamName;
  IsMyTeam = isMyTeam;
  _onLeaderboardTeamItemClicked = std::move(onLeaderboardTeamItemClicked);
  const SceneReferences& r = _sceneReferences;
  SetText(r._teamNameText, teamName);
  SetText(r._totalScoreText, std::to_string(totalScore));
  ControllerManager* registry = ControllerManager::Instance();
  // The badge needs both the controller and the image; if either is missing, the image keeps the
  // sprite it had.
  if (const GuildBadgeController* badges = registry != nullptr ? registry->GuildBadgeController.Get() : nullptr) {
    if (engine::Image* badge = r._badgeImage.Get()) badge->SetSprite(badges->GetAppropriateBadge(badgeId));
  }
  ArrangeRank(r._rank, rank, isMyTeam);
  SetColor(r._teamNameText, LeaderboardRowLook::White());
  SetColor(r._scoreCaptionText, isMyTeam ? LeaderboardRowLook::SelfCaption() : LeaderboardRowLook::ForeignCaption());
}

void LeaderboardTeamItem::OnTeamItemClicked() {
  if (_onLeaderboardTeamItemClicked) _onLeaderboardTeamItemClicked(this);
}

// ---- Friend row -----------------------------------------------------------------------------------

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
  // The gold amount is one constant shared by all friend rows, not a value of this friend.
  SetText(r._giftGoldCountText, std::to_string(ReferralController::kReferralGiftGold));
  SetText(r._nicknameText, nickname);
  SetText(r._levelText, std::to_string(currentLevel));
  if (engine::Image* flag = r._flagImage.Get()) flag->SetSprite(FlagOf(countryCode, isMe));
  ArrangeRank(r._rank, rank, isMe);
  ArrangeTeamName(r._nicknameText, r._teamNameText, teamId, teamName, _teamNicknameTextPos);
  SetColor(r._nicknameText, LeaderboardRowLook::White());
  SetColor(r._levelCaptionText, isMe ? LeaderboardRowLook::SelfCaption() : LeaderboardRowLook::ForeignCaption());
  SetActive(r._levelParent, false);
  if (engine::Button* collect = r._collectButton.Get()) collect->GetGameObject()->SetActive(false);
  ArrangeAppropriateButton(isCollected);
}

// Can be called again without Init when the gift's state changes: it updates what IsCollected
// returns and swaps the level and the button in one step.
void LeaderboardFriendItem::ArrangeAppropriateButton(bool isCollected) {
  _isCollected = isCollected;
  SetActive(_sceneReferences._levelParent, isCollected);
  if (engine::Button* collect = _sceneReferences._collectButton.Get())
    collect->GetGameObject()->SetActive(!isCollected);
}

// The button stays visible but takes no presses. Each call needs a matching HidePreLoader, also
// after a failed claim, because nothing else in this class makes the button interactable again.
void LeaderboardFriendItem::ShowPreLoader() {
  SetActive(_sceneReferences._preloader, true);
  if (engine::Button* collect = _sceneReferences._collectButton.Get()) collect->SetInteractable(false);
}

void LeaderboardFriendItem::HidePreLoader() {
  SetActive(_sceneReferences._preloader, false);
  if (engine::Button* collect = _sceneReferences._collectButton.Get()) collect->SetInteractable(true);
}

void LeaderboardFriendItem::SetNickname(const std::string& nickname) {
  UserName = nickname;
  SetText(_sceneReferences._nicknameText, nickname);
}

void LeaderboardFriendItem::OnCollectButtonClicked() {
  // The row changes nothing by itself here; the preloader and the collected state are left to the
  // callback.
  if (_onClaimButtonClicked) _onClaimButtonClicked(this);
}

// ---- View-team bubble -----------------------------------------------------------------------------

bool LeaderboardOperationsItem::IsShown() const {
  const engine::RectTransform* item = _sceneReferences._operationsItem.Get();
  return item != nullptr && item->GetGameObject()->ActiveSelf();
}

void LeaderboardOperationsItem::Hide() {
  // The animation is stopped before the objects go off, so it cannot go on scaling the content.
  // This also runs before any sequence was started, as the first Show comes through here.
  _showSequence.Kill();
  const SceneReferences& r = _sceneReferences;
  if (engine::RectTransform* content = r._operationsContent.Get()) content->GetGameObject()->SetActive(false);
  if (engine::RectTransform* item = r._operationsItem.Get()) item->GetGameObject()->SetActive(false);
}

void LeaderboardOperationsItem::Show(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam) {
  Hide();
  const SceneReferences& r = _sceneReferences;
  SetActive(r._topArrow, false);
  SetActive(r._bottomArrow, false);
  if (engine::Button* button = r._viewTeamButton.Get()) button->GetGameObject()->SetActive(false);
  engine::RectTransform* content = r._operationsContent.Get();
  engine::RectTransform* item = r._operationsItem.Get();
  // Without both rectangles the bubble stays hidden and the earlier _onViewTeam is kept.
  if (content == nullptr || item == nullptr) return;
  // Zero is the starting size from which the animation below grows the content to 1.
  content->SetLocalScale(engine::Vec3(0.0f));
  _onViewTeam = std::move(onViewTeam);
  const engine::Vec3 own = item->GetPosition();
  // Only the row's height is taken; x and z stay the bubble's own. The move must come before the
  // check below, which reads the local height of the new place.
  item->SetPosition({own.x, leaderboardItemPosition.y, own.z});
  // Above the middle of the list the bubble opens below the row, else above it.
  const bool upper = item->GetLocalPosition().y > 0.0f;
  SetActive(upper ? r._topArrow : r._bottomArrow, true);
  // A local height of 120 gives the top arrow and a y offset of -74; a height of 0 or -120 gives
  // the bottom arrow and a y offset of 20.
  content->SetAnchoredPosition(upper ? _showItemTopOffset : _showItemBottomOffset);
  // Switched on only once scale, place and arrow are set, so the bubble never appears at its old
  // place or size.
  content->GetGameObject()->SetActive(true);
  item->GetGameObject()->SetActive(true);
  if (engine::Button* button = r._viewTeamButton.Get()) button->GetGameObject()->SetActive(true);
  _showSequence = engine::Tween::Sequence();
  // OutBack runs slightly past full size before settling at 1. The sequence is kept in a member so
  // that Hide and OnDestroy can stop it.
  _showSequence.Append(engine::Tween::Scale(content, 1.0f, kShowSeconds).SetEase(engine::Ease::OutBack));
}

void LeaderboardOperationsItem::ViewTeam() {
  // The action runs from a copy because it may lead to another Show, which assigns _onViewTeam and
  // would destroy the function while it is running.
  std::function<void()> action = _onViewTeam;
  if (action) action();
  Hide();
}

void LeaderboardOperationsItem::Update() {
  if (!IsShown() || engine::Input::TouchCount() == 0) return;
  // Only the first touch counts, and only in the frame it begins, so a finger held or dragged from
  // earlier does not close the bubble.
  if (engine::Input::GetTouch(0).phase != engine::TouchPhase::Began) return;
  // The element the touch selected: the selection, or else the element it pressed.
  const engine::EventSystem& events = engine::EventSystem::Current();
  const engine::GameObject* selected = events.CurrentSelectedGameObject();
  if (selected == nullptr) {
    if (const engine::PointerEventData* pointer = events.FindPointer(engine::Input::GetTouch(0).fingerId)) {
      selected = pointer->pointerPress.Get();
    }
  }
  // A touch on the bubble's own button must not hide it, or the button would be switched off
  // before its click reaches ViewTeam. The button's object has to carry the tag given to the
  // constructor. A touch on nothing leaves selected null and closes the bubble.
  if (selected != nullptr && selected->CompareTag(_buttonTag)) return;
  Hide();
}

// Stops a show animation still in progress, which would otherwise keep working on the content
// after this component is gone.
void LeaderboardOperationsItem::OnDestroy() { _showSequence.Kill(); }

}  // namespace orvane
