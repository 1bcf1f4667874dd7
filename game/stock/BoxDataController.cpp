/*
 * Keeps three lists in step: the boxes in the world, their shared records, and made_, which notes
 * the records that a load has already turned into boxes. Load merges the file into the records and
 * then creates the missing boxes; AddNew, Remove and the UpdateInfo calls change the lists or
 * records and rewrite the whole file through Save. A box and its list entry share one BoxesInfo,
 * so records are recognised by pointer.
 */
#include "game/stock/BoxDataController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/stock/Box.h"

namespace game {

namespace {

std::string LineOf(const BoxesInfo& r) {
  std::string s;
  AppendJsonLine(s, r);
  return s;
}

}  // namespace

BoxDataController& BoxDataController::Load(eng::World& world) {
  saveSystem = std::make_unique<SaveSystem>();
  saveSystem->SetFile(fileName);
  data = saveSystem->LoadLineData();
  // The file is what the list last saved: a record already held is matched once against the
  // file's equal line, so a second load neither doubles it nor its box.
  std::vector<bool> matched(boxesInfos.size(), false);
  std::vector<std::string> held;
  held.reserve(boxesInfos.size());
  for (const auto& r : boxesInfos) held.push_back(LineOf(*r));
  for (BoxesInfo& r : saveSystem->LoadRecords<BoxesInfo>()) {
    const std::string line = LineOf(r);
    bool found = false;
    for (std::size_t i = 0; i < held.size() && !found; ++i) {
      // Each held record can absorb one line only: with one held and two equal lines in the file,
      // the first matches and the second is added as a box of its own.
      if (!matched[i] && held[i] == line) matched[i] = found = true;
    }
    if (!found) boxesInfos.push_back(std::make_shared<BoxesInfo>(std::move(r)));
  }
  AfterLoad_CreateBox(world);
  return *this;
}

void BoxDataController::AfterLoad_CreateBox(eng::World& world) {
  for (const auto& record : boxesInfos) {
    // A record counts as served if an earlier load made its box or if a listed box carries it, as
    // after AddNew.
    const bool hasBox = std::find(made_.begin(), made_.end(), record.get()) != made_.end() ||
                        std::any_of(boxes.begin(), boxes.end(), [&](const eng::Ref<Box>& b) {
                          return b && b->boxesInfo == record;
                        });
    if (hasBox) continue;
    for (eng::GameObject* tmpl : boxTemplates) {
      const Box* kind = tmpl ? tmpl->GetComponent<Box>() : nullptr;
      if (!kind || kind->myName != record->myName) continue;
      Box* box = world.Instantiate(*tmpl)->GetComponent<Box>();
      if (!box) continue;
      box->CreateFromData(record);
      boxes.emplace_back(box);
      made_.push_back(record.get());
    }
  }
}

void BoxDataController::Save() {
  // A save can come before any Load, so the save system is created on demand.
  if (!saveSystem) {
    saveSystem = std::make_unique<SaveSystem>();
    saveSystem->SetFile(fileName);
  }
  std::vector<BoxesInfo> list;
  list.reserve(boxesInfos.size());
  for (const auto& r : boxesInfos) list.push_back(*r);
  saveSystem->SaveData(list);
}

void BoxDataController::UpdateInfo() {
  if (boxesInfos.empty()) return;
  for (const eng::Ref<Box>& b : boxes)
    if (b) b->UpdateInfoPosition();
  Save();
}

bool BoxDataController::Holds(const BoxesInfo* record) const {
  return record && std::any_of(boxesInfos.begin(), boxesInfos.end(),
                               [&](const auto& r) { return r.get() == record; });
}

void BoxDataController::UpdateInfo(const std::shared_ptr<BoxesInfo>& record,
                                   const eng::Vec3& position, bool isDownCount) {
  // A record outside the list is left untouched and nothing is written, so taking products from an
  // unlisted box does not alter the file.
  if (boxesInfos.empty() || !Holds(record.get())) return;
  if (isDownCount) record->DownCountProduct();
  record->myPosition = position;
  Save();
}

bool BoxDataController::Remove(Box* box) {
  if (!box || !Holds(box->boxesInfo.get())) return false;
  // Entries whose box no longer exists are cleared out in the same pass.
  std::erase_if(boxes, [&](const eng::Ref<Box>& b) { return !b || b.get() == box; });
  std::erase(boxesInfos, box->boxesInfo);
  // The box still shares the record, so this pointer stays valid after the list has let go of it.
  std::erase(made_, box->boxesInfo.get());
  Save();
  return true;
}

void BoxDataController::AddNew(Box* box) {
  if (!box || !box->boxesInfo || Holds(box->boxesInfo.get())) return;
  boxes.emplace_back(box);
  boxesInfos.push_back(box->boxesInfo);
  Save();
}

}  // namespace game
