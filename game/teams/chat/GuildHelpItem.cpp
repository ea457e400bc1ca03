/*
 * Fills one row of the chat list that shows a member's request for lives or energy, and passes a
 * click on its help button back to the owner. Init must run first: it stores the request and the
 * callback that OnSendHelpButtonClicked later hands over, and picks one of three looks: own
 * request, completed request, or one that can still be helped. The list of helpers is shared with
 * the caller, not copied.
 */
#include "game/teams/chat/GuildHelpItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {
namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* object = go.Get()) object->SetActive(active);
}

}  // namespace

void GuildHelpItem::Init(const std::string& userId, const std::string& requestUserId,
                         const std::string& requestUserName, std::int32_t remainingCount,
                         std::shared_ptr<std::vector<std::string>> helpedMembers, SendHelpCallback onSendHelp,
                         bool isEnergy) {
  const SceneReferences& r = _sceneReferences;
  // Everything optional is switched off first, because the branches below mostly switch things on
  // and a second Init must not keep the previous look.
  Show(r._activeState, false);
  Show(r._inactiveState, false);
  if (engine::Button* button = r._helpButton.Get()) button->GetGameObject()->SetActive(false);
  Show(r._lifeParent, false);
  Show(r._energyParent, false);

  if (engine::Text* desc = r._senderDescText.Get()) {
    desc->SetText(isEnergy ? "Requesting energy!" : "Requesting life!");
    desc->SetColor(isEnergy ? engine::Color::FromBytes(255, 186, 0, 255) : engine::Color::FromBytes(240, 67, 73, 255));
  }
  if (engine::Text* received = r._helpReceivedDescText.Get())
    received->SetText(isEnergy ? "Energy Received:" : "Life Received:");
  Show(isEnergy ? r._energyParent : r._lifeParent, true);

  _onSendHelp = std::move(onSendHelp);
  _requestUserId = requestUserId;
  _requestUserName = requestUserName;
  _remainingCount = remainingCount;
  // A null list becomes an empty one, so the search below and the callback can dereference it.
  _helpedMembers = helpedMembers ? std::move(helpedMembers) : std::make_shared<std::vector<std::string>>();
  if (engine::Text* name = r._senderNameText.Get()) {
    // Markup typed into a player name then shows as plain characters.
    name->SetRichText(false);
    name->SetText(requestUserName);
  }

  const std::int32_t received = kHelpCount - remainingCount;
  if (engine::Text* remaining = r._remainingText.Get())
    remaining->SetText(std::to_string(received) + "/" + std::to_string(kHelpCount));
  // Without the casts, integer division would give 0 until the request is full; 3 of 5 gives 0.6.
  if (engine::Image* fill = r._remainingFillImage.Get())
    fill->SetFillAmount(static_cast<float>(received) / static_cast<float>(kHelpCount));

  engine::RectTransform* slider = r._sliderRectTransform.Get();
  // Tested before completion, so the player's own request shows neither state nor button, even
  // when full.
  if (userId == requestUserId) {
    if (slider != nullptr) slider->SetAnchoredPosition(_selfHelpSliderProgressAnchoredPos);
    return;
  }
  if (remainingCount <= 0) {
    Show(r._inactiveState, true);
    return;
  }
  if (engine::Button* button = r._helpButton.Get()) button->GetGameObject()->SetActive(true);
  if (slider != nullptr) slider->SetAnchoredPosition(_foreignSliderProgressAnchoredPos);
  const bool helped = std::find(_helpedMembers->begin(), _helpedMembers->end(), userId) != _helpedMembers->end();
  SetSendHelpButtonStatus(!helped);
}

void GuildHelpItem::SetSendHelpButtonStatus(bool status) {
  Show(_sceneReferences._activeState, status);
  Show(_sceneReferences._inactiveState, !status);
}

void GuildHelpItem::OnSendHelpButtonClicked() {
  // Switched before the callback runs, so the row already looks used whatever the callback does.
  SetSendHelpButtonStatus(false);
  if (_onSendHelp) _onSendHelp(_requestUserId, _requestUserName, _remainingCount, _helpedMembers);
}

}  // namespace orvane
