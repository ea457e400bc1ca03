#pragma once
#include "engine/core/Component.h"

namespace orvane {

// The Game Center counterpart of GooglePlayGamesController for an iOS build: the registry and the
// settings popup hold it, and it does nothing on this platform.
class GameCenterController : public engine::Component {};

}  // namespace orvane
