/*
 * Keeps a fixed number of road segments under a running crowd and bakes one navigation tile for
 * each. StartEndlessFloor sets up the tile grid, hides the scene's floor and lays segments 0 to
 * 19; FollowCrowd then takes segments from the back of the list and places them at the front;
 * StopEndlessFloor destroys them and rebuilds the mesh. The list, the back index and the tile
 * numbers must move together, since a tile is removed and baked by its segment's index.
 */
#include "game/arcade/crowd/CrowdEndlessFloor.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/arcade/crowd/CrowdCourses.h"
#include "game/arcade/crowd/CrowdTypes.h"

namespace orvane {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// The road is as wide as the scene's baked floor, its tiles a little wider.
constexpr float kRoadWidth = CrowdCourses::kHalfWidth * 2.0f + 1.2f;
constexpr float kTileWidth = 16.2f;

void Box(GameObject& parent, const char* name, const Vec3& size, const Vec3& local, const Color& color) {
  GameObject* go = GameObject::Create(name, parent.GetTransform());
  go->GetTransform()->SetLocalPosition(local);
  go->AddComponent<engine::MeshFilter>()->SetMesh(std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Box(size)));
  go->AddComponent<engine::MeshRenderer>()->SetColor(color);
}

}  // namespace

// Builds one segment as a box 39 long, the 36 of its own stretch plus 1.5 into each neighbour. The
// curbs and grass are children without colliders and 36 long, so they meet end to end. The result
// of the bake is not returned here; StartEndlessFloor asks the mesh for the tile instead.
GameObject* CrowdEndlessFloor::BuildSegment(int index) {
  GameObject* segment = GameObject::Create("FloorSegment", GetTransform());
  segment->SetLayer(CrowdLayers::kGround);
  const Vec3 size{kRoadWidth, 1.0f, kSegmentLength + 2.0f * kOverlap};
  segment->AddComponent<engine::MeshFilter>()->SetMesh(
      std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Box(size)));
  segment->AddComponent<engine::MeshRenderer>()->SetColor(Color::FromBytes(120, 125, 135));
  segment->AddComponent<engine::BoxCollider>()->SetSize(size);
  // The segment's object stands at the road's centre, half a unit below its top.
  for (int side = 0; side < 2; ++side) {
    Box(*segment, "Curb", {0.6f, 0.5f, kSegmentLength},
        {(side == 0 ? -1.0f : 1.0f) * (kRoadWidth * 0.5f + 0.3f), 0.75f, 0}, Color::FromBytes(235, 235, 235));
  }
  Box(*segment, "Grass", {120.0f, 0.2f, kSegmentLength}, {0, -0.2f, 0}, Color::FromBytes(110, 180, 90));
  PlaceSegment(segment, index);
  return segment;
}

// Segment 0 starts at z -76 and so has its centre at -58; segment 1 has it at -22. The position is
// set first because the vertices are then taken to world space through the transform. The bake
// reads the segment's own mesh, not the curbs or grass below it.
bool CrowdEndlessFloor::PlaceSegment(GameObject* segment, int index) {
  const float start = kOriginZ + static_cast<float>(index) * kSegmentLength;
  segment->GetTransform()->SetPosition({0, -0.5f, start + kSegmentLength * 0.5f});
  const auto* filter = segment->GetComponent<engine::MeshFilter>();
  if (filter == nullptr || filter->GetMesh() == nullptr) return false;
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  const engine::Transform* t = segment->GetTransform();
  for (const Vec3& v : filter->GetMesh()->vertices) vertices.push_back(t->TransformPoint(v));
  for (std::uint32_t i : filter->GetMesh()->indices) indices.push_back(static_cast<int>(i));
  return engine::NavMesh::Current().BuildTile(0, index, vertices, indices);
}

bool CrowdEndlessFloor::StartEndlessFloor() {
  if (_started) return true;
  engine::NavMesh& mesh = engine::NavMesh::Current();
  engine::NavMeshTileGrid grid;
  grid.origin = {-kTileWidth * 0.5f, 0, kOriginZ};
  grid.tileSizeX = kTileWidth;
  grid.tileSizeZ = kSegmentLength;
  grid.maxTiles = kSegmentCount + 2;
  // Nothing has been changed in the scene yet, so a refusal here leaves its floor showing.
  if (!mesh.BeginTiles(grid)) return false;
  if (mesh.TileBorder() > kOverlap) {
    engine::Debug::LogError("CrowdEndlessFloor: the road's segments overlap less than the mesh's tiles need");
  }
  for (const auto& ref : _sceneReferences.BakedFloor) {
    if (GameObject* go = ref.Get()) go->SetActive(false);
  }
  _started = true;
  _backIndex = 0;
  _recycled = 0;
  _segments.clear();
  bool baked = true;
  for (int i = 0; i < kSegmentCount; ++i) {
    GameObject* segment = BuildSegment(i);
    baked = baked && mesh.HasTile(0, i);
    _segments.emplace_back(segment);
  }
  // A false result here still leaves the floor started, with the scene's floor hidden;
  // StopEndlessFloor is what undoes that.
  return baked;
}

void CrowdEndlessFloor::FollowCrowd(float lastZ, float firstZ) {
  // A value that is not finite would make the cast to int below undefined.
  if (!_started || _segments.empty() || !std::isfinite(lastZ) || !std::isfinite(firstZ)) return;
  // A last member at z 35 is in segment 3, as 111 / 36 rounds down to 3. With the back at 0 that
  // is more than two behind, so one segment moves. A first member at z 500 also moves one, since
  // the front at 644 is only 144 ahead.
  const int lastIndex = static_cast<int>(std::floor((lastZ - kOriginZ) / kSegmentLength));
  engine::NavMesh& mesh = engine::NavMesh::Current();
  // At most the whole floor moves in one call, however far a member was put.
  for (int moved = 0;
       moved < kSegmentCount && (lastIndex - _backIndex > kSegmentsBehind || FrontZ() - firstZ < kAheadOfFirst);
       ++moved) {
    // Copied before the erase, which would leave a reference dangling.
    engine::Ref<GameObject> back = _segments.front();
    _segments.erase(_segments.begin());
    // The old tile goes before the new one is baked, so the number of tiles does not grow.
    mesh.RemoveTile(0, _backIndex);
    const int front = _backIndex + kSegmentCount;
    ++_backIndex;
    ++_recycled;
    if (GameObject* segment = back.Get()) {
      if (!PlaceSegment(segment, front)) {
        engine::Debug::LogError("CrowdEndlessFloor: segment " + std::to_string(front) + " did not bake");
      }
    } else {
      // The segment's object was destroyed elsewhere, so a new one takes its place.
      back = BuildSegment(front);
    }
    _segments.push_back(back);
  }
}

void CrowdEndlessFloor::StopEndlessFloor() {
  if (!_started) return;
  _started = false;
  for (const auto& ref : _segments) {
    if (GameObject* go = ref.Get()) engine::Destroy(go);
  }
  _segments.clear();
  for (const auto& ref : _sceneReferences.BakedFloor) {
    if (GameObject* go = ref.Get()) go->SetActive(true);
  }
  // Comes after the scene's floor is switched on, so that the mesh is built with it in place.
  engine::NavMesh::Current().Build();
}

}  // namespace orvane
