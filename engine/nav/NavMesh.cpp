/*
 * Bakes walkable triangles into a Detour navigation mesh with Recast and moves the registered
 * agents over it with a Detour crowd. Triangles come as one whole bake (Build gathers them for
 * BuildFromTriangles) or tile by tile, where BeginTiles has to succeed before BuildTile. Both ways
 * share BakeTileData, StartCrowd and PlaceAgent. The mesh, query and crowd are released together,
 * while the agent list outlives them, so agents registered early or left from an earlier bake join
 * the next one. Step then advances the crowd in the engine's physics phase.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInternal.h"

namespace engine {

namespace {

// Owns Recast's intermediate results, so that every return from a bake frees whatever was
// allocated by then; the free functions accept null.
struct RecastBuild {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Detour's query filter rejects a polygon whose flags are all zero, so walkable polygons need at
// least one bit.
constexpr unsigned short kWalkableFlag = 1;

}  // namespace

NavMesh::Impl::~Impl() { Release(); }

// The crowd and the query point into the mesh, so they go first. Nulling the pointers makes a
// second call harmless and lets the other methods test for a missing mesh.
void NavMesh::Impl::Release() {
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  crowd = nullptr;
  query = nullptr;
  mesh = nullptr;
}

// The registered system captures `this`, so the destructor has to take it out again.
NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
  impl_->engine = &Engine::Instance();
  impl_->systemId = impl_->engine->AddSystem(
      FramePhase::Physics, [this] { Step(impl_->engine->GetTime().fixedDeltaTime); }, kNavigationSystemOrder);
}

// Agents may outlive the mesh, so they are detached from it here. The system is removed only while
// the engine it was added to is still the current one.
NavMesh::~NavMesh() {
  for (NavMeshAgent* agent : impl_->agents) {
    agent->mesh_ = nullptr;
    agent->index_ = -1;
  }
  if (Engine::Current() == impl_->engine) impl_->engine->RemoveSystem(impl_->systemId);
}

NavMesh& NavMesh::Current() { return Engine::Instance().Service<NavMesh>(); }

// Can be called when no engine exists: the result is then null.
NavMesh* NavMesh::FindCurrent() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->FindService<NavMesh>() : nullptr;
}

// Collects the enabled surfaces' meshes in world space into one triangle list. With nothing
// collected the bake fails, and the previous navigation mesh is gone as well.
bool NavMesh::Build(const NavMeshBuildSettings& settings) {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  for (NavMeshSurface* surface : impl_->engine->FindObjectsOfType<NavMeshSurface>()) {
    if (!surface->IsEnabled()) continue;
    auto* filter = surface->GetComponent<MeshFilter>();
    if (filter == nullptr || filter->GetMesh() == nullptr) continue;
    const Mesh& mesh = *filter->GetMesh();
    // Indices count from zero within each mesh, so they are shifted past the vertices already
    // collected: after a box of 24 vertices, index 5 becomes 29.
    const int base = static_cast<int>(vertices.size());
    const Transform* t = surface->GetTransform();
    for (const Vec3& v : mesh.vertices) vertices.push_back(t->TransformPoint(v));
    for (std::uint32_t i : mesh.indices) indices.push_back(base + static_cast<int>(i));
  }
  return BuildFromTriangles(vertices, indices, settings);
}

namespace {

// Where one bake samples: the box of the heightfield, its grid and the tile it makes.
struct BakeArea {
  float bmin[3];
  float bmax[3];
  int width = 0;
  int height = 0;
  int borderSize = 0;
  int tileX = 0;
  int tileZ = 0;
};

// Recast indexes the arrays unchecked, so each index must name a vertex and each coordinate be
// finite. One or two indices left over after the last whole triangle are ignored.
bool ValidTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                    const NavMeshBuildSettings& settings) {
  const int nv = static_cast<int>(vertices.size());
  const int nt = static_cast<int>(indices.size() / 3);
  bool valid = nv > 0 && nt > 0 && settings.cellSize > 0 && settings.cellHeight > 0;
  for (int i = 0; valid && i < nt * 3; ++i) valid = indices[i] >= 0 && indices[i] < nv;
  for (int i = 0; valid && i < nv; ++i)
    valid = std::isfinite(vertices[i].x) && std::isfinite(vertices[i].y) && std::isfinite(vertices[i].z);
  return valid;
}

std::vector<float> Flatten(const std::vector<Vec3>& vertices) {
  std::vector<float> verts;
  verts.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) {
    verts.push_back(v.x);
    verts.push_back(v.y);
    verts.push_back(v.z);
  }
  return verts;
}

// Converts agent sizes from world units to cells, rounding to the cautious side: height and radius
// up, climb down. With cells of 0.25, height 1.8 gives 8, climb 0.9 gives 3 and radius 0.6 gives
// 3.
rcConfig BaseConfig(const NavMeshBuildSettings& settings) {
  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells: isolated regions under 64 cells are dropped, and those under 400 are
  // merged into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Six is the most vertices per polygon that Detour accepts.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  return cfg;
}

// Recast's pipeline from triangles to Detour's data of one tile (null, logged, when nothing walkable
// came out). The caller owns the data (dtFree).
unsigned char* BakeTileData(const std::vector<float>& verts, const std::vector<int>& indices, rcConfig cfg,
                            const BakeArea& area, const NavMeshBuildSettings& settings, int& dataSize) {
  const int nv = static_cast<int>(verts.size() / 3);
  const int nt = static_cast<int>(indices.size() / 3);
  rcVcopy(cfg.bmin, area.bmin);
  rcVcopy(cfg.bmax, area.bmax);
  cfg.width = area.width;
  cfg.height = area.height;
  cfg.borderSize = area.borderSize;

  rcContext ctx(false);
  RecastBuild b;
  // Zero means not walkable; the marking step below raises only triangles within the slope limit.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  b.solid = rcAllocHeightfield();
  bool ok = b.solid != nullptr &&
            rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  if (ok) {
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, indices.data(), nt, areas.data());
    ok = rcRasterizeTriangles(&ctx, verts.data(), nv, indices.data(), areas.data(), nt, *b.solid, cfg.walkableClimb);
  }
  if (ok) {
    // The order matters: the first filter makes low obstacles walkable again and would undo the
    // ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    b.chf = rcAllocCompactHeightfield();
    // Eroding by the agent's radius lets Detour treat an agent as a point, since its centre can
    // then reach the edge of a polygon without its body leaving the ground. Regions are grown from
    // the distance field, so that comes before them.
    ok = b.chf != nullptr && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf) && rcBuildDistanceField(&ctx, *b.chf) &&
         rcBuildRegions(&ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
  }
  if (ok) {
    b.cset = rcAllocContourSet();
    ok = b.cset != nullptr && rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset);
  }
  if (ok) {
    b.pmesh = rcAllocPolyMesh();
    ok = b.pmesh != nullptr && rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh);
  }
  if (ok) {
    b.dmesh = rcAllocPolyMeshDetail();
    // Samples heights from the compact heightfield, which therefore has to live until here.
    ok = b.dmesh != nullptr &&
         rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh);
  }
  // `ok` is tested first because the polygon mesh may be null after a failed step.
  if (!ok || b.pmesh->npolys == 0) {
    Debug::LogError("NavMesh: the walkable triangles gave no navigation polygons");
    return nullptr;
  }
  for (int i = 0; i < b.pmesh->npolys; ++i) {
    if (b.pmesh->areas[i] == RC_WALKABLE_AREA) b.pmesh->flags[i] = kWalkableFlag;
  }
  dtNavMeshCreateParams params{};
  params.verts = b.pmesh->verts;
  params.vertCount = b.pmesh->nverts;
  params.polys = b.pmesh->polys;
  params.polyAreas = b.pmesh->areas;
  params.polyFlags = b.pmesh->flags;
  params.polyCount = b.pmesh->npolys;
  params.nvp = b.pmesh->nvp;
  params.detailMeshes = b.dmesh->meshes;
  params.detailVerts = b.dmesh->verts;
  params.detailVertsCount = b.dmesh->nverts;
  params.detailTris = b.dmesh->tris;
  params.detailTriCount = b.dmesh->ntris;
  // Detour takes these in world units, unlike the cell counts in `cfg`.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.tileX = area.tileX;
  // Detour calls the second tile axis Y; on the ground it runs along Z.
  params.tileY = area.tileZ;
  // The polygon mesh's bounds already leave out the border, unlike those of the heightfield.
  rcVcopy(params.bmin, b.pmesh->bmin);
  rcVcopy(params.bmax, b.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Debug::LogError("NavMesh: the polygons did not make a navigation mesh (too many vertices?)");
    return nullptr;
  }
  return data;
}

// Detour's tile data begins with its header, so the count can be read before a mesh takes the data
// over.
int PolygonsOf(const unsigned char* data) {
  return data != nullptr ? reinterpret_cast<const dtMeshHeader*>(data)->polyCount : 0;
}

}  // namespace

// Replaces whatever was baked before. The old mesh is cleared before the input is checked, so a
// failed bake leaves none; agents stay registered and wait for the next one.
bool NavMesh::BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                 const NavMeshBuildSettings& settings) {
  Clear();
  impl_->settings = settings;
  impl_->tiled = false;
  if (!ValidTriangles(vertices, indices, settings)) {
    Debug::LogError("NavMesh: nothing to bake (no valid walkable triangles)");
    return false;
  }
  const std::vector<float> verts = Flatten(vertices);
  const rcConfig cfg = BaseConfig(settings);
  BakeArea area;
  rcCalcBounds(verts.data(), static_cast<int>(vertices.size()), area.bmin, area.bmax);
  // Flat ground has bounds of no height; this leaves room for an agent standing on the highest
  // point.
  area.bmax[1] += settings.agentHeight;
  rcCalcGridSize(area.bmin, area.bmax, cfg.cs, &area.width, &area.height);
  int dataSize = 0;
  unsigned char* data = BakeTileData(verts, indices, cfg, area, settings, dataSize);
  if (data == nullptr) return false;
  const int polygons = PolygonsOf(data);
  impl_->mesh = dtAllocNavMesh();
  // Once this succeeds the mesh owns `data` and frees it with the tile; on failure it is still
  // ours to free.
  if (impl_->mesh == nullptr || dtStatusFailed(impl_->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    impl_->Release();
    Debug::LogError("NavMesh: the navigation mesh did not initialise");
    return false;
  }
  if (!StartCrowd()) return false;
  // Set only after the crowd has started, so the count stays zero on failure.
  impl_->polygons = polygons;
  for (NavMeshAgent* agent : impl_->agents) PlaceAgent(agent);
  return true;
}

// Creates the query and crowd over the mesh, which must be initialised already. Any failure
// releases the mesh too, so the three exist together or not at all.
bool NavMesh::StartCrowd() {
  const NavMeshBuildSettings& settings = impl_->settings;
  impl_->query = dtAllocNavMeshQuery();
  impl_->crowd = dtAllocCrowd();
  if (impl_->query == nullptr || dtStatusFailed(impl_->query->init(impl_->mesh, 2048)) || impl_->crowd == nullptr ||
      !impl_->crowd->init(settings.maxAgents, 2.0f, impl_->mesh)) {
    impl_->Release();
    Debug::LogError("NavMesh: the crowd did not initialise");
    return false;
  }
  // Cheap avoidance: a crowd of a hundred agents steps in a fraction of a millisecond.
  dtObstacleAvoidanceParams avoidance{};
  avoidance.velBias = 0.5f;
  avoidance.weightDesVel = 2.0f;
  avoidance.weightCurVel = 0.75f;
  avoidance.weightSide = 0.75f;
  avoidance.weightToi = 2.5f;
  avoidance.horizTime = 2.5f;
  avoidance.gridSize = 33;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  impl_->crowd->setObstacleAvoidanceParams(0, &avoidance);
  return true;
}

// Opens an empty grid that BuildTile fills. The crowd starts at once and agents are placed
// although no ground exists yet; BuildTile places them again when ground arrives.
bool NavMesh::BeginTiles(const NavMeshTileGrid& grid, const NavMeshBuildSettings& settings) {
  Clear();
  impl_->settings = settings;
  const bool valid = settings.cellSize > 0 && settings.cellHeight > 0 && std::isfinite(grid.origin.x) &&
                     std::isfinite(grid.origin.y) && std::isfinite(grid.origin.z) && grid.tileSizeX > 0 &&
                     grid.tileSizeZ > 0 && grid.maxTiles > 0 && grid.maxPolysPerTile > 0;
  if (!valid) {
    Debug::LogError("NavMesh: a tile grid needs positive tile sizes, tile and polygon counts");
    return false;
  }
  impl_->grid = grid;
  // A tile must span whole cells, so its size is rounded to them: 10.1 with cells of 0.25 gives 40
  // cells, and the tiles are laid out 10 apart.
  impl_->tileCellsX = std::max(1, static_cast<int>(std::lround(grid.tileSizeX / settings.cellSize)));
  impl_->tileCellsZ = std::max(1, static_cast<int>(std::lround(grid.tileSizeZ / settings.cellSize)));
  dtNavMeshParams params{};
  params.orig[0] = grid.origin.x;
  params.orig[1] = grid.origin.y;
  params.orig[2] = grid.origin.z;
  params.tileWidth = static_cast<float>(impl_->tileCellsX) * settings.cellSize;
  params.tileHeight = static_cast<float>(impl_->tileCellsZ) * settings.cellSize;
  params.maxTiles = grid.maxTiles;
  params.maxPolys = grid.maxPolysPerTile;
  impl_->mesh = dtAllocNavMesh();
  // Detour packs tile and polygon numbers into one reference, so the two limits compete for its
  // bits.
  if (impl_->mesh == nullptr || dtStatusFailed(impl_->mesh->init(&params))) {
    impl_->Release();
    Debug::LogError("NavMesh: the tiled navigation mesh did not initialise (too many tiles or polygons?)");
    return false;
  }
  if (!StartCrowd()) return false;
  impl_->tiled = true;
  for (NavMeshAgent* agent : impl_->agents) PlaceAgent(agent);
  return true;
}

// Bakes or replaces one tile. The triangles should reach TileBorder beyond its edges, or the
// border has no ground to sample.
bool NavMesh::BuildTile(int tileX, int tileZ, const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  if (!impl_->tiled || impl_->mesh == nullptr) {
    Debug::LogError("NavMesh: a tile was baked without a tile grid");
    return false;
  }
  const NavMeshBuildSettings& settings = impl_->settings;
  if (!ValidTriangles(vertices, indices, settings)) {
    Debug::LogError("NavMesh: nothing to bake in a tile (no valid walkable triangles)");
    return false;
  }
  const std::vector<float> verts = Flatten(vertices);
  const rcConfig cfg = BaseConfig(settings);
  BakeArea area;
  float low[3];
  float high[3];
  rcCalcBounds(verts.data(), static_cast<int>(vertices.size()), low, high);
  // The tile samples a border of its neighbours' ground as well, so its edges meet theirs.
  area.borderSize = cfg.walkableRadius + 3;
  const float border = static_cast<float>(area.borderSize) * cfg.cs;
  const float sizeX = static_cast<float>(impl_->tileCellsX) * cfg.cs;
  const float sizeZ = static_cast<float>(impl_->tileCellsZ) * cfg.cs;
  // With tiles 10 wide, a border of 1.5 and the origin at 0, tile 2 samples from 18.5 to 31.5 for
  // its own 20 to 30.
  area.bmin[0] = impl_->grid.origin.x + static_cast<float>(tileX) * sizeX - border;
  area.bmin[1] = low[1];
  area.bmin[2] = impl_->grid.origin.z + static_cast<float>(tileZ) * sizeZ - border;
  area.bmax[0] = area.bmin[0] + sizeX + 2.0f * border;
  area.bmax[1] = high[1] + settings.agentHeight;
  area.bmax[2] = area.bmin[2] + sizeZ + 2.0f * border;
  area.width = impl_->tileCellsX + 2 * area.borderSize;
  area.height = impl_->tileCellsZ + 2 * area.borderSize;
  area.tileX = tileX;
  area.tileZ = tileZ;
  int dataSize = 0;
  unsigned char* data = BakeTileData(verts, indices, cfg, area, settings, dataSize);
  if (data == nullptr) return false;
  // Detour refuses a second tile in an occupied place, so the old one goes first, but only after
  // the bake worked: a failed bake keeps it.
  RemoveTile(tileX, tileZ);
  const int polygons = PolygonsOf(data);
  if (dtStatusFailed(impl_->mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    Debug::LogError("NavMesh: no room for another tile (" + std::to_string(tileX) + ", " + std::to_string(tileZ) + ")");
    return false;
  }
  impl_->polygons += polygons;
  ++impl_->tiles;
  // Agents that had no ground under them stand on this tile now if it reaches them.
  for (NavMeshAgent* agent : impl_->agents) {
    if (!agent->IsOnNavMesh()) PlaceAgent(agent);
  }
  return true;
}

bool NavMesh::RemoveTile(int tileX, int tileZ) {
  if (!impl_->tiled || impl_->mesh == nullptr) return false;
  const dtTileRef ref = impl_->mesh->getTileRefAt(tileX, tileZ, 0);
  if (ref == 0) return false;
  const dtMeshTile* tile = impl_->mesh->getTileByRef(ref);
  // Read before the removal, which frees the tile's data.
  const int polygons = tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
  if (dtStatusFailed(impl_->mesh->removeTile(ref, nullptr, nullptr))) return false;
  impl_->polygons -= polygons;
  --impl_->tiles;
  return true;
}

bool NavMesh::HasTile(int tileX, int tileZ) const {
  return impl_->tiled && impl_->mesh != nullptr && impl_->mesh->getTileRefAt(tileX, tileZ, 0) != 0;
}

// A whole bake counts as one tile.
int NavMesh::TileCount() const { return impl_->tiled ? impl_->tiles : (impl_->mesh != nullptr ? 1 : 0); }

// Has to match the border BuildTile samples: a radius of 3 cells of 0.25 gives (3 + 3) * 0.25 =
// 1.5. Uses the settings of the latest bake or grid.
float NavMesh::TileBorder() const {
  const rcConfig cfg = BaseConfig(impl_->settings);
  return static_cast<float>(cfg.walkableRadius + 3) * cfg.cs;
}

// Crowd indices mean nothing once the crowd is gone, so each is reset; the agents themselves stay
// listed.
void NavMesh::Clear() {
  for (NavMeshAgent* agent : impl_->agents) agent->index_ = -1;
  impl_->Release();
  impl_->polygons = 0;
  impl_->tiles = 0;
  impl_->tiled = false;
}

// The crowd is created last, so its presence implies a mesh and a query. A tile grid counts as
// built even while empty.
bool NavMesh::IsBuilt() const { return impl_->crowd != nullptr; }

int NavMesh::PolygonCount() const { return impl_->polygons; }

// Searches a box reaching `maxDistance` each way along every axis, not a sphere. `hit` is left
// alone when nothing is found.
bool NavMesh::SamplePosition(const Vec3& position, Vec3& hit, float maxDistance) const {
  if (impl_->query == nullptr) return false;
  const float center[3] = {position.x, position.y, position.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  // Finding no polygon still counts as success in Detour, with a reference of zero.
  if (dtStatusFailed(impl_->query->findNearestPoly(center, extents, impl_->crowd->getFilter(0), &ref, nearest)) ||
      ref == 0) {
    return false;
  }
  hit = {nearest[0], nearest[1], nearest[2]};
  return true;
}

// Without a navigation mesh the agent is only listed, and the next bake places it. Registering
// twice keeps one entry but places the agent afresh.
void NavMesh::Register(NavMeshAgent* agent) {
  if (std::find(impl_->agents.begin(), impl_->agents.end(), agent) == impl_->agents.end()) {
    impl_->agents.push_back(agent);
  }
  PlaceAgent(agent);
}

void NavMesh::Unregister(NavMeshAgent* agent) {
  if (agent->index_ >= 0 && impl_->crowd != nullptr) impl_->crowd->removeAgent(agent->index_);
  agent->index_ = -1;
  impl_->agents.erase(std::remove(impl_->agents.begin(), impl_->agents.end(), agent), impl_->agents.end());
}

// Gives the agent a new crowd entry at its transform's position, dropping any old entry first so
// that it never holds two. An index of zero or more means it has an entry, not that there is
// ground under it.
void NavMesh::PlaceAgent(NavMeshAgent* agent) {
  if (impl_->crowd == nullptr) return;
  if (agent->index_ >= 0) impl_->crowd->removeAgent(agent->index_);
  const Vec3 p = agent->GetTransform()->GetPosition();
  const float pos[3] = {p.x, p.y, p.z};
  dtCrowdAgentParams params = impl_->Params(*agent);
  agent->index_ = impl_->crowd->addAgent(pos, &params);
  if (agent->index_ < 0) {
    Debug::LogWarning("NavMesh: no room for the agent of " + agent->GetGameObject()->GetName());
    return;
  }
  // Recording the position stops Step from taking the placement for an outside move.
  agent->lastWritten_ = p;
  agent->written_ = true;
  // A new crowd entry has no target, so an agent on its way asks for its path again.
  if (agent->hasPath_) agent->RequestTarget();
}

dtCrowdAgentParams NavMesh::Impl::Params(const NavMeshAgent& agent) const {
  dtCrowdAgentParams params{};
  params.radius = agent.GetRadius();
  params.height = agent.GetHeight();
  params.maxAcceleration = agent.GetAcceleration();
  // A stopped agent stays in the crowd with a top speed of zero.
  params.maxSpeed = agent.IsStopped() ? 0.0f : agent.GetSpeed();
  params.collisionQueryRange = agent.GetRadius() * 5.0f;
  params.pathOptimizationRange = agent.GetRadius() * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  params.separationWeight = 1.0f;
  return params;
}

// Takes in outside moves first, then updates the crowd, then writes the results back; in another
// order the write would overwrite those moves. The negated test also turns away a NaN step.
void NavMesh::Step(float deltaTime) {
  dtCrowd* crowd = impl_->crowd;
  if (crowd == nullptr || impl_->agents.empty() || !(deltaTime > 0.0f)) return;
  // Agents follow transforms that something else moved since they wrote them.
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->index_ < 0 || !agent->updatePosition_) continue;
    const Vec3 p = agent->GetTransform()->GetPosition();
    const Vec3 d = p - agent->lastWritten_;
    // Compares squared lengths: moves under 0.0001 count as rounding, not as a move.
    if (!agent->written_ || d.x * d.x + d.y * d.y + d.z * d.z < 1e-8f) continue;
    dtCrowdAgent* ag = crowd->getEditableAgent(agent->index_);
    if (ag == nullptr || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    const float pos[3] = {p.x, p.y, p.z};
    // Slides the agent along the mesh towards the new position, so it ends on walkable ground and
    // not necessarily at `p`.
    ag->corridor.movePosition(pos, impl_->query, crowd->getFilter(ag->params.queryFilterType));
    dtVcopy(ag->npos, ag->corridor.getPos());
  }
  crowd->update(deltaTime, nullptr);
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->index_ < 0) continue;
    const dtCrowdAgent* ag = crowd->getAgent(agent->index_);
    // An agent that found no ground is not in the walking state, and its transform is left alone.
    if (ag == nullptr || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    Transform* t = agent->GetTransform();
    if (agent->updatePosition_) {
      const Vec3 p{ag->npos[0], ag->npos[1], ag->npos[2]};
      t->SetPosition(p);
      agent->lastWritten_ = p;
      agent->written_ = true;
    }
    if (agent->updateRotation_) {
      const float vx = ag->vel[0];
      const float vz = ag->vel[2];
      // Below a speed of 0.1 the direction is mostly noise, so the agent keeps its facing.
      if (vx * vx + vz * vz > 0.01f) {
        // Taking X before Z measures the turn from +Z, the forward axis: moving along +Z gives 0
        // degrees and along +X gives 90.
        t->SetRotation(AngleAxis(std::atan2(vx, vz) * 57.2957795f, kVec3Up));
      }
    }
  }
}

// Counts crowd entries, including those of agents without ground under them.
int NavMesh::ActiveAgentCount() const {
  int n = 0;
  for (const NavMeshAgent* agent : impl_->agents) n += agent->index_ >= 0 ? 1 : 0;
  return n;
}

}  // namespace engine
