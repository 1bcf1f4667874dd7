#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole-file access. Failures return false / nullopt; where an `error` pointer is taken it receives
// a one-line message naming the path and the OS error.
namespace eng::files {

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// True if the folder exists afterwards (also when it already did).
bool CreateDirectories(const std::string& path, std::string* error = nullptr);

// No file the game reads comes near this size; anything larger is not one of its files.
inline constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;

enum class ReadResult { ok, missing, unusable };
// Reads a regular file (or a link to one) of at most kMaxReadBytes. A folder, a pipe, a device,
// a larger file or a read error is `unusable`; nothing here blocks or grows without bound.
ReadResult Read(const std::string& path, std::string* content, std::string* error = nullptr);
// The content when Read gives `ok`.
std::optional<std::string> ReadAll(const std::string& path);
// The lines of what ReadAll reads, without their "\n" (and without a trailing "\r"); a last line
// without a newline counts; an empty file gives no lines.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

// Replaces the whole file atomically and durably: writes a temporary of its own beside it
// ("<path>.XXXXXX.tmp", X a letter or digit, so two writers never share one), syncs it, renames
// it over `path`, then syncs the folder. On failure before the rename the old file is untouched and
// the temporary removed. If only the final folder sync fails the new content is in place but may
// not survive a crash; that is reported as a failure too.
bool WriteAtomic(const std::string& path, std::string_view content, std::string* error = nullptr);
// Copies by an atomic replace of `to`, so a half-copied file is never seen.
bool CopyFile(const std::string& from, const std::string& to, std::string* error = nullptr);
// True if no file is left at `path` (also when there was none). Never removes a folder.
bool RemoveFile(const std::string& path);
// Renames `from` (a file, link, pipe or folder) to `to`, which must not exist yet; durable.
bool RenameNoReplace(const std::string& from, const std::string& to, std::string* error = nullptr);

// Removes what WriteAtomic leaves behind when the process is killed: regular files in `folder`
// named "<name>.XXXXXX.tmp" or "<name>.tmp" (the older fixed name) for one of `names`. Only call
// it while no other writer uses the folder. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names);

// An exclusive lock on a file, released when it is destroyed or the process ends in any way
// (flock on an open file, so the kernel drops it with the last descriptor).
class FileLock {
 public:
  enum class Result { held, taken, unavailable };
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the file when missing. `taken`: another process holds it. `unavailable`: no lock
  // can be had here (the file cannot be opened, or the file system has no locks).
  Result Acquire(const std::string& path, std::string* error = nullptr);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace eng::files
