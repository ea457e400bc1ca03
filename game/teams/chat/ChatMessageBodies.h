#pragma once
// The bodies of the team chat messages, one record per kind; a body travels as the JSON text of
// a ChatMessageWrapperDTO.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/profile/GuildMemberDTO.h"
#include "game/profile/WaitingHelpDTO.h"
#include "game/teams/chat/BaseChatMessageDTO.h"
#include "game/teams/chat/ChatMessageTypes.h"
#include "game/teams/chat/ChatMessageWrapperDTO.h"

namespace orvane {

// A connection's first message from the server: who is online and the room's kept messages (helpHistory is carried, not
// read).
struct WelcomeChatMessageDTO : BaseChatMessageDTO {
  std::int32_t onlineUserCount = 0;
  std::vector<ChatMessageWrapperDTO> chatHistory;
  std::vector<ChatMessageWrapperDTO> helpHistory;

  WelcomeChatMessageDTO() = default;
  WelcomeChatMessageDTO(std::string senderId, std::string senderName, std::int32_t onlineUserCount,
                        std::vector<ChatMessageWrapperDTO> chatHistory, std::vector<ChatMessageWrapperDTO> helpHistory)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)),
        onlineUserCount(onlineUserCount),
        chatHistory(std::move(chatHistory)),
        helpHistory(std::move(helpHistory)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(WelcomeChatMessageDTO, senderId, senderName, sentTimestamp, onlineUserCount, chatHistory, helpHistory)

// A member came online in the room.
struct JoinChatMessageDTO : BaseChatMessageDTO {
  std::string userId;
  std::string nickname;
  std::int32_t currentLevel = 0;
  std::int32_t highScore = 0;

  JoinChatMessageDTO() = default;
  JoinChatMessageDTO(std::string senderId, std::string senderName, std::string userId, std::string nickname,
                     std::int32_t currentLevel, std::int32_t highScore)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)),
        userId(std::move(userId)),
        nickname(std::move(nickname)),
        currentLevel(currentLevel),
        highScore(highScore) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(JoinChatMessageDTO, senderId, senderName, sentTimestamp, userId, nickname, currentLevel, highScore)

// A member went offline; the sender is the member.
struct LeaveChatMessageDTO : BaseChatMessageDTO {
  LeaveChatMessageDTO() = default;
  LeaveChatMessageDTO(std::string senderId, std::string senderName)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(LeaveChatMessageDTO, senderId, senderName, sentTimestamp)

// A text a member typed, URL-escaped by its sender.
struct UpdateChatMessageDTO : BaseChatMessageDTO {
  std::string message;

  UpdateChatMessageDTO() = default;
  UpdateChatMessageDTO(std::string senderId, std::string senderName, std::string message)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)), message(std::move(message)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(UpdateChatMessageDTO, senderId, senderName, sentTimestamp, message)

// A member's first connection after joining the team, with the whole member record.
struct JoinGuildMessageDTO : BaseChatMessageDTO {
  GuildMemberDTO guildMember;

  JoinGuildMessageDTO() = default;
  JoinGuildMessageDTO(std::string senderId, std::string senderName, GuildMemberDTO guildMember)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)), guildMember(std::move(guildMember)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(JoinGuildMessageDTO, senderId, senderName, sentTimestamp, guildMember)

// The sender leaves or changes team.
struct LeaveGuildMessageDTO : BaseChatMessageDTO {
  LeaveGuildMessageDTO() = default;
  LeaveGuildMessageDTO(std::string senderId, std::string senderName)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(LeaveGuildMessageDTO, senderId, senderName, sentTimestamp)

// The team's settings after they were saved (status 1 open, 0 closed).
struct UpdateGuildMessageDTO : BaseChatMessageDTO {
  std::string guildDescription;
  std::int32_t minLevelRequirement = 0;
  std::int32_t status = 0;

  UpdateGuildMessageDTO() = default;
  UpdateGuildMessageDTO(std::string senderId, std::string senderName, std::string guildDescription,
                        std::int32_t minLevelRequirement, std::int32_t status)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)),
        guildDescription(std::move(guildDescription)),
        minLevelRequirement(minLevelRequirement),
        status(status) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(UpdateGuildMessageDTO, senderId, senderName, sentTimestamp, guildDescription, minLevelRequirement, status)

// A member was removed from the team.
struct KickGuildMemberMessageDTO : BaseChatMessageDTO {
  std::string kickUserId;

  KickGuildMemberMessageDTO() = default;
  KickGuildMemberMessageDTO(std::string senderId, std::string senderName, std::string kickUserId)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)), kickUserId(std::move(kickUserId)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(KickGuildMemberMessageDTO, senderId, senderName, sentTimestamp, kickUserId)

// A member was made co-leader.
struct PromoteGuildMemberMessageDTO : BaseChatMessageDTO {
  std::string promoteUserId;

  PromoteGuildMemberMessageDTO() = default;
  PromoteGuildMemberMessageDTO(std::string senderId, std::string senderName, std::string promoteUserId)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)), promoteUserId(std::move(promoteUserId)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(PromoteGuildMemberMessageDTO, senderId, senderName, sentTimestamp, promoteUserId)

// The co-leader was demoted.
struct DemoteGuildMemberMessageDTO : BaseChatMessageDTO {
  std::string demoteUserId;

  DemoteGuildMemberMessageDTO() = default;
  DemoteGuildMemberMessageDTO(std::string senderId, std::string senderName, std::string demoteUserId)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)), demoteUserId(std::move(demoteUserId)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(DemoteGuildMemberMessageDTO, senderId, senderName, sentTimestamp, demoteUserId)

// A player applied to the closed team (the applicant's fields).
struct ApplyGuildMessageDTO : BaseChatMessageDTO {
  std::string userId;
  std::string nickname;
  std::string socketId;
  std::int32_t applyTimestamp = 0;

  ApplyGuildMessageDTO() = default;
  ApplyGuildMessageDTO(std::string senderId, std::string senderName, std::string userId, std::string nickname,
                       std::string socketId, std::int32_t applyTimestamp)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)),
        userId(std::move(userId)),
        nickname(std::move(nickname)),
        socketId(std::move(socketId)),
        applyTimestamp(applyTimestamp) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(ApplyGuildMessageDTO, senderId, senderName, sentTimestamp, userId, nickname, socketId, applyTimestamp)

