#include "engine/sprite/SpriteRenderer.h"
