#pragma once
#include <string_view>

#include "engine/audio/Synth.h"

namespace content::audio {

// One loopable stereo track by its index (0, 1, 2); empty for another index.
eng::synth::Stereo MakeMusic(int index);

}  // namespace content::audio
