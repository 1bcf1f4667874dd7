#include "engine/core/Link.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace eng {

void CloneMap::Add(const void* from, void* to, std::size_t size, Object* toObject) {
  ranges_.push_back({static_cast<const char*>(from), size, static_cast<char*>(to), toObject});
}

void CloneMap::Seal() {
  std::sort(ranges_.begin(), ranges_.end(),
            [](const Range& a, const Range& b) { return a.from < b.from; });
}

const CloneMap::Range* CloneMap::Find(const void* p) const {
  if (!p || ranges_.empty()) return nullptr;
  const char* c = static_cast<const char*>(p);
  // The last range that starts at or before p; objects do not overlap.
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), c,
                             [](const char* q, const Range& r) { return q < r.from; });
  if (it == ranges_.begin()) return nullptr;
  --it;
  return c < it->from + it->size ? &*it : nullptr;
}

void CloneRecord::Begin() {
  entries_.clear();
  previous_ = current_;
  current_ = this;
}

void CloneRecord::End() {
  if (current_ == this) current_ = previous_;
  previous_ = nullptr;
}

void CloneRecord::Forget(const LinkBase* link) {
  // Links that go while a copy is made are mostly the latest made (temporaries).
  for (std::size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].link == link) {
      entries_[i] = entries_.back();
      entries_.pop_back();
      return;
    }
}

void CloneRecord::Remap(const CloneMap& map) {
  for (const Entry& e : entries_) {
    void*& p = e.link->p_;
    if (e.life) {
      // A reference that reads empty stays so: its object's address may belong to another one
      // by now.
      auto life = e.life->lock();
      if (!life || !life->alive) continue;
    }
    const CloneMap::Range* r = map.Find(p);
    if (!r) continue;
    p = r->to + (static_cast<const char*>(p) - r->from);
    if (e.life) *e.life = r->toObject->life();
  }
}

std::vector<const void*> CloneRecord::targets() const {
  std::vector<const void*> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.link->p_);
  return out;
}

}  // namespace eng
