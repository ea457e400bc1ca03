#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A framebuffer object to draw a frame into without showing it: colour, depth and stencil of a
// given size, drawn with 4x multisampling when the driver offers it and resolved for reading.
// Needs a current OpenGL 3.3 context for its whole life.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Binds it as the framebuffer to draw into.
  void Bind();
  // The last frame drawn: RGBA, rows from the top down.
  std::vector<std::uint8_t> ReadPixels();

 private:
  int width_;
  int height_;
  int samples_ = 0;
  unsigned drawFramebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
  unsigned resolveFramebuffer_ = 0;
  unsigned resolveColor_ = 0;
};

}  // namespace engine
