#pragma once
// Switches an object's outline on and off with the colours of the shared outline asset.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/pointing/Pointing.h"

namespace eng {
class Outline;
}

namespace game {

// Shared outline colours and width; loaded from the registry path "Outline/Outline_SO".
struct OutlineSO {
  eng::Vec4 positiveColor{0.3f, 0.9f, 0.4f, 1.f};
  eng::Vec4 negativeColor{0.95f, 0.3f, 0.25f, 1.f};
  float size = 5;
};
inline constexpr const char* kOutlineSOPath = "Outline/Outline_SO";

class TryOutLine : public eng::ComponentT<TryOutLine>, public IOutline {
 public:
  static constexpr const char* kTypeName = "TryOutLine";
  const OutlineSO* outlineSO = nullptr;
  eng::Link<eng::Outline> outline;

  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

  void Awake() override;

 private:
  void LoadStep();
};

}  // namespace game
