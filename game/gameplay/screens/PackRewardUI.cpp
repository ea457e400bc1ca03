/*
 * Runs the pack reward as a chain: ShowPackRewardUI resets the screen, grants the pack and fades
 * in, the fill coroutine follows, and ShowPreview swaps the silhouette for the items and brings up
 * the claim button. The profile changes before the first animation, so the later steps work from
 * the stored _progress and _silhouettePairMatchPack and not from the profile. Callbacks that run
 * later hold a Ref to the screen and check it, since the screen may be gone by then. The claim
 * click ends the chain by hiding the screen and running the caller's callback.
 */
#include "game/gameplay/screens/PackRewardUI.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/UiBuilder.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/ParticleSpawner.h"
#include "game/gameplay/screens/RewardFillBar.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

// The group itself is the tween's target, which lets ResetGroup find and kill the fade. Unscaled
// time keeps it moving when the game's time scale is 0.
engine::Tween Fade(engine::CanvasGroup* group, float end, float duration) {
  return engine::Tween::To(
             group, [group] { return group->GetAlpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, end,
             duration)
      .SetUpdate(engine::UpdateType::Unscaled);
}

// Running tweens are killed before alpha is set; otherwise a fade left from an earlier showing
// would overwrite the 0 on its next update. An unset reference is skipped.
void ResetGroup(const engine::Ref<engine::CanvasGroup>& ref, bool deactivate) {
  engine::CanvasGroup* group = ref.Get();
  if (group == nullptr) return;
  engine::Tween::KillTweensOf(group);
  group->SetAlpha(0.0f);
  if (deactivate) group->GetGameObject()->SetActive(false);
}

}  // namespace

// Without a registry the references stay empty, and the methods that use them check for that.
void PackRewardUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _pairController = registry->PairController;
    _audioController = registry->AudioController;
    _rewardController = registry->RewardController;
    _timeController = registry->TimeController;
  }
}

// The canvas group's object is what gets switched on and off; if the group is not set, the
// component's own object takes its place.
engine::GameObject* PackRewardUI::Screen() const {
  engine::CanvasGroup* group = _sceneReferences._packRewardCanvasGroup.Get();
  return group != nullptr ? group->GetGameObject() : GetGameObject();
}

// Clearing the list along with destroying the objects keeps GetInstantiatedRewardPackItems from
// returning dead references. Items the engine has already destroyed come back as null and are
// skipped.
void PackRewardUI::OnDisable() {
  if (_fillCoroutine.IsRunning()) StopCoroutine(_fillCoroutine);
  _fillCoroutine.Reset();
  for (const auto& item : _instantiatedRewardPackItems) {
    if (engine::GameObject* go = item.Get()) engine::Destroy(go);
  }
  _instantiatedRewardPackItems.clear();
}

