/*
 * Animates one UI text as a short popup that ends by switching its own object off. Start gives the
 * text a private copy of the shared font material; both public show methods then lead into Show,
 * which hides the old run, resets the text, writes the material's face properties and builds one
 * tween sequence. The sequence handle is the shared state: hiding and OnDestroy kill it, and a new
 * show replaces it. Start has to run before the first show for the copy to carry the shared
 * material's settings.
 */
#include "game/gameplay/course/ComboRankFeedbackTextController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace orvane {

void ComboRankFeedbackTextController::Start() {
  _comboRankFeedbackInformationTextSequence = {};
  const std::shared_ptr<engine::Material>& shared = _sceneReferences._sharedFontMaterial;
  // The copy constructor makes a separate material, so property writes to the clone leave the
  // shared one alone. Without a shared material a fresh one is made under the name TextMaterial
  // also uses.
  _cloneTextMaterial = shared ? std::make_shared<engine::Material>(*shared)
                              : std::make_shared<engine::Material>("ComboRankFeedbackText");
  if (engine::Text* text = _sceneReferences._comboRankFeedbackText.Get()) text->SetMaterial(_cloneTextMaterial);
}

void ComboRankFeedbackTextController::OnDestroy() { _comboRankFeedbackInformationTextSequence.Kill(false); }

engine::Material& ComboRankFeedbackTextController::TextMaterial() {
  // Covers a show that arrives before Start: the material is made and handed to the text here, so
  // there is one to write to in either order.
  if (!_cloneTextMaterial) {
    _cloneTextMaterial = std::make_shared<engine::Material>("ComboRankFeedbackText");
    if (engine::Text* text = _sceneReferences._comboRankFeedbackText.Get()) text->SetMaterial(_cloneTextMaterial);
  }
  return *_cloneTextMaterial;
}

void ComboRankFeedbackTextController::ShowComboRankFeedbackTextWithColor(const std::string& comboRankFeedbackInfoText,
                                                                         const engine::Vec3& startPosition,
                                                                         const engine::Color& color, float moveOffsetY,
                                                                         bool isTimeIndependent) {
  Show(comboRankFeedbackInfoText, startPosition, color, std::string(), {1, 1}, {0, 0}, moveOffsetY, isTimeIndependent);
}

void ComboRankFeedbackTextController::ShowComboRankFeedbackTextWithAnimatedTexture(
    const std::string& comboRankFeedbackInfoText, const engine::Vec3& startPosition, const std::string& texture,
    const engine::Vec2& textureScale, const engine::Vec2& textureSpeed, float moveOffsetY, bool isTimeIndependent) {
  Show(comboRankFeedbackInfoText, startPosition, engine::Color(1, 1, 1, 1), texture, textureScale, textureSpeed,
       moveOffsetY, isTimeIndependent);
}

void ComboRankFeedbackTextController::HideComboRankFeedbackText() {
  _comboRankFeedbackInformationTextSequence.Kill(false);
  _comboRankFeedbackInformationTextSequence = {};
  if (engine::Text* text = _sceneReferences._comboRankFeedbackText.Get()) text->GetGameObject()->SetActive(false);
}

void ComboRankFeedbackTextController::Show(const std::string& infoText, const engine::Vec3& startPosition,
                                           const engine::Color& color, const std::string& texture,
                                           const engine::Vec2& textureScale, const engine::Vec2& textureSpeed,
                                           float moveOffsetY, bool isTimeIndependent) {
  // Kills the previous sequence first; otherwise its fade and OnComplete would go on acting on the
  // text shown now.
  HideComboRankFeedbackText();
  engine::Text* text = _sceneReferences._comboRankFeedbackText.Get();
  if (text == nullptr) return;
  engine::RectTransform* rect = text->GetGameObject()->GetRectTransform();
  text->SetText(infoText);
  text->SetColor(color);
  text->SetAlpha(1.0f);
  rect->SetAnchoredPosition({startPosition.x, startPosition.y});
  rect->SetLocalScale(engine::Vec3(0.0f));
  text->GetGameObject()->SetActive(true);

  engine::Material& material = TextMaterial();
  // Each show writes the whole set, so a plain colour after a scrolling texture does not inherit
  // its scale or speed.
  material.SetTexture(kFaceTexProperty, texture);
  material.SetFloat(kFaceTexScaleXProperty, textureScale.x);
  material.SetFloat(kFaceTexScaleYProperty, textureScale.y);
  material.SetFloat(kFaceUVSpeedXProperty, textureSpeed.x);
  material.SetFloat(kFaceUVSpeedYProperty, textureSpeed.y);

  // The callbacks outlive this call, so they hold a Ref and test it instead of keeping the raw
  // pointer.
  const engine::Ref<engine::Text> shown(text);
  _comboRankFeedbackInformationTextSequence = engine::Tween::Sequence();
  // Appended tweens run one after another: 0.1 + 1.25 + 0.2 gives 1.55 s from zero scale to
  // hidden. The target height is absolute: a start y of 40 with an offset of 15 ends at 55.
  _comboRankFeedbackInformationTextSequence
      .Append(engine::Tween::Scale(rect, 1.0f, _scaleInDuration).SetEase(engine::Ease::OutQuad))
      .Append(
          engine::Tween::AnchorPosY(rect, startPosition.y + moveOffsetY, _moveDuration).SetEase(engine::Ease::OutQuad))
      .Append(engine::Tween::ToAlpha(
                  text, [shown] { return shown ? shown->GetColor() : engine::Color(); },
                  [shown](engine::Color c) {
                    if (engine::Text* t = shown.Get()) t->SetColor(c);
                  },
                  0.0f, _fadeDuration)
                  .SetEase(engine::Ease::OutQuad))
      .OnComplete([shown] {
        if (engine::Text* t = shown.Get()) t->GetGameObject()->SetActive(false);
      })
      .SetUpdate(isTimeIndependent ? engine::UpdateType::Unscaled : engine::UpdateType::Scaled);
}

}  // namespace orvane
