#pragma once
// One hidden window and renderer for a whole suite of drawing tests, and the read-back of a
// drawn frame (saved as NAME.png in $ST_RENDER_SHOTS when set and NAME is not empty).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Picture.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "support/RenderTestWindow.h"

namespace testing_support {

template <int W, int H>
class RenderWindowTest : public ::testing::Test {
 protected:
  static constexpr int kW = W, kH = H;

  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    window_ = eng::RenderTestWindow::Create(kW, kH, &error_).release();
    if (window_) renderer_ = eng::Renderer::Create(&error_).release();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "needs a display with OpenGL ES 3 (run under Xvfb): " << error_;
    ASSERT_NE(renderer_, nullptr) << error_;
  }
  eng::Picture DrawFrame(eng::World& world, const std::string& name) {
    renderer_->Render(world, kW, kH);
    eng::Picture p;
    std::string err;
    EXPECT_TRUE(eng::ReadFramebuffer(kW, kH, p, &err)) << err;
    window_->Swap();
    const char* dir = std::getenv("ST_RENDER_SHOTS");
    if (dir && !name.empty()) eng::SavePng(p, std::string(dir) + "/" + name + ".png");
    return p;
  }

  static inline eng::RenderTestWindow* window_ = nullptr;
  static inline eng::Renderer* renderer_ = nullptr;
  static inline std::string error_;
};

}  // namespace testing_support
