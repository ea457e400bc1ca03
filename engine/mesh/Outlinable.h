#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {

class MeshRenderer;

// How the outline pass treats the outlined renderers.
enum class OutlineDrawingMode { Normal };
// Whether the outline is drawn with one set of parameters or different ones for the visible and
// the hidden parts.
enum class OutlineRenderStyle { Single };

// The look of one outline: its colour and how far the outline spreads (dilate) and softens (blur)
// in outline-pass pixels.
struct OutlineParameters {
  Color color{1, 1, 1, 1};
  float dilateShift = 1.0f;
  float blurShift = 1.0f;
  bool enabled = true;
};

// Marks the renderers of an object for the outline effect. The outline renderer of a camera draws
// the outlinables whose outline layer it is set up for, each around its target renderers. Holds
// settings only; the drawing is the renderer's.
class Outlinable : public Component {
 public:
  bool GetComplexMaskingEnabled() const { return complexMaskingEnabled_; }
  void SetComplexMaskingEnabled(bool enabled) { complexMaskingEnabled_ = enabled; }
  OutlineDrawingMode GetDrawingMode() const { return drawingMode_; }
  void SetDrawingMode(OutlineDrawingMode mode) { drawingMode_ = mode; }
  // A number of the outline effect (not an object layer).
  int GetOutlineLayer() const { return outlineLayer_; }
  void SetOutlineLayer(int layer) { outlineLayer_ = layer; }
  OutlineRenderStyle GetRenderStyle() const { return renderStyle_; }
  void SetRenderStyle(OutlineRenderStyle style) { renderStyle_ = style; }
  OutlineParameters& GetOutlineParameters() { return outlineParameters_; }
  const OutlineParameters& GetOutlineParameters() const { return outlineParameters_; }

  // Adds a renderer to outline; a renderer already listed, or a missing one, is not added again.
  void AddTarget(MeshRenderer* renderer);
  void ClearTargets() { targets_.clear(); }
  // The renderers to outline; entries whose renderer has been destroyed read as null.
  const std::vector<Ref<MeshRenderer>>& GetTargets() const { return targets_; }

 private:
  bool complexMaskingEnabled_ = false;
  OutlineDrawingMode drawingMode_ = OutlineDrawingMode::Normal;
  int outlineLayer_ = 0;
  OutlineRenderStyle renderStyle_ = OutlineRenderStyle::Single;
  OutlineParameters outlineParameters_;
  std::vector<Ref<MeshRenderer>> targets_;
};

}  // namespace engine
