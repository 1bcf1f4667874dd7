// Automation commands for pointing and tapping: aim the view at an object, tap the screen.
#include <cmath>
#include <optional>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/data/JsonRecord.h"
#include "game/input/TouchManager.h"
#include "game/player/Movement.h"
#include "game/pointing/FrontObjectDetector.h"
#include "game/pointing/SelectDetector.h"

namespace app {

using Json = Automation::Json;

namespace {

Json Num(float f) { return game::FloatForJson(f); }
Json Vec(const eng::Vec3& v) { return {{"x", Num(v.x)}, {"y", Num(v.y)}, {"z", Num(v.z)}}; }

// The solid colliders of an object, or of its children when it has none of its own, as one box.
std::optional<eng::Bounds> ColliderBounds(const eng::GameObject& g) {
  std::vector<eng::Collider*> colliders = g.GetComponents<eng::Collider>();
  if (colliders.empty()) g.GetComponentsInChildren(colliders);
  eng::Bounds b;
  for (eng::Collider* c : colliders)
    if (c->isActiveAndEnabled() && !c->isTrigger()) b.Encapsulate(c->bounds());
  if (b.empty()) return std::nullopt;
  return b;
}

bool IsPartOf(const eng::GameObject* g, const eng::GameObject* target) {
  for (; g; g = g->parent())
    if (g == target) return true;
  return false;
}

Json HitJson(const std::optional<eng::RaycastHit>& hit) {
  if (!hit || !hit->gameObject) return nullptr;
  return {{"object", hit->gameObject->name()},
          {"body", hit->bodyObject ? hit->bodyObject->name() : hit->gameObject->name()},
          {"distance", Num(hit->distance)}};
}

eng::GameObject* FindTarget(eng::World& w, const Json& c, std::string& name, std::string& e) {
  if (!Automation::String(c, "object", name, e)) return nullptr;
  // "Rack0/Shelf1/Ticket": the first name anywhere in the scene, the rest below it, so that
  // objects sharing a name (every shelf has a "Ticket") can be told apart.
  const std::size_t slash = name.find('/');
  eng::GameObject* g = w.Find(name.substr(0, slash));
  if (g && slash != std::string::npos) g = g->Find(name.substr(slash + 1));
  if (!g || !g->activeInHierarchy()) e = "no active object named '" + name + "' in this scene";
  return g && g->activeInHierarchy() ? g : nullptr;
}

constexpr float kMaxPitch = 44.f;  // the view tilts 45 degrees at most; keep clear of the stop

// The player's pitch as the automation reports it: positive looks down, negative up.
float SignedPitch(float pitch) { return pitch > 180.f ? pitch - 360.f : pitch; }

// Where the player would stand to look at something, and how it would turn.
struct Spot {
  eng::Vec3 feet;
  float yaw, pitch;
};

// What a place to stand is checked with: the world's solids, the player's eye and its pointing
// ray.
struct Viewer {
  eng::PhysicsWorld& physics;
  std::uint32_t solid;  // what the body cannot stand in
  std::uint32_t mask;   // what the pointing ray meets
  float range;
  float floorY;
  eng::Vec3 eyeOffset;
};

// Places around the object, the side it faces first, then further round; the first from which
// the pointing ray meets it.
std::optional<Spot> FindSpot(const Viewer& v, const eng::GameObject& target,
                             const eng::Bounds& bounds) {
  const eng::Vec3 aimAt = bounds.center();
  eng::Vec3 front = target.forward();
  front.y = 0;
  if (glm::length(front) < 1e-4f) front = eng::kForward;
  front = glm::normalize(front);
  const eng::Vec3 bodyHalf{0.36f, 0.85f, 0.36f};
  const float turns[] = {0, 30, -30, 60, -60, 90, -90, 135, -135, 180};
  // From the object's edge to the body's edge: near first, as a player steps up to a shelf.
  const float standoffs[] = {0.8f, 0.5f, 1.2f, 1.6f};
  for (float turn : turns) {
    const float a = glm::radians(turn);
    const eng::Vec3 dir{front.x * std::cos(a) - front.z * std::sin(a), 0.f,
                        front.x * std::sin(a) + front.z * std::cos(a)};
    // Half the object's depth seen from this side, so that wide furniture leaves room.
    const eng::Vec3 size = bounds.size();
    const float halfAlong = 0.5f * (std::abs(dir.x) * size.x + std::abs(dir.z) * size.z);
    for (float standoff : standoffs) {
      const float d = halfAlong + bodyHalf.x + standoff;
      eng::Vec3 feet = aimAt + dir * d;
      feet.y = v.floorY;
      const eng::Vec3 eye = feet + v.eyeOffset;
      const eng::Vec3 to = aimAt - eye;
      const float flat = glm::length(eng::Vec3(to.x, 0.f, to.z));
      const float yaw = glm::degrees(std::atan2(to.x, -to.z));
      const float pitch = glm::degrees(std::atan2(-to.y, flat));
      if (std::abs(pitch) > kMaxPitch || glm::length(to) > 5.f) continue;
      // Room for the body, and a floor to stand on.
      if (v.physics.CheckBox(feet + eng::Vec3(0.f, bodyHalf.y + 0.08f, 0.f), bodyHalf,
                             eng::Identity(), v.solid, false))
        continue;
      if (!v.physics.Raycast(feet + eng::Vec3(0.f, 0.3f, 0.f), -eng::kUp, 0.6f, v.solid, false))
        continue;
      const auto hit = v.physics.Raycast(eye, to, v.range, v.mask, false);
      if (!hit || !(IsPartOf(hit->gameObject, &target) || hit->bodyObject == &target)) continue;
      return Spot{feet, yaw, pitch};
    }
  }
  return std::nullopt;
}

// Moves the body to the spot and turns it there, through the player's own turning, so that its
// references agree with the new view.
void StandAt(game::Movement& movement, const Spot& spot) {
  eng::GameObject* body = movement.gameObject();
  body->SetPosition(spot.feet);
  if (auto* rb = body->GetComponent<eng::Rigidbody>()) rb->SetVelocity(eng::Vec3(0.f));
  movement.RotateY(spot.yaw - movement.yaw());
  movement.RotateX(spot.pitch - SignedPitch(movement.pitch()));
  body->SetRotation(game::YawRotation(spot.yaw));
  movement.frontCamera->SetLocalRotation(game::PitchRotation(spot.pitch));
}

// Where a tap lands: on the centre of an object's solid colliders as the main camera shows it,
// or on the point given.
bool TapPoint(eng::World& w, const Json& c, eng::Vec2 screen, eng::Vec2& p, std::string& e) {
  if (!c.contains("object")) {
    double x, y;
    if (!Automation::Number(c, "x", 0, screen.x, x, e) ||
        !Automation::Number(c, "y", 0, screen.y, y, e)) {
      e += " (or give \"object\")";
      return false;
    }
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
  std::string name;
  eng::GameObject* target = FindTarget(w, c, name, e);
  if (!target) return false;
  const auto bounds = ColliderBounds(*target);
  if (!bounds) {
    e = "'" + name + "' has no solid collider to tap";
    return false;
  }
  const eng::Camera* cam = eng::Camera::main(&w);
  if (!cam) {
    e = "there is no main camera in this scene";
    return false;
  }
  const eng::Vec3 s = cam->WorldToScreenPoint(bounds->center(), screen);
  if (s.z <= cam->nearClip) {
    e = "'" + name + "' is behind the camera";
    return false;
  }
  if (s.x < 0 || s.y < 0 || s.x >= screen.x || s.y >= screen.y) {
    e = "'" + name + "' is off the screen (at " + Json(Num(s.x)).dump() + ", " +
        Json(Num(s.y)).dump() + ")";
    return false;
  }
  p = {s.x, s.y};
  return true;
}

// The finger's own path: the interface first, the world only when it missed the interface. The
// first frame sees the touch begin; each further frame adds to its press time.
void PressAndLift(GameApp& app, eng::Vec2 p, double hold) {
  constexpr int kFinger = 0;
  app.ui().PointerDown(kFinger, p);
  app.RouteFinger(eng::InputEventType::PointerDown, kFinger, p);
  const long frames = 1 + std::lround(hold / GameApp::kFixedFrame);
  for (long i = 0; i < frames; ++i) app.Step(GameApp::kFixedFrame);
  app.ui().PointerUp(kFinger, p);
  app.RouteFinger(eng::InputEventType::PointerUp, kFinger, p);
  app.Step(GameApp::kFixedFrame);  // the frame that sees it end
}

}  // namespace

void Automation::RegisterPointing() {
  static constexpr NamedCommand kCommands[] = {
      {"aim", &Automation::Aim},
      {"tap", &Automation::Tap},
  };
  Register(kCommands);
}

bool Automation::Aim(const Json& c, Json& r, std::string& e) {
  eng::World& w = app_.world();
  std::string name;
  eng::GameObject* target = FindTarget(w, c, name, e);
  if (!target) return false;
  auto* movement = w.FindObjectOfType<game::Movement>();
  auto* physics = w.service<eng::PhysicsWorld>();
  if (!movement || !movement->frontCamera || !physics) {
    e = "there is no player in this scene";
    return false;
  }
  const auto bounds = ColliderBounds(*target);
  if (!bounds) {
    e = "'" + name + "' has no solid collider to aim at";
    return false;
  }
  // The player's turning references are made in its first frame.
  if (!w.Find("Rotate X reference")) app_.Step(GameApp::kFixedFrame);
  eng::GameObject* body = movement->gameObject();
  eng::GameObject* view = movement->frontCamera;
  const auto* detector = view->GetComponent<game::FrontObjectDetector>();
  const Viewer viewer{
      *physics,
      eng::kDefaultRaycastLayers & ~eng::LayerBit(w.NameToLayer("Player")),
      detector ? detector->layerMask : game::FrontObjectDetector::DefaultLayerMask(w),
      detector ? detector->detectionRange : 20.f,
      body->position().y,
      view->localPosition(),
  };
  const std::optional<Spot> spot = FindSpot(viewer, *target, *bounds);
  if (!spot) {
    e = "found no place within reach from which the view sees '" + name + "'";
    return false;
  }
  StandAt(*movement, *spot);
  app_.Step(GameApp::kFixedFrame);  // the camera follows and the pointing ray runs once

  r["position"] = Vec(body->position());
  r["yaw"] = Num(movement->yaw());
  r["pitch"] = Num(SignedPitch(movement->pitch()));
  r["target"] = Vec(bounds->center());
  r["hit"] = HitJson(detector ? detector->Cast() : std::nullopt);
  return true;
}

bool Automation::Tap(const Json& c, Json& r, std::string& e) {
  eng::World& w = app_.world();
  const eng::Vec2 screen{static_cast<float>(w.screenWidth), static_cast<float>(w.screenHeight)};
  double hold = 0.1;
  if (c.contains("hold") && !Number(c, "hold", 0, 60, hold, e)) return false;
  eng::Vec2 p;
  if (!TapPoint(w, c, screen, p, e)) return false;
  auto* select = w.FindObjectOfType<game::SelectDetector>();
  if (select) select->hit = {};  // a tap that never reaches the world leaves no hit behind
  PressAndLift(app_, p, hold);

  r["x"] = Num(p.x);
  r["y"] = Num(p.y);
  if (game::TouchManager::HasInstance())
    r["pressTime"] = Num(game::TouchManager::Instance()->pressTime());
  select = w.FindObjectOfType<game::SelectDetector>();  // the scene may have changed meanwhile
  if (select) {
    // What was tapped may have gone in the frame that saw the tap end.
    bool alive = false;
    w.ForEachObject([&](eng::GameObject& g) { alive = alive || &g == select->hit.gameObject; });
    r["hit"] = alive ? HitJson(select->hit) : Json(nullptr);
  }
  return true;
}

}  // namespace app
