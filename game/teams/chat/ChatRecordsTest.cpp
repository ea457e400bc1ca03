/*
 * Pins down the JSON form of the chat message bodies and how ParseChatMessageBody treats good,
 * unknown and malformed input. The first test compares exact strings, so renaming, reordering or
 * adding a field in a record makes it fail. The other two cover kinds that have no record of their
 * own, and texts with missing, surplus or ill-typed values. The tests share no state and need no
 * server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "game/teams/chat/ChatMessageBodies.h"

using namespace orvane;

namespace {

// Every kind's body as the client writes it: names and order, base fields first, nested records
// as objects, the wrapper's body as a string.
TEST(ChatRecords, EveryBodyWritesItsFieldsInOrderAndReadsBack) {
  // Its first field is an enum, and the SendHelp case below expects it as the number 30, not as a
  // name.
  const WaitingHelpDTO help{LifeEarnTypes::GuildHelpRequest, "h1", "s1", "Sam", 1, 4};
  GuildMemberDTO member;
  member.memberId = "";
  member.nickname = "Ann";
  member.countryCode = "TR";
  member.currentLevel = 12;
  member.highScore = 3400;
  // `body` is held by its base type, so writing it also checks that the virtual ToJsonValue
  // reaches the record's own override.
  struct Case {
    ChatMessageTypes type;
    std::shared_ptr<BaseChatMessageDTO> body;
    const char* json;
  };
  // One row per kind except RejectApplyGuild, which has no record. The checks after the loop pick
  // rows by position (0 is the welcome, 14 the help state), so a row inserted before the last one
  // shifts them.
  const Case cases[] = {
      {ChatMessageTypes::WelcomeChat,
       std::make_shared<WelcomeChatMessageDTO>(
           "srv", "Server", 3, std::vector{ChatMessageWrapperDTO(ChatMessageTypes::UpdateChat, "{\"message\":\"hi\"}")},
           std::vector<ChatMessageWrapperDTO>{}),
       R"({"senderId":"srv","senderName":"Server","sentTimestamp":0,"onlineUserCount":3,)"
       R"("chatHistory":[{"messageType":4,"messageData":"{\"message\":\"hi\"}"}],"helpHistory":[]})"},
      {ChatMessageTypes::JoinChat, std::make_shared<JoinChatMessageDTO>("u1", "Ann", "u1", "Ann", 12, 3400),
       R"({"senderId":"u1","senderName":"Ann","sentTimestamp":0,"userId":"u1","nickname":"Ann","currentLevel":12,"highScore":3400})"},
      {ChatMessageTypes::LeaveChat, std::make_shared<LeaveChatMessageDTO>("u1", "Ann"),
       R"({"senderId":"u1","senderName":"Ann","sentTimestamp":0})"},
      {ChatMessageTypes::UpdateChat, std::make_shared<UpdateChatMessageDTO>("", "Me", "hello%20team"),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0,"message":"hello%20team"})"},
      {ChatMessageTypes::JoinGuild, std::make_shared<JoinGuildMessageDTO>("", "Ann", member),
       R"({"senderId":"","senderName":"Ann","sentTimestamp":0,"guildMember":{"memberId":"","facebookId":"",)"
       R"("nickname":"Ann","countryCode":"TR","currentLevel":12,"highScore":3400,"guildScore":0,"weeklyHelp":0,"joinTimestamp":0}})"},
      {ChatMessageTypes::LeaveGuild, std::make_shared<LeaveGuildMessageDTO>("", "Me"),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0})"},
      {ChatMessageTypes::UpdateGuild, std::make_shared<UpdateGuildMessageDTO>("", "Me", "We play daily", 20, 1),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0,"guildDescription":"We play daily","minLevelRequirement":20,"status":1})"},
      {ChatMessageTypes::KickFromGuild, std::make_shared<KickGuildMemberMessageDTO>("", "Me", "u2"),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0,"kickUserId":"u2"})"},
      {ChatMessageTypes::PromoteInGuild, std::make_shared<PromoteGuildMemberMessageDTO>("", "Me", "u3"),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0,"promoteUserId":"u3"})"},
      {ChatMessageTypes::DemoteInGuild, std::make_shared<DemoteGuildMemberMessageDTO>("", "Me", "u4"),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0,"demoteUserId":"u4"})"},
      {ChatMessageTypes::ApplyGuild,
       std::make_shared<ApplyGuildMessageDTO>("srv", "Server", "u5", "Bo", "sock-5", 1767225600),
       R"({"senderId":"srv","senderName":"Server","sentTimestamp":0,"userId":"u5","nickname":"Bo","socketId":"sock-5","applyTimestamp":1767225600})"},
      {ChatMessageTypes::AcceptApplyGuild, std::make_shared<AcceptApplyGuildMessageDTO>("", "Me", "u5"),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0,"userId":"u5"})"},
      {ChatMessageTypes::RequestHelp, std::make_shared<RequestHelpMessageDTO>("", "Me"),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0})"},
      {ChatMessageTypes::SendHelp, std::make_shared<SendHelpMessageDTO>("", "Me", "u6", "Cy", help),
       R"({"senderId":"","senderName":"Me","sentTimestamp":0,"userId":"u6","nickname":"Cy","waitingHelp":)"
       R"({"helpEarnType":30,"helpId":"h1","senderId":"s1","senderName":"Sam","helpCount":1,"remainingHelpCount":4}})"},
      {ChatMessageTypes::UpdateHelp,
       std::make_shared<UpdateHelpMessageDTO>("srv", "Server", "u6", "Cy", 3, 1767225700,
                                              std::vector<std::string>{"a", "b"}),
       R"({"senderId":"srv","senderName":"Server","sentTimestamp":1767225700,"userId":"u6","userName":"Cy",)"
       R"("remainingCount":3,"helpedMembers":["a","b"]})"},
  };
  // Each row is written, compared with its literal, read back by kind and written again. The
  // second write shows that no field was lost in reading.
  for (const Case& c : cases) {
    const std::string json = c.body->ToJsonValue().dump();
    EXPECT_EQ(json, c.json) << ToString(c.type);
    std::shared_ptr<BaseChatMessageDTO> back = ParseChatMessageBody(c.type, json);
    // typeid of a dereferenced polymorphic pointer gives the dynamic type. The text alone could
    // not reveal a mixed-up kind here: LeaveChat, LeaveGuild and RequestHelp all write just the
    // three base fields.
    EXPECT_EQ(typeid(*back), typeid(*c.body)) << ToString(c.type);
    EXPECT_EQ(back->ToJsonValue().dump(), json) << ToString(c.type);
  }
  // No constructor sets the server's time; the help state's own time is its request's.
  EXPECT_EQ(cases[0].body->sentTimestamp, 0);
  // Goes through MessageTimestamp because `sentTimestamp` read from a base pointer is the base's
  // own field, which the help record hides with one of the same name.
  EXPECT_EQ(cases[14].body->MessageTimestamp(), 1767225700);
}

// 13 is RejectApplyGuild; 0 and 17 sit just outside the range 1 to 16, and -1 and 1000 lie further
// out. The casts are well defined because the enum has a fixed underlying type.
TEST(ChatRecords, RejectAndUnknownKindsReadAsAnEmptyBaseRecord) {
  // The sender and time are deliberately not the defaults: an empty senderId and a zero time
  // afterwards prove that the text was not read.
  const std::string json = R"({"senderId":"u1","senderName":"Ann","sentTimestamp":5,"userId":"x"})";
  for (int type : {13, 0, 17, -1, 1000}) {
    std::shared_ptr<BaseChatMessageDTO> body = ParseChatMessageBody(static_cast<ChatMessageTypes>(type), json);
    EXPECT_EQ(typeid(*body), typeid(BaseChatMessageDTO)) << type;
    EXPECT_EQ(body->senderId, "") << type;
    EXPECT_EQ(body->sentTimestamp, 0) << type;
  }
}

// Reading is lenient about which keys are present and strict about their values. A missing
// currentLevel stays 0 and the unknown "extra" is ignored, whereas a value that does not fit its
// field throws.
TEST(ChatRecords, MissingKeysKeepDefaultsAndWrongTypesThrow) {
  auto join = ParseChatMessageBody(ChatMessageTypes::JoinChat, R"({"nickname":"Ann","extra":[1,2]})");
  EXPECT_EQ(static_cast<const JoinChatMessageDTO&>(*join).nickname, "Ann");
  EXPECT_EQ(static_cast<const JoinChatMessageDTO&>(*join).currentLevel, 0);
  // In order: two texts that are not JSON, valid JSON that is not an object, a number where
  // `message` needs a string, a string where the time needs a number, and 99999999999, which
  // exceeds the 32-bit maximum of 2147483647.
  for (const char* bad :
       {"", "not json", "[]", R"({"message":5})", R"({"sentTimestamp":"now"})", R"({"sentTimestamp":99999999999})"}) {
    EXPECT_THROW(ParseChatMessageBody(ChatMessageTypes::UpdateChat, bad), std::runtime_error) << bad;
  }
}

}  // namespace
