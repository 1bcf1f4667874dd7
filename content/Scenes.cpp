/*
 * Loads the configuration, fills the world's registry with assets, then registers the two scenes
 * by number. The first failing step ends the call, so no scene is registered unless the checks
 * before it passed; assets added by earlier steps are not taken back.
 */
#include "content/Scenes.h"

#include <memory>

#include "content/Sprites.h"
#include "content/audio/GameSounds.h"
#include "content/catalogue/CatalogueAssets.h"
#include "content/pointing/OutlineAsset.h"
#include "content/scenes/GameScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/SceneConfig.h"
#include "content/ui/AimPoint.h"
#include "engine/core/World.h"

namespace content {

bool RegisterScenes(eng::World& world, std::string* error, bool withMusic) {
  // Shared because both scene builders capture it and may run after this call has returned.
  auto config = std::make_shared<SceneConfig>();
  if (!LoadSceneConfig(*config, error)) return false;
  if (!RegisterOutlineAsset(world, error)) return false;
  world.registry.AddAsset<game::UIScalerSO>(game::UIScalerSO::kPath,
                                            std::make_shared<game::UIScalerSO>(config->scaler));
  RegisterSprites(world.registry);
  RegisterAimPointSprite(world.registry);
  RegisterGameSounds(world, withMusic);
  // After the sounds: product templates carry the "place" clip.
  if (!RegisterCatalogueAssets(world, nullptr, error)) return false;
  world.RegisterScene(kLoadingScene, "Loading",
                      [config](eng::World& w, eng::Scene&) { BuildLoadingScene(w, *config); });
  world.RegisterScene(kGameScene, "Game",
                      [config](eng::World& w, eng::Scene&) { BuildGameScene(w, *config); });
  return true;
}

}  // namespace content
