#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace orvane {

// The ground of the endless crowd course: a fixed set of floor segments of one length laid end to
// end (the road with its curbs and the grass beside it), each one tile of the navigation mesh. As
// the crowd runs on, the segment farthest behind its last member is moved to the front and its
// tile baked there, so there is always ground under the crowd and well past what the camera sees,
// however far it runs, while the segments, tiles and memory stay the same. (Followers outrun the
// leader a little: a crowd strung out longer than the ground ahead allows keeps its front on
// ground, and the last of it may be left behind.) Started, it hides the scene's baked
// floor and bakes the mesh tile by tile; stopped, it shows that floor again and bakes it whole.
class CrowdEndlessFloor : public engine::Component {
 public:
  struct SceneReferences {
    // The scene's floor baked whole for the courses with an end (road, curbs, grass).
    std::vector<engine::Ref<engine::GameObject>> BakedFloor;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  // 120 cells of the navigation mesh's 0.3 each.
  static constexpr float kSegmentLength = 36.0f;
  // As much ground as the scene's floor of fixed length had.
  static constexpr int kSegmentCount = 20;
  // Whole segments kept behind the last member's: the dead lie there, the camera looks back over them.
  static constexpr int kSegmentsBehind = 2;
  // Ground always reaches this far past the first member (its next checkpoint and beyond).
  static constexpr float kAheadOfFirst = 150.0f;
  static constexpr float kOriginZ = -76.0f;  // where the first segment starts
  // Each road reaches this far into its neighbours, so its tile sees the ground across its edges.
  static constexpr float kOverlap = 1.5f;

  // Lays the segments from the start of the course; false (logged) when the mesh would not bake.
  bool StartEndlessFloor();
  // Moves the segments left behind the crowd, whose members run from `lastZ` to `firstZ`, to the front.
  void FollowCrowd(float lastZ, float firstZ);
  // Back to the scene's baked floor.
  void StopEndlessFloor();

  bool IsStarted() const { return _started; }
  // The ground the segments cover now: from BackZ() to FrontZ().
  float BackZ() const { return kOriginZ + static_cast<float>(_backIndex) * kSegmentLength; }
  float FrontZ() const { return BackZ() + kSegmentCount * kSegmentLength; }
  int SegmentCount() const { return static_cast<int>(_segments.size()); }
  // Segments moved to the front so far.
  int RecycledCount() const { return _recycled; }
  const std::vector<engine::Ref<engine::GameObject>>& Segments() const { return _segments; }

 private:
  engine::GameObject* BuildSegment(int index);
  bool PlaceSegment(engine::GameObject* segment, int index);

  SceneReferences _sceneReferences;
  bool _started = false;
  // Segment i of the course covers z from kOriginZ + i * kSegmentLength; _segments[k] is segment
  // _backIndex + k.
  int _backIndex = 0;
  int _recycled = 0;
  std::vector<engine::Ref<engine::GameObject>> _segments;
};

}  // namespace orvane
