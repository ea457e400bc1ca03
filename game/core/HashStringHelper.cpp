#include "game/core/HashStringHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/text/Hex.h"
#include "game/core/GameConstants.h"

namespace orvane {
namespace {

// Whether this run has already said that the pepper is missing.
struct PepperReport {
  bool reported = false;
};

std::string Pepper() {
  const std::string key(GameConstants::TOKEN_HASH_SALT_PASSWORD);
  auto pepper = engine::Settings::Get(key);
  if (pepper) return *pepper;
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr || !e->Service<PepperReport>().reported) {
    if (e != nullptr) e->Service<PepperReport>().reported = true;
    engine::Debug::LogError("HashStringHelper: the setting \"" + key +
                            "\" is missing; hashes will not match the backend's");
  }
  return {};
}

}  // namespace

std::string HashStringHelper::GetSalt() { return std::to_string(engine::SecureRandomBelow(2147483647)); }

std::string HashStringHelper::GetSha256Hash(std::string_view input, std::string_view salt) {
  // The body is hashed where it lies: a profile upload is tens of kilobytes.
  return engine::Sha256Hex({Pepper(), salt, input});
}

bool HashStringHelper::VerifySha256Hash(std::string_view input, std::string_view salt,
                                        std::optional<std::string_view> hash) {
  if (!hash) return false;
  // Digits of either case match; the digests are compared in constant time.
  const std::optional<std::string> given = engine::FromHex(*hash);
  if (!given) return false;
  return engine::ConstantTimeEquals(*given, engine::Sha256Digest({Pepper(), salt, input}));
}

}  // namespace orvane
