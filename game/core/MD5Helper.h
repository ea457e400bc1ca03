#pragma once
#include <string>
#include <string_view>

namespace orvane {

// An MD5 hex digest and a Triple DES decryption keyed by an MD5 digest, for old data formats.
// MD5 and two-key Triple DES are weak; nothing new should be protected with them.
class MD5Helper {
 public:
  // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
  static std::string Encrypt(std::string_view textToEncrypt);
  // Base64 text deciphered with two-key Triple DES in ECB mode with PKCS#7 padding, the key being
  // the MD5 digest of the UTF-8 bytes of `decryptKey`; the result read as UTF-8. Throws
  // std::runtime_error for text that is not Base64 or that does not decipher.
  static std::string Decrypt(std::string_view textToDecrypt, std::string_view decryptKey);
};

}  // namespace orvane
