#pragma once

namespace eng {
class PrefStore;
}

namespace game {

// One change of the player's state that spans the stored values and the save files (energy paid
// and a price written, money paid and an order written): everything stored or saved while it
// lives reaches the disk together, so a kill at any moment leaves all of it or none.
class StoreChange {
 public:
  StoreChange();
  ~StoreChange();
  StoreChange(const StoreChange&) = delete;
  StoreChange& operator=(const StoreChange&) = delete;

 private:
  eng::PrefStore& store_;
};

}  // namespace game
