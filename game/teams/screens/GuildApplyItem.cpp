/*
 * Keeps the applicant's id and both callbacks from Init, and each button passes that id with this
 * card's object to its callback; a button whose callback is empty does nothing.
 */
#include "game/teams/screens/GuildApplyItem.h"

#include "engine/ui/Text.h"

namespace orvane {

void GuildApplyItem::Init(const std::string& userId, const std::string& userName, Callback onAcceptButtonClicked,
                          Callback onRejectButtonClicked) {
  _userId = userId;
  _userName = userName;
  _onAcceptButtonClicked = std::move(onAcceptButtonClicked);
  _onRejectButtonClicked = std::move(onRejectButtonClicked);
  if (engine::Text* t = _sceneReferences._senderNameText.Get()) {
    // Rich text goes off before the name is set, so markup typed into a user name shows as plain
    // characters.
    t->SetRichText(false);
    t->SetText(userName);
  }
}

void GuildApplyItem::OnAcceptButtonClicked() {
  if (_onAcceptButtonClicked) _onAcceptButtonClicked(_userId, GetGameObject());
}

void GuildApplyItem::OnRejectButtonClicked() {
  if (_onRejectButtonClicked) _onRejectButtonClicked(_userId, GetGameObject());
}

}  // namespace orvane
