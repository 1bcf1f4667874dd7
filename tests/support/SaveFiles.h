#pragma once
// Save files as an earlier run would have left them, written with the game's own record writer
// (so a test writes what the game writes), and the product records that fill them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/catalogue/Product.h"
#include "game/data/JsonRecord.h"
#include "game/data/SaveSystem.h"
#include "game/shelves/Rack.h"

namespace testing_support {

// A product record priced as the shipped catalogue prices its goods: the cost at 0.6 and the
// top at 1.4 times the market price.
inline game::MyProduct ProductRecord(int id, std::string name, float market = 20.f) {
  game::MyProduct p;
  p.id = id;
  p.name = std::move(name);
  p.costPrice = market * 0.6f;
  p.marketPrice = market;
  p.maxMarketPrice = market * 1.4f;
  return p;
}

// Facing the aisle from the back wall: turned half round.
inline const eng::Quat kHalfTurn{0.f, 0.f, 1.f, 0.f};  // w, x, y, z

// A rack's line in the rack file: its kind, its line, where it stands and what each shelf holds.
inline game::StandData RackRecord(int standId, int keyId, eng::Vec3 position,
                                  std::vector<std::vector<game::MyProduct>> shelves = {},
                                  eng::Quat rotation = eng::Identity()) {
  game::StandData d;
  d.standId = standId;
  d.keyId = keyId;
  d.position = position;
  d.rotation = rotation;
  for (auto& s : shelves) d.shelfsData.push_back(game::ShelfData{std::move(s)});
  return d;
}

inline std::string SavePath(const std::string& saveFolder, game::JsonFileNames f) {
  return saveFolder + game::ToString(f) + ".json";
}

// Writes `content` as it is: for damaged lines the game would never write. The folder is made
// when missing.
inline void WriteRawSave(const std::string& saveFolder, game::JsonFileNames f,
                         const std::string& content) {
  std::filesystem::create_directories(saveFolder);
  std::ofstream(SavePath(saveFolder, f), std::ios::binary) << content;
}

// One record a line, byte for byte as the game's SaveSystem writes them.
template <class T>
std::string SaveLinesOf(const std::vector<T>& records) {
  std::string content;
  for (const T& r : records) {
    game::AppendJsonLine(content, r);
    content += '\n';
  }
  return content;
}

template <class T>
void WriteSaveFile(const std::string& saveFolder, game::JsonFileNames f,
                   const std::vector<T>& records) {
  WriteRawSave(saveFolder, f, SaveLinesOf(records));
}

inline void WriteRackFile(const std::string& saveFolder,
                          const std::vector<game::StandData>& racks) {
  WriteSaveFile(saveFolder, game::JsonFileNames::dataController, racks);
}

// The whole file; empty when it cannot be read.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string ReadSave(const std::string& saveFolder, game::JsonFileNames f) {
  return ReadText(SavePath(saveFolder, f));
}

inline std::vector<std::string> ReadSaveLines(const std::string& saveFolder,
                                              game::JsonFileNames f) {
  std::vector<std::string> out;
  std::istringstream in(ReadSave(saveFolder, f));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace testing_support