// An application was accepted.
struct AcceptApplyGuildMessageDTO : BaseChatMessageDTO {
  std::string userId;

  AcceptApplyGuildMessageDTO() = default;
  AcceptApplyGuildMessageDTO(std::string senderId, std::string senderName, std::string userId)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)), userId(std::move(userId)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(AcceptApplyGuildMessageDTO, senderId, senderName, sentTimestamp, userId)

// The sender asked the team for lives.
struct RequestHelpMessageDTO : BaseChatMessageDTO {
  RequestHelpMessageDTO() = default;
  RequestHelpMessageDTO(std::string senderId, std::string senderName)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(RequestHelpMessageDTO, senderId, senderName, sentTimestamp)

// The sender helped a requester (`userId`, `nickname`) with the help the backend returned.
struct SendHelpMessageDTO : BaseChatMessageDTO {
  std::string userId;
  std::string nickname;
  WaitingHelpDTO waitingHelp;

  SendHelpMessageDTO() = default;
  SendHelpMessageDTO(std::string senderId, std::string senderName, std::string userId, std::string nickname,
                     WaitingHelpDTO waitingHelp)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)),
        userId(std::move(userId)),
        nickname(std::move(nickname)),
        waitingHelp(std::move(waitingHelp)) {}
  engine::Json ToJsonValue() const override;
};
ORVANE_JSON(SendHelpMessageDTO, senderId, senderName, sentTimestamp, userId, nickname, waitingHelp)

// The state of one member's help request. It has its own `sentTimestamp` (the request's time), so its JSON carries one
// "sentTimestamp" key, in the base fields' place, and the base's field stays unused.
struct UpdateHelpMessageDTO : BaseChatMessageDTO {
  std::string userId;
  std::string userName;
  std::int32_t remainingCount = 0;
  std::int32_t sentTimestamp = 0;
  std::vector<std::string> helpedMembers;

  UpdateHelpMessageDTO() = default;
  UpdateHelpMessageDTO(std::string senderId, std::string senderName, std::string userId, std::string userName,
                       std::int32_t remainingCount, std::int32_t sentTimestamp, std::vector<std::string> helpedMembers)
      : BaseChatMessageDTO(std::move(senderId), std::move(senderName)),
        userId(std::move(userId)),
        userName(std::move(userName)),
        remainingCount(remainingCount),
        sentTimestamp(sentTimestamp),
        helpedMembers(std::move(helpedMembers)) {}
  engine::Json ToJsonValue() const override;
  std::int32_t MessageTimestamp() const override { return sentTimestamp; }
};
ORVANE_JSON(UpdateHelpMessageDTO, senderId, senderName, sentTimestamp, userId, userName, remainingCount, helpedMembers)

// The body of a `type` message read from its JSON text: the record the kind names, or an empty base
// record for RejectApplyGuild and values outside the kinds (whose text is not read). Throws
// std::runtime_error, naming what is wrong, for text that is not JSON or does not fit the record.
std::shared_ptr<BaseChatMessageDTO> ParseChatMessageBody(ChatMessageTypes type, std::string_view json);

}  // namespace orvane
