#pragma once
#include "engine/core/Component.h"

namespace game {

// The loading scene's object: makes sure the save folder and the four save files exist, and
// opens the game scene.
class Loading : public eng::ComponentT<Loading> {
 public:
  static constexpr const char* kTypeName = "Loading";
  static constexpr int kGameScene = 1;
  void Awake() override;
  void Start() override;
  void OpenScene();
};

}  // namespace game
