#pragma once
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

namespace game {

// The loading bar: fills over three seconds of frame time, then raises loadingDone.
class LoadingBarFake : public eng::ComponentT<LoadingBarFake> {
 public:
  static constexpr const char* kTypeName = "LoadingBarFake";
  static constexpr float kSeconds = 3.f;
  eng::ui::Image* fillImage = nullptr;
  eng::GameObject* loadingObject = nullptr;
  float value = 0;
  eng::SceneEvent loadingDone;

  void Start() override;

 private:
  eng::Task Run();
};

}  // namespace game
