#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class SafeArea;
class Text;

// Minimum, preferred and flexible size of a layout element, per axis (x, y).
struct LayoutInput {
  Vec2 min{0.0f, 0.0f};
  Vec2 preferred{0.0f, 0.0f};
  Vec2 flexible{0.0f, 0.0f};
};

// One child as a layout group sees it: its rectangle and its sizes on both axes.
struct LayoutItem {
  RectTransform* rect = nullptr;
  LayoutInput input;
};

// One UI rectangle as the last layout pass left it: what the renderer draws (back to front) and
// what the hit test walks (front to back).
struct UiNode {
  RectTransform* rect = nullptr;
  GameObject* gameObject = nullptr;
  const Graphic* graphic = nullptr;  // null for a rectangle that draws nothing
  const Canvas* canvas = nullptr;    // the root canvas it belongs to
  // World corners (screen pixels for screen-space canvases): bottom-left, top-left, top-right,
  // bottom-right.
  std::array<Vec2, 4> corners{};
  Rect worldRect;  // the bounds of the corners
  bool clipped = false;
  Rect clipRect;       // where it is visible (and hittable) when clipped, in world space
  float alpha = 1.0f;  // the product of the canvas-group alphas above it (the colour's own alpha apart)
  bool blocksRaycasts = true;
  bool interactable = true;
  // The nodes of its subtree in the pass's order, itself included (its subtree ends that far on).
  std::uint32_t subtreeNodes = 1;
};

// The UI of one engine (Engine::Service<UiSystem>()): the canvases and UI components in use, the
// layout pass that turns rect fields into local positions and world rectangles, the draw order,
// the hit test and the event system.
//
// The layout pass runs three times a frame: in the input phase (before the event system hit-tests
// the touches), after the tweens (so LateUpdate sees this frame's moves) and before rendering. A
// pass lays out again only the subtrees whose rectangles, poses, activity, texts or UI components
// changed since the last one (the change marks of Transform) and keeps the nodes of the others
// as they were; a pass with nothing marked costs a look at the root canvases. A new screen size,
// safe area or text measurer lays out everything.
// Between passes a RectTransform's local position may lag behind its rect fields; RectLayout's
// queries and RectLayout::ForceUpdate bring it up to date at once. Moving a UI object directly
// (SetPosition, SetLocalPosition, re-parenting) is kept: the pass turns the new local position
// into the anchored position.
class UiSystem {
 public:
  UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The UI system of the current engine, created on first use; Find answers null when none exists.
  static UiSystem& Current();
  static UiSystem* Find();

  // Called by UiBehaviour when it becomes active and enabled, and when it stops being so.
  void Register(UiBehaviour* behaviour);
  void Unregister(UiBehaviour* behaviour);

  // A full layout pass over every root canvas.
  void UpdateLayout();
  // The nodes of the last pass, in draw order (back to front).
  const std::vector<UiNode>& Nodes() const { return nodes_; }
  // The root canvases of the last pass, in draw order.
  const std::vector<Canvas*>& RootCanvases() const { return roots_; }

  // The topmost UI object under a screen point that takes raycasts: an active, enabled graphic
  // with raycastTarget set, not under a canvas group that lets raycasts through, inside every
  // clipping mask above it. Later siblings are above earlier ones, children above their parent,
  // higher canvas sort orders above lower ones and overlay canvases above camera canvases.
  GameObject* Raycast(Vec2 screenPoint) const;
  // Every such object under the point, topmost first.
  std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;

  // The part of the screen not covered by notches and rounded corners, in pixels; the whole screen
  // unless a platform layer set it.
  Rect ScreenSafeArea() const;
  void SetScreenSafeArea(std::optional<Rect> safeArea) {
    safeArea_ = safeArea;
    allDirty_ = true;
  }

