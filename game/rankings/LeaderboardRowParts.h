#pragma once
// What the leaderboard rows share in filling themselves: the flag of a row, the team-name place
// and small setters that pass over a missing part.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace leaderboard_rows {

inline std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The flag of a row: the profile's country for the own row, the row's (in lower case) otherwise.
inline std::string FlagOf(const std::string& countryCode, bool isMe) {
  ControllerManager* registry = ControllerManager::Instance();
  const CountryFlagController* flags = registry != nullptr ? registry->CountryFlagController.Get() : nullptr;
  if (flags == nullptr) return {};
  const UserController* user = registry->UserController.Get();
  const std::string code = isMe && user != nullptr ? user->GetCountryCode() : Lower(countryCode);
  return flags->GetCountryFlag(code);
}

inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}
inline void SetColor(const engine::Ref<engine::Text>& text, const engine::Color& colour) {
  if (engine::Text* t = text.Get()) t->SetColor(colour);
}
inline void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

// The nickname moves up and the team name shows when the row has both a team id and a name.
inline void ArrangeTeamName(const engine::Ref<engine::Text>& nickname, const engine::Ref<engine::Text>& teamName,
                            const std::string& teamId, const std::string& name, engine::Vec2 nicknamePos) {
  engine::Text* team = teamName.Get();
  if (team == nullptr) return;
  const bool withTeam = !teamId.empty() && !name.empty();
  team->GetGameObject()->SetActive(withTeam);
  if (!withTeam) return;
  team->SetText(name);
  if (engine::Text* n = nickname.Get()) n->GetGameObject()->GetRectTransform()->SetAnchoredPosition(nicknamePos);
}

}  // namespace leaderboard_rows

}  // namespace orvane
