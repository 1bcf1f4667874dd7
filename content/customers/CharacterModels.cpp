/*
 * Generates low-poly people, their hair, garments and hand props, and the pictures that cover
 * them. Measure turns a few choices into joint positions and radii, and the body and garment
 * makers read those derived fields, so a Build has to go through Measure first. Trunk and limbs
 * are stacks of elliptical rings that Loft joins into flat faces; Cover cuts and widens the same
 * rings, so a garment follows the skin beneath it. Smaller pieces are kit primitives appended
 * through Put. Finished meshes leave through Share as const and are built anew on each call,
 * whereas Textures makes its pictures once and keeps them.
 */
#include "content/customers/CharacterModels.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/MeshKit.h"
#include "engine/scene/Textures.h"

namespace content::people {

namespace {

using eng::Mesh;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace kit = eng::MeshKit;

constexpr float kPi = 3.14159265f;
// The limbs and the boot shaft share this count, so their corners lie at the same angles. With a
// different count the skin's corners could poke through a garment's flats.
constexpr int kSides = 8;

// The bounds are computed last, after edits made directly to the positions, such as the scaling in
// CardMesh. From here on the mesh is const and can be shared between people.
std::shared_ptr<const Mesh> Share(Mesh m) {
  m.RecalculateBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

// A flat triangle facing away from `inside`.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, const Vec3& inside) {
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // A sliver with no area has no usable normal, and dividing by its length would spread NaN into
  // the mesh, so it is dropped.
  if (len < 1e-10f) return;
  n /= len;
  // A normal pointing back at `inside` means the corners run the wrong way round. Swapping two of
  // them, with their texture coordinates, turns the face over, so callers needn't care about
  // winding.
  if (glm::dot(n, (a + b + c) / 3.f - inside) < 0.f) {
    std::swap(b, c);
    std::swap(ub, uc);
    n = -n;
  }
  // Corners are never shared between triangles: each needs its own face's normal for the
  // flat-shaded look.
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (const Vec3& p : {a, b, c}) m.positions.push_back(p);
  for (const Vec2& u : {ua, ub, uc}) m.uvs.push_back(u);
  for (int i = 0; i < 3; ++i) {
    m.normals.push_back(n);
    m.colors.push_back(Vec4(1.f));
  }
  for (std::uint32_t i = 0; i < 3; ++i) m.indices.push_back(base + i);
}

// `t` isn't clamped; At, its caller, keeps it between 0 and 1.
Section Lerp(const Section& a, const Section& b, float t) {
  return {a.y + (b.y - a.y) * t, a.rx + (b.rx - a.rx) * t, a.rz + (b.rz - a.rz) * t,
          a.cz + (b.cz - a.cz) * t};
}

// The section of `s` (bottom to top) at height y, held to its ends.
Section At(const std::vector<Section>& s, float y) {
  // Outside the rings the nearest end's size is used at the requested height, so a range that
  // overshoots gives a straight extension. The list must not be empty and must rise in y.
  if (y <= s.front().y) return {y, s.front().rx, s.front().rz, s.front().cz};
  // Reaching ring i means y lies above ring i - 1, so the divisor is positive even where two rings
  // share a height.
  for (std::size_t i = 1; i < s.size(); ++i)
    if (y <= s[i].y) return Lerp(s[i - 1], s[i], (y - s[i - 1].y) / (s[i].y - s[i - 1].y));
  return {y, s.back().rx, s.back().rz, s.back().cz};
}

void Put(Mesh& out, const Mesh& part, const Vec3& at, const Vec4& color,
         const eng::Quat& rot = eng::Identity()) {
  out.Append(part, kit::TRS(at, rot), color);
}

Vec4 Grey(float v) { return {v, v, v, 1.f}; }

}  // namespace

// Works on a copy and overwrites the derived fields; only height, female, girth and belly are
// inputs. Joint heights and limb lengths depend on height alone, while widths also follow girth.
Build Measure(Build b) {
  const float k = b.height / 1.75f;
  // The power below 1 makes limbs change less than the trunk: a girth of 1.2 widens the chest by
  // 20 percent but the arms and legs by about 12.
  const float g = b.girth, gl = std::pow(b.girth, 0.6f);
  b.k = k;
  b.ankle = 0.075f * k;
  b.shin = 0.41f * k;
  b.thigh = 0.42f * k;
  b.hipY = b.ankle + b.shin + b.thigh;
  b.waistUp = 0.11f * k;
  // Shoulders and neck are set as heights above the floor, 1.43 and 1.475 at k = 1, then made
  // relative to the spine's pivot by taking off the hips and waist. That gives 1.43 - 0.905 - 0.11
  // = 0.415 for the shoulders.
  b.shoulderUp = 1.43f * k - b.hipY - b.waistUp;
  b.neckUp = 1.475f * k - b.hipY - b.waistUp;
  b.depth = 0.1f * k * g;
  b.headR = 0.105f * k;
  if (b.female) {
    b.chestW = 0.145f * k * g;
    b.waistW = 0.118f * k * g;
    b.hipW = 0.168f * k * g;
    b.armR = 0.039f * k * gl;
    b.legR = 0.076f * k * gl;
    b.upperArm = 0.295f * k;
    b.foreArm = 0.255f * k;
    b.hand = 0.17f * k;
  } else {
    b.chestW = 0.16f * k * g;
    b.waistW = 0.138f * k * g;
    b.hipW = 0.152f * k * g;
    b.armR = 0.045f * k * gl;
    b.legR = 0.078f * k * gl;
    b.upperArm = 0.31f * k;
    b.foreArm = 0.265f * k;
    b.hand = 0.18f * k;
  }
  // The arm's centre stands its own radius plus a small gap outside the chest, so the arm hangs
  // beside it: 0.16 + 0.045 + 0.006 = 0.211 for an average man of 1.75.
  b.shoulderX = b.chestW + b.armR + 0.006f;
  // Legs sit near the outer edge of the hips, but not so close together that the thighs merge. At
  // k = 1 and girth 1 the woman's come to 0.168 - 0.0798 = 0.0882, while the man's 0.0701 falls
  // just under the floor of 0.0702, which is used.
  b.hipX = std::max(b.hipW - b.legR * 1.05f, b.legR * 0.9f);
  return b;
}

Mesh Loft(const std::vector<Section>& s, int sides, bool capBottom, bool capTop) {
  Mesh m;
  // One ring makes no surface, so the result is an empty mesh, without caps either.
  if (s.size() < 2) return m;
  auto pt = [&](const Section& r, int j) {
    // The half step puts a flat face, not a corner, straight ahead when `sides` is a multiple of
    // four: with 8, the points at 247.5 and 292.5 degrees straddle -Z. The flat then lies at about
    // 0.92 of the ring's rz.
    const float t = 2.f * kPi * (static_cast<float>(j) + 0.5f) / static_cast<float>(sides);
    return Vec3(r.rx * std::cos(t), r.y, r.cz + r.rz * std::sin(t));
  };
  // An approximation of an ellipse's perimeter, exact for a circle. It sizes the texture
  // coordinates, so cloth keeps about the same scale on a thin arm and a broad chest.
  auto perim = [](const Section& r) {
    return 2.f * kPi * std::sqrt((r.rx * r.rx + r.rz * r.rz) * 0.5f);
  };
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const Section &a = s[i], &b = s[i + 1];
    // Both rings of a band share the mean perimeter, so the texture runs straight up the side
    // instead of slanting where the body narrows.
    const float p = (perim(a) + perim(b)) * 0.5f;
    const Vec3 inside(0.f, (a.y + b.y) * 0.5f, (a.cz + b.cz) * 0.5f);
    for (int j = 0; j < sides; ++j) {
      const float u0 = p * static_cast<float>(j) / static_cast<float>(sides);
      const float u1 = p * static_cast<float>(j + 1) / static_cast<float>(sides);
      const Vec3 a0 = pt(a, j), a1 = pt(a, j + 1), b0 = pt(b, j), b1 = pt(b, j + 1);
      const Vec2 ua0{u0, -a.y}, ua1{u1, -a.y}, ub0{u0, -b.y}, ub1{u1, -b.y};
      Tri(m, a0, a1, b1, ua0, ua1, ub1, inside);
      Tri(m, a0, b1, b0, ua0, ub1, ub0, inside);
    }
  }
  auto cap = [&](const Section& r, float outward) {
    const Vec3 c(0.f, r.y, r.cz);
    // The reference point lies one unit behind the cap: for the bottom, with outward -1, it is
    // above the ring, so Tri turns the fan to face down.
    const Vec3 inside = c - Vec3(0.f, outward, 0.f);
    for (int j = 0; j < sides; ++j) {
      const Vec3 p0 = pt(r, j), p1 = pt(r, j + 1);
      Tri(m, c, p0, p1, {c.x, c.z}, {p0.x, p0.z}, {p1.x, p1.z}, inside);
    }
  };
  if (capBottom) cap(s.front(), -1.f);
  if (capTop) cap(s.back(), 1.f);
  return m;
}

