#pragma once
// A small world for the pointing tests: physics, fingers, a main camera and test objects that
// follow the look and tap protocol the game's objects follow.
#include <cmath>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "game/pointing/Pointing.h"
#include "game/pointing/TryOutLine.h"
#include "support/GameFixture.h"

namespace pointing_test {

// Reacts within `limit`; its highlight ends `grace` seconds after the last accepted look.
class LookTarget : public eng::ComponentT<LookTarget>,
                   public game::IOnCross,
                   public game::IClickable {
 public:
  static constexpr const char* kTypeName = "LookTarget";
  float limit = 5;
  float grace = 0.2f;
  bool tapNeedsLook = false;

  bool onCross = false;
  int crossCalls = 0;  // every OnCross, accepted or not
  float lastCrossDistance = -1;
  int highlights = 0;  // times the highlight opened
  int clicks = 0;
  float lastClickDistance = -1;

  void OnCross(float distance) override {
    ++crossCalls;
    lastCrossDistance = distance;
    if (distance > limit) return;
    StopAllCoroutines();
    StartCoroutine(CheckOutCross());
    if (onCross) return;
    onCross = true;
    ++highlights;
  }
  void OutCross() override { onCross = false; }
  eng::Task CheckOutCross() override {
    co_await eng::Wait(grace);
    OutCross();
  }
  void OnClick(float distance) override {
    if (distance > limit || (tapNeedsLook && !onCross)) return;
    ++clicks;
    lastClickDistance = distance;
  }
};

class PointingScene : public testing_support::GameFixture {
 protected:
  static constexpr float kDt = 1.f / 60;

  void SetUp() override {
    GameFixture::SetUp();
    physics = eng::PhysicsWorld::Create(*world);
    input = std::make_unique<eng::Input>(*world);
  }
  void TearDown() override {
    world->UnloadScene();
    input.reset();
    physics.reset();
    GameFixture::TearDown();
  }

  eng::GameObject* Box(const std::string& name, const eng::Vec3& pos,
                       const eng::Vec3& size = eng::Vec3(1.f), eng::GameObject* parent = nullptr) {
    eng::GameObject* g = world->CreateObject(name, parent);
    g->SetPosition(pos);
    g->AddComponent<eng::BoxCollider>(size);
    return g;
  }
  LookTarget* Target(const std::string& name, const eng::Vec3& pos) {
    return Box(name, pos)->AddComponent<LookTarget>();
  }
  // The main camera at the origin, looking along -Z.
  eng::Camera* MainCamera() {
    return world->CreateObject("Main Camera")->AddComponent<eng::Camera>();
  }

  // A finger down, held `seconds` (whole frames), then lifted.
  void Tap(eng::Vec2 px, float seconds) {
    input->FingerDown(0, px);
    world->Frame(kDt);
    const long frames = std::lround(seconds / kDt);
    for (int i = 0; i < frames; ++i) world->Frame(kDt);
    input->FingerUp(0, px);
    world->Frame(kDt);
  }
  eng::Vec2 ScreenCentre() const { return {world->screenWidth * 0.5f, world->screenHeight * 0.5f}; }

  std::unique_ptr<eng::PhysicsWorld> physics;
  std::unique_ptr<eng::Input> input;
};

}  // namespace pointing_test
