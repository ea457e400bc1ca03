// The chat page's help board: the members' help cards, sending help from them, and the player's
// own request button with its countdown.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/TimeController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/chat/GuildHelpItem.h"
#include "game/teams/screens/TeamEventCountdown.h"

namespace orvane {
namespace {

// How many helps the player may send before the window resets. SendHelpToUser compares with "less
// than", so the send made at a count of 14 still goes out, and at 15 the player has to wait for
// the reset timestamp.
constexpr std::int32_t kSendHelpWindowCount = 15;

// Skips a reference with no object behind it, so callers can pass whichever variant's parent
// applies without checking it first.
void SetShown(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* object = go.Get()) object->SetActive(active);
}

}  // namespace

// ---- Cards ------------------------------------------------------------------------------------

GuildHelpItem* GuildChatPage::HelpItem(const std::string& requestUserId) const {
  // Null covers two cases, no entry for this requester and an entry whose card object is gone, so
  // callers need only one check.
  auto it = _guildHelpItemsDict.find(requestUserId);
  return it != _guildHelpItemsDict.end() ? it->second.Get() : nullptr;
}

// Counts by elimination: the player's own card and the cards that list the player as a helper are
// left out. With one card nobody has helped, one the player has helped and the player's own, the
// result is 1.
int GuildChatPage::GetWaitingRequestHelpCount() const {
  const std::string own = OwnId();
  int count = 0;
  for (const auto& [id, ref] : _guildHelpItemsDict) {
    const GuildHelpItem* card = ref.Get();
    if (card == nullptr || id == own) continue;
    const auto& helped = *card->GetHelpedMembers();
    if (std::find(helped.begin(), helped.end(), own) == helped.end()) ++count;
  }
  return count;
}

// The helper list is shared with the card rather than copied into it: UpdateHelpItem later appends
// to the same vector, and a press on the card hands it back to SendHelpToUser.
void GuildChatPage::AddHelpItem(const std::string& requestUserId, const std::string& requestUserName,
                                std::int32_t remainingCount, std::shared_ptr<std::vector<std::string>> helpedMembers) {
  const SceneReferences& r = _sceneReferences;
  engine::GameObject* go = engine::Resources::Instantiate(r._guildHelpItemTemplate, r._guildChatContent.Get());
  GuildHelpItem* card = go != nullptr ? go->GetComponent<GuildHelpItem>() : nullptr;
  if (card == nullptr) {
    engine::Debug::LogError("GuildChatPage: no help card template");
    if (go != nullptr) engine::Destroy(go);
    return;
  }
  // The callback holds a Ref and looks the page up at each press, so a card pressed after the page
  // is gone does nothing.
  engine::Ref<GuildChatPage> self(this);
  card->Init(
      OwnId(), requestUserId, requestUserName, remainingCount, std::move(helpedMembers),
      [self](const std::string& id, const std::string& name, std::int32_t remaining,
             const std::shared_ptr<std::vector<std::string>>& helped) {
        if (GuildChatPage* page = self.Get()) page->SendHelpToUser(id, name, remaining, helped);
      },
      IsEnergy());
  go->SetActive(true);
  // An existing entry is kept, so a caller that replaces a card must call RemoveHelpItem first, as
  // OnRequestHelpMessage does. Otherwise the lookups by requester would stay on the old card.
  if (!_guildHelpItemsDict.contains(requestUserId)) _guildHelpItemsDict[requestUserId] = card;
}

// An unknown requester is accepted and does nothing, which lets callers remove before adding
// without testing for a card.
void GuildChatPage::RemoveHelpItem(const std::string& requestUserId) {
  auto it = _guildHelpItemsDict.find(requestUserId);
  if (it == _guildHelpItemsDict.end()) return;
  if (GuildHelpItem* card = it->second.Get()) engine::Destroy(card->GetGameObject());
  _guildHelpItemsDict.erase(it);
}

void GuildChatPage::OnRequestHelpMessage(const std::string& senderId, const std::string& senderName) {
  // A newer request replaces the card, so it goes to the end of the list.
  if (_guildHelpItemsDict.contains(senderId)) SetSizeFitting(false);
  RemoveHelpItem(senderId);
  // A new request starts from the full count with an empty helper list, so its card reads 0/5
  // whatever the replaced card had reached.
  AddHelpItem(senderId, senderName, GuildHelpItem::kHelpCount, std::make_shared<std::vector<std::string>>());
}