std::vector<Section> Cover(const std::vector<Section>& skin, float yMin, float yMax, float pad) {
  std::vector<Section> out;
  out.push_back(At(skin, yMin));
  // The cut heights get rings of their own from At, so a skin ring within 1e-4 of either is left
  // out; it would only add a nearly flat band.
  for (const Section& s : skin)
    if (s.y > yMin + 1e-4f && s.y < yMax - 1e-4f) out.push_back(s);
  out.push_back(At(skin, yMax));
  // The pad widens the rings but leaves their heights and centres alone, so the hem stays exactly
  // at yMin and yMax.
  for (Section& s : out) {
    s.rx += pad;
    s.rz += pad;
  }
  return out;
}

// Rings must be listed from bottom to top, since At searches them in that order. Segments run a
// little past their joints, so that neighbours overlap and no gap opens when a joint bends.
std::vector<Section> SkinSections(const Build& b, Segment seg) {
  const float k = b.k, d = b.depth;
  switch (seg) {
    case Segment::Pelvis:
      // The top ring reaches 0.012 above the spine's pivot, while the torso starts 0.03 below it
      // with the same width, depth and offset, so the two overlap at the waist.
      return {{-0.1f * k, b.hipW * 0.62f, d * 0.75f},
              {-0.02f * k, b.hipW, d},
              {b.waistUp + 0.012f, b.waistW, d * 0.92f + b.belly * 0.5f, -b.belly * 0.3f}};
    case Segment::Torso: {
      // Depth is added together with a shift toward -Z, so the shape grows mostly forward. At the
      // belly's ring a belly of 0.05 adds 0.05 + 0.03 = 0.08 in front and only 0.02 behind; the
      // bust works alike.
      const float bust = b.female ? 0.022f * k : 0.f;
      return {{-0.03f, b.waistW, d * 0.92f + b.belly * 0.5f, -b.belly * 0.3f},
              {0.13f * k, b.waistW * 1.04f + b.belly * 0.3f, d + b.belly, -b.belly * 0.6f},
              {0.27f * k, b.chestW, d * 1.02f + bust, -bust * 0.7f},
              {b.shoulderUp - 0.01f * k, b.chestW + b.armR * 1.5f, d * 0.88f},
              {b.shoulderUp + 0.03f * k, b.chestW + b.armR * 0.9f, d * 0.72f},
              {b.shoulderUp + 0.06f * k, b.chestW * 0.48f, d * 0.5f}};
    }
    case Segment::UpperArm:
      return {{-b.upperArm, b.armR * 0.82f, b.armR * 0.82f},
              {-b.upperArm * 0.5f, b.armR, b.armR},
              {0.f, b.armR * 1.02f, b.armR * 1.02f}};
    case Segment::ForeArm:
      return {{-b.foreArm, b.armR * 0.6f, b.armR * 0.5f},
              {-b.foreArm * 0.3f, b.armR * 0.86f, b.armR * 0.82f},
              {0.012f * k, b.armR * 0.82f, b.armR * 0.8f}};
    case Segment::Thigh:
      return {{-b.thigh, b.legR * 0.64f, b.legR * 0.66f},
              {-0.15f * k, b.legR, b.legR * 1.02f},
              {0.05f * k, b.legR * 1.04f, b.legR * 1.06f}};
    case Segment::Shin:
      // The middle ring is moved toward +Z, which is backward, to give the calf its bulge. The
      // lowest ring ends 0.01 k above the ankle joint, and BootShaftMesh starts at that same
      // height.
      return {{-b.shin + 0.01f * k, b.legR * 0.42f, b.legR * 0.44f},
              {-0.13f * k, b.legR * 0.72f, b.legR * 0.74f, 0.008f * k},
              {0.02f * k, b.legR * 0.66f, b.legR * 0.68f}};
  }
  // Reached only by a value outside the enum; Loft turns the empty list into an empty mesh.
  return {};
}

