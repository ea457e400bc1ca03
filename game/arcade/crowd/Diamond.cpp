/*
 * Spins a diamond and, on Explode, turns it into a burst. Start records the label's resting height
 * and Explode measures the rise from it, so Start has to run before the first Explode. The rise
 * and the fade run on as tweens after Explode returns, while the mesh and collider are switched
 * off within the call.
 */
#include "game/arcade/crowd/Diamond.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace orvane {

void Diamond::Start() {
  if (engine::WorldText* text = _sceneReferences._diamondAmountText.Get()) {
    _textRestY = text->GetTransform()->GetLocalPosition().y;
  }
}

void Diamond::Update() {
  engine::MeshRenderer* mesh = _sceneReferences._meshRender.Get();
  if (mesh == nullptr) return;
  // Scaling by the frame time keeps the spin independent of the frame rate: at a speed of 120, a
  // frame of 0.02 s turns it by 2.4.
  mesh->GetTransform()->Rotate({0, 0, _rotateSpeed * engine::Time::DeltaTime()});
}

void Diamond::Explode(int collectedDiamondAmount) {
  engine::WorldText* text = _sceneReferences._diamondAmountText.Get();
  if (_showDiamondAmountText && text != nullptr) {
    engine::Transform* t = text->GetTransform();
    text->SetText(std::to_string(collectedDiamondAmount));
    t->SetLocalEulerAngles(_initialDiamondAmountTextRotation);
    text->GetGameObject()->SetActive(true);
    // Tweens left from an earlier burst would overwrite the height and alpha reset below. The rise
    // is keyed on the transform and the fade on the label, so both are killed.
    engine::Tween::KillTweensOf(t);
    engine::Tween::KillTweensOf(text);
    engine::Vec3 rest = t->GetLocalPosition();
    rest.y = _textRestY;
    t->SetLocalPosition(rest);
    engine::Color color = text->GetColor();
    color.a = 1.0f;
    text->SetColor(color);
    // From a resting height of 1 the label climbs to 3.5 in half a second.
    engine::Tween::LocalMoveY(t, _textRestY + kTextRise, kTextSeconds).SetEase(engine::Ease::InSine);
    engine::Tween::Value(text, 1.0f, 0.0f, kTextSeconds,
                         [ref = engine::Ref<engine::WorldText>(text)](float alpha) {
                           if (engine::WorldText* label = ref.Get()) {
                             engine::Color c = label->GetColor();
                             c.a = alpha;
                             label->SetColor(c);
                           }
                         })
        .SetEase(engine::Ease::InSine)
        .OnComplete([ref = engine::Ref<engine::WorldText>(text)] {
          if (engine::WorldText* label = ref.Get()) label->GetGameObject()->SetActive(false);
        });
  }
  if (_showExplodeParticle) {
    if (engine::ParticleSystem* confetti = _sceneReferences._confettiParticle.Get()) confetti->Play(true);
  }
  if (engine::MeshRenderer* mesh = _sceneReferences._meshRender.Get()) mesh->SetEnabled(false);
  if (engine::SphereCollider* collider = _sceneReferences._sphereCollider.Get()) collider->SetEnabled(false);
}

}  // namespace orvane
