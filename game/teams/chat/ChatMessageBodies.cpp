/*
 * Turns the body of a team chat message into JSON and back. Writing goes through the virtual
 * ToJsonValue, so a caller holding only a base pointer still gets the fields of the actual record.
 * Reading goes through ParseChatMessageBody, which picks the record type from the message kind and
 * hands the text to Read. The text itself does not say which record it holds, so the kind must
 * travel with it.
 */
#include "game/teams/chat/ChatMessageBodies.h"

#include <stdexcept>

namespace orvane {

// The conversion to Json is chosen by the static type of *this, so each record repeats this
// one-line override. A record without its own would inherit a version that sees only its parent
// and would drop its own fields.
engine::Json BaseChatMessageDTO::ToJsonValue() const { return *this; }

engine::Json WelcomeChatMessageDTO::ToJsonValue() const { return *this; }
engine::Json JoinChatMessageDTO::ToJsonValue() const { return *this; }
engine::Json LeaveChatMessageDTO::ToJsonValue() const { return *this; }
engine::Json UpdateChatMessageDTO::ToJsonValue() const { return *this; }
engine::Json JoinGuildMessageDTO::ToJsonValue() const { return *this; }
engine::Json LeaveGuildMessageDTO::ToJsonValue() const { return *this; }
engine::Json UpdateGuildMessageDTO::ToJsonValue() const { return *this; }
engine::Json KickGuildMemberMessageDTO::ToJsonValue() const { return *this; }
engine::Json PromoteGuildMemberMessageDTO::ToJsonValue() const { return *this; }
engine::Json DemoteGuildMemberMessageDTO::ToJsonValue() const { return *this; }
engine::Json ApplyGuildMessageDTO::ToJsonValue() const { return *this; }
engine::Json AcceptApplyGuildMessageDTO::ToJsonValue() const { return *this; }
engine::Json RequestHelpMessageDTO::ToJsonValue() const { return *this; }
engine::Json SendHelpMessageDTO::ToJsonValue() const { return *this; }
engine::Json UpdateHelpMessageDTO::ToJsonValue() const { return *this; }

namespace {

// A failed parse leaves `body` empty and its reason in `error`, which becomes part of the
// exception text, so the returned pointer is never null.
template <class T>
std::shared_ptr<BaseChatMessageDTO> Read(std::string_view json) {
  std::string error;
  std::optional<T> body = engine::FromJson<T>(json, &error);
  if (!body) throw std::runtime_error("the message body is not readable: " + error);
  return std::make_shared<T>(std::move(*body));
}

}  // namespace

std::shared_ptr<BaseChatMessageDTO> ParseChatMessageBody(ChatMessageTypes type, std::string_view json) {
  switch (type) {
    case ChatMessageTypes::WelcomeChat: return Read<WelcomeChatMessageDTO>(json);
    case ChatMessageTypes::JoinChat: return Read<JoinChatMessageDTO>(json);
    case ChatMessageTypes::LeaveChat: return Read<LeaveChatMessageDTO>(json);
    case ChatMessageTypes::UpdateChat: return Read<UpdateChatMessageDTO>(json);
    case ChatMessageTypes::JoinGuild: return Read<JoinGuildMessageDTO>(json);
    case ChatMessageTypes::LeaveGuild: return Read<LeaveGuildMessageDTO>(json);
    case ChatMessageTypes::UpdateGuild: return Read<UpdateGuildMessageDTO>(json);
    case ChatMessageTypes::KickFromGuild: return Read<KickGuildMemberMessageDTO>(json);
    case ChatMessageTypes::PromoteInGuild: return Read<PromoteGuildMemberMessageDTO>(json);
    case ChatMessageTypes::DemoteInGuild: return Read<DemoteGuildMemberMessageDTO>(json);
    case ChatMessageTypes::ApplyGuild: return Read<ApplyGuildMessageDTO>(json);
    case ChatMessageTypes::AcceptApplyGuild: return Read<AcceptApplyGuildMessageDTO>(json);
    case ChatMessageTypes::RequestHelp: return Read<RequestHelpMessageDTO>(json);
    case ChatMessageTypes::SendHelp: return Read<SendHelpMessageDTO>(json);
    case ChatMessageTypes::UpdateHelp: return Read<UpdateHelpMessageDTO>(json);
    // Listed although it only breaks: with no default label, a compiler can warn when a new kind
    // is added without a case. Numbers outside the enum match no case and reach the same return
    // below.
    case ChatMessageTypes::RejectApplyGuild: break;
  }
  return std::make_shared<BaseChatMessageDTO>();
}

}  // namespace orvane
