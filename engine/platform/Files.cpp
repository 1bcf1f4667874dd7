/*
 * Reads, replaces, moves and locks whole files through POSIX calls, turning errno values into
 * messages. ReadInto does the checked, bounded reading beneath Read, ReadAll, ReadLines and
 * CopyFile. WriteAtomic must keep its order: write a temporary, sync it, close it, rename it, sync
 * the folder; a failure up to the rename removes the temporary. RemoveLeftoverTemporaries finds
 * what a killed writer left by the name pattern that TemporaryName produces, so the two must
 * change together.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace eng::files {
namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int err) {
  if (error) *error = what + " '" + path + "': " + std::strerror(err);
}

// "a/b/c" gives "a/b" and "c" gives "."; "/c" needs its own case, as cutting at the slash would
// leave an empty name.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Retries what signals interrupt; returns 0 or an errno value.
int WriteFully(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part of the data: 4 of 10 bytes written leaves 6 for the next round.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// The six characters of a temporary's name.
constexpr std::string_view kTempAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempChars = 6;

// "save" becomes something like "save.aB3xY9.tmp". The name is only likely to be free; the
// exclusive open in WriteAtomic settles it.
std::string TemporaryName(const std::string& path) {
  // Seeded again in a forked child, which would otherwise draw its parent's names.
  thread_local pid_t seededFor = 0;
  thread_local std::mt19937_64 rng;
  if (seededFor != ::getpid()) {
    seededFor = ::getpid();
    // The process id fills the upper half of the seed, so two processes differ even if
    // random_device gave both the same number.
    rng.seed(std::random_device{}() ^ (static_cast<std::uint64_t>(seededFor) << 32));
  }
  std::string name = path + ".";
  for (std::size_t i = 0; i < kTempChars; ++i) name += kTempAlphabet[rng() % kTempAlphabet.size()];
  return name + ".tmp";
}

bool IsTemporaryOf(std::string_view file, std::string_view name) {
  if (file.size() <= name.size() || file.substr(0, name.size()) != name) return false;
  std::string_view rest = file.substr(name.size());
  if (rest == ".tmp") return true;
  // The random form is 1 + 6 + 4 = 11 characters after the name. For "a", "a.my-old.tmp" has that
  // length too, but its '-' is outside the alphabet, so it is spared below.
  if (rest.size() != 1 + kTempChars + 4 || rest[0] != '.' || rest.substr(1 + kTempChars) != ".tmp")
    return false;
  for (char c : rest.substr(1, kTempChars))
    if (kTempAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}

bool SyncFolderOf(const std::string& path, int* err) {
  const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    *err = errno;
    // errno is already saved, because close may overwrite it.
    if (dfd >= 0) ::close(dfd);
    return false;
  }
  ::close(dfd);
  return true;
}

ReadResult ReadInto(const std::string& path, std::string* out, int* err) {
  // What is no regular file is not even opened (opening a device can do things).
  struct stat pre;
  // A failed stat is not an error yet: the open below fails too and tells why.
  if (::stat(path.c_str(), &pre) == 0 && !S_ISREG(pre.st_mode)) {
    *err = S_ISDIR(pre.st_mode) ? EISDIR : EINVAL;
    return ReadResult::unusable;
  }
  // Non-blocking, so that a pipe put there since cannot hold start-up; regular files ignore it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *err = errno;
    // Only ENOENT means missing; a file that exists but may not be opened must not pass for an
    // absent one.
    return errno == ENOENT ? ReadResult::missing : ReadResult::unusable;
  }
  auto unusable = [&](int e) {
    *err = e;
    ::close(fd);
    return ReadResult::unusable;
  };
  struct stat st;
  // Checked again on the descriptor, since the path may have been replaced between stat and open.
  if (::fstat(fd, &st) != 0) return unusable(errno);
  if (S_ISDIR(st.st_mode)) return unusable(EISDIR);
  if (!S_ISREG(st.st_mode)) return unusable(EINVAL);
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes)
    return unusable(EFBIG);
  // Up to here a failure leaves *out as it was; a later one leaves part of the file in it.
  out->clear();
  out->reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return unusable(errno);
    }
    // A file that grows while it is read is held to the same limit.
    if (out->size() + static_cast<size_t>(n) > kMaxReadBytes) return unusable(EFBIG);
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::ok;
}

}  // namespace

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectories(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "cannot create a folder with an empty name";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The folder itself decides, not ec, so one that another process made meanwhile counts as
  // success. ENOTDIR stands in when ec is clear but no folder is there.
  if (IsDirectory(path)) return true;
  SetError(error, "cannot create folder", path, ec ? ec.value() : ENOTDIR);
  return false;
}

ReadResult Read(const std::string& path, std::string* content, std::string* error) {
  int err = 0;
  const ReadResult r = ReadInto(path, content, &err);
  if (r == ReadResult::ok || !error) return r;
  // ReadInto uses these two codes for its own refusals, which the system's text would describe
  // poorly.
  if (err == EINVAL)
    *error = "'" + path + "' is not a regular file";
  else if (err == EFBIG)
    *error = "'" + path + "' is larger than any file the game writes";
  else
    SetError(error, "cannot read", path, err);
  return r;
}

std::optional<std::string> ReadAll(const std::string& path) {
  std::string content;
  if (Read(path, &content) != ReadResult::ok) return std::nullopt;
  return content;
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  auto content = ReadAll(path);
  if (!content) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest = *content;
  while (!rest.empty()) {
    // Without a newline nl is npos, and substr then takes all the rest. "a\r\n\nb" gives "a", ""
    // and "b".
    const size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
  }
  return lines;
}

bool WriteAtomic(const std::string& path, std::string_view content, std::string* error) {
  struct stat old;
  // stat follows a link, so the mode is that of its target, while the rename below replaces the
  // link itself.
  const bool hadOld = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // A name of its own, created exclusively: a second writer on the folder, or a temporary left
  // by a crash, is never written into or renamed by this one.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = TemporaryName(path);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Only a name already in use is worth another try.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, "cannot write", path, errno);
    return false;
  }
  // The error comes in by value, because close and unlink may change errno before the message is
  // made.
  auto fail = [&](int err, bool fdOpen) {
    if (fdOpen) ::close(fd);
    ::unlink(tmp.c_str());
    SetError(error, "cannot write", path, err);
    return false;
  };
  // Keep the permissions a user gave the file.
  if (hadOld && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno, true);
  if (const int err = WriteFully(fd, content)) return fail(err, true);
  // Without this sync, a crash after the rename could leave the new name on incomplete content.
  if (::fsync(fd) != 0) return fail(errno, true);
  // A late write error can surface here. The descriptor is gone even when close fails, and closing
  // it twice could hit one that another thread just opened.
  if (::close(fd) != 0) return fail(errno, false);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno, false);

  // The rename itself is only durable once the folder entry is on disk.
  int err = 0;
  // Nothing is left to clean up here: the temporary has become `path`.
  if (!SyncFolderOf(path, &err)) {
    SetError(error, "cannot sync folder of", path, err);
    return false;
  }
  return true;
}

bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
  std::string content;
  // The content passes through memory, so the read limit applies; the permissions of `from` are
  // not copied.
  if (Read(from, &content, error) != ReadResult::ok) return false;
  return WriteAtomic(to, content, error);
}

bool RemoveFile(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, so a dangling one is still found and removed.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  // ENOENT here means someone else removed it since the lstat, which is just as good.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool RenameNoReplace(const std::string& from, const std::string& to, std::string* error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    // These two say the flag is not supported; any other error, such as EEXIST, is final.
    if (errno != EINVAL && errno != ENOSYS) {
      SetError(error, "cannot move '" + from + "' to", to, errno);
      return false;
    }
    // A file system without RENAME_NOREPLACE: check first (the folder is the game's alone).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
      SetError(error, "cannot move '" + from + "' to", to, EEXIST);
      return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
      SetError(error, "cannot move '" + from + "' to", to, errno);
      return false;
    }
  }
  int err = 0;
  if (!SyncFolderOf(to, &err)) {
    SetError(error, "cannot sync folder of", to, err);
    // The move has already happened when this returns false.
    return false;
  }
  return true;
}

int RemoveLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    bool ours = false;
    for (const auto& n : names) ours = ours || IsTemporaryOf(file, n);
    std::error_code typeEc;
    // is_regular_file follows links, so links are ruled out separately.
    if (!ours || !entry.is_regular_file(typeEc) || entry.is_symlink(typeEc)) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

FileLock::Result FileLock::Acquire(const std::string& path, std::string* error) {
  // An object that holds a lock keeps it, and `path` is not looked at.
  if (fd_ >= 0) return Result::held;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A read-only folder may still hold the file; a lock needs no write access.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    SetError(error, "cannot open the lock file", path, errno);
    return Result::unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    // `taken` is an ordinary answer, so it leaves *error alone.
    if (err == EWOULDBLOCK) return Result::taken;
    SetError(error, "cannot lock", path, err);
    return Result::unavailable;
  }
  // Stored only once locked, so held() is never true for a file that is merely open.
  fd_ = fd;
  return Result::held;
}

}  // namespace eng::files
