/*
 * Passes text through the engine's hash, Base64 and cipher functions; Decrypt does not undo
 * Encrypt, since a digest cannot be reversed.
 */
#include "game/core/MD5Helper.h"

#include <stdexcept>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/TextEncoding.h"

namespace orvane {

std::string MD5Helper::Encrypt(std::string_view textToEncrypt) { return engine::Md5Hex(textToEncrypt); }

std::string MD5Helper::Decrypt(std::string_view textToDecrypt, std::string_view decryptKey) {
  const auto cipher = engine::Base64Decode(textToDecrypt);
  if (!cipher) throw std::runtime_error("MD5Helper: the text is not Base64");
  // An MD5 digest is 16 bytes, exactly the two 8-byte keys needed here. ECB uses no initialisation
  // vector.
  const auto plain = engine::TripleDesDecrypt(engine::CipherMode::Ecb, engine::Md5Digest(decryptKey), {}, *cipher);
  if (!plain) throw std::runtime_error("MD5Helper: the text does not decipher with this key");
  return engine::DecodeText(*plain, engine::TextEncoding::Utf8);
}

}  // namespace orvane
