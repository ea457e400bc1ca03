/*
 * Computes SHA-256 and MD5 digests with OpenSSL, raw or as hexadecimal text, and compares secrets.
 * The SHA-256 functions all end in the initializer-list overload of Sha256Digest, which feeds the
 * parts to a context reused within the thread; MD5 goes through the one-shot Digest. A digest that
 * cannot be computed throws, so no caller receives an empty or partial one.
 */
#include "engine/crypto/Hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "engine/text/Hex.h"

namespace engine {
namespace {

std::string Digest(const EVP_MD* md, std::string_view bytes, const char* name) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (md == nullptr || EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr) != 1) {
    throw std::runtime_error(std::string("the ") + name + " digest is not available");
  }
  return std::string(reinterpret_cast<const char*>(out), length);
}

// SHA-256 fetched from the provider once: the implicit fetch that EVP_sha256() makes at every
// use costs more than hashing a signed request's few kilobytes.
const EVP_MD* Sha256Method() {
  // C++ runs this initialisation once even when threads race to it; the result is kept for the
  // life of the process.
  static EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return fetched != nullptr ? fetched : EVP_sha256();
}

// One digest context per thread, set up again for each digest.
EVP_MD_CTX* ThreadContext() {
  thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                                     &EVP_MD_CTX_free);
  return context.get();
}

}  // namespace

std::string Sha256Digest(std::initializer_list<std::string_view> parts) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_MD_CTX* ctx = ThreadContext();
  // The init also discards whatever an earlier, failed digest left in the shared context.
  bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, Sha256Method(), nullptr) == 1;
  for (std::string_view part : parts) {
    // An empty view may hold a null pointer and adds nothing to the digest, so it is skipped.
    if (ok && !part.empty()) ok = EVP_DigestUpdate(ctx, part.data(), part.size()) == 1;
  }
  if (ok) ok = EVP_DigestFinal_ex(ctx, out, &length) == 1;
  if (!ok) throw std::runtime_error("the SHA-256 digest is not available");
  return std::string(reinterpret_cast<const char*>(out), length);
}

std::string Sha256Hex(std::initializer_list<std::string_view> parts) { return ToHex(Sha256Digest(parts)); }

std::string Sha256Digest(std::string_view bytes) {
  // The list type is spelled out to select the other overload; passing `bytes` alone would call
  // this function again without end.
  return Sha256Digest(std::initializer_list<std::string_view>{bytes});
}
std::string Md5Digest(std::string_view bytes) { return Digest(EVP_md5(), bytes, "MD5"); }
std::string Sha256Hex(std::string_view bytes) { return ToHex(Sha256Digest(bytes)); }
std::string Md5Hex(std::string_view bytes) { return ToHex(Md5Digest(bytes)); }

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine
