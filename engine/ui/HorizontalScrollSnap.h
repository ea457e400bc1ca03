#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class ScrollRect;
class RectTransform;

// A horizontal page view with snapping, over the ScrollRect on the same object: the active
// children of the scroll view's content are the pages, laid side by side, each as large as the
// view. A drag moves the pages as the scroll view does (clamped at the first and the last page);
// released, the view glides in unscaled time to a page: the next or the previous one when the
// flick was faster than `fastSwipeSpeed` view widths per second, else the nearest. GoToScreen
// glides to a page (clamped to the pages there are). Each time the view comes to rest on a page
// after a move (a drag or GoToScreen, even onto the page it stood on), OnSelectionPageChanged
// reports that page; before the first landing the pager has reported nothing (CurrentPage
// answers the page nearest the view all the same).
//
// The pages are placed again whenever the view changes size or a page is added or hidden. With
// no page, no content or no scroll view it does nothing.
class HorizontalScrollSnap : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  // How fast the view glides: the fraction of the way left that it covers in 1/60 s.
  float transitionSpeed = 0.25f;
  // A flick faster than this, in view widths per second, turns the page whatever the distance.
  float fastSwipeSpeed = 0.6f;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  int PageCount() const;
  // The page nearest the view now (0 with no page).
  int CurrentPage() const;
  // The page the view is gliding to or stands on.
  int TargetPage() const { return targetPage_; }
  bool IsMoving() const { return moving_; }
  // Glides to `page`, clamped to the pages there are.
  void GoToScreen(int page);
  void NextScreen() { GoToScreen(targetPage_ + 1); }
  void PreviousScreen() { GoToScreen(targetPage_ - 1); }

  // The page the view came to rest on.
  Event<int>& OnSelectionPageChanged() { return onSelectionPageChanged_; }

 private:
  ScrollRect* Scroll() const;
  float PageWidth() const;
  // Lays the pages out when the view's size or the pages changed; true when it did.
  bool DistributePages();
  float PagePosition(int page) const { return -static_cast<float>(page) * PageWidth(); }

  int targetPage_ = 0;
  bool moving_ = false;
  bool dragging_ = false;
  float dragStartX_ = 0.0f;
  float dragSeconds_ = 0.0f;
  float laidOutWidth_ = -1.0f;
  float laidOutHeight_ = -1.0f;
  int laidOutPages_ = -1;
  Event<int> onSelectionPageChanged_;
};

}  // namespace engine
