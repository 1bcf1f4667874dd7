#pragma once
// The order book: every box paid for waits hidden at the delivery point, the first in line
// counts down once a second, and at zero it arrives and joins the box list. The line and the
// positions of the arrived boxes are saved every 5 seconds.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/catalogue/Catalogue.h"
#include "game/data/SaveSystem.h"
#include "game/stock/BoxDataController.h"
#include "game/stock/DeliveryInfo.h"

namespace game {

class Box;
class Delivery;
class NextDelivery;

class Order : public eng::ComponentT<Order> {
 public:
  static constexpr const char* kTypeName = "Order";

  JsonFileNames fileName = JsonFileNames::deliveryInfo;
  std::unique_ptr<SaveSystem> saveSystem;
  std::vector<std::string> data;
  std::vector<std::shared_ptr<DeliveryInfo>> deliveryInfoList;  // oldest first, as saved
  std::deque<eng::Ref<Box>> boxes;  // on their way; the front one is counted down
  eng::Ref<Delivery> delivery;
  eng::Ref<NextDelivery> nextDelivery;
  BoxDataController boxDataController;

  static constexpr double kTickSeconds = 1.0;
  static constexpr double kSaveSeconds = 5.0;

  Order() = default;
  // A copy takes the configuration only.
  Order(const Order& o)
      : ComponentT(o), fileName(o.fileName), boxDataController(o.boxDataController) {}

  // Queues one box of the product: its record is saved at once and the box waits hidden here.
  void AddBox(const StoreProduct& product);
  // One tick of the clock: the first box's time goes down; at zero it arrives.
  void CheckArrive();
  Box* getActiveBox() const;
  // Takes the box's record out of the line and saves the line.
  void DeleteDelivery(Box* box);

  // Pays `amount` boxes of the product from the money wallet and queues them, as one change
  // of the stored money and the pending file. False (nothing paid, nothing queued) when the
  // money is not enough or there is nothing to buy.
  bool Buy(const StoreProduct& product, int amount);
  // Records whose box template could not be loaded: kept in the line and in the file, waiting
  // for a game that has the template; they are not counted down.
  std::size_t waitingForTemplate() const { return deliveryInfoList.size() - boxes.size(); }

  void Start() override;

 private:
  eng::Task StartUp();
  eng::Task SaveData();
  void Load();
  void LoadBox(std::shared_ptr<DeliveryInfo> record);
  bool MakeBox(const std::shared_ptr<DeliveryInfo>& record);
  void SaveDelivery();
};

}  // namespace game
