#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng::files {
namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int err) {
  if (error) *error = what + " '" + path + "': " + std::strerror(err);
}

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
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

bool ReadAllInto(const std::string& path, std::string* out, int* err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    *err = errno;
    if (S_ISDIR(st.st_mode)) *err = EISDIR;
    ::close(fd);
    return false;
  }
  out->clear();
  if (S_ISREG(st.st_mode) && st.st_size > 0) out->reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      ::close(fd);
      return false;
    }
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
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
  if (IsDirectory(path)) return true;
  SetError(error, "cannot create folder", path, ec ? ec.value() : ENOTDIR);
  return false;
}

std::optional<std::string> ReadAll(const std::string& path) {
  std::string content;
  int err = 0;
  if (!ReadAllInto(path, &content, &err)) return std::nullopt;
  return content;
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  auto content = ReadAll(path);
  if (!content) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest = *content;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
  }
  return lines;
}

bool WriteAtomic(const std::string& path, std::string_view content, std::string* error) {
  const std::string tmp = path + ".tmp";
  struct stat old;
  const bool hadOld = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // O_EXCL is not used: a temporary left by a crash must not block every later save. A folder or
  // anything else in the way makes open fail, and is then left alone.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    SetError(error, "cannot write", path, errno);
    return false;
  }
  auto fail = [&](int err, bool fdOpen) {
    if (fdOpen) ::close(fd);
    ::unlink(tmp.c_str());
    SetError(error, "cannot write", path, err);
    return false;
  };
  // Keep the permissions a user gave the file.
  if (hadOld && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno, true);
  if (const int err = WriteFully(fd, content)) return fail(err, true);
  if (::fsync(fd) != 0) return fail(errno, true);
  if (::close(fd) != 0) return fail(errno, false);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno, false);

  // The rename itself is only durable once the folder entry is on disk.
  const std::string folder = FolderOf(path);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    const int err = errno;
    if (dfd >= 0) ::close(dfd);
    SetError(error, "cannot sync folder of", path, err);
    return false;
  }
  ::close(dfd);
  return true;
}

bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
  std::string content;
  int err = 0;
  if (!ReadAllInto(from, &content, &err)) {
    SetError(error, "cannot read", from, err);
    return false;
  }
  return WriteAtomic(to, content, error);
}

bool RemoveFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace eng::files
