/*
 * Holds the GLSL ES sources for lit meshes, depth-only drawing, the sky, outlines and textured
 * quads, as a vertex and a fragment string for each. The lit pair squares its vertex and texture
 * colours, adds up light, and takes a square root at the end; the others write their colours as
 * they get them. Mesh shaders share attribute locations (position 0, normal 1, instance matrix 4
 * to 7), so one vertex layout can feed several of them.
 */
#include "engine/render/Shaders.h"

namespace eng::shaders {

// Has no version line: that and the values of TEXTURED, SHADOW_MODE and POINT_LIGHTS must be put
// in front before compiling. iEmission.a packs two flags: 0 is lit and shadowed, 1 unlit, 2 lit
// without receiving shadows, 3 unlit without them. Dividing the normal by the squared column
// lengths turns a scale of 2 into 2 / 4 = 1/2, as an inverse transpose would, so no axis may have
// zero scale. With shadows on, sunlight travels apart in vSun so that the fragment stage can dim
// it alone. vShadowPos drops w, so uShadowMatrix must be affine and end in texture range.
const char* const kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform float uShadowStrength;
#if TEXTURED
uniform vec4 uTexST;
out vec2 vUv;
#endif
#if SHADOW_MODE > 0
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadowPos;
out vec4 vSun;  // rgb: colour times sunlight; a: how much a shadow takes of it
#endif
#if POINT_LIGHTS > 0
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vAlbedo;
#endif
out vec4 vBase;      // rgb: colour times the light worked out here; a: alpha
out vec4 vEmission;  // rgb: emission; a: 1 when unlit
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 wp = m * vec4(aPos, 1.0);
  // The inverse transpose of rotation times scale, without a matrix per instance.
  mat3 r = mat3(m);
  vec3 n = normalize(r * (aNormal / vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]))));
  // Faces are flat, so the sun and the sky light are the same all over a face: work them out
  // here and leave the per-pixel work to textures, shadows and lamps.
  bool unlit = iEmission.a == 1.0 || iEmission.a == 3.0;
  bool receives = iEmission.a < 2.0;
  vec3 color = aColor.rgb * aColor.rgb * iColor.rgb;
  vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
  vec3 sun = uSunColor * max(dot(n, uSunDir), 0.0);
#if SHADOW_MODE > 0
  vSun = unlit ? vec4(0.0) : vec4(color * sun, receives ? uShadowStrength : 0.0);
  sun = vec3(0.0);
  // Pushing the lookup out along the normal keeps lit faces free of shadow acne.
  vShadowPos = (uShadowMatrix * vec4(wp.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
  vBase = vec4(unlit ? color : color * (amb + sun), aColor.a * iColor.a);
  vEmission = vec4(iEmission.rgb, unlit ? 1.0 : 0.0);
#if TEXTURED
  vUv = aUv * uTexST.xy + uTexST.zw;
#endif
#if POINT_LIGHTS > 0
  vWorldPos = wp.xyz;
  vNormal = n;
  vAlbedo = unlit ? vec3(0.0) : color;
#endif
  gl_Position = uViewProj * wp;
}
)";

// Needs the same defines as kLitVs, or the varyings won't match. A shadow removes only the share
// in vSun.a: at 0.6, a fully shadowed pixel keeps 40% of its sunlight. Lamps fade to exactly zero
// at their range: for range 4 and distance 2, f is 1 - 4/16 = 0.75, squared to 0.5625. The
// roll-off takes 1.0 to 0.8 + 0.2 / 2 = 0.9 and approaches 1.0 for very bright input. Unlit
// colours bypass it, and emission is added after it.
const char* const kLitFs = R"(
precision highp float;
precision highp sampler2DShadow;
in vec4 vBase;
in vec4 vEmission;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if SHADOW_MODE > 0
in vec3 vShadowPos;
in vec4 vSun;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
#endif
#if POINT_LIGHTS > 0
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vAlbedo;
uniform vec4 uPointPos[POINT_LIGHTS];  // xyz, 1 / range squared
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
out vec4 oColor;

void main() {
  vec3 c = vBase.rgb;
#if SHADOW_MODE == 1
  c += vSun.rgb * (1.0 - vSun.a * (1.0 - texture(uShadowMap, vShadowPos)));
#elif SHADOW_MODE == 2
  // Four filtered compares around the point: a soft edge a few texels wide.
  vec3 p = vShadowPos;
  vec2 o = uShadowTexel * 0.75;
  float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y * 2.0), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(o.x * 2.0, -o.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y * 2.0), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-o.x * 2.0, o.y), p.z)));
  c += vSun.rgb * (1.0 - vSun.a * (1.0 - lit));
#endif
#if POINT_LIGHTS > 0
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 lamps = vec3(0.0);
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 d = uPointPos[i].xyz - vWorldPos;
    float d2 = dot(d, d);
    float f = max(1.0 - d2 * uPointPos[i].w, 0.0);
    lamps += uPointColor[i] * (max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-6)) * f * f);
  }
  c += vAlbedo * lamps;
