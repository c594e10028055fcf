#include "calc/eval/line_samples.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/numbers.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/eval/path_abscissa.h"
#include "calc/eval/path_values.h"

namespace quelm::calc {

void eval_line_plot(int npts, std::span<const float> xs, std::span<const float> ys,
                    std::span<float> x_out, std::span<float> fn_out, std::span<float> ft_out,
                    std::span<float> r_out, std::span<float> b1_out, std::span<float> b2_out,
                    int& n_out, int radial) {
  n_out = 0;
  npts = std::min({npts, static_cast<int>(xs.size()), static_cast<int>(ys.size())});
  if (npts < 2) return;
  EvalPlotStore& s = eval_plots().store;
  EvalPath& path = s.eval_path;
  // Slot 1 is only the work area here: the path may take the store's whole length, beyond the
  // room of one interactive plot, so that a line through a fine mesh is sampled to its end.
  const int count = std::min(trace_eval_path(xs, ys, npts), kPlotPoints);
  path.count = count;
  constexpr std::size_t kSlot = 1;
  s.current_slot = 1;
  s.current_start = 0;
  s.count[kSlot] = {count, count};
  s.code[kSlot] = {kQtyNotDrawn, kQtyNotDrawn};
  for (int i = 1; i <= count; ++i)
    s.path[static_cast<std::size_t>(i)] = path.points[static_cast<std::size_t>(i - 1)];
  float rmax = 0.0f;
  int unit = 0;
  calc_path_abscissa(rmax, unit);
  s.unit_flag[kSlot] = unit;
  // The resampling replaces the abscissa and the radius entries: each code starts again from
  // the traced ones.
  const std::vector<std::array<float, 2>> x_traced(s.x.begin(), s.x.begin() + count + 1);
  const std::vector<std::array<float, 2>> r_traced(s.radius.begin(),
                                                    s.radius.begin() + count + 1);
  const std::array<int, 4> codes = {kQtyForceN, kQtyForceT, kQtyB1, kQtyB2};
  const std::array<std::span<float>, 4> outputs = {fn_out, ft_out, b1_out, b2_out};
  for (std::size_t k = 0; k < codes.size(); ++k) {
    s.code[kSlot] = {codes[k], kQtyNotDrawn};
    s.smoothing[kSlot] = {1, 0};
    s.current_slot = 1;
    s.current_start = 0;
    s.count[kSlot] = {count, count};
    std::copy(x_traced.begin(), x_traced.end(), s.x.begin());
    std::copy(r_traced.begin(), r_traced.end(), s.radius.begin());
    calc_path_values(count, 0, 1, radial);
    resample_equidist(x_out, outputs[k], r_out, n_out);
  }
}

int eval_line_plot(std::span<const float> xs, std::span<const float> ys, int radial,
                   LineEval& out, int capacity) {
  out = LineEval{};
  const int npts = static_cast<int>(std::min(xs.size(), ys.size()));
  if (npts < 2 || capacity < 1) return 0;
  const auto room = static_cast<std::size_t>(capacity);
  for (auto* v : {&out.x, &out.fn, &out.ft, &out.radius, &out.bn, &out.bt}) v->assign(room, 0.0f);
  int n = 0;
  eval_line_plot(npts, xs, ys, out.x, out.fn, out.ft, out.radius, out.bn, out.bt, n, radial);
  const int unit = eval_plots().store.unit_flag[1];
  n = std::clamp(n, 0, capacity);
  for (auto* v : {&out.x, &out.fn, &out.ft, &out.radius, &out.bn, &out.bt})
    v->resize(static_cast<std::size_t>(n));
  // The length along the line: the abscissa itself, or the arc swept at the point's radius.
  out.along = out.x;
  if (unit == 1 && !out.along.empty()) {
    out.along[0] = 0.0f;
    for (std::size_t j = 1; j < out.along.size(); ++j)
      out.along[j] = out.along[j - 1] +
                     (out.x[j] - out.x[j - 1]) * static_cast<float>(kDegToRad) * out.radius[j];
  }
  return n;
}

}  // namespace quelm::calc
