#pragma once
// The checkout counter: the line of customers who have finished shopping, the hand-over of the
// front customer's products onto the counter, the count of products still to scan, and the
// close of each sale.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/customers/CheckoutLine.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
}
}  // namespace eng

namespace game {

class AI_Character;
class BoxStackPoint;
class CreateDollar;
class Monitor;
class OnCase;
class ProductBehaviour;

class Case : public eng::ComponentT<Case>, public CheckoutLine {
 public:
  static constexpr const char* kTypeName = "Case";
  static constexpr float kArriveDistance = 0.2f;
  // The front customer held up this long on its way to the front place, while another in the
  // line is nearer it, lets that one go first.
  static constexpr float kFrontPatience = 8.f;
  static constexpr float kHandOverGap = 0.3f;  // seconds between products onto the counter
  // Counter items are named this and their place in the bag ("CounterItem0"), so that a report
  // tells them apart and a script can tap them.
  static constexpr const char* kItemName = "CounterItem";

  eng::Link<Monitor> monitor;
  eng::Link<BoxStackPoint> boxStackPoint;  // found among the counter's children when not set
  eng::Link<eng::GameObject> lookAtPoint;
  eng::Link<CreateDollar> createDollar;
  eng::Link<eng::ui::Button> leaveButton;
  eng::Link<eng::GameObject> startSpawnPoint;
  std::vector<eng::Link<eng::GameObject>> points;      // places for unboxed products
  std::vector<eng::Link<eng::GameObject>> stayPoints;  // the line; 0 is at the counter
  int totalProductInCase = 0;
  eng::Ref<AI_Character> character;                   // being served, or none
  std::vector<eng::Ref<AI_Character>> lineCharacter;  // front first

  OnCase* onCase() const { return onCase_.get(); }

  void SetInLine(AI_Character* aI_Character) override;
  void OpenCard() override;
  void OpenCash() override;
  void UpdateLine();
  // Counts one scan; the last one starts the customer's payment.
  Monitor* ReadProduct();
  // The payment was accepted: the sale closes and the next customer is served.
  void GoOut();
  // This counter while the player stands in its station, else none.
  Case* PlayerOnCase();
  void GiveProducts();

  void Awake() override;
  void Update() override;
  void OnCloned() override;
  void OnDestroy() override;

 private:
  void ArriveCheck();
  void LetNearestFirst();
  eng::Task HandOver(std::vector<eng::Ref<ProductBehaviour>> products);
  eng::Link<OnCase> onCase_;
  int nextItem_ = 0;                      // the number in the next counter item's name
  float frontWaited_ = 0.f;               // game seconds the front place has stood empty
  static inline Case* opener_ = nullptr;  // the counter the products' opener leads to
};

}  // namespace game
