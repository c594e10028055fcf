// The air-gap harmonics at the end of the move range, the samples of the line evaluations along
// the force integration paths and the extra evaluation lines, and the forces along the extra
// lines that are not sampled.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/line_samples.h"
#include "calc/eval/line_trace.h"
#include "calc/eval/path_trace.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run_state.h"
#include "model/geometry/polygon_tests.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

void keep_samples(const LineEval& e, LineSamples& s) {
  s.resize(static_cast<int>(e.x.size()));
  std::copy(e.x.begin(), e.x.begin() + s.count, s.x.begin());
  std::copy(e.fn.begin(), e.fn.begin() + s.count, s.fn.begin());
  std::copy(e.ft.begin(), e.ft.begin() + s.count, s.ft.begin());
  std::copy(e.radius.begin(), e.radius.begin() + s.count, s.radius.begin());
  std::copy(e.bn.begin(), e.bn.begin() + s.count, s.bn.begin());
  std::copy(e.bt.begin(), e.bt.begin() + s.count, s.bt.begin());
  std::copy(e.along.begin(), e.along.begin() + std::min<std::ptrdiff_t>(s.count, std::ssize(e.along)),
            s.along.begin());
}

void turn_points(std::vector<float>& x, std::vector<float>& y, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double xi = x[i], yi = y[i];
    x[i] = static_cast<float>(xi * c - yi * s);
    y[i] = static_cast<float>(xi * s + yi * c);
  }
}

}  // namespace

void MultiRun::airgap_harmonics(int c, int k) {
  if (mc_.eval.airgap_analysis == 0 || control().coord_system != kCoordPolar) return;
  if (!(std::fabs(running_pos_) > 0.99 * std::fabs(range_)) || slice_x_.size() < 2) return;
  std::vector<std::int32_t> elements;
  trace_line_elements(0, slice_x_, slice_y_, elements);
  int count = static_cast<int>(elements.size());
  std::vector<float> angles;
  calc_airgap_harm(elements, count, angles, c, k, machine_.move_period);
}

// The points of extra line `line` where the line stands at this slice: a line with a point on
// the moving part (inside the move path while the inner part moves, a line wholly outside it
// while the outer part moves) goes with it, turned or shifted as far as the move took that part,
// unless it is fixed.
void MultiRun::extra_line(int line, std::vector<float>& x, std::vector<float>& y) const {
  const auto l = static_cast<std::size_t>(line);
  const auto n = static_cast<std::size_t>(std::clamp(mc_.extra_line_points[l], 0, kMaxLineSamples));
  const std::vector<float>& sx = mc_.eval.line_x[l];
  const std::vector<float>& sy = mc_.eval.line_y[l];
  const std::size_t m = std::min({n, sx.size(), sy.size()});
  x.assign(sx.begin(), sx.begin() + static_cast<std::ptrdiff_t>(m));
  y.assign(sy.begin(), sy.begin() + static_cast<std::ptrdiff_t>(m));
  if (mc_.eval.line_fixed[l] != 0 || m == 0) return;
  const PathSlot& move = path_slot(kSlotMovePath);
  if (move.count < 3) return;
  std::vector<float> px, py;
  part_polygon(std::span<const float>(move.x).first(count_of(move.count)),
               std::span<const float>(move.y).first(count_of(move.count)), px, py);
  bool inside = false;
  for (std::size_t i = 0; i < m && !inside; ++i) inside = model::pnt_in_poly(px, py, x[i], y[i]) == 0;
  if (inside == (model::move_outer_region() == 1)) return;
  if (rotation_) {
    turn_points(x, y, standing_angle());
  } else if (linear_) {
    const std::array<double, 2> shift = standing_shift();
    for (float& v : x) v = static_cast<float>(v + shift[0]);
    for (float& v : y) v = static_cast<float>(v + shift[1]);
  }
}

