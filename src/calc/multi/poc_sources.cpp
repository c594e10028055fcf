/*
 * Copies a waveform file's shape into the run table, limiting each count to the room there. Step
 * and harmonic data go into the shape itself, while fun and inf also fill one x/y table per
 * winding.
 */
#include "calc/multi/poc_sources.h"

#include <algorithm>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {

void store_poc_shape(const model::PocFileData& data) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int n = std::clamp(data.num_windings, 0, kMaxRunWindings);
  ShapeDef& s = t.shape;
  // Starting from an empty shape keeps points of a longer earlier shape from remaining behind a
  // shorter one.
  s = ShapeDef{};
  s.code = data.shape;
  const int points = std::min(static_cast<int>(data.point_x.size()), kMaxShapePoints);
  if (data.shape == model::kShapeRec || data.shape == model::kShapeRe6) {
    s.nstep = points;
  } else if (data.shape == model::kShapeHar || data.shape == model::kShapeHsp) {
    s.nharm = std::min(data.harmonics, points);
  }
  for (int k = 0; k < points; ++k) {
    const auto at = static_cast<std::size_t>(k);
    s.ang[at] = data.point_x[at];
    s.amp[at] = data.point_y[at];
    if (at < data.harmonic_order.size()) s.order[at] = data.harmonic_order[at];
  }
  // Cleared for every shape code, so counts from an earlier fun or inf shape do not survive.
  t.tab_n.fill(0);
  if (data.shape == model::kShapeFun || data.shape == model::kShapeInf) {
    t.size_shape_tables();
    const int tables = std::min({n, kMaxShapeTables, static_cast<int>(data.curve_x.size())});
    for (int i = 1; i <= tables; ++i) {
      const auto& xs = data.curve_x[static_cast<std::size_t>(i - 1)];
      const auto& ys = data.curve_y[static_cast<std::size_t>(i - 1)];
      // The shorter column decides, so each stored x has its y: 12 x values with 10 y values give
      // 10 points.
      const int m = std::min({static_cast<int>(xs.size()), static_cast<int>(ys.size()),
                              kMaxShapePoints});
      t.tab_n[static_cast<std::size_t>(i - 1)] = m;
      for (int j = 1; j <= m; ++j) {
        // shape_cell takes winding and point numbers from 1, the vectors are indexed from 0.
        t.tab_x[MultiWdgTab::shape_cell(i, j)] = xs[static_cast<std::size_t>(j - 1)];
        t.tab_y[MultiWdgTab::shape_cell(i, j)] = ys[static_cast<std::size_t>(j - 1)];
      }
    }
  }
}

}  // namespace quelm::calc
