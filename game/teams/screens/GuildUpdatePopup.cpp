/*
 * Lets the player edit a team's description, required level and open or closed status, and sends
 * the changes to the backend. ArrangePopup stores the team and the callbacks, and Start then
 * fetches the controllers and fills the controls, so the arguments must arrive first. Status and
 * level are edited in two fields of the popup, while the description lives in the input field
 * until it is sent. The team's data changes only after an OK answer, so closing early discards the
 * edits.
 */
#include "game/teams/screens/GuildUpdatePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/GuildUpdatePopupArgs.h"
#include "game/teams/screens/GuildLevelStep.h"

namespace orvane {

// Null or another kind of arguments leaves the fields untouched. Without a team, filling the
// controls and sending an update then do nothing.
void GuildUpdatePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildUpdatePopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _guildInfo = args->GuildInfo;
  _onUpdateGuild = args->OnUpdateGuild;
  _onClose = args->OnPopupClose;
}

void GuildUpdatePopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _guildController = registry->GuildController;
    _guildBadgeController = registry->GuildBadgeController;
    _informationTextController = registry->InformationTextController;
  }
  InitializeGuildInfo();
}

void GuildUpdatePopup::InitializeGuildInfo() {
  if (!_guildInfo) return;
  const GuildDTO& g = _guildInfo->guild;
  const SceneReferences& r = _sceneReferences;
  // Status 1 means open and any other value counts as closed; the update sends 1 or 0 back.
  _guildUpdateStatus = g.status == 1;
  _guildUpdateMinLevelRequirement = g.minLevelRequirement;
  if (engine::Image* image = r._badgeImage.Get(); image != nullptr && _guildBadgeController)
    image->SetSprite(_guildBadgeController->GetAppropriateBadge(g.badgeId));
  if (engine::Text* t = r._updateGuildNameText.Get()) t->SetText(g.guildName);
  // Set without notifying, so loading the stored description doesn't run the check meant for the
  // player's typing.
  if (engine::InputField* f = r._updateGuildDescriptionInputField.Get()) f->SetTextWithoutNotify(g.guildDescription);
  if (engine::Text* t = r._updateGuildMinLevelRequirementText.Get())
    t->SetText(std::to_string(_guildUpdateMinLevelRequirement));
  if (engine::Text* t = r._updateGuildStatusText.Get()) t->SetText(_guildUpdateStatus ? "Open" : "Closed");
}

// Wider than IsPopupAlreadyClosed: a popup whose object is missing or inactive in the hierarchy
// counts as closed as well.
bool GuildUpdatePopup::IsPopupClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy() || IsPopupAlreadyClosed();
}

// The close button isn't among these controls, so the player can still leave while an update is
// waiting.
void GuildUpdatePopup::SetControlsInteractable(bool interactable) {
  const SceneReferences& r = _sceneReferences;
  if (engine::InputField* f = r._updateGuildDescriptionInputField.Get()) f->SetInteractable(interactable);
  for (const auto* button : {&r._updateGuildMinLevelRequirementLeftButton,
                             &r._updateGuildMinLevelRequirementRightButton, &r._updateGuildButton}) {
    if (engine::Button* b = button->Get()) b->SetInteractable(interactable);
  }
}

void GuildUpdatePopup::ShowPreloader() {
  if (engine::GameObject* go = _sceneReferences._preloader.Get()) go->SetActive(true);
  SetControlsInteractable(false);
}

void GuildUpdatePopup::HidePreloader() {
  if (engine::GameObject* go = _sceneReferences._preloader.Get()) go->SetActive(false);
  SetControlsInteractable(true);
}

void GuildUpdatePopup::OnUpdateGuildStatusArrowButtonClicked() {
  PlayClickButtonAudio();
  _guildUpdateStatus = !_guildUpdateStatus;
  if (engine::Text* t = _sceneReferences._updateGuildStatusText.Get())
    t->SetText(_guildUpdateStatus ? "Open" : "Closed");
}