  // Measures a text: its size in canvas units when laid out no wider than `maxWidth` (wrapping
  // only when the text wraps). Unless a measurer is set, texts are measured with the game's font
  // (engine/font, the same layout the desktop front end draws), or by EstimateTextSize when no
  // font is installed.
  using TextMeasurer = std::function<Vec2(const Text& text, float maxWidth)>;
  void SetTextMeasurer(TextMeasurer measurer) {
    measurer_ = std::move(measurer);
    allDirty_ = true;
  }
  Vec2 MeasureText(const Text& text, float maxWidth) const;
  // Half an em per narrow character, one em per wide one, one em per line.
  static Vec2 EstimateTextSize(const Text& text, float maxWidth);

  EventSystem& Events() { return events_; }

  // The UI components on a rectangle (null where there is none or it is disabled).
  struct Parts {
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    RectMask2D* mask = nullptr;
    SafeArea* safeArea = nullptr;
  };
  const Parts* PartsOf(const Transform* t) const;

  // The rectangle of `rt` in its own local space, from its fields, its ancestors' fields and, for a
  // root canvas, the screen.
  Rect RectOf(const RectTransform* rt) const;
  // The rectangle its anchors refer to: the nearest rectangle above it (zero at the origin when none).
  Rect ParentRectOf(const RectTransform* rt) const;
  // Whether `rt` carries an enabled canvas with no enabled canvas above it.
  bool IsRootCanvas(const RectTransform* rt) const;
  // Brings the local positions from the root down to `rt` up to date with the rect fields, and
  // answers RectOf(rt) as they now stand.
  Rect SyncChain(RectTransform* rt);
  // SyncChain, then the same for every rectangle below `rt`.
  void SyncSubtree(RectTransform* rt);
  // The minimum, preferred and flexible sizes of `rt` as layout groups and fitters see them.
  LayoutInput LayoutInputOf(RectTransform* rt);

  // What the world rectangle of a rectangle is made from, as counts that grow with every change:
  // the poses on the way up (Transform::ChangeCount, which a new parent also changes), the rect
  // fields of the rectangles on the way up (their layout versions; a layout pass or a fitter that
  // moves or resizes one changes them too) and the UI components that joined or left (a canvas
  // switched on or off changes which rectangle is the root). While two readings are equal,
  // RectLayout::GetWorldRect answers the same for the same screen.
  struct RectChangeCount {
    std::uint64_t poses = 0;
    std::uint64_t fields = 0;
    std::uint64_t parts = 0;
    bool operator==(const RectChangeCount&) const = default;
  };
  RectChangeCount ChangeCountOf(const RectTransform* rt) const;