BodyMeshes MakeBody(const Build& b) {
  const float k = b.k;
  BodyMeshes out;
  // The pelvis is open at the top and the torso at the bottom, since those ends are hidden inside
  // each other. Limb pieces are closed at both ends, which can show when a joint bends.
  out.pelvis = Share(Loft(SkinSections(b, Segment::Pelvis), kSides, true, false));
  out.torso = Share(Loft(SkinSections(b, Segment::Torso), kSides, false, true));
  out.upperArm = Share(Loft(SkinSections(b, Segment::UpperArm), kSides, true, true));
  out.foreArm = Share(Loft(SkinSections(b, Segment::ForeArm), kSides, true, true));
  out.thigh = Share(Loft(SkinSections(b, Segment::Thigh), kSides, true, true));
  out.shin = Share(Loft(SkinSections(b, Segment::Shin), kSides, true, true));

  // The hand hangs with its palm toward the thigh: thin across X, wide along Z; the thumb in
  // front. `inner` is the side toward the body.
  auto hand = [&](float inner) {
    Mesh h;
    const float palm = b.hand * 0.55f, fingers = b.hand * 0.45f;
    const float w = b.armR * 2.1f, t = b.armR * 0.8f;
    Put(h, kit::BevelBox({t, palm, w}, t * 0.3f), {0.f, -palm * 0.5f, 0.f}, Vec4(1.f));
    Put(h, kit::BevelBox({t * 0.8f, fingers, w * 0.9f}, t * 0.25f),
        {inner * t * 0.1f, -palm - fingers * 0.45f, 0.f}, Vec4(1.f), eng::EulerDeg(0.f, 0.f, 0.f));
    Put(h, kit::BevelBox({t * 0.7f, palm * 0.75f, w * 0.32f}, t * 0.2f),
        {inner * t * 0.45f, -palm * 0.6f, -w * 0.5f}, Vec4(1.f), eng::EulerDeg(18.f, 0.f, 0.f));
    return Share(std::move(h));
  };
  // The left hand hangs on the -X side, so its inner side is +X; the right hand is the mirror
  // image.
  out.handL = hand(1.f);
  out.handR = hand(-1.f);

  // Head: neck, a slightly long skull, nose and ears; the face features are another mesh.
  const float rx = 0.088f * k, ry = 0.121f * k, rz = 0.105f * k;  // the skull's half-sizes
  // The middle of the skull above the neck's base, 0.168 at k = 1. HairMesh repeats this and the
  // half-sizes, so a change here must be made there too or the hair won't fit.
  const float hc = 0.047f * k + ry;
  Mesh head;
  Put(head, kit::Cylinder(0.048f * k * std::pow(b.girth, 0.5f), 0.1f * k, kSides),
      {0.f, 0.03f * k, 0.004f * k}, Vec4(1.f));
  // The skull as a loft, so that the cheeks and chin face forward and are lit like the brow.
  const std::vector<Section> skull{{hc - ry, rx * 0.42f, rz * 0.5f, -rz * 0.22f},
                                   {hc - ry * 0.62f, rx * 0.8f, rz * 0.84f, -rz * 0.08f},
                                   {hc - ry * 0.1f, rx, rz},
                                   {hc + ry * 0.45f, rx * 0.97f, rz * 0.99f},
                                   {hc + ry * 0.8f, rx * 0.72f, rz * 0.74f},
                                   {hc + ry * 0.96f, rx * 0.3f, rz * 0.32f}};
  head.Append(Loft(skull, 12, true, true));
  Put(head, kit::BevelBox({0.022f * k, 0.04f * k, 0.03f * k}, 0.006f * k),
      {0.f, hc - 0.022f * k, -rz * 0.98f}, Vec4(1.f), eng::EulerDeg(-12.f, 0.f, 0.f));
  for (float side : {-1.f, 1.f})
    Put(head, kit::BevelBox({0.018f * k, 0.045f * k, 0.028f * k}, 0.006f * k),
        {side * rx * 0.97f, hc - 0.006f * k, 0.008f * k}, Vec4(1.f));
  out.head = Share(std::move(head));

  // The face as small boxes set just proud of the skull's front.
  auto front = [&](float x, float y) {
    // Solves the skull's ellipsoid for its front surface, with x and y measured from the skull's
    // middle. At k = 1 an eye at (0.033, 0.014) gives q of about 0.846 and z of about -0.097. The
    // floor of 0.05 keeps the root real for points outside the outline.
    const float q = 1.f - (x * x) / (rx * rx) - (y * y) / (ry * ry);
    return -rz * std::sqrt(std::max(q, 0.05f));
  };
  Mesh face;
  const Vec4 white{0.96f, 0.95f, 0.92f, 1.f}, pupil{0.1f, 0.07f, 0.05f, 1.f};
  const Vec4 brow = b.female ? Vec4{0.28f, 0.18f, 0.12f, 1.f} : Vec4{0.2f, 0.13f, 0.09f, 1.f};
  const Vec4 lips{0.6f, 0.27f, 0.25f, 1.f};
  for (float side : {-1.f, 1.f}) {
    const float ex = side * 0.033f * k, ey = 0.014f * k;
    const float yaw = side * 16.f;  // the eyes follow the skull's curve
    Put(face, kit::Box({0.026f * k, 0.014f * k, 0.006f * k}), {ex, hc + ey, front(ex, ey)}, white,
        eng::EulerDeg(0.f, -yaw, 0.f));
    // The pupil is as deep as the white, so it is set 0.0025 k further forward to show in front of
    // it, and slightly toward the nose.
    Put(face, kit::Box({0.012f * k, 0.013f * k, 0.006f * k}),
        {ex - side * 0.001f * k, hc + ey, front(ex, ey) - 0.0025f * k}, pupil,
        eng::EulerDeg(0.f, -yaw, 0.f));
    const float by = 0.036f * k;
    Put(face, kit::Box({0.032f * k, 0.008f * k, 0.007f * k}),
        {side * 0.034f * k, hc + by, front(side * 0.034f * k, by) - 0.001f * k}, brow,
        eng::EulerDeg(0.f, -yaw, side * -7.f));
  }
  const float my = -0.058f * k;
  Put(face, kit::Box({0.036f * k, 0.008f * k, 0.007f * k}), {0.f, hc + my, front(0.f, my) * 0.93f},
      lips);
  out.face = Share(std::move(face));
  return out;
}

