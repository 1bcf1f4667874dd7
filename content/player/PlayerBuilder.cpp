#include "content/player/PlayerBuilder.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBrain.h"
#include "engine/scene/VirtualCamera.h"
#include "game/player/Movement.h"
#include "game/pointing/FrontObjectDetector.h"

namespace content {

eng::GameObject* BuildPlayer(eng::World& world, eng::Vec3 feet, float yawDegrees,
                             game::JoystickController* sticks) {
  // The main camera goes first: the player's movement looks for its camera brain when it wakes.
  eng::GameObject* cam = world.CreateObject("Main Camera");
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->fieldOfView = 62.f;
  // A portrait window shows the shop as wide as a 4:3 screen does, taller, not a slice of it.
  camera->keepWidthBelowAspect = 4.f / 3.f;
  camera->nearClip = kNearClip;
  camera->farClip = 150.f;
  auto* brain = cam->AddComponent<eng::CameraBrain>();
  brain->defaultBlend = 1.f;

  eng::GameObject* body = world.CreateObject("Player");
  body->SetPosition(feet);
  body->SetRotation(game::YawRotation(yawDegrees));
  auto* rb = body->AddComponent<eng::Rigidbody>();
  rb->SetMass(70.f);
  rb->SetFreezeRotation(true);
  auto* capsule = body->AddComponent<eng::CapsuleCollider>();
  capsule->SetRadius(kBodyRadius);
  capsule->SetHeight(kBodyHeight);
  capsule->SetCenter({0.f, kBodyHeight * 0.5f, 0.f});
  capsule->SetFriction(0.f);  // walking along a wall slides instead of sticking to it

  eng::GameObject* view = world.CreateObject("FrontCamera", body);
  view->SetLocalPosition({0.f, kEyeHeight, 0.f});
  body->SetLayer(world.AddLayer("Player"));  // the pointing ray leaves the player's own body out
  view->AddComponent<game::FrontObjectDetector>()->layerMask =
      game::FrontObjectDetector::DefaultLayerMask(world);

  auto* movement = body->AddComponent<game::Movement>();
  movement->joystickController = sticks;
  movement->frontCamera = view;

  eng::GameObject* vcam = world.CreateObject("PlayerCamera");
  auto* v = vcam->AddComponent<eng::VirtualCamera>();
  v->follow = view;
  v->fieldOfView = 62.f;
  v->priority = 10;
  cam->SetPosition(view->position());
  cam->SetRotation(view->rotation());
  return body;
}

}  // namespace content
