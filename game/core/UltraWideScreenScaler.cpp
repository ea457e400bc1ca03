/*
 * Compares the screen's shape with a threshold at start and gives the canvas another reference
 * resolution when the screen is narrow enough.
 */
#include "game/core/UltraWideScreenScaler.h"

#include "engine/core/Application.h"

namespace orvane {

void UltraWideScreenScaler::Start() {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  if (width <= 0 || height <= 0) return;
  float ratio = static_cast<float>(width) / static_cast<float>(height);
  // Held sideways, 2400 x 1080 gives 2.22 and is inverted to 0.45, the same as upright; 1080 x
  // 1920 gives 0.5625 and stays unscaled.
  if (ratio > 1.0f) ratio = 1.0f / ratio;
  if (ratio < kUltraWideRatio) ScaleForUltraWideScreen();
}

void UltraWideScreenScaler::ScaleForUltraWideScreen() {
  if (engine::Canvas* canvas = _sceneReferences._canvasScaler.Get()) {
    canvas->SetReferenceResolution(_ultraWideReferenceResolution);
  }
}

}  // namespace orvane
