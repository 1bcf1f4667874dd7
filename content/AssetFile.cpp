/*
 * Loads a JSON text into a tree and hands out its fields one by one, checked for presence, kind
 * and range. Text from either constructor goes through Parse, and the typed getters look a field
 * up through Need and Find. A bad field does not interrupt the caller: the getter reports it to
 * Fail and returns a fallback, so a loader can read everything and test ok() once at the end.
 */
#include "content/AssetFile.h"

#include <unistd.h>

#include <cmath>

#include "engine/platform/Files.h"

namespace content {

std::string AssetFile::Folder() {
  // Beside the executable when installed; the source tree's folder when run from a build.
  char exe[4096];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<std::size_t>(n));
    dir = dir.substr(0, dir.find_last_of('/'));
    if (eng::files::IsDirectory(dir + "/assets")) return dir + "/assets";
  }
  // Also the answer when the link cannot be read.
  return ST_ASSETS_DIR;
}

AssetFile::AssetFile(const std::string& relPath) : name_("assets/" + relPath) {
  auto text = eng::files::ReadAll(Folder() + "/" + relPath);
  if (!text) {
    // The root stays null here, so Find returns nullptr for later reads and the getters give their
    // fallbacks.
    error_ = name_ + ": cannot be read";
    return;
  }
  Parse(*text);
}

AssetFile::AssetFile(const std::string& relPath, const std::string& text)
    : name_("assets/" + relPath) {
  Parse(text);
}

void AssetFile::Parse(const std::string& text) {
  root_ = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root_.is_discarded()) {
    error_ = name_ + ": not valid JSON";
    root_ = Json::object();
  } else if (!root_.is_object()) {
    error_ = name_ + ": the file must hold a JSON object";
    root_ = Json::object();
  }
}

void AssetFile::Fail(const std::string& field, const std::string& what) {
  if (error_.empty()) error_ = name_ + ": field '" + field + "' " + what;
}

const AssetFile::Json* AssetFile::Find(const std::string& field) const {
  const Json* j = &root_;
  std::size_t start = 0;
  // For "money.activeValue" the first pass looks up "money" and moves start to 6; the second finds
  // no further dot and stops after "activeValue". The <= makes a trailing dot look up an empty key
  // instead of being ignored.
  while (start <= field.size()) {
    const auto dot = field.find('.', start);
    const std::string key =
        field.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!j->is_object()) return nullptr;
    auto it = j->find(key);
    if (it == j->end()) return nullptr;
    j = &*it;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return j;
}

const AssetFile::Json* AssetFile::Need(const std::string& field, const char* kind) {
  const Json* j = Find(field);
  if (!j) Fail(field, std::string("is missing (") + kind + ")");
  return j;
}

float AssetFile::Number(const std::string& field, double min, double max) {
  const Json* j = Need(field, "a number");
  if (!j) return static_cast<float>(min);
  if (!j->is_number()) {
    Fail(field, "must be a number");
    return static_cast<float>(min);
  }
  const double v = j->get<double>();
  // NaN compares false with both bounds, so the range test alone would let it through.
  if (!std::isfinite(v) || v < min || v > max) {
    Fail(field,
         "must be from " + Json(min).dump() + " to " + Json(max).dump() + ", not " + j->dump());
    return static_cast<float>(min);
  }
  return static_cast<float>(v);
}

int AssetFile::Integer(const std::string& field, long min, long max) {
  const Json* j = Need(field, "a whole number");
  if (!j) return static_cast<int>(min);
  // A value written as 3.0 is parsed as floating point and is refused here.
  if (!j->is_number_integer()) {
    Fail(field, "must be a whole number");
    return static_cast<int>(min);
  }
  const long v = j->get<long>();
  if (v < min || v > max) {
    Fail(field, "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                    std::to_string(v));
    return static_cast<int>(min);
  }
  return static_cast<int>(v);
}

bool AssetFile::Bool(const std::string& field) {
  const Json* j = Need(field, "true or false");
  if (!j) return false;
  if (!j->is_boolean()) {
    Fail(field, "must be true or false");
    return false;
  }
  return j->get<bool>();
}

std::string AssetFile::String(const std::string& field, bool allowEmpty) {
  const Json* j = Need(field, "a text");
  if (!j) return {};
  if (!j->is_string()) {
    Fail(field, "must be a text");
    return {};
  }
  std::string s = j->get<std::string>();
  // An empty text is recorded as an error but still returned.
  if (s.empty() && !allowEmpty) Fail(field, "must not be empty");
  return s;
}

}  // namespace content
