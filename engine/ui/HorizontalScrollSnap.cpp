/*
 * Turns a scroll view into a pager by moving its content so that page n stands at x = -n * page
 * width. The drag handlers and GoToScreen only record a target and set flags; LateUpdate does the
 * gliding, lays the pages out when needed and reports the landing. A drag suspends the glide, and
 * its end starts a new one through GoToScreen. Scroll view, content and page count are looked up
 * afresh on each call, so they may change or vanish between frames.
 */
#include "engine/ui/HorizontalScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

RectTransform* ViewOf(const ScrollRect& scroll) {
  if (RectTransform* viewport = scroll.GetViewport()) return viewport;
  GameObject* go = scroll.GetGameObject();
  return go != nullptr ? go->GetRectTransform() : nullptr;
}

// Glides closer than this (in the content's units) end on the page.
constexpr float kLandingDistance = 0.5f;
// A flick must move at least this share of a page to turn it.
constexpr float kMinimumFlickShare = 0.05f;

}  // namespace

ScrollRect* HorizontalScrollSnap::Scroll() const {
  GameObject* go = GetGameObject();
  return go != nullptr ? go->GetComponent<ScrollRect>() : nullptr;
}

void HorizontalScrollSnap::Awake() {
  if (ScrollRect* scroll = Scroll()) {
    // The pager moves the pages once the finger is off; the scroll view only follows the finger.
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetInertia(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  } else {
    Debug::LogWarning("HorizontalScrollSnap: no scroll view on \"" + GetGameObject()->GetName() +
                      "\"; it pages nothing.");
  }
}

void HorizontalScrollSnap::OnEnable() {
  dragging_ = false;
  // No page count equals -1, so the next LateUpdate lays the pages out again. A glide that was
  // under way is kept and goes on.
  laidOutPages_ = -1;
}

int HorizontalScrollSnap::PageCount() const {
  const ScrollRect* scroll = Scroll();
  const RectTransform* content = scroll != nullptr ? scroll->GetContent() : nullptr;
  if (content == nullptr) return 0;
  int count = 0;
  for (const Transform* child : content->Children()) {
    const GameObject* go = child->GetGameObject();
    // Must stay the same test as in DistributePages, or the content's width would not match the
    // pages placed in it.
    if (go != nullptr && !go->IsDestroyed() && go->ActiveSelf()) ++count;
  }
  return count;
}

float HorizontalScrollSnap::PageWidth() const {
  const ScrollRect* scroll = Scroll();
  const RectTransform* view = scroll != nullptr ? ViewOf(*scroll) : nullptr;
  return view != nullptr ? RectLayout::GetRect(view).width : 0.0f;
}

int HorizontalScrollSnap::CurrentPage() const {
  const ScrollRect* scroll = Scroll();
  const RectTransform* content = scroll != nullptr ? scroll->GetContent() : nullptr;
  const int pages = PageCount();
  const float width = PageWidth();
  if (content == nullptr || pages == 0 || !(width > 0.0f)) return 0;
  // The content moves left as pages advance, hence the minus: x = -700 with pages 600 wide is
  // 1.17, so page 1.
  const int nearest = static_cast<int>(std::lround(-content->GetAnchoredPosition().x / width));
  return std::clamp(nearest, 0, pages - 1);
}

bool HorizontalScrollSnap::DistributePages() {
  ScrollRect* scroll = Scroll();
  RectTransform* content = scroll != nullptr ? scroll->GetContent() : nullptr;
  RectTransform* view = scroll != nullptr ? ViewOf(*scroll) : nullptr;
  if (content == nullptr || view == nullptr) return false;
  const Rect rect = RectLayout::GetRect(view);
  const int pages = PageCount();
  if (rect.width == laidOutWidth_ && rect.height == laidOutHeight_ && pages == laidOutPages_) return false;
  laidOutWidth_ = rect.width;
  laidOutHeight_ = rect.height;
  laidOutPages_ = pages;
  const float x = content->GetAnchoredPosition().x;
  // The left pivot makes x the content's left edge, which PagePosition counts on. Keeping the old
  // x leaves a drag or glide undisturbed.
  content->Set({0, 0}, {0, 1}, {0, 0.5f}, {x, 0}, {rect.width * static_cast<float>(pages), 0});
  int index = 0;
  for (Transform* child : content->Children()) {
    GameObject* go = child->GetGameObject();
    if (go == nullptr || go->IsDestroyed() || !go->ActiveSelf()) continue;
    if (RectTransform* page = go->GetRectTransform()) {
      // Pages are placed by their centres: at width 600 they stand at 300, 900 and 1500.
      page->Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {rect.width * (static_cast<float>(index) + 0.5f), 0}, {rect.width, 0});
    }
    ++index;
  }
  return true;
}