 private:
  // What a rectangle hands down to its children besides its rectangle.
  struct Inherited {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip;
  };
  // What the layout knows about one transform. Entries are found by address and trusted only
  // when the instance id matches, so a new object at a freed address starts afresh.
  struct NodeState {
    int id = 0;
    RectTransform* rect = nullptr;  // null for a plain transform
    Ref<Transform> ref;             // only to drop the entries of destroyed objects
    Parts parts;
    Text* text = nullptr;  // parts.graphic when it is a text
    bool known = false;    // the layout has written its local position before
    unsigned version = 0;  // LayoutVersion when it last did
    Vec2 lastWritten{0.0f, 0.0f};
    std::uint64_t inputStamp = 0;
    LayoutInput input;
    // The children of a layout group as gathered in this pass, for this size.
    std::vector<LayoutItem> items;
    std::uint64_t itemsStamp = 0;
    Vec2 itemsSize{0.0f, 0.0f};
    // Where the last pass left this rectangle's nodes: its own node's index relative to the node
    // of the nearest rectangle above it (absolute for a root canvas), and how many nodes its
    // subtree has. With the rectangle and what it handed its children, so that a pass can keep
    // the subtree, or lay out only its marked children.
    bool doomed = false;  // its transform was seen destroyed by the last sweep
    std::uint32_t nodeOffset = 0;
    std::uint32_t nodeCount = 0;
    Rect localRect;
    Inherited handed;
  };
  NodeState& StateFor(Transform* t);
  NodeState* FindState(const Transform* t);
  const NodeState* FindState(const Transform* t) const;
  void CollectRoots();
  Rect CanvasRect(const Canvas& canvas) const;
  // Sets a root canvas's rectangle and world placement from the screen.
  void PlaceCanvas(Canvas* canvas);
  void LayoutCanvas(Canvas* canvas);
  // Lays out the subtree anew; `parentNode` is the index of the node of the rectangle above,
  // `parentWorld` the world matrix of the transform above.
  void Visit(NodeState& state, const Rect& parentRect, Inherited inherited, const Canvas* canvas, bool isRoot,
             std::size_t parentNode, const Mat4& parentWorld);
  // `world` is the world matrix of `t`.
  void VisitChildren(Transform* t, const Rect& rect, const Inherited& inherited, const Canvas* canvas,
                     std::size_t parentNode, const Mat4& world);
  // Keeps the node of an unchanged rectangle (at `oldNode` in the last pass's list) and looks at its
  // children: marked ones are laid out, the others keep their nodes.
  void Revisit(NodeState& state, std::size_t oldNode, const Canvas* canvas, std::size_t parentNode);
  void RevisitChildren(Transform* t, NodeState& owner, std::size_t oldOwnerNode, const Canvas* canvas,
                       std::size_t ownerNode);
  // Copies a kept subtree's nodes from the last pass's list.
  void Keep(NodeState& state, std::size_t oldNode, std::size_t parentNode);
  bool AnythingChanged();
  void SyncNode(RectTransform* rt, const Rect& parentRect, NodeState& state);
  void SyncDown(Transform* t, const Rect& rect);
  // SyncChain's walk: the rectangles above `t` first, the root's first, then `t` itself. Answers
  // the rectangle `t`'s children are anchored in and sets `canvasAbove` when a canvas is at or
  // above `t`.
  Rect SyncFromRoot(Transform* t, bool& canvasAbove);
  void ApplySafeArea(RectTransform* rt, const Rect& parentRect);
  void ApplyFitter(RectTransform* rt, NodeState& state, const Rect& parentRect);
  LayoutInput LayoutInputOf(NodeState& state);
  const std::vector<LayoutItem>& GatherItems(NodeState& parent, const LayoutGroup& group, Vec2 parentSize);
  Vec2 SizeUnderLayout(NodeState& child, Vec2 parentSize);
  void SweepStates();

  std::unordered_map<const Transform*, NodeState> states_;
  std::vector<Canvas*> canvases_;  // every registered canvas, in registration order
  std::vector<Canvas*> roots_;
  std::vector<UiNode> nodes_;
  // Per node, the world rectangle a point must be in for it to take the point (never contains a
  // point for a node that takes none): the hit test's first, compact look.
  // They are built by the first hit test after a pass that changed the nodes, not by the pass: a
  // frame of tweened popups lays out several times and hit-tests at most once, often not at all.
  mutable std::vector<Rect> hitRects_;
  mutable std::vector<Rect> hitBounds_;         // what the node's subtree takes, all of it
  mutable std::vector<std::uint32_t> hitEnds_;  // one past the node's subtree
  mutable bool hitRectsStale_ = true;
  void BuildHitRects() const;
  std::vector<UiNode> lastNodes_;  // the previous pass's nodes while a pass runs
  std::vector<Canvas*> lastRoots_;
  bool allDirty_ = true;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  // Rectangles a fitter or a safe area resized during the pass, marked again after it so that the
  // layout groups above them (already laid out in this pass) take the new size in the next one.
  std::vector<Ref<RectTransform>> resizedInPass_;
  std::uint64_t passStamp_ = 0;
  bool inPass_ = false;
  unsigned long long canvasSequence_ = 0;
  std::uint64_t registrations_ = 0;  // UI components that joined or left, ever
  std::optional<Rect> safeArea_;
  TextMeasurer measurer_;
  EventSystem events_{*this};
};

}  // namespace engine
