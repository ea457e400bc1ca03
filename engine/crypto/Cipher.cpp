/*
 * Runs AES-256 and triple DES over whole byte strings through OpenSSL's EVP interface. The public
 * functions only fix the direction flag and hand on to a helper for their cipher, which checks key
 * and vector sizes and picks the EVP cipher; Run then does the init, update and final steps for
 * all of them. The size checks must come before Run, because it passes bare pointers and OpenSSL
 * reads as many key and vector bytes as the cipher needs.
 */
#include "engine/crypto/Cipher.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Run(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv,
                               std::string_view input, bool encrypt) {
  // EVP counts lengths in int; the margin of 64 also keeps `written + tail`, up to one block more
  // than the input, from overflowing.
  if (cipher == nullptr || input.size() > static_cast<std::size_t>(INT_MAX) - 64) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

  // Padding can add a whole block, so the buffer has one to spare: with AES, 17 input bytes get 33
  // bytes of room, of which 16 (written) and 16 (tail) are kept after encryption.
  std::string out(input.size() + static_cast<std::size_t>(EVP_CIPHER_CTX_block_size(ctx.get())), '\0');
  int written = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  // When decrypting, a partial last block or wrong padding shows only here, so the bytes already
  // in `out` are dropped with the failure.
  if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

std::optional<std::string> RunAes(std::string_view key, std::string_view iv, std::string_view input, bool encrypt) {
  if (key.size() != 32 || iv.size() != 16) return std::nullopt;
  return Run(EVP_aes_256_cbc(), key, iv, input, encrypt);
}

std::optional<std::string> RunAesEcb(std::string_view key, std::string_view input, bool encrypt) {
  if (key.size() != 32) return std::nullopt;
  return Run(EVP_aes_256_ecb(), key, {}, input, encrypt);
}

std::optional<std::string> RunTripleDes(CipherMode mode, std::string_view key, std::string_view iv,
                                        std::string_view input, bool encrypt) {
  if (key.size() != 16 && key.size() != 24) return std::nullopt;
  if (mode == CipherMode::Cbc && iv.size() != 8) return std::nullopt;
  // The two-key form is the three-key form with K3 = K1.
  std::string fullKey(key);
  // The EVP cipher reads 24 key bytes, so the short form must be filled up before the call.
  if (fullKey.size() == 16) fullKey.append(key.substr(0, 8));
  if (mode == CipherMode::Ecb) return Run(EVP_des_ede3_ecb(), fullKey, {}, input, encrypt);
  return Run(EVP_des_ede3_cbc(), fullKey, iv, input, encrypt);
}

}  // namespace

std::optional<std::string> Aes256CbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
  return RunAes(key, iv, plain, true);
}

std::optional<std::string> Aes256CbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
  return RunAes(key, iv, cipher, false);
}

std::optional<std::string> Aes256EcbEncrypt(std::string_view key, std::string_view plain) {
  return RunAesEcb(key, plain, true);
}

std::optional<std::string> Aes256EcbDecrypt(std::string_view key, std::string_view cipher) {
  return RunAesEcb(key, cipher, false);
}

std::optional<std::string> TripleDesEncrypt(CipherMode mode, std::string_view key, std::string_view iv,
                                            std::string_view plain) {
  return RunTripleDes(mode, key, iv, plain, true);
}

std::optional<std::string> TripleDesDecrypt(CipherMode mode, std::string_view key, std::string_view iv,
                                            std::string_view cipher) {
  return RunTripleDes(mode, key, iv, cipher, false);
}

}  // namespace engine