std::shared_ptr<const Mesh> HairMesh(const Build& b, Hair h) {
  const float k = b.k;
  const float rx = 0.088f * k, ry = 0.121f * k, rz = 0.105f * k;  // the skull's half-sizes
  const float hc = 0.047f * k + ry;
  Mesh m;
  // A dome over the skull, cut along a plane that rises toward the front: the hairline sits at
  // `front` on the forehead and `back` at the nape (in skull half-heights from its middle).
  auto dome = [&](float grow, float front, float back) {
    // Radius and height pairs as fractions of the skull's half-sizes, from below the ears to the
    // crown. The loop below stretches them to the skull, and `grow` lifts the hair off the skin.
    const std::vector<Vec2> prof{{0.8f, -0.75f}, {0.97f, -0.4f}, {1.04f, 0.f},   {1.02f, 0.35f},
                                 {0.9f, 0.65f},  {0.6f, 0.9f},   {0.25f, 1.03f}, {0.f, 1.07f}};
    Mesh d = kit::Lathe(prof, 12, false, false);
    // The cut height is `front` at the forehead, `back` at the nape and their mean at the ears.
    // For short hair, 0.42 and -0.55 give a mid of -0.065 and a slope of 0.485.
    const float mid = (front + back) * 0.5f, slope = (front - back) * 0.5f;
    for (Vec3& p : d.positions) {
      p = Vec3(p.x * rx * grow, hc + p.y * ry * grow, p.z * rz * grow);
      // Points below the cut are raised onto it rather than removed, so the triangles stay intact
      // and gather at the hairline. The clamp is needed because the grown dome reaches beyond rz.
      p.y = std::max(p.y, hc + ry * (mid + slope * std::clamp(-p.z / rz, -1.f, 1.f)));
    }
    m.Append(d);
  };
  auto box = [&](const Vec3& size, const Vec3& at, float pitch = 0.f) {
    Put(m, kit::BevelBox(size, std::min(size.x, size.z) * 0.3f), at, Vec4(1.f),
        eng::EulerDeg(pitch, 0.f, 0.f));
  };
  switch (h) {
    case Hair::Short:
      dome(1.09f, 0.42f, -0.55f);
      break;
    case Hair::Crop:
      dome(1.05f, 0.5f, -0.35f);
      break;
    case Hair::Fringe:  // receding: only the back and sides
      dome(1.07f, 0.8f, -0.35f);
      break;
    case Hair::Long:
      dome(1.1f, 0.4f, -0.6f);
      box({rx * 1.9f, 0.27f * k, 0.05f * k}, {0.f, hc - 0.1f * k, rz * 0.72f}, -6.f);
      for (float s : {-1.f, 1.f})
        box({0.03f * k, 0.2f * k, rz * 1.1f}, {s * rx * 1.0f, hc - 0.055f * k, 0.018f * k});
      break;
    case Hair::Bob:
      dome(1.12f, 0.36f, -0.7f);
      box({rx * 2.05f, 0.15f * k, 0.055f * k}, {0.f, hc - 0.05f * k, rz * 0.78f});
      for (float s : {-1.f, 1.f})
        box({0.035f * k, 0.15f * k, rz * 1.25f}, {s * rx * 1.02f, hc - 0.04f * k, 0.012f * k});
      break;
    case Hair::Bun:
      dome(1.07f, 0.45f, -0.5f);
      Put(m, kit::Sphere(0.045f * k, 10, 6), {0.f, hc + 0.08f * k, rz * 0.95f}, Vec4(1.f));
      break;
    case Hair::Ponytail:
      dome(1.08f, 0.45f, -0.5f);
      Put(m, kit::Capsule(0.026f * k, 0.22f * k, 8, 2), {0.f, hc - 0.06f * k, rz * 1.12f},
          Vec4(1.f), eng::EulerDeg(-14.f, 0.f, 0.f));
      break;
    case Hair::Cap: {
      dome(1.12f, 0.3f, -0.35f);
      Put(m, kit::BevelBox({rx * 1.7f, 0.012f * k, 0.09f * k}, 0.005f * k),
          {0.f, hc + 0.025f * k, -rz * 1.2f}, Vec4(1.f), eng::EulerDeg(-8.f, 0.f, 0.f));
      // The button's grey makes it a shade darker than the rest of the cap under the same tint.
      Put(m, kit::Sphere(0.012f * k, 6, 4), {0.f, hc + ry * 1.12f, 0.f}, Grey(0.8f));
      break;
    }
  }
  return Share(std::move(m));
}

