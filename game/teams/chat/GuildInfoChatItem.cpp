/*
 * Fills one chat notice, choosing the colours of both the text and its plate by a single
 * join-or-leave flag; a widget that is not set is skipped.
 */
#include "game/teams/chat/GuildInfoChatItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {

void GuildInfoChatItem::Init(const std::string& text, bool isJoinInfo) {
  if (engine::Text* t = _sceneReferences._infoMessageText.Get()) {
    // The name in it is a player's.
    t->SetRichText(false);
    t->SetText(text);
    t->SetColor(isJoinInfo ? _joinTeamTextColor : _leftTeamTextColor);
  }
  if (engine::Image* background = _sceneReferences._backgroundImage.Get())
    background->SetColor(isJoinInfo ? _joinTeamBackgroundColor : _leftTeamBackgroundColor);
}

}  // namespace orvane
