#pragma once
// Loads the catalogue, the price list and the rack records when the game scene starts,
// rebuilds the racks, and writes the rack file when a rack or its contents change.
#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/Catalogue.h"
#include "game/catalogue/ProductPriceData.h"
#include "game/core/Singleton.h"
#include "game/data/SaveSystem.h"
#include "game/shelves/Rack.h"

namespace game {

class DataController : public eng::ComponentT<DataController, Singleton<DataController>> {
 public:
  static constexpr const char* kTypeName = "DataController";

  JsonFileNames fileName = JsonFileNames::dataController;
  ProductDatasAll productDatasAll;
  std::vector<StandData> standDatas;
  std::vector<eng::Link<Rack>> insideShopRack;
  std::vector<eng::GameObject*> racks;  // rack templates, one per standId
  ProductPriceData productPriceData;
  std::unique_ptr<SaveSystem> saveSystem;
  std::vector<std::string> data;

  DataController() = default;
  // A copy takes the configuration only; it loads for itself when it wakes.
  DataController(const DataController& o)
      : ComponentT(o), fileName(o.fileName), productDatasAll(o.productDatasAll), racks(o.racks) {}

  // Adds a rack's record once; it then has keyId = its index and is saved from then on.
  void AddNew(Rack* rack);
  // The price list, then the rack file.
  void Save();
  // Puts the record at its keyId and writes the rack file; nothing while the list is empty or
  // when keyId is no index of the list.
  void Save(const StandData& _standData);
  // True when the rack's record is one of standDatas (the rack was rebuilt from it at load or
  // added with AddNew). A rack whose record is not in the list must not write it.
  bool HoldsRecordOf(const Rack* rack) const;

  void Awake() override;

 private:
  void Load();
  std::vector<eng::Ref<Rack>> recordOwners_;  // the rack of each record, by index
};

}  // namespace game
