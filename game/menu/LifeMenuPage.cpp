/*
 * Lists the life gifts a player holds, lets them be used one by one, and shows a hint panel when
 * there are none. The user's life inventory is the source; the row list mirrors it on screen, and
 * ArrangeAppropriateUI picks the panel from inventory and team state. New gifts arrive from the
 * waiting-helps request or from chat, and both go through AddWaitingHelp. A tap on a row comes
 * back to UseLife, which grants the life and removes the gift and its row. Start subscribes to the
 * events and OnDestroy unsubscribes.
 */
#include "game/menu/LifeMenuPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/LifeInventoryItem.h"
#include "game/menu/MenuUI.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildMenuPage.h"

namespace orvane {
namespace {
constexpr char kLineBreak[] = "\n";
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;

// This and the two helpers below skip empty refs, so a scene without one of the parts still
// arranges the others.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

void SetButtonActive(const engine::Ref<engine::Button>& ref, bool active) {
  if (engine::Button* button = ref.Get()) button->GetGameObject()->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
  if (engine::Text* t = ref.Get()) t->SetText(text);
}
}  // namespace

void LifeMenuPage::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _lifeController = registry->LifeController;
    _chatController = registry->ChatController;
    _guildController = registry->GuildController;
  }
  _instantiatedLifeInventoryItems.clear();
  // Each subscription made in Start has its counterpart in OnDestroy; a new one needs both, or the
  // event would keep calling a destroyed page.
  if (UserController* user = _userController.Get()) {
    user->OnLifeInventoryUpdated.Subscribe(this, &LifeMenuPage::OnLifeInventoryUpdated);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Subscribe(this, &LifeMenuPage::OnGuildJoin);
    guild->OnGuildLeave.Subscribe(this, &LifeMenuPage::OnGuildLeave);
  }
  if (ChatController* chat = _chatController.Get()) {
    chat->OnSendHelpMessageReceive.Subscribe(this, &LifeMenuPage::OnSendHelpMessageReceive);
  }
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Subscribe(this, &LifeMenuPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Subscribe(this, &LifeMenuPage::OnScrollPageEnd);
  }
  ArrangeAppropriateUI();
  const UserController* user = _userController.Get();
  // The answer may come after the rows below are built; AddWaitingHelp then appends its gifts.
  if (user != nullptr && user->GetIsWaitingHelp()) GetWaitingHelpsIfNecessary();
  if (user != nullptr && !user->GetLifeInventory().empty()) {
    // Cleared first, so a gift that already has a row is not listed twice.
    RemoveAllRows();
    for (const LifeDTO& gift : user->GetLifeInventory()) AddRow(gift);
    if (engine::ScrollRect* list = _sceneReferences._lifeInventoryScrollView.Get())
      list->SetVerticalNormalizedPosition(1.0f);
  }
}

void LifeMenuPage::OnDestroy() {
  if (UserController* user = _userController.Get()) {
    user->OnLifeInventoryUpdated.Unsubscribe(this, &LifeMenuPage::OnLifeInventoryUpdated);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Unsubscribe(this, &LifeMenuPage::OnGuildJoin);
    guild->OnGuildLeave.Unsubscribe(this, &LifeMenuPage::OnGuildLeave);
  }
  if (ChatController* chat = _chatController.Get()) {
    chat->OnSendHelpMessageReceive.Unsubscribe(this, &LifeMenuPage::OnSendHelpMessageReceive);
  }
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Unsubscribe(this, &LifeMenuPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Unsubscribe(this, &LifeMenuPage::OnScrollPageEnd);
  }
  RemoveAllRows();
}

// Either reason alone is enough: a page that takes no input, or the page's own restriction flag.
bool LifeMenuPage::IsScrollRestricted() { return !IsCanvasGroupInteractable() || _isScrollRestricted; }

bool LifeMenuPage::IsEnergyLook() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetEnergyABStatus() == 1;
}

LifeInventoryItem* LifeMenuPage::RowAt(std::size_t index) const {
  // Null for an index past the end as well as for a row whose object is gone, so callers have one
  // case to check.
  return index < _instantiatedLifeInventoryItems.size() ? _instantiatedLifeInventoryItems[index].Get() : nullptr;
}

