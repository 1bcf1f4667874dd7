/*
 * Builds the audio objects in dependency order: the two sources, then the manager that receives
 * the music source and tracks, then the mixers.
 */
#include "content/audio/AudioSetup.h"

#include <string>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/AudioManager.h"

namespace content {

game::AudioManager* CreateAudioManager(eng::World& world, eng::GameObject* parent) {
  eng::World::ConstructionScope scope(world);
  eng::GameObject* root = world.CreateObject("AudioManager", parent);
  auto* effects = root->AddComponent<eng::AudioSource>();
  effects->ignoreTimeScale = true;
  auto* music = world.CreateObject("Music", root)->AddComponent<eng::AudioSource>();

  // The manager shares its object with the effects source, which is added before it.
  auto* manager = root->AddComponent<game::AudioManager>();
  manager->musicClipList = world.registry.AssetsIn<eng::AudioClip>(std::string(kMusicFolder));
  manager->musicSource = music;
  if (auto* audio = world.service<eng::AudioSystem>()) {
    manager->soundMixer = audio->mixer(eng::AudioSystem::kEffectsMixer);
    manager->musicMixer = audio->mixer(eng::AudioSystem::kMusicMixer);
  }
  // The sources take their mixers from the manager, so this must follow the block that sets them.
  effects->mixer = manager->soundMixer;
  music->mixer = manager->musicMixer;
  return manager;
}

}  // namespace content
