/*
 * Builds a chest reveal as one tween sequence. Play first sets the starting look of the parts,
 * then places tweens and callbacks at absolute times and returns the sequence without waiting for
 * it to run. The tweens work on pointers looked up once at the top of Play, while the two
 * callbacks hold Refs and look their objects up again when they fire.
 */
#include "game/rewards/ChestReveal.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {
namespace {

// Works for both images and texts, since it needs only GetColor and SetAlpha; changing alpha alone
// leaves the graphic's own colour as it is.
template <class G>
engine::Tween FadeGraphic(G* graphic, float end, float duration) {
  return engine::Tween::To(
      graphic, [graphic] { return graphic->GetColor().a; }, [graphic](float a) { graphic->SetAlpha(a); }, end,
      duration);
}

engine::Tween FadeGroup(engine::CanvasGroup* group, float end, float duration) {
  return engine::Tween::To(
      group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, end, duration);
}

}  // namespace

engine::Sequence ChestReveal::Play(const Parts& parts, engine::Object* link) {
  engine::Button* collect = parts.collectButton.Get();
  engine::CanvasGroup* cardGroup = parts.rewardCardCanvasGroup.Get();
  engine::RectTransform* card = parts.rewardCardRectTransform.Get();
  engine::Text* congratulations = parts.congratulationsText.Get();
  engine::RectTransform* chest = parts.tappedChestRectTransform.Get();
  engine::Image* chestImage = parts.tappedChestImage.Get();

  // The tweens below are given end values only, so the starting scale and alphas have to be set
  // here, before the sequence is built.
  if (collect != nullptr) collect->GetTransform()->SetLocalScale(engine::Vec3(0.0f));
  if (cardGroup != nullptr) cardGroup->SetAlpha(0.0f);
  if (congratulations != nullptr) {
    // Hidden at first in its own colour; the timeline fades it in.
    engine::Color hidden = congratulations->GetColor();
    hidden.a = 0.0f;
    congratulations->SetColor(hidden);
  }

  engine::Sequence sequence = engine::Tween::Sequence();
  // 0: the rest fades away, the tapped chest moves.
  for (const engine::Ref<engine::Image>& other : parts.otherChestImages) {
    if (engine::Image* image = other.Get()) sequence.Insert(0.0f, FadeGraphic(image, 0.0f, 0.2f));
  }
  if (engine::Text* tutorial = parts.tutorialText.Get()) sequence.Insert(0.0f, FadeGraphic(tutorial, 0.0f, 0.2f));
  if (chest != nullptr) {
    sequence.Insert(0.0f, engine::Tween::To(
                              chest, [chest] { return chest->GetAnchoredPosition(); },
                              [chest](engine::Vec2 p) { chest->SetAnchoredPosition(p); },
                              engine::Vec2{kChestTargetX, kChestTargetY}, 0.4f));
  }
  // 0.525: the chest opens and the card rises into view.
  engine::Ref<engine::Image> chestImageRef = parts.tappedChestImage;
  // Copied because `parts` is only borrowed for the call, while the callback runs about half a
  // second after Play has returned.
  const std::string openSprite = parts.tappedChestOpenSprite;
  engine::Ref<engine::RectTransform> cardRef = parts.rewardCardRectTransform;
  sequence.InsertCallback(kOpenAt, [chestImageRef, openSprite, cardRef] {
    if (engine::Image* image = chestImageRef.Get()) image->SetSprite(openSprite);
    if (engine::RectTransform* c = cardRef.Get()) c->GetGameObject()->SetActive(true);
  });
  if (card != nullptr) {
    // The end height is worked out now, from where the card stands when Play is called: a card at
    // y -540 rises to -540 + 400 = -140.
    sequence.Insert(kOpenAt, engine::Tween::To(
                                 card, [card] { return card->GetAnchoredPosition().y; },
                                 [card](float y) {
                                   // Reads the position afresh on each step, so that only y is
                                   // driven and x keeps its current value.
                                   engine::Vec2 p = card->GetAnchoredPosition();
                                   p.y = y;
                                   card->SetAnchoredPosition(p);
                                 },
                                 card->GetAnchoredPosition().y + kCardRise, 0.5f));
  }
  if (cardGroup != nullptr) sequence.Insert(kOpenAt, FadeGroup(cardGroup, 1.0f, 0.2f));
  // 1.225: the collect button and the congratulations appear, the card settles, the chest goes.
  engine::Ref<engine::Button> chestButton = parts.tappedChestButton;
  engine::Ref<engine::Text> congratulationsRef = parts.congratulationsText;
  engine::Ref<engine::Button> collectRef = parts.collectButton;
  // Both objects become active while still unseen: the text has alpha 0 until 1.725 and the
  // collect button has scale 0 until 1.925.
  sequence.InsertCallback(kCollectAppearsAt, [chestButton, congratulationsRef, collectRef] {
    if (engine::Button* b = chestButton.Get()) b->SetInteractable(false);
    if (engine::Text* t = congratulationsRef.Get()) t->GetGameObject()->SetActive(true);
    if (engine::Button* b = collectRef.Get()) b->GetGameObject()->SetActive(true);
  });
  if (card != nullptr) {
    sequence.Insert(kCollectAppearsAt, engine::Tween::Scale(card, 1.0f, 0.5f));
    // The rise ends at 0.525 + 0.5 = 1.025, before this tween starts at 1.225, so the two never
    // drive the card's y at the same time. Keep that gap when changing the times.
    sequence.Insert(kCollectAppearsAt, engine::Tween::AnchorPosY(card, kCardRestY, 0.5f));
  }
  if (chestImage != nullptr) sequence.Insert(kCollectAppearsAt, FadeGraphic(chestImage, 0.0f, 0.1f));
  // 1.725: the congratulations; 1.925: the collect button.
  if (congratulations != nullptr) sequence.Insert(kCongratulationsAt, FadeGraphic(congratulations, 1.0f, 0.2f));
  if (collect != nullptr) {
    // OutBack overshoots 1.4 briefly before settling. This is the last tween to finish, at 1.925 +
    // 0.4 = 2.325, which is kEnd; change them together.
    sequence.Insert(kCollectGrowsAt,
                    engine::Tween::Scale(collect->GetTransform(), kCollectScale, 0.4f).SetEase(engine::Ease::OutBack));
  }
  sequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(link);
  return sequence;
}

}  // namespace orvane
