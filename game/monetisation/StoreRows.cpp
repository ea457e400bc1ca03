/*
 * Applies the store screens' shared rules to rows the caller passes in. It keeps no state between
 * calls: the scene objects change, and the countdown handle belongs to the caller.
 * CloseAllBundlesParent clears an earlier layout, after which ArrangeRows switches on the rows of
 * the chosen one. The free gold row runs apart from this: InitializeFreeGold sets its look and
 * starts a countdown that calls the screen's refresh, and UpdateFreeGold stops that countdown once
 * the gold is claimable. Empty refs are skipped, so a screen need not have every row.
 */
#include "game/monetisation/StoreRows.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"
#include "game/rewards/FreeGoldController.h"

namespace orvane {
namespace {

constexpr float kBadgeShrinkSeconds = 0.25f;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
// Switches the object that carries the component, so anything else on that object and its children
// goes with it.
template <class C>
void SetActiveOf(const engine::Ref<C>& component, bool active) {
  if (C* c = component.Get()) c->GetGameObject()->SetActive(active);
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

}  // namespace

void StoreRowRules::CloseAllBundlesParent(const StoreRows& rows, bool energy) {
  for (const auto* row :
       {&rows._starterOfferParent, &rows._removeAdsOfferParent, &rows._beginnerBundleParent, &rows._masterBundleParent,
        &rows._superBundleParent, &rows._megaBundleParent, &rows._giantBundleParent, &rows._legendaryBundleParent,
        &rows._removeAdsParent, &rows._surveyParent, &rows._freeGoldParent, &rows._freeGoldAdParent,
        &rows._gold150Parent, &rows._gold500Parent, &rows._gold1000Parent, &rows._gold2000Parent, &rows._gold4000Parent,
        &rows._gold8000Parent, &rows._moreOfferParent}) {
    SetActive(*row, false);
  }
  // Both groups are hidden before one is shown, so switching looks leaves nothing of the other
  // behind.
  for (const auto& go : rows._lifeParents) SetActive(go, false);
  for (const auto& go : rows._energyParents) SetActive(go, false);
  const std::vector<std::string>& sprites = energy ? rows._energySprites : rows._lifeSprites;
  // Stops at the shorter list. With six icons and four sprites, icons 0 to 3 change and the last
  // two keep their sprite.
  for (std::size_t k = 0; k < rows._goldImages.size() && k < sprites.size(); ++k) {
    if (engine::Image* icon = rows._goldImages[k].Get()) icon->SetSprite(sprites[k]);
  }
  for (const auto& go : energy ? rows._energyParents : rows._lifeParents) SetActive(go, true);
}

void StoreRowRules::ListBundleParentsInDescendingOrder(const StoreRows& rows) {
  engine::GameObject* beginner = rows._beginnerBundleParent.Get();
  if (beginner == nullptr) return;
  // The position is read before any row moves, because placing the legendary row there pushes the
  // beginner row down. With a start at 3, the legendary row goes to 3 and the beginner row to 8.
  const int p = beginner->GetTransform()->GetSiblingIndex();
  int offset = 0;
  for (const auto* row : {&rows._legendaryBundleParent, &rows._giantBundleParent, &rows._megaBundleParent,
                          &rows._superBundleParent, &rows._masterBundleParent, &rows._beginnerBundleParent}) {
    if (engine::GameObject* g = row->Get()) g->GetTransform()->SetSiblingIndex(p + offset);
    // Counts missing rows too, so the others keep their fixed distance from the start.
    ++offset;
  }
}

// Many rows are only switched on here and never off, so without a preceding CloseAllBundlesParent,
// rows of the previous layout would stay visible.
void StoreRowRules::ArrangeRows(const StoreRows& rows, StoreTypes storeType, const StoreLayoutInputs& in) {
  engine::ScrollRect* scroll = rows._storeScrollRect.Get();
  if (storeType == StoreTypes::Advanced) {
    if (scroll != nullptr) scroll->SetMovementType(engine::ScrollRect::MovementType::Elastic);
    SetActive(rows._moreOfferParent, false);
    if (IsFreeGoldLocation(in.location)) SetActive(rows._freeGoldParent, true);
    if (engine::GameObject* video = rows._freeGoldAdParent.Get()) {
      video->GetTransform()->SetSiblingIndex(StoreRows::kFreeGoldAdAdvancedStoreSiblingIndex);
      video->SetActive(true);
    }
    // These rows are set in both directions, so an offer that has finished is hidden even if it
    // was showing.
    SetActive(rows._starterOfferParent, !in.starterOfferFinished);
    SetActive(rows._removeAdsOfferParent, !in.removeAdsOfferFinished);
    for (const auto* row :
         {&rows._masterBundleParent, &rows._superBundleParent, &rows._megaBundleParent, &rows._giantBundleParent,
          &rows._legendaryBundleParent, &rows._gold150Parent, &rows._gold500Parent, &rows._gold1000Parent,
          &rows._gold2000Parent, &rows._gold4000Parent, &rows._gold8000Parent}) {
      SetActive(*row, true);
    }
    // Every store type other than Advanced gets the short layout. Descending picks the mega bundle
    // with gold 2000 and 4000; otherwise it is the master bundle with gold 150 and 500. The super
    // bundle joins either one only while no in-app offer is current.
    SetActive(rows._removeAdsParent, !in.adsRemoved);
  } else {
    if (scroll != nullptr) scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    SetActive(rows._moreOfferParent, true);
    SetActive(in.descending ? rows._megaBundleParent : rows._masterBundleParent, true);
    if (in.currentInAppOffer == InAppOfferTypes::None) SetActive(rows._superBundleParent, true);
    if (engine::GameObject* video = rows._freeGoldAdParent.Get()) {
      video->GetTransform()->SetSiblingIndex(StoreRows::kFreeGoldAdBasicStoreSiblingIndex);
      video->SetActive(true);
    }
    SetActive(in.descending ? rows._gold2000Parent : rows._gold150Parent, true);
    SetActive(in.descending ? rows._gold4000Parent : rows._gold500Parent, true);
  }
  if (scroll != nullptr) {
    // The rows just switched change the content height, so the layout is rebuilt first; otherwise
    // the scroll position would be worked out from the old height. The value 1 is the top of the
    // list.
    engine::Canvas::ForceUpdateCanvases();
    scroll->SetVerticalNormalizedPosition(1.0f);
  }
}

void StoreRowRules::UpdatePriceTexts(const std::vector<engine::Ref<engine::Text>>& labels, const char* const* ids,
                                     std::size_t count, const PurchaseController& purchases) {
  // Labels and ids are paired by index up to the shorter count. An empty label is skipped without
  // shifting the later pairs. The caller must pass at least count ids.
  for (std::size_t i = 0; i < labels.size() && i < count; ++i) {
    if (engine::Text* label = labels[i].Get()) label->SetText(purchases.GetProductPriceString(ids[i]));
  }
}

void StoreRowRules::SetFreeGoldButtonClaimable(const StoreRows& rows, bool claimable) {
  SetInteractable(rows._freeGoldButton, claimable);
  SetActiveOf(rows._freeGoldClaimText, claimable);
  SetActiveOf(rows._freeGoldTimeText, !claimable);
}

void StoreRowRules::WriteFreeGoldTime(const StoreRows& rows, const FreeGoldController& freeGold) {
  if (engine::Text* text = rows._freeGoldTimeText.Get()) {
    text->SetText(TimeController::GetPrettyTimeTextAlternate(freeGold.GetRemainingTimestampToNextFreeGold(), true));
  }
}

// Shares the button and the image with SetVideoLimitAvailable, so the later call decides those
// two. This one leaves the time text alone, and the other leaves the preloader alone.
void StoreRowRules::SetVideoButtonEnabled(const StoreRows& rows, bool enabled) {
  SetInteractable(rows._freeGoldAdButton, enabled);
  SetActiveOf(rows._freeGoldAdRewardedImage, enabled);
  SetActive(rows._freeGoldAdPreloader, !enabled);
}

void StoreRowRules::SetVideoLimitAvailable(const StoreRows& rows, bool available) {
  SetInteractable(rows._freeGoldAdButton, available);
  SetActiveOf(rows._freeGoldAdRewardedImage, available);
  SetActiveOf(rows._freeGoldAdTimeText, !available);
}

void StoreRowRules::ShrinkBadge(engine::RectTransform* badge) {
  if (badge == nullptr) return;
  // An earlier animation still running on the badge would compete with this one for its scale.
  engine::Tween::KillTweensOf(badge);
  engine::Ref<engine::RectTransform> badgeRef(badge);
  engine::Tween::Scale(badge, 0.0f, kBadgeShrinkSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .OnComplete([badgeRef] {
        // The badge is looked up again through the ref because it may be gone by the time the
        // shrink ends. Its scale stays at 0, so showing it again also takes a scale reset.
        if (engine::RectTransform* b = badgeRef.Get()) b->GetGameObject()->SetActive(false);
      });
}

void StoreRowRules::InitializeFreeGold(const StoreRows& rows, const FreeGoldController* freeGold,
                                       const UserController* user, const SessionDataController* session,
                                       engine::Component& owner, engine::Coroutine& countdown,
                                       std::function<void()> refresh) {
  if (freeGold != nullptr && freeGold->IsFreeGoldClaimable()) {
    SetFreeGoldButtonClaimable(rows, true);
    // The look is already set; this call also stops a countdown left running from an earlier wait.
    UpdateFreeGold(rows, freeGold, owner, countdown);
    if ((user != nullptr && user->GetSessionCount() > 1) || (session != nullptr && session->MainMenuShowAmount > 0)) {
      SetActiveOf(rows._freeGoldWarning, true);
    }
    return;
  }
  SetFreeGoldButtonClaimable(rows, false);
  // Writes the time at once, so the row does not show an old text until the first tick. With no
  // controller nothing is written, and the button stays off.
  UpdateFreeGold(rows, freeGold, owner, countdown);
  // The running check keeps a repeated initialisation from starting a second countdown and losing
  // the handle to the first.
  if (!countdown.IsRunning()) countdown = owner.StartCoroutine(CountdownRoutine(std::move(refresh)));
}

void StoreRowRules::UpdateFreeGold(const StoreRows& rows, const FreeGoldController* freeGold, engine::Component& owner,
                                   engine::Coroutine& countdown) {
  if (freeGold == nullptr) return;
  if (freeGold->IsFreeGoldClaimable()) {
    if (countdown.IsRunning()) owner.StopCoroutine(countdown);
    SetFreeGoldButtonClaimable(rows, true);
    return;
  }
  WriteFreeGoldTime(rows, *freeGold);
}

// The callback is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle after the first wait. The loop has no exit, so it runs until it is stopped from outside.
engine::Routine StoreRowRules::CountdownRoutine(std::function<void()> tick) {
  const double now = engine::Time::RealtimeSinceStartup();
  co_await engine::WaitForSecondsRealtime{now - std::floor(now)};
  while (true) {
    tick();
    co_await engine::WaitForSecondsRealtime{1.0};
  }
}

}  // namespace orvane
