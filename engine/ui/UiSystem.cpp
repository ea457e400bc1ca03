/*
 * Lays out the rectangles under the root canvases into a flat list of nodes in draw order, and
 * finds what a touch hits from that list. Components register into a record per transform. Marks
 * on the transforms tell UpdateLayout whether to run; a canvas is then copied from the last pass,
 * followed along its changed branches, or laid out afresh. The pass runs before the pointer
 * events, after the tweens and before drawing. A record's place in the list is stored relative to
 * its parent's node, so whole subtrees can move without touching the records inside.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/font/FontLibrary.h"
#include "engine/font/TextLayout.h"
#include "engine/input/InputSystem.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Input phase: after the input poll (order -1000), the layout pass and the pointer events.
constexpr int kEventsOrder = 100;
// Tweens phase: after the tween updates.
constexpr int kAfterTweensOrder = 1000;
// Render phase: before anything draws.
constexpr int kBeforeRenderOrder = -1000;
// How often the states of destroyed rectangles are dropped, in passes.
constexpr std::uint64_t kSweepEvery = 256;

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
bool Near(Vec3 a, Vec3 b, float tolerance) {
  return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance) && Near(a.z, b.z, tolerance);
}

// A transform's matrix relative to its parent: its translation, rotation and scale, as Transform
// composes them, without the products with the identity.
Mat4 LocalMatrix(const Transform& t) {
  // Scaling the three rotation columns gives rotation times scale, and writing the fourth column
  // puts the translation in front, so a point is scaled first, then turned, then moved.
  Mat4 m = glm::mat4_cast(t.GetLocalRotation());
  const Vec3& s = t.GetLocalScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t.GetLocalPosition(), 1.0f);
  return m;
}

// The world matrix of what is above `t` (the identity at the root).
Mat4 ParentWorld(const Transform& t) {
  const Transform* parent = t.GetParent();
  return parent != nullptr ? parent->LocalToWorldMatrix() : Mat4(1.0f);
}

// Looks at which side of each edge the point lies on and wants one common sign, so the corners may
// run either way round. For the corners (0,0), (0,2), (2,2), (2,0), the point (1,1) gives -2 four
// times and is inside; (3,1) gives -6 on the first edge and 2 on the third and is outside. A point
// on an edge gives zero there, which counts for neither side.
bool InsideQuad(const std::array<Vec2, 4>& c, Vec2 p) {
  // Twice the signed area: a collapsed rectangle takes no touches.
  float area = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2& a = c[static_cast<std::size_t>(i)];
    const Vec2& b = c[static_cast<std::size_t>((i + 1) % 4)];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the sum tells just the winding, so its size is tested. Without this, points along
  // a collapsed quad would give zeros for every edge and pass as inside.
  if (std::fabs(area) < 1e-6f) return false;
  bool anyPositive = false;
  bool anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2& a = c[static_cast<std::size_t>(i)];
    const Vec2& b = c[static_cast<std::size_t>((i + 1) % 4)];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0.0f) anyPositive = true;
    if (cross < 0.0f) anyNegative = true;
  }
  return !(anyPositive && anyNegative);
}

const char* KindName(UiBehaviour::Kind kind) {
  switch (kind) {
    case UiBehaviour::Kind::Canvas: return "canvas";
    case UiBehaviour::Kind::Graphic: return "graphic";
    case UiBehaviour::Kind::CanvasGroup: return "canvas group";
    case UiBehaviour::Kind::LayoutGroup: return "layout group";
    case UiBehaviour::Kind::ContentSizeFitter: return "content size fitter";
    case UiBehaviour::Kind::LayoutElement: return "layout element";
    case UiBehaviour::Kind::RectMask2D: return "rect mask";
    case UiBehaviour::Kind::SafeArea: return "safe area";
  }
  return "UI component";
}

// East Asian wide and full-width characters (and emoji), which take a full em in the headless
// measure; everything else takes half an em.
bool IsWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace

UiSystem::UiSystem() {
  Engine& engine = Engine::Instance();
  InputSystem::Current();  // the poll hook must exist for the events to see touches
  // Layout comes before the events within the hook, so the pointer events are tested against
  // rectangles of this frame. The later hooks pick up what changed since; with nothing marked,
  // UpdateLayout returns early, so the repeats cost little.
  engine.AddSystem(
      FramePhase::Input,
      [this] {
        UpdateLayout();
        events_.Process();
      },
      kEventsOrder);
  engine.AddSystem(
      FramePhase::Tweens, [this] { UpdateLayout(); }, kAfterTweensOrder);
  engine.AddSystem(
      FramePhase::Render, [this] { UpdateLayout(); }, kBeforeRenderOrder);
}

UiSystem& UiSystem::Current() { return Engine::Instance().Service<UiSystem>(); }

// Unlike Current, this goes through Engine::Current, so it can answer null when no engine exists.
// Unregistering components rely on that.
UiSystem* UiSystem::Find() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->FindService<UiSystem>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Registry

UiSystem::NodeState& UiSystem::StateFor(Transform* t) {
  // The transform carries a pointer to its record, which spares the map lookup on later calls.
  // Because of that pointer a record has to keep its address for as long as its transform may be
  // asked.
  if (void* record = t->LayoutRecord()) return *static_cast<NodeState*>(record);
  auto [it, inserted] = states_.try_emplace(t);
  NodeState& state = it->second;
  // The map is keyed by address, and a new object can get the address of a destroyed one. A
  // different instance id therefore resets the record, so that the newcomer does not inherit
  // parts, node places or the doomed flag.
  if (inserted || state.id != t->GetInstanceID()) {
    state = NodeState{};
    state.id = t->GetInstanceID();
    // Cast once and kept: a null rect marks a plain transform in the walks below.
    state.rect = dynamic_cast<RectTransform*>(t);
    state.ref = Ref<Transform>(t);
  }
  t->SetLayoutRecord(&state);
  return state;
}

// Looks up without creating a record. An entry left by an earlier object at the same address has
// another id and counts as not found.
UiSystem::NodeState* UiSystem::FindState(const Transform* t) {
  if (void* record = t->LayoutRecord()) return static_cast<NodeState*>(record);
  auto it = states_.find(t);
  if (it == states_.end() || it->second.id != t->GetInstanceID()) return nullptr;
  return &it->second;
}

const UiSystem::NodeState* UiSystem::FindState(const Transform* t) const {
  if (const void* record = t->LayoutRecord()) return static_cast<const NodeState*>(record);
  auto it = states_.find(t);
  if (it == states_.end() || it->second.id != t->GetInstanceID()) return nullptr;
  return &it->second;
}

const UiSystem::Parts* UiSystem::PartsOf(const Transform* t) const {
  const NodeState* state = FindState(t);
  return state != nullptr ? &state->parts : nullptr;
}

void UiSystem::Register(UiBehaviour* b) {
  RectTransform* rt = b->GetRectTransform();
  if (rt == nullptr) {
    GameObject* go = b->GetGameObject();
    Debug::LogError(std::string("UI: the ") + KindName(b->GetKind()) + " on \"" + (go ? go->GetName() : std::string()) +
                    "\" needs a UI object (GameObject::CreateUI); it has no effect.");
    return;
  }
  // A change counter, not a number of components: it goes up on leaving as well, and ChangeCountOf
  // hands it out so that callers notice parts that came or went.
  ++registrations_;
  NodeState& state = StateFor(rt);
  Parts& parts = state.parts;
  // Fills an empty slot and takes the same component again without a warning. A second component
  // of the kind leaves the slot alone, so the code after a call must look at the slot and not at
  // the component it passed in.
  auto place = [&](auto*& slot, auto* value) {
    if (slot != nullptr && slot != value) {
      Debug::LogWarning(std::string("UI: \"") + rt->GetGameObject()->GetName() + "\" has more than one " +
                        KindName(b->GetKind()) + "; only the first counts.");
      return;
    }
    slot = value;
  };
  switch (b->GetKind()) {
    case UiBehaviour::Kind::Canvas: {
      auto* canvas = static_cast<Canvas*>(b);
      place(parts.canvas, canvas);
      // A refused duplicate must not enter canvases_. The sequence number is given once, zero
      // meaning none yet, so a canvas that is disabled and enabled again keeps its place among
      // canvases of equal sorting order.
      if (parts.canvas == canvas) {
        if (canvas->sequence_ == 0) canvas->sequence_ = ++canvasSequence_;
        if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
      }
      break;
    }
    case UiBehaviour::Kind::Graphic:
      place(parts.graphic, static_cast<Graphic*>(b));
      // Read from the slot, not from b: if b was refused, the text has to go on matching the
      // graphic that stayed.
      state.text = dynamic_cast<Text*>(parts.graphic);
      break;
    case UiBehaviour::Kind::CanvasGroup: place(parts.group, static_cast<CanvasGroup*>(b)); break;
    case UiBehaviour::Kind::LayoutGroup: place(parts.layoutGroup, static_cast<LayoutGroup*>(b)); break;
    case UiBehaviour::Kind::ContentSizeFitter: place(parts.fitter, static_cast<ContentSizeFitter*>(b)); break;
    case UiBehaviour::Kind::LayoutElement: place(parts.element, static_cast<LayoutElement*>(b)); break;
    case UiBehaviour::Kind::RectMask2D: place(parts.mask, static_cast<RectMask2D*>(b)); break;
    case UiBehaviour::Kind::SafeArea: place(parts.safeArea, static_cast<SafeArea*>(b)); break;
  }
  // Worked out from the slots, since a layout group or a fitter alone is enough and either may
  // have been there before.
  rt->SetDrivesLayout(parts.layoutGroup != nullptr || parts.fitter != nullptr);
  rt->MarkLayoutChanged();
}

void UiSystem::Unregister(UiBehaviour* b) {
  // The last pass's nodes may point at this behaviour; they are laid out afresh before anyone
  // reads them again: the rectangle's marks reach the canvas above it, whose pass lays out the
  // marked subtree and drops what is gone; where they reach none (a canvas leaving, a rectangle
  // no longer under any canvas), everything is laid out again.
  ++registrations_;
  if (b->GetKind() == UiBehaviour::Kind::Canvas) {
    allDirty_ = true;
    std::erase(canvases_, static_cast<Canvas*>(b));
  }
  RectTransform* rt = b->GetRectTransform();
  NodeState* state = rt != nullptr ? FindState(rt) : nullptr;
  // Without a record there is no telling which nodes mention the component, so the next pass
  // rebuilds them all.
  if (state == nullptr) {
    allDirty_ = true;
    return;
  }
  Parts& p = state->parts;
  // Compares before emptying, so a duplicate that place refused can leave without taking the first
  // component's slot with it.
  auto clear = [b](auto*& slot) {
    if (static_cast<UiBehaviour*>(slot) == b) slot = nullptr;
  };
  clear(p.canvas);
  clear(p.graphic);
  if (p.graphic == nullptr) state->text = nullptr;
  clear(p.group);
  clear(p.layoutGroup);
  clear(p.fitter);
  clear(p.element);
  clear(p.mask);
  clear(p.safeArea);
  rt->SetDrivesLayout(p.layoutGroup != nullptr || p.fitter != nullptr);
  rt->MarkLayoutChanged();
  bool underCanvas = false;
  // The walk starts at the rectangle itself. A canvas that is leaving has had its slot cleared
  // above, so it does not count as its own canvas here.
  for (const Transform* t = rt; t != nullptr && !underCanvas; t = t->GetParent()) {
    const NodeState* above = FindState(t);
    underCanvas = above != nullptr && above->parts.canvas != nullptr;
  }
  if (!underCanvas) allDirty_ = true;
}

// ---------------------------------------------------------------------------------------------
// Rectangles

bool UiSystem::IsRootCanvas(const RectTransform* rt) const {
  const Parts* parts = PartsOf(rt);
  if (parts == nullptr || parts->canvas == nullptr) return false;
  // A registered canvas further up makes this one nested; the outer canvas's pass then lays it out
  // like an ordinary rectangle.
  for (const Transform* t = rt->GetParent(); t != nullptr; t = t->GetParent()) {
    if (const Parts* above = PartsOf(t); above != nullptr && above->canvas != nullptr) return false;
  }
  return true;
}

Rect UiSystem::RectOf(const RectTransform* rt) const { return RectLayout::RectWith(this, rt); }

Rect UiSystem::ParentRectOf(const RectTransform* rt) const { return RectLayout::ParentRectWith(this, rt); }

Rect UiSystem::CanvasRect(const Canvas& canvas) const {
  // The origin is the centre, matching the pivot that PlaceCanvas sets: a size of 1920 x 1080
  // spans -960 to 960 across and -540 to 540 upwards.
  Vec2 size = canvas.GetCanvasSize();
  return Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
}

Rect UiSystem::ScreenSafeArea() const {
  Rect screen(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (!safeArea_) return screen;
  Rect clipped = safeArea_->Intersect(screen);
  // An area that leaves no width or height on the screen is ignored in favour of the whole screen,
  // so that the layout does not collapse to nothing.
  return clipped.width > 0.0f && clipped.height > 0.0f ? clipped : screen;
}

void UiSystem::SyncNode(RectTransform* rt, const Rect& parentRect, NodeState& state) {
  const Vec3 local = rt->GetLocalPosition();
  const Vec2 current(local.x, local.y);
  // A local position that moved since the layout wrote it (and a new object placed away from the
  // origin) was set by game code: keep it by turning it into the anchored position.
  bool movedByCode = state.known ? (state.version == rt->LayoutVersion() && current != state.lastWritten)
                                 : current != Vec2(0.0f, 0.0f);
  // An unchanged version with a different position means the fields were left alone and the object
  // was moved. With the reference at x 100, moving it from 110 to 150 stores an anchored x of 50.
  // If the fields changed as well, the versions differ and the fields win.
  if (movedByCode) rt->SetAnchoredPosition(current - RectLayout::AnchorReference(parentRect, *rt));
  Vec2 wanted = RectLayout::ComputeLocalPosition(parentRect, *rt);
  // Depth takes no part in the layout, so the z that was there is kept.
  if (wanted != current) rt->SetLocalPosition(Vec3(wanted, local.z));
  state.known = true;
  // Read after the possible write to the anchored position above, which may raise the version.
  // Taken earlier, it could differ at the next call and hide a move made by game code.
  state.version = rt->LayoutVersion();
  state.lastWritten = wanted;
}

// Brings the rectangles from the root down to this one up to date and returns its rectangle,
// without running a pass. Layout groups and fitters are not applied on the way.
Rect UiSystem::SyncChain(RectTransform* rt) {
  if (rt == nullptr) return Rect{};
  bool canvasAbove = false;
  return SyncFromRoot(rt, canvasAbove);
}

// Recursion, not a list of the chain: this runs for every scroll view on every frame, and a
// hierarchy is only a few levels deep. Each level hands its rectangle down, so the chain is
// walked once (RectOf and IsRootCanvas would walk the rest of it again at every level).
Rect UiSystem::SyncFromRoot(Transform* t, bool& canvasAbove) {
  Rect parentRect{};
  canvasAbove = false;
  // The parent goes first, because a child's position is computed from its parent's rectangle. On
  // return canvasAbove tells whether there is a canvas at that level or higher.
  if (Transform* parent = t->GetParent()) parentRect = SyncFromRoot(parent, canvasAbove);
  NodeState& state = StateFor(t);
  RectTransform* r = state.rect;
  if (r == nullptr) return parentRect;  // a plain transform passes its parent's rectangle through
  Canvas* canvas = state.parts.canvas;
  // The outermost canvas is tied to the screen, so the rectangle handed down from above it is
  // dropped. A nested canvas falls through and is placed by its anchors.
  if (canvas != nullptr && !canvasAbove) {
    canvasAbove = true;
    PlaceCanvas(canvas);
    return CanvasRect(*canvas);
  }
  canvasAbove = canvasAbove || canvas != nullptr;
  SyncNode(r, parentRect, state);
  return RectLayout::ComputeRect(parentRect, *r);
}

// Gives numbers to compare with an earlier reading, not amounts with a meaning of their own. The
// versions are summed up to the root so that a change in an ancestor shows too: versions 3, 5 and
// 2 give 10, and 11 once one of them goes up by one. A null rectangle leaves the counts as
// constructed.
UiSystem::RectChangeCount UiSystem::ChangeCountOf(const RectTransform* rt) const {
  RectChangeCount count;
  if (rt == nullptr) return count;
  count.poses = rt->ChangeCount();
  for (const Transform* t = rt; t != nullptr; t = t->GetParent()) {
    if (t->IsRect()) count.fields += static_cast<const RectTransform*>(t)->LayoutVersion();
  }
  count.parts = registrations_;
  return count;
}

// Places the descendants from their fields, parents before children. Inactive children are
// included, unlike in a pass, and a plain transform hands the rectangle on to its own children.
void UiSystem::SyncDown(Transform* t, const Rect& rect) {
  for (std::size_t i = 0; i < t->Children().size(); ++i) {
    Transform* child = t->Children()[i];
    GameObject* go = child->GetGameObject();
    if (go == nullptr || go->IsDestroyed()) continue;
    NodeState& state = StateFor(child);
    if (RectTransform* crt = state.rect) {
      SyncNode(crt, rect, state);
      SyncDown(crt, RectLayout::ComputeRect(rect, *crt));
    } else {
      SyncDown(child, rect);
    }
  }
}

void UiSystem::SyncSubtree(RectTransform* rt) {
  if (rt == nullptr) return;
  // The chain must be settled first, since RectOf reads the ancestors' fields and the walk down
  // starts from its result.
  SyncChain(rt);
  SyncDown(rt, RectOf(rt));
}

// ---------------------------------------------------------------------------------------------
// Layout inputs

Vec2 UiSystem::MeasureText(const Text& text, float maxWidth) const {
  // An installed measurer comes first, then the real font, and the estimate serves when there is
  // neither.
  if (measurer_) return measurer_(text, maxWidth);
  if (const FontFace* face = FontLibrary::Text()) {
    return TextLayout::Measure(*face, text.GetText(), static_cast<float>(text.GetFontSize()), maxWidth,
                               text.GetHorizontalOverflow() == Text::HorizontalOverflow::Wrap, text.GetRichText());
  }
  return EstimateTextSize(text, maxWidth);
}

// Adds up half or whole ems per character and breaks lines like wrapped text. Style tags are
// counted as ordinary characters. An infinite width turns wrapping off, which is how the preferred
// width is asked for.
Vec2 UiSystem::EstimateTextSize(const Text& text, float maxWidth) {
  const float em = static_cast<float>(text.GetFontSize());
  const bool wrap = text.GetHorizontalOverflow() == Text::HorizontalOverflow::Wrap && std::isfinite(maxWidth);
  const std::string& s = text.GetText();
  if (s.empty()) return {0.0f, 0.0f};
  float widest = 0.0f;
  float line = 0.0f;        // width of the current line
  float sinceSpace = 0.0f;  // width of the current line after its last space
  bool lineHasSpace = false;
  int lines = 1;
  // The loop has no step of its own because Utf8::Next moves i past the character it reads.
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = Utf8::Next(s, i);
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = sinceSpace = 0.0f;
      lineHasSpace = false;
      ++lines;
      continue;
    }
    float advance = IsWide(cp) ? em : em * 0.5f;
    // A character wider than the whole line still goes onto an empty one; without the test for
    // line > 0 it would open an empty line first. The small tolerance lets text that fits exactly
    // stay whole despite rounding.
    if (wrap && line > 0.0f && line + advance > maxWidth + 1e-3f) {
      if (cp == U' ') {  // a space at the break disappears
        widest = std::max(widest, line);
        line = sinceSpace = 0.0f;
        lineHasSpace = false;
        ++lines;
        continue;
      }
      // The word begun after the last space moves down whole. At size 20 and width 40, "a bcd" has
      // reached 40 when the d arrives, 20 of it after the space: the first line counts 20, the
      // next starts with the 20 of "bc", and the result is 30 wide and 40 high. Without a space
      // the word is split right here.
      if (lineHasSpace) {
        widest = std::max(widest, line - sinceSpace);
        line = sinceSpace;
      } else {
        widest = std::max(widest, line);
        line = 0.0f;
        sinceSpace = 0.0f;
      }
      // What was carried down is part of one word, so the new line has no space to break at yet,
      // and line and sinceSpace are equal.
      lineHasSpace = false;
      ++lines;
    }
    line += advance;
    if (cp == U' ') {
      lineHasSpace = true;
      sinceSpace = 0.0f;
    } else {
      sinceSpace += advance;
    }
  }
  widest = std::max(widest, line);
  // One em per line. A closing line break counts as one more line, while an empty text returned
  // zero earlier.
  return {widest, static_cast<float>(lines) * em};
}

LayoutInput UiSystem::LayoutInputOf(RectTransform* rt) { return LayoutInputOf(StateFor(rt)); }

LayoutInput UiSystem::LayoutInputOf(NodeState& state) {
  // Within a pass the answer is kept, since parents and fitters both ask for it. Outside a pass it
  // is worked out anew, because fields may have changed without a new stamp.
  if (inPass_ && state.inputStamp == passStamp_) return state.input;
  RectTransform* rt = state.rect;
  LayoutInput in;
  if (rt == nullptr) return in;
  // A layout group's answer comes from its children and takes precedence over a text on the same
  // object.
  if (LayoutGroup* group = state.parts.layoutGroup) {
    Vec2 size = RectOf(rt).Size();
    in = group->CalculateLayoutInput(GatherItems(state, *group, size), size);
  } else if (const Text* text = state.text) {
    in.preferred.x = MeasureText(*text, std::numeric_limits<float>::infinity()).x;
    // The height of wrapping text depends on the width it has now, so the rectangle's width must
    // be settled before the height means anything.
    float width = text->GetHorizontalOverflow() == Text::HorizontalOverflow::Wrap
                      ? RectOf(rt).width
                      : std::numeric_limits<float>::infinity();
    in.preferred.y = MeasureText(*text, width).y;
  }
  if (const LayoutElement* e = state.parts.element) {
    // A negative value means not set and leaves the number from the group or the text. Zero is a
    // real setting and replaces it.
    if (e->GetMinWidth() >= 0.0f) in.min.x = e->GetMinWidth();
    if (e->GetMinHeight() >= 0.0f) in.min.y = e->GetMinHeight();
    if (e->GetPreferredWidth() >= 0.0f) in.preferred.x = e->GetPreferredWidth();
    if (e->GetPreferredHeight() >= 0.0f) in.preferred.y = e->GetPreferredHeight();
    if (e->GetFlexibleWidth() >= 0.0f) in.flexible.x = e->GetFlexibleWidth();
    if (e->GetFlexibleHeight() >= 0.0f) in.flexible.y = e->GetFlexibleHeight();
  }
  // The preferred size may not fall below the minimum: a text that prefers 120 under an element
  // asking for at least 200 ends up preferring 200.
  in.preferred = glm::max(in.preferred, in.min);
  state.input = in;
  state.inputStamp = passStamp_;
  return in;
}

// Works out the size a child is going to have, ahead of its visit. Anchors 0 to 1 in a parent 600
// wide with a size delta of -20 give 580. A fitter's result has to be foreseen here, because the
// parent's group arranges its children before their own fitters run.
Vec2 UiSystem::SizeUnderLayout(NodeState& state, Vec2 parentSize) {
  const RectTransform* child = state.rect;
  Vec2 size = parentSize * (child->GetAnchorMax() - child->GetAnchorMin()) + child->GetSizeDelta();
  if (const ContentSizeFitter* fitter = state.parts.fitter) {
    LayoutInput in = LayoutInputOf(state);
    for (int axis = 0; axis < 2; ++axis) {
      switch (fitter->GetFit(axis)) {
        case ContentSizeFitter::FitMode::Unconstrained: break;
        case ContentSizeFitter::FitMode::MinSize: size[axis] = in.min[axis]; break;
        case ContentSizeFitter::FitMode::PreferredSize: size[axis] = in.preferred[axis]; break;
      }
    }
  }
  return size;
}

const std::vector<LayoutItem>& UiSystem::GatherItems(NodeState& parentState, const LayoutGroup& group,
                                                     Vec2 parentSize) {
  std::vector<LayoutItem>& items = parentState.items;
  // The list belongs to the parent's record and is returned by reference, so a later gathering for
  // the same parent overwrites it. It is reused within a pass while the parent's size is the same,
  // since the children's sizes may depend on that.
  if (inPass_ && parentState.itemsStamp == passStamp_ && parentState.itemsSize == parentSize) return items;
  parentState.itemsStamp = passStamp_;
  parentState.itemsSize = parentSize;
  items.clear();
  Transform* parent = parentState.rect;
  const bool controlX = group.ControlsChildSize(0);
  const bool controlY = group.ControlsChildSize(1);
  items.reserve(parent->Children().size());
  for (std::size_t i = 0; i < parent->Children().size(); ++i) {
    Transform* t = parent->Children()[i];
    GameObject* go = t->GetGameObject();
    if (go == nullptr || go->IsDestroyed() || !go->ActiveSelf()) continue;
    NodeState& state = StateFor(t);
    if (state.rect == nullptr) continue;
    if (state.parts.element != nullptr && state.parts.element->GetIgnoreLayout()) continue;
    LayoutItem item;
    item.rect = state.rect;
    LayoutInput own;
    // The child's wishes are asked for just where the group controls an axis, and its present size
    // is worked out just where some axis is left alone; either can mean measuring a whole subtree.
    if (controlX || controlY) own = LayoutInputOf(state);
    Vec2 size = (controlX && controlY) ? Vec2(0.0f) : SizeUnderLayout(state, parentSize);
    for (int axis = 0; axis < 2; ++axis) {
      if (axis == 0 ? controlX : controlY) {
        item.input.min[axis] = own.min[axis];
        item.input.preferred[axis] = own.preferred[axis];
        item.input.flexible[axis] = own.flexible[axis];
      } else {
        // On an axis the group does not control, the child is pinned to its own size: 580 becomes
        // both minimum and preferred, with no share in the spare room.
        item.input.min[axis] = item.input.preferred[axis] = size[axis];
        item.input.flexible[axis] = 0.0f;
      }
    }
    items.push_back(item);
  }
  return items;
}

// Turns the wished size back into a size delta, the reverse of the sum in SizeUnderLayout. A
// preferred width of 300 in a parent 600 wide, with anchors 0 to 0.25, leaves a delta of 300 - 150
// = 150.
void UiSystem::ApplyFitter(RectTransform* rt, NodeState& state, const Rect& parentRect) {
  LayoutInput in = LayoutInputOf(state);
  Vec2 delta = rt->GetSizeDelta();
  Vec2 wanted = delta;
  for (int axis = 0; axis < 2; ++axis) {
    ContentSizeFitter::FitMode mode = state.parts.fitter->GetFit(axis);
    if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
    float size = mode == ContentSizeFitter::FitMode::MinSize ? in.min[axis] : in.preferred[axis];
    wanted[axis] = size - parentRect.Size()[axis] * (rt->GetAnchorMax()[axis] - rt->GetAnchorMin()[axis]);
  }
  // The tolerance keeps rounding noise from counting as a resize, which would mark the rectangle
  // and bring on another pass.
  if (!Near(wanted.x, delta.x, 1e-4f) || !Near(wanted.y, delta.y, 1e-4f)) {
    rt->SetSizeDelta(wanted);
    // Remembered rather than marked here, because Visit clears the marks when it finishes this
    // rectangle. UpdateLayout marks it after the pass, so what was computed from the old size is
    // done again next time.
    if (inPass_) resizedInPass_.emplace_back(rt);
  }
}

void UiSystem::ApplySafeArea(RectTransform* rt, const Rect& parentRect) {
  // Written as a negation so that NaN sizes are turned away along with zero and negative ones; the
  // anchors below are quotients by this size.
  if (!(parentRect.width > 0.0f) || !(parentRect.height > 0.0f)) return;
  Transform* parent = rt->GetParent();
  if (parent == nullptr) return;
  Rect safe = ScreenSafeArea();
  Vec2 lo(parent->InverseTransformPoint(Vec3(safe.Min(), 0.0f)));
  Vec2 hi(parent->InverseTransformPoint(Vec3(safe.Max(), 0.0f)));
  // Anchors are fractions of the parent. In a parent 1000 high starting at -500, a safe edge at
  // -400 becomes (-400 + 500) / 1000 = 0.1. The min and max sort the corners in case the parent is
  // flipped or turned.
  Vec2 amin = (glm::min(lo, hi) - parentRect.Min()) / parentRect.Size();
  Vec2 amax = (glm::max(lo, hi) - parentRect.Min()) / parentRect.Size();
  // A parent scale that cannot be inverted may give infinities or NaN; the anchors then stay as
  // they are.
  if (!std::isfinite(amin.x) || !std::isfinite(amin.y) || !std::isfinite(amax.x) || !std::isfinite(amax.y)) return;
  auto near2 = [](Vec2 a, Vec2 b) { return Near(a.x, b.x, 1e-5f) && Near(a.y, b.y, 1e-5f); };
  if (near2(amin, rt->GetAnchorMin()) && near2(amax, rt->GetAnchorMax()) && rt->GetSizeDelta() == Vec2(0.0f) &&
      rt->GetAnchoredPosition() == Vec2(0.0f)) {
    return;
  }
  // With no size delta and no offset, the anchors alone describe the area.
  rt->Set(amin, amax, rt->GetPivot(), Vec2(0.0f), Vec2(0.0f));
  if (inPass_) resizedInPass_.emplace_back(rt);
}

// ---------------------------------------------------------------------------------------------
// The pass

void UiSystem::CollectRoots() {
  roots_.clear();
  for (Canvas* canvas : canvases_) {
    // An inactive or disabled canvas gets no nodes, so it drops out of hit testing as well.
    if (!IsAlive(canvas) || !canvas->IsActiveAndEnabled()) continue;
    RectTransform* rt = canvas->GetRectTransform();
    if (rt != nullptr && IsRootCanvas(rt)) roots_.push_back(canvas);
  }
  // Sequences are unique, so the order is total and a plain sort (which needs no buffer) does.
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    bool aOverlay = a->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    bool bOverlay = b->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    // Overlay canvases sort last whatever their order number. Later nodes lie on top, so an
    // overlay with order 0 still covers a non-overlay canvas with order 10.
    if (aOverlay != bOverlay) return !aOverlay;
    if (a->GetSortingOrder() != b->GetSortingOrder()) return a->GetSortingOrder() < b->GetSortingOrder();
    return a->Sequence() < b->Sequence();
  });
}

void UiSystem::PlaceCanvas(Canvas* canvas) {
  RectTransform* rt = canvas->GetRectTransform();
  const float scale = canvas->GetScaleFactor();
  const Vec2 size = canvas->GetCanvasSize();
  // The fields and the pose below are compared before they are written, so a canvas already in
  // place is left untouched.
  if (rt->GetAnchorMin() != Vec2(0.0f) || rt->GetAnchorMax() != Vec2(0.0f) || rt->GetPivot() != Vec2(0.5f) ||
      rt->GetAnchoredPosition() != Vec2(0.0f) || rt->GetSizeDelta() != size) {
    rt->Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), Vec2(0.0f), size);
  }
  // The canvas covers the screen: its centre at the screen's centre, one canvas unit `scale` pixels.
  const Vec3 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f,
                    rt->GetLocalPosition().z);
  if (Transform* parent = rt->GetParent()) {
    Vec3 ps = parent->GetLossyScale();
    // The parent's scale is divided out so that the world scale comes to the wanted one: 2 under a
    // parent scaled by 4 needs 0.5. An axis scaled to zero cannot be undone and takes the plain
    // value.
    Vec3 localScale(ps.x != 0.0f ? scale / ps.x : scale, ps.y != 0.0f ? scale / ps.y : scale,
                    ps.z != 0.0f ? scale / ps.z : scale);
    // World values have been through the parent's matrices and carry rounding, hence tolerances
    // here; without a parent the stored values can be compared exactly.
    if (!Near(rt->GetPosition(), Vec3(centre.x, centre.y, rt->GetPosition().z), 1e-3f) ||
        QuatAngle(rt->GetRotation(), kQuatIdentity) > 1e-3f) {
      rt->SetPositionAndRotation(Vec3(centre.x, centre.y, rt->GetPosition().z), kQuatIdentity);
    }
    if (!Near(rt->GetLocalScale(), localScale, 1e-6f)) rt->SetLocalScale(localScale);
  } else {
    if (rt->GetLocalPosition() != centre) rt->SetLocalPosition(centre);
    if (rt->GetLocalRotation() != kQuatIdentity) rt->SetLocalRotation(kQuatIdentity);
    if (rt->GetLocalScale() != Vec3(scale)) rt->SetLocalScale(Vec3(scale));
  }
}

void UiSystem::LayoutCanvas(Canvas* canvas) {
  RectTransform* rt = canvas->GetRectTransform();
  NodeState& state = StateFor(rt);
  const std::uint8_t marks = rt->LayoutMarks();
  // The old nodes can be reused when the recorded span still fits the last list and begins with
  // this very rectangle. That check catches a place recorded in an older pass. For a root the
  // offset counts from zero, so it is the index itself.
  const bool kept = !allDirty_ && state.nodeCount > 0 && state.nodeOffset + state.nodeCount <= lastNodes_.size() &&
                    lastNodes_[state.nodeOffset].rect == rt;
  if (kept && marks == 0) {
    Keep(state, state.nodeOffset, 0);
  } else if (kept && marks == Transform::kLayoutChangedBelow) {
    Revisit(state, state.nodeOffset, canvas, 0);
  } else {
    PlaceCanvas(canvas);
    Visit(state, CanvasRect(*canvas), Inherited{}, canvas, true, 0, ParentWorld(*rt));
  }
}

// Copies a whole unchanged subtree in one go. The offset of its top is rewritten, and the records
// below still hold because theirs are relative: a child at 12 under a parent at 10 has offset 2
// and is found at 42 once the parent stands at 40.
void UiSystem::Keep(NodeState& state, std::size_t oldNode, std::size_t parentNode) {
  const std::size_t at = nodes_.size();
  const auto first = lastNodes_.begin() + static_cast<std::ptrdiff_t>(oldNode);
  nodes_.insert(nodes_.end(), first, first + static_cast<std::ptrdiff_t>(state.nodeCount));
  state.nodeOffset = static_cast<std::uint32_t>(at - parentNode);
}

void UiSystem::Revisit(NodeState& state, std::size_t oldNode, const Canvas* canvas, std::size_t parentNode) {
  RectTransform* rt = state.rect;
  const std::size_t at = nodes_.size();
  // The node goes in ahead of its children's, which keeps draw order and lets at serve as their
  // parent index. It is addressed by index afterwards, since growing the list can move its
  // elements.
  nodes_.push_back(lastNodes_[oldNode]);
  RevisitChildren(rt, state, oldNode, canvas, at);
  state.nodeOffset = static_cast<std::uint32_t>(at - parentNode);
  // Children may have come or gone, so the span is counted again once they are in. The node's own
  // copy has to agree, because hit testing steps over subtrees by it.
  state.nodeCount = static_cast<std::uint32_t>(nodes_.size() - at);
  nodes_[at].subtreeNodes = state.nodeCount;
  rt->ClearLayoutMarks();
}

// Chooses between copying, following and laying out afresh for the rectangles below the owner. The
// old owner index points into lastNodes_ and the new one into nodes_; both stay with the nearest
// rectangle above when the walk passes through plain transforms.
void UiSystem::RevisitChildren(Transform* t, NodeState& owner, std::size_t oldOwnerNode, const Canvas* canvas,
                               std::size_t ownerNode) {
  for (std::size_t i = 0; i < t->Children().size(); ++i) {
    Transform* child = t->Children()[i];
    GameObject* go = child->GetGameObject();
    if (go == nullptr || go->IsDestroyed() || !go->ActiveSelf()) continue;
    NodeState& state = StateFor(child);
    RectTransform* crt = state.rect;
    if (crt == nullptr) {
      RevisitChildren(child, owner, oldOwnerNode, canvas, ownerNode);  // a plain transform passes through
      continue;
    }
    // Taken before Keep, Revisit or Visit runs, as all three overwrite nodeOffset with the place
    // in the new list.
    const std::size_t oldNode = oldOwnerNode + state.nodeOffset;
    const std::uint8_t marks = crt->LayoutMarks();
    const bool kept =
        state.nodeCount > 0 && oldNode + state.nodeCount <= lastNodes_.size() && lastNodes_[oldNode].rect == crt;
    if (kept && marks == 0) {
      Keep(state, oldNode, ownerNode);
    } else if (kept && marks == Transform::kLayoutChangedBelow) {
      Revisit(state, oldNode, canvas, ownerNode);
    } else {
      // The owner itself is not visited, so its rectangle and what it hands down come from the
      // record its last Visit filled. Its world matrix is not at hand either and is fetched from
      // the hierarchy.
      Visit(state, owner.localRect, owner.handed, canvas, false, ownerNode, ParentWorld(*crt));
    }
  }
}

// Lays out one rectangle, appends its node and goes on to its children. Fields are settled first,
// then the position, then the rectangle and matrix that depend on them. The inherited values are
// passed by copy, so what a group or mask changes reaches its subtree and not its siblings.
void UiSystem::Visit(NodeState& state, const Rect& parentRect, Inherited inherited, const Canvas* canvas, bool isRoot,
                     std::size_t parentNode, const Mat4& parentWorld) {
  RectTransform* rt = state.rect;
  if (!isRoot) {
    // Both steps write anchors or sizes, and SyncNode derives the position from those, so it must
    // come last. A root skips this: PlaceCanvas has already set it from the screen.
    if (state.parts.safeArea != nullptr) ApplySafeArea(rt, parentRect);
    if (state.parts.fitter != nullptr) ApplyFitter(rt, state, parentRect);
    SyncNode(rt, parentRect, state);
  }
  const Rect rect = isRoot ? parentRect : RectLayout::ComputeRect(parentRect, *rt);
  if (const CanvasGroup* group = state.parts.group) {
    // Alpha multiplies down the tree, so a group at 0.5 inside another at 0.5 shows at 0.25. The
    // two flags can be switched off on the way down but not on again.
    inherited.alpha *= group->GetAlpha();
    inherited.blocksRaycasts = inherited.blocksRaycasts && group->GetBlocksRaycasts();
    inherited.interactable = inherited.interactable && group->IsInteractable();
  }

  UiNode node;
  node.rect = rt;
  node.gameObject = rt->GetGameObject();
  node.graphic = state.parts.graphic;
  node.canvas = canvas;
  // The world matrix from the parent's, which this walk has just had in hand: no walk up the
  // hierarchy per rectangle. A rectangle without children needs only the columns its corners use.
  const Mat4 localMatrix = LocalMatrix(*rt);
  const bool hasChildren = !rt->Children().empty();
  Mat4 m(1.0f);
  if (hasChildren) {
    m = parentWorld * localMatrix;
  } else {
    m[0] = parentWorld * localMatrix[0];
    m[1] = parentWorld * localMatrix[1];
    m[3] = parentWorld * localMatrix[3];
  }
  // Corners run lower left, upper left, upper right, lower right in local space. InsideQuad needs
  // them in order around the edge.
  const Vec2 local[4] = {{rect.x, rect.y},
                         {rect.x, rect.y + rect.height},
                         {rect.x + rect.width, rect.y + rect.height},
                         {rect.x + rect.width, rect.y}};
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 4; ++i) {
    const Vec2& p = local[i];
    Vec2 w(m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]);
    node.corners[static_cast<std::size_t>(i)] = w;
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  // This is the upright box around the corners. For a turned rectangle it is larger than the quad,
  // so hit testing checks the corners as well.
  node.worldRect = Rect::MinMax(lo, hi);
  // Taken before the mask below adds its own area: a mask clips its descendants, not its own
  // graphic.
  node.clipped = inherited.clipped;
  node.clipRect = inherited.clip;
  node.alpha = inherited.alpha;
  node.blocksRaycasts = inherited.blocksRaycasts;
  node.interactable = inherited.interactable;
  const std::size_t at = nodes_.size();
  nodes_.push_back(node);

  if (state.parts.mask != nullptr) {
    // A mask inside a mask leaves just the overlap of the two.
    inherited.clip = inherited.clipped ? inherited.clip.Intersect(node.worldRect) : node.worldRect;
    inherited.clipped = true;
  }
  if (const LayoutGroup* group = state.parts.layoutGroup) {
    // The group arranges its children before they are visited, so their visits below read the
    // fields it has just written.
    group->SetLayout(GatherItems(state, *group, rect.Size()), rect);
  }
  // Kept for RevisitChildren, which lays out a changed child later without visiting this rectangle
  // again.
  state.localRect = rect;
  state.handed = inherited;
  VisitChildren(rt, rect, inherited, canvas, at, m);
  state.nodeOffset = static_cast<std::uint32_t>(at - parentNode);
  state.nodeCount = static_cast<std::uint32_t>(nodes_.size() - at);
  nodes_[at].subtreeNodes = state.nodeCount;
  rt->ClearLayoutMarks();
}

void UiSystem::VisitChildren(Transform* t, const Rect& rect, const Inherited& inherited, const Canvas* canvas,
                             std::size_t parentNode, const Mat4& world) {
  for (std::size_t i = 0; i < t->Children().size(); ++i) {
    Transform* child = t->Children()[i];
    GameObject* go = child->GetGameObject();
    // An inactive child is left out with everything under it and gets no nodes.
    if (go == nullptr || go->IsDestroyed() || !go->ActiveSelf()) continue;
    NodeState& state = StateFor(child);
    if (state.rect != nullptr) {
      Visit(state, rect, inherited, canvas, false, parentNode, world);
    } else {
      // A plain transform passes the rectangle through.
      VisitChildren(child, rect, inherited, canvas, parentNode, world * LocalMatrix(*child));
    }
  }
}

bool UiSystem::AnythingChanged() {
  if (Screen::Width() != screenWidth_ || Screen::Height() != screenHeight_) {
    screenWidth_ = Screen::Width();
    screenHeight_ = Screen::Height();
    // Canvas positions come from the screen's size, so a new size invalidates the whole list,
    // whatever the marks say.
    allDirty_ = true;
  }
  if (allDirty_) return true;
  // Every registered canvas: a root of the last pass, or one that may have become a root.
  for (Canvas* canvas : canvases_) {
    if (!IsAlive(canvas)) return true;
    // A registered canvas is on a rectangle (Register refuses others): its transform is enough.
    const Transform* t = canvas->GetTransform();
    if (t == nullptr || t->LayoutMarks() != 0) return true;
  }
  return false;
}

void UiSystem::UpdateLayout() {
  // Layout code called during a pass may ask for the layout again; the pass under way goes on and
  // the nested call does nothing.
  if (inPass_) return;
  if (!AnythingChanged()) return;
  inPass_ = true;
  // A new stamp makes the inputs and item lists kept by the previous pass count as stale.
  ++passStamp_;
  CollectRoots();
  // A canvas that joined, left or moved among the roots: its nodes' places are not known.
  if (roots_ != lastRoots_) {
    allDirty_ = true;
    lastRoots_ = roots_;
  }
  // The finished list becomes the source for Keep and Revisit, and the older one lends its storage
  // to the new.
  lastNodes_.swap(nodes_);
  nodes_.clear();
  bool failed = false;
  for (Canvas* canvas : roots_) {
    // A canvas that throws is logged and the remaining ones are still laid out.
    try {
      LayoutCanvas(canvas);
    } catch (...) {
      Debug::LogCurrentException("UI layout");
      failed = true;
    }
  }
  inPass_ = false;
  // The hit rectangles are rebuilt on the first raycast after this, so several passes without one
  // cost a single rebuild.
  hitRectsStale_ = true;
  allDirty_ = failed;  // what a failed canvas left behind is laid out again next time
  // Marked now that the walks have done their clearing. The next UpdateLayout finds these marks
  // and runs again, until the fitters and safe areas find nothing left to change.
  for (const Ref<RectTransform>& rt : resizedInPass_) {
    if (RectTransform* r = rt.Get()) r->MarkLayoutChanged();
  }
  resizedInPass_.clear();
  if (passStamp_ % kSweepEvery == 0) SweepStates();
}

void UiSystem::SweepStates() {
  // A destroyed transform keeps its memory (and its pointer to its record) until the end of its
  // frame, so a record is dropped one sweep after its transform was seen destroyed.
  for (auto it = states_.begin(); it != states_.end();) {
    NodeState& state = it->second;
    // With 256 passes between sweeps, a transform seen destroyed at pass 512 loses its record at
    // pass 768.
    if (state.ref.Get() == nullptr && state.doomed) {
      it = states_.erase(it);
      continue;
    }
    if (state.ref.Get() == nullptr) state.doomed = true;
    ++it;
  }
}

// ---------------------------------------------------------------------------------------------
// Hit testing

namespace {
// Decides from the node's stored values first, the bounding box before the exact quad, and turns
// to the live objects last.
bool Takes(const UiNode& n, Vec2 p) {
  if (n.graphic == nullptr || !n.blocksRaycasts) return false;
  if (!n.worldRect.Contains(p)) return false;
  if (n.clipped && !n.clipRect.Contains(p)) return false;
  if (!InsideQuad(n.corners, p)) return false;
  // The object may have changed since the pass.
  if (!IsAlive(n.gameObject) || !n.gameObject->ActiveInHierarchy()) return false;
  return !n.graphic->IsDestroyed() && n.graphic->IsActiveAndEnabled() && n.graphic->GetRaycastTarget();
}
}  // namespace

void UiSystem::BuildHitRects() const {
  if (!hitRectsStale_) return;
  hitRectsStale_ = false;
  // NaN stands for taking nothing, and join recognises it by the x. A rectangle of zeros would
  // instead pull the bounds towards the origin.
  const float none = std::numeric_limits<float>::quiet_NaN();
  const Rect nothing(none, none, none, none);
  const std::size_t n = nodes_.size();
  hitRects_.resize(n);
  hitBounds_.resize(n);
  hitEnds_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const UiNode& node = nodes_[i];
    // A node clipped away entirely (no point lies in both its rectangle and its clip) takes nothing.
    const bool clippedAway = node.clipped && (node.worldRect.x + node.worldRect.width < node.clipRect.x ||
                                              node.clipRect.x + node.clipRect.width < node.worldRect.x ||
                                              node.worldRect.y + node.worldRect.height < node.clipRect.y ||
                                              node.clipRect.y + node.clipRect.height < node.worldRect.y);
    const bool takes = node.graphic != nullptr && node.blocksRaycasts && !clippedAway;
    hitRects_[i] = takes ? node.worldRect : nothing;
    // At least one, so that a node whose count was not filled in, as after a failed layout, still
    // moves the loops forward. The end is held within the list for the same reason.
    const std::size_t count = std::max<std::size_t>(node.subtreeNodes, 1);
    hitEnds_[i] = static_cast<std::uint32_t>(std::min(n, i + count));
  }
  // Each subtree's bounds: the union of what its nodes take, built from the last node backwards,
  // a node's children reached by jumping from one child's subtree to the next.
  auto join = [](const Rect& a, const Rect& b) {
    if (std::isnan(a.x)) return b;
    if (std::isnan(b.x)) return a;
    // A little wider than the union, so that rounding never leaves an edge point out.
    const Vec2 margin(0.01f);
    return Rect::MinMax(glm::min(a.Min(), b.Min()) - margin, glm::max(a.Max(), b.Max()) + margin);
  };
  // Going backwards, the children's bounds are ready before their parent needs them. If node 0
  // spans four nodes with children at 1 (two nodes) and 3, the ends are 4, 3, 3, 4 and the inner
  // loop visits 1 and 3, then stops at 4.
  for (std::size_t i = n; i-- > 0;) {
    Rect bounds = hitRects_[i];
    for (std::size_t c = i + 1; c < hitEnds_[i]; c = hitEnds_[c]) bounds = join(bounds, hitBounds_[c]);
    hitBounds_[i] = bounds;
  }
}

// The topmost node that takes the point is the last one in draw order; subtrees whose bounds miss
// the point are stepped over whole.
GameObject* UiSystem::Raycast(Vec2 screenPoint) const {
  BuildHitRects();
  GameObject* hit = nullptr;
  for (std::size_t i = 0; i < nodes_.size();) {
    if (!hitBounds_[i].Contains(screenPoint)) {
      i = hitEnds_[i];
      continue;
    }
    // A later hit replaces an earlier one, which leaves the topmost.
    if (hitRects_[i].Contains(screenPoint) && Takes(nodes_[i], screenPoint)) hit = nodes_[i].gameObject;
    // One step leads into the node's own children, which may take the point even where the node
    // does not.
    ++i;
  }
  return hit;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vec2 screenPoint) const {
  BuildHitRects();
  std::vector<GameObject*> hits;
  for (std::size_t i = 0; i < nodes_.size();) {
    if (!hitBounds_[i].Contains(screenPoint)) {
      i = hitEnds_[i];
      continue;
    }
    if (hitRects_[i].Contains(screenPoint) && Takes(nodes_[i], screenPoint)) hits.push_back(nodes_[i].gameObject);
    ++i;
  }
  // Collected in draw order and turned round, so the first entry is the one Raycast would return.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace engine
