#include "game/stock/Order.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/core/UIManager.h"
#include "game/data/StoreChange.h"
#include "game/stock/Box.h"
#include "game/stock/Delivery.h"
#include "game/stock/NextDelivery.h"

namespace game {

void Order::Start() { StartCoroutine(StartUp()); }

eng::Task Order::StartUp() {
  Load();
  StartCoroutine(SaveData());
  for (;;) {
    co_await eng::Wait(kTickSeconds);
    CheckArrive();
  }
}

eng::Task Order::SaveData() {
  co_await eng::Wait(kSaveSeconds);
  for (;;) {
    SaveDelivery();
    boxDataController.UpdateInfo();
    co_await eng::Wait(kSaveSeconds);
  }
}

void Order::Load() {
  boxDataController.Load(world());
  saveSystem = std::make_unique<SaveSystem>();
  saveSystem->SetFile(fileName);
  data = saveSystem->LoadLineData();
  for (DeliveryInfo& r : saveSystem->LoadRecords<DeliveryInfo>())
    LoadBox(std::make_shared<DeliveryInfo>(std::move(r)));
}

void Order::LoadBox(std::shared_ptr<DeliveryInfo> record) {
  deliveryInfoList.push_back(record);
  MakeBox(record);
}

void Order::AddBox(const StoreProduct& product) {
  auto record = std::make_shared<DeliveryInfo>(product.id, product.arriveTime, product.boxPath);
  deliveryInfoList.push_back(record);
  SaveDelivery();
  MakeBox(record);
}

bool Order::MakeBox(const std::shared_ptr<DeliveryInfo>& record) {
  eng::GameObject* tmpl = world().registry.Template(record->path);
  if (!tmpl || !tmpl->GetComponent<Box>()) return false;  // the record waits in the line
  eng::GameObject* made = world().Instantiate(*tmpl, eng::Vec3(0.f), eng::Identity(), gameObject());
  Box* box = made->GetComponent<Box>();
  box->Create(record->productId, record->time);
  box->ResetPosition();
  box->Open(false);
  box->deliveryInfo = record;
  boxes.emplace_back(box);
  return true;
}

Box* Order::getActiveBox() const {
  for (const eng::Ref<Box>& b : boxes)
    if (b) return b.get();
  return nullptr;
}

void Order::CheckArrive() {
  // A box removed while on its way (a new scene, a test) leaves its place in the line.
  while (!boxes.empty() && !boxes.front()) boxes.pop_front();
  if (boxes.empty()) {
    if (nextDelivery) nextDelivery->Open(false);
    return;
  }
  Box* head = boxes.front().get();
  head->DropTime(1);
  if (nextDelivery) nextDelivery->Open(true)->WriteTime(head);
  if (!head->isArrive()) return;
  if (nextDelivery) nextDelivery->Open(true)->WriteTime(head);
  if (delivery) delivery->Open();
  boxes.pop_front();
  // The pending file without the box and the box list with it reach the disk together: a kill
  // between the two writes would otherwise leave the box in both files, or in neither.
  StoreChange change;
  head->Open(true);
  head->deliveryInfo.reset();  // arrived: no longer on its way
  head->AddToData();
}

void Order::DeleteDelivery(Box* box) {
  if (box && box->deliveryInfo) std::erase(deliveryInfoList, box->deliveryInfo);
  SaveDelivery();
}

void Order::SaveDelivery() {
  if (!saveSystem) {
    saveSystem = std::make_unique<SaveSystem>();
    saveSystem->SetFile(fileName);
  }
  std::vector<DeliveryInfo> list;
  list.reserve(deliveryInfoList.size());
  for (const auto& r : deliveryInfoList) list.push_back(*r);
  saveSystem->SaveData(list);
}

bool Order::Buy(const StoreProduct& product, int amount) {
  UIManager* ui = UIManager::Instance();
  if (!ui || amount <= 0) return false;
  // The money paid and the records of the boxes land together, or not at all.
  StoreChange change;
  if (!ui->moneyController.SpendMoney(static_cast<float>(product.GetTotalPrice(amount))))
    return false;
  for (int i = 0; i < amount; ++i) AddBox(product);
  return true;
}

}  // namespace game
