/*
 * Registers two star templates that share one builder and differ only in name and tint. The
 * builder sets up the root as a centred square image and hands that image to the item component.
 */
#include "game/gameplay/course/GameplayCollectStarItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/UiBuilder.h"

namespace orvane {
namespace {

void RegisterStar(std::string_view name, const engine::Color& tint) {
  // The tint is captured by value, so the builder doesn't depend on the caller's temporary colour.
  engine::Resources::RegisterPrefab(
      std::string(name),
      [tint](engine::GameObject& root) {
        root.SetLayer(UiBuilder::kUiLayer);
        engine::RectTransform* rect = root.GetRectTransform();
        rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                  {GameplayCollectStarItem::kStarSize, GameplayCollectStarItem::kStarSize});
        auto* image = root.AddComponent<engine::Image>();
        image->SetSprite("StarIcon");
        image->SetColor(tint);
        // A star crossing the screen must not take touches meant for the buttons beneath.
        image->SetRaycastTarget(false);
        root.AddComponent<GameplayCollectStarItem>()->SetSceneReferences({image});
      },
      true);
}

}  // namespace

void GameplayCollectStarItem::Register() {
  RegisterStar(kCollectStarItemPrefab, engine::Color(1, 1, 1, 1));
  RegisterStar(kCollectStarItemComboRewardPrefab, engine::Color(1.0f, 0.55f, 0.25f, 1));
}

}  // namespace orvane
