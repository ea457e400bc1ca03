// An earlier edition's enciphered profile entry: deciphered and parsed as the profile store reads
// it. The first byte chooses what the rest is: 0, stored cipher text as found; otherwise a text
// that is enciphered first, which must decipher to itself before it is parsed.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Settings.h"
#include "game/core/CryptoHelper.h"
#include "game/profile/User.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {

void UseTestSecrets() {
  static const bool once = [] {
    engine::Settings::Override("security.legacyPassword", "fuzzpass01");
    engine::Settings::Override("security.legacySalt", "00112233445566778899aabbcc");
    return true;
  }();
  (void)once;
}

bool IsWellFormedUtf8(std::string_view text) {
  // The cipher encodes text as UTF-16; ill-formed UTF-8 cannot come back unchanged.
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t point = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  UseTestSecrets();
  if (size == 0) return 0;
  const std::string_view rest = fuzz_support::Text(data + 1, size - 1);
  std::string json;
  try {
    if (data[0] == 0) {
      json = orvane::CryptoHelper::Decrypt(rest);
    } else {
      json = orvane::CryptoHelper::Decrypt(orvane::CryptoHelper::Encrypt(rest));
      if (IsWellFormedUtf8(rest)) FUZZ_CHECK(json == rest);
    }
  } catch (const std::runtime_error&) {
    FUZZ_CHECK(data[0] == 0);  // only found cipher text may fail to decipher
    return 0;
  }
  std::string why;
  if (const auto user = orvane::ParseUser(json, &why)) {
    FUZZ_CHECK(orvane::ParseUser(orvane::SerializeUser(*user)).has_value());
  }
  return 0;
}
