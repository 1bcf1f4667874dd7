#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng
namespace game {
class AudioManager;
}

namespace content {

// The scene's audio manager: an "AudioManager" object holding the effects source, with a
// "Music" child holding the music source; the tracks are the registry's "Audio/Music" clips in
// path order; music goes through the AudioSystem's "Music" mixer and effects through
// "Effects" (no mixers when the world has no AudioSystem). Effects run on real time so that
// buttons on the pause panel are heard.
game::AudioManager* CreateAudioManager(eng::World& world, eng::GameObject* parent = nullptr);

}  // namespace content
