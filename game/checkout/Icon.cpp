/*
 * Sets the picture name on a sprite renderer, which is looked up on the same object when none is
 * linked.
 */
#include "game/checkout/Icon.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"

namespace game {

void Icon::SetIcon(const std::string& sprite) {
  if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<eng::SpriteRenderer>();
  if (!spriteRenderer) return;
  spriteRenderer->picture = sprite;
  spriteRenderer->pictureRef = nullptr;
}

}  // namespace game
