#pragma once
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "game/rewards/QuestReward.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class GoldBarUI;
class LifeBarUI;

// What the two quest widgets of the menu share: the claim button's pulse, which follows the play
// button's beat, and the chest flow around the quest chest popup (the bars freeze when the chest
// opens and the contents fly in once the popup has closed).
struct QuestWidgetParts {
  static constexpr const char* kClaimRewardButtonAnimationString = "QuestButtonAnim";

  // Enables the button's animator and plays the pulse on layer 0 from the reference animator's
  // normalised time, so every pulsing button keeps the same beat.
  static void PlayClaimAnimation(engine::Animator* animator, const engine::Animator* reference);
  // Disables the animator and gives the button back its initial scale.
  static void StopClaimAnimation(engine::Animator* animator, const engine::Vec3& initialScale);
  // A chest opened: the bars of what it holds freeze before the grant changes their numbers.
  static void FreezeForChest(const QuestReward& reward, GoldBarUI* gold, LifeBarUI* lives);
  // The chest popup closed: the remembered contents fly into the bars.
  static void FlyChestIn(const QuestReward& reward, GoldBarUI* gold, LifeBarUI* lives);
};

}  // namespace orvane

namespace orvane {

class PlayButtonAnimator;

// Lays the two quest widgets out on their objects of the main page (each a small rectangle beside
// the play button) and wires them to the bars and the play button's beat.
void BuildQuestWidgets(engine::GameObject* reachLevelQuest, engine::GameObject* collectStarQuest, GoldBarUI* goldBar,
                       LifeBarUI* lifeBar, PlayButtonAnimator* playButtonAnimator);

}  // namespace orvane
