/*
 * Dresses a character by choosing garments and textures at random and copying one material to all
 * the renderers of a piece. CharacterDress picks an outfit, which activates its four zones; each
 * zone picks pieces, and each piece sets its look before it is shown. Body and MaterialColor
 * texture their models separately.
 */
#include "game/customers/CharacterDress.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/MeshRenderer.h"

namespace game {

namespace {

eng::Random& Dice() { return eng::World::current()->random; }

}  // namespace

void Dress::Active(const eng::Vec4& color, const std::shared_ptr<const eng::Picture>& texture) {
  if (!myRenderer) return;
  eng::Material& m = myRenderer->material;
  m.baseColor = color;
  // No texture keeps the picture the material already has; only the colour changes.
  if (texture) {
    m.picture = texture;
    m.texture.clear();
  }
  // Copied after the changes above, so the copy and the parts get the finished look.
  if (myCopy) {
    myCopy->material = m;
    myCopy->gameObject()->SetActive(true);
  }
  for (auto& part : parts) {
    if (!part) continue;
    part->material = m;
    part->gameObject()->SetActive(true);
  }
  myRenderer->gameObject()->SetActive(true);
}

void DressValue::Active() {
  if (dress.empty()) return;
  if (!isDressDouble) {
    SetDress(color, Dice().Range(0, static_cast<int>(dress.size())));
    return;
  }
  // Every piece is shown, each with its own texture draw, so they may differ.
  for (int k = 0; k < static_cast<int>(dress.size()); ++k) SetDress(color, k);
}

void DressValue::SetDress(const eng::Vec4& c, int dressId) {
  if (dressId < 0 || dressId >= static_cast<int>(dress.size())) return;
  std::shared_ptr<const eng::Picture> t;
  if (!texture.empty()) t = texture[Dice().Range(0, static_cast<int>(texture.size()))];
  dress[dressId].Active(c, t);
}

void Combine::Active() {
  hair.Active();
  up.Active();
  down.Active();
  feet.Active();
}

void CharacterDress::SetCombine(int id) {
  if (combines.empty()) return;
  const int n = static_cast<int>(combines.size());
  combines[id >= 0 && id < n ? id : Dice().Range(0, n)].Active();
}

// Draws again at each enabling, so a character switched off and on may change skin.
void Body::OnEnable() {
  if (!myRenderer || textures.empty()) return;
  myRenderer->material.picture = textures[Dice().Range(0, static_cast<int>(textures.size()))];
  myRenderer->material.texture.clear();
  if (myCopy) myCopy->material = myRenderer->material;
  for (auto& part : parts)
    if (part) part->material = myRenderer->material;
}

void MaterialColor::Awake() {
  if (!myRenderer) myRenderer = gameObject()->GetComponent<eng::MeshRenderer>();
  if (!myRenderer || !texture2D) return;
  myRenderer->material.picture = texture2D;
  myRenderer->material.texture.clear();
}

}  // namespace game
