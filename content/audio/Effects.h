#pragma once
#include <string_view>

#include "engine/audio/Synth.h"

namespace content::audio {

// The samples of one effect (mono); empty for an unknown name.
eng::synth::Buffer MakeEffect(std::string_view name);

}  // namespace content::audio
