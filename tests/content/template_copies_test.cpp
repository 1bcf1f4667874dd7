// Every template the game registers, copied as the game copies it: no part of a copy may still
// point into its template (a reference field that does not follow the copy).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "content/customers/CharacterTemplates.h"
#include "engine/core/World.h"
#include "support/GameSession.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

namespace {

// One object or component of a tree, as bytes.
struct Part {
  const void* begin;
  std::size_t size;
  std::string name;  // where it is in its tree, for the messages
};

void CollectParts(const eng::GameObject& g, const std::string& path, std::vector<Part>& objects,
                  std::vector<Part>& components) {
  objects.push_back({&g, sizeof(eng::GameObject), path});
  for (const auto& c : g.components())
    components.push_back(
        {dynamic_cast<const void*>(c.get()), c->ObjectSize(), path + ":" + c->TypeName()});
  for (const auto& ch : g.children())
    CollectParts(*ch, path + "/" + ch->name(), objects, components);
}

struct Tree {
  explicit Tree(const eng::GameObject& root) {
    CollectParts(root, root.name(), objects, components);
  }
  // The part `p` points into, or null.
  const Part* Owner(std::uintptr_t p) const { return Overlap(p, p + 1); }
  // A part that shares a byte with [from, to), or null.
  const Part* Overlap(std::uintptr_t from, std::uintptr_t to) const {
    for (const auto* list : {&objects, &components})
      for (const Part& part : *list) {
        const auto b = reinterpret_cast<std::uintptr_t>(part.begin);
        if (from < b + part.size && b < to) return &part;
      }
    return nullptr;
  }
  std::vector<Part> objects, components;
};

constexpr std::size_t kWord = sizeof(std::uintptr_t);

std::uintptr_t WordAt(const void* at, std::size_t offset) {
  std::uintptr_t w;
  std::memcpy(&w, static_cast<const char*>(at) + offset, sizeof w);
  return w;
}

bool Readable([[maybe_unused]] std::uintptr_t from, [[maybe_unused]] std::size_t size) {
#ifdef __SANITIZE_ADDRESS__
  return __asan_region_is_poisoned(reinterpret_cast<void*>(from), size) == nullptr;
#else
  return true;
#endif
}

// The element storage of a std::vector of pointer-sized elements held at `offset` of both
// components, as a copy has it (begin, end, end of storage; a copied vector's storage is
// exactly its size) and as its template has it: the two starts, and the bytes, or 0 when the
// words there are no such pair of vectors. Storage that overlaps a part of either tree is no
// vector's.
std::size_t VectorPair(const Part& c, const Part& t, std::size_t offset, const Tree& copy,
                       const Tree& tmpl, std::uintptr_t& cb, std::uintptr_t& tb) {
  constexpr std::size_t kMaxBytes = std::size_t{1} << 16;
  if (offset + 3 * kWord > c.size) return 0;
  cb = WordAt(c.begin, offset);
  tb = WordAt(t.begin, offset);
  const std::uintptr_t ce = WordAt(c.begin, offset + kWord),
                       cc = WordAt(c.begin, offset + 2 * kWord);
  const std::uintptr_t te = WordAt(t.begin, offset + kWord),
                       tc = WordAt(t.begin, offset + 2 * kWord);
  if (!cb || !tb || cb == tb || cb % kWord || tb % kWord) return 0;
  if (!(cb < ce && ce == cc && tb < te && te <= tc)) return 0;
  const std::size_t bytes = ce - cb;
  if (bytes != te - tb || bytes % kWord || bytes > kMaxBytes) return 0;
  if (copy.Overlap(cb, ce) || tmpl.Overlap(cb, ce) || tmpl.Overlap(tb, te)) return 0;
  if (!Readable(cb, bytes) || !Readable(tb, bytes)) return 0;
  return bytes;
}

// The words of each copied component, and of the vectors it holds, that equal the template's
// word at the same place and point into the template: a pointer copied and never pointed into
// the copy. (Comparing with the template's word keeps bytes that were never written, such as
// padding, out of it.) Then every link the copy made.
std::vector<std::string> PointersIntoTemplate(const Tree& tmpl, const Tree& copy,
                                              const std::vector<const void*>& links) {
  std::vector<std::string> found;
  auto scan = [&](const void* c, const void* t, std::size_t bytes, const std::string& where) {
    for (std::size_t off = 0; off + kWord <= bytes; off += kWord) {
      const std::uintptr_t w = WordAt(c, off);
      if (w != WordAt(t, off)) continue;
      if (const Part* into = tmpl.Owner(w))
        found.push_back(where + " +" + std::to_string(off) + " -> " + into->name);
    }
  };
  for (std::size_t i = 0; i < copy.components.size(); ++i) {
    const Part& c = copy.components[i];
    const Part& t = tmpl.components[i];
    scan(c.begin, t.begin, c.size, c.name);
    for (std::size_t off = 0; off + kWord <= c.size; off += kWord) {
      std::uintptr_t cb = 0, tb = 0;
      if (const std::size_t bytes = VectorPair(c, t, off, copy, tmpl, cb, tb))
        scan(reinterpret_cast<const void*>(cb), reinterpret_cast<const void*>(tb), bytes,
             c.name + " +" + std::to_string(off) + " (a vector)");
    }
  }
  for (const void* l : links)
    if (const Part* into = tmpl.Owner(reinterpret_cast<std::uintptr_t>(l)))
      found.push_back("a link -> " + into->name);
  return found;
}

class TemplateCopiesTest : public testing_support::GameSession {};

TEST_F(TemplateCopiesTest, NoCopyOfAGameTemplatePointsIntoItsTemplate) {
  Start();
  eng::World& world = game->world();
  ASSERT_EQ(world.sceneIndex(), 1);
  // The people too, whether or not the scene has asked for them yet (a second call adds none).
  content::RegisterCharacterTemplates(world);
  const std::vector<eng::GameObject*> templates = world.registry.TemplatesIn("");
  ASSERT_GT(templates.size(), 3u);  // the products and the racks
  // Below an inactive object the copies do not wake, so they are seen as the copy left them.
  eng::GameObject* holder = world.CreateObject("TemplateCopies");
  holder->SetActive(false);
  std::size_t links = 0;
  for (const eng::GameObject* t : templates) {
    const eng::GameObject* made = world.Instantiate(*t, holder);
    const Tree tmpl(*t), copy(*made);
    ASSERT_EQ(copy.components.size(), tmpl.components.size()) << t->name();
    const std::vector<const void*> madeLinks = world.lastCopyLinks();
    links += madeLinks.size();
    for (const std::string& f : PointersIntoTemplate(tmpl, copy, madeLinks))
      ADD_FAILURE() << "a copy of " << t->name() << " still points into the template: " << f;
  }
  EXPECT_GT(links, 0u);  // the racks' shelves, places and tickets are links
  world.DestroyImmediate(holder);
}

}  // namespace
