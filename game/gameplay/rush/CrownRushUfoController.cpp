/*
 * Flies the UFO with one coroutine that sets the scene and then waits on _isUfoFlying while a
 * chain of tween sequences does the moving. The show sequence completes into the collect sequence,
 * that one into the hide sequence, and the last clears the flag, so the coroutine resumes and runs
 * the callback. The lifted items are held in _collectedItems from the moment the board gives them
 * up until they are destroyed. Each stage is kept in a member, so killing the members and stopping
 * the coroutine breaks the chain wherever it stands.
 */
#include "game/gameplay/rush/CrownRushUfoController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/levels/LevelCourse.h"
#include "game/gameplay/rush/CrownRushController.h"
#include "game/monetisation/AdvertisementController.h"

namespace orvane {

void CrownRushUfoController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _advertisementController = registry->AdvertisementController;
  }
}

void CrownRushUfoController::Start() {
  if (engine::Transform* parent = _sceneReferences._ufoParentTransform.Get()) parent->GetGameObject()->SetActive(false);
  KillSequences();
  _useCrownRushUfoCoroutine.Reset();
}

void CrownRushUfoController::OnDestroy() { EndFlight(); }

void CrownRushUfoController::KillSequences() {
  for (engine::Sequence* sequence : {&_ufoShowSequence, &_ufoHideSequence, &_ufoCollectSequence,
                                     &_showBeamUpParticleSequence, &_hideBeamUpParticleSequence}) {
    // False means the sequence is dropped without being completed. Its completion handler would
    // start the next stage, so completing it here would carry the flight on instead of ending it.
    sequence->Kill(false);
    *sequence = {};
  }
}

void CrownRushUfoController::PrepareCrownRushUfo() {
  KillSequences();
  StopUseCrownRushUfo();
  if (engine::Transform* parent = _sceneReferences._ufoParentTransform.Get()) parent->GetGameObject()->SetActive(false);
}

void CrownRushUfoController::StartUseCrownRushUfo(CrownRushTiers crownRushTier, Action onUseCrownRushUfo) {
  engine::Debug::Log("CrownRushUfoController: StartUseCrownRushUfo(" + ToString(crownRushTier) + ")");
  if (static_cast<int>(crownRushTier) <= static_cast<int>(CrownRushTiers::None)) {
    // The callback runs inside this call, before it returns, so a caller must be ready for it by
    // then.
    VexoActionExtension::SafeInvoke(onUseCrownRushUfo);
    return;
  }
  // A routine still running is stopped first, which drops its callback; only the newest routine is
  // tracked.
  StopUseCrownRushUfo();
  _useCrownRushUfoCoroutine = StartCoroutine(UseCrownRushUfo(crownRushTier, std::move(onUseCrownRushUfo)));
}

void CrownRushUfoController::DestroyCrownRushUfo() {
  engine::Debug::Log("CrownRushUfoController: DestroyCrownRushUfo");
  EndFlight();
}

void CrownRushUfoController::EndFlight() {
  if (UfoItem* ufo = _ufoItem.Get()) engine::Destroy(ufo->GetGameObject());
  _ufoItem = {};
  _collectedItems.clear();
  // Clearing the flag would let the waiting routine go on to its callback, but the routine is
  // stopped in this same call before it can resume.
  _isUfoFlying = false;
  KillSequences();
  StopUseCrownRushUfo();
}

void CrownRushUfoController::StopUseCrownRushUfo() {
  if (_useCrownRushUfoCoroutine.IsRunning()) StopCoroutine(_useCrownRushUfoCoroutine);
  _useCrownRushUfoCoroutine.Reset();
}

