#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Base64.h"
#include "engine/text/NumberText.h"
#include "game/core/CryptoHelper.h"
#include "game/core/HashStringHelper.h"
#include "game/core/MD5Helper.h"
#include "testing/HeadlessWorld.h"
#include "testing/TempDir.h"

namespace {

using orvane::CryptoHelper;
using orvane::HashStringHelper;
using orvane::MD5Helper;

// Known secrets for the vectors below; the real values are deployment settings.
class HashingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Override("security.requestPepper", "Pep9Chars");
    engine::Settings::Override("security.legacyPassword", "Tst0Pw1234");
    engine::Settings::Override("security.legacySalt", "0102030405060708090a0b0c0d");
  }
  void TearDown() override { engine::Settings::ClearOverrides(); }

  testing_support::HeadlessWorld world;
};

// Vectors worked out independently: sha256(pepper + salt + body).
TEST_F(HashingTest, SigningRule) {
  const std::string body =
      "{\"salt\":\"1804289383\",\"level\":12,\"nickname\":\"Ay\xc5\x9f"
      "e\"}";
  EXPECT_EQ(HashStringHelper::GetSha256Hash(body, "1804289383"),
            "f3641874f0be00df83b59a7e56e1e6fcdfbac8fdcaa674ebe2b7eafea8c60bea");
  // An empty body hashes pepper + salt.
  EXPECT_EQ(HashStringHelper::GetSha256Hash("", "1804289383"),
            "e2dd28e8885453f4fc7ae1b8fc534fe3ae8b05a80f3515cfaa7c9e753ffb5045");
  // The stored profile: the local-data salt in place of the request salt.
  EXPECT_EQ(HashStringHelper::GetSha256Hash("{\"level\":1}", "localSalt"),
            "f51756d1f96451ab2373916639cbb896f6e52251ef318ad655b21d7dd8837df6");
  // Stable, and sensitive to every character of the salt.
  EXPECT_EQ(HashStringHelper::GetSha256Hash(body, "1804289383"), HashStringHelper::GetSha256Hash(body, "1804289383"));
  EXPECT_NE(HashStringHelper::GetSha256Hash(body, "1804289384"), HashStringHelper::GetSha256Hash(body, "1804289383"));
  // An empty salt adds nothing: the salt and the body are simply joined.
  EXPECT_EQ(HashStringHelper::GetSha256Hash("1804289383", ""), HashStringHelper::GetSha256Hash("", "1804289383"));
  // Nothing of the pepper reaches the log.
  for (const auto& entry : world.Log()) EXPECT_EQ(entry.message.find("Pep9Chars"), std::string::npos);
}

TEST_F(HashingTest, VerificationIgnoresLetterCase) {
  const std::string body = "{\"salt\":\"7\"}";
  const std::string hash = HashStringHelper::GetSha256Hash(body, "7");
  std::string upper = hash;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string mixed = hash;
  for (std::size_t i = 0; i < mixed.size(); i += 2)
    mixed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[i])));

  EXPECT_TRUE(HashStringHelper::VerifySha256Hash(body, "7", hash));
  EXPECT_TRUE(HashStringHelper::VerifySha256Hash(body, "7", upper));
  EXPECT_TRUE(HashStringHelper::VerifySha256Hash(body, "7", mixed));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash(body, "8", hash));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash(body + " ", "7", hash));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash(body, "7", hash.substr(0, 63)));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash(body, "7", hash + "0"));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash(body, "7", ""));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash(body, "7", std::nullopt));
}

TEST_F(HashingTest, SaltsArePlainNonNegativeDecimals) {
  std::set<std::string> distinct;
  for (int i = 0; i < 5000; ++i) {
    const std::string salt = HashStringHelper::GetSalt();
    ASSERT_FALSE(salt.empty());
    ASSERT_EQ(salt.find_first_not_of("0123456789"), std::string::npos) << salt;
    ASSERT_TRUE(salt == "0" || salt[0] != '0') << salt;
    const auto value = engine::ParseInt64(salt);
    ASSERT_TRUE(value.has_value());
    ASSERT_GE(*value, 0);
    ASSERT_LT(*value, 2147483647);
    distinct.insert(salt);
  }
  EXPECT_GT(distinct.size(), 4990u);
}

// Salts come from the operating system, so drawing them leaves the game's seeded sequence alone:
// a seeded run plays the same with or without network traffic.
TEST_F(HashingTest, SaltsDoNotDisturbTheGamesRandomSequence) {
  engine::Random::InitState(7);
  const int a1 = engine::Random::Range(0, 1000000);
  const int a2 = engine::Random::Range(0, 1000000);
  engine::Random::InitState(7);
  const std::string s1 = HashStringHelper::GetSalt();
  const int b1 = engine::Random::Range(0, 1000000);
  const std::string s2 = HashStringHelper::GetSalt();
  const int b2 = engine::Random::Range(0, 1000000);
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);
  engine::Random::InitState(7);
  EXPECT_NE(HashStringHelper::GetSalt() + HashStringHelper::GetSalt(), s1 + s2) << "the seed does not set the salts";
}

