#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace orvane {

// One car of the crowd runner's traffic: a kinematic body that drives from `from` to `to` in
// physics steps, facing back towards `from`, and returns to the object pool within 4 units of its
// end (once). A car tagged "Car" kills the crowd members it hits.
class CarController : public engine::Component {
 public:
  static constexpr float kArrivalDistance = 4.0f;

  void Awake() override;
  void FixedUpdate() override;

  void InitializeCar(const engine::Vec3& from, const engine::Vec3& to, float speed);
  void MoveCar();
  void DestroyCar();
  void InitializeVariables();

  bool IsMoving() const { return _isMoving; }
  bool IsDestroyed() const { return _isDestroyed; }
  float Speed() const { return _speed; }
  const engine::Vec3& From() const { return _from; }
  const engine::Vec3& To() const { return _to; }

 private:
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Vec3 _from{0};
  engine::Vec3 _to{0};
  float _speed = 0.0f;
  bool _isMoving = false;
  bool _isDestroyed = false;
};

}  // namespace orvane
