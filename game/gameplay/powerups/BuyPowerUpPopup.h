#pragma once
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Popup.h"
#include "game/gameplay/powerups/BuyPowerUpPopupArgs.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/profile/PowerUpDTO.h"

namespace orvane {

class PopupController;
class PowerUpController;
class UserController;

// Sells three of one power-up for gold. Opened from the pre-level popup when the player taps a
// boost with an empty stock. With enough gold the purchase itself closes the popup (it hears its
// own PowerUpBought) and the opener's close callback runs; without, it closes, opens the store
// (PowerUpInGame or PowerUpMainMenu by where it was opened) and, when the store closes, hands back
// to its opener if the player now holds the power-up, else opens itself again with the same type,
// location and close callback.
//
// Life cycle: ArrangePopup takes the record; Start takes the controllers, fills the view and
// listens to PowerUpBought until the popup is destroyed.
class BuyPowerUpPopup : public Popup {
 public:
  static constexpr const char* kCountFormat = "x{0}";

  struct SceneReferences {
    engine::Ref<engine::Image> _powerUpImage;
    engine::Ref<engine::Text> _powerUpNameText;
    engine::Ref<engine::Text> _powerUpDescriptionText;
    engine::Ref<engine::Text> _powerUpCountText;
    engine::Ref<engine::Text> _powerUpPriceText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _closeButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnDestroy() override;
  void OnCloseButtonClicked() override;
  void OnBuyPowerUpButtonClicked();

  PowerUpTypes GetCurrentPowerUpType() const { return _currentPowerUpType; }
  ShowBuyPowerUpLocations GetShowBuyPowerUpLocation() const { return _showBuyPowerUpLocation; }

 private:
  void OnPowerUpBought(PowerUpTypes type);
  void OpenStore();
  int Price() const;

  SceneReferences _sceneReferences;
  PowerUpTypes _currentPowerUpType = PowerUpTypes::None;
  ShowBuyPowerUpLocations _showBuyPowerUpLocation = ShowBuyPowerUpLocations::MainMenu;
  Action _onClose;
  PowerUpDTO _currentPowerUpData;
  std::optional<PowerUpConfig> _currentPowerUpConfig;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<PowerUpController> _powerUpController;
};

}  // namespace orvane
