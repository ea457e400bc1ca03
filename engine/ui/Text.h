#pragma once
#include <memory>
#include <string>

#include "engine/particles/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

// A UTF-8 text on a canvas, drawn in its rectangle with the given size, colour and alignment.
// Wrapping text breaks lines at spaces (or anywhere in a word longer than the line) to fit the
// rectangle's width; overflowing text stays on the lines it has. Its glyphs are drawn in its colour
// or, when its material names a face texture (kFaceTexProperty, a TextureLibrary name), in that
// texture times its colour: each glyph spans the texture once, times the scale
// (kFaceTexScaleX/YProperty), scrolling by the speeds (kFaceUVSpeedX/YProperty, texture units a
// second of real time). An unknown texture draws the plain colour.
class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };

  static constexpr const char* kFaceTexProperty = "_FaceTex";
  static constexpr const char* kFaceTexScaleXProperty = "_FaceTex_ScaleX";
  static constexpr const char* kFaceTexScaleYProperty = "_FaceTex_ScaleY";
  static constexpr const char* kFaceUVSpeedXProperty = "_FaceUVSpeedX";
  static constexpr const char* kFaceUVSpeedYProperty = "_FaceUVSpeedY";

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkLayoutChanged();
  }
  int GetFontSize() const { return fontSize_; }
  // At least 1.
  void SetFontSize(int size) {
    fontSize_ = size > 0 ? size : 1;
    MarkLayoutChanged();
  }
  TextAnchor GetAlignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    MarkLayoutChanged();
  }
  HorizontalOverflow GetHorizontalOverflow() const { return overflow_; }
  void SetHorizontalOverflow(HorizontalOverflow overflow) {
    overflow_ = overflow;
    MarkLayoutChanged();
  }

  // Whether the text's style tags are read (<color>, <size>, ...); off, the text shows as typed,
  // tags and all, as text that comes from other players must.
  bool GetRichText() const { return richText_; }
  void SetRichText(bool richText) {
    if (richText == richText_) return;
    richText_ = richText;
    MarkLayoutChanged();
  }

  // The material the text is drawn with; null draws the plain colour. Shared: a change through
  // any holder shows on every text that has it.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // The size the text needs: unwrapped width, and height when wrapped in the current width.
  float GetPreferredWidth() const;
  float GetPreferredHeight() const;

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow overflow_ = HorizontalOverflow::Wrap;
  bool richText_ = true;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
