/*
 * Renders into a multisampled framebuffer and reads the picture back through a second,
 * single-sample one, because glReadPixels cannot read multisampled storage. The constructor makes
 * both and leaves framebuffer 0 bound, so Bind must come before drawing. ReadPixels resolves,
 * reads and flips the image, and also ends with framebuffer 0 bound, so Bind is needed again
 * before the next frame.
 */
#include "engine/render/OffscreenTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::min(4, static_cast<int>(maxSamples));
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth and colour need the same sample count, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool drawComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  const bool resolveComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!drawComplete || !resolveComplete) {
    // C++ runs no destructor for an object whose constructor throws, so the OpenGL names made so
    // far are deleted here.
    this->~OffscreenTarget();
    throw std::runtime_error("OpenGL cannot make an off-screen framebuffer of that size");
  }
}

OffscreenTarget::~OffscreenTarget() {
  if (resolveColor_ != 0) glDeleteRenderbuffers(1, &resolveColor_);
  if (resolveFramebuffer_ != 0) glDeleteFramebuffers(1, &resolveFramebuffer_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
  if (drawFramebuffer_ != 0) glDeleteFramebuffers(1, &drawFramebuffer_);
  resolveColor_ = resolveFramebuffer_ = depth_ = color_ = drawFramebuffer_ = 0;
}

void OffscreenTarget::Bind() { glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_); }

std::vector<std::uint8_t> OffscreenTarget::ReadPixels() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // The blit averages the samples into one colour per pixel. Resolving needs source and
  // destination rectangles of equal size, which is why both framebuffers share width_ and height_.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  // Rows must be packed without gaps to match the buffer's size: at width 3 a row is 12 bytes,
  // which an alignment of 8 would pad to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // OpenGL's rows run bottom to top.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> flipped(pixels.size());
  // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
  for (int y = 0; y < height_; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
  }
  return flipped;
}

}  // namespace engine
