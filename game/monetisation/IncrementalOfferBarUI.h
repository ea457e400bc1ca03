#pragma once
#include "engine/core/Ref.h"
#include "game/monetisation/OfferBarUI.h"
#include "game/profile/IncrementalOfferTypes.h"

namespace orvane {

class IncrementalOfferController;
class InAppOfferController;
class SpecialOfferController;

// The menu's side-bar button of the ladder's current step (read when it starts). It shows exactly
// while the starter offer is finished and the ladder is available, and arranges itself again when
// a bought beginner bundle opens the ladder; the holiday offer's button, when available, keeps
// the shared slot. The start of a step's purchase freezes the gold and
// life bars; a bought step flies its gold and infinite-life minutes and hides the button.
class IncrementalOfferBarUI : public OfferBarUI {
 public:
  void Start() override;
  void OnDestroy() override;

  void SetIncrementalOfferBarStatus(bool status) { SetOfferBarStatus(status); }
  void OnIncrementalOfferButtonClicked() { OnOfferButtonClicked(); }
  void ArrangeIncrementalOfferBar();
  IncrementalOfferTypes GetCurrentIncrementalOfferType() const { return _currentIncrementalOfferType; }

 protected:
  void ShowOfferPopup() override;

 private:
  void OnIncrementalOfferPurchaseStart();
  void OnIncrementalOfferPurchased(IncrementalOfferTypes type);

  engine::Ref<IncrementalOfferController> _incrementalOfferController;
  engine::Ref<InAppOfferController> _inAppOfferController;
  engine::Ref<SpecialOfferController> _specialOfferController;
  IncrementalOfferTypes _currentIncrementalOfferType = IncrementalOfferTypes::None;
};

}  // namespace orvane
