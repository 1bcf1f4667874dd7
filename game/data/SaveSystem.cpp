/*
 * Reads and writes the save files and keeps damaged content aside before anything overwrites it.
 * Damage is noted in pending_, as a copy of given text or a move of the file itself, and
 * KeepPendingDamage tries to settle it at once. If that fails, the note stays and WriteContent
 * tries again, refusing to save until it succeeds. WriteContent also skips unchanged text, and
 * hands its content to the preference store when a change is open there.
 */
#include "game/data/SaveSystem.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FailureReport.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefStore.h"
#include "game/data/Data.h"

namespace game {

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

// Uses the current world's data folder, or the default one when there is no world or its folder is
// empty. The result ends in a slash, so file names are appended directly.
std::string SaveSystem::Folder() {
  const eng::World* w = eng::World::current();
  std::string base = w && !w->dataFolder.empty() ? w->dataFolder : eng::DefaultDataFolder();
  return base + "/Resources/Saves/";
}

namespace {
bool MakeFolder(const std::string& folder) {
  std::string error;
  if (eng::files::CreateDirectories(folder, &error)) return true;
  eng::ReportFailure(folder,
                     "cannot create the save folder: " + error + "; progress will not be saved");
  return false;
}
void MakeEmptyFile(const std::string& p) {
  // An existing file is left alone, or its saved progress would be emptied.
  if (eng::files::Exists(p)) return;
  std::string error;
  if (!eng::files::WriteAtomic(p, "", &error)) eng::ReportFailure(p, error);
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
  // What was remembered belongs to the previous file. Kept, it could make the first save to the
  // new file look unchanged, or move the new file aside for the old one's damage.
  knowsContent_ = false;
  pending_ = Pending::none;
  pendingContent_.clear();
  return *this;
}

// Gives no lines for an unset name or a missing or unusable file. Unlike ReadForLoad it neither
// reports nor moves the file.
std::vector<std::string> SaveSystem::LoadLineData() const {
  std::vector<std::string> lines;
  std::string content;
  if (fileName_.empty() || eng::files::Read(path(), &content) != eng::files::ReadResult::ok)
    return lines;
  ForEachLine(content, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

// For boxList.json, 0 gives boxList.json.damaged and 2 gives boxList.json.damaged.2.
std::string SaveSystem::DamagedPath(int n) const {
  std::string p = path() + ".damaged";
  if (n > 0) p += "." + std::to_string(n);
  return p;
}

// The damaged names are listed as well, because those copies are also written with WriteAtomic.
// The inner loop starts at 1 since copy 0 has no number.
void SaveSystem::RemoveLeftoverTemporaries(const std::string& saveFolder) {
  std::vector<std::string> names;
  for (JsonFileNames f : kJsonFileNames) {
    const std::string file = std::string(ToString(f)) + ".json";
    names.push_back(file);
    names.push_back(file + ".damaged");
    for (int n = 1; n < kDamagedCopies; ++n)
      names.push_back(file + ".damaged." + std::to_string(n));
  }
  eng::files::RemoveLeftoverTemporaries(saveFolder, names);
}

// False covers both a missing and an unusable file. The unusable one is moved aside first; if that
// fails, the pending move holds back later saves, so they cannot overwrite it.
bool SaveSystem::ReadForLoad(std::string* content) {
  if (fileName_.empty()) return false;
  std::string error;
  switch (eng::files::Read(path(), content, &error)) {
    case eng::files::ReadResult::ok:
      return true;
    case eng::files::ReadResult::missing:
      return false;
    case eng::files::ReadResult::unusable:
      break;
  }
  std::fprintf(stderr, "sole-trader: %s; the game goes on without it\n", error.c_str());
  MoveAside();
  return false;
}

// Returns the first free name, or else the regular file with the oldest write time, setting
// *replaces. With three names taken at times 30, 10 and 20, the second is returned. Empty when no
// name can be used.
std::string SaveSystem::NextDamagedPath(bool* replaces) const {
  std::string oldest;
  std::filesystem::file_time_type oldestTime{};
  for (int n = 0; n < kDamagedCopies; ++n) {
    std::string p = DamagedPath(n);
    std::error_code ec;
    // Looks at a link itself, not its target, so a dangling link still counts as a taken name.
    const auto st = std::filesystem::symlink_status(p, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) {
      *replaces = false;
      return p;
    }
    // Folders and links are never chosen for replacement.
    if (st.type() != std::filesystem::file_type::regular) continue;
    const auto t = std::filesystem::last_write_time(p, ec);
    if (!ec && (oldest.empty() || t < oldestTime)) {
      oldest = p;
      oldestTime = t;
    }
  }
  *replaces = !oldest.empty();
  return oldest;
}

bool SaveSystem::KeepDamagedCopy(std::string content) {
  pending_ = Pending::copy;
  pendingContent_ = std::move(content);
  return KeepPendingDamage();
}

bool SaveSystem::MoveAside() {
  pending_ = Pending::move;
  return KeepPendingDamage();
}

// True when nothing is pending or the damage is now kept. On failure pending_ and its content
// remain, so the next call can try again.
bool SaveSystem::KeepPendingDamage() {
  if (pending_ == Pending::none) return true;
  const std::string p = path();
  std::string error;
  std::string kept;
  if (pending_ == Pending::copy) {
    // The same damage seen again (a rewrite that failed last time) is already kept.
    for (int n = 0; n < kDamagedCopies && kept.empty(); ++n) {
      std::string old;
      if (eng::files::Read(DamagedPath(n), &old) == eng::files::ReadResult::ok &&
          old == pendingContent_)
        kept = DamagedPath(n);
    }
    bool replaces = false;
    // A copy found above is reused, so retries of one failed save do not use up the names.
    const std::string to = kept.empty() ? NextDamagedPath(&replaces) : kept;
    if (to.empty())
      error = "no free name for a damaged copy";
    else if (kept.empty() && eng::files::WriteAtomic(to, pendingContent_, &error))
      kept = to;
    if (!kept.empty())
      std::fprintf(stderr,
                   "sole-trader: damaged lines in %s were skipped; the file is kept as %s\n",
                   p.c_str(), kept.c_str());
  } else {
    bool replaces = false;
    const std::string to = NextDamagedPath(&replaces);
    std::error_code ec;
    if (to.empty()) {
      error = "no free name to move it aside";
    } else if (replaces) {
      // Here the target is the oldest copy and is meant to be replaced, whereas the branch below
      // refuses to overwrite a file that appeared after the name was found free.
      std::filesystem::rename(p, to, ec);
      if (ec)
        error = "cannot move it to '" + to + "': " + ec.message();
      else
        kept = to;
    } else if (eng::files::RenameNoReplace(p, to, &error)) {
      kept = to;
    }
    if (!kept.empty()) {
      std::fprintf(stderr, "sole-trader: it was moved to %s\n", kept.c_str());
      // An empty file in its place, as a first start makes.
      eng::files::WriteAtomic(p, "");
    }
  }
  if (kept.empty()) {
    eng::ReportFailure(p + ".damaged",
                       "damaged " + p + " cannot be kept aside (" + error +
                           "); it is left as it is until it can be, and the game plays "
                           "with what it could read");
    return false;
  }
  eng::ReportRecovered(p + ".damaged");
  pending_ = Pending::none;
  pendingContent_.clear();
  // clear() alone would keep the capacity, which may be as large as a whole save file.
  pendingContent_.shrink_to_fit();
  return true;
}

void SaveSystem::WriteContent(const std::string& content) {
  if (fileName_.empty()) return;
  // Owners may save every frame; the file is only touched when its content would change.
  if (knowsContent_ && lastWriteOk_ && content == lastContent_) return;
  const std::string p = path();
  // A line is never dropped from the file before its damaged copy is safe on disk.
  if (!KeepPendingDamage()) {
    // Also defeats the unchanged check above, so the same content is tried again on the next save.
    lastWriteOk_ = false;
    return;
  }
  eng::PrefStore& store = Data::Store();
  if (store.inChange()) {
    // Written with the change's stored values, as one; the next save here writes again.
    store.StageFile(p, content);
    // The text is only staged, so lastContent_ may not match the file; forgetting it forces a real
    // write next time.
    knowsContent_ = false;
    return;
  }
  std::string error;
  lastWriteOk_ = eng::files::WriteAtomic(p, content, &error);
  if (lastWriteOk_) {
    ++writes_;
    // Remembered only after a successful write. After a failure lastWriteOk_ is false, so even
    // identical content is written again.
    lastContent_ = content;
    knowsContent_ = true;
    store.FileWritten(p);
    eng::ReportRecovered(p);
  } else {
    eng::ReportFailure(p, error + "; the previous save is kept and the game goes on");
  }
}

}  // namespace game
