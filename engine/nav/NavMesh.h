#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class NavMeshAgent;

// Marks the mesh of its object (its MeshFilter) as ground the agents may walk on. NavMesh::Build
// bakes every active surface of the scene.
class NavMeshSurface : public Component {};

// How the walkable ground is sampled when the mesh is baked, and the size of the agents it is
// baked for.
struct NavMeshBuildSettings {
  float cellSize = 0.3f;    // horizontal sample size
  float cellHeight = 0.2f;  // vertical sample size
  float agentHeight = 2.0f;
  float agentRadius = 0.3f;  // the walkable area keeps this far from its edges
  float agentMaxClimb = 0.6f;
  float agentMaxSlope = 45.0f;  // degrees
  int maxAgents = 512;          // agents that can be enabled at once
};

// The grid a mesh baked tile by tile is laid on: tile (x, z) covers x from origin.x + x * tileSizeX
// and z from origin.z + z * tileSizeZ (the sizes rounded to whole cells). Tile indices may be any
// integers; at most maxTiles tiles exist at once.
struct NavMeshTileGrid {
  Vec3 origin{0};
  float tileSizeX = 16.0f;
  float tileSizeZ = 16.0f;
  int maxTiles = 32;
  int maxPolysPerTile = 256;
};

// The navigation mesh of one engine (Engine::Service) and the crowd of its agents: Recast bakes
// the walkable triangles into polygons, Detour finds paths on them and DetourCrowd steers every
// enabled NavMeshAgent along its path, keeping agents apart.
//
// The agents step once per fixed step at the start of the physics phase (before the 3D world,
// kNavigationSystemOrder), by the fixed delta time: an agent first follows its transform when
// something else moved it (a body pushed it), then moves along its path and writes its transform.
// A bake replaces the previous mesh; agents enabled at that time are placed on the new one. Bad
// geometry (no triangles, nothing walkable) leaves the engine without a mesh, with an error logged;
// agents then stay off the mesh. Main thread only.
//
// A mesh may instead be baked tile by tile on a grid (BeginTiles): tiles are added and removed while
// agents walk, so ground can be laid ahead of them and taken away behind them; an agent on another
// tile keeps its path and speed. Neighbouring tiles join where both are baked. An agent with no
// ground under it is placed when a tile comes under it; one whose tile goes is off the mesh until
// it stands on another. A tile that bakes to nothing leaves the tile there before, with an error.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The current engine's mesh, created when missing.
  static NavMesh& Current();
  static NavMesh* FindCurrent();

  // Bakes the meshes of every active NavMeshSurface in world space. True when a mesh was built.
  bool Build(const NavMeshBuildSettings& settings = {});
  // Bakes the given world-space triangles (three indices per triangle).
  bool BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const NavMeshBuildSettings& settings = {});
  // Starts an empty mesh baked tile by tile on `grid`; false (logged) for a grid with a size or
  // count that is not positive.
  bool BeginTiles(const NavMeshTileGrid& grid, const NavMeshBuildSettings& settings = {});
  // Bakes tile (tileX, tileZ) from world-space triangles, replacing the tile there. Give the ground
  // of the tile and at least TileBorder() around it, so the tile's edges meet its neighbours'.
  // False (logged) without a grid, for bad triangles, nothing walkable or no room for the tile.
  bool BuildTile(int tileX, int tileZ, const std::vector<Vec3>& vertices, const std::vector<int>& indices);
  // Removes a tile; false when there is none there.
  bool RemoveTile(int tileX, int tileZ);
  bool HasTile(int tileX, int tileZ) const;
  // The tiles baked (1 for a mesh baked whole).
  int TileCount() const;
  // How far past a tile's edges its triangles must reach.
  float TileBorder() const;
  // Drops the mesh; every agent goes off it.
  void Clear();
  bool IsBuilt() const;
  // The nearest point of the mesh within `maxDistance` (horizontally and vertically) of `position`.
  bool SamplePosition(const Vec3& position, Vec3& hit, float maxDistance) const;
  int PolygonCount() const;

  // Steps every enabled agent by `deltaTime` (the frame loop calls it once per fixed step).
  void Step(float deltaTime);
  int ActiveAgentCount() const;

 private:
  friend class NavMeshAgent;
  struct Impl;
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  void PlaceAgent(NavMeshAgent* agent);
  bool StartCrowd();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
