/*
 * Init writes the label, lifts it 0.5 above the given point and starts the timer that despawns the
 * object.
 */
#include "game/arcade/crowd/RotateCountText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/sprite/WorldText.h"

namespace orvane {

void RotateCountText::Init(int rotateCount, engine::Vec2 position) {
  if (engine::WorldText* text = _sceneReferences.Text.Get()) text->SetText("+" + std::to_string(rotateCount));
  GetTransform()->SetLocalPosition({position.x, position.y + kRise, 0.0f});
  // Init can come again while an earlier timer runs; left alone, that one would despawn the object
  // too early.
  if (_return.IsRunning()) StopCoroutine(_return);
  _return = StartCoroutine(ReturnToPool());
}

engine::Routine RotateCountText::ReturnToPool() {
  co_await engine::WaitForSeconds(kLifeSeconds);
  engine::ObjectPool::Current().Despawn(GetGameObject());
}

}  // namespace orvane
