// Keeps the model's coordinate system for the length of a scope: evaluations that switch it
// for a while (to cartesian for a mesh walk, or for one element) get the value they found back
// on every way out.
#pragma once

#include "base/control_state.h"

namespace quelm::calc {

class CoordSystemScope {
 public:
  CoordSystemScope() : saved_(control().coord_system) {}
  explicit CoordSystemScope(int value) : saved_(control().coord_system) {
    control().coord_system = value;
  }
  ~CoordSystemScope() { control().coord_system = saved_; }
  CoordSystemScope(const CoordSystemScope&) = delete;
  CoordSystemScope& operator=(const CoordSystemScope&) = delete;
  [[nodiscard]] int saved() const { return saved_; }

 private:
  int saved_;
};

}  // namespace quelm::calc
