/*
 * Checks the packet reader and writer, the handshake reader and the reconnect delays against
 * tables of literal cases. Accepted packets make a round trip: text is parsed, compared field by
 * field, then encoded back to the same text. Refused ones must come back empty with a reason. The
 * delay test pins the exact schedule with randomness off, then the bounds and repeatability with
 * it on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/net/ReconnectBackoff.h"
#include "engine/net/SocketIoPacket.h"

namespace {

using engine::Json;
using engine::SocketIoPacketType;

TEST(SocketIoPacket, ReadsAndWritesEveryTextKind) {
  struct Case {
    const char* text;
    SocketIoPacketType type;
    const char* nsp;
    // Zero is a real acknowledgement id, as the "3/orvanechat,0[]" case shows, so absence needs a
    // value outside the ids used here.
    std::int64_t id;   // -1: none
    const char* data;  // "" : none
  };
  const Case cases[] = {
      {"0", SocketIoPacketType::Connect, "/", -1, ""},
      {"0/orvanechat,", SocketIoPacketType::Connect, "/orvanechat", -1, ""},
      {"0/orvanechat,{\"sid\":\"abc\"}", SocketIoPacketType::Connect, "/orvanechat", -1, "{\"sid\":\"abc\"}"},
      {"1/orvanechat,", SocketIoPacketType::Disconnect, "/orvanechat", -1, ""},
      {"2/orvanechat,[\"update_chat\",\"QUJD\"]", SocketIoPacketType::Event, "/orvanechat", -1,
       "[\"update_chat\",\"QUJD\"]"},
      {"2/orvanechat,12[\"update_chat\",\"x\"]", SocketIoPacketType::Event, "/orvanechat", 12,
       "[\"update_chat\",\"x\"]"},
      {"3/orvanechat,7[\"0\",\"echo\"]", SocketIoPacketType::Ack, "/orvanechat", 7, "[\"0\",\"echo\"]"},
      {"3/orvanechat,0[]", SocketIoPacketType::Ack, "/orvanechat", 0, "[]"},
      {"4/orvanechat,{\"message\":\"no\"}", SocketIoPacketType::ConnectError, "/orvanechat", -1,
       "{\"message\":\"no\"}"},
      {"2[\"hello\",1]", SocketIoPacketType::Event, "/", -1, "[\"hello\",1]"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto packet = engine::ParseSocketIoPacket(c.text, 1000, &error);
    // Fatal on failure, because the lines below dereference the packet.
    ASSERT_TRUE(packet) << c.text << ": " << error;
    EXPECT_EQ(packet->type, c.type) << c.text;
    EXPECT_EQ(packet->nsp, c.nsp) << c.text;
    EXPECT_EQ(packet->id.value_or(-1), c.id) << c.text;
    // dump() writes JSON without spaces, so the expected payloads in the table must be compact
    // too.
    EXPECT_EQ(packet->data.is_null() ? "" : packet->data.dump(), c.data) << c.text;
    // Exact equality works because the table spells each packet just as the encoder does: the
    // default namespace is left out, and a named one keeps its comma even with nothing after it.
    EXPECT_EQ(engine::EncodeSocketIoPacket(*packet), c.text);
  }
}

TEST(SocketIoPacket, RefusesBrokenPackets) {
  // A well-formed event of 2009 characters: 7 before the run of letters, 2000 letters and 2 after.
  // Only the size limit can decide its fate, so it fails at 1000 and passes at 4000.
  const std::string big = "2[\"e\",\"" + std::string(2000, 'a') + "\"]";
  const char* cases[] = {
      "",                                 // no kind
      "9",                                // unknown kind
      "5/orvanechat,1-[\"e\"]",           // binary
      "2/orvanechat[\"e\"]",              // namespace without its comma
      "2/orvanechat,[1,2]",               // event name not a text
      "2/orvanechat,[]",                  // event without a name
      "2/orvanechat,{\"a\":1}",           // event not a list
      "3/orvanechat,[\"0\"]",             // ack without an id
      "2/orvanechat,99999999999[\"e\"]",  // id out of range
      "2/orvanechat,[\"e\",",             // not JSON
      "1/orvanechat,[1]",                 // disconnect with a payload
      "4/orvanechat,[1]",                 // connect error of the wrong shape
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(engine::ParseSocketIoPacket(text, 1000, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_FALSE(engine::ParseSocketIoPacket(big, 1000));
  EXPECT_TRUE(engine::ParseSocketIoPacket(big, 4000));
}

TEST(SocketIoPacket, ReadsTheOpenPacket) {
  auto open = engine::ParseEngineIoHandshake(
      R"({"sid":"s1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->sid, "s1");
  // The packet gives its times in milliseconds and the struct holds seconds: 25000 becomes 25.0.
  EXPECT_DOUBLE_EQ(open->pingInterval, 25.0);
  EXPECT_DOUBLE_EQ(open->pingTimeout, 20.0);
  EXPECT_EQ(open->maxPayload, 1000000u);
  for (const char* bad : {"", "[]", "{}", R"({"sid":""})", R"({"sid":"s","pingInterval":-1})",
                          R"({"sid":"s","maxPayload":"big"})", R"({"sid":"s","pingTimeout":1.5})"}) {
    EXPECT_FALSE(engine::ParseEngineIoHandshake(bad)) << bad;
  }
}

// The back-off: 1 s doubling to at most 5 s, each delay moved by up to half of itself.
TEST(ReconnectBackoff, GrowsFromOneToFiveSecondsWithinTheRandomisation) {
  const engine::ReconnectBackoff backoff{1.0, 5.0, 0.5};
  engine::ReconnectBackoff steady = backoff;
  // With no randomisation the delay is the bare base, whatever the generator would draw.
  steady.randomization = 0.0;
  struct Case {
    int attempt;
    double base;
  };
  // The base is 2 to the power of the attempt, capped: attempt 2 gives 4, attempt 3 would give 8
  // and is held at 5. Attempts 30 and 1000 check that large counts still land on the cap.
  const Case cases[] = {{0, 1.0}, {1, 2.0}, {2, 4.0}, {3, 5.0}, {4, 5.0}, {30, 5.0}, {1000, 5.0}};
  engine::Rng unused(1);
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(steady.Delay(c.attempt, unused), c.base) << c.attempt;
    // Reseeded for each case, so its draws don't depend on the cases before it.
    engine::Rng rng(7);
    bool lower = false, higher = false;
    for (int draw = 0; draw < 200; ++draw) {
      const double d = backoff.Delay(c.attempt, rng);
      EXPECT_GE(d, c.base * 0.5) << c.attempt;
      // The cap also binds after the random shift: a base of 4 could reach 6 but must stop at 5.
      EXPECT_LE(d, std::min(c.base * 1.5, 5.0)) << c.attempt;
      lower |= d < c.base;
      higher |= d > c.base;
    }
    EXPECT_TRUE(lower) << c.attempt;
    // At a base of 5 the cap leaves no room above, so only shorter delays can turn up.
    if (c.base < 5.0) {
      EXPECT_TRUE(higher) << c.attempt;
    }
  }
  // The engine's generator, seeded, gives the same delays every run.
  engine::Random::InitState(42);
  std::vector<double> first, second;
  for (int i = 0; i < 6; ++i) first.push_back(backoff.Delay(i, engine::Random::Global()));
  // Seeding again rewinds the shared generator, so both runs must consume the same draws in the
  // same order.
  engine::Random::InitState(42);
  for (int i = 0; i < 6; ++i) second.push_back(backoff.Delay(i, engine::Random::Global()));
  EXPECT_EQ(first, second);
}

}  // namespace
