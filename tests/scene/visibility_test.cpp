// What the renderer leaves out because walls or a rack's back hide it: never anything that a
// ray from the camera could reach.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/core/World.h"
#include "engine/scene/Enclosure.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"

namespace {

using eng::Vec3;

// A building 10 x 8 with walls 0.2 thick and a flat roof; the front wall (z = 0) has a door
// and a window, as the shop has.
struct Building {
  eng::World world;
  eng::Enclosure* enclosure = nullptr;
  struct Hole {
    float x0, x1, y0, y1;
  };
  std::vector<Hole> holes{{-0.8f, 0.8f, 0.f, 2.2f}, {1.4f, 4.2f, 0.45f, 2.85f}};

  Building() {
    eng::GameObject* g = world.CreateObject("Walls");
    enclosure = g->AddComponent<eng::Enclosure>();
    enclosure->outer.Encapsulate(Vec3(-5.1f, -0.2f, -8.1f));
    enclosure->outer.Encapsulate(Vec3(5.1f, 3.5f, 0.1f));
    enclosure->inner.Encapsulate(Vec3(-4.9f, 0.f, -7.9f));
    enclosure->inner.Encapsulate(Vec3(4.9f, 3.2f, -0.1f));
    for (const Hole& h : holes)
      enclosure->openings.push_back({{(h.x0 + h.x1) * 0.5f, (h.y0 + h.y1) * 0.5f, 0.f},
                                     {(h.x1 - h.x0) * 0.5f, 0.f, 0.f},
                                     {0.f, (h.y1 - h.y0) * 0.5f, 0.f}});
  }

  // Whether the segment from `a` to `b` gets through the walls: it crosses the outer box's
  // boundary only through an opening of the front wall (the walls are the shell between the
  // outer and inner boxes; an opening is a hole through the shell at z from -0.1 to 0.1).
  bool Clear(const Vec3& a, const Vec3& b) const {
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
      const Vec3 p = a + (b - a) * (static_cast<float>(i) / steps);
      const bool inShell = enclosure->outer.Contains(p, 0.f) && !enclosure->inner.Contains(p, 0.f);
      if (!inShell) continue;
      bool hole = p.z > -0.1f;
      if (hole) {
        hole = false;
        for (const Hole& h : holes)
          hole = hole || (p.x > h.x0 && p.x < h.x1 && p.y > h.y0 && p.y < h.y1);
      }
      if (!hole) return false;
    }
    return true;
  }
};

eng::Mat4 ViewProj(const Vec3& eye, const Vec3& target) {
  return glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.05f, 200.f) *
         glm::lookAt(eye, target, eng::kUp);
}

// One of 27 points of a box: its corners, the middles of its edges and faces, its centre.
Vec3 Sample(const Vec3& c, const Vec3& e, int i) {
  const int x = i % 3, y = (i / 3) % 3, z = i / 9;
  return c + e * (Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) - 1.f);
}

