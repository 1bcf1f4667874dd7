#include "engine/platform/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/platform/Files.h"

namespace eng {
namespace {

// The value column has no declared type on purpose: with REAL affinity SQLite would store
// integral reals as integers and lose the sign of -0.0.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Save-file contents committed with a change and not yet known to be on disk.
constexpr const char* kCreatePending =
    "CREATE TABLE IF NOT EXISTS pending_files(path TEXT PRIMARY KEY NOT NULL, content BLOB NOT "
    "NULL) WITHOUT ROWID";

// Stored type codes; part of the file format, so never renumber.
constexpr int kCodeInt = 0;
constexpr int kCodeFloat = 1;
constexpr int kCodeString = 2;

// Companion files SQLite keeps next to a database; they belong to whichever main file they were
// written for, so they move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

using Cache = std::map<std::string, PrefEntry>;

enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  int rc = SQLITE_OK;  // of the failure
  std::string reason;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  bool readOnly = false;
  Cache cache;
  std::vector<std::string> badKeys;  // rows skipped for a value that cannot be read
};

// Only a file that fails SQLite's own checks is damaged. A full disk, a read-only mount or a
// file that cannot be opened right now says nothing about its content, and moving it aside
// would lose every value in it.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

// Failures that may be gone a moment later (a full disk being cleared, a busy lock, a slow
// network folder); permission trouble stays, so asking again only delays the start.
bool MayPass(int rc) {
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return false;
    default:
      return true;
  }
}

enum class Mode { ReadWrite, ReadOnly, Immutable };

// A check that could not run (no room for the shared-memory file, say) did not fail.
const char* CheckFailure(int rc) {
  return IsDamage(rc) ? "integrity check failed" : "cannot read it";
}

// Notices are shown as one line; SQLite's integrity report spans several.
std::string OneLine(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ';';
      c = ' ';
    }
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
  return out;
}

std::string ErrorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  std::string text = msg && *msg ? std::string(msg) : std::string(sqlite3_errstr(rc));
  // SQLite's own wording ("disk I/O error") hides the cause the user can act on.
  if (const int sys = db ? sqlite3_system_errno(db) : 0)
    text += std::string(" (") + std::strerror(sys) + ")";
  return OneLine(std::move(text));
}

