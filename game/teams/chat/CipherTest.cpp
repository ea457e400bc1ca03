/*
 * Exercises the chat cipher through its two public calls, then checks it against the engine's own
 * Base64 and Triple DES functions and against a Node peer. The tests share one key and one IV, so
 * a given text enciphers to the same Base64 each time. Where warnings are counted, a headless
 * world captures the log, which is cleared just before the call under test so that the setup adds
 * nothing to the count.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "game/teams/chat/Cipher.h"
#include "testing/ChatServer.h"
#include "testing/HeadlessWorld.h"

using orvane::Cipher;

namespace {

const std::string kKey = "0123456789abcdefghijklmn";
const std::string kIV = "iv-8byte";

TEST(ChatCipher, PadsToWholeBlocksAndComesBack) {
  struct Case {
    std::string text;
    std::size_t cipherBytes;
  };
  // PKCS #7 adds 1 to 8 bytes, so n bytes become (n / 8 + 1) * 8: 7 give 8, 8 give 16. The last
  // text has five characters but nine bytes, hence 16.
  const Case cases[] = {
      {"", 8},  // one full block of padding: 12 Base64 characters
      {"a", 8},
      {"1234567", 8},
      {"12345678", 16},  // a multiple of 8 gains a whole block
      {std::string(16, 'x'), 24},
      {"\xC3\xA9t\xC3\xA9 \xE2\x9C\x93", 16},
  };
  for (const Case& c : cases) {
    std::optional<std::string> enciphered = Cipher::Encrypt(c.text, kKey, kIV);
    ASSERT_TRUE(enciphered) << c.text;
    EXPECT_EQ(engine::Base64Decode(*enciphered)->size(), c.cipherBytes) << c.text;
    EXPECT_EQ(Cipher::Decrypt(*enciphered, kKey, kIV), c.text);
  }
  EXPECT_EQ(Cipher::Encrypt("", kKey, kIV)->size(), 12u);
  // The two-key form works too.
  EXPECT_EQ(Cipher::Decrypt(*Cipher::Encrypt("two keys", kKey.substr(0, 16), kIV), kKey.substr(0, 16), kIV),
            "two keys");
}

TEST(ChatCipher, AnotherKeyGivesNoTextAndOneWarningThatNamesNothingSecret) {
  testing_support::HeadlessWorld world;
  // The length matters: a wrong key can leave a believable padding by chance, and then only the
  // UTF-8 check over many garbled bytes still refuses the result.
  const std::string secret = "a message nobody else may read, long enough";
  const std::string enciphered = *Cipher::Encrypt(secret, kKey, kIV);
  const std::string otherKey = "nmlkjihgfedcba9876543210";
  world.ClearLog();
  EXPECT_EQ(Cipher::Decrypt(enciphered, otherKey, kIV), std::nullopt);
  ASSERT_EQ(world.Log().size(), 1u);
  const testing_support::LogEntry& entry = world.Log()[0];
  EXPECT_EQ(entry.type, engine::LogType::Warning);
  for (const std::string& hidden : {otherKey, kKey, kIV, secret, enciphered}) {
    EXPECT_EQ(entry.message.find(hidden), std::string::npos) << hidden;
  }
  EXPECT_NE(entry.message.find("\n\n"), std::string::npos) << "the reason, two line breaks, the stack";
}

TEST(ChatCipher, EveryBrokenInputGivesNoTextAndOneWarning) {
  testing_support::HeadlessWorld world;
  const std::string good = *Cipher::Encrypt("hello there", kKey, kIV);
  struct Case {
    const char* what;
    std::string text, key, iv;
  };
  // Each row breaks one thing and keeps the rest good, so the warning has a single cause. The
  // seven-byte row is valid Base64 and fails only because 7 is no multiple of 8.
  const Case cases[] = {
      {"bad Base64", "not base64!", kKey, kIV},
      {"wrong Base64 padding", good.substr(0, good.size() - 1), kKey, kIV},
      {"not whole blocks", engine::Base64Encode("1234567"), kKey, kIV},
      {"short key", good, "short", kIV},
      {"long IV", good, kKey, "123456789"},
      {"not UTF-8 inside", *Cipher::Encrypt("\xFF\xFE bytes", kKey, kIV), kKey, kIV},
  };
  for (const Case& c : cases) {
    world.ClearLog();
    EXPECT_EQ(Cipher::Decrypt(c.text, c.key, c.iv), std::nullopt) << c.what;
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 1) << c.what;
  }
  world.ClearLog();
  EXPECT_EQ(Cipher::Encrypt("x", "short", kIV), std::nullopt);
  EXPECT_EQ(world.CountLog(engine::LogType::Warning), 1);
}

// CBC mixes the IV into the first block alone; later blocks depend on the ciphertext before them.
// The padding sits in the last block, so deciphering still succeeds.
TEST(ChatCipher, AnotherIVGarblesOnlyTheFirstBlock) {
  const std::string text = "first8..and the rest of the message stays readable";
  const std::string enciphered = *Cipher::Encrypt(text, kKey, kIV);
  // Deciphered bytes of the garbled first block need not be UTF-8, so read them below the cipher.
  const std::optional<std::string> bytes = engine::Base64Decode(enciphered);
  ASSERT_TRUE(bytes);
  const auto plain = engine::TripleDesDecrypt(engine::CipherMode::Cbc, kKey, "other-iv", *bytes);
  ASSERT_TRUE(plain);
  EXPECT_NE(plain->substr(0, 8), text.substr(0, 8));
  EXPECT_EQ(plain->substr(8), text.substr(8));
}

// The Node peer reads what the client enciphers, and the client what the peer enciphers.
TEST(ChatCipher, TheNodePeerAndTheClientReadEachOther) {
  testing_support::ChatServer server(kKey, kIV);
  ASSERT_TRUE(server.Start()) << server.Error();
  for (const std::string text : {"", "12345678", "Grüße, 你好 + / =", "{\"messageType\":4,\"messageData\":\"{}\"}"}) {
    EXPECT_EQ(server.Control("/decrypt", {{"text", *Cipher::Encrypt(text, kKey, kIV)}})["text"], text);
    const std::string fromPeer = server.Control("/encrypt", {{"text", text}})["text"];
    // Equal Base64, not just equal text, shows that both sides agree on key bytes, mode, padding
    // and encoding.
    EXPECT_EQ(fromPeer, *Cipher::Encrypt(text, kKey, kIV));
    EXPECT_EQ(Cipher::Decrypt(fromPeer, kKey, kIV), text);
  }
}

}  // namespace
