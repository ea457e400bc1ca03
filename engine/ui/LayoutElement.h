#pragma once
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Sizes a layout group gives a child instead of the child's own: each value applies when it is
// 0 or more (-1, the default, leaves the child's own). With ignoreLayout the layout group leaves
// the child where it is and gives it no room.
class LayoutElement : public UiBehaviour {
 public:
  LayoutElement() : UiBehaviour(Kind::LayoutElement) {}

  bool GetIgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore) {
    ignoreLayout_ = ignore;
    MarkLayoutChanged();
  }
  float GetMinWidth() const { return minWidth_; }
  void SetMinWidth(float v) {
    minWidth_ = v;
    MarkLayoutChanged();
  }
  float GetMinHeight() const { return minHeight_; }
  void SetMinHeight(float v) {
    minHeight_ = v;
    MarkLayoutChanged();
  }
  float GetPreferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float v) {
    preferredWidth_ = v;
    MarkLayoutChanged();
  }
  float GetPreferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float v) {
    preferredHeight_ = v;
    MarkLayoutChanged();
  }
  float GetFlexibleWidth() const { return flexibleWidth_; }
  void SetFlexibleWidth(float v) {
    flexibleWidth_ = v;
    MarkLayoutChanged();
  }
  float GetFlexibleHeight() const { return flexibleHeight_; }
  void SetFlexibleHeight(float v) {
    flexibleHeight_ = v;
    MarkLayoutChanged();
  }

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1.0f;
  float minHeight_ = -1.0f;
  float preferredWidth_ = -1.0f;
  float preferredHeight_ = -1.0f;
  float flexibleWidth_ = -1.0f;
  float flexibleHeight_ = -1.0f;
};

}  // namespace engine
