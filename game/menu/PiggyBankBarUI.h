#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/monetisation/PurchaseFailureTypes.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace orvane {

class AudioController;
class GoldBarUI;
class PiggyBankController;
class PurchaseController;
class UserController;

// The menu's piggy-bank side button: a tap opens the purchase popup. It freezes the gold bar when
// a purchase starts and flies the amount it remembered (the stored gold, read when it started)
// into the bar when the bank is bought. A purchase that fails, or a popup that closes without the
// bank bought, thaws the bar again, so the bar never keeps an old number. The menu shows the
// button only while the bank is available.
class PiggyBankBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Button> _piggyBankButton;
    engine::Ref<engine::Image> _piggyBankImage;
    engine::Ref<GoldBarUI> _goldBarUI;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Start() override;
  void OnDestroy() override;

  void OnPiggyBankButtonClicked();
  void SetPiggyBankStatus(bool status);
  std::int32_t GetRememberedAmount() const { return _currentPiggyBankCollectedGoldCount; }

 private:
  void OnPurchasePiggyBankStart();
  void OnPurchasePiggyBankSuccess();
  void OnPiggyBankPopupOpen();
  void OnPiggyBankPopupClose();
  void OnPiggyBankPurchased();
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);
  void Thaw();

  SceneReferences _sceneReferences;
  engine::Ref<PiggyBankController> _piggyBankController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<UserController> _userController;
  std::int32_t _currentPiggyBankCollectedGoldCount = 0;
  // A purchase started here and has not ended in the fly-in yet.
  bool _froze = false;
  bool _subscribed = false;
};

}  // namespace orvane
