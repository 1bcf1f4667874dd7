#pragma once
// SQLite's own file access with faults switched on at will: a full disk (writes fail as on
// ENOSPC, or with a plain I/O error) and read-only media (files open read-only, none can be
// made). While one exists it is SQLite's default, so the code under test opens files through it
// unchanged. One at a time.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>

namespace testing_support {

class FaultyDisk {
 public:
  FaultyDisk() {
    State& s = Get();
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.pNext = nullptr;
    s.vfs.zName = "faulty-disk";
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.xOpen = Open;
    s.vfs.xDelete = Delete;
    s.vfs.xAccess = Access;
    s.writeError = SQLITE_OK;
    s.readOnly = false;
    s.syncs = 0;
    sqlite3_vfs_register(&s.vfs, 1);
  }
  ~FaultyDisk() {
    State& s = Get();
    sqlite3_vfs_register(s.real, 1);
    sqlite3_vfs_unregister(&s.vfs);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // SQLITE_FULL (no space left), SQLITE_IOERR_WRITE, or SQLITE_OK for writes that work.
  void FailWrites(int rc) { Get().writeError = rc; }
  void SetReadOnly(bool on) { Get().readOnly = on; }
  // Syncs asked of files opened through this layer: one or more per durable write.
  long syncs() const { return Get().syncs; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int writeError = SQLITE_OK;
    bool readOnly = false;
    long syncs = 0;
  };
  static State& Get() {
    static State s;
    return s;
  }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static const sqlite3_io_methods& M(sqlite3_file* f) { return *Real(f)->pMethods; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    State& s = Get();
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    file->base.pMethods = nullptr;
    if (s.readOnly && name && (flags & SQLITE_OPEN_READWRITE)) {
      struct stat st;
      if (::stat(name, &st) != 0) return SQLITE_CANTOPEN;
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = s.real->xOpen(s.real, name, file->real, flags, out);
    if (out && s.readOnly && rc == SQLITE_OK)
      *out = (*out & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    if (file->real->pMethods) {
      s.methods = *file->real->pMethods;
      s.methods.xClose = [](sqlite3_file* f) { return M(f).xClose(Real(f)); };
      s.methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return M(f).xRead(Real(f), b, n, o);
      };
      s.methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (Get().writeError != SQLITE_OK) return Get().writeError;
        return M(f).xWrite(Real(f), b, n, o);
      };
      s.methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        return M(f).xTruncate(Real(f), n);
      };
      s.methods.xSync = [](sqlite3_file* f, int fl) {
        ++Get().syncs;
        return M(f).xSync(Real(f), fl);
      };
      s.methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        return M(f).xFileSize(Real(f), n);
      };
      s.methods.xLock = [](sqlite3_file* f, int l) { return M(f).xLock(Real(f), l); };
      s.methods.xUnlock = [](sqlite3_file* f, int l) { return M(f).xUnlock(Real(f), l); };
      s.methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return M(f).xCheckReservedLock(Real(f), r);
      };
      s.methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return M(f).xFileControl(Real(f), op, a);
      };
      s.methods.xSectorSize = [](sqlite3_file* f) { return M(f).xSectorSize(Real(f)); };
      s.methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return M(f).xDeviceCharacteristics(Real(f));
      };
      // The shared-memory file is made and grown beside the database: on a full disk growing it
      // fails, on read-only media it cannot be made.
      s.methods.xShmMap = [](sqlite3_file* f, int pg, int size, int extend, void volatile** p) {
        if (Get().readOnly) return SQLITE_CANTOPEN;
        if (extend && Get().writeError != SQLITE_OK) return SQLITE_IOERR_SHMSIZE;
        return M(f).xShmMap(Real(f), pg, size, extend, p);
      };
      s.methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return M(f).xShmLock(Real(f), o, n, fl);
      };
      s.methods.xShmBarrier = [](sqlite3_file* f) { M(f).xShmBarrier(Real(f)); };
      s.methods.xShmUnmap = [](sqlite3_file* f, int del) { return M(f).xShmUnmap(Real(f), del); };
      s.methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return M(f).xFetch(Real(f), o, n, p);
      };
      s.methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return M(f).xUnfetch(Real(f), o, p);
      };
      file->base.pMethods = &s.methods;
    }
    return rc;
  }
  static int Delete(sqlite3_vfs*, const char* name, int sync) {
    State& s = Get();
    if (s.readOnly) return SQLITE_IOERR_DELETE;
    return s.real->xDelete(s.real, name, sync);
  }
  static int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    State& s = Get();
    const int rc = s.real->xAccess(s.real, name, flags, out);
    if (rc == SQLITE_OK && s.readOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
  }
};

}  // namespace testing_support
