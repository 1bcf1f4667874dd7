#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/data/JsonRecord.h"

namespace game {

// The four save files; a member's file is its name followed by ".json".
enum class JsonFileNames { dataController = 0, productList = 1, deliveryInfo = 2, boxList = 3 };
inline constexpr std::array<JsonFileNames, 4> kJsonFileNames = {
    JsonFileNames::dataController, JsonFileNames::productList, JsonFileNames::deliveryInfo,
    JsonFileNames::boxList};
const char* ToString(JsonFileNames f);

class OnLoad {
 public:
  virtual ~OnLoad() = default;
  virtual void CheckFolder() = 0;
};

// Access to one save file in "<data folder>/Resources/Saves/": the whole list is written at
// once and read back line by line.
class SaveSystem : public OnLoad {
 public:
  // Creates the folder (and its parents) when missing; no file yet.
  SaveSystem();
  // Names the file `file` + ".json" and creates it empty when absent. The folder must exist.
  explicit SaveSystem(const std::string& file);

  SaveSystem& SetFile(JsonFileNames f);
  void CheckFolder() override {}

  template <class T>
  void SaveData(const std::vector<T>& list) {
    std::string content;
    for (const auto& r : list) {
      AppendJsonLine(content, r);
      content += '\n';
    }
    WriteContent(content);
  }

  // Every line of the file without line ends; empty when the file cannot be read.
  std::vector<std::string> LoadLineData() const;

  // Reads every line as a record. A line that is not a JSON object is skipped and the file is
  // kept as "<file>.damaged" before anything rewrites it.
  template <class T>
  std::vector<T> LoadRecords() {
    std::vector<T> out;
    bool damaged = false;
    for (const auto& line : LoadLineData()) {
      if (auto r = FromJsonLine<T>(line))
        out.push_back(std::move(*r));
      else
        damaged = true;
    }
    if (damaged) KeepDamagedCopy();
    return out;
  }

  const std::string& SaveFolder() const { return folder_; }
  const std::string& fileName() const { return fileName_; }
  std::string path() const { return folder_ + fileName_; }
  // False after a write that failed (the old file is then still whole).
  bool lastWriteOk() const { return lastWriteOk_; }
  int writeCount() const { return writes_; }

  // "<data folder>/Resources/Saves/", from the running world.
  static std::string Folder();
  // Creates the save folder (and its parents) when missing; false, reported once, when it
  // cannot be made.
  static bool CreateFolder();
  // Creates the save file `f` empty when absent; an existing one is left as it is. The folder
  // must exist.
  static void CreateEmptyFile(JsonFileNames f);

 private:
  void WriteContent(const std::string& content);
  void KeepDamagedCopy();

  std::string folder_;
  std::string fileName_;
  std::string lastContent_;
  bool knowsContent_ = false;
  bool lastWriteOk_ = true;
  int writes_ = 0;
};

}  // namespace game
