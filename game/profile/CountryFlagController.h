#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace orvane {

// The flag pictures of the countries the game knows, and which codes those are: a country code
// counts only if a flag sprite carries it as its name. Leaderboard rows, team rows and the
// nickname display ask it for the picture of a lower-case two-letter code; the country lookup asks
// whether a code is known before it stores it.
//
// Life cycle: a persistent controller of the registry; its scene builder hands it the sprites
// whole at creation, and the map of codes is built then, once, and never changes. A sprite name
// given twice keeps its first sprite (logged).
class CountryFlagController : public engine::Component {
 public:
  // Scene data: one sprite per supported country, named by its lower-case two-letter code, and the
  // picture of every code without one.
  struct SceneReferences {
    std::vector<std::string> _countryFlagSprites;
    std::string _unknownFlag;
  };

  CountryFlagController() = default;
  explicit CountryFlagController(SceneReferences references) : _references(std::move(references)) {}

  void Awake() override;

  // Exactly this code has a flag (case-sensitive; callers pass lower case).
  bool HasCountry(const std::string& countryCode) const;
  // The code's flag; UnknownFlag for an empty code or one without a flag (an upper-case code too).
  const std::string& GetCountryFlag(const std::string& countryCode) const;

  const std::vector<std::string>& CountryFlagSprites() const { return _references._countryFlagSprites; }
  const std::string& UnknownFlag() const { return _references._unknownFlag; }

 private:
  SceneReferences _references;
  std::map<std::string, std::string, std::less<>> _countryFlagDictionary;
};

// Creates the registry's CountryFlagController on `host` with the game's flag sprites.
CountryFlagController* BuildCountryFlagController(engine::GameObject& host);

}  // namespace orvane
