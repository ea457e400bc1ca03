#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/Popup.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class PiggyBankController;
class AudioController;
class UserController;

// Shown after a won level while the piggy bank is available: 200 gold drop into the piggy with a
// coin animation and the bank stores them, or, when the bank is full, seven coins bounce off. It
// then closes by itself and runs the record's close callback (the level course goes on to the
// star popup). It ignores the back key.
class PiggyBankCollectPopup : public Popup {
 public:
  static constexpr const char* kFullText = "全满";
  static constexpr std::int32_t kCoinValue = 40;
  static constexpr int kDenyCoinCount = 7;

  struct SceneReferences {
    engine::Ref<engine::RectTransform> _piggyBankImageRectTransform;
    engine::Ref<engine::RectTransform> _piggyBankMaskImageRectTransform;
    engine::Ref<engine::RectTransform> _piggyBankProgressRectTransform;
    engine::Ref<engine::Text> _totalCollectedGoldCountText;
    engine::Ref<engine::RectTransform> _totalCollectedGoldCountRectTransform;
    engine::Ref<engine::RectTransform> _goldCollectItemContainer;
    // Pool template (prefab name) of a coin.
    std::string _goldCollectItemPrefab;
    engine::Ref<engine::RectTransform> _collectRectTransform;
    engine::Ref<engine::RectTransform> _denyRectTransform;
    engine::Ref<engine::RectTransform> _denyLeftRectTransform;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // Takes the collaborators.
  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  // Starts the collect or the refusal animation.
  void Start() override;
  void OnDestroy() override;

  // The number the popup shows.
  std::int32_t GetCurrentPiggyBankCollectedGoldCount() const { return _currentPiggyBankCollectedGoldCount; }

 private:
  engine::Routine CollectGoldRoutine(std::int32_t goldCount);
  engine::Routine DenyGoldRoutine();
  void OnCollectGoldArrived(float progressStep);
  void PunchPiggy(bool withText);
  void UpdateTotalText();
  void OnCollectCompleted();
  void OnDenyCoinDone();

  SceneReferences _sceneReferences;
  engine::Ref<PiggyBankController> _piggyBankController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<UserController> _userController;
  Action _onClose;

  std::int32_t _collectGoldCount = 200;
  std::int32_t _currentPiggyBankCollectedGoldCount = 0;
  int _coinsInFlight = 0;
  engine::Coroutine _collectGoldCoroutine;
  engine::Coroutine _denyGoldCoroutine;
  engine::Sequence _collectGoldSequence;
  engine::Sequence _denyGoldSequence;
  engine::Sequence _shakeSequence;
  engine::Tween _progressGrowth;
};

}  // namespace orvane
