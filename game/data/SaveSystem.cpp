#include "game/data/SaveSystem.h"

#include <cstdio>
#include <set>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefStore.h"
#include "game/data/Data.h"

namespace game {

namespace {
// A failing folder is reported once, not every time the game saves into it.
std::set<std::string>& Reported() {
  static std::set<std::string> s;
  return s;
}
void ReportOnce(const std::string& key, const std::string& message) {
  if (Reported().insert(key).second) std::fprintf(stderr, "sole-trader: %s\n", message.c_str());
}
}  // namespace

const char* ToString(JsonFileNames f) {
  switch (f) {
    case JsonFileNames::dataController:
      return "dataController";
    case JsonFileNames::productList:
      return "productList";
    case JsonFileNames::deliveryInfo:
      return "deliveryInfo";
    case JsonFileNames::boxList:
      return "boxList";
  }
  return "unknown";
}

std::string SaveSystem::Folder() {
  const eng::World* w = eng::World::current();
  std::string base = w && !w->dataFolder.empty() ? w->dataFolder : eng::DefaultDataFolder();
  return base + "/Resources/Saves/";
}

namespace {
bool MakeFolder(const std::string& folder) {
  std::string error;
  if (eng::files::CreateDirectories(folder, &error)) return true;
  ReportOnce(folder, "cannot create the save folder: " + error + "; progress will not be saved");
  return false;
}
void MakeEmptyFile(const std::string& p) {
  if (eng::files::Exists(p)) return;
  std::string error;
  if (!eng::files::WriteAtomic(p, "", &error)) ReportOnce(p, error);
}
}  // namespace

bool SaveSystem::CreateFolder() { return MakeFolder(Folder()); }

void SaveSystem::CreateEmptyFile(JsonFileNames f) {
  MakeEmptyFile(Folder() + ToString(f) + ".json");
}

SaveSystem::SaveSystem() : folder_(Folder()) { MakeFolder(folder_); }

SaveSystem::SaveSystem(const std::string& file) : folder_(Folder()), fileName_(file + ".json") {
  MakeEmptyFile(path());
}

SaveSystem& SaveSystem::SetFile(JsonFileNames f) {
  fileName_ = std::string(ToString(f)) + ".json";
  knowsContent_ = false;
  return *this;
}

std::vector<std::string> SaveSystem::LoadLineData() const {
  if (fileName_.empty()) return {};
  auto lines = eng::files::ReadLines(path());
  return lines ? std::move(*lines) : std::vector<std::string>{};
}

void SaveSystem::WriteContent(const std::string& content) {
  if (fileName_.empty()) return;
  // Owners may save every frame; the file is only touched when its content would change.
  if (knowsContent_ && lastWriteOk_ && content == lastContent_) return;
  const std::string p = path();
  eng::PrefStore& store = Data::Store();
  if (store.inChange()) {
    // Written with the change's stored values, as one; the next save here writes again.
    store.StageFile(p, content);
    knowsContent_ = false;
    return;
  }
  std::string error;
  lastWriteOk_ = eng::files::WriteAtomic(p, content, &error);
  if (lastWriteOk_) {
    ++writes_;
    lastContent_ = content;
    knowsContent_ = true;
    store.FileWritten(p);
    Reported().erase(p);
  } else {
    ReportOnce(p, error + "; the previous save is kept and the game goes on");
  }
}

void SaveSystem::KeepDamagedCopy() {
  const std::string p = path();
  std::string error;
  if (eng::files::CopyFile(p, p + ".damaged", &error))
    ReportOnce(p + ".damaged",
               "damaged lines in " + p + " were skipped; the file is kept as " + p + ".damaged");
  else
    ReportOnce(p + ".damaged", "damaged lines in " + p + " were skipped; " + error);
}

}  // namespace game