// Switches every state part off and then turns on those that fit, so the result does not depend on
// what was shown before and any event can call it.
void LifeMenuPage::ArrangeAppropriateUI() {
  SetActive(_sceneReferences._emptyLifeStateParent, false);
  SetActive(_sceneReferences._notJoinedWithGoldStateParent, false);
  SetActive(_sceneReferences._notJoinedWithoutGoldStateParent, false);
  SetActive(_sceneReferences._enoughLifeStateParent, false);
  SetButtonActive(_sceneReferences._askLivesButton, false);
  SetButtonActive(_sceneReferences._askEnergyButton, false);
  for (const auto& go : _sceneReferences._getFreeLivesParents) SetActive(go, false);
  for (const auto& go : _sceneReferences._getFreeEnergyParents) SetActive(go, false);
  const bool energy = IsEnergyLook();
  for (const auto& go : energy ? _sceneReferences._getFreeEnergyParents : _sceneReferences._getFreeLivesParents) {
    SetActive(go, true);
  }
  const UserController* user = _userController.Get();
  // Without a user no state can be chosen, so the panels stay hidden and only the free lives or
  // free energy parts show.
  if (user == nullptr) return;
  const bool empty = user->GetLifeInventory().empty();
  const GuildController* guild = _guildController.Get();
  // A missing guild controller counts as not being in a team, which leads to the join panels.
  const bool inTeam = guild != nullptr && guild->IsUserJoinedGuild();
  if (empty && inTeam) {
    SetText(_sceneReferences._headerText, energy ? "Energy" : "Lives");
    SetText(
        _sceneReferences._emptyLifeStateDescriptionText,
        energy ? std::string("You dont have any extra energy!") + kLineBreak + "Get free energy from your team members."
               : std::string("You dont have any extra lives!") + kLineBreak + "Get free lives from your team members.");
    // Asking for lives needs team members, so the ask button appears only in this branch.
    SetButtonActive(energy ? _sceneReferences._askEnergyButton : _sceneReferences._askLivesButton, true);
    SetActive(_sceneReferences._selectLifeCountParent, false);
    SetActive(_sceneReferences._unselectLifeCountParent, false);
    SetActive(_sceneReferences._emptyLifeStateParent, true);
  } else if (empty) {
    SetText(_sceneReferences._headerText, energy ? "Free Energy & Coins" : "Free Lives & Coins");
    SetActive(_sceneReferences._selectLifeCountParent, false);
    SetActive(_sceneReferences._unselectLifeCountParent, false);
    // The coin offer is shown only to a player for whom this flag is still false; others get the
    // join panel without it.
    if (user->GetIsJoinedAnyGuild()) {
      SetActive(_sceneReferences._notJoinedWithoutGoldStateParent, true);
    } else {
      // The amount is taken from the constant, so the text follows a change of the reward.
      SetText(_sceneReferences._notJoinedStateDescriptionText,
              std::string("Join a Team and get") + kLineBreak + "<color=red>Free</color> <size=30>" +
                  std::to_string(kFirstGuildJoinGold) + "</size> <color=red>Coins now!</color>");
      SetActive(_sceneReferences._notJoinedWithGoldStateParent, true);
    }
  } else {
    SetText(_sceneReferences._headerText, energy ? "Energy" : "Lives");
    // Counts gifts, not lives: two gifts give "2" whatever their lifeCount. The selected and
    // unselected labels get the same number.
    const std::string count = std::to_string(user->GetLifeInventory().size());
    SetText(_sceneReferences._selectLifeCountText, count);
    SetText(_sceneReferences._unselectLifeCountText, count);
    SetActive(_sceneReferences._selectLifeCountParent, true);
    SetActive(_sceneReferences._unselectLifeCountParent, true);
    SetActive(_sceneReferences._enoughLifeStateParent, true);
  }
}

// ---- Rows -------------------------------------------------------------------------------------

void LifeMenuPage::RemoveAllRows() {
  for (const auto& row : _instantiatedLifeInventoryItems) {
    // A row that is already gone leaves an empty ref, which is skipped; the list is emptied
    // afterwards either way.
    if (LifeInventoryItem* item = row.Get()) engine::Destroy(item->GetGameObject());
  }
  _instantiatedLifeInventoryItems.clear();
}

