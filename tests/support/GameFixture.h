#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "support/TempDir.h"

namespace testing_support {

// A fresh world with its own data folder and a file-backed preference store.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    OpenWorld();
  }
  void TearDown() override {
    world.reset();
    prefs.reset();
  }
  // Starts again as a new run would: same folder, new world and store.
  void Restart() {
    world.reset();
    prefs.reset();
    OpenWorld();
  }
  std::string SaveFolder() const { return dir + "/Resources/Saves/"; }

  TempDir folder{"st-test"};
  std::string dir = folder.path();
  std::unique_ptr<eng::PrefStore> prefs;
  std::unique_ptr<eng::World> world;

 private:
  void OpenWorld() {
    prefs = eng::PrefStore::Open(dir + "/prefs.db");
    world = std::make_unique<eng::World>(7);
    world->prefs = prefs.get();
    world->dataFolder = dir;
  }
};

}  // namespace testing_support
