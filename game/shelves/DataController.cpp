#include "game/shelves/DataController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/World.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/player/Player.h"
#include "game/stock/Box.h"
#include "game/stock/Carry.h"

namespace game {

namespace {

std::size_t ShelfCount(const Rack& rack) {
  return std::max(rack.shelves.size(), rack.standData.shelfsData.size());
}

}  // namespace

ProductPriceData* GamePriceList() {
  DataController* dc = DataController::Instance();
  return dc ? &dc->productPriceData : nullptr;
}

const ProductDatasAll* GameCatalogue() {
  DataController* dc = DataController::Instance();
  return dc ? &dc->productDatasAll : nullptr;
}

void DataController::Awake() {
  Register();
  // An opened furniture box's rack joins the store layout and goes into the player's hands,
  // square to the world, to be put down.
  // It is in the player's hands before its record is written, so that the record holds where it
  // stands: a game that ends before the rack is put down finds it there, not where it was made.
  Box::furnitureOpener = [](Box&, ProductBehaviour& piece) {
    Player* player = Player::Instance();
    if (Carry* carry = piece.gameObject()->GetComponent<Carry>(); carry && player)
      player->OnCarry(carry, true);
    if (Rack* rack = piece.gameObject()->GetComponent<Rack>()) {
      rack->standData.position = piece.gameObject()->position();
      rack->standData.rotation = piece.gameObject()->rotation();
      rack->AddToData();
    }
  };
  // A second copy has just asked to be removed; only the registered one loads.
  if (Instance() != this) return;
  Load();
}

void DataController::Load() {
  productDatasAll.Load(world().registry);
  productPriceData.Load(&productDatasAll);

  saveSystem = std::make_unique<SaveSystem>();
  saveSystem->SetFile(fileName);
  data = saveSystem->LoadLineData();
  standDatas = saveSystem->LoadRecords<StandData>();

  bool mended = false;
  for (std::size_t i = 0; i < standDatas.size(); ++i) {
    // A skipped damaged line would otherwise leave later records saving over their neighbours.
    if (standDatas[i].keyId != static_cast<int>(i)) {
      standDatas[i].keyId = static_cast<int>(i);
      mended = true;
    }
  }
  recordOwners_.assign(standDatas.size(), nullptr);

  for (std::size_t i = 0; i < standDatas.size(); ++i) {
    for (eng::GameObject* tmpl : racks) {
      const Rack* kind = tmpl ? tmpl->GetComponent<Rack>() : nullptr;
      if (!kind || kind->standData.standId != standDatas[i].standId) continue;
      // A line with fewer shelves than its rack loads with the rest empty and is written back
      // whole, so every shelf of the rack has its entry.
      if (standDatas[i].shelfsData.size() < ShelfCount(*kind)) {
        standDatas[i].shelfsData.resize(ShelfCount(*kind));
        mended = true;
      }
      Rack* rack = world().Instantiate(*tmpl)->GetComponent<Rack>();
      if (!rack) continue;
      // Its kind and its line: two racks of one kind stay apart by name.
      rack->gameObject()->SetName(tmpl->name() + std::to_string(i));
      rack->OnLoad(standDatas[i]);
      insideShopRack.push_back(rack);
      if (!recordOwners_[i]) recordOwners_[i] = rack;
    }
  }
  if (mended) saveSystem->SaveData(standDatas);
}

bool DataController::HoldsRecordOf(const Rack* rack) const {
  if (!rack) return false;
  const int k = rack->standData.keyId;
  return k >= 0 && static_cast<std::size_t>(k) < recordOwners_.size() &&
         recordOwners_[static_cast<std::size_t>(k)].get() == rack;
}

void DataController::AddNew(Rack* rack) {
  if (!rack || HoldsRecordOf(rack)) return;
  insideShopRack.push_back(rack);
  rack->standData.keyId = static_cast<int>(standDatas.size());
  const std::string& kind = rack->gameObject()->name();
  if (kind.empty() || !std::isdigit(static_cast<unsigned char>(kind.back())))
    rack->gameObject()->SetName(kind + std::to_string(rack->standData.keyId));
  standDatas.push_back(rack->standData);
  recordOwners_.emplace_back(rack);
  Save();
}

void DataController::Save() {
  productPriceData.Save();
  if (!saveSystem) {
    saveSystem = std::make_unique<SaveSystem>();
    saveSystem->SetFile(fileName);
  }
  saveSystem->SaveData(standDatas);
}

void DataController::Save(const StandData& _standData) {
  if (standDatas.empty() || !saveSystem) return;
  const int k = _standData.keyId;
  if (k < 0 || static_cast<std::size_t>(k) >= standDatas.size()) return;
  standDatas[static_cast<std::size_t>(k)] = _standData;
  saveSystem->SaveData(standDatas);
}

}  // namespace game