void MultiRun::line_evaluations(int k) {
  if (mc_.force_dens_eval == 0 || !line_pass(k)) return;
  const int lines = std::clamp(mc_.extra_line_count, 0, kMaxExtraLines);
  const bool polar = control().coord_system == kCoordPolar;
  PositionEvalTables& t = res_.eval;
  if (!slice_x_.empty() && mc_.phase_wdg_mode == 0) {
    LineEval e;
    mc_.eval.path1_samples = eval_line_plot(slice_x_, slice_y_, polar ? 1 : 0, e, kMaxLineSamples);
    keep_samples(e, t.path1);
    const PathSlot& p2 = path_slot(kSlotForcePath2);
    if (p2.count > 0) {
      eval_line_plot(std::span<const float>(p2.x).first(count_of(p2.count)),
                     std::span<const float>(p2.y).first(count_of(p2.count)), polar ? 1 : 0, e,
                     kMaxLineSamples);
      keep_samples(e, t.path2);
    }
    for (int l = 0; l < lines; ++l) {
      if (mc_.eval.line_use[static_cast<std::size_t>(l)] < 1) continue;
      std::vector<float> x, y;
      extra_line(l, x, y);
      // The line is sampled from its own points; the slot only keeps it for the plots.
      (void)set_path_slot(kSlotExtraPath, x, y);
      const int flag = polar && mc_.eval.line_use[static_cast<std::size_t>(l)] == 1 ? 1 : 0;
      mc_.eval.line_samples[static_cast<std::size_t>(l)] =
          eval_line_plot(x, y, flag, e, kMaxLineSamples);
      keep_samples(e, t.lines[static_cast<std::size_t>(l)]);
    }
  }
  // The force along the lines that are not sampled.
  const int method = mc_.eval.force_method == 2 ? 0 : 1;
  for (int l = 0; l < lines; ++l) {
    const auto at = static_cast<std::size_t>(l);
    if (mc_.eval.line_use[at] >= 1) continue;
    std::vector<float> x, y;
    extra_line(l, x, y);
    // The force is summed from the line's own points; the slot only keeps it for the plots.
    (void)set_path_slot(kSlotExtraPath, x, y);
    std::vector<std::array<std::int32_t, 2>> edges;
    std::vector<std::int32_t> elements;
    int air = 0;
    trace_polyline_mesh(air, x, y, edges, elements);
    join_path_at_nodes(elements, edges, x.size() > 2 && x.front() == x.back() && y.front() == y.back());
    StepForce f;
    int error = 0;
    calc_force_step(x, y, elements, edges, method, f, error, 0);
    float fn = f.fx, ft = f.fy;
    if (rotation_ && !x.empty()) {
      double mx = 0.0, my = 0.0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        my += y[i];
      }
      const double phi = std::atan2(my, mx);
      fn = static_cast<float>(f.fx * std::cos(phi) + f.fy * std::sin(phi));
      ft = static_cast<float>(f.fy * std::cos(phi) - f.fx * std::sin(phi));
    }
    t.line_force_n[at] = fn;
    t.line_force_t[at] = ft;
  }
}

}  // namespace quelm::calc

namespace quelm::calc {

// After the last position: force integration path 1 sampled once more where the loop placed
// it for its last slice; in a currentless rotation the mean of the tangential force of every
// unsampled extra line is taken out of its curve.
void MultiRun::final_line_evaluation() {
  if (mc_.force_dens_eval == 0) return;
  PositionEvalTables& t = res_.eval;
  if (mc_.phase_wdg_mode == 0 && !slice_x_.empty()) {
    LineEval e;
    mc_.eval.path1_samples = eval_line_plot(
        slice_x_, slice_y_, control().coord_system == kCoordPolar ? 1 : 0, e, kMaxLineSamples);
    keep_samples(e, t.path1);
  }
  const int lines = std::clamp(mc_.extra_line_count, 0, kMaxExtraLines);
  if (lines < 1 || noload_ == 0 || !rotation_) return;
  const int step = std::clamp(mc_.nsteps, 1, static_cast<int>(res_.step_irms.size()));
  const bool currentless = res_.step_irms[static_cast<std::size_t>(step - 1)] < 1e-4f;
  for (int l = 0; l < lines; ++l) {
    const auto at = static_cast<std::size_t>(l);
    if (mc_.eval.line_use[at] != 0) continue;
    std::vector<float>& ft = t.line_curve_t[at];
    const auto n = std::min(static_cast<std::size_t>(std::max(computed_, 0)), ft.size());
    if (n == 0) continue;
    double sum = 0.0;
    for (std::size_t p = 0; p < n; ++p) sum += ft[p];
    const auto mean = static_cast<float>(sum / static_cast<double>(n));
    if (currentless)
      for (std::size_t p = 0; p < n; ++p) ft[p] -= mean;
  }
}

}  // namespace quelm::calc
