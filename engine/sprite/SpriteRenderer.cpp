#include "engine/sprite/SpriteRenderer.h"

#include "engine/sprite/WorldText.h"

namespace engine {

// Out of line, so that the classes' type information lives in this library.
SpriteRenderer::~SpriteRenderer() = default;
WorldText::~WorldText() = default;

}  // namespace engine
