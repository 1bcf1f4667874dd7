#pragma once
// A building, for drawing: opaque walls around a box, with openings (a door, windows). From
// inside it, what lies wholly outside can be seen only through an opening, and from outside,
// what lies wholly inside it likewise; the renderer leaves out what no opening shows.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/Listed.h"
#include "engine/scene/Mesh.h"

namespace eng {

class Enclosure : public ComponentT<Enclosure>, public Listed<Enclosure> {
 public:
  static constexpr const char* kTypeName = "Enclosure";
  // A rectangle through the walls: its centre and half its width and height as vectors, in the
  // object's space. Nothing but the openings may be seen through: glass counts as an opening.
  struct Opening {
    Vec3 center{0.f}, halfRight{0.f}, halfUp{0.f};
  };
  // In the object's space: `outer` holds the walls, roof and floor whole; `inner` is the space
  // they close in (the walls' inner faces, floor to ceiling).
  Bounds outer, inner;
  std::vector<Opening> openings;

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

// An opaque rectangle of its object's mesh (a rack's back panel): what lies wholly behind it,
// seen from the camera, is not drawn. Counts only while a MeshRenderer of the same object is
// enabled, visible and opaque, so a rack drawn see-through hides nothing.
class Occluder : public ComponentT<Occluder>, public Listed<Occluder> {
 public:
  static constexpr const char* kTypeName = "Occluder";
  // In the object's space; the rectangle must lie within the solid part it stands for.
  Vec3 center{0.f}, halfRight{0.f}, halfUp{0.f};

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

// Planes (xyz the normal, w the offset): a point p is in front of one when dot(n, p) + w >= 0.
using Plane = Vec4;

// This frame's rule for one camera: Prepare once, then ask for each object's world box.
class RoomVisibility {
 public:
  // For the camera at `camPos` with `viewProj`; every enabled enclosure and occluder of `world`.
  void Prepare(const World& world, const Vec3& camPos, const Mat4& viewProj);
  // True when the box (world centre and half sizes) lies wholly on the other side of an
  // enclosure's walls from the camera and inside no opening's view, or wholly behind an
  // occluder.
  bool Hidden(const Vec3& center, const Vec3& extents) const;
  bool active() const { return !rooms_.empty() || !occluders_.empty(); }
  std::size_t occluders() const { return occluders_.size(); }

  static constexpr std::size_t kMaxOccluders = 16;  // the largest on the screen

 private:
  bool BehindOccluder(const Vec3& center, const Vec3& extents) const;
  struct Screen {
    std::array<Vec2, 4> corners;  // in clip space over w, turning counter-clockwise
    float farthest = 0.f;         // the largest w (depth) of its corners
    float area = 0.f;
  };
  std::vector<Screen> occluders_;
  Mat4 viewProj_{1.f};

  struct Room {
    Bounds outer, inner;    // world boxes
    bool cameraInside;      // else wholly outside `outer`
    std::size_t first = 0;  // its openings' planes in portals_, five each
    std::size_t count = 0;
  };
  std::vector<Room> rooms_;
  std::vector<std::array<Plane, 5>> portals_;
};

}  // namespace eng
