/*
 * Both public entry points lead into one Fill, which writes the texts and then sizes three
 * rectangles from the single height the caller measured. The message takes that height as it is,
 * the bubble a linear function of it, and the background a multiple of the bubble's height.
 */
#include "game/teams/chat/GuildUpdateChatItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {
namespace {

void SetPlain(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) {
    t->SetRichText(false);
    t->SetText(value);
  }
}

// Changes the height and keeps the width; a null rect is ignored.
void SetHeight(engine::RectTransform* rect, float height) {
  if (rect == nullptr) return;
  engine::Vec2 size = rect->GetSizeDelta();
  size.y = height;
  rect->SetSizeDelta(size);
}

}  // namespace

void GuildUpdateChatItem::Init(bool isOwn, const std::string& senderName, const std::string& message,
                               float measuredHeight) {
  Fill(isOwn, senderName, message, nullptr, measuredHeight);
}

void GuildUpdateChatItem::InitWithChatTime(bool isOwn, const std::string& senderName, const std::string& message,
                                           const std::string& chatTime, float measuredHeight) {
  Fill(isOwn, senderName, message, &chatTime, measuredHeight);
}

void GuildUpdateChatItem::Fill(bool isOwn, const std::string& senderName, const std::string& message,
                               const std::string* chatTime, float measuredHeight) {
  const SceneReferences& r = _sceneReferences;
  if (engine::Text* time = r._guildChatTimeText.Get()) {
    // The label is switched both ways, so a bubble filled again without a time hides the one it
    // showed before.
    time->GetGameObject()->SetActive(chatTime != nullptr);
    if (chatTime != nullptr) time->SetText(*chatTime);
  }
  SetPlain(r._guildChatSenderNameText, isOwn ? std::string("you") : senderName);
  SetPlain(r._guildChatMessageText, message);
  // The message text lays out at its own scale, as the page measured it.
  if (engine::Text* text = r._guildChatMessageText.Get())
    SetHeight(text->GetGameObject()->GetRectTransform(), measuredHeight);
  // With the default factors, a message measured at 100 gives a bubble of 36 + 0.6 * 100 = 96 and
  // a background of about 310.4.
  const float height = BubbleHeight(measuredHeight);
  SetHeight(r._guildChatItemRectTransform.Get(), height);
  if (engine::Image* background = r._guildChatBackgroundImage.Get())
    SetHeight(background->GetGameObject()->GetRectTransform(), height * _backgroundSizeMultiplier);
}

}  // namespace orvane
