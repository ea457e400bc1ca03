/*
 * Converts between bytes and padded Base64 text through OpenSSL's block functions, one chunk at a
 * time. Decoding is strict: it checks length, padding and alphabet before any conversion and
 * returns nullopt on bad input, while empty text gives an empty string.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

// OpenSSL's block functions take int lengths; large inputs go through in chunks of whole groups.
constexpr std::size_t kEncodeChunk = 3 * 1024 * 1024;
// Must stay a multiple of 4, as the encoding chunk must of 3; otherwise a group would be split,
// and encoding would put padding in mid-text.
constexpr std::size_t kDecodeChunk = 4 * 1024 * 1024;

bool IsAlphabet(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::string block;
  for (std::size_t pos = 0; pos < bytes.size(); pos += kEncodeChunk) {
    const std::size_t n = std::min(kEncodeChunk, bytes.size() - pos);
    // Three bytes become four characters, rounded up: 5 bytes give 8. The extra byte holds the
    // terminating zero that EVP_EncodeBlock writes.
    block.resize((n + 2) / 3 * 4 + 1);
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data() + pos), static_cast<int>(n));
    out.append(block.data(), static_cast<std::size_t>(written));
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // "TQ==" has padding 2, so its group decodes to 3 bytes and the last 2 are cut off at the end.
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    // Checked here because EVP_DecodeBlock tolerates some surrounding whitespace; this also
    // rejects "=" anywhere but in the final padding.
    if (!IsAlphabet(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }

  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::string block;
  for (std::size_t pos = 0; pos < text.size(); pos += kDecodeChunk) {
    const std::size_t n = std::min(kDecodeChunk, text.size() - pos);
    block.resize(n / 4 * 3 + 1);
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                                        reinterpret_cast<const unsigned char*>(text.data() + pos), static_cast<int>(n));
    if (written < 0) return std::nullopt;
    out.append(block.data(), static_cast<std::size_t>(written));
  }
  // The block decoder writes the padded group in full; the padding stands for no bytes.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace engine
