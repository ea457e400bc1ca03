#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The kinds of team chat message (the wrapper's messageType). The server sends WelcomeChat,
// JoinChat, LeaveChat, ApplyGuild and UpdateHelp; clients send the others except RejectApplyGuild,
// which nobody sends: one that arrives reads as an empty base record.
ORVANE_ENUM(ChatMessageTypes, std::int32_t, WelcomeChat = 1, JoinChat = 2, LeaveChat = 3, UpdateChat = 4, JoinGuild = 5,
            LeaveGuild = 6, UpdateGuild = 7, KickFromGuild = 8, PromoteInGuild = 9, DemoteInGuild = 10, ApplyGuild = 11,
            AcceptApplyGuild = 12, RejectApplyGuild = 13, RequestHelp = 14, SendHelp = 15, UpdateHelp = 16);

}  // namespace orvane
