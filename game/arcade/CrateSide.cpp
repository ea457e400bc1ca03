/*
 * Reports the player's entry to the level; the search through parents lets a collider on a child
 * of the player count.
 */
#include "game/arcade/CrateSide.h"

#include "engine/core/GameObject.h"
#include "game/arcade/PlayerController.h"
#include "game/arcade/SideScrollerLevelController.h"

namespace orvane {

void CrateSide::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other->GetGameObject()->GetComponentInParent<PlayerController>() == nullptr) return;
  if (SideScrollerLevelController* level = Level.Get()) level->PlayerHitCrate();
}

}  // namespace orvane
