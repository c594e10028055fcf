#include "calc/multi/poc_sources.h"

#include <algorithm>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {

void store_poc_shape(const model::PocFileData& data) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int n = std::clamp(data.num_windings, 0, kMaxRunWindings);
  ShapeDef& s = t.shape;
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
  t.tab_n.fill(0);
  if (data.shape == model::kShapeFun || data.shape == model::kShapeInf) {
    t.size_shape_tables();
    const int tables = std::min({n, kMaxShapeTables, static_cast<int>(data.curve_x.size())});
    for (int i = 1; i <= tables; ++i) {
      const auto& xs = data.curve_x[static_cast<std::size_t>(i - 1)];
      const auto& ys = data.curve_y[static_cast<std::size_t>(i - 1)];
      const int m = std::min({static_cast<int>(xs.size()), static_cast<int>(ys.size()),
                              kMaxShapePoints});
      t.tab_n[static_cast<std::size_t>(i - 1)] = m;
      for (int j = 1; j <= m; ++j) {
        t.tab_x[MultiWdgTab::shape_cell(i, j)] = xs[static_cast<std::size_t>(j - 1)];
        t.tab_y[MultiWdgTab::shape_cell(i, j)] = ys[static_cast<std::size_t>(j - 1)];
      }
    }
  }
}

void input_poc_file(std::string_view path, float amplitude, int& status, std::string& message) {
  model::PocFileData data;
  model::read_poc_file(path, 0, 0, data, status, message);
  if (status != 0) return;
  MultiWdgTab& t = *state().calc.multi_wdg;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const int n = std::clamp(data.num_windings, 0, kMaxRunWindings);
  t.key_count = t.count_pos = n;
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.keys[at] = data.keys[at];
    t.kind[at] = kSrcWinding;
    t.amplitude[at] = amplitude;
    t.phases[at] = at < data.angles.size() ? data.angles[at] : 0.0f;
    if (i < kMaxRunColumns) {
      t.flux_kind[at] = kSrcWinding;
      t.flux_key[at] = data.keys[at];
      t.flux_key2[at] = t.flux_kind2[at] = 0;
    }
  }
  mc.num_windings = n;
  mc.pos_wdg_count = std::min(n, kMaxRunColumns);

  store_poc_shape(data);
  state().base.machine->move_period = data.period;
}

}  // namespace quelm::calc