void LifeMenuPage::AddRow(const LifeDTO& lifeDto) {
  engine::GameObject* go = engine::Resources::Instantiate(_sceneReferences._lifeInventoryItemPrefab,
                                                          _sceneReferences._lifeInventoryContainer.Get());
  LifeInventoryItem* row = go != nullptr ? go->GetComponent<LifeInventoryItem>() : nullptr;
  // Covers both a failed instantiation and a prefab without the component. The half-made object is
  // destroyed and the gift stays in the inventory, just without a row.
  if (row == nullptr) {
    engine::Debug::LogError("LifeMenuPage: the row template \"" + _sceneReferences._lifeInventoryItemPrefab +
                            "\" has no LifeInventoryItem; the gift is not listed");
    if (go != nullptr) engine::Destroy(go);
    return;
  }
  // The row keeps this callback for as long as it lives, so it holds a ref to the page and checks
  // it at each tap.
  engine::Ref<LifeMenuPage> self(this);
  row->Init(lifeDto, [self](LifeInventoryItem* item) {
    if (LifeMenuPage* page = self.Get()) page->UseLife(item);
  });
  // Activated after Init, so the row comes up with its texts already filled.
  go->SetActive(true);
  _instantiatedLifeInventoryItems.emplace_back(row);
}

// Spends one gift. The checks come first, so a refused tap leaves the lives, the inventory and the
// row unchanged; after them the bar is frozen, the life granted, the fly-in started and the gift
// removed, in that order.
void LifeMenuPage::UseLife(LifeInventoryItem* lifeInventoryItem) {
  const orvane::MenuUI* pager = MenuUI();
  // A tap that is part of dragging the menu pages is ignored without a click sound.
  if (lifeInventoryItem == nullptr || !IsCanvasGroupInteractable() || (pager != nullptr && pager->IsDraging())) return;
  PlayClickButtonAudio();
  LifeController* lives = _lifeController.Get();
  UserController* user = _userController.Get();
  if (lives == nullptr || user == nullptr) return;
  // The gift would be wasted on full or infinite lives, so it is kept and the player gets a
  // message.
  if (lives->IsLifeFull() || lives->IsLifeInfinite()) {
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(IsEnergyLook() ? "Your energy is full" : "Your lives are full", kInfoTextStartY, kInfoTextRise,
                         false);
    }
    return;
  }
  // A copy, because Life returns a reference into the row, and the gift is still needed while
  // inventory and row are being taken apart.
  const LifeDTO gift = lifeInventoryItem->Life();
  LifeBarUI* bar = _sceneReferences._lifeBarUI.Get();
  // Frozen before the grant, so the bar keeps the old count. With 2 lives and a gift of 1 the
  // controller goes to 3 while the bar still shows 2 until the icon lands; CollectLife also takes
  // care of lifting the freeze.
  if (bar != nullptr) bar->SetLifeBarFreezeStatus(true);
  lives->EarnLife(gift.lifeCount);
  if (bar != nullptr) bar->CollectLife(gift.lifeCount);
  user->RemoveLifeFromLifeInventory(gift);
  engine::Ref<LifeInventoryItem> used(lifeInventoryItem);
  // The row leaves the list before it is destroyed, so the list keeps no ref to a dead row.
  std::erase_if(_instantiatedLifeInventoryItems, [&](const engine::Ref<LifeInventoryItem>& r) { return r == used; });
  // This runs inside the row's own click callback, so the row must not be used after this line.
  engine::Destroy(lifeInventoryItem->GetGameObject());
}

// ---- Buttons and events -----------------------------------------------------------------------

void LifeMenuPage::OpenGuildPage() {
  PlayClickButtonAudio();
  // The menu moves to the team page first, then that page is told to show its first tab.
  if (orvane::MenuUI* pager = MenuUI()) pager->SetCurrentMenuPage(MenuPages::GuildMenu);
  if (GuildMenuPage* guildPage = _sceneReferences._guildMenuPage.Get()) guildPage->ShowGuildFirstTab();
}