// Records one helper on a card and redraws it with one help fewer to go. A helper already on the
// list ends the call, so the player's own help, applied in OnGuildHelpSend, is not counted again
// if it is reported a second time.
void GuildChatPage::UpdateHelpItem(const std::string& requestUserId, const std::string& helperId) {
  GuildHelpItem* card = HelpItem(requestUserId);
  if (card == nullptr) return;
  const std::shared_ptr<std::vector<std::string>> helped = card->GetHelpedMembers();
  if (std::find(helped->begin(), helped->end(), helperId) != helped->end()) return;
  helped->push_back(helperId);
  if (card->GetRemainingCount() <= 0) return;
  // The name is copied before Init, because Init rewrites the very card it comes from.
  const std::string name = card->GetRequestUserName();
  engine::Ref<GuildChatPage> self(this);
  card->Init(
      OwnId(), requestUserId, name, std::max(0, card->GetRemainingCount() - 1), helped,
      [self](const std::string& id, const std::string& n, std::int32_t remaining,
             const std::shared_ptr<std::vector<std::string>>& members) {
        if (GuildChatPage* page = self.Get()) page->SendHelpToUser(id, n, remaining, members);
      },
      IsEnergy());
}

// ---- Sending help -----------------------------------------------------------------------------

void GuildChatPage::SendHelpToUser(const std::string& requestUserId, const std::string&, std::int32_t remainingCount,
                                   const std::shared_ptr<std::vector<std::string>>& helpedMembers) {
  // A completed card ignores the press without a sound or a message.
  if (remainingCount <= 0) return;
  PlayClickButtonAudio();
  const std::string own = OwnId();
  // Checked before the send window, so a player who has already helped is told that and not to
  // wait. A null list counts as nobody having helped.
  if (helpedMembers && std::find(helpedMembers->begin(), helpedMembers->end(), own) != helpedMembers->end()) {
    ShowInfo(GuildTextRules::Message("You already helped this{0}teammate."));
    return;
  }
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  GuildController* guild = _guildController.Get();
  if (user == nullptr || time == nullptr || guild == nullptr) return;
  // Either condition is enough. At 15 sends with the reset one second in the past the help goes
  // out; at 15 sends with the reset 25 minutes ahead the player sees the wait message.
  if (time->GetClientUTCTimestamp() >= user->GetGuildSendHelpNextResetTimestamp() ||
      user->GetGuildSendHelpCount() < kSendHelpWindowCount) {
    // The backend gets the count as it will be after this help, so a card with 5 to go sends 4.
    guild->SendGuildHelp(requestUserId, std::max(0, remainingCount - 1));
    if (GuildMenuPage* menu = MenuPage()) menu->ArrangeNotificationUI();
    return;
  }
  ShowSendHelpWaitMessage();
}

void GuildChatPage::ShowSendHelpWaitMessage() {
  const GuildController* guild = _guildController.Get();
  const std::int32_t seconds = guild != nullptr ? guild->GetRemainingTimestampToNextGuildResetSendHelp() : 0;
  // Whole minutes, rounded down: 1530 seconds read as 25, and anything under a minute as 0. A
  // negative remainder is taken as 0.
  const std::int32_t minutes = (std::max(0, seconds) / 60) % 60;
  ShowInfo(GuildTextRules::Message("You must wait {1} minutes{0}to help!", std::to_string(minutes)));
}

void GuildChatPage::OnGuildHelpSend(ReturnCodes code, const std::string& requestUserId, const WaitingHelpDTO* help) {
  if (code == ReturnCodes::OK) {
    GoldBarUI* gold = _sceneReferences._goldBarUI.Get();
    // The bar is frozen before the gold is added, so its number does not jump ahead of the coin
    // that flies in.
    if (gold != nullptr) gold->SetGoldBarFreezeStatus(true);
    if (UserController* user = _userController.Get()) user->AddGold(1);
    if (gold != nullptr) gold->CollectCoin(1, true, {0.0f, 0.0f}, nullptr);
    // The gold is paid even when the card has gone meanwhile, but the room is told only while it
    // exists, because the requester's name is read from it.
    if (const GuildHelpItem* card = HelpItem(requestUserId)) {
      SendSendHelpMessage(requestUserId, card->GetRequestUserName(), help != nullptr ? *help : WaitingHelpDTO{});
      UpdateHelpItem(requestUserId, OwnId());
    }
    return;
  }
  if (code == ReturnCodes::AlreadySendHelpLimitMaxed) ShowSendHelpWaitMessage();
  // After a refusal of any kind the help button becomes usable again, so the player can retry.
  if (GuildHelpItem* card = HelpItem(requestUserId)) card->SetSendHelpButtonStatus(true);
}

// ---- The player's own request -----------------------------------------------------------------

