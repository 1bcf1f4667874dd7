#pragma once
#include <functional>

#include "engine/core/Picture.h"
#include "engine/core/Registry.h"

namespace content {

// Paints a picture from a colour function of the position in [0,1]², with 4x4 samples per
// pixel for smooth edges. The function returns premultiplied-free RGBA in 0..1.
eng::Picture Paint(int size, const std::function<eng::Vec4(eng::Vec2)>& shade);

// The interface's icons, as "Sprites/<name>" pictures.
void RegisterSprites(eng::Registry& registry);

}  // namespace content
