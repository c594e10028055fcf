// The stop test of the position loop.
#include "calc/multirun/position_stop.h"

#include <algorithm>
#include <cmath>

namespace quelm::calc {

bool position_stop_test(PositionStop& t, bool placed_at_end, double coordinate, double& next) {
  if (t.positions <= 1) return true;
  if (t.rotation) {
    if (placed_at_end || t.step == 0.0) return true;
    // A next angle within 0.05 % of the end (of the end or of a step when the end lies at 0)
    // is put on the end, and that position is the last. The end is met in the direction of
    // the step: a stroke to an end at or below 0 reaches it from below.
    const double tolerance = 0.0005 * std::max(std::fabs(t.range), std::fabs(t.step));
    const double short_of_end = t.step > 0.0 ? t.range - next : next - t.range;
    if (!t.reached && short_of_end <= tolerance) {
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
