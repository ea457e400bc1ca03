/*
 * Converts text to and from the stored cipher format. Both directions get key and initialisation
 * vector from DeriveKey and run the same steps in opposite order, so a change to one must be
 * mirrored in the other.
 */
#include "game/core/CryptoHelper.h"

#include <stdexcept>

#include "engine/core/Settings.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/TextEncoding.h"
#include "engine/text/Hex.h"

namespace orvane {
namespace {

constexpr const char* kPasswordSetting = "security.legacyPassword";
constexpr const char* kSaltSetting = "security.legacySalt";
constexpr int kIterations = 1000;

struct KeyAndIv {
  std::string key;  // 32 bytes
  std::string iv;   // 16 bytes
};

KeyAndIv DeriveKey() {
  const auto password = engine::Settings::Get(kPasswordSetting);
  const auto saltHex = engine::Settings::Get(kSaltSetting);
  // Invalid hexadecimal text becomes an empty salt and so ends in the same error as a missing
  // setting.
  const std::string salt = saltHex ? engine::FromHex(*saltHex).value_or("") : std::string();
  if (!password || salt.empty()) {
    throw std::runtime_error(std::string("legacy cipher: the settings \"") + kPasswordSetting + "\" and \"" +
                             kSaltSetting + "\" (hexadecimal) are needed");
  }
  const std::string derived = engine::Pbkdf2HmacSha1(*password, salt, kIterations, 48);
  if (derived.size() != 48) throw std::runtime_error("legacy cipher: the key could not be derived");
  // The 48 derived bytes are split by position: 0 to 31 are the key, 32 to 47 the initialisation
  // vector.
  return {derived.substr(0, 32), derived.substr(32, 16)};
}

}  // namespace

std::string CryptoHelper::Decrypt(std::string_view textToDecrypt) {
  std::string base64(textToDecrypt);
  for (char& c : base64) {
    if (c == ' ') c = '+';
  }
  const auto cipher = engine::Base64Decode(base64);
  if (!cipher) throw std::runtime_error("legacy cipher: the stored text is not Base64");
  // Derived only after the Base64 check, so malformed text fails without the cost of the 1000
  // rounds.
  const KeyAndIv k = DeriveKey();
  const auto plain = engine::Aes256CbcDecrypt(k.key, k.iv, *cipher);
  if (!plain) throw std::runtime_error("legacy cipher: the stored text does not decipher");
  return engine::Utf16LeToUtf8(*plain);
}

std::string CryptoHelper::Encrypt(std::string_view textToEncrypt) {
  const KeyAndIv k = DeriveKey();
  // "A" becomes 2 bytes of UTF-16LE, is padded to one 16-byte block and ends as 24 Base64
  // characters.
  const auto cipher = engine::Aes256CbcEncrypt(k.key, k.iv, engine::Utf8ToUtf16Le(textToEncrypt));
  if (!cipher) throw std::runtime_error("legacy cipher: the text could not be enciphered");
  return engine::Base64Encode(*cipher);
}

}  // namespace orvane
