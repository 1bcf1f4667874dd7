#pragma once
// The saved record of one arrived box: a line of the box list.
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace game {

struct BoxesInfo {
  std::string myName;  // the box template's name, to find it again at load
  eng::Vec3 myPosition{0.f};
  int productId = 0;
  int countProduct = 0;  // product objects left (both of each pair in a double box)
  std::string productPath;

  BoxesInfo() = default;
  BoxesInfo(std::string _myName, int _productId, int count, const eng::Vec3& position,
            std::string _productPath)
      : myName(std::move(_myName)),
        myPosition(position),
        productId(_productId),
        countProduct(count),
        productPath(std::move(_productPath)) {}

  void DownCountProduct() {
    if (countProduct > 0) --countProduct;
  }

  template <class V>
  void Fields(V& v) {
    v("myName", myName);
    v("myPosition", myPosition);
    v("productId", productId);
    v("countProduct", countProduct);
    v("productPath", productPath);
  }
};

}  // namespace game
