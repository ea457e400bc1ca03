/*
 * Answers with the scripted figure first, then kUnknown without an engine, then the real free
 * space, turning negative results into kUnknown.
 */
#include "platform/device/SimulatedDiskSpace.h"

#include "engine/core/Engine.h"
#include "engine/storage/PersistentFiles.h"

namespace platform {

long long SimulatedDiskSpace::FreeMegabytes() {
  ++queryCount_;
  if (scripted_) return *scripted_;
  if (engine::Engine::Current() == nullptr) return kUnknown;
  const long long free = engine::PersistentFiles::FreeSpaceMegabytes();
  return free < 0 ? kUnknown : free;
}

}  // namespace platform
