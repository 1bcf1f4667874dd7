#pragma once
// The saved record of one box on its way: a line of the pending-delivery file.
#include <string>
#include <utility>

namespace game {

struct DeliveryInfo {
  std::string path;  // the box template's registry path ("Boxes/Sock_Box")
  int productId = 0;
  int time = 0;  // seconds until it arrives, as of the last save

  DeliveryInfo() = default;
  DeliveryInfo(int _id, int _time, std::string _path)
      : path(std::move(_path)), productId(_id), time(_time) {}

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("productId", productId);
    v("time", time);
  }
};

}  // namespace game
