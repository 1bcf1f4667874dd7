// Save-file lines as a damaged or hand-edited file may hold them. A line the reader takes must
// write back to a line that reads as the same record, byte for byte on the second round.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/catalogue/Product.h"
#include "game/data/JsonRecord.h"
#include "game/shelves/Rack.h"

namespace {

template <class T>
void RoundTrip(const std::string& line) {
  const auto first = game::FromJsonLine<T>(line);
  if (!first) return;
  const std::string written = game::ToJsonLine(*first);
  const auto again = game::FromJsonLine<T>(written);
  if (!again) std::abort();  // the game would lose what it wrote itself
  if (game::ToJsonLine(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  RoundTrip<game::StandData>(line);
  RoundTrip<game::MyProduct>(line);
  return 0;
}
