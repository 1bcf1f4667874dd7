/*
 * Checks the outline from both ends: TryOutLine, which opens and closes an eng::Outline using a
 * shared OutlineSO, and the reader that fills such a record from JSON. The component tests
 * register their own record before creating a TryOutLine, so they do not depend on the shipped
 * file. The asset tests load the shipped file, then feed the reader damaged ones and check both
 * the message and the untouched record.
 */
#include "engine/scene/Outline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "content/AssetFile.h"
#include "content/pointing/OutlineAsset.h"
#include "engine/core/World.h"
#include "game/pointing/TryOutLine.h"
#include "support/GameFixture.h"

namespace {

using game::OutlineSO;
using game::TryOutLine;

class TryOutLineTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    so.positiveColor = {0.f, 1.f, 0.f, 1.f};
    so.negativeColor = {1.f, 0.f, 0.f, 0.5f};
    // Differs from the shipped size of 5, so a matching width can only have come from this record.
    so.size = 7;
    // The registry receives a copy. Compare values with so, but pointers with what the registry
    // returns.
    world->registry.AddAsset<OutlineSO>(game::kOutlineSOPath, std::make_shared<OutlineSO>(so));
  }
  OutlineSO so;
};

TEST_F(TryOutLineTest, ClosedFromCreationAndOpenedInTheAssetsColours) {
  eng::GameObject* g = world->CreateObject("Ticket");
  auto* t = g->AddComponent<TryOutLine>();
  ASSERT_NE(t->outline, nullptr) << "the effect is made when missing";
  EXPECT_EQ(t->outline, g->GetComponent<eng::Outline>());
  EXPECT_EQ(t->outlineSO, world->registry.Asset<OutlineSO>(game::kOutlineSOPath));
  EXPECT_EQ(t->outline->mode, eng::OutlineMode::OutlineAll);
  // Closed means two things at once, effect disabled and width zero; opening has to set both
  // again.
  EXPECT_FALSE(t->outline->enabled());
  EXPECT_EQ(t->outline->width, 0.f);

  t->OpenOutline(false);
  EXPECT_TRUE(t->outline->enabled());
  EXPECT_EQ(t->outline->color, so.negativeColor);
  EXPECT_EQ(t->outline->width, so.size);
  // Opened again without closing in between, so the colour must change on an outline that is
  // already showing.
  t->OpenOutline(true);
  EXPECT_EQ(t->outline->color, so.positiveColor);

  t->CloseOutline();
  EXPECT_FALSE(t->outline->enabled());
  EXPECT_EQ(t->outline->width, 0.f);
}

TEST_F(TryOutLineTest, AnInstanceOutlinesItsOwnCopyAndStartsClosed) {
  // A template whose effect was left switched on, with a colour set by hand.
  auto tmpl = std::make_unique<eng::GameObject>("Box");
  auto* effect = tmpl->AddComponent<eng::Outline>();
  effect->mode = eng::OutlineMode::OutlineVisible;
  auto* t = tmpl->AddComponent<TryOutLine>();
  // Points at the template's own effect. An instance has to end up with the effect on its own
  // object, or opening one copy would light another.
  t->outline = effect;
  // Ownership moves to the registry here; effect stays a plain pointer into the template, used for
  // the last check.
  eng::GameObject* path = world->registry.AddTemplate("Boxes/Test_Box", std::move(tmpl));

  eng::GameObject* a = world->Instantiate(*path);
  eng::GameObject* b = world->Instantiate(*path);
  auto* ta = a->GetComponent<TryOutLine>();
  auto* tb = b->GetComponent<TryOutLine>();
  EXPECT_EQ(ta->outline, a->GetComponent<eng::Outline>());
  EXPECT_FALSE(ta->outline->enabled());
  ta->OpenOutline(true);
  EXPECT_TRUE(ta->outline->enabled());
  EXPECT_FALSE(tb->outline->enabled()) << "opening one copy leaves the other closed";
  EXPECT_EQ(ta->outline->mode, eng::OutlineMode::OutlineVisible) << "a mode set by hand stays";
  // Opening a wrote the positive colour into its own effect; finding it here would mean the
  // instance still shared the template's.
  EXPECT_NE(effect->color, so.positiveColor) << "the template is untouched";
}

// The asset file: the shipped one reads; a damaged one is refused naming file and field.
std::string Write(const std::string& dir, const std::string& text) {
  const std::string path = dir + "/outline.json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anyone reads the file.
  std::ofstream(path) << text;
  // AssetFile reads below its own folder; reach the test's file from there.
  return std::filesystem::relative(path, content::AssetFile::Folder()).string();
}

class OutlineAssetTest : public testing_support::GameFixture {};

TEST_F(OutlineAssetTest, TheShippedFileIsRegistered) {
  std::string error;
  ASSERT_TRUE(content::RegisterOutlineAsset(*world, &error)) << error;
  const OutlineSO* so = world->registry.Asset<OutlineSO>(game::kOutlineSOPath);
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->size, 5.f);
  // Only the balance of the channels is checked, so the exact shade can be tuned without breaking
  // the test.
  EXPECT_GT(so->positiveColor.g, so->positiveColor.r) << "positive reads green";
  EXPECT_GT(so->negativeColor.r, so->negativeColor.g) << "negative reads red";
}

TEST_F(OutlineAssetTest, DamagedFilesNameTheFieldAndChangeNothing) {
  // Each text has one defect: bad syntax, a missing field, three channels instead of four, a text
  // channel, a channel of 2, or a negative size.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"not json", "not valid JSON"},
      {R"({"negativeColor":[1,0,0,1],"size":5})", "'positiveColor' is missing"},
      {R"({"positiveColor":[0,1,0],"negativeColor":[1,0,0,1],"size":5})",
       "'positiveColor' must be four"},
      {R"({"positiveColor":[0,1,0,1],"negativeColor":[1,0,"a",1],"size":5})",
       "'negativeColor' must be four"},
      {R"({"positiveColor":[0,1,0,1],"negativeColor":[1,0,2,1],"size":5})",
       "'negativeColor' must be four"},
      {R"({"positiveColor":[0,1,0,1],"negativeColor":[1,0,0,1],"size":-1})", "'size' must be from"},
      {R"({"positiveColor":[0,1,0,1],"negativeColor":[1,0,0,1]})", "'size' is missing"},
  };
  for (const auto& c : cases) {
    content::AssetFile file(Write(dir, c.text));
    OutlineSO so;
    // No text contains a size of 3. Several pair a valid size of 5 with a bad colour, so a reader
    // that stored fields before checking them all would leave 5 here.
    so.size = 3;
    EXPECT_FALSE(content::ReadOutlineSO(file, so)) << c.text;
    EXPECT_NE(file.error().find("outline.json"), std::string::npos) << file.error();
    EXPECT_NE(file.error().find(c.expected), std::string::npos) << file.error();
    EXPECT_EQ(so.size, 3.f) << "a refused file leaves the record as it was";
  }
}

}  // namespace
