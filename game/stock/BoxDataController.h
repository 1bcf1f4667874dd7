#pragma once
// The box store: the arrived boxes in the world, their records and the box list file.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Link.h"
#include "engine/core/Object.h"
#include "game/data/SaveSystem.h"
#include "game/stock/BoxesInfo.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class Box;

class BoxDataController {
 public:
  JsonFileNames fileName = JsonFileNames::boxList;
  std::unique_ptr<SaveSystem> saveSystem;
  std::vector<eng::GameObject*> boxTemplates;  // every template a saved box can come back from
  std::vector<eng::Ref<Box>> boxes;            // the arrived boxes in the world
  std::vector<std::shared_ptr<BoxesInfo>> boxesInfos;  // written to the file in this order
  std::vector<std::string> data;                       // the lines read by the last Load

  BoxDataController() = default;
  // A copy takes the configuration only.
  BoxDataController(const BoxDataController& o)
      : fileName(o.fileName), boxTemplates(o.boxTemplates) {}
  BoxDataController& operator=(const BoxDataController&) = delete;

  // Reads the box list and makes the boxes. Run again, it adds only the records the list does
  // not hold yet and makes boxes only for records that have none.
  BoxDataController& Load(eng::World& world);
  // Every box's position into its record, then the whole list saved; nothing while it is empty.
  void UpdateInfo();
  // One record's position (and count, with isDownCount), then the list saved.
  void UpdateInfo(const std::shared_ptr<BoxesInfo>& record, const eng::Vec3& position,
                  bool isDownCount);
  // Whether the box's record was in the list (it is gone now, with the box).
  bool Remove(Box* box);
  void AddNew(Box* box);
  bool Holds(const BoxesInfo* record) const;

 private:
  void AfterLoad_CreateBox(eng::World& world);
  void Save();
  std::vector<const BoxesInfo*> made_;  // records whose box was made by a load
};

}  // namespace game
