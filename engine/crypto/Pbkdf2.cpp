/*
 * Derives key bytes through OpenSSL's PKCS5_PBKDF2_HMAC and answers refused arguments and library
 * failures alike with an empty string.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

namespace engine {

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, int length) {
  if (iterations < 1 || length < 1) return {};
  // OpenSSL takes both lengths as int, so a larger size would not survive the casts below.
  if (password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX)) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha1(), length, reinterpret_cast<unsigned char*>(out.data())) != 1) {
    return {};
  }
  return out;
}

}  // namespace engine
