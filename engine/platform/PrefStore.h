#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class PrefType { Int, Float, String };

struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

// Persistent key/value preferences on SQLite. Every key holds one value of one type; a read with
// the wrong type sees the default (0 / 0.0f / ""). Reads come from a cache, writes are durable when
// they return. Not thread-safe: use from one thread.
class PrefStore {
 public:
  // Opens (creating if needed) the database file. Only a file that fails SQLite's checks (not a
  // database, not a preference table, an integrity check that fails) is damaged: it is moved aside
  // to "<path>.damaged" (or ".damaged.1", ".2", ... if taken), never deleted, and a fresh one is
  // created. A file that cannot be written (a full disk, a read-only folder) is asked again a few
  // times, then opened read-only with its values; when the cause may pass, writes keep trying to
  // open it for writing. A row whose value cannot be read is left out, so its key reads as absent,
  // and the next write of that key replaces it. `notice` receives one line on each of these.
  // Returns nullptr only if no usable database can be had at `path` (notice says why).
  static std::unique_ptr<PrefStore> Open(const std::string& path, std::string* notice = nullptr);
  // Nothing on disk; for tests and tools.
  static std::unique_ptr<PrefStore> OpenInMemory();

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key) const;             // 0 when absent or not an int
  float GetFloat(const std::string& key) const;         // 0 when absent or not a float
  std::string GetString(const std::string& key) const;  // "" when absent or not a string
  std::optional<PrefType> TypeOf(const std::string& key) const;

  // Each replaces the key's value and type. False (see lastError()) when it could not be
  // written to disk: the new value then holds for this run and is written with the next write
  // that succeeds.
  bool SetInt(const std::string& key, int v);
  bool SetFloat(const std::string& key, float v);  // NaN is kept as a (quiet) NaN
  bool SetString(const std::string& key, const std::string& v);

  // One change that spans this store and save files (energy paid and a price written). Values
  // set between BeginChange and CommitChange, and the file contents handed to StageFile, commit
  // in one transaction together with a record of each file's new content; the files are then
  // written and their records cleared. Open writes out records that a kill left behind, so the
  // game always comes back with the whole change or none of it. Changes nest: the outermost
  // CommitChange commits. False when the change, or one of its files, could not be written (see
  // lastError()); a file whose record was committed is then written again at the next start.
  void BeginChange();
  void StageFile(const std::string& path, std::string content);
  bool CommitChange();
  bool inChange() const;
  // A file written whole outside a change supersedes an older record of it.
  void FileWritten(const std::string& path);

  std::vector<PrefEntry> All() const;  // sorted by key (bytewise)
  // Why the most recent write failed; empty after a successful one.
  const std::string& lastError() const;
  // Writes cannot reach the file now; Open's notice said why.
  bool isReadOnly() const;

 private:
  struct Impl;
  explicit PrefStore(std::unique_ptr<Impl> impl);
  bool Write(const std::string& key, const PrefEntry& entry);
  bool PersistUnsaved();
  void WritePendingFiles();
  bool Persist(const std::string& key, const PrefEntry& entry);

  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
