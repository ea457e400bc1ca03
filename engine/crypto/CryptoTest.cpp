/*
 * Checks digests, Base64, ciphers, key derivation, random numbers and text encodings against
 * published vectors, and against properties such as round trips and refused input. The tests share
 * only the FromHex helper and no state, so they can run in any order. Strings with a NUL inside
 * are built with an explicit length, since a bare literal would end at the first NUL. ASSERT is
 * used where the following lines would otherwise dereference an empty optional or index with a bad
 * value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/crypto/TextEncoding.h"
#include "engine/text/Hex.h"

namespace {

// If the parse yields nothing, value() throws, so a malformed vector stops the test at once.
std::string FromHex(std::string_view hex) { return engine::FromHex(hex).value(); }

// FIPS 180-2 and RFC 1321 examples.
TEST(Hash, PublishedVectors) {
  EXPECT_EQ(engine::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(engine::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes leave no room in a 64-byte block for the padding byte and the 8-byte length (56 + 1 +
  // 8 = 65), so the padding spills into a second block.
  EXPECT_EQ(engine::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes are exactly 15625 blocks of 64, which checks long input that ends on a block
  // boundary.
  EXPECT_EQ(engine::Sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

  EXPECT_EQ(engine::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(engine::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(engine::Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  // 80 characters, so MD5 has to carry its state over from one 64-byte block to the next.
  EXPECT_EQ(engine::Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
  EXPECT_EQ(engine::Md5Digest("abc").size(), 16u);
  EXPECT_EQ(engine::Sha256Digest("abc").size(), 32u);
}

TEST(Hash, DigestsCoverEveryByteOfTheInput) {
  // An embedded NUL must not end the input.
  EXPECT_NE(engine::Sha256Hex(std::string("a\0b", 3)), engine::Sha256Hex("a"));
  // Small bytes must keep their leading zero (0f, not f), and high bytes must not be sign-extended
  // where char is signed.
  EXPECT_EQ(engine::ToHex(std::string("\x00\x0f\xf0\xff", 4)), "000ff0ff");
}

// RFC 4648 section 10.
TEST(Hash, ConstantTimeEqualsComparesWholeTexts) {
  EXPECT_TRUE(engine::ConstantTimeEquals("", ""));
  EXPECT_TRUE(engine::ConstantTimeEquals("abc", "abc"));
  EXPECT_TRUE(engine::ConstantTimeEquals(std::string("a\0b", 3), std::string("a\0b", 3)));
  EXPECT_FALSE(engine::ConstantTimeEquals("abc", "abd"));
  // A common prefix is not enough: texts of different length are unequal.
  EXPECT_FALSE(engine::ConstantTimeEquals("abc", "ab"));
  EXPECT_FALSE(engine::ConstantTimeEquals("", "a"));
  // A comparison that stopped at the NUL would see "a" twice and call these equal.
  EXPECT_FALSE(engine::ConstantTimeEquals(std::string("a\0b", 3), std::string("a\0c", 3)));
}

TEST(SecureRandom, BoundsAndSpread) {
  // Zero needs its own answer, since the function otherwise takes a remainder by the bound.
  EXPECT_EQ(engine::SecureRandomBelow(0), 0u);
  EXPECT_EQ(engine::SecureRandomBelow(1), 0u);
  EXPECT_EQ(engine::SecureRandomBytes(0), "");
  EXPECT_EQ(engine::SecureRandomBytes(33).size(), 33u);
  // Two fair 16-byte draws agree with a chance of 1 in 2^128, so equal results mean a generator
  // that repeats itself.
  EXPECT_NE(engine::SecureRandomBytes(16), engine::SecureRandomBytes(16));

  // Every value of a small range turns up, and nothing outside it.
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 7000; ++i) {
    const std::uint64_t v = engine::SecureRandomBelow(7);
    // This has to stop the test, because `v` is the index into the seven counters on the next
    // line.
    ASSERT_LT(v, 7u);
    ++seen[v];
  }
  // Each value is expected about 1000 times with a standard deviation near 29, so a fair generator
  // stays far above 700.
  for (int count : seen) EXPECT_GT(count, 700);
  // A bound just above half the range, where a plain modulo would favour the low half.
  const std::uint64_t bound = (UINT64_MAX / 2) + 2;
  int low = 0;
  // The bound is 2^63 + 1, which fits only once into the 64-bit range, so just under half of the
  // raw draws are rejected and the retry loop gets real use.
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t v = engine::SecureRandomBelow(bound);
    ASSERT_LT(v, bound);
    low += v < bound / 2;
  }
  // About 1000 of the 2000 draws should be low, with a standard deviation near 22; limits 150 away
  // make a chance failure negligible.
  EXPECT_GT(low, 850);
  EXPECT_LT(low, 1150);
}

// The lengths 0 to 6 cover each remainder by three twice or more: one byte left over gives two
// padding signs, two give one, none gives none.
TEST(Base64, RfcVectorsRoundTrip) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  // clang-format on
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(engine::Base64Encode(plain), encoded);
    auto decoded = engine::Base64Decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(*decoded, plain);
  }
}

TEST(Base64, BinaryAndLargeInputRoundTrip) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(bytes)), bytes);
  // The bits 11111011 11111111 split into 62, 63 and 60, which are "+", "/" and "8", so both
  // alphabet characters that are neither letters nor digits appear.
  EXPECT_EQ(engine::Base64Encode("\xfb\xff"), "+/8=");

  // Larger than one internal chunk, and not a multiple of three.
  std::string large(3 * 1024 * 1024 + 7, '\0');
  // Since 31 is odd, the pattern runs through all 256 byte values before it repeats.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 + 7);
  const std::string encoded = engine::Base64Encode(large);
  // Every started group of three bytes gives four characters: 3145735 bytes are 1048579 groups and
  // 4194316 characters.
  EXPECT_EQ(encoded.size(), (large.size() + 2) / 3 * 4);
  EXPECT_EQ(engine::Base64Decode(encoded), large);
}

TEST(Base64, BadInputGivesNothing) {
  // Several entries have a length that is a multiple of four, so the length check alone would let
  // them pass: "Z===", "====" and "Zg==Zg==" fail on padding, "Zm-_" and "Zm9v!A==" on the
  // alphabet.
  for (const char* bad : {"Zg=", "Zg", "Z", "Zm9v!A==", "Zm 9v", "Zm9v\n", "=Zm9",
                          "Zg==Zg==", "Z===", "====", "Zm9vYmFy=", "Zm-_", "Zm9\xc3\xa9"}) {
    EXPECT_FALSE(engine::Base64Decode(bad).has_value()) << bad;
  }
}

// NIST SP 800-38A F.2.5 (CBC-AES256.Encrypt), with a final padding block added by PKCS#7.
TEST(Aes256Cbc, NistVectorAndPadding) {
  const std::string key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string expected = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  auto cipher = engine::Aes256CbcEncrypt(key, iv, plain);
  ASSERT_TRUE(cipher.has_value());
  ASSERT_EQ(cipher->size(), 80u);  // four blocks and a whole block of padding
  // The published vector has no padding, so only the first four blocks can be compared with it.
  EXPECT_EQ(cipher->substr(0, 64), expected);
  EXPECT_EQ(engine::Aes256CbcDecrypt(key, iv, *cipher), plain);

  for (std::size_t n : {0u, 1u, 15u, 16u, 17u}) {
    const std::string text(n, 'x');
    auto c = engine::Aes256CbcEncrypt(key, iv, text);
    ASSERT_TRUE(c.has_value());
    // Padding always adds 1 to 16 bytes: 15 bytes become 16, while 16 bytes already become 32.
    EXPECT_EQ(c->size(), (n / 16 + 1) * 16);
    EXPECT_EQ(engine::Aes256CbcDecrypt(key, iv, *c), text);
  }
}

TEST(Aes256Cbc, RejectsBadKeysAndBadCipherText) {
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  EXPECT_FALSE(engine::Aes256CbcEncrypt(std::string(31, 'k'), iv, "x").has_value());
  // Eight bytes would suit triple DES, whose blocks are half as long, but not AES.
  EXPECT_FALSE(engine::Aes256CbcEncrypt(key, std::string(8, 'i'), "x").has_value());
  // Even an empty plain text encrypts to one padding block, so an empty cipher text cannot be
  // genuine.
  EXPECT_FALSE(engine::Aes256CbcDecrypt(key, iv, "").has_value());
  EXPECT_FALSE(engine::Aes256CbcDecrypt(key, iv, std::string(15, 'c')).has_value());

  auto cipher = engine::Aes256CbcEncrypt(key, iv, "hello");
  ASSERT_TRUE(cipher.has_value());
  // The wrong key almost always leaves broken padding; try a few to keep this deterministic.
  int failures = 0;
  // The keys run from 'a' to 'j' and stop just before the real 'k'. A wrong key gives acceptable
  // padding roughly once in 256 times, so the check below allows two of the ten to slip through.
  for (char k = 'a'; k <= 'j'; ++k) failures += engine::Aes256CbcDecrypt(std::string(32, k), iv, *cipher) ? 0 : 1;
  EXPECT_GE(failures, 8);
}

// NIST SP 800-38A, F.1.5: ECB-AES256; the same plain block always gives the same cipher block.
TEST(Aes256Ecb, NistVectorPaddingAndBadKeys) {
  const std::string key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string expected = FromHex(
      "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
      "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7");
  auto cipher = engine::Aes256EcbEncrypt(key, plain);
  ASSERT_TRUE(cipher.has_value());
  ASSERT_EQ(cipher->size(), 80u);
  EXPECT_EQ(cipher->substr(0, 64), expected);
  EXPECT_EQ(engine::Aes256EcbDecrypt(key, *cipher), plain);
  const std::string twice = plain.substr(0, 16) + plain.substr(0, 16);
  auto repeated = engine::Aes256EcbEncrypt(key, twice);
  ASSERT_TRUE(repeated.has_value());
  // ECB does not chain, so equal blocks must match; the third block is padding and is left out.
  EXPECT_EQ(repeated->substr(0, 16), repeated->substr(16, 16));
  // The empty text is one block of padding.
  auto empty = engine::Aes256EcbEncrypt(key, "");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->size(), 16u);
  EXPECT_EQ(engine::Aes256EcbDecrypt(key, *empty), "");

  // AES itself also knows 16-byte keys, but these functions accept only 32 bytes.
  EXPECT_FALSE(engine::Aes256EcbEncrypt(std::string(16, 'k'), "x").has_value());
  EXPECT_FALSE(engine::Aes256EcbDecrypt(key, std::string(15, 'c')).has_value());
}

// NIST SP 800-67 Rev. 1, appendix B: three-key TDEA in ECB mode.
TEST(TripleDes, NistEcbVector) {
  const std::string key = FromHex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
  // The odd spelling belongs to the published vector; correcting it would change the cipher text.
  const std::string plain = "The qufck brown fox jump";
  const std::string expected = FromHex("A826FD8CE53B855FCCE21C8112256FE668D5C05DD9B6B900");
  auto cipher = engine::TripleDesEncrypt(engine::CipherMode::Ecb, key, {}, plain);
  ASSERT_TRUE(cipher.has_value());
  // 24 bytes of text fill three 8-byte blocks, and the padding adds a fourth.
  ASSERT_EQ(cipher->size(), 32u);
  EXPECT_EQ(cipher->substr(0, 24), expected);
  EXPECT_EQ(engine::TripleDesDecrypt(engine::CipherMode::Ecb, key, {}, *cipher), plain);
}

TEST(TripleDes, TwoKeyFormIsThreeKeyWithFirstKeyRepeated) {
  const std::string k1 = FromHex("0123456789ABCDEF");
  const std::string k2 = FromHex("23456789ABCDEF01");
  const std::string text = "two-key triple DES";
  auto twoKey = engine::TripleDesEncrypt(engine::CipherMode::Ecb, k1 + k2, {}, text);
  auto threeKey = engine::TripleDesEncrypt(engine::CipherMode::Ecb, k1 + k2 + k1, {}, text);
  // Two failed calls would compare equal as empty optionals, so success is checked first.
  ASSERT_TRUE(twoKey.has_value());
  EXPECT_EQ(twoKey, threeKey);
  EXPECT_EQ(engine::TripleDesDecrypt(engine::CipherMode::Ecb, k1 + k2, {}, *twoKey), text);
}

TEST(TripleDes, CbcChainsBlocksThroughTheIv) {
  const std::string key = FromHex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
  const std::string iv = FromHex("1234567890ABCDEF");
  const std::string plain = "The qufck brown fox jump";
  auto cbc = engine::TripleDesEncrypt(engine::CipherMode::Cbc, key, iv, plain);
  ASSERT_TRUE(cbc.has_value());
  // First block: E(P1 xor IV). Second block: E(P2 xor C1).
  std::string x1 = plain.substr(0, 8);
  // CBC is rebuilt here by hand from ECB calls, so the test needs no published vector for it.
  for (int i = 0; i < 8; ++i) x1[i] = static_cast<char>(x1[i] ^ iv[i]);
  auto e1 = engine::TripleDesEncrypt(engine::CipherMode::Ecb, key, {}, x1);
  std::string x2 = plain.substr(8, 8);
  // The first 8 bytes of `*cbc` are C1, the cipher block that is chained into the second one.
  for (int i = 0; i < 8; ++i) x2[i] = static_cast<char>(x2[i] ^ (*cbc)[i]);
  auto e2 = engine::TripleDesEncrypt(engine::CipherMode::Ecb, key, {}, x2);
  ASSERT_TRUE(e1 && e2);
  // Each one-block ECB call returns 16 bytes, the block and its padding, so only the first 8
  // count.
  EXPECT_EQ(cbc->substr(0, 8), e1->substr(0, 8));
  EXPECT_EQ(cbc->substr(8, 8), e2->substr(0, 8));
  EXPECT_EQ(engine::TripleDesDecrypt(engine::CipherMode::Cbc, key, iv, *cbc), plain);
  EXPECT_FALSE(engine::TripleDesEncrypt(engine::CipherMode::Cbc, key, "short", plain).has_value());
  // A single 8-byte DES key is refused rather than repeated to fill the longer forms.
  EXPECT_FALSE(engine::TripleDesEncrypt(engine::CipherMode::Ecb, std::string(8, 'k'), {}, plain).has_value());
  EXPECT_FALSE(engine::TripleDesDecrypt(engine::CipherMode::Ecb, key, {}, std::string(7, 'c')).has_value());
}

// RFC 6070.
TEST(Pbkdf2HmacSha1, RfcVectors) {
  // Password and salt are std::string rather than char pointers so that the last case keeps its
  // embedded NULs.
  struct Case {
    std::string password, salt;
    int iterations, length;
    const char* hex;
  };
  // SHA-1 gives 20 bytes a block, so the case of 25 bytes needs a second block, cut after 5 bytes.
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ToHex(engine::Pbkdf2HmacSha1(c.password, c.salt, c.iterations, c.length)), c.hex);
  }
  // A longer output continues the same stream: the first bytes do not change.
  EXPECT_EQ(engine::Pbkdf2HmacSha1("password", "salt", 2, 48).substr(0, 20),
            engine::Pbkdf2HmacSha1("password", "salt", 2, 20));
  EXPECT_EQ(engine::Pbkdf2HmacSha1("p", "s", 0, 20), "");
  EXPECT_EQ(engine::Pbkdf2HmacSha1("p", "s", 1, 0), "");
}

TEST(TextEncoding, Utf16LittleEndianRoundTrip) {
  EXPECT_EQ(engine::Utf8ToUtf16Le("Ab"), std::string("A\0b\0", 4));
  EXPECT_EQ(engine::Utf8ToUtf16Le("\xc3\xa9"), std::string("\xe9\x00", 2));                  // é
  EXPECT_EQ(engine::Utf8ToUtf16Le("\xe4\xb8\xad"), std::string("\x2d\x4e", 2));              // 中
  // Above U+FFFF a pair is needed: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give D83D
  // and lower ten bits 0x200 give DE00, each stored low byte first.
  EXPECT_EQ(engine::Utf8ToUtf16Le("\xf0\x9f\x98\x80"), std::string("\x3d\xd8\x00\xde", 4));  // U+1F600
  for (const char* text : {"", "plain ascii", "gr\xc3\xbc\xc3\x9f", "\xe8\xae\xa2\xe5\x8d\x95", "\xf0\x9f\x98\x80!"}) {
    EXPECT_EQ(engine::Utf16LeToUtf8(engine::Utf8ToUtf16Le(text)), text);
  }
}

TEST(TextEncoding, IllFormedInputBecomesReplacementCharacters) {
  const std::string fffd = "\xef\xbf\xbd";
  EXPECT_EQ(engine::Utf16LeToUtf8(std::string("A\0\x00\xd8", 4)), "A" + fffd);  // lone lead surrogate
  // The literal is split because a hex escape takes every hex digit that follows, so "\xdcB" would
  // be read as one escape.
  EXPECT_EQ(engine::Utf16LeToUtf8(std::string("\x00\xdc"
                                              "B\0",
                                              4)),
            fffd + "B");                                                 // lone trail surrogate
  EXPECT_EQ(engine::Utf16LeToUtf8(std::string("A\0B", 3)), "A" + fffd);  // odd trailing byte
  EXPECT_EQ(engine::Utf8ToUtf16Le("\xff"), std::string("\xfd\xff", 2));
  // C3 opens a two-byte sequence that the text ends before completing.
  EXPECT_EQ(engine::DecodeText("a\xc3", engine::TextEncoding::Utf8), "a" + fffd);
  EXPECT_EQ(engine::EncodeText("ok", engine::TextEncoding::Utf16LittleEndian), std::string("o\0k\0", 4));
}

}  // namespace
