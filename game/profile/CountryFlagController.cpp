/*
 * Builds the code-to-sprite map once in Awake and answers both lookups from it, so a lookup made
 * before Awake finds no flag.
 */
#include "game/profile/CountryFlagController.h"

#include "engine/core/Log.h"

namespace orvane {

void CountryFlagController::Awake() {
  for (const std::string& sprite : _references._countryFlagSprites) {
    if (!_countryFlagDictionary.emplace(sprite, sprite).second) {
      engine::Debug::LogWarning("CountryFlagController: the flag \"" + sprite + "\" is given twice; the first is kept");
    }
  }
}

bool CountryFlagController::HasCountry(const std::string& countryCode) const {
  return _countryFlagDictionary.find(countryCode) != _countryFlagDictionary.end();
}

const std::string& CountryFlagController::GetCountryFlag(const std::string& countryCode) const {
  // An empty sprite name would put the empty code in the map, so the empty code is turned away
  // before the search.
  if (countryCode.empty()) return _references._unknownFlag;
  auto it = _countryFlagDictionary.find(countryCode);
  return it == _countryFlagDictionary.end() ? _references._unknownFlag : it->second;
}

}  // namespace orvane