void HorizontalScrollSnap::GoToScreen(int page) {
  const int pages = PageCount();
  if (pages == 0) return;
  if (page < 0 || page >= pages) {
    Debug::Log("HorizontalScrollSnap: page " + std::to_string(page) + " of " + std::to_string(pages) +
               " is clamped to the pages there are");
  }
  targetPage_ = std::clamp(page, 0, pages - 1);
  // Set even when the target is the page already shown, so that LateUpdate lands on it and reports
  // it.
  moving_ = true;
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData& /*eventData*/) {
  ScrollRect* scroll = Scroll();
  RectTransform* content = scroll != nullptr ? scroll->GetContent() : nullptr;
  if (content == nullptr) return;
  dragging_ = true;
  moving_ = false;
  dragSeconds_ = 0.0f;
  dragStartX_ = content->GetAnchoredPosition().x;
  // The target follows the page under the finger, so NextScreen and PreviousScreen count from
  // there and not from the glide just broken off.
  targetPage_ = CurrentPage();
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData& /*eventData*/) {
  ScrollRect* scroll = Scroll();
  RectTransform* content = scroll != nullptr ? scroll->GetContent() : nullptr;
  if (!dragging_ || content == nullptr) return;
  dragging_ = false;
  const float width = PageWidth();
  const int pages = PageCount();
  if (!(width > 0.0f) || pages == 0) return;
  const float moved = content->GetAnchoredPosition().x - dragStartX_;
  // The floor of one 60 Hz frame avoids dividing by zero when the drag ends before LateUpdate has
  // counted any time. Moving 90 in 0.1 s over a width of 600 is 1.5 widths per second.
  const float speed = std::fabs(moved) / std::max(dragSeconds_, 1.0f / 60.0f) / width;
  // A flick counts from the page where the drag began. Flicked from page 0 to x = -400 of 600, the
  // nearest page is already 1, and adding one to that would skip a page.
  const int startPage = std::clamp(static_cast<int>(std::lround(-dragStartX_ / width)), 0, pages - 1);
  int page = CurrentPage();
  if (speed > fastSwipeSpeed && std::fabs(moved) > width * kMinimumFlickShare) {
    page = moved < 0.0f ? startPage + 1 : startPage - 1;
  }
  GoToScreen(std::clamp(page, 0, pages - 1));
}

void HorizontalScrollSnap::LateUpdate() {
  ScrollRect* scroll = Scroll();
  RectTransform* content = scroll != nullptr ? scroll->GetContent() : nullptr;
  if (content == nullptr) return;
  const int pages = PageCount();
  // DistributePages comes first in the condition because it has to run during drags and glides
  // too.
  if (DistributePages() && !moving_ && !dragging_ && pages > 0) {
    // Laid out anew (a new size, a page more or fewer): stand on the same page.
    targetPage_ = std::clamp(targetPage_, 0, pages - 1);
    content->SetAnchoredPosition({PagePosition(targetPage_), content->GetAnchoredPosition().y});
  }
  const float dt = Time::UnscaledDeltaTime();
  if (dragging_) {
    dragSeconds_ += dt;
    return;
  }
  if (!moving_ || pages == 0) return;
  targetPage_ = std::clamp(targetPage_, 0, pages - 1);
  Vec2 position = content->GetAnchoredPosition();
  const float target = PagePosition(targetPage_);
  // Makes the glide independent of the frame rate: at speed 0.25 a 1/60 s frame keeps 0.75 of the
  // distance, and a 1/30 s frame keeps 0.75 squared, 0.5625. The lower clamp keeps a speed of zero
  // from never arriving.
  const float keep = std::pow(1.0f - std::clamp(transitionSpeed, 0.01f, 1.0f), dt * 60.0f);
  position.x = target + (position.x - target) * keep;
  // The distance only shrinks by a factor, so landing needs a threshold. Assigning the target
  // itself makes the exact comparison below hold.
  if (std::fabs(position.x - target) < kLandingDistance || !std::isfinite(position.x)) position.x = target;
  content->SetAnchoredPosition(position);
  scroll->StopMovement();
  if (position.x == target) {
    // Cleared before the event, so a subscriber that calls GoToScreen starts a new glide that is
    // not cancelled here.
    moving_ = false;
    onSelectionPageChanged_.Invoke(targetPage_);
  }
}

}  // namespace engine