// Vectors enciphered independently (PBKDF2-HMAC-SHA1 with 1000 rounds, AES-256-CBC, UTF-16LE).
TEST_F(HashingTest, LegacyDecryptionReadsEarlierData) {
  const std::pair<const char*, const char*> vectors[] = {
      {"AQXGEqUarrFrFGdhKP95lM6VTVvisV5TD362LhrRLBvA3XU3N3uTwOjAc+rXIi5d", "{\"isMuted\":true}"},
      {"rGXWrJ3UAH+S95zGbo+jQFUjDmr0GL6n31rTMbfSIzk=", "Hello, W\xc3\xb6rld \xe2\x9c\x93"},
      {"Cn0fCGClRGrNrT4VLe4K5A==", "x"},
      {"E7WpJGxse5wX0egLsUO8QB+/UFSR0j8uVVgp9w6X7dHn1gw0Y8/0Rbl3YXxRcfy7", "legacy-profile-1"},
  };
  for (const auto& [cipher, plain] : vectors) {
    EXPECT_EQ(CryptoHelper::Decrypt(cipher), plain);
    EXPECT_EQ(CryptoHelper::Encrypt(plain), cipher);
  }
}

TEST_F(HashingTest, LegacyBlanksStandForPlusSigns) {
  std::string cipher = "AQXGEqUarrFrFGdhKP95lM6VTVvisV5TD362LhrRLBvA3XU3N3uTwOjAc+rXIi5d";
  for (char& c : cipher) {
    if (c == '+') c = ' ';
  }
  ASSERT_NE(cipher.find(' '), std::string::npos);
  EXPECT_EQ(CryptoHelper::Decrypt(cipher), "{\"isMuted\":true}");

  for (const char* text : {"", "{\"level\":42,\"nickname\":\"\xe5\xb0\x8f\xe6\x98\x8e\"}", "\xf0\x9f\x98\x80 emoji"}) {
    std::string round = CryptoHelper::Encrypt(text);
    for (char& c : round) {
      if (c == '+') c = ' ';
    }
    EXPECT_EQ(CryptoHelper::Decrypt(round), text);
  }
}

TEST_F(HashingTest, LegacyDecryptionFailuresReachTheCaller) {
  EXPECT_THROW(CryptoHelper::Decrypt("not base64!"), std::runtime_error);
  EXPECT_THROW(CryptoHelper::Decrypt("abc"), std::runtime_error);
  EXPECT_THROW(CryptoHelper::Decrypt(""), std::runtime_error);  // no whole block
  // Base64 of bytes that were never enciphered with this key: the padding is wrong.
  EXPECT_THROW(CryptoHelper::Decrypt(engine::Base64Encode(std::string(16, '\x5a'))), std::runtime_error);
  // Another password cannot read the data.
  engine::Settings::Override("security.legacyPassword", "Other0Pw12");
  EXPECT_THROW(CryptoHelper::Decrypt("AQXGEqUarrFrFGdhKP95lM6VTVvisV5TD362LhrRLBvA3XU3N3uTwOjAc+rXIi5d"),
               std::runtime_error);
  // A salt setting that is not hexadecimal.
  engine::Settings::Override("security.legacySalt", "not hex");
  EXPECT_THROW(CryptoHelper::Encrypt("x"), std::runtime_error);
}

TEST_F(HashingTest, Md5Helper) {
  EXPECT_EQ(MD5Helper::Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(MD5Helper::Encrypt("Ay\xc5\x9f"
                               "e"),
            "90273763594544e0a5474291a12ca8f9");
  EXPECT_EQ(MD5Helper::Decrypt("NHienzu4iWowy3TJN2SiTg==", "secret"), "Merhaba d\xc3\xbcnya");
  EXPECT_EQ(MD5Helper::Decrypt("QoXhHV8NI8gBPYUK35FzzA==", "secret"), "chat message");
  EXPECT_THROW(MD5Helper::Decrypt("NHienzu4iWowy3TJN2SiTg", "secret"), std::runtime_error);
  EXPECT_THROW(MD5Helper::Decrypt("NHienzu4iWowy3TJN2SiTg==", "wrong key"), std::runtime_error);
}

// Without the pepper setting the hash cannot match the backend's: the log says so once, without
// any secret.
TEST(HashingWithoutSettings, MissingPepperIsReportedOnce) {
  testing_support::TempDir data("orvane-hash-data");
  testing_support::TempDir assets("orvane-hash-assets");
  engine::Settings::ClearOverrides();
  engine::Settings::Reload();
  {
    testing_support::HeadlessWorld probe;  // keeps the log
    engine::EngineOptions options;
    options.dataDir = data.Path();
    options.assetsDir = assets.Path();
    engine::Engine bare(options);
    EXPECT_EQ(HashStringHelper::GetSha256Hash("body", "1"), HashStringHelper::GetSha256Hash("1body", ""));
    HashStringHelper::GetSha256Hash("again", "2");
    EXPECT_EQ(probe.CountLog(engine::LogType::Error, "security.requestPepper"), 1);
  }
  engine::Settings::Reload();
}

}  // namespace
