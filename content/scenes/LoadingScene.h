#pragma once

namespace eng {
class World;
class Scene;
}  // namespace eng

namespace content {
struct SceneConfig;
void BuildLoadingScene(eng::World& world, const SceneConfig& config);
}  // namespace content