const std::string& CrownRushUfoController::UfoPrefabOfTier(CrownRushTiers crownRushTier) const {
  if (crownRushTier == CrownRushTiers::Tier3) return _sceneReferences._ufo3Prefab;
  if (crownRushTier == CrownRushTiers::Tier2) return _sceneReferences._ufo2Prefab;
  // Tier1 and any value without a template of its own use the first one.
  return _sceneReferences._ufo1Prefab;
}

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first co_await.
engine::Routine CrownRushUfoController::UseCrownRushUfo(CrownRushTiers crownRushTier, Action onUseCrownRushUfo) {
  co_await engine::WaitWhile([this] {
    const AdvertisementController* ads = _advertisementController.Get();
    // Without an advertisement controller there is nothing to wait for and the routine goes on.
    return ads != nullptr && ads->IsInterstitialShown;
  });
  co_await engine::WaitForSeconds(kFlightStartDelay);

  // The board is looked up after both waits, so the triples are picked from the pile as it stands
  // at take-off.
  LevelCourse* course = _sceneReferences._gamePlaySceneController.Get();
  PairMatchController* board = course != nullptr ? course->GetPairMatchController() : nullptr;
  _collectedItems.clear();
  engine::Vec3 start{_ufoPosX, _ufoInitialOffsetY, -_ufoOffsetZ};
  if (board != nullptr) {
    for (PairMatchItem* item : board->GetRandomPairMatchItemsWithTripletsAndRemoveFromList(
             CrownRushController::TripleCountOfTier(crownRushTier))) {
      // Refs are stored instead of raw pointers because an item can be destroyed during the
      // flight; the later stages test each one for null.
      _collectedItems.emplace_back(item);
    }
    // Heights count from the board's top border and depth from its centre. With the border at y 5
    // the UFO starts at 25, hovers at 11 and leaves to 25 again.
    const float y0 = board->GetTopBorderPosition().y;
    const float z0 = board->GetCenterBorderPosition().z - _ufoOffsetZ;
    start = {_ufoPosX, y0 + _ufoInitialOffsetY, z0};
    _ufoShowPosition = {_ufoPosX, y0 + _ufoShowOffsetY, z0};
    _ufoHidePosition = {_ufoPosX, y0 + _ufoHideOffsetY, z0};
  } else {
    // Without a board the heights count from zero: the start is at y 20, the hover point at 20 +
    // (6 - 20) = 6, and the UFO leaves to where it came from.
    _ufoShowPosition = start + engine::Vec3(0, _ufoShowOffsetY - _ufoInitialOffsetY, 0);
    _ufoHidePosition = start;
  }

  engine::Transform* parent = _sceneReferences._ufoParentTransform.Get();
  if (parent != nullptr) {
    // Only the parent is placed at the start point. The UFO gets local position zero under it
    // below, so it begins there, and the tweens then move the UFO and not the parent.
    parent->SetPosition(start);
    parent->GetGameObject()->SetActive(true);
  }
  engine::GameObject* ufoObject = engine::Resources::Instantiate(UfoPrefabOfTier(crownRushTier), parent);
  // A null item does not stop the flight: the stages below fall back to plain intervals and still
  // reach the step that destroys the lifted items.
  _ufoItem = ufoObject != nullptr ? ufoObject->GetComponent<UfoItem>() : nullptr;
  if (ufoObject != nullptr) {
    ufoObject->GetTransform()->SetLocalPositionAndRotation(engine::Vec3(0), engine::EulerToQuat(_ufoShowRotation));
  } else {
    engine::Debug::LogError("CrownRushUfoController: no UFO template \"" + UfoPrefabOfTier(crownRushTier) +
                            "\"; the lifted items are destroyed without a flight");
  }
  // Raised before the wait below; if it were still false there, the routine would call back at
  // once.
  _isUfoFlying = true;
  SetStagger(false);
  // The fade-in starts at 0.4 s and takes 0.4 s, so the beam reaches its full alpha at 0.8 s, just
  // as the UFO arrives.
  StartBeamSequence(_showBeamUpParticleSequence, kBeamFadeInDelay, kBeamShownAlpha);
  StartShowSequence();

  co_await engine::WaitWhile([this] { return _isUfoFlying; });
  // The handle is dropped before the callback runs, so a callback that starts or stops a flight
  // does not try to stop the very routine that is calling it.
  _useCrownRushUfoCoroutine.Reset();
  VexoActionExtension::SafeInvoke(onUseCrownRushUfo);
}