void CloseUntouched(sqlite3* db) {
  if (!db) return;
  // A damaged file is kept as evidence; closing must not checkpoint into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

Attempt Fail(Attempt& a, Outcome outcome, std::string reason) {
  Attempt r;
  r.outcome = outcome;
  r.reason = std::move(reason);
  sqlite3_finalize(a.upsert);
  a.upsert = nullptr;
  CloseUntouched(a.db);
  a.db = nullptr;
  return r;
}

Attempt FailRc(Attempt& a, int rc, const std::string& what) {
  Attempt r =
      Fail(a, IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, what + ": " + ErrorText(a.db, rc));
  r.rc = rc;
  return r;
}

// For a URI filename: only these characters have a meaning there.
std::string UriEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// The key is read even when the row is bad, so that the notice can name it. Types are taken
// first: reading a column as text converts it.
bool RowToEntry(sqlite3_stmt* s, PrefEntry* e) {
  const bool keyIsText = sqlite3_column_type(s, 0) == SQLITE_TEXT;
  const bool codeIsInt = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
  const int valueType = sqlite3_column_type(s, 2);
  const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  e->key.assign(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  if (!keyIsText || !codeIsInt) return false;
  switch (sqlite3_column_int64(s, 1)) {
    case kCodeInt: {
      if (valueType != SQLITE_INTEGER) return false;
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      e->type = PrefType::Int;
      e->intValue = static_cast<int>(v);
      return true;
    }
    case kCodeFloat: {
      e->type = PrefType::Float;
      if (valueType == SQLITE_NULL) {  // SQLite turns a bound NaN into NULL
        e->floatValue = std::numeric_limits<float>::quiet_NaN();
        return true;
      }
      if (valueType != SQLITE_FLOAT) return false;
      const double d = sqlite3_column_double(s, 2);
      // Converting an out-of-range double to float is undefined.
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
      e->floatValue = static_cast<float>(d);
      return true;
    }
    case kCodeString: {
      if (valueType != SQLITE_TEXT) return false;
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      e->type = PrefType::String;
      e->stringValue.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
      return true;
    }
    default:
      return false;
  }
}

// Checks and loads without writing anything, so that a file judged damaged is moved aside exactly
// as it was found. Immutable reads a file nobody may change, needing no lock or -shm file.
Attempt TryOpen(const std::string& path, Mode mode) {
  Attempt a;
  int rc = SQLITE_OK;
  switch (mode) {
    case Mode::ReadWrite:
      rc =
          sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      break;
    case Mode::ReadOnly:
      rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READONLY, nullptr);
      break;
    case Mode::Immutable:
      rc = sqlite3_open_v2(("file:" + UriEscape(path) + "?immutable=1").c_str(), &a.db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      break;
  }
  if (rc != SQLITE_OK) return FailRc(a, rc, "cannot open");
  sqlite3_extended_result_codes(a.db, 1);
  // Another running copy of the game may hold the lock for a moment.
  sqlite3_busy_timeout(a.db, 2000);
  a.readOnly = sqlite3_db_readonly(a.db, "main") == 1;

  {
    Stmt q;
    rc = sqlite3_prepare_v2(a.db, "PRAGMA quick_check", -1, &q.s, nullptr);
    if (rc != SQLITE_OK) return FailRc(a, rc, CheckFailure(rc));
    rc = sqlite3_step(q.s);
    if (rc != SQLITE_ROW) return FailRc(a, rc, CheckFailure(rc));
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    if (!first || std::strcmp(first, "ok") != 0)
      return Fail(a, Outcome::Damaged,
                  "integrity check failed: " + OneLine(first ? first : "no report"));
  }

  bool hasObjects = false;
  {
    Stmt q;
    rc = sqlite3_prepare_v2(a.db, "SELECT count(*) FROM sqlite_schema", -1, &q.s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.s);
    if (rc != SQLITE_ROW) return FailRc(a, rc, "cannot read schema");
    hasObjects = sqlite3_column_int64(q.s, 0) > 0;
  }

  if (hasObjects) {
    Stmt q;
    rc = sqlite3_prepare_v2(
        a.db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
        &q.s, nullptr);
    if (rc != SQLITE_OK) return FailRc(a, rc, "cannot read table shape");
    struct Column {
      const char* name;
      const char* type;
      int notNull;
      int pk;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
    size_t n = 0;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
      const bool match = n < std::size(kExpected) && name && type &&
                         std::strcmp(name, kExpected[n].name) == 0 &&
                         std::strcmp(type, kExpected[n].type) == 0 &&
                         sqlite3_column_int(q.s, 2) == kExpected[n].notNull &&
                         sqlite3_column_int(q.s, 3) == kExpected[n].pk;
      if (!match) return Fail(a, Outcome::Damaged, "the preferences table has the wrong shape");
      ++n;
    }
    if (rc != SQLITE_DONE) return FailRc(a, rc, "cannot read table shape");
    if (n == 0) return Fail(a, Outcome::Damaged, "it holds no preferences table");
    if (n != std::size(kExpected))
      return Fail(a, Outcome::Damaged, "the preferences table has the wrong shape");

    Stmt load;
    rc = sqlite3_prepare_v2(a.db, "SELECT key, type, value FROM prefs", -1, &load.s, nullptr);
    if (rc != SQLITE_OK) return FailRc(a, rc, "cannot read preferences");
    while ((rc = sqlite3_step(load.s)) == SQLITE_ROW) {
      PrefEntry e;
      // A bad row costs its own key only: the game then starts that key afresh, and its next
      // write replaces the row.
      if (!RowToEntry(load.s, &e)) {
        a.badKeys.push_back(std::move(e.key));
        continue;
      }
      std::string key = e.key;
      a.cache.emplace(std::move(key), std::move(e));
    }
    if (rc != SQLITE_DONE) return FailRc(a, rc, "cannot read preferences");
  }

  if (!a.readOnly) {
    if (!hasObjects) {
      rc = sqlite3_exec(a.db, kCreateTable, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK)
        return Fail(a, Outcome::Failed, "cannot create table: " + ErrorText(a.db, rc));
    }
    rc = sqlite3_exec(a.db, kCreatePending, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
      return Fail(a, Outcome::Failed, "cannot create table: " + ErrorText(a.db, rc));
    // WAL with FULL sync makes every commit durable with a single fsync. If WAL is refused
    // (e.g. no shared memory on this file system) the rollback journal with FULL is still durable.
    sqlite3_exec(a.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  }
  rc = sqlite3_exec(a.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return FailRc(a, rc, "cannot configure");

  if (!a.readOnly) {
    rc = sqlite3_prepare_v3(a.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &a.upsert, nullptr);
    if (rc != SQLITE_OK) return FailRc(a, rc, "cannot prepare");
  }
  a.outcome = Outcome::Ok;
  return a;
}

// Anything but a clear "no such file" counts as taken, so nothing is ever renamed over it.
bool PathExists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

bool IsRegularFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Rename that refuses to replace an existing file: a kept damaged file must never be overwritten.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // File system without RENAME_NOREPLACE: check first (racy, but better than nothing).
  if (PathExists(to)) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
}

// Moves path and its companion files to the first free "<path>.damaged[.N]"; returns that name.
std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
  for (int n = 0; n < 10000; ++n) {
    std::string aside = path + ".damaged";
    if (n > 0) aside.append(".").append(std::to_string(n));
    bool free = !PathExists(aside);
    for (const char* c : kCompanions) free = free && !PathExists(aside + c);
    if (!free) continue;
    if (RenameNoReplace(path, aside) != 0) {
      if (errno == EEXIST) continue;
      *error = "cannot move it to '" + aside + "': " + std::strerror(errno);
      return std::nullopt;
    }
    for (const char* c : kCompanions) {
      // A stale journal left beside a fresh database would be replayed into it, so failing to
      // move one is fatal.
      if (PathExists(path + c) && RenameNoReplace(path + c, aside + c) != 0) {
        *error = "cannot move '" + path + c + "' aside: " + std::strerror(errno);
        return std::nullopt;
      }
    }
    return aside;
  }
  *error = "no free name to move it aside";
  return std::nullopt;
}

// A store that could not be written at start is asked again this often while the game writes.
constexpr auto kReopenWait = std::chrono::milliseconds(500);
// Attempts at opening the file for writing at start, and the pause between two.
constexpr int kOpenTries = 3;
constexpr auto kOpenRetryWait = std::chrono::milliseconds(100);
// Key names in a notice are cut here: a key may be any text.
constexpr size_t kNoticeKeyLength = 60;

std::string BadKeysNotice(const std::string& path, const std::vector<std::string>& keys) {
  std::string list;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) list += i + 1 == keys.size() ? " and " : ", ";
    std::string k = OneLine(keys[i]);
    if (k.size() > kNoticeKeyLength) {
      size_t cut = kNoticeKeyLength;
      while (cut > 0 && (static_cast<unsigned char>(k[cut]) & 0xC0) == 0x80) --cut;  // mid-letter
      k = k.substr(0, cut) + "...";
    }
    list += "'" + k + "'";
  }
  return "Preferences file '" + path + "' holds a value that cannot be read for " + list +
         (keys.size() == 1 ? "; it starts" : "; they start") + " afresh.";
}

}  // namespace

