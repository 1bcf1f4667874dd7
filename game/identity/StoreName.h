#pragma once
// The name board over the shop front: looked at it says "Change Store Name", tapped (from up
// to 10 units away) it opens the name panel; it always shows the stored name.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "game/data/Data.h"
#include "game/identity/StoreNameRules.h"
#include "game/pointing/Pointing.h"

namespace eng {
class TextMesh;
}

namespace game {

class TryOutLine;

class StoreName : public eng::ComponentT<StoreName>,
                  public IOnCross,
                  public IClickable,
                  public IOutline {
 public:
  static constexpr const char* kTypeName = "StoreName";
  // The sign is read from the pavement, further off than the shared reach.
  static constexpr float kReach = 10.f;
  static constexpr float kLookGrace = 0.3f;

  std::string destription = "Change Store Name";
  Data data{kStoreNameKey};
  eng::Link<eng::TextMesh> storeNameTxt;
  eng::Link<TryOutLine> tryOutLine;
  bool onCross = false;

  // The shop-name event's listener: stores the name and shows it. A name the rule leaves
  // empty changes nothing.
  void ChangeName(const std::string& value);
  // What the sign shows: the stored name as the rule cleans it (a damaged value is shown
  // cleaned, never blank).
  std::string shownName() const;

  void OnCross(float distance) override;
  void OutCross() override;
  eng::Task CheckOutCross() override;
  void OnClick(float distance) override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned() override {
    onCross = false;
    grace_ = {};
  }

 private:
  void Show();
  eng::CoroutineId grace_;
};

// The shop's name as stored, cleaned; the first name while nothing usable is stored.
std::string StoredStoreName();

}  // namespace game
