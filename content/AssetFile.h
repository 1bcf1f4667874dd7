#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace content {

// The one checked reader of the files in assets/. Every read names the file and the field in
// its error, and the first error is kept: a bad file stops start-up with that message.
class AssetFile {
 public:
  using Json = nlohmann::ordered_json;

  // Reads assets/<relPath>. On failure ok() is false and error() says why.
  explicit AssetFile(const std::string& relPath);
  // Checks `text` as if it were assets/<relPath>.
  AssetFile(const std::string& relPath, const std::string& text);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }
  const Json& root() const { return root_; }

  // A field by a dotted path ("money.activeValue"), checked for kind and range.
  float Number(const std::string& field, double min, double max);
  int Integer(const std::string& field, long min, long max);
  bool Bool(const std::string& field);
  std::string String(const std::string& field, bool allowEmpty = false);
  const Json* Find(const std::string& field) const;

  // Records an error about a field found by the caller.
  void Fail(const std::string& field, const std::string& what);

  // The folder the files are read from.
  static std::string Folder();

 private:
  void Parse(const std::string& text);
  const Json* Need(const std::string& field, const char* kind);
  std::string name_;
  Json root_;
  std::string error_;
};

}  // namespace content