std::shared_ptr<const Mesh> ShoeMesh(const Build& b, Shoe s) {
  const float k = b.k;
  // In the ankle joint's frame, with the floor at -b.ankle. The forward shift puts the heel at
  // +0.065 k and the toe at -0.195 k.
  const float w = b.legR * 1.3f, len = 0.26f * k, z = -0.065f * k;
  const float hgt = s == Shoe::Boot ? b.ankle * 1.9f : b.ankle * 1.25f;
  Mesh m;
  // The upper starts 0.012 k above the floor and the sole is at least 0.018 k high, so they
  // overlap and no gap shows between them.
  Put(m, kit::BevelBox({w, hgt, len}, std::min(w, hgt) * 0.35f),
      {0.f, -b.ankle + hgt * 0.5f + 0.012f * k, z}, Vec4(1.f));
  // The sole, darker (or lighter on a trainer) and a little wider.
  const float soleH = (s == Shoe::Sneaker ? 0.028f : 0.018f) * k;
  Put(m, kit::BevelBox({w + 0.008f * k, soleH, len + 0.01f * k}, soleH * 0.3f),
      {0.f, -b.ankle + soleH * 0.5f, z}, s == Shoe::Sneaker ? Grey(1.f) : Grey(0.3f));
  if (s == Shoe::Sneaker)  // the side stripe
    Put(m, kit::Box({w + 0.004f * k, 0.012f * k, len * 0.45f}),
        {0.f, -b.ankle + 0.045f * k, z + 0.01f * k}, Grey(0.55f));
  return Share(std::move(m));
}

