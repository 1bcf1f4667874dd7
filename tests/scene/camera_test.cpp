#include "engine/scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace {

using eng::Vec2;
using eng::Vec3;

class CameraTest : public ::testing::Test {
 protected:
  eng::World world;
  eng::GameObject* rig = world.CreateObject("Rig");
  eng::GameObject* head = world.CreateObject("Head", rig);
  eng::Camera* cam = head->AddComponent<eng::Camera>();
  const Vec2 screen{1280, 720};
};

TEST_F(CameraTest, ScreenPointsAndRaysAgreeUnderAParentTransform) {
  rig->SetLocalPosition({2, 0, -3});
  rig->SetLocalRotation(eng::EulerDeg(0, 70));
  head->SetLocalPosition({0, 1.6f, 0});
  head->SetLocalRotation(eng::EulerDeg(20, 0));
  cam->fieldOfView = 50;
  const Vec2 pixels[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 600}, {1200, 30}};
  for (const Vec2 px : pixels) {
    const eng::Ray ray = cam->ScreenPointToRay(px, screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    EXPECT_NEAR(glm::distance(ray.origin, head->position()), 0.f, 1e-5f);
    for (float d : {0.5f, 4.f, 30.f}) {
      const Vec3 p = eng::Camera::main()->WorldToScreenPoint(ray.GetPoint(d), screen);
      EXPECT_NEAR(p.x, px.x, 1e-2f);
      EXPECT_NEAR(p.y, px.y, 1e-2f);
      // z is the depth along the view, not the distance along the slanted ray.
      EXPECT_NEAR(p.z, d * glm::dot(ray.direction, head->forward()), 1e-3f);
    }
  }
  // The screen centre looks straight ahead; the top edge of the screen is half the view angle up.
  EXPECT_NEAR(glm::dot(cam->ScreenPointToRay(screen / 2.f, screen).direction, head->forward()), 1.f,
              1e-6f);
  const Vec3 top = cam->ScreenPointToRay({640, 0}, screen).direction;
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top, head->forward()))), 25.f, 1e-3f);
  EXPECT_GT(glm::dot(top, head->up()), 0.f);
  // A point behind the camera reads as negative depth.
  EXPECT_LT(cam->WorldToScreenPoint(head->position() - head->forward(), screen).z, 0.f);
}

TEST_F(CameraTest, ProjectionMatchesScreenPoints) {
  head->SetLocalPosition({1, 2, 3});
  head->SetLocalRotation(eng::EulerDeg(-10, 30));
  const Vec3 p{0.3f, 1.5f, -2.f};
  const eng::Vec4 clip =
      cam->projectionMatrix(screen.x / screen.y) * cam->viewMatrix() * eng::Vec4(p, 1);
  const Vec3 s = cam->WorldToScreenPoint(p, screen);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * screen.x, s.x, 1e-2f);
  EXPECT_NEAR((1 - clip.y / clip.w) * 0.5f * screen.y, s.y, 1e-2f);
}

// The near plane's corners, unprojected from the projection itself, lie as far from the camera as
// it says, for wide, square and tall screens.
TEST_F(CameraTest, NearCornerDistanceIsWhereTheProjectionPutsTheCorners) {
  head->SetLocalPosition({1, 1.6f, -2});
  head->SetLocalRotation(eng::EulerDeg(30, -40));
  cam->nearClip = 0.05f;
  for (const float fov : {62.f, 110.f})
    for (const float aspect : {21.f / 9.f, 1.f, 9.f / 19.5f}) {
      cam->fieldOfView = fov;
      const eng::Mat4 toWorld = glm::inverse(cam->projectionMatrix(aspect) * cam->viewMatrix());
      for (const Vec2 corner : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)}) {
        const eng::Vec4 w = toWorld * eng::Vec4(corner, -1.f, 1.f);
        EXPECT_NEAR(glm::distance(Vec3(w) / w.w, head->position()), cam->NearCornerDistance(aspect),
                    1e-4f)
            << fov << " degrees, aspect " << aspect;
      }
    }
}

// Below the kept aspect (portrait) the left and right screen edges see as wide as on a 4:3
// screen, and the vertical field grows; wider screens keep the vertical field.
TEST_F(CameraTest, NarrowScreensKeepTheHorizontalFieldOfTheKeptAspect) {
  cam->fieldOfView = 62;
  cam->keepWidthBelowAspect = 4.f / 3.f;
  const float halfWidth43 = std::tan(glm::radians(31.f)) * 4.f / 3.f;
  struct Case {
    Vec2 screen;
    float halfWidth;  // tangent of half the horizontal field
  };
  const Case cases[] = {{{1920, 1080}, std::tan(glm::radians(31.f)) * 1920.f / 1080.f},
                        {{1440, 1080}, halfWidth43},
                        {{720, 1280}, halfWidth43},
                        {{1080, 2340}, halfWidth43}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    const Vec3 right = cam->ScreenPointToRay({c.screen.x, c.screen.y / 2}, c.screen).direction;
    EXPECT_NEAR(right.x / -right.z, c.halfWidth, 1e-4f);
    // Rays, screen points and the projection stay one view.
    const Vec3 p{0.4f, -0.9f, -2.f};
    const Vec3 s = cam->WorldToScreenPoint(p, c.screen);
    const Vec3 back = cam->ScreenPointToRay({s.x, s.y}, c.screen).GetPoint(glm::length(p));
    EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f);
    const eng::Vec4 clip =
        cam->projectionMatrix(c.screen.x / c.screen.y) * cam->viewMatrix() * eng::Vec4(p, 1);
    EXPECT_NEAR((1 - clip.y / clip.w) * 0.5f * c.screen.y, s.y, 1e-2f);
  }
  EXPECT_FLOAT_EQ(cam->VerticalFov(16.f / 9.f), 62.f);
  EXPECT_GT(cam->VerticalFov(9.f / 16.f), 100.f);
  cam->keepWidthBelowAspect = 0;  // off: the vertical field holds
  EXPECT_FLOAT_EQ(cam->VerticalFov(9.f / 16.f), 62.f);
}

TEST_F(CameraTest, MainCameraSkipsTheIgnoreCameraLayerOthersDrawIt) {
  const int ignore = world.AddLayer("IgnoreCamera");
  const int shelf = world.AddLayer("Shelf");
  EXPECT_FALSE(cam->DrawsLayer(ignore));
  EXPECT_TRUE(cam->DrawsLayer(shelf));
  EXPECT_TRUE(cam->DrawsLayer(0));
  cam->cullingMask &= ~(1u << shelf);
  EXPECT_FALSE(cam->DrawsLayer(shelf));

  auto* icon = world.CreateObject("IconCamera")->AddComponent<eng::Camera>();
  icon->isMain = false;
  EXPECT_TRUE(icon->DrawsLayer(ignore));
  EXPECT_EQ(eng::Camera::main(), cam);
  head->SetActive(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);  // a camera that is not a main camera does not stand in
}

TEST_F(CameraTest, MainCameraBelongsToItsOwnWorld) {
  eng::World other;  // now the current world
  EXPECT_EQ(eng::Camera::main(), nullptr);
  EXPECT_EQ(eng::Camera::main(&world), cam);
}

}  // namespace
