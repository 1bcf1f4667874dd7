#include "content/ui/AimPoint.h"

#include <memory>

#include "content/Sprites.h"
#include "content/ui/UiKit.h"
#include "game/ui/AimPoint.h"

namespace content {

void RegisterAimPointSprite(eng::Registry& registry) {
  auto dot = [](eng::Vec2 p) -> eng::Vec4 {
    const float r = glm::length(p - eng::Vec2(0.5f));
    if (r > 0.46f) return eng::Vec4(0.f);
    if (r > 0.27f) return {0.07f, 0.09f, 0.12f, 0.62f};  // the ring: seen on light surfaces
    return {1.f, 0.98f, 0.94f, 0.96f};                   // the dot: seen on dark ones
  };
  registry.AddAsset<eng::Picture>("Sprites/aimPoint",
                                  std::make_shared<eng::Picture>(Paint(64, dot)));
}

game::AimPoint* BuildAimPoint(eng::GameObject* hud,
                              const std::vector<eng::GameObject*>& coveringPanels) {
  // The size is set every frame in pixels; this is only where it starts.
  auto* img = ui::Icon(hud, {.name = "AimPoint", .size = {28, 28}, .sprite = "aimPoint"});
  auto* aim = hud->AddComponent<game::AimPoint>();
  aim->mark = img->gameObject();
  for (eng::GameObject* p : coveringPanels)
    if (p) aim->coveringPanels.push_back(p);
  return aim;
}

}  // namespace content
