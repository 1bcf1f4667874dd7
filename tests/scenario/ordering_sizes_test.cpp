// The ordering screen at the screen sizes a phone or a desktop window gives: every control on
// the screen, none over another, each big enough for a thumb, on each of its three tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameSession.h"

namespace {

using Json = nlohmann::ordered_json;

// Runs one test per screen size: it starts a game session at that size, opens the laptop's screen
// and clicks through its three tabs. On each tab the UI dump is reduced to the screen's own button
// rectangles, which are then checked against the screen edges, a minimum size and one another.
// Card counts on two of the tabs guard against a layout that passes only because its cards are
// missing.
struct Size {
  int w, h;
};

class OrderingSizes : public testing_support::GameSession,
                      public ::testing::WithParamInterface<Size> {};

struct Box {
  std::string name;
  double x, y, w, h;
};

// The screen's own buttons (the HUD's lie under it and take no touch while it is open).
std::vector<Box> Buttons(const Json& ui) {
  static const char* const kPrefixes[] = {"Store", "Cart", "Product", "Furniture", "Bank"};
  std::vector<Box> out;
  for (const Json& e : ui["elements"]) {
    const std::string name = e["name"];
    // A match at position 0 is needed, so a name that merely contains a prefix further in is left
    // out.
    const bool ours = std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                                  [&](const char* p) { return name.rfind(p, 0) == 0; });
    if (e["kind"] != "Button" || !ours) continue;
    const Json& r = e["rect"];
    out.push_back({e["name"], r["x"], r["y"], r["w"], r["h"]});
  }
  return out;
}

TEST_P(OrderingSizes, EveryControlIsOnTheScreenApartAndThumbSized) {
  // The size has to be in place before Start() brings the session up.
  screenWidth = GetParam().w;
  screenHeight = GetParam().h;
  Start();
  Ok(R"({"cmd":"aim","object":"Laptop"})");
  Ok(R"({"cmd":"tap","object":"Laptop"})");
  Ok(R"({"cmd":"step","seconds":0.1})");
  for (const char* tab : {"StoreTabProducts", "StoreTabFurniture", "StoreTabBank"}) {
    Ok(std::string(R"({"cmd":"click","ui":")") + tab + R"("})");
    Ok(R"({"cmd":"step","seconds":0.05})");
    // Read afresh after the click and the short step, so the rectangles belong to the tab just
    // chosen.
    const std::vector<Box> buttons = Buttons(Ok(R"({"cmd":"ui"})"));
    int cards = 0;
    for (const Box& b : buttons) {
      // Counts a card once, by its Add button, since its other buttons share the StoreCard prefix.
      cards += b.name.rfind("StoreCard", 0) == 0 && b.name.ends_with("Add") ? 1 : 0;
      EXPECT_GE(b.x, 0) << tab << " " << b.name;
      EXPECT_GE(b.y, 0) << tab << " " << b.name;
      // Half a pixel of slack for fractional layout: at width 1280 a right edge of 1280.5 passes
      // and 1281 fails.
      EXPECT_LE(b.x + b.w, screenWidth + 0.5) << tab << " " << b.name;
      EXPECT_LE(b.y + b.h, screenHeight + 0.5) << tab << " " << b.name;
      EXPECT_GE(std::min(b.w, b.h), 40) << tab << " " << b.name << " is too small for a thumb";
    }
    // Starting j after i compares each pair once and no button with itself.
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const Box &a = buttons[i], &b = buttons[j];
        // One separating side is enough, and touching edges count as apart: x 100 with width 50
        // beside x 150 passes.
        const bool apart =
            a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << tab << ": " << a.name << " overlaps " << b.name;
      }
    const std::string name = tab;
    if (name == "StoreTabProducts") {
      EXPECT_GE(cards, 4) << "a page shows cards";
    } else if (name == "StoreTabFurniture") {
      EXPECT_EQ(cards, 3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, OrderingSizes,
                         ::testing::Values(Size{1280, 720}, Size{1920, 1080}, Size{960, 540},
                                           Size{720, 1280}, Size{800, 450}, Size{2560, 1440},
                                           Size{1480, 720}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           // Gives names such as 1280x720; they must be unique within the suite,
                           // so a size may not be listed twice.
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
