/*
 * Creates the save folder in Awake, before Start adds the files, and loads the game scene on
 * request.
 */
#include "game/core/Loading.h"

#include "engine/core/World.h"
#include "game/data/SaveSystem.h"

namespace game {

void Loading::Awake() { SaveSystem::CreateFolder(); }

void Loading::Start() {
  for (JsonFileNames f : kJsonFileNames) SaveSystem::CreateEmptyFile(f);
}

void Loading::OpenScene() { world().LoadScene(kGameScene); }

}  // namespace game
