/*
 * Checks that projecting a point and casting a ray back through its pixel agree, in perspective
 * and then orthographically. The camera is tilted 70 degrees down, so a mix-up of axes or signs
 * would show.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraTest, ScreenRaysAndProjectionAgreeForBothKinds) {
  HeadlessWorld world;
  Screen::SetSize(1080, 1920);
  for (bool ortho : {false, true}) {
    GameObject* go = GameObject::Create("Cam");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    cam->orthographicSize = 8;
    go->GetTransform()->SetPosition({0, 20, 10});
    go->GetTransform()->SetEulerAngles({70, 0, 0});  // looking down at the board
    EXPECT_EQ(Camera::Main(), cam);
    // Half of 1080 by 1920, where the ray must match forward in both projections.
    Ray centre = cam->ScreenPointToRay({540, 960});
    ExpectNear(centre.direction, go->GetTransform()->Forward());
    for (Vec3 p : {Vec3(0, 0, 18), Vec3(2, 0.5f, 16), Vec3(-3, 1, 21)}) {
      Vec3 s = cam->WorldToScreenPoint(p);
      Ray r = cam->ScreenPointToRay({s.x, s.y});
      // The ray through the projected point passes through the point.
      Vec3 toPoint = p - r.origin;
      // The direction has unit length, so the dot product is the distance to the ray's nearest
      // point to p.
      Vec3 closest = r.origin + r.direction * glm::dot(toPoint, r.direction);
      ExpectNear(closest, p, 2e-3f);
      ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
    }
    if (ortho) {
      // The view is 2 × orthographicSize high.
      Vec3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10});
      Vec3 bottom = cam->ViewportToWorldPoint({0.5f, 0.0f, 10});
      // An orthographicSize of 8 is half the height, hence 16.
      EXPECT_NEAR(glm::length(top - bottom), 16.0f, 1e-3f);
    }
    // Removed before the next pass, which expects Main to find its own new camera.
    Destroy(go);
    world.Step();
  }
}

}  // namespace