void CrownRushUfoController::SetStagger(bool stagger) {
  if (UfoItem* ufo = _ufoItem.Get()) ufo->SetAnimatorBool(_ufoStaggerParameterKey, stagger);
}

void CrownRushUfoController::StartShowSequence() {
  // The completion handlers of all three stages capture a Ref and not this, so a handler that runs
  // after the component is gone finds null and does nothing.
  const engine::Ref<CrownRushUfoController> self(this);
  UfoItem* ufo = _ufoItem.Get();
  _ufoShowSequence = engine::Tween::Sequence();
  if (ufo != nullptr) {
    _ufoShowSequence.Append(
        engine::Tween::Move(ufo->GetTransform(), _ufoShowPosition, kShowDuration).SetEase(engine::Ease::OutBack));
  } else {
    // An interval of the same length stands in for the missing UFO, so the next stage starts at
    // the same time.
    _ufoShowSequence.AppendInterval(kShowDuration);
  }
  _ufoShowSequence
      .OnComplete([self] {
        CrownRushUfoController* controller = self.Get();
        if (controller == nullptr) return;
        controller->SetStagger(true);
        controller->StartCollectSequence();
      })
      .SetLink(GetGameObject());
}

void CrownRushUfoController::StartCollectSequence() {
  UfoItem* ufo = _ufoItem.Get();
  const UfoItem::SceneReferences* parts = ufo != nullptr ? &ufo->GetSceneReferences() : nullptr;
  engine::Transform* carrier = parts != nullptr ? parts->_collectItemsParentTransform.Get() : nullptr;
  const engine::Transform* collect = parts != nullptr ? parts->_collectTransform.Get() : nullptr;
  // Without a collect point the items fly to the UFO's hover position.
  const engine::Vec3 target = collect != nullptr ? collect->GetPosition() : _ufoShowPosition;
  _ufoCollectSequence = engine::Tween::Sequence();
  for (std::size_t i = 0; i < _collectedItems.size(); ++i) {
    PairMatchItem* item = _collectedItems[i].Get();
    // A skipped item keeps its index, so the start times of the items after it do not shift.
    if (item == nullptr) continue;
    // The item enters its carried state before it is reparented and tweened.
    item->EnterCarriedState();
    // True keeps the item's world position, so it does not jump when it joins the carrier. From
    // then on it also follows the UFO when that leaves.
    if (carrier != nullptr) item->GetTransform()->SetParent(carrier, true);
    // Integer division gives the three items of a triple one start time: items 0 to 2 start at 0.2
    // s, items 3 to 5 at 0.4 s.
    const float t = kCollectFirstStart + kCollectStagger * static_cast<float>(i / 3);
    engine::Transform* transform = item->GetTransform();
    _ufoCollectSequence.Insert(
        t, engine::Tween::Move(transform, target, kCollectMoveDuration).SetEase(engine::Ease::OutQuad));
    // The shrink is placed so that it ends together with the move. For the first triple the move
    // runs from 0.2 to 1.8 s and the shrink from 0.6 to 1.8 s.
    _ufoCollectSequence.Insert(
        t + kCollectMoveDuration - kCollectShrinkDuration,
        engine::Tween::Scale(transform, engine::Vec3(kCollectShrinkScale), kCollectShrinkDuration)
            .SetEase(engine::Ease::OutQuad));
  }
  // Rounds up, so an incomplete triple still counts: 6 items give 2 and 7 give 3. For 2 triples
  // the empty entry below lands at 1.6 + 0.4 = 2.0 s, exactly when the second triple, started at
  // 0.4 s, arrives.
  const std::size_t triples = (_collectedItems.size() + 2) / 3;
  // The whole lift lasts 1.6 + 0.2·n s, also when the last items were destroyed meanwhile.
  _ufoCollectSequence.Insert(kCollectMoveDuration + kCollectStagger * static_cast<float>(triples),
                             engine::Tween::Sequence());
  const engine::Ref<CrownRushUfoController> self(this);
  _ufoCollectSequence
      .OnComplete([self] {
        CrownRushUfoController* controller = self.Get();
        if (controller == nullptr) return;
        controller->SetStagger(false);
        if (UfoItem* flying = controller->_ufoItem.Get()) {
          if (engine::ParticleSystem* beam = flying->GetSceneReferences()._beamUpParticleSystem.Get()) {
            beam->Stop(true);
          }
        }
        // The fade starts with the departure and takes 0.4 s of its 0.6 s, so the beam is gone
        // before the UFO is.
        controller->StartBeamSequence(controller->_hideBeamUpParticleSequence, 0.0f, 0.0f);
        controller->StartHideSequence();
      })
      .SetLink(GetGameObject());
}