// Each call grants a pack, so it must be made once per completed pack. The order matters: reset
// first, then read the old progress, then write the grant, and only then build what the player
// sees.
void PackRewardUI::ShowPackRewardUI(std::function<void()> onPackRewardUIClosed) {
  UserController* user = _userController.Get();
  const PairController* pairs = _pairController.Get();

  // 1. Reset.
  ResetGroup(_sceneReferences._packRewardCanvasGroup, false);
  ResetGroup(_sceneReferences._packRewardPreviewCanvasGroup, true);
  ResetGroup(_sceneReferences._packRewardSilhouetteCanvasGroup, true);
  if (engine::Button* claim = _sceneReferences._packRewardClaimButton.Get()) {
    claim->GetGameObject()->SetActive(false);
    // Undoes the lock set by the previous claim click; without it OnClaimButtonClicked would
    // return early in a second showing.
    claim->SetInteractable(true);
  }
  // A fill left running from an earlier showing would still move the bar and then call ShowPreview
  // in the middle of the new one.
  if (_fillCoroutine.IsRunning()) StopCoroutine(_fillCoroutine);
  _fillCoroutine.Reset();
  for (const auto& item : _instantiatedRewardPackItems) {
    if (engine::GameObject* go = item.Get()) engine::Destroy(go);
  }
  _instantiatedRewardPackItems.clear();
  _progress = {};
  Screen()->SetActive(true);
  _packRewardUIClosed = std::move(onPackRewardUIClosed);
  if (user == nullptr || pairs == nullptr) {
    engine::Debug::LogError("PackRewardUI: no profile or item registry; the pack reward cannot be shown");
    return;
  }

  // 2. The progress towards the next pack.
  const PairMatchPacks current = user->GetLastEarnedPairMatchPack();
  const PairMatchPacks next = pairs->GetNextPairMatchPack(current);
  _silhouettePairMatchPack = next;
  _progress = RewardFillBar::PackProgress::OfOneWin(user->GetPairMatchPackLevelProgress(),
                                                    pairs->GetPairMatchPackLevelOffset(next));
  if (engine::Text* text = _sceneReferences._rewardProgressPercentageText.Get()) {
    text->SetText(RewardFillBar::PercentText(_progress.currentPercent));
  }

  // 3. The pack is granted at once.
  user->ResetPairMatchPackLevelProgress();
  user->SetLastEarnedPairMatchPack(next);
  user->AddPairMatchPackToPairMatchPackInventory(next);

  // 4. The previews.
  CreatePreviews();

  // 5. The bar and the silhouette.
  if (RewardFillBar* bar = _sceneReferences._rewardFillBar.Get()) {
    bar->ActivateFillBar();
    bar->SetFillBarProgress(_progress.currentPercent);
  }
  if (engine::CanvasGroup* silhouette = _sceneReferences._packRewardSilhouetteCanvasGroup.Get()) {
    silhouette->SetAlpha(1.0f);
    silhouette->GetGameObject()->SetActive(true);
  }

  // 6. Fade in, fill, then the preview.
  RewardFillBar::ProgressFill fill{_sceneReferences._rewardFillBar,
                                   _sceneReferences._rewardProgressPercentageText,
                                   _sceneReferences._fillUIAnimationCurve,
                                   _progress,
                                   0.6f,
                                   0.0f};
  engine::Ref<PackRewardUI> self(this);
  auto startFill = [self, fill] {
    PackRewardUI* screen = self.Get();
    if (screen == nullptr) return;
    auto afterFill = [self] {
      if (PackRewardUI* later = self.Get()) later->ShowPreview();
    };
    // With no levels to add there is nothing to animate, so the sequence goes straight to the
    // preview and the claim button still appears.
    if (fill.progress.delta <= 0) {
      afterFill();
      return;
    }
    // The handle is kept so that OnDisable or another showing can stop the fill.
    screen->_fillCoroutine = screen->StartCoroutine(RewardFillBar::FillProgress(fill, afterFill));
  };
  if (engine::CanvasGroup* group = _sceneReferences._packRewardCanvasGroup.Get()) {
    // The bar starts to move only once the screen is fully visible. Without a group there is no
    // fade to wait for, and the fill starts at once.
    Fade(group, 1.0f, 0.2f).SetLink(this).OnComplete(startFill);
  } else {
    startFill();
  }
}

// Puts one item of the granted pack into each matching slot. Items without a usable slot or prefab
// are left out, so the list can be shorter than the pack's configs.
void PackRewardUI::CreatePreviews() {
  const PairController* pairs = _pairController.Get();
  if (pairs == nullptr) return;
  for (const PairMatchItemConfig& config : pairs->GetPairMatchItemConfigsAsPacks(_silhouettePairMatchPack)) {
    // Preview orders count from 1 and slots from 0: order 3 uses slot 2, and order 0 becomes -1
    // and is rejected. The size is cast to int because -1 compared with an unsigned size would
    // turn into a huge number. The range tests must stay ahead of the slot access.
    const int slotIndex = config.PreviewOrder - 1;
    if (slotIndex < 0 || slotIndex >= static_cast<int>(_sceneReferences._rewardPreviewSlots.size()) ||
        _sceneReferences._rewardPreviewSlots[static_cast<std::size_t>(slotIndex)].Get() == nullptr) {
      engine::Debug::LogError("PackRewardUI: no preview slot " + std::to_string(config.PreviewOrder) + " for \"" +
                              config.PairMatchItemPrefabName + "\"; it is not shown");
      continue;
    }
    engine::RectTransform* slot = _sceneReferences._rewardPreviewSlots[static_cast<std::size_t>(slotIndex)].Get();
    engine::GameObject* item = engine::Resources::Instantiate(
        std::string(_pairMatchItemsResourcesRootFolder) + "/" + config.PairMatchItemPrefabName, slot);
    if (item == nullptr) continue;
    engine::Transform* transform = item->GetTransform();
    transform->SetLocalPosition(config.PreviewPosition);
    transform->SetLocalEulerAngles(config.PreviewRotation);
    transform->SetLocalScale(config.PreviewScale);
    // Clears the offset the prefab gives its mesh, so that the config's preview position alone
    // decides where the item appears in the slot.
    if (auto* mesh = item->GetComponentInChildren<engine::MeshRenderer>(true)) {
      mesh->GetTransform()->SetLocalPosition({0, 0, 0});
    }
    if (auto* pairItem = item->GetComponent<PairMatchItem>()) {
      pairItem->PreparePairMatchItem(config);
      // A preview stays where it is put: no gravity, no collisions with the board.
      pairItem->SetRigidbodyKinematicStatus(true);
      pairItem->SetRigidbodyGravityStatus(false);
      pairItem->SetColliderStatus(false);
    }
    // On the UI layer, which the previews' camera draws over the screen and the board's does not.
    CommonUtil::SetLayerRecursively(item, UiBuilder::kUiLayer);
    _instantiatedRewardPackItems.emplace_back(item);
  }
}

