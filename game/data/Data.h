#pragma once
#include <string>

namespace eng {
class PrefStore;
}

namespace game {

// Keys of the best-known stored values; a member's key is its name exactly.
enum class DataNames {
  music,
  sound,
  garbageUse,
  money,
  energy,
  levelIndex,
  expIndex,
  fps,
  shadow,
  sensivity,
  showFps
};
const char* ToString(DataNames n);

// A handle on one named stored value. It holds no copy: every read and write goes to the store.
class Data {
 public:
  explicit Data(std::string _dataName);
  Data(std::string _dataName, int startValue);    // stores startValue when the key is absent
  Data(std::string _dataName, float startValue);  // likewise, as a float
  explicit Data(DataNames n) : Data(std::string(ToString(n))) {}

  const std::string& dataName() const { return dataName_; }

  int value() const;
  void SetValue(int v);
  float valueF() const;
  void SetValueF(float v);
  std::string stringValue() const;
  void SetStringValue(const std::string& v);
  bool hasKey() const;
  bool isTrue() const { return value() == 1; }
  void SetTrue(bool on) { SetValue(on ? 1 : 0); }

  // The store of the running game (an in-memory one when none was opened).
  static eng::PrefStore& Store();

 private:
  std::string dataName_;
};

}  // namespace game
