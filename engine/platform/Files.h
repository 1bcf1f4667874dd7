#pragma once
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

std::optional<std::string> ReadAll(const std::string& path);
// Lines without their "\n" (and without a trailing "\r"); a last line without a newline counts;
// an empty file gives no lines.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

// Replaces the whole file atomically and durably: writes "<path>.tmp" beside it, syncs it, renames
// it over `path`, then syncs the folder. On failure before the rename the old file is untouched and
// the temporary removed. If only the final folder sync fails the new content is in place but may
// not survive a crash; that is reported as a failure too.
bool WriteAtomic(const std::string& path, std::string_view content, std::string* error = nullptr);
// Copies by an atomic replace of `to`, so a half-copied file is never seen.
bool CopyFile(const std::string& from, const std::string& to, std::string* error = nullptr);
// True if no file is left at `path` (also when there was none). Never removes a folder.
bool RemoveFile(const std::string& path);

}  // namespace eng::files
