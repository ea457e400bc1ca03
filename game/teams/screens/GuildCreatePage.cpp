/*
 * Runs the form for founding a team. ShowPage resets every field, the input and arrow handlers
 * then change the form's state and redraw the part they touched, and CreateGuild checks the name
 * and the gold before handing everything to the team page. The status, badge and level live in
 * members, whereas name and description are read from their input fields when needed.
 */
#include "game/teams/screens/GuildCreatePage.h"

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/GuildBadgeSelectPopupArgs.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/screens/GuildLevelStep.h"

namespace orvane {

void GuildCreatePage::Start() {
  _guildCreateStatus = true;
  _guildCreateBadgeId = 1;
  _guildCreateMinLevelRequirement = 0;
  // The price is a constant, so it is written once here and ResetUI leaves it alone.
  if (engine::Text* t = _sceneReferences._createGuildGoldAmountText.Get())
    t->SetText(std::to_string(GameConstants::TOKEN_GUILD_CREATE_GOLD_AMOUNT));
}

void GuildCreatePage::ShowPage() {
  ResetUI();
  // Has to follow ResetUI, because it colours the button by the name field, which is empty only
  // after the reset.
  ArrangeAppropriateUI();
  SetContentActive(true);
}

void GuildCreatePage::ResetUI() {
  // The content stays hidden while the fields are refilled; ShowPage turns it on as its last step.
  SetContentActive(false);
  _guildCreateStatus = true;
  _guildCreateMinLevelRequirement = 0;
  if (engine::Text* t = _sceneReferences._createGuildMinLevelRequirementText.Get()) t->SetText("0");
  const GuildBadgeController* badges = _guildBadgeController.Get();
  // Each fresh form proposes a random badge; without the badge controller it falls back to badge
  // 1.
  _guildCreateBadgeId = badges != nullptr ? badges->GetRandomBadgeId() : 1;
  ShowBadge();
  // Clearing without notification keeps the value-changed handlers out of the reset; ShowPage
  // refreshes the button's look itself.
  if (engine::InputField* f = _sceneReferences._createGuildNameInputField.Get()) f->SetTextWithoutNotify("");
  if (engine::InputField* f = _sceneReferences._createGuildDescriptionInputField.Get()) f->SetTextWithoutNotify("");
  ShowStatus();
}

void GuildCreatePage::ShowBadge() {
  const GuildBadgeController* badges = _guildBadgeController.Get();
  if (engine::Image* image = _sceneReferences._badgeImage.Get(); image != nullptr && badges != nullptr)
    image->SetSprite(badges->GetAppropriateBadge(_guildCreateBadgeId));
}

void GuildCreatePage::ShowStatus() {
  if (engine::Text* t = _sceneReferences._createGuildStatusText.Get())
    t->SetText(_guildCreateStatus ? "Open" : "Closed");
}

void GuildCreatePage::ArrangeAppropriateUI() {
  const engine::InputField* field = _sceneReferences._createGuildNameInputField.Get();
  // The same limit as in IsCreateGuildRequirementsAppropriate, and the two must stay in step: "ab"
  // leaves the button grey, "abc" lights it. Only the look changes; a tap on the grey button still
  // runs the checks and brings up the message.
  const bool active = field != nullptr && GuildTextRules::Length(field->GetText()) > 2;
  if (engine::Image* background = _sceneReferences._backgroundImage.Get())
    background->SetColor(active ? kCreateButtonActiveColor : kCreateButtonInactiveColor);
  if (engine::Image* gold = _sceneReferences._goldImage.Get())
    gold->SetSprite(active ? _sceneReferences._goldActiveSprite : _sceneReferences._goldInactiveSprite);
}

void GuildCreatePage::OnCreateGuildNameInputFieldValueChanged() {
  ArrangeAppropriateUI();
  engine::InputField* field = _sceneReferences._createGuildNameInputField.Get();
  if (field == nullptr) return;
  const std::string text = field->GetText();
  // Only the last character is cut per call. The test for empty text comes first, so there is
  // something to cut.
  if (!text.empty() && !GuildTextRules::IsSupported(text)) {
    ShowInfo(GuildTextRules::Message("This character{0}is not supported!"));
    field->SetText(GuildTextRules::WithoutLastCharacter(text));
  }
}

// Cuts unsupported input as the name field does, but without a message. The button is not
// recoloured, since the create checks do not look at the description.
void GuildCreatePage::OnCreateGuildDescriptionInputFieldValueChanged() {
  engine::InputField* field = _sceneReferences._createGuildDescriptionInputField.Get();
  if (field == nullptr) return;
  const std::string text = field->GetText();
  if (!text.empty() && !GuildTextRules::IsSupported(text)) field->SetText(GuildTextRules::WithoutLastCharacter(text));
}

void GuildCreatePage::OnCreateGuildStatusArrowButtonClicked() {
  PlayClickButtonAudio();
  _guildCreateStatus = !_guildCreateStatus;
  ShowStatus();
}

void GuildCreatePage::OnCreateGuildMinLevelRequirementArrowButtonClicked(int changeValue) {
  PlayClickButtonAudio();
  const UserController* user = _userController.Get();
  // An unknown user counts as level 0.
  const GuildLevelStep step =
      GuildLevelStep::Next(_guildCreateMinLevelRequirement, changeValue, user != nullptr ? user->GetUserLevel() : 0);
  // On a refusal step.value is the level the player lacks. At level 120 a step up from 100 gives
  // 150: the message names 150 and the requirement stays at 100.
  if (step.allowed) {
    _guildCreateMinLevelRequirement = step.value;
    if (engine::Text* t = _sceneReferences._createGuildMinLevelRequirementText.Get())
      t->SetText(std::to_string(step.value));
    return;
  }
  ShowInfo(GuildTextRules::Message("You have to reach level{0}{1} to increase required{0}level limit.",
                                   std::to_string(step.value)));
}

void GuildCreatePage::OnSelectGuildBadgeButtonClicked() {
  PlayClickButtonAudio();
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The picker may answer when this page no longer exists, so the callback goes through a
  // reference and drops the choice if it is empty.
  engine::Ref<GuildCreatePage> self(this);
  popups->ShowGuildBadgeSelectPopup(std::make_shared<GuildBadgeSelectPopupArgs>(
      _guildCreateBadgeId,
      [self](std::int32_t badgeId) {
        GuildCreatePage* page = self.Get();
        if (page == nullptr) return;
        page->_guildCreateBadgeId = badgeId;
        // Only the picture is redrawn; going through ShowPage would wipe the text already typed.
        page->ShowBadge();
      },
      nullptr, nullptr));
}

void GuildCreatePage::OnCreateGuildButtonClicked() {
  PlayClickButtonAudio();
  CreateGuild();
}

// Checks length, then characters, then gold, and stops at the first failure, so the player gets
// one message at a time and the store opens only for a valid name.
bool GuildCreatePage::IsCreateGuildRequirementsAppropriate(const std::string& guildName) {
  if (GuildTextRules::Length(guildName) <= 2) {
    ShowInfo(GuildTextRules::Message("Team name should be{0}at least three characters!"));
    return false;
  }
  if (!GuildTextRules::IsSupported(guildName)) {
    ShowInfo(GuildTextRules::Message("This character{0}is not supported!"));
    return false;
  }
  const UserController* user = _userController.Get();
  // With the price at 200, 199 gold opens the store and exactly 200 passes. An unknown user is
  // treated like one with too little gold.
  if (user == nullptr || user->GetGold() < GameConstants::TOKEN_GUILD_CREATE_GOLD_AMOUNT) {
    if (PopupController* popups = _popupController.Get())
      popups->ShowStorePopup(
          std::make_shared<StorePopupArgs>(ShowStoreLocations::GuildCreate, nullptr, nullptr, nullptr));
    return false;
  }
  return true;
}

void GuildCreatePage::CreateGuild() {
  const engine::InputField* name = _sceneReferences._createGuildNameInputField.Get();
  const engine::InputField* description = _sceneReferences._createGuildDescriptionInputField.Get();
  // A missing name field reads as empty text and so fails the length check.
  const std::string guildName = name != nullptr ? name->GetText() : std::string();
  const std::string guildDescription = description != nullptr ? description->GetText() : std::string();
  if (!IsCreateGuildRequirementsAppropriate(guildName)) return;
  // The status goes out as a number, 1 for open and 0 for closed. Without a team page nothing is
  // sent.
  if (GuildMenuPage* menu = MenuPage())
    menu->CreateGuild(guildName, guildDescription, _guildCreateMinLevelRequirement, _guildCreateBadgeId,
                      _guildCreateStatus ? 1 : 0, nullptr);
}

}  // namespace orvane
