/*
 * Drives a pooled car in a level straight line and returns it to the pool near its end.
 * InitializeCar must run after each spawn, since it clears the flags left by the previous trip;
 * FixedUpdate then moves the car and tests for arrival until DestroyCar ends the trip.
 */
#include "game/arcade/crowd/CarController.h"

#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

void CarController::Awake() { _rigidbody = GetComponent<engine::Rigidbody>(); }

void CarController::InitializeVariables() {
  _isMoving = false;
  _isDestroyed = false;
}

void CarController::InitializeCar(const engine::Vec3& from, const engine::Vec3& to, float speed) {
  InitializeVariables();
  _from = from;
  _to = to;
  _speed = std::isfinite(speed) ? speed : 0.0f;
  // Points from the end to the start, so MoveCar subtracts Forward: from z 0 to z 100, Forward is
  // -z and the car gains z. Coinciding points give no direction and keep the old rotation.
  const engine::Vec3 back = from - to;
  if (back.x * back.x + back.z * back.z > 1e-8f) {
    GetTransform()->SetRotation(engine::LookRotation(engine::Vec3(back.x, 0, back.z)));
  }
  _isMoving = true;
}

void CarController::MoveCar() {
  engine::Transform* t = GetTransform();
  const engine::Vec3 next = t->GetPosition() - t->Forward() * _speed * engine::Time::FixedDeltaTime();
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->MovePosition(next);
  } else {
    t->SetPosition(next);
  }
}

void CarController::FixedUpdate() {
  if (!_isMoving || _isDestroyed) return;
  MoveCar();
  // The body reaches the point at this step's end; the test reads where the car is going.
  const engine::Vec3 at =
      GetTransform()->GetPosition() - GetTransform()->Forward() * _speed * engine::Time::FixedDeltaTime();
  const engine::Vec3 d = _to - at;
  if (d.x * d.x + d.y * d.y + d.z * d.z <= kArrivalDistance * kArrivalDistance) DestroyCar();
}

void CarController::DestroyCar() {
  if (_isDestroyed) return;
  // Set before Despawn, so a throwing pool is not asked again every step.
  _isDestroyed = true;
  try {
    engine::ObjectPool::Current().Despawn(GetGameObject());
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("CarController: the car did not go back to the pool: ") + e.what());
  }
}

}  // namespace orvane