struct PrefStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  Cache cache;
  std::set<std::string> unsaved;  // in the cache, not yet on disk
  std::string lastError;
  bool readOnly = false;
  std::string folder;  // the store's own folder; staged files below it are recorded
  int changeDepth = 0;
  std::vector<std::pair<std::string, std::string>> staged;  // path, content
  std::set<std::string> recorded;  // paths with a committed record still in the table
  // Opened read-only because writing failed for a reason that may pass (a full disk): writes
  // try to open it for writing again.
  bool retryWritable = false;
  std::string readOnlyReason;
  std::string path;
  std::chrono::steady_clock::time_point nextReopen{};

  explicit Impl(Attempt&& a)
      : db(a.db), upsert(a.upsert), cache(std::move(a.cache)), readOnly(a.readOnly) {
    a.db = nullptr;
    a.upsert = nullptr;
  }
  ~Impl() {
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  const PrefEntry* Find(const std::string& key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
  }

  void TryWritable() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextReopen) return;
    nextReopen = now + kReopenWait;
    Attempt w = TryOpen(path, Mode::ReadWrite);
    if (w.outcome != Outcome::Ok) return;
    if (w.readOnly) {
      sqlite3_finalize(w.upsert);
      sqlite3_close_v2(w.db);
      return;
    }
    // This run's values stay: they began as the file's, and what changed since is in `unsaved`.
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
    db = w.db;
    upsert = w.upsert;
    readOnly = false;
    retryWritable = false;
    readOnlyReason.clear();
  }
};

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A record names a file below the store's folder; anything else in the table is not ours to
// write, whoever put it there.
bool IsSafeRecordPath(const std::string& rel) {
  if (rel.empty() || rel.front() == '/') return false;
  std::size_t start = 0;
  while (start <= rel.size()) {
    const std::size_t end = std::min(rel.find('/', start), rel.size());
    const std::string_view part(rel.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Runs one statement with up to two text arguments.
int Exec(sqlite3* db, const char* sql, const std::string* a = nullptr,
         const std::string* b = nullptr) {
  Stmt q;
  int rc = sqlite3_prepare_v2(db, sql, -1, &q.s, nullptr);
  if (rc == SQLITE_OK && a)
    rc = sqlite3_bind_text64(q.s, 1, a->data(), a->size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK && b) rc = sqlite3_bind_blob64(q.s, 2, b->data(), b->size(), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_step(q.s);
  return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

}  // namespace

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string* notice) {
  auto tell = [notice](std::string msg) {
    if (notice) *notice = std::move(msg);
  };
  tell("");
  if (path.empty()) {
    tell("Cannot open preferences: no file name given.");
    return nullptr;
  }
  // SQLite gives this name a special meaning; a file of that name must stay a file.
  const std::string file = path == ":memory:" ? "./" + path : path;

  struct stat st;
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    tell("Cannot open preferences '" + path + "': it is not a regular file.");
    return nullptr;
  }

  Attempt a = TryOpen(file, Mode::ReadWrite);
  for (int i = 1; i < kOpenTries && a.outcome == Outcome::Failed && MayPass(a.rc); ++i) {
    std::this_thread::sleep_for(kOpenRetryWait);
    a = TryOpen(file, Mode::ReadWrite);
  }
  std::string readOnlyReason;
  bool retryWritable = false;
  if (a.outcome == Outcome::Failed && IsRegularFile(file)) {
    // Whatever stops writing, the values are still there to read. A write-ahead-logged file in a
    // folder that cannot be written lacks its shared-memory file; immutable reads it without.
    readOnlyReason = a.reason;
    retryWritable = MayPass(a.rc);
    Attempt ro = TryOpen(file, Mode::ReadOnly);
    if (ro.outcome == Outcome::Failed) ro = TryOpen(file, Mode::Immutable);
    if (ro.outcome != Outcome::Failed) a = std::move(ro);
  }
  std::string movedTo;
  std::string said;
  if (a.outcome == Outcome::Damaged && IsRegularFile(file)) {
    std::string error;
    auto aside = MoveAside(file, &error);
    if (!aside) {
      tell("Preferences file '" + path + "' is damaged (" + a.reason + ") and " + error + ".");
      return nullptr;
    }
    movedTo = *aside;
    const std::string reason = a.reason;
    a = TryOpen(file, Mode::ReadWrite);
    if (a.outcome != Outcome::Ok) {
      tell("Preferences file '" + path + "' was damaged (" + reason + ") and was moved to '" +
           movedTo + "', but a new one cannot be created: " + a.reason + ".");
      return nullptr;
    }
    said = "Preferences file '" + path + "' was damaged (" + reason + "); it was kept as '" +
           movedTo + "' and preferences start from defaults.";
    readOnlyReason.clear();
    retryWritable = false;
  }
  if (a.outcome != Outcome::Ok) {
    tell("Cannot open preferences '" + path + "': " + a.reason + ".");
    return nullptr;
  }
  auto add = [&said](const std::string& sentence) {
    said += said.empty() ? sentence : " " + sentence;
  };
  if (!a.badKeys.empty()) add(BadKeysNotice(path, a.badKeys));
  if (a.readOnly && retryWritable)
    add("Preferences file '" + path + "' is open read-only for now (" + readOnlyReason +
        "); changes hold for this run and are saved once it can be written again.");
  else if (a.readOnly)
    add("Preferences file '" + path +
        "' could only be opened read-only; changes will not be saved.");
  tell(said);

  auto impl = std::make_unique<Impl>(std::move(a));
  impl->retryWritable = impl->readOnly && retryWritable;
  impl->readOnlyReason = readOnlyReason;
  impl->path = file;
  impl->folder = FolderOf(file);
  std::unique_ptr<PrefStore> store(new PrefStore(std::move(impl)));
  store->WritePendingFiles();
  if (!store->impl_->lastError.empty()) {
    add(store->impl_->lastError + ".");
    tell(said);
  }
  return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  Attempt a = TryOpen(":memory:", Mode::ReadWrite);
  if (a.outcome != Outcome::Ok) return nullptr;
  return std::unique_ptr<PrefStore>(new PrefStore(std::make_unique<Impl>(std::move(a))));
}

bool PrefStore::HasKey(const std::string& key) const { return impl_->Find(key) != nullptr; }

int PrefStore::GetInt(const std::string& key) const {
  const PrefEntry* e = impl_->Find(key);
  return e && e->type == PrefType::Int ? e->intValue : 0;
}

float PrefStore::GetFloat(const std::string& key) const {
  const PrefEntry* e = impl_->Find(key);
  return e && e->type == PrefType::Float ? e->floatValue : 0.0f;
}

std::string PrefStore::GetString(const std::string& key) const {
  const PrefEntry* e = impl_->Find(key);
  return e && e->type == PrefType::String ? e->stringValue : std::string();
}

std::optional<PrefType> PrefStore::TypeOf(const std::string& key) const {
  const PrefEntry* e = impl_->Find(key);
  return e ? std::optional<PrefType>(e->type) : std::nullopt;
}

bool PrefStore::SetInt(const std::string& key, int v) {
  PrefEntry e;
  e.type = PrefType::Int;
  e.intValue = v;
  return Write(key, e);
}

bool PrefStore::SetFloat(const std::string& key, float v) {
  PrefEntry e;
  e.type = PrefType::Float;
  e.floatValue = v;
  return Write(key, e);
}

bool PrefStore::SetString(const std::string& key, const std::string& v) {
  PrefEntry e;
  e.type = PrefType::String;
  e.stringValue = v;
  return Write(key, e);
}

bool PrefStore::Write(const std::string& key, const PrefEntry& entry) {
  Impl& im = *impl_;
  if (im.retryWritable) im.TryWritable();
  // The value counts for this run whatever the disk says, so nothing the player earned is lost
  // while the disk is full; values that could not be written are tried again with the next write.
  PrefEntry& slot = im.cache[key];
  slot = entry;
  slot.key = key;
  im.unsaved.insert(key);
  if (im.changeDepth > 0) return true;  // lands with the change
  if (!PersistUnsaved()) return false;
  im.unsaved.clear();
  im.lastError.clear();
  return true;
}

bool PrefStore::PersistUnsaved() {
  Impl& im = *impl_;
  for (const auto& k : im.unsaved)
    if (!Persist(k, im.cache[k])) return false;
  return true;
}

void PrefStore::BeginChange() { ++impl_->changeDepth; }

bool PrefStore::inChange() const { return impl_->changeDepth > 0; }

void PrefStore::StageFile(const std::string& path, std::string content) {
  for (auto& [p, c] : impl_->staged)
    if (p == path) {
      c = std::move(content);
      return;
    }
  impl_->staged.emplace_back(path, std::move(content));
}

bool PrefStore::CommitChange() {
  Impl& im = *impl_;
  if (im.changeDepth == 0 || --im.changeDepth > 0) return true;
  if (im.retryWritable) im.TryWritable();
  auto staged = std::move(im.staged);
  im.staged.clear();
  const std::string below = im.folder.empty() ? std::string() : im.folder + "/";
  auto recordOf = [&](const std::string& path) {
    return !below.empty() && path.compare(0, below.size(), below) == 0 ? path.substr(below.size())
                                                                       : std::string();
  };

  // Values and file records in one transaction: after it, a kill can no longer split them.
  bool committed = false;
  if (im.db && im.upsert && !im.readOnly) {
    int rc = sqlite3_exec(im.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bool ok = rc == SQLITE_OK && PersistUnsaved();
    for (const auto& [path, content] : staged) {
      const std::string rel = recordOf(path);
      if (!ok || rel.empty()) continue;
      rc = Exec(im.db, "INSERT OR REPLACE INTO pending_files(path, content) VALUES(?1, ?2)", &rel,
                &content);
      ok = rc == SQLITE_DONE;
      if (!ok) im.lastError = "cannot record a change: " + ErrorText(im.db, rc);
    }
    if (ok) {
      rc = sqlite3_exec(im.db, "COMMIT", nullptr, nullptr, nullptr);
      ok = rc == SQLITE_OK;
      if (!ok) im.lastError = "cannot commit a change: " + ErrorText(im.db, rc);
    }
    if (!ok) {
      sqlite3_exec(im.db, "ROLLBACK", nullptr, nullptr, nullptr);
      // Nothing of the change is on disk: its files stay unwritten, so disk and store agree,
      // and the values are tried again with the next write.
      return false;
    }
    im.unsaved.clear();
    committed = true;
  } else {
    // A read-only store keeps the values for this run only; the files still save what they
    // can, so the player keeps what was set.
    PersistUnsaved();
  }

  bool ok = committed || staged.empty();
  for (const auto& [path, content] : staged) {
    std::string error;
    const std::string rel = recordOf(path);
    if (!files::WriteAtomic(path, content, &error)) {
      ok = false;
      im.lastError = error;
      if (committed && !rel.empty()) im.recorded.insert(rel);
      continue;
    }
    if (committed && !rel.empty() &&
        Exec(im.db, "DELETE FROM pending_files WHERE path = ?1", &rel) != SQLITE_DONE)
      im.recorded.insert(rel);
  }
  if (ok) im.lastError.clear();
  return ok;
}

void PrefStore::FileWritten(const std::string& path) {
  Impl& im = *impl_;
  if (im.recorded.empty() || im.folder.empty()) return;
  const std::string below = im.folder + "/";
  if (path.compare(0, below.size(), below) != 0) return;
  const std::string rel = path.substr(below.size());
  if (im.recorded.count(rel) &&
      Exec(im.db, "DELETE FROM pending_files WHERE path = ?1", &rel) == SQLITE_DONE)
    im.recorded.erase(rel);
}

void PrefStore::WritePendingFiles() {
  Impl& im = *impl_;
  if (!im.db) return;
  std::vector<std::pair<std::string, std::string>> rows;
  {
    Stmt q;
    if (sqlite3_prepare_v2(im.db, "SELECT path, content FROM pending_files", -1, &q.s, nullptr) !=
        SQLITE_OK)
      return;  // an older store without the table has nothing pending
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
      const auto* c = static_cast<const char*>(sqlite3_column_blob(q.s, 1));
      rows.emplace_back(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(q.s, 0))),
                        std::string(c ? c : "", static_cast<size_t>(sqlite3_column_bytes(q.s, 1))));
    }
  }
  for (const auto& [rel, content] : rows) {
    if (!IsSafeRecordPath(rel)) {
      if (!im.readOnly) Exec(im.db, "DELETE FROM pending_files WHERE path = ?1", &rel);
      continue;
    }
    std::string error;
    const std::string path = im.folder + "/" + rel;
    if (!files::CreateDirectories(FolderOf(path), &error) ||
        !files::WriteAtomic(path, content, &error)) {
      im.lastError = "cannot finish a saved change: " + error;
      im.recorded.insert(rel);
      continue;
    }
    // A read-only store keeps its records: they are written again at every start, the same
    // content each time.
    if (im.readOnly ||
        Exec(im.db, "DELETE FROM pending_files WHERE path = ?1", &rel) != SQLITE_DONE)
      im.recorded.insert(rel);
  }
}

