#pragma once
// Racks: stands with a few shelves, and their saved records.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/catalogue/Catalogue.h"
#include "game/pointing/Pointing.h"

namespace eng {
class GameObject;
}

namespace game {

class Shelf;
class ProductBehaviour;
class TryOutLine;

struct ShelfData {
  std::vector<MyProduct> products;
  template <class V>
  void Fields(V& v) {
    v("products", products);
  }
};

// One line of the rack file.
struct StandData {
  int standId = 0;
  int keyId = 0;
  eng::Vec3 position{0.f};
  eng::Quat rotation = eng::Identity();
  std::vector<ShelfData> shelfsData;

  template <class V>
  void Fields(V& v) {
    v("standId", standId);
    v("keyId", keyId);
    v("position", position);
    v("rotation", rotation);
    v("shelfsData", shelfsData);
  }

  bool Add(int id, const ProductBehaviour* productBehaviour);
  // Removes and returns shelf id's first product; none when empty.
  std::optional<MyProduct> Remove(int id);
  std::vector<MyProduct>& GetProducts(int id);
};

class Rack : public eng::ComponentT<Rack>, public IOutline {
 public:
  static constexpr const char* kTypeName = "Rack";

  MultiFurniture multiFurniture;
  StandData standData;
  std::vector<eng::Link<Shelf>> shelves;
  eng::Link<ProductBehaviour> giveProduct;
  eng::Link<eng::GameObject> ai_StayPoint;
  // The outline of the rack as a piece of furniture (its frame), collected when it is created:
  // every outline of its tree but those of its shelves, which light up on their own.
  std::vector<eng::Link<TryOutLine>> outlines;

  bool isEmpty() const;
  Rack* OnLoad(const StandData& record);
  ProductBehaviour* GetProduct(int totalTry);
  void Add(ProductBehaviour* _productBehaviour, int id);
  void AddToData();

  // The whole rack lights up: looked at with empty hands (it can be picked up), and later while
  // it is moved.
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;
  // Closes the outline unless one of its shelves other than `leaving` is still looked at.
  void CloseOutlineUnlessLookedAt(const Shelf* leaving);

  void Awake() override;
  void Update() override;

 private:
  void Save();
  // While a rack is being moved its record follows every frame, but the file is written at
  // most every kMovingSaveInterval seconds, and once more the frame it comes to rest.
  bool unsavedPose_ = false;
  double nextPoseSave_ = 0;
};

}  // namespace game