std::shared_ptr<const Mesh> BootShaftMesh(const Build& b) {
  const auto shin = SkinSections(b, Segment::Shin);
  // Only the top is capped, which closes the gap between the boot's rim and the leg. At k = 1 the
  // cut runs from -0.40 to -0.21, between two of the shin's rings, so the shaft has just two.
  return Share(Loft(Cover(shin, -b.shin + 0.01f * b.k, -b.shin + 0.2f * b.k, 0.012f * b.k), kSides,
                    false, true));
}

std::shared_ptr<const Mesh> SkirtMesh(const Build& b) {
  const float k = b.k, d = b.depth;
  // Heights are measured from the hip joints, as for the pelvis. The hem flares to 1.32 times the
  // hips' width and 2.1 times the body's depth, leaving room for the thighs, and the bottom stays
  // open.
  const std::vector<Section> s{{-0.32f * k, b.hipW * 1.32f, d * 2.1f},
                               {-0.03f * k, b.hipW + 0.02f * k, d + 0.02f * k},
                               // The waistband stays under the hem of what is worn above.
                               {b.waistUp - 0.03f * k, b.waistW * 1.05f + 0.012f * k,
                                d * 0.94f + b.belly * 0.45f + 0.012f * k, -b.belly * 0.3f}};
  return Share(Loft(s, 10, false, true));
}