bool InView(const eng::Mat4& vp, const Vec3& p) {
  const eng::Vec4 c = vp * eng::Vec4(p, 1.f);
  return c.w > 0.f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

TEST(RoomVisibility, WallsHideWhatNoOpeningShows) {
  Building b;
  struct Case {
    const char* what;
    Vec3 eye, target, center, extents;
    bool hidden;
  };
  const Case cases[] = {
      {"outside, seen through the door",
       {0, 1.6f, -5},
       {0, 1.2f, 10},
       {0, 1, 8},
       {0.3f, 0.3f, 0.3f},
       false},
      {"outside, seen through the window",
       {0, 1.6f, -5},
       {2, 1.2f, 10},
       {5, 1.5f, 8},
       {0.3f, 0.3f, 0.3f},
       false},
      {"outside, behind the front wall",
       {0, 1.6f, -5},
       {0, 1.2f, 10},
       {-6, 1, 6},
       {0.3f, 0.3f, 0.3f},
       true},
      {"outside, behind a side wall",
       {0, 1.6f, -5},
       {-10, 1.2f, -4},
       {-12, 1, -4},
       {1, 1, 1},
       true},
      {"standing in the wall", {0, 1.6f, -5}, {0, 1.2f, 10}, {-3, 1, 0}, {0.3f, 0.3f, 0.3f}, false},
      {"inside", {0, 1.6f, -5}, {0, 1.2f, 10}, {2, 1, -2}, {0.3f, 0.3f, 0.3f}, false},
      {"camera in the doorway: nothing is left out",
       {0, 1.6f, 0},
       {-10, 1.2f, 8},
       {-8, 1, 6},
       {0.3f, 0.3f, 0.3f},
       false},
      {"camera outside, inside seen through the window",
       {3, 1.6f, 6},
       {3, 1.4f, -5},
       {3, 1.2f, -4},
       {0.3f, 0.3f, 0.3f},
       false},
      {"camera outside, inside behind the front wall",
       {3, 1.6f, 6},
       {3, 1.4f, -5},
       {-4, 1, -1},
       {0.3f, 0.3f, 0.3f},
       true},
      {"camera outside, the street",
       {3, 1.6f, 6},
       {3, 1.4f, -5},
       {-4, 1, 3},
       {0.3f, 0.3f, 0.3f},
       false},
  };
  for (const Case& c : cases) {
    eng::RoomVisibility v;
    v.Prepare(b.world, c.eye, ViewProj(c.eye, c.target));
    EXPECT_EQ(v.Hidden(c.center, c.extents), c.hidden) << c.what;
  }
}

// Random cameras inside and outside and random boxes: for every box left out, no point of it in
// view can be reached from the camera.
TEST(RoomVisibility, NothingLeftOutCanBeSeen) {
  Building b;
  std::mt19937 rng(7);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  int hidden = 0, checked = 0;
  for (int view = 0; view < 60; ++view) {
    const bool inside = view % 2 == 0;
    const Vec3 eye = inside ? Vec3(uni(-4.5f, 4.5f), uni(0.5f, 2.f), uni(-7.5f, -0.5f))
                            : Vec3(uni(-12.f, 12.f), uni(0.5f, 2.f), uni(1.f, 12.f));
    const Vec3 target = eye + Vec3(uni(-1.f, 1.f), uni(-0.3f, 0.3f), uni(-1.f, 1.f));
    const eng::Mat4 vp = ViewProj(eye, target);
    eng::RoomVisibility v;
    v.Prepare(b.world, eye, vp);
    for (int k = 0; k < 80; ++k) {
      const Vec3 c(uni(-15.f, 15.f), uni(0.f, 2.5f), uni(-12.f, 14.f)), e(uni(0.05f, 0.6f));
      if (!v.Hidden(c, e)) continue;
      ++hidden;
      for (int i = 0; i < 27; ++i) {
        const Vec3 p = Sample(c, e, i);
        if (!InView(vp, p)) continue;
        ++checked;
        EXPECT_FALSE(b.Clear(eye, p))
            << "a point seen from (" << eye.x << ", " << eye.y << ", " << eye.z << ") at (" << p.x
            << ", " << p.y << ", " << p.z << ") was left out";
      }
    }
  }
  // The rule is worth having: it leaves out a good share.
  EXPECT_GT(hidden, 300);
  EXPECT_GT(checked, 1000);
}

struct Rack {
  eng::World world;
  eng::GameObject* g = world.CreateObject("Rack");
  eng::MeshRenderer* renderer =
      g->AddComponent<eng::MeshRenderer>(std::make_shared<const eng::Mesh>(eng::MeshKit::Merge(
          {{eng::MeshKit::Box({1.6f, 1.8f, 0.02f}), eng::MeshKit::TRS({0.f, 0.9f, 0.f})}})));
  eng::Occluder* back = g->AddComponent<eng::Occluder>();
  Rack() {
    g->SetLocalPosition({1, 0, 0});
    g->SetLocalRotation(eng::EulerDeg(0, 30));
    back->center = {0, 0.9f, 0};
    back->halfRight = {0.8f, 0, 0};
    back->halfUp = {0, 0.9f, 0};
  }
  // Whether the segment from `a` to `b` passes through the back panel before reaching `b`.
  bool Blocked(const Vec3& a, const Vec3& b) const {
    const eng::Mat4 inv = glm::inverse(g->localToWorld());
    const Vec3 la(inv * eng::Vec4(a, 1.f)), lb(inv * eng::Vec4(b, 1.f));
    if ((la.z > 0.f) == (lb.z > 0.f)) return false;
    const float t = la.z / (la.z - lb.z);
    const Vec3 p = la + (lb - la) * t;
    return std::abs(p.x) <= 0.8f && p.y >= 0.f && p.y <= 1.8f;
  }
};

TEST(RoomVisibility, ARackBackHidesOnlyWhatLiesWhollyBehindIt) {
  std::mt19937 rng(3);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  int hidden = 0;
  for (int view = 0; view < 40; ++view) {
    Rack r;
    const Vec3 front = r.g->localToWorld() * eng::Vec4(0, 0, -1, 0);
    const Vec3 eye = r.g->position() + front * uni(0.5f, 4.f) +
                     Vec3(uni(-1.5f, 1.5f), uni(0.3f, 1.8f), uni(-1.f, 1.f));
    const eng::Mat4 vp = ViewProj(eye, r.g->position() + Vec3(0, 0.9f, 0));
    eng::RoomVisibility v;
    v.Prepare(r.world, eye, vp);
    for (int k = 0; k < 60; ++k) {
      const Vec3 c = r.g->position() - front * uni(-1.f, 8.f) +
                     Vec3(uni(-3.f, 3.f), uni(0.f, 2.f), uni(-3.f, 3.f));
      const Vec3 e(uni(0.05f, 0.3f));
      if (!v.Hidden(c, e)) continue;
      ++hidden;
      for (int i = 0; i < 27; ++i) {
        const Vec3 p = Sample(c, e, i);
        EXPECT_TRUE(r.Blocked(eye, p)) << "a point not behind the rack was left out";
      }
    }
  }
  EXPECT_GT(hidden, 100);

  // A rack drawn see-through, or not drawn, hides nothing.
  for (int way = 0; way < 2; ++way) {
    Rack r;
    if (way == 0) r.renderer->material.transparent = true;
    if (way == 1) r.renderer->visible = false;
    const Vec3 eye =
        r.g->position() + Vec3(r.g->localToWorld() * eng::Vec4(0, 0, -2, 0)) + Vec3(0, 1, 0);
    eng::RoomVisibility v;
    v.Prepare(r.world, eye, ViewProj(eye, r.g->position() + Vec3(0, 0.9f, 0)));
    const Vec3 behind = r.g->position() + Vec3(r.g->localToWorld() * eng::Vec4(0, 0.9f, 2, 0));
    EXPECT_FALSE(v.Hidden(behind, Vec3(0.1f))) << way;
  }
}

}  // namespace
