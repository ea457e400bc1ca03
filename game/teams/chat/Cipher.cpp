/*
 * Enciphers chat text with Triple DES in CBC mode and carries the result as Base64; Decrypt undoes
 * the two steps in reverse order. Inside both methods a failure is thrown as an exception, then
 * caught in the same method, logged as a warning and returned as nullopt. Callers therefore test
 * the result rather than catch.
 */
#include "game/teams/chat/Cipher.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "engine/text/Utf8.h"

namespace orvane {
namespace {

// Runs before any other work, so a wrong size is reported by name instead of as a general cipher
// failure. The IV is 8 bytes because that is the Triple DES block size.
void CheckSizes(std::string_view key, std::string_view iv) {
  if (!Cipher::IsKeyUsable(key)) throw std::invalid_argument("the key is not 16 or 24 bytes long");
  if (!Cipher::IsIVUsable(iv)) throw std::invalid_argument("the IV is not 8 bytes long");
}

void Warn(const std::exception& e) {
  engine::Debug::LogWarning(std::string("Cipher: ") + e.what() + "\n\n" + engine::CaptureStackTrace(2));
}

}  // namespace

std::optional<std::string> Cipher::Encrypt(std::string_view source, std::string_view key, std::string_view iv) {
  try {
    CheckSizes(key, iv);
    std::optional<std::string> bytes = engine::TripleDesEncrypt(engine::CipherMode::Cbc, key, iv, source);
    if (!bytes) throw std::runtime_error("the text could not be enciphered");
    return engine::Base64Encode(*bytes);
  } catch (const std::exception& e) {
    Warn(e);
    return std::nullopt;
  }
}

std::optional<std::string> Cipher::Decrypt(std::string_view encodedText, std::string_view key, std::string_view iv) {
  try {
    CheckSizes(key, iv);
    std::optional<std::string> bytes = engine::Base64Decode(encodedText);
    if (!bytes) throw std::runtime_error("the text is not valid Base64");
    std::optional<std::string> plain = engine::TripleDesDecrypt(engine::CipherMode::Cbc, key, iv, *bytes);
    if (!plain) throw std::runtime_error("the text could not be deciphered (wrong length or padding)");
    // Sanitize alters text that is not valid UTF-8, so any difference means bad bytes. This
    // catches a wrong key whose output happens to end in valid padding.
    if (engine::Utf8::Sanitize(*plain) != *plain) throw std::runtime_error("the deciphered bytes are not UTF-8");
    return plain;
  } catch (const std::exception& e) {
    Warn(e);
    return std::nullopt;
  }
}

}  // namespace orvane
