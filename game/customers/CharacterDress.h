#pragma once
// Outfits: a character model carries several, each naming a choice per body zone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Picture.h"

namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

namespace game {

// One garment piece, hidden in the model until chosen. A renderer holds one material, so
// materialId names which of a piece's parts it is and is 0 for a single mesh.
struct Dress {
  int materialId = 0;
  eng::Link<eng::MeshRenderer> myRenderer;
  eng::Link<eng::MeshRenderer> myCopy;  // given the same look (may be none)
  // The rest of a piece that spans several segments of a jointed body (the sleeves of a shirt,
  // the legs of trousers): given the same look and shown with it.
  std::vector<eng::Link<eng::MeshRenderer>> parts;
  void Active(const eng::Vec4& color, const std::shared_ptr<const eng::Picture>& texture);
};

// One zone of an outfit.
struct DressValue {
  eng::Vec4 color{1.f};  // white leaves the material's own colour
  std::vector<std::shared_ptr<const eng::Picture>> texture;
  std::vector<Dress> dress;
  bool isDressDouble = false;
  void Active();
  void SetDress(const eng::Vec4& color, int dressId);
};

struct Combine {
  std::string combineName;
  DressValue hair, up, down, feet;
  void Active();
};

class CharacterDress : public eng::ComponentT<CharacterDress> {
 public:
  static constexpr const char* kTypeName = "CharacterDress";
  std::vector<Combine> combines;
  // Outfit id when there is one, else a random one.
  void SetCombine(int id);
};

// The skin: a random texture of `textures` each time it becomes visible.
class Body : public eng::ComponentT<Body> {
 public:
  static constexpr const char* kTypeName = "Body";
  int materialId = 0;
  std::vector<std::shared_ptr<const eng::Picture>> textures;
  eng::Link<eng::MeshRenderer> myRenderer;
  eng::Link<eng::MeshRenderer> myCopy;
  std::vector<eng::Link<eng::MeshRenderer>> parts;  // the other skin segments, as for Dress
  void OnEnable() override;
};

// Gives a model a fixed texture when it is created.
class MaterialColor : public eng::ComponentT<MaterialColor> {
 public:
  static constexpr const char* kTypeName = "MaterialColor";
  int materialId = 0;
  std::shared_ptr<const eng::Picture> texture2D = nullptr;
  eng::Link<eng::MeshRenderer> myRenderer;
  void Awake() override;
};

}  // namespace game
