#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/monetisation/PurchaseFailureTypes.h"

namespace engine {
class Button;
}

namespace orvane {

class GoldBarUI;
class LifeBarUI;
class AudioController;
class PurchaseController;

// What every offer's side-bar button in the menu does the same way: a tap plays the button sound
// and opens the offer's popup; the start of a purchase freezes the status bars the offer fills,
// so the grant does not show before its fly-in; the purchased event flies the offer's gold and
// infinite-life minutes into the bars (which thaws them) and hides the button.
//
// A purchase that ends without this button's fly-in thaws the bars this button froze at once and
// shows their stored values: a failed or cancelled purchase, and the other offer's purchase that
// flies only part of what was frozen. No bar stays frozen until some later collect.
//
// The component sits on the menu's slot of the button, so it wakes and starts when the menu first
// shows the slot.
class OfferBarUI : public engine::Component {
 public:
  struct OfferBarReferences {
    engine::Ref<engine::Button> _offerBarButton;
    engine::Ref<GoldBarUI> _goldBarUI;
    engine::Ref<LifeBarUI> _lifeBarUI;
  };
  void SetOfferBarReferences(OfferBarReferences references) { _bar = std::move(references); }
  const OfferBarReferences& GetOfferBarReferences() const { return _bar; }

  void Awake() override;
  void OnDestroy() override;

  // Shows or hides the button.
  void SetOfferBarStatus(bool status);
  // The button: the sound, then the offer's popup.
  void OnOfferButtonClicked();

  bool IsGoldFrozenByThisButton() const { return _frozeGold; }
  bool IsLifeFrozenByThisButton() const { return _frozeLife; }

 protected:
  virtual void ShowOfferPopup() = 0;
  void FreezeBars(bool gold, bool life);
  // Flies the amounts in (0 only thaws) and hides the button.
  void FlyInAndHide(std::int32_t gold, std::int32_t infiniteLifeMinutes);
  void ThawGoldBar();
  void ThawLifeBar();
  // Another button's fly-in thaws the gold bar.
  void ForgetGoldFreeze() { _frozeGold = false; }

 private:
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);

  OfferBarReferences _bar;
  engine::Ref<AudioController> _audioController;
  engine::Ref<PurchaseController> _purchaseController;
  bool _frozeGold = false;
  bool _frozeLife = false;
};

}  // namespace orvane
