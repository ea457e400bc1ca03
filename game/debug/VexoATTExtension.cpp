/*
 * Answers each status query with the constant 0 after writing one log line.
 */
#include "game/debug/VexoATTExtension.h"

#include "engine/core/Log.h"

namespace orvane {

int VexoATTExtension::GetATTStatus() {
  engine::Debug::Log("VexoATTExtension.GetATTStatus: no tracking authorisation in this build");
  return 0;
}

}  // namespace orvane