std::shared_ptr<const Mesh> CollarMesh(const Build& b) {
  const float k = b.k, top = b.shoulderUp + 0.06f * k;
  // In the torso's frame. The band starts 0.015 k below the torso's top ring and is wider than it,
  // so the lower edge wraps the neckline; both ends are open for the neck.
  const std::vector<Section> s{{top - 0.015f * k, b.chestW * 0.58f, b.depth * 0.68f},
                               {top + 0.03f * k, b.chestW * 0.5f, b.depth * 0.6f}};
  return Share(Loft(s, kSides, false, false));
}

std::shared_ptr<const Mesh> BagMesh() {
  Mesh m;
  const Vec4 kraft{0.78f, 0.6f, 0.4f, 1.f}, band{0.16f, 0.42f, 0.34f, 1.f};
  const float top = -0.07f;
  Put(m, kit::Box({0.11f, 0.3f, 0.27f}), {0.f, top - 0.15f, 0.f}, kraft);
  // Larger than the bag by 0.004 in width and depth, so the band stands 0.002 proud on each side.
  Put(m, kit::Box({0.114f, 0.06f, 0.274f}), {0.f, top - 0.12f, 0.f}, band);
  // Two handles meeting in the hand.
  for (float z : {-1.f, 1.f})
    Put(m, kit::Box({0.012f, 0.09f, 0.012f}), {0.f, top + 0.035f, z * 0.05f}, Grey(0.25f),
        eng::EulerDeg(z * 35.f, 0.f, 0.f));
  return Share(std::move(m));
}

std::shared_ptr<const Mesh> CardMesh() {
  // In the hand's frame: the face across Y, so that it faces forward when the arm is raised.
  Mesh m;
  Put(m, kit::BevelBox({0.086f, 0.004f, 0.054f}, 0.0018f), Vec3(0.f), {0.15f, 0.34f, 0.72f, 1.f});
  // The stripe and the chip are each slightly thicker than the card, so they show on both faces
  // without sharing a plane with it.
  Put(m, kit::Box({0.084f, 0.0046f, 0.01f}), {0.f, 0.f, 0.014f}, {0.1f, 0.18f, 0.45f, 1.f});
  Put(m, kit::Box({0.013f, 0.0048f, 0.01f}), {-0.024f, 0.f, -0.008f}, {0.9f, 0.75f, 0.3f, 1.f});
  // A little larger than life, so that the checkout view shows it plainly.
  for (Vec3& p : m.positions) p *= 1.2f;
  return Share(std::move(m));
}

