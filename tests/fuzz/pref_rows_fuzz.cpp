// Rows of the preference store as another program or a damaged disk may leave them: the store
// opens, every row it keeps reads back as it was stored, and a bad row costs no other key.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/PrefStore.h"

namespace {

// Consumes the input from the front.
struct Bytes {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t Byte() { return n ? (--n, *p++) : 0; }
  std::string Take(std::size_t max) {
    const std::size_t k = std::min<std::size_t>(Byte() % (max + 1), n);
    std::string s(reinterpret_cast<const char*>(p), k);
    p += k;
    n -= k;
    return s;
  }
};

std::string Folder() {
  static const std::string dir = [] {
    std::string t = "/tmp/st-fuzz-prefs-XXXXXX";
    return std::string(mkdtemp(t.data()));
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + "/prefs.db";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((path + suffix).c_str());
  {
    // A good row first, so that a bad one is seen to cost only itself.
    auto store = eng::PrefStore::Open(path);
    if (!store || !store->SetFloat("money", 1234.5f)) std::abort();
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
  Bytes in{data, size};
  const int rows = in.Byte() % 4 + 1;
  for (int i = 0; i < rows && in.n; ++i) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                       &s, nullptr);
    std::string key = in.Take(12);
    if (key == "money") key += "!";
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, static_cast<std::int8_t>(in.Byte()) % 5);
    switch (in.Byte() % 5) {
      case 0: {
        std::int64_t v = 0;
        const std::string b = in.Take(8);
        std::memcpy(&v, b.data(), b.size());
        sqlite3_bind_int64(s, 3, v);
        break;
      }
      case 1: {
        double v = 0;
        const std::string b = in.Take(8);
        std::memcpy(&v, b.data(), b.size());
        sqlite3_bind_double(s, 3, v);
        break;
      }
      case 2: {
        const std::string t = in.Take(16);
        sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        const std::string t = in.Take(16);
        sqlite3_bind_blob(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
      }
      default:
        sqlite3_bind_null(s, 3);
    }
    sqlite3_step(s);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  std::string notice;
  auto store = eng::PrefStore::Open(path, &notice);
  if (!store) std::abort();  // a file with bad rows is still a store
  if (store->GetFloat("money") != 1234.5f) std::abort();
  for (const auto& e : store->All()) {
    // Every value kept reads back through its own type.
    switch (e.type) {
      case eng::PrefType::Int:
        if (store->GetInt(e.key) != e.intValue) std::abort();
        break;
      case eng::PrefType::Float:
        if (!(store->GetFloat(e.key) == e.floatValue) && e.floatValue == e.floatValue) std::abort();
        break;
      case eng::PrefType::String:
        if (store->GetString(e.key) != e.stringValue) std::abort();
        break;
    }
  }
  return 0;
}
