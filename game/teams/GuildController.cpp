#include "game/teams/GuildController.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr int kGuildUnlockAboveLevel = 5;
}  // namespace

void GuildController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

bool GuildController::IsGuildUnlocked() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetUserLevel() > kGuildUnlockAboveLevel;
}

bool GuildController::IsUserJoinedGuild() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return false;
  const auto& data = user->GetGuildData();
  return data.has_value() && !data->guildId.empty();
}

GuildEventTypes GuildController::GetCurrentGuildEventType() const {
  engine::Debug::Log("GuildController: team events are not in this build; no event runs");
  return GuildEventTypes::None;
}

void GuildController::RequestActiveGuildEventIfNecessary() {
  engine::Debug::Log("GuildController: team events are not in this build; the active event is not asked for");
}

void GuildController::UpdateEventsProgress(std::int32_t starAmountDelta, UpdateEventsProgressCallback) {
  engine::Debug::Log("GuildController: UpdateEventsProgress(" + std::to_string(starAmountDelta) + ") is not available");
}

}  // namespace orvane