void GuildUpdatePopup::OnUpdateGuildMinLevelRequirementArrowButtonClicked(int changeValue) {
  PlayClickButtonAudio();
  const UserController* user = _userController.Get();
  // The step is judged against the player's own level, taken as 0 when there is no user
  // controller. If it is refused, the requirement stays as it was and step.value supplies the
  // level named in the message.
  const GuildLevelStep step =
      GuildLevelStep::Next(_guildUpdateMinLevelRequirement, changeValue, user != nullptr ? user->GetUserLevel() : 0);
  if (step.allowed) {
    _guildUpdateMinLevelRequirement = step.value;
    if (engine::Text* t = _sceneReferences._updateGuildMinLevelRequirementText.Get())
      t->SetText(std::to_string(step.value));
    return;
  }
  if (InformationTextController* info = _informationTextController.Get())
    info->ShowInfoText(GuildTextRules::Message("You have to reach level{0}{1} to increase required{0}level limit.",
                                               std::to_string(step.value)),
                       -80.0f, 30.0f, false);
}

// Unsupported text loses its last character, which undoes a character typed at the end. Empty text
// returns early, so there is always something to cut.
void GuildUpdatePopup::OnUpdateGuildDescriptionInputFieldValueChanged() {
  engine::InputField* field = _sceneReferences._updateGuildDescriptionInputField.Get();
  if (field == nullptr) return;
  const std::string text = field->GetText();
  if (text.empty() || GuildTextRules::IsSupported(text)) return;
  if (InformationTextController* info = _informationTextController.Get())
    info->ShowInfoText(GuildTextRules::Message("This character{0}is not supported!"), -80.0f, 30.0f, false);
  field->SetText(GuildTextRules::WithoutLastCharacter(text));
}

void GuildUpdatePopup::OnUpdateGuildButtonClicked() {
  if (IsPopupAlreadyClosed() || !_guildInfo) return;
  PlayClickButtonAudio();
  GuildController* guild = _guildController.Get();
  // Checked before the preloader appears; otherwise the controls would stay locked with no answer
  // coming to free them.
  if (guild == nullptr) return;
  ShowPreloader();
  const engine::InputField* field = _sceneReferences._updateGuildDescriptionInputField.Get();
  const std::string description = field != nullptr ? field->GetText() : std::string();
  const std::int32_t minLevel = _guildUpdateMinLevelRequirement;
  const std::int32_t status = _guildUpdateStatus ? 1 : 0;
  // The answer may arrive after the popup has gone. The callback therefore goes through this
  // reference and does nothing when it is empty.
  engine::Ref<GuildUpdatePopup> self(this);
  guild->UpdateGuild(_guildInfo->guildId, description, minLevel, status,
                     [self, description, minLevel, status](ReturnCodes code) {
                       if (GuildUpdatePopup* popup = self.Get())
                         popup->OnUpdateGuild(code, description, minLevel, status);
                     });
}

// Any code but OK just unlocks the controls and keeps the popup open with the player's input,
// ready for another try. An answer that finds the popup closed changes nothing, so the update
// callback doesn't run either.
void GuildUpdatePopup::OnUpdateGuild(ReturnCodes code, const std::string& description, std::int32_t minLevel,
                                     std::int32_t status) {
  if (IsPopupClosed()) return;
  HidePreloader();
  if (code != ReturnCodes::OK) return;
  // Written before the callback, which receives this team and must see the new values. Closing
  // comes last.
  _guildInfo->guild.guildDescription = description;
  _guildInfo->guild.minLevelRequirement = minLevel;
  _guildInfo->guild.status = status;
  if (_onUpdateGuild) _onUpdateGuild(*_guildInfo);
  ClosePopup(true, _onClose);
}

// A repeated click on a closed popup is ignored, so neither the sound nor the closing runs again.
void GuildUpdatePopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
