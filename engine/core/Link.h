#pragma once
// References between the objects and components of one tree that follow a copy: a template's
// links point into the template, its copy's links point into the copy.
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Object;
class LinkBase;
struct Life;

// Where each object of a template went in one instantiation. Kept by address range, so that a
// pointer to any part of an object (a component seen as one of its bases) finds its copy.
class CloneMap {
 public:
  // `from` and `to` are the whole objects (their most derived addresses), `size` bytes each.
  void Add(const void* from, void* to, std::size_t size, Object* toObject);
  // After the last Add, before the first look-up.
  void Seal();
  void Clear() { ranges_.clear(); }

 private:
  friend class CloneRecord;
  struct Range {
    const char* from;
    std::size_t size;
    char* to;
    Object* toObject;
  };
  const Range* Find(const void* p) const;
  std::vector<Range> ranges_;  // sorted by `from` once sealed
};

// The links made while an instantiation copies its template's components: a copied link still
// points into the template until Remap points it into the copy. Opened only around the copy.
class CloneRecord {
 public:
  CloneRecord() = default;
  CloneRecord(const CloneRecord&) = delete;
  CloneRecord& operator=(const CloneRecord&) = delete;

  // Makes this the thread's open record (links made from now on are noted) until End.
  void Begin();
  void End();
  // Points every noted link that points into the template into the copy.
  void Remap(const CloneMap& map);
  // What the noted links point to now (checks; valid while the copy is unchanged).
  std::vector<const void*> targets() const;

 private:
  friend class LinkBase;
  struct Entry {
    LinkBase* link;
    std::weak_ptr<Life>* life;  // a Ref's liveness, to take the copy's; null for a Link
  };
  void Add(LinkBase* link, std::weak_ptr<Life>* life) { entries_.push_back({link, life}); }
  void Forget(const LinkBase* link);

  static inline constinit thread_local CloneRecord* current_ = nullptr;
  std::vector<Entry> entries_;
  CloneRecord* previous_ = nullptr;
};

// The stored pointer of a Link or a Ref. Every one made while a record is open is noted in it
// (copies, and also any made in a copy constructor's body), and forgets itself when it goes.
class LinkBase {
 protected:
  LinkBase(const LinkBase& o) noexcept : p_(o.p_) { Note(nullptr); }
  LinkBase& operator=(const LinkBase& o) noexcept {
    if (this != &o) p_ = o.p_;
    return *this;
  }
  ~LinkBase() {
    if (CloneRecord* r = CloneRecord::current_) r->Forget(this);
  }
  explicit LinkBase(const void* p = nullptr, std::weak_ptr<Life>* life = nullptr) noexcept
      : p_(const_cast<void*>(p)) {
    Note(life);
  }
  void* p_;

 private:
  friend class CloneRecord;
  void Note(std::weak_ptr<Life>* life) {
    if (CloneRecord* r = CloneRecord::current_) r->Add(this, life);
  }
};

// A plain, non-owning pointer to an object or component of the same tree (or any other scene
// object, then left as it is by a copy), used like a `T*`. A component field that refers to
// another part of its tree must be a Link (or a Ref) so that an instantiated copy points into
// the copy.
template <class T>
class Link : public LinkBase {
 public:
  Link() noexcept = default;
  Link(std::nullptr_t) noexcept {}
  Link(T* p) noexcept : LinkBase(p) {}
  Link& operator=(T* p) noexcept {
    p_ = const_cast<void*>(static_cast<const void*>(p));
    return *this;
  }

  T* get() const noexcept { return static_cast<T*>(p_); }
  operator T*() const noexcept { return get(); }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
};

}  // namespace eng
