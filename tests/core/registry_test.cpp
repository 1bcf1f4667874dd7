/*
 * Checks that a Registry runs the maker of a lazy asset on the first look-up of the right type and
 * keeps the result, using a counter captured by each maker. Registering the same path again
 * replaces the asset, and a maker that returns null counts as having run.
 */
#include "engine/core/Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Picture.h"

namespace {

TEST(Registry, ALazyAssetIsMadeOnceWhenFirstAskedFor) {
  eng::Registry r;
  int made = 0;
  r.AddLazyAsset<eng::Picture>("Icons/A", [&made] {
    ++made;
    return std::make_shared<eng::Picture>(2, 3);
  });
  r.AddAsset<eng::Picture>("Icons/B", std::make_shared<eng::Picture>(1, 1));
  EXPECT_EQ(made, 0);
  // Asking under another type neither finds nor makes it.
  EXPECT_EQ(r.Asset<int>("Icons/A"), nullptr);
  EXPECT_EQ(made, 0);

  const eng::Picture* a = r.Asset<eng::Picture>("Icons/A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->height, 3);
  EXPECT_EQ(r.Asset<eng::Picture>("Icons/A"), a);
  // The walk covers the lazy and the ready-made asset alike. Neither it nor AssetsIn runs the
  // maker again, so made is still 1 below.
  std::vector<std::string> seen;
  r.ForEachAsset<eng::Picture>(
      "Icons", [&](const std::string& path, const eng::Picture&) { seen.push_back(path); });
  EXPECT_EQ(seen, (std::vector<std::string>{"Icons/A", "Icons/B"}));
  EXPECT_EQ(r.AssetsIn<eng::Picture>("Icons").front(), a);
  EXPECT_EQ(made, 1);

  // Registered again: the new maker runs on the next look-up.
  r.AddLazyAsset<eng::Picture>("Icons/A", [&made] {
    ++made;
    return std::make_shared<eng::Picture>(4, 4);
  });
  EXPECT_EQ(r.Asset<eng::Picture>("Icons/A")->width, 4);
  EXPECT_EQ(made, 2);
}

TEST(Registry, ALazyAssetThatGivesNothingIsNotAskedForAgain) {
  eng::Registry r;
  int made = 0;
  r.AddLazyAsset<eng::Picture>("Icons/None", [&made] {
    ++made;
    return std::shared_ptr<eng::Picture>();
  });
  EXPECT_EQ(r.Asset<eng::Picture>("Icons/None"), nullptr);
  // The second look-up must remember the null result instead of taking it for an asset not yet
  // made; otherwise made would be 2.
  EXPECT_EQ(r.Asset<eng::Picture>("Icons/None"), nullptr);
  EXPECT_EQ(made, 1);
}

}  // namespace
