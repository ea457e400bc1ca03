#pragma once

namespace orvane {

struct GameplayScene;
class FlyingChestController;

// Adds the flying chest to a built "GameplayScene": the chest with its bubble on the gameplay
// canvas (hidden until shown), its tap target on layer 23 under the board camera, and its
// controller wired to the level course, the touch reader and the camera. The scene values: margins
// of 100 canvas units on every side, a chest of 220 x 220 units, the merge effect as the bubble's
// burst. Null when the scene lacks its canvas, camera or level course.
FlyingChestController* BuildFlyingChest(const GameplayScene& scene);

}  // namespace orvane
