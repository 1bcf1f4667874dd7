/*
 * Declares the game scene's builder; both parameters are references, so forward declarations
 * suffice.
 */
#pragma once

namespace eng {
class World;
}

namespace content {
struct SceneConfig;
void BuildGameScene(eng::World& world, const SceneConfig& config);
}  // namespace content