std::shared_ptr<const Mesh> NoteMesh() {
  // Pivot at its lower edge, where the fingers hold it.
  Mesh m;
  // Before scaling the note spans z -0.065 to 0.005, so the pivot lies just inside its edge and
  // the rest extends forward. The two patches are thicker than the paper so that they show on both
  // faces.
  Put(m, kit::Box({0.14f, 0.0015f, 0.07f}), {0.f, 0.f, -0.03f}, {0.55f, 0.75f, 0.5f, 1.f});
  Put(m, kit::Box({0.05f, 0.0022f, 0.04f}), {0.03f, 0.f, -0.03f}, {0.4f, 0.6f, 0.38f, 1.f});
  Put(m, kit::Box({0.02f, 0.0024f, 0.02f}), {-0.04f, 0.f, -0.03f}, {0.85f, 0.88f, 0.75f, 1.f});
  // A little larger than life, so that the checkout view shows it plainly.
  for (Vec3& p : m.positions) p *= 1.2f;
  return Share(std::move(m));
}

const Cloth& Textures() {
  // Built on the first call and kept until the program ends, so references to the result stay
  // valid. The seeds are constants, which gives the same pictures on each run.
  static const Cloth cloth = [] {
    namespace tx = eng::Textures;
    auto share = [](eng::Picture p) { return std::make_shared<const eng::Picture>(std::move(p)); };
    Cloth c;
    c.plain = share(tx::Noise(64, Grey(0.92f), 0.03f, 4, 11));
    c.fabric = share(tx::Fabric(64, Grey(0.9f), 16, 12));
    c.stripes = share(tx::Stripes(64, Grey(0.95f), Grey(0.45f), 3, false));
    c.checks = share(tx::Checks(64, Grey(0.95f), Grey(0.55f), 4));
    c.leather = share(tx::Noise(64, Grey(0.88f), 0.07f, 6, 13));
    c.hair = share(tx::Stripes(64, Grey(0.95f), Grey(0.8f), 12, true));
    // Denim: a diagonal twill over a little noise.
    eng::Picture denim = tx::Noise(64, Grey(0.86f), 0.05f, 8, 14);
    // Darkens two of every four diagonals by 18 percent and leaves alpha alone. The period of 4
    // divides 64, so the weave meets itself where the picture repeats.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if ((x + y) % 4 < 2)
          for (int ch = 0; ch < 3; ++ch)
            denim.at(x, y)[ch] = static_cast<std::uint8_t>(denim.at(x, y)[ch] * 0.82f);
    c.denim = share(std::move(denim));
    // Knit: vertical ribs with a small chevron.
    eng::Picture knit(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Across a rib the row offset runs 0, 1, 2, 3, 3, 2, 1, 0, which bends the darker line
        // into a chevron. Brightness rises from 0.78 at the rib's edge to 0.92 at column 4.
        // Periods of 8 and 4 both divide 64, so the picture tiles.
        const int col = x % 8, row = (y + (col < 4 ? col : 7 - col)) % 4;
        const float v = 0.78f + 0.14f * std::sin(static_cast<float>(col) / 8.f * kPi) +
                        (row == 0 ? -0.06f : 0.f);
        std::uint8_t* p = knit.at(x, y);
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f);
        p[3] = 255;
      }
    c.knit = share(std::move(knit));
    const Vec4 tones[] = {{0.97f, 0.82f, 0.72f, 1.f}, {0.92f, 0.73f, 0.6f, 1.f},
                          {0.82f, 0.62f, 0.47f, 1.f}, {0.72f, 0.53f, 0.38f, 1.f},
                          {0.56f, 0.39f, 0.27f, 1.f}, {0.4f, 0.27f, 0.19f, 1.f}};
    std::uint32_t seed = 20;
    // Each tone gets its own seed, 20 to 25, so the grain differs between skins. The order of
    // `tones` becomes the index into `skins`.
    for (const Vec4& t : tones) c.skins.push_back(share(tx::Noise(32, t, 0.02f, 4, seed++)));
    return c;
  }();
  return cloth;
}

}  // namespace content::people
