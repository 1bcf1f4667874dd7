#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

// Templates and assets reachable by path strings ("Boxes/Sock_Box", "Outline/Outline_SO").
class Registry {
 public:
  GameObject* AddTemplate(const std::string& path, std::unique_ptr<GameObject> tmpl);
  GameObject* Template(const std::string& path) const;
  // Every template directly or indirectly under `folder` ("Products/Shoes"), in path order.
  std::vector<GameObject*> TemplatesIn(const std::string& folder) const;

  template <class T>
  T* AddAsset(const std::string& path, std::shared_ptr<T> asset) {
    T* raw = asset.get();
    assets_[path] = Entry{std::type_index(typeid(T)), std::move(asset), {}};
    return raw;
  }
  // An asset made the first time anything asks for it (a picture drawn in software), so that a
  // run that never shows it never pays for it. `make` runs at most once; what it gives is kept.
  template <class T>
  void AddLazyAsset(const std::string& path, std::function<std::shared_ptr<T>()> make) {
    assets_[path] = Entry{std::type_index(typeid(T)), nullptr,
                          [make = std::move(make)]() -> std::shared_ptr<void> { return make(); }};
  }
  // Whether anything is registered at `path`, without making a lazy asset.
  bool HasAsset(const std::string& path) const { return assets_.count(path) > 0; }
  template <class T>
  T* Asset(const std::string& path) const {
    auto it = assets_.find(path);
    if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return static_cast<T*>(it->second.Get());
  }
  template <class T>
  std::vector<T*> AssetsIn(const std::string& folder) const {
    std::vector<T*> out;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (auto& [path, e] : assets_)
      if (path.compare(0, prefix.size(), prefix) == 0 && e.type == std::type_index(typeid(T)))
        out.push_back(static_cast<T*>(e.Get()));
    return out;
  }
  template <class T, class Fn>
  void ForEachAsset(const std::string& folder, Fn&& fn) const {
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (auto& [path, e] : assets_)
      if (path.compare(0, prefix.size(), prefix) == 0 && e.type == std::type_index(typeid(T)))
        fn(path, *static_cast<T*>(e.Get()));
  }
  void Clear();

 private:
  struct Entry {
    std::type_index type{typeid(void)};
    // Filled on first use for a lazy asset: reading one is still a const look-up.
    mutable std::shared_ptr<void> ptr;
    mutable std::function<std::shared_ptr<void>()> make;
    void* Get() const {
      if (make) {
        ptr = make();
        make = nullptr;
      }
      return ptr.get();
    }
  };
  std::map<std::string, std::unique_ptr<GameObject>> templates_;
  std::map<std::string, Entry> assets_;
};

}  // namespace eng
