/*
 * Owns templates by path and hands out raw pointers, which last at most until the path is added
 * again or Clear runs.
 */
#include "engine/core/Registry.h"

namespace eng {

GameObject* Registry::AddTemplate(const std::string& path, std::unique_ptr<GameObject> tmpl) {
  GameObject* raw = tmpl.get();
  templates_[path] = std::move(tmpl);
  return raw;
}

GameObject* Registry::Template(const std::string& path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<GameObject*> Registry::TemplatesIn(const std::string& folder) const {
  std::vector<GameObject*> out;
  // With the slash added, "Boxes" finds "Boxes/Sock_Box" but not "Boxes2/A"; an empty folder
  // matches every path.
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (auto& [path, t] : templates_)
    if (path.compare(0, prefix.size(), prefix) == 0) out.push_back(t.get());
  return out;
}

void Registry::Clear() {
  templates_.clear();
  assets_.clear();
}

}  // namespace eng