bool PrefStore::Persist(const std::string& key, const PrefEntry& entry) {
  Impl& im = *impl_;
  sqlite3_stmt* s = im.upsert;
  if (!s) {
    im.lastError = "cannot save preference '" + key + "': the preferences file is read-only" +
                   (im.readOnlyReason.empty() ? "" : " (" + im.readOnlyReason + ")");
    return false;
  }
  sqlite3_reset(s);
  int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int code = kCodeInt;
  if (rc == SQLITE_OK) {
    switch (entry.type) {
      case PrefType::Int:
        code = kCodeInt;
        rc = sqlite3_bind_int(s, 3, entry.intValue);
        break;
      case PrefType::Float:
        code = kCodeFloat;
        rc = std::isnan(entry.floatValue)
                 ? sqlite3_bind_null(s, 3)
                 : sqlite3_bind_double(s, 3, static_cast<double>(entry.floatValue));
        break;
      case PrefType::String:
        code = kCodeString;
        rc = sqlite3_bind_text64(s, 3, entry.stringValue.data(), entry.stringValue.size(),
                                 SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, code);
  // A single statement in autocommit mode is its own transaction, committed (and synced) here.
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  const bool ok = rc == SQLITE_DONE;
  if (!ok) im.lastError = "cannot save preference '" + key + "': " + ErrorText(im.db, rc);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);  // the bound text points into the caller's strings
  return ok;
}

std::vector<PrefEntry> PrefStore::All() const {
  std::vector<PrefEntry> out;
  out.reserve(impl_->cache.size());
  for (const auto& [key, e] : impl_->cache) out.push_back(e);
  return out;
}

const std::string& PrefStore::lastError() const { return impl_->lastError; }

bool PrefStore::isReadOnly() const { return impl_->readOnly; }

}  // namespace eng
