#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class AudioClip;
class World;
}  // namespace eng

namespace content {

// Short effects, registered as "Audio/<name>".
inline constexpr std::array<std::string_view, 14> kEffectSounds = {
    "click",   "keyBeep",  "accept", "error", "cash",         "note",    "coin",
    "boxOpen", "boxClose", "throw",  "place", "notification", "remover", "doorBell"};
// Music tracks, registered as "Audio/<name>"; each loops seamlessly.
inline constexpr std::array<std::string_view, 3> kMusicTracks = {"Music/track1", "Music/track2",
                                                                 "Music/track3"};
inline constexpr std::string_view kAudioFolder = "Audio/";
inline constexpr std::string_view kMusicFolder = "Audio/Music";

std::string GameSoundPath(std::string_view name);  // "Audio/<name>"

// Synthesizes one sound by name (an effect or a music track); nullptr for an unknown name.
// The same name always gives the same samples.
std::shared_ptr<eng::AudioClip> MakeGameSound(std::string_view name);

// Synthesizes every effect (and, unless told otherwise, every track) and registers each in the
// world's registry. A silent run leaves the music out: it is the slow part to make.
void RegisterGameSounds(eng::World& world, bool withMusic = true);

}  // namespace content
