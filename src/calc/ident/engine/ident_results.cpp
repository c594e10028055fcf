/*
 * Passes of one grid point are summed in double precision and then written as floats to the
 * position tables, or zeros are written when the point is skipped. When position k lies past the
 * range end, ident_end_ratio is worked out from the position values first and then applied to the
 * grid points, which overwrites their values at k. Position and winding indices count from 1,
 * while the flux and position arrays behind them count from 0.
 */
#include "calc/ident/engine/ident_results.h"

#include <cmath>
#include <cstddef>

namespace quelm::calc {

namespace ident_results_detail {

constexpr double kNearEnd = 1e-4;

// The caller overwrites position k with the result, so a cell may be interpolated once only: 2
// before and 6 at k with t = 0.25 give 3, and a second run would give 2.25.
float lerp_at(RunGrid& g, double t, int k, int col, int c, int r) {
  const float before = g.at(k - 1, col, c, r);
  return static_cast<float>(before + t * (g.at(k, col, c, r) - before));
}

}  // namespace ident_results_detail

void ident_add_pass(IdentPointSums& sums, double g, double torque, double force1, double force2,
                    std::span<const float> flux) {
  sums.torque += g * torque;
  sums.force1 += g * force1;
  sums.force2 += g * force2;
  // The shorter list ends the loop, so surplus flux entries are dropped and missing ones leave
  // their sums as they are.
  for (std::size_t e = 0; e < flux.size() && e < sums.flux.size(); ++e) sums.flux[e] += flux[e];
}

void ident_store_point(PosResultTables& t, const IdentPointSums& sums, int sections, int r, int c,
                       int k, int entities) {
  const double div = sections >= 2 ? sections : 1;
  t.pos_torque.ref(k, 1, c, r) = static_cast<float>(sums.torque / div);
  t.force1_grid.ref(k, 1, c, r) = static_cast<float>(sums.force1 / div);
  t.force2_grid.ref(k, 1, c, r) = static_cast<float>(sums.force2 / div);
  for (int e = 1; e <= entities && e <= kIdentMaxEntities; ++e) {
    const double flux = sums.flux[static_cast<std::size_t>(e - 1)];
    t.flux_grid.ref(k, e, c, r) = static_cast<float>(flux / div);
    t.curr_grid.ref(k, e, c, r) = t.pos_wdg_current.at(k, e, c, 1);
  }
}

void ident_clear_point(PosResultTables& t, int r, int c, int k, int entities) {
  t.pos_torque.ref(k, 1, c, r) = 0.0f;
  t.force1_grid.ref(k, 1, c, r) = 0.0f;
  t.force2_grid.ref(k, 1, c, r) = 0.0f;
  // The currents in `curr_grid` are left as they were.
  for (int e = 1; e <= entities && e <= kIdentMaxEntities; ++e) {
    t.flux_grid.ref(k, e, c, r) = 0.0f;
  }
}

IdentEndRatio ident_end_ratio(const PosResultTables& t, double range, int k) {
  IdentEndRatio ratio;
  // The default ratio (t = 1) leaves the values at k unchanged.
  if (k < 2 || range == 0.0) return ratio;
  const auto at = [&](int i) {
    return static_cast<double>(t.pos_value[static_cast<std::size_t>(i - 1)]);
  };
  const double fr = (range - at(k - 1)) / range;
  if (std::fabs(fr) <= ident_results_detail::kNearEnd) {
    ratio.near_end = true;
    return ratio;
  }
  const double span = at(k) - at(k - 1);
  // With a range of 30 and positions 28 and 32, t = 2 / 4 = 0.5.
  ratio.t = span != 0.0 ? (range - at(k - 1)) / span : 1.0;
  return ratio;
}

void ident_interpolate_point(PosResultTables& t, const IdentEndRatio& ratio, int r, int c, int k,
                             int entities) {
  using ident_results_detail::lerp_at;
  if (ratio.near_end || k < 2) return;
  t.pos_torque.ref(k, 1, c, r) = lerp_at(t.pos_torque, ratio.t, k, 1, c, r);
  t.force1_grid.ref(k, 1, c, r) = lerp_at(t.force1_grid, ratio.t, k, 1, c, r);
  t.force2_grid.ref(k, 1, c, r) = lerp_at(t.force2_grid, ratio.t, k, 1, c, r);
  for (int e = 1; e <= entities && e <= kIdentMaxEntities; ++e) {
    t.flux_grid.ref(k, e, c, r) = lerp_at(t.flux_grid, ratio.t, k, e, c, r);
  }
}

int ident_reported_positions(int last_solved, const IdentEndRatio& last_ratio) {
  const int n = last_ratio.near_end ? last_solved - 1 : last_solved;
  return n < 1 ? 1 : n;
}

}  // namespace quelm::calc