void GuildChatPage::InitializeRequestHelpUI() {
  const SceneReferences& r = _sceneReferences;
  // Nothing is set up, and no timer starts, while neither variant's button is switched on.
  const bool shown = (r._requestHelpButton && r._requestHelpButton->GetGameObject()->ActiveSelf()) ||
                     (r._requestEnergyButton && r._requestEnergyButton->GetGameObject()->ActiveSelf());
  if (!shown) return;
  const GuildController* guild = _guildController.Get();
  if (guild != nullptr && guild->IsRequestGuildHelpAvailable()) {
    SetRequestHelpButtonInteractable(true);
    UpdateRequestHelpUI();
    return;
  }
  SetRequestHelpButtonInteractable(false);
  UpdateRequestHelpUI();
  // The page can come here again while the countdown runs, and a second timer beside the first
  // would be beyond the reach of StopRequestHelpTimer.
  if (!_requestHelpTimer.IsRunning())
    _requestHelpTimer = StartCoroutine(TeamEventCountdown([this] { UpdateRequestHelpUI(); }));
}

void GuildChatPage::SetRequestHelpButtonInteractable(bool interactable) {
  const SceneReferences& r = _sceneReferences;
  const bool energy = IsEnergy();
  SetShown(energy ? r._requestEnergyActiveStateParent : r._requestLiveActiveStateParent, interactable);
  SetShown(energy ? r._requestEnergyInactiveStateParent : r._requestLiveInactiveStateParent, !interactable);
  if (engine::Image* background =
          (energy ? r._requestEnergyButtonBackgroundImage : r._requestButtonBackgroundImage).Get())
    background->SetColor(interactable ? _requestBackgroundActiveColor : _requestBackgroundInactiveColor);
}

void GuildChatPage::UpdateRequestHelpUI() {
  const GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  // Once a request is possible, the tick ends its own timer, makes the button active and has the
  // menu page redraw its marks. Until then each tick only rewrites the remaining time.
  if (guild->IsRequestGuildHelpAvailable()) {
    if (GuildMenuPage* menu = MenuPage()) menu->ArrangeNotificationUI();
    StopRequestHelpTimer();
    SetRequestHelpButtonInteractable(true);
    return;
  }
  const SceneReferences& r = _sceneReferences;
  const bool energy = IsEnergy();
  if (energy) {
    SetShown(r._requestEnergyInactiveStateParent, true);
    SetShown(r._requestEnergyActiveStateParent, false);
  }
  if (engine::Text* text = (energy ? r._requestEnergyRemainingTimeText : r._requestLiveRemainingTimeText).Get())
    text->SetText(TimeController::GetPrettyTimeText(guild->GetRemainingTimestampToNextRequestGuildHelp(), false));
}

void GuildChatPage::StopRequestHelpTimer() {
  if (_requestHelpTimer.IsRunning()) StopCoroutine(_requestHelpTimer);
}

void GuildChatPage::OnRequestHelpButtonClicked() {
  GuildMenuPage* menu = MenuPage();
  const orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr;
  // A press during a page drag or while a request is still unanswered is dropped silently, so one
  // request at most is under way.
  if ((pager != nullptr && pager->IsDraging()) || _isRequestingGuildHelp) return;
  PlayClickButtonAudio();
  const GuildController* guild = _guildController.Get();
  const UserController* user = _userController.Get();
  if (guild == nullptr || user == nullptr) return;
  const bool energy = IsEnergy();
  if (!guild->IsRequestGuildHelpAvailable()) {
    ShowInfo(GuildTextRules::Message(energy ? "You have to wait until you{0}can request energy."
                                            : "You have to wait until you{0}can request lives."));
    return;
  }
  // Reaching the maximum is enough to refuse: with a limit of 10, ten stored lives are refused and
  // nine are accepted.
  if (user->GetLifeInventory().size() >=
      static_cast<std::size_t>(GameConstants::TOKEN_GUILD_HELP_REQUEST_LIFE_INVENTORY_MAX_COUNT)) {
    ShowInfo(GuildTextRules::Message(energy ? "Your inbox is full!{0}You already have{0}more than 10 energy!"
                                            : "Your inbox is full!{0}You already have{0}more than 10 lives!"));
    return;
  }
  RequestHelpFromGuild();
}

void GuildChatPage::RequestHelpFromGuild() {
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  // Set before the call, so that an answer delivered at once can clear it and is not overwritten
  // afterwards.
  _isRequestingGuildHelp = true;
  engine::Ref<GuildChatPage> self(this);
  guild->RequestGuildHelp([self](ReturnCodes code) {
    GuildChatPage* page = self.Get();
    if (page == nullptr) return;
    // Cleared for every answer, before the code is looked at, so a failed request does not lock
    // the button.
    page->_isRequestingGuildHelp = false;
    if (code == ReturnCodes::OK) {
      page->SendRequestHelpMessage();
      page->InitializeRequestHelpUI();
    } else if (code == ReturnCodes::AlreadyRequestHelp) {
      // The backend already holds a request, so the button goes to its countdown but the room is
      // not told again.
      page->InitializeRequestHelpUI();
    }
  });
}

}  // namespace orvane