// Fades the items in while the silhouette fades out, both over 0.6 s, and then shows the claim
// button. The sound and the particle are scheduled separately and do not wait for the fades.
void PackRewardUI::ShowPreview() {
  engine::Ref<PackRewardUI> self(this);
  engine::CanvasGroup* preview = _sceneReferences._packRewardPreviewCanvasGroup.Get();
  engine::CanvasGroup* silhouette = _sceneReferences._packRewardSilhouetteCanvasGroup.Get();
  auto popClaimButton = [self] {
    PackRewardUI* screen = self.Get();
    if (screen == nullptr) return;
    if (engine::CanvasGroup* group = screen->_sceneReferences._packRewardSilhouetteCanvasGroup.Get()) {
      group->GetGameObject()->SetActive(false);
    }
    if (engine::Button* claim = screen->_sceneReferences._packRewardClaimButton.Get()) {
      // Shrunk before it is activated, so the button never shows at full size first. OutBack
      // carries it slightly past 1 before it settles.
      claim->GetTransform()->SetLocalScale(engine::Vec3(0.05f));
      engine::Tween::Scale(claim->GetTransform(), 1.0f, 0.3f)
          .SetEase(engine::Ease::OutBack)
          .SetUpdate(engine::UpdateType::Unscaled);
      claim->GetGameObject()->SetActive(true);
    }
  };
  if (preview != nullptr) preview->GetGameObject()->SetActive(true);
  // Joined tweens run side by side, and either group may be absent. With neither there is no
  // sequence to complete, so the button is brought up directly or the player could not claim.
  if (preview != nullptr || silhouette != nullptr) {
    engine::Sequence both = engine::Tween::Sequence();
    if (preview != nullptr) both.Join(Fade(preview, 1.0f, 0.6f));
    if (silhouette != nullptr) both.Join(Fade(silhouette, 0.0f, 0.6f));
    both.SetUpdate(engine::UpdateType::Unscaled).SetLink(this).OnComplete(popClaimButton);
  } else {
    popClaimButton();
  }

  // Handed to a shared controller and not to a coroutine of this component, so it can run after
  // the screen is gone; hence the check on the reference.
  VexoCoroutineController::DoAfterFixedUpdate([self] {
    PackRewardUI* screen = self.Get();
    if (screen == nullptr) return;
    if (AudioController* audio = screen->_audioController.Get()) {
      audio->PlaySoundOneShot(audio->PackRewardOpenAudioClip());
    }
    const std::string& particle = screen->_sceneReferences._packRewardPreviewParticleSpawnerPrefab;
    // The particle is optional; without a template name only the sound plays.
    if (particle.empty()) return;
    const engine::Image* picture = screen->_sceneReferences._packRewardSilhouetteImage.Get();
    const engine::Vec3 position = (picture != nullptr ? picture->GetTransform()->GetPosition() : engine::Vec3(0)) +
                                  screen->_packRewardPreviewParticleOffset;
    engine::GameObject* spawned =
        engine::ObjectPool::Current().Spawn(particle, position, engine::EulerToQuat({-62.0f, 180.0f, 0.0f}));
    if (spawned == nullptr) return;
    screen->_rewardPreviewParticleSpawner = spawned;
    if (auto* spawner = spawned->GetComponent<ParticleSpawner>()) spawner->PlayParticle(2.0f);
  });
}

void PackRewardUI::OnClaimButtonClicked() {
  engine::Button* claim = _sceneReferences._packRewardClaimButton.Get();
  // An active button is locked by its first click, so a second call stops here. If no button is
  // set there is no lock, and the call goes on to hide the screen.
  if (claim != nullptr && !claim->GetInteractable()) return;
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  // Must come before hiding: the callback may show the screen again, which unlocks the button, and
  // locking it afterwards would leave that new showing without a usable claim.
  if (claim != nullptr) claim->SetInteractable(false);
  HidePackRewardUI();
}

// Hides first and calls back second, so a callback that shows the screen again is not undone. The
// stored callback is not cleared, so calling this directly twice runs it twice; the single
// hand-back rests on the lock in OnClaimButtonClicked.
void PackRewardUI::HidePackRewardUI() {
  Screen()->SetActive(false);
  // The callback may show the screen again; it takes its own copy.
  std::function<void()> closed = _packRewardUIClosed;
  VexoActionExtension::SafeInvoke(closed);
}

}  // namespace orvane
