#pragma once
#include <memory>
#include <string>

namespace eng {
class AudioClip;
}

namespace content::audio {

// One loopable stereo track by its index (0, 1, 2); nullptr for another index.
std::shared_ptr<eng::AudioClip> MakeMusic(int index, std::string name);

}  // namespace content::audio
