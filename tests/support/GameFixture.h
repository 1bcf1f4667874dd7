#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"

namespace testing_support {

// A fresh world with its own data folder and a file-backed preference store.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "st-test-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    OpenWorld();
  }
  void TearDown() override {
    world.reset();
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Starts again as a new run would: same folder, new world and store.
  void Restart() {
    world.reset();
    prefs.reset();
    OpenWorld();
  }
  std::string SaveFolder() const { return dir + "/Resources/Saves/"; }

  std::string dir;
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
