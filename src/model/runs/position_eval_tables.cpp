/*
 * Sizes and zeroes the result tables before a run fills them. Both functions clamp the requested
 * count and use assign, so earlier contents are lost even when the size stays the same.
 */
#include "model/runs/position_eval_tables.h"

#include <algorithm>

#include "model/runs/run_limits.h"

namespace quelm::calc {

// Gives the sample vectors one common length and records it in count, so an index below count is
// valid in each; a negative n leaves them empty.
void LineSamples::resize(int n) {
  const auto m = static_cast<std::size_t>(std::clamp(n, 0, kMaxLineSamples));
  count = static_cast<int>(m);
  for (std::vector<float>* v : {&x, &fn, &ft, &radius, &bn, &bt, &along}) v->assign(m, 0.0f);
}

void PositionEvalTables::size_for(int positions) {
  const auto p = static_cast<std::size_t>(std::clamp(positions, 1, kMaxPositions));
  // These two tables get full size whatever the run length, because energy_cell and column_cell
  // step by kMaxPositions: position 1 of step 2 is cell 800.
  energy.assign(static_cast<std::size_t>(kMaxPositions) * kMaxGridCurrents, 0.0f);
  latest_flux.assign(static_cast<std::size_t>(kMaxPositions) * kMaxPosWindings, 0.0f);
  path1 = LineSamples{};
  path2 = LineSamples{};
  path1_fn_skewed.clear();
  path1_ft_skewed.clear();
  for (LineSamples& l : lines) l = LineSamples{};
  line_force_n.fill(0.0f);
  line_force_t.fill(0.0f);
  for (std::vector<HarmonicRow>* t : {&fn_cos, &fn_sin, &ft_cos, &ft_sin})
    t->assign(p, HarmonicRow{});
  fn_mean.assign(p, 0.0f);
  ft_mean.assign(p, 0.0f);
  for (std::vector<float>* v : {&main_value, &second_value, &unskewed_value, &display_x,
                                &first_step_unskewed, &last_step_unskewed, &last_step_main})
    v->assign(p, 0.0f);
  unskewed_step.fill(0.0f);
  step_curve_x.fill(0.0f);
  step_curve_y.fill(0.0f);
  for (int k = 0; k < kMaxExtraLines; ++k) {
    line_curve_n[static_cast<std::size_t>(k)].assign(p, 0.0f);
    line_curve_t[static_cast<std::size_t>(k)].assign(p, 0.0f);
  }
  ag_harm_an.fill(0.0f);
  ag_harm_bn.fill(0.0f);
  ag_harm_count = 0;
  ag_harm_on = 0;
  for (std::vector<float>& s : snapshots) s.clear();
  snapshot_nodes.fill(0);
}

}  // namespace quelm::calc
