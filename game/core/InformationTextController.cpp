/*
 * Plays messages on a single text element through one stored tween sequence. Showing a message
 * first kills the running sequence and then resets the element, so nothing of a cut-off message
 * carries over. The sequence scales, drifts and fades in turn, and its completion switches the
 * element off.
 */
#include "game/core/InformationTextController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace orvane {
namespace {
// The three steps are appended, so the drift starts at 0.1 s, the fade at 2.7 s and the end comes
// at 2.9 s.
constexpr float kPopInSeconds = 0.1f;
constexpr float kDriftSeconds = 2.6f;
constexpr float kFadeOutSeconds = 0.2f;
}  // namespace

void InformationTextController::ShowInfoText(const std::string& infoText, float startPosY, float moveOffsetY,
                                             bool isTimeIndependent) {
  HideInfoText();
  engine::Text* text = _sceneReferences._informationText.Get();
  engine::RectTransform* rect = text != nullptr ? text->GetRectTransform() : nullptr;
  if (rect == nullptr) {
    engine::Debug::LogWarning("InformationTextController: no text element; \"" + infoText + "\" is not shown");
    return;
  }
  text->SetText(infoText);
  // A message that ran to its end left the alpha at 0; without this reset the next one would be
  // invisible.
  text->SetAlpha(1.0f);
  rect->SetAnchoredPosition({0.0f, startPosY});
  rect->SetLocalScale(engine::Vec3(0.0f));
  text->GetGameObject()->SetActive(true);

  // The drift ends relative to where the element sits now.
  engine::RectLayout::ForceUpdate(rect);
  const float endY = rect->GetLocalPosition().y + moveOffsetY;

  _informationTextSequence = engine::Tween::Sequence();
  _informationTextSequence
      .Append(engine::Tween::Scale(rect, engine::Vec3(1.0f), kPopInSeconds).SetEase(engine::Ease::OutQuad))
      .Append(engine::Tween::AnchorPosY(rect, endY, kDriftSeconds).SetEase(engine::Ease::OutQuad))
      .Append(engine::Tween::ToAlpha(
                  text, [text] { return text->GetColor(); }, [text](engine::Color c) { text->SetColor(c); }, 0.0f,
                  kFadeOutSeconds)
                  .SetEase(engine::Ease::OutQuad));
  _informationTextSequence.SetLink(this).OnComplete([this] {
    if (engine::Text* element = _sceneReferences._informationText.Get()) element->GetGameObject()->SetActive(false);
  });
  if (isTimeIndependent) _informationTextSequence.SetUpdate(engine::UpdateType::Unscaled);
}

void InformationTextController::HideInfoText() {
  // Killing comes first, so an old completion cannot hide a message shown later.
  _informationTextSequence.Kill();
  if (engine::Text* text = _sceneReferences._informationText.Get()) text->GetGameObject()->SetActive(false);
}

}  // namespace orvane
