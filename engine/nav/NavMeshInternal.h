#pragma once
// The state NavMesh and NavMeshAgent share; included only by the module's own sources.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

class Engine;

struct NavMesh::Impl {
  ~Impl();
  void Release();
  dtCrowdAgentParams Params(const NavMeshAgent& agent) const;

  Engine* engine = nullptr;
  int systemId = 0;
  NavMeshBuildSettings settings;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  int polygons = 0;
  // The tile grid while the mesh is baked tile by tile.
  bool tiled = false;
  NavMeshTileGrid grid;
  int tileCellsX = 0;
  int tileCellsZ = 0;
  int tiles = 0;
  std::vector<NavMeshAgent*> agents;
};

}  // namespace engine