void LifeMenuPage::OnAskLivesButtonClicked() { OpenGuildPage(); }

void LifeMenuPage::OnJoinGuildButtonClicked() { OpenGuildPage(); }

// Only the panels and counts are redone here. Rows are not rebuilt, so code that changes the
// inventory must add or remove the matching row itself, as AddWaitingHelp and UseLife do.
void LifeMenuPage::OnLifeInventoryUpdated() { ArrangeAppropriateUI(); }

void LifeMenuPage::OnGuildJoin() { ArrangeAppropriateUI(); }

void LifeMenuPage::OnGuildLeave() { ArrangeAppropriateUI(); }

void LifeMenuPage::OnScrollPageStart() {
  // The list is held still while the menu moves between pages, so one drag does not move both;
  // OnScrollPageEnd releases it.
  if (engine::ScrollRect* list = _sceneReferences._lifeInventoryScrollView.Get()) list->SetVertical(false);
}

void LifeMenuPage::OnScrollPageEnd() {
  if (engine::ScrollRect* list = _sceneReferences._lifeInventoryScrollView.Get()) list->SetVertical(true);
}

// ---- Waiting helps ----------------------------------------------------------------------------

void LifeMenuPage::GetWaitingHelpsIfNecessary() {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  engine::Ref<LifeMenuPage> self(this);
  network->GetWaitingHelpsRequest([self](const GetWaitingHelpsResponseDTO& response) {
    LifeMenuPage* page = self.Get();
    // The answer can arrive after the page is destroyed or closed. It is dropped then, and since
    // ClearWaitingHelps is not reached, nothing is reported as received.
    if (page == nullptr || page->IsPageClosed()) return;
    page->OnGetWaitingHelps(response);
  });
}

void LifeMenuPage::OnGetWaitingHelps(const GetWaitingHelpsResponseDTO& response) {
  // A failed or empty answer changes nothing and clears nothing.
  if (response.serverReturnCode != static_cast<std::int32_t>(ReturnCodes::OK) || response.waitingHelps.empty()) return;
  for (const WaitingHelpDTO& help : response.waitingHelps) AddWaitingHelp(help);
  // Comes after the adding, because it collects its ids from the inventory; called earlier it
  // would leave out the gifts just received.
  ClearWaitingHelps();
}

void LifeMenuPage::AddWaitingHelp(const WaitingHelpDTO& waitingHelp) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  // Done before the duplicate test, so a help that is already listed can still end the waiting
  // state.
  if (waitingHelp.remainingHelpCount <= 0) user->SetIsWaitingHelp(false);
  const auto& inventory = user->GetLifeInventory();
  // The same help can come by chat and again in the server's answer; matching on the id keeps it
  // to one gift and one row.
  const bool known = std::any_of(inventory.begin(), inventory.end(),
                                 [&](const LifeDTO& gift) { return gift.id == waitingHelp.helpId; });
  if (known) return;
  // A help is worth one life, whatever the message says about remaining helps.
  LifeDTO gift{waitingHelp.helpId, waitingHelp.helpEarnType, waitingHelp.senderId, waitingHelp.senderName, 1};
  user->AddLifeToLifeInventory(gift);
  AddRow(gift);
}

void LifeMenuPage::ClearWaitingHelps() {
  const UserController* user = _userController.Get();
  NetworkController* network = _networkController.Get();
  if (user == nullptr || network == nullptr) return;
  std::vector<std::string> ids;
  for (const LifeDTO& gift : user->GetLifeInventory()) {
    // Goes through the whole inventory, not only the new gifts, and leaves out those without an
    // id, which could not be named in the request.
    if (!gift.id.empty()) ids.push_back(gift.id);
  }
  network->ClearWaitingHelpsRequest(ids, nullptr);
}

void LifeMenuPage::OnSendHelpMessageReceive(const std::string& helpUserId, const WaitingHelpDTO& waitingHelp) {
  const UserController* user = _userController.Get();
  // The message carries the id of the player being helped; one meant for another player is
  // ignored.
  if (user == nullptr || helpUserId != user->GetUserId()) return;
  AddWaitingHelp(waitingHelp);
}

}  // namespace orvane
