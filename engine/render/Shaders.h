#pragma once
// GLSL ES 3.00 sources of the renderer. Attribute locations are shared with the vertex layouts
// of GpuCache: 0 position, 1 normal, 2 uv, 3 colour; per instance 4-7 model matrix, 11 colour,
// 12 emission and flags.

namespace eng::shaders {

// Without their "#version" line: variants put defines (TEXTURED, POINT_LIGHTS, SHADOW_MODE) after
// it.
extern const char* const kLitVs;
extern const char* const kLitFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kOutlineVs;
extern const char* const kOutlineFs;
extern const char* const kQuadVs;  // texts and sprites, already in world space
extern const char* const kQuadFs;

inline constexpr int kMaxPointLights = 8;
// Lit variants are made for these numbers of point lights; a frame uses the next one up.
inline constexpr int kPointLightSteps[] = {0, 2, 4, 8};

}  // namespace eng::shaders