void CrownRushUfoController::StartHideSequence() {
  const engine::Ref<CrownRushUfoController> self(this);
  UfoItem* ufo = _ufoItem.Get();
  _ufoHideSequence = engine::Tween::Sequence();
  if (ufo != nullptr) {
    _ufoHideSequence.Append(
        engine::Tween::Move(ufo->GetTransform(), _ufoHidePosition, kHideDuration).SetEase(engine::Ease::InBack));
  } else {
    // Keeps the stage's length without a UFO; the cleanup in the completion handler has to run in
    // either case.
    _ufoHideSequence.AppendInterval(kHideDuration);
  }
  _ufoHideSequence
      .OnComplete([self] {
        CrownRushUfoController* controller = self.Get();
        if (controller == nullptr) return;
        // The items first (last first), then the UFO that carries them.
        for (auto it = controller->_collectedItems.rbegin(); it != controller->_collectedItems.rend(); ++it) {
          if (PairMatchItem* item = it->Get()) item->DestroyPairMatchItem();
        }
        controller->_collectedItems.clear();
        if (UfoItem* flying = controller->_ufoItem.Get()) engine::Destroy(flying->GetGameObject());
        controller->_ufoItem = {};
        if (engine::Transform* parent = controller->_sceneReferences._ufoParentTransform.Get()) {
          parent->GetGameObject()->SetActive(false);
        }
        // Lowered last because it releases the waiting routine: the callback then finds the items,
        // the UFO and the visible parent already gone.
        controller->_isUfoFlying = false;
      })
      .SetLink(GetGameObject());
}

void CrownRushUfoController::StartBeamSequence(engine::Sequence& sequence, float delay, float alpha) {
  UfoItem* ufo = _ufoItem.Get();
  // The shared pointer is copied into the tween's functions, so the material stays alive even if
  // the UFO is destroyed during a fade.
  std::shared_ptr<engine::Material> material =
      ufo != nullptr ? ufo->GetSceneReferences()._beamUpParticleSystemRenderer : nullptr;
  sequence = engine::Tween::Sequence();
  // Without a material the sequence stays empty. The fade is only for show, and no stage of the
  // flight waits for it.
  if (material == nullptr) return;
  // The target keeps the material's present red, green and blue, so only the alpha changes.
  engine::Color to = material->GetColor(kBeamColorProperty);
  to.a = alpha;
  sequence.Insert(delay,
                  engine::Tween::To(
                      nullptr, [material] { return material->GetColor(kBeamColorProperty); },
                      [material](engine::Color c) { material->SetColor(kBeamColorProperty, c); }, to, kBeamFadeDuration)
                      .SetEase(engine::Ease::OutQuad));
  // Writing the target once more on completion makes the final colour exact, whatever the last
  // tween step left.
  sequence.OnComplete([material, to] { material->SetColor(kBeamColorProperty, to); }).SetLink(GetGameObject());
}

}  // namespace orvane
