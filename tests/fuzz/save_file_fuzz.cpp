// Whole save files as a damaged disk or a hand edit may leave them, read the way the game reads
// them at start: whatever loads, the file written back loads again as the same records, and a
// damaged file is kept aside rather than lost.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "game/catalogue/Product.h"
#include "game/data/JsonRecord.h"
#include "game/data/SaveSystem.h"
#include "game/shelves/Rack.h"

namespace {

// Memory-backed when there is one: every save syncs, and speed is coverage here.
std::string Folder() {
  static const std::string dir = [] {
    std::string t = access("/dev/shm", W_OK) == 0 ? "/dev/shm/st-fuzz-saves-XXXXXX"
                                                  : "/tmp/st-fuzz-saves-XXXXXX";
    return std::string(mkdtemp(t.data()));
  }();
  return dir;
}

template <class T>
void Load(game::JsonFileNames f, const std::string& content) {
  game::SaveSystem s;
  s.SetFile(f);
  std::error_code ec;
  for (int n = 0; n < game::SaveSystem::kDamagedCopies; ++n)
    std::filesystem::remove(s.DamagedPath(n), ec);
  std::ofstream(s.path(), std::ios::binary | std::ios::trunc) << content;
  const std::vector<T> first = s.LoadRecords<T>();
  // What the load left on disk is what the next start reads.
  game::SaveSystem again;
  again.SetFile(f);
  const std::vector<T> second = again.LoadRecords<T>();
  if (first.size() != second.size()) std::abort();
  for (std::size_t i = 0; i < first.size(); ++i)
    if (game::ToJsonLine(first[i]) != game::ToJsonLine(second[i])) std::abort();
  if (eng::files::Exists(s.DamagedPath(1))) std::abort();  // one damage, one copy
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static eng::World world(1);  // the save folder comes from the running world
  static const bool ready = [] {
    world.dataFolder = Folder();
    return game::SaveSystem::CreateFolder();
  }();
  if (!ready) std::abort();
  const std::string content(reinterpret_cast<const char*>(data), size);
  Load<game::StandData>(game::JsonFileNames::dataController, content);
  Load<game::MyProduct>(game::JsonFileNames::productList, content);
  return 0;
}
