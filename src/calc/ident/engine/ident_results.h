// The results of one grid point of an identification run in the position tables: the sums of
// its passes, the store at the position, a grid point left unsolved, the interpolation of the
// position past the range end back onto it, and the positions the run reports.
#pragma once

#include <array>
#include <span>

#include "calc/ident/engine/ident_movement.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

// The sums of the summed passes of one grid point.
struct IdentPointSums {
  double torque = 0.0, force1 = 0.0, force2 = 0.0;
  std::array<double, kIdentMaxEntities> flux{};
};

// One summed pass: torque and forces with the weight g (section sign times length factor), the
// flux list as it is.
void ident_add_pass(IdentPointSums& sums, double g, double torque, double force1, double force2,
                    std::span<const float> flux);

// The grid point (r, c) at position k: sums as they are with one section, their mean with
// `sections` of 2 or more; the currents of the first `entities` windings copied from
// `pos_wdg_current` of current step c.
void ident_store_point(PosResultTables& t, const IdentPointSums& sums, int sections, int r, int c,
                       int k, int entities);

// A grid point that is not solved (no current, `skip_zero`): 0 in its flux, torque and force
// tables at position k.
void ident_clear_point(PosResultTables& t, int r, int c, int k, int entities);

// The end interpolation at position k (past the range end): `near_end` when the position before
// lies within 1e-4 of the range (relative) and the last position is then dropped; otherwise
// every grid point is interpolated with the ratio `t` of the position before, the end and k.
struct IdentEndRatio {
  bool near_end = false;
  double t = 1.0;
};
IdentEndRatio ident_end_ratio(const PosResultTables& t, double range, int k);
void ident_interpolate_point(PosResultTables& t, const IdentEndRatio& ratio, int r, int c, int k,
                             int entities);

// The positions the run reports: the last solved, one fewer when the position before it lay on
// the range end (at least 1).
[[nodiscard]] int ident_reported_positions(int last_solved, const IdentEndRatio& last_ratio);

}  // namespace quelm::calc
