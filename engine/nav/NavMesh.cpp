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

constexpr unsigned short kWalkableFlag = 1;

}  // namespace

NavMesh::Impl::~Impl() { Release(); }

void NavMesh::Impl::Release() {
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  crowd = nullptr;
  query = nullptr;
  mesh = nullptr;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
  impl_->engine = &Engine::Instance();
  impl_->systemId = impl_->engine->AddSystem(
      FramePhase::Physics, [this] { Step(impl_->engine->GetTime().fixedDeltaTime); }, kNavigationSystemOrder);
}

NavMesh::~NavMesh() {
  for (NavMeshAgent* agent : impl_->agents) {
    agent->mesh_ = nullptr;
    agent->index_ = -1;
  }
  if (Engine::Current() == impl_->engine) impl_->engine->RemoveSystem(impl_->systemId);
}

NavMesh& NavMesh::Current() { return Engine::Instance().Service<NavMesh>(); }

NavMesh* NavMesh::FindCurrent() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->FindService<NavMesh>() : nullptr;
}

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  for (NavMeshSurface* surface : impl_->engine->FindObjectsOfType<NavMeshSurface>()) {
    if (!surface->IsEnabled()) continue;
    auto* filter = surface->GetComponent<MeshFilter>();
    if (filter == nullptr || filter->GetMesh() == nullptr) continue;
    const Mesh& mesh = *filter->GetMesh();
    const int base = static_cast<int>(vertices.size());
    const Transform* t = surface->GetTransform();
    for (const Vec3& v : mesh.vertices) vertices.push_back(t->TransformPoint(v));
    for (std::uint32_t i : mesh.indices) indices.push_back(base + static_cast<int>(i));
  }
  return BuildFromTriangles(vertices, indices, settings);
}

bool NavMesh::BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                 const NavMeshBuildSettings& settings) {
  Clear();
  impl_->settings = settings;
  const int nv = static_cast<int>(vertices.size());
  const int nt = static_cast<int>(indices.size() / 3);
  bool valid = nv > 0 && nt > 0 && settings.cellSize > 0 && settings.cellHeight > 0;
  for (int i = 0; valid && i < nt * 3; ++i) valid = indices[i] >= 0 && indices[i] < nv;
  for (int i = 0; valid && i < nv; ++i)
    valid = std::isfinite(vertices[i].x) && std::isfinite(vertices[i].y) && std::isfinite(vertices[i].z);
  if (!valid) {
    Debug::LogError("NavMesh: nothing to bake (no valid walkable triangles)");
    return false;
  }
  std::vector<float> verts;
  verts.reserve(static_cast<std::size_t>(nv) * 3);
  for (const Vec3& v : vertices) {
    verts.push_back(v.x);
    verts.push_back(v.y);
    verts.push_back(v.z);
  }

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  RecastBuild b;
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  b.solid = rcAllocHeightfield();
  bool ok = b.solid != nullptr &&
            rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  if (ok) {
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, indices.data(), nt, areas.data());
    ok = rcRasterizeTriangles(&ctx, verts.data(), nv, indices.data(), areas.data(), nt, *b.solid, cfg.walkableClimb);
  }
  if (ok) {
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    b.chf = rcAllocCompactHeightfield();
    ok = b.chf != nullptr && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf) && rcBuildDistanceField(&ctx, *b.chf) &&
         rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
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
    ok = b.dmesh != nullptr &&
         rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh);
  }
  if (!ok || b.pmesh->npolys == 0) {
    Debug::LogError("NavMesh: the walkable triangles gave no navigation polygons");
    return false;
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
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, b.pmesh->bmin);
  rcVcopy(params.bmax, b.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Debug::LogError("NavMesh: the polygons did not make a navigation mesh (too many vertices?)");
    return false;
  }
  impl_->mesh = dtAllocNavMesh();
  if (impl_->mesh == nullptr || dtStatusFailed(impl_->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    impl_->Release();
    Debug::LogError("NavMesh: the navigation mesh did not initialise");
    return false;
  }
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
  impl_->polygons = b.pmesh->npolys;
  for (NavMeshAgent* agent : impl_->agents) PlaceAgent(agent);
  return true;
}

void NavMesh::Clear() {
  for (NavMeshAgent* agent : impl_->agents) agent->index_ = -1;
  impl_->Release();
  impl_->polygons = 0;
}

bool NavMesh::IsBuilt() const { return impl_->crowd != nullptr; }

int NavMesh::PolygonCount() const { return impl_->polygons; }

bool NavMesh::SamplePosition(const Vec3& position, Vec3& hit, float maxDistance) const {
  if (impl_->query == nullptr) return false;
  const float center[3] = {position.x, position.y, position.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(impl_->query->findNearestPoly(center, extents, impl_->crowd->getFilter(0), &ref, nearest)) ||
      ref == 0) {
    return false;
  }
  hit = {nearest[0], nearest[1], nearest[2]};
  return true;
}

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
  agent->lastWritten_ = p;
  agent->written_ = true;
  if (agent->hasPath_) agent->RequestTarget();
}

dtCrowdAgentParams NavMesh::Impl::Params(const NavMeshAgent& agent) const {
  dtCrowdAgentParams params{};
  params.radius = agent.GetRadius();
  params.height = agent.GetHeight();
  params.maxAcceleration = agent.GetAcceleration();
  params.maxSpeed = agent.IsStopped() ? 0.0f : agent.GetSpeed();
  params.collisionQueryRange = agent.GetRadius() * 5.0f;
  params.pathOptimizationRange = agent.GetRadius() * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  params.separationWeight = 1.0f;
  return params;
}

void NavMesh::Step(float deltaTime) {
  dtCrowd* crowd = impl_->crowd;
  if (crowd == nullptr || impl_->agents.empty() || !(deltaTime > 0.0f)) return;
  // Agents follow transforms that something else moved since they wrote them.
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->index_ < 0 || !agent->updatePosition_) continue;
    const Vec3 p = agent->GetTransform()->GetPosition();
    const Vec3 d = p - agent->lastWritten_;
    if (!agent->written_ || d.x * d.x + d.y * d.y + d.z * d.z < 1e-8f) continue;
    dtCrowdAgent* ag = crowd->getEditableAgent(agent->index_);
    if (ag == nullptr || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    const float pos[3] = {p.x, p.y, p.z};
    ag->corridor.movePosition(pos, impl_->query, crowd->getFilter(ag->params.queryFilterType));
    dtVcopy(ag->npos, ag->corridor.getPos());
  }
  crowd->update(deltaTime, nullptr);
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->index_ < 0) continue;
    const dtCrowdAgent* ag = crowd->getAgent(agent->index_);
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
      if (vx * vx + vz * vz > 0.01f) {
        t->SetRotation(AngleAxis(std::atan2(vx, vz) * 57.2957795f, kVec3Up));
      }
    }
  }
}

int NavMesh::ActiveAgentCount() const {
  int n = 0;
  for (const NavMeshAgent* agent : impl_->agents) n += agent->index_ >= 0 ? 1 : 0;
  return n;
}

}  // namespace engine
