// The stop test of the position loop.
#include "calc/multirun/position_stop.h"

#include <cmath>

namespace quelm::calc {

bool position_stop_test(PositionStop& t, bool placed_at_end, double coordinate, double& next) {
  if (t.positions <= 1) return true;
  if (t.rotation) {
    if (placed_at_end || t.step == 0.0) return true;
    // A next angle within 0.05 % of the end is put on the end, and that position is the last.
    if (!t.reached && t.range != 0.0 && std::fabs(next) >= std::fabs(0.9995 * t.range)) {
      t.reached = true;
      next = t.range;
    }
    return false;
  }
  if (t.linear) {
    if (t.after_next || (t.step == 0.0 && t.step2 == 0.0)) return true;
    if (!t.reached && coordinate >= std::fabs(0.999 * t.range)) t.reached = t.after_next = true;
  }
  return false;
}

}  // namespace quelm::calc
