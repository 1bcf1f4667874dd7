/*
 * Gives a box its own copy of the renderer's material, tinted with a random colour from the list,
 * and hands a product's sprite on to the box's icons.
 */
#include "game/checkout/BoxForCase.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/MeshRenderer.h"
#include "game/checkout/Icon.h"

namespace game {

void BoxForCase::Awake() {
  if (!meshRenderer) meshRenderer = gameObject()->GetComponent<eng::MeshRenderer>();
  if (!meshRenderer) return;
  materials = {meshRenderer->material};
  // An empty list has no index to draw, so the material then keeps its own base colour.
  if (!colors.empty())
    materials[0].baseColor =
        colors[static_cast<std::size_t>(world().random.Range(0, static_cast<int>(colors.size())))];
  meshRenderer->material = materials[0];
}

void BoxForCase::SetIcon(const std::string& sprite) {
  for (Icon* icon : icons)
    if (icon) icon->SetIcon(sprite);
}

}  // namespace game