#endif
  float alpha = vBase.a;
#if TEXTURED
  vec4 t = texture(uTex, vUv);
  c *= t.rgb * t.rgb;  // pictures are sRGB: close enough to gamma 2
  alpha *= t.a;
#endif
  // Lit colours stay as designed up to 0.8 and roll off above instead of clipping.
  vec3 over = max(c - 0.8, 0.0);
  c = mix(min(c, 0.8) + over / (1.0 + over * 5.0), c, vEmission.a) + vEmission.rgb;
  // Gamma 2 on the way out: close to sRGB and much cheaper than pow.
  oColor = vec4(sqrt(clamp(c, 0.0, 1.0)), alpha);
}
)";

// Reads only the position and the instance matrix, at the locations kLitVs uses, so the same
// instance data serves both.
const char* const kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Empty because the rasterizer writes depth by itself; there is no colour output.
const char* const kDepthFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Writing w as z puts the sky at depth 1, the far plane, so against a buffer cleared to 1 the
// depth test must accept equal values. The sun square's half side is four times the disc's
// tangent, leaving room for glow: uSunCos 0.8 gives 0.6 / 0.8 * 4 = 3. Near the vertical another
// axis replaces up, since the cross product would shrink to nothing. Ground colour is full from h
// = -1/3 down.
const char* const kSkyVs = R"(#version 300 es
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProj;  // rotation only: the dome stays around the camera
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uToSun;
uniform float uSunCos;
uniform int uSun;
out vec3 vColor;
out vec3 vDir;
void main() {
  vec3 dir = aDir;
  if (uSun == 1) {
    // A small square around the sun's direction; the fragment shader rounds it.
    vec3 side = normalize(cross(uToSun, abs(uToSun.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
    vec3 up = cross(side, uToSun);
    float r = sqrt(1.0 - uSunCos * uSunCos) / uSunCos * 4.0;
    dir = uToSun + (side * aDir.x + up * aDir.y) * r;
  }
  float h = normalize(dir).y;
  vColor = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uGround, pow(min(-h * 3.0, 1.0), 0.5));
  vDir = dir;
  gl_Position = (uViewProj * vec4(dir, 1.0)).xyww;
}
)";

const char* const kSkyFs = R"(#version 300 es
precision highp float;
precision highp int;
in vec3 vColor;
in vec3 vDir;
uniform vec3 uSunColor;
uniform vec3 uToSun;
uniform float uSunCos;
uniform int uSun;
out vec4 oColor;
void main() {
  if (uSun == 1) {
    float s = dot(normalize(vDir), uToSun);
    float disc = smoothstep(uSunCos - 0.0004, uSunCos + 0.0004, s);
    float glow = pow(max((s - 0.98) * 50.0, 0.0), 3.0) * 0.3;
    float a = max(disc, glow);
    if (a <= 0.004) discard;
    oColor = vec4(uSunColor, a);
  } else {
    oColor = vec4(vColor, 1.0);
  }
}
)";

// Clip space is 2 units across the viewport, so a width of 3 on 1200 pixels moves x by up to
// 0.005; multiplying by w cancels the later perspective divide. Width 0 draws the mesh at its true
// size. Vertices behind the camera, or whose normal points straight along the view, stay put.
const char* const kOutlineVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
  vec4 clip = uViewProj * uModel * vec4(aPos, 1.0);
  if (uWidth > 0.0 && clip.w > 0.0) {
    // Push the vertex out along its smoothed normal, measured in pixels on the screen.
    vec4 cn = uViewProj * vec4(normalize(uNormalMat * aNormal), 0.0);
    vec2 d = cn.xy;
    float l = length(d);
    if (l > 1e-6) clip.xy += d / l * (uWidth * 2.0 / uViewport) * clip.w;
  }
  gl_Position = clip;
}
)";

const char* const kOutlineFs = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// Corners arrive already in world space, so there is no model matrix.
const char* const kQuadVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// In distance field mode the texture gives only coverage, with the glyph's edge at 0.5, and the
// colour comes from the vertex. The 1e-3 floor keeps the two smoothstep edges apart where the
// field is flat, as equal edges are undefined. Nearly clear pixels are discarded so that they
// write no depth either.
const char* const kQuadFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uDistanceField;
out vec4 oColor;
void main() {
  if (uDistanceField == 1) {
    float d = texture(uTex, vUv).r;
    // The edge stays about one pixel wide at any distance.
    float w = max(fwidth(d) * 0.7, 1e-3);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    if (a <= 0.003) discard;
    oColor = vec4(vColor.rgb, vColor.a * a);
  } else {
    vec4 t = texture(uTex, vUv);
    if (t.a * vColor.a <= 0.003) discard;
    oColor = vec4(t.rgb * vColor.rgb, t.a * vColor.a);
  }
}
)";

}  // namespace eng::shaders
