#pragma once
// The team event types travel in the backend's answers, so they live with the backend records.
#include "game/profile/GuildEventTypes.h"
