#pragma once
#include <array>
#include <string>
#include <string_view>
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

  // Every line of the file that is not blank, without line ends; empty when the file is missing
  // or cannot be read.
  std::vector<std::string> LoadLineData() const;

  // Reads every line as a record; blank lines are skipped. A damaged line (not a JSON object, or
  // a number that does not fit its member) is skipped too: the file is first kept as a numbered
  // copy ("<file>.damaged", ".damaged.1", ... ".damaged.4") and then rewritten with the records
  // that were read. A file that is no regular file, or larger than any shop's, is moved to such a
  // name and reads as empty. While a damaged file could not be kept, nothing replaces it.
  template <class T>
  std::vector<T> LoadRecords() {
    std::vector<T> out;
    std::string content;
    if (!ReadForLoad(&content)) return out;
    bool damaged = false;
    ForEachLine(content, [&](const std::string& line) {
      if (auto r = FromJsonLine<T>(line))
        out.push_back(std::move(*r));
      else
        damaged = true;
    });
    if (!damaged) {
      // What is on disk now: saving the same records again need not touch it.
      lastContent_ = std::move(content);
      knowsContent_ = lastWriteOk_;
    } else if (KeepDamagedCopy(std::move(content))) {
      SaveData(out);
    }
    return out;
  }

  // How many damaged copies a file keeps; a further damage replaces the oldest of them.
  static constexpr int kDamagedCopies = 5;
  // "<file>.damaged" for n = 0, else "<file>.damaged.<n>".
  std::string DamagedPath(int n) const;

  // Removes the temporaries a killed write left in `saveFolder` (with the data folder locked).
  static void RemoveLeftoverTemporaries(const std::string& saveFolder);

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
  // Calls f with every non-blank line, without its line end.
  template <class F>
  static void ForEachLine(std::string_view content, F&& f) {
    std::string line;
    while (!content.empty()) {
      const std::size_t nl = content.find('\n');
      std::string_view l = content.substr(0, nl);
      content = nl == std::string_view::npos ? std::string_view() : content.substr(nl + 1);
      if (l.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      if (l.back() == '\r') l.remove_suffix(1);
      line.assign(l);
      f(line);
    }
  }

  void WriteContent(const std::string& content);
  // The file's content, false when there is none to read; moves an unusable file aside.
  bool ReadForLoad(std::string* content);
  // True once `content` is safe on disk as a damaged copy.
  bool KeepDamagedCopy(std::string content);
  // True once the file is moved to a damaged copy's name.
  bool MoveAside();
  // Keeps what a failed KeepDamagedCopy or MoveAside could not; true when nothing is left to do.
  bool KeepPendingDamage();
  // The copy name to use next: the first free one, else the oldest copy that is a file.
  std::string NextDamagedPath(bool* replaces) const;

  enum class Pending { none, copy, move };
  Pending pending_ = Pending::none;
  std::string pendingContent_;

  std::string folder_;
  std::string fileName_;
  std::string lastContent_;
  bool knowsContent_ = false;
  bool lastWriteOk_ = true;
  int writes_ = 0;
};

}  // namespace game
