#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/PopupArgs.h"

namespace engine {
class CanvasGroup;
}

namespace orvane {

// The base of every popup: the component at the root of each popup template. It fades (and
// usually scales) in and out in unscaled time, so popups animate while the game is paused, and
// its close action answers the back key. Popup classes override the hooks below.
//
// For a new popup the engine's creation step runs first, then ArrangePopup, then Show, all in one
// frame; Start comes later, so a popup must not need in ArrangePopup what it takes in Start.
class Popup : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Marks the popup closed and asks the popup controller to close the active popup, running
  // `onClose` after the hide. A popup that is already closing ignores further calls, so a second
  // press of its close button cannot close the popup shown after it. From the start of a close
  // (here or in Hide) the popup's canvas group is no longer interactable, so none of its buttons
  // answers a second tap.
  virtual void ClosePopup(bool closeDark, Action onClose);
  // Fills the new popup from its argument record (the caller's record, possibly of a derived type).
  virtual void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs);
  // After the scale-up of the show animation; never for a popup shown without scale.
  virtual void OnPopupScaleCompleted();
  // At the start of the hide animation.
  virtual void OnPopupHideStarted();
  // The popup's close action: its close button and the back key.
  virtual void OnCloseButtonClicked();

  // Fades in over 0.25 s; with `scale` it also grows from its current scale to full size.
  void Show(bool scale);
  // Fades out (and shrinks, if it was shown with scale) over 0.2 s, then runs `onComplete` and
  // destroys the popup's object. Destroying the popup first cancels both.
  void Hide(Action onComplete);
  // The button click sound; popups play it first in each of their button handlers.
  void PlayClickButtonAudio();
  // Waits `waitTime` seconds of scaled time, then runs the action. Start it on the popup itself
  // (StartCoroutine(InvokeActionAfterGivenTime(...))) so it ends with the popup.
  engine::Routine InvokeActionAfterGivenTime(float waitTime, Action actionToInvoke);

  // True from the moment a close or hide of this popup started.
  bool IsPopupAlreadyClosed() const { return _isPopupAlreadyClosed; }

  // The back key. A popup class that defines its own Update without calling this one does not
  // react to it.
  void Update() override;

 private:
  void StopTakingInput();

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  bool _isPopupAlreadyClosed = false;
  bool _scale = false;

  // The show animation, stopped when the hide starts.
  engine::Tween _showFadeTween;
  engine::Tween _showScaleTween;
};

}  // namespace orvane
