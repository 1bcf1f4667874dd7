// What a new price costs in energy by where it sits in the slider's range, and the asset file
// the tiers are tuned in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "content/AssetFile.h"
#include "content/shelves/PriceEnergyAsset.h"
#include "game/shelves/PriceEnergy.h"
#include "support/GameFixture.h"

namespace {

using game::EnergyCostForPrice;
using game::PriceEnergyTiers;

// Pins both borders of the paid part: a price exactly at its start is free, and only the maximum
// itself takes atTopCost. With steep tiers and a maximum of 100 the paid part starts at 75, so 75
// costs 0, 75.5 costs 3 and 100 costs 5.
TEST(PriceEnergy, CostByPlaceInTheRange) {
  const PriceEnergyTiers shipped;
  const PriceEnergyTiers steep{.paidTopShare = 0.25f, .nearTopCost = 3, .atTopCost = 5};
  // With a share of 0 the paid part shrinks to the maximum alone. Start and maximum coincide at
  // 20, and the top cost has to win over the free border.
  const PriceEnergyTiers onlyTop{.paidTopShare = 0.f, .nearTopCost = 1, .atTopCost = 2};
  // With a share of 1 the paid part starts at 0, so 0.1 already costs 1 while 0 stays free.
  const PriceEnergyTiers allPaid{.paidTopShare = 1.f, .nearTopCost = 1, .atTopCost = 2};
  // Each row: the tiers, the slider's maximum, then prices with what they cost.
  const struct {
    PriceEnergyTiers tiers;
    float maximum;
    std::vector<std::pair<float, int>> costs;
  } cases[] = {
      {shipped, 20, {{0, 0}, {17.9f, 0}, {18, 0}, {18.1f, 1}, {19.99f, 1}, {20, 2}}},
      {shipped, 120, {{20, 0}, {108, 0}, {108.1f, 1}, {119.9f, 1}, {120, 2}}},  // flashed
      {steep, 100, {{0, 0}, {75, 0}, {75.5f, 3}, {99.9f, 3}, {100, 5}}},
      {onlyTop, 20, {{0, 0}, {19.99f, 0}, {20, 2}}},
      {allPaid, 20, {{0, 0}, {0.1f, 1}, {19.99f, 1}, {20, 2}}},
  };
  for (const auto& c : cases)
    for (const auto& [price, cost] : c.costs)
      EXPECT_EQ(EnergyCostForPrice(price, c.maximum, c.tiers), cost)
          << price << " of " << c.maximum << ", paid top share " << c.tiers.paidTopShare;
}

class PriceEnergyAssetTest : public testing_support::GameFixture {
 protected:
  // AssetFile reads below its own folder; reach the test's file from there.
  std::string Write(const std::string& text) const {
    // The name matches the shipped file's, and the damaged-file test looks for it in the error
    // text.
    const std::string path = dir + "/price_energy.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // file is read.
    std::ofstream(path) << text;
    return std::filesystem::relative(path, content::AssetFile::Folder()).string();
  }
};

TEST_F(PriceEnergyAssetTest, TheShippedFileHoldsTheGamesTiers) {
  content::AssetFile file("price_energy.json");
  // Each starting value differs from the shipped one, so a field the reader failed to fill would
  // show.
  PriceEnergyTiers tiers{.paidTopShare = 0.5f, .nearTopCost = 7, .atTopCost = 9};
  ASSERT_TRUE(content::ReadPriceEnergyTiers(file, tiers)) << file.error();
  EXPECT_EQ(tiers.paidTopShare, 0.1f);
  EXPECT_EQ(tiers.nearTopCost, 1);
  EXPECT_EQ(tiers.atTopCost, 2);
}

// Each row breaks one rule: syntax, a missing field, type, range, or the order of the two costs,
// as in the last row, where 3 near the top exceeds 2 at the top.
TEST_F(PriceEnergyAssetTest, DamagedFilesNameTheFieldAndChangeNothing) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"not json", "not valid JSON"},
      {R"({"nearTopCost":1,"atTopCost":2})", "'paidTopShare' is missing"},
      {R"({"paidTopShare":1.5,"nearTopCost":1,"atTopCost":2})", "'paidTopShare' must be from"},
      {R"({"paidTopShare":"0.1","nearTopCost":1,"atTopCost":2})",
       "'paidTopShare' must be a number"},
      {R"({"paidTopShare":0.1,"nearTopCost":1.5,"atTopCost":2})",
       "'nearTopCost' must be a whole number"},
      {R"({"paidTopShare":0.1,"nearTopCost":-1,"atTopCost":2})", "'nearTopCost' must be from"},
      {R"({"paidTopShare":0.1,"nearTopCost":1})", "'atTopCost' is missing"},
      {R"({"paidTopShare":0.1,"nearTopCost":3,"atTopCost":2})", "'atTopCost' must not be below"},
  };
  for (const auto& c : cases) {
    content::AssetFile file(Write(c.text));
    PriceEnergyTiers tiers{.paidTopShare = 0.5f, .nearTopCost = 7, .atTopCost = 9};
    EXPECT_FALSE(content::ReadPriceEnergyTiers(file, tiers)) << c.text;
    EXPECT_NE(file.error().find("price_energy.json"), std::string::npos) << file.error();
    // Only a fragment is compared, so the rest of the message may change without breaking the
    // test.
    EXPECT_NE(file.error().find(c.expected), std::string::npos) << file.error();
    EXPECT_EQ(tiers.nearTopCost, 7) << "a refused file leaves the tiers as they were";
  }
}

}  // namespace
