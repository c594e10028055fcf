#include "calc/multirun/force_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "calc/eval/maxwell_force.h"
#include "calc/eval/path_trace.h"
#include "calc/eval/virtual_work_force.h"

namespace quelm::calc {

namespace {

constexpr float kStepPerMillimetre = 0.001f;
// The angle by which the radial sides of a closed-up open path lie beyond its ends (rad).
constexpr double kSideMargin = 1e-3;

}  // namespace

void part_polygon(std::span<const float> px, std::span<const float> py, std::vector<float>& x,
                std::vector<float>& y) {
  const std::size_t n = std::min(px.size(), py.size());
  if (n == 0) {
    x.clear();
    y.clear();
    return;
  }
  x.assign(px.begin(), px.begin() + static_cast<std::ptrdiff_t>(n));
  y.assign(py.begin(), py.begin() + static_cast<std::ptrdiff_t>(n));
  const bool closed = px[0] == px[n - 1] && py[0] == py[n - 1];
  if (closed || control().coord_system != kCoordPolar) return;
  // The sense in which the path turns about the centre.
  double turn = 0.0;
  for (std::size_t i = 1; i < n; ++i)
    turn += static_cast<double>(px[i - 1]) * py[i] - static_cast<double>(py[i - 1]) * px[i];
  const double s = turn >= 0.0 ? 1.0 : -1.0;
  auto turned = [&](float xv, float yv, double by, float& xo, float& yo) {
    const double c = std::cos(by), sn = std::sin(by);
    xo = static_cast<float>(xv * c - yv * sn);
    yo = static_cast<float>(xv * sn + yv * c);
  };
  float x0, y0, x1, y1;
  turned(px[0], py[0], -s * kSideMargin, x0, y0);
  turned(px[n - 1], py[n - 1], s * kSideMargin, x1, y1);
  x.insert(x.begin(), x0);
  y.insert(y.begin(), y0);
  x.push_back(x1);
  y.push_back(y1);
  x.push_back(0.0f);
  y.push_back(0.0f);
}

void calc_force_step(std::span<const float> px, std::span<const float> py,
                     std::span<const std::int32_t> elements,
                     std::span<const std::array<std::int32_t, 2>> edges, int method,
                     StepForce& out, int& error, int draw) {
  out = StepForce{};
  error = 0;
  if (std::min(px.size(), py.size()) < 2) return;
  const float centre[2] = {0.0f, 0.0f};
  double fx = 0.0, fy = 0.0, t = 0.0;
  if (method != 0) {
    // The stress is summed over one unbroken chain of sub-paths: where the trace passes from
    // element to element through a node (a path along element sides or through vertices), the
    // elements round the node between them are put in. A trace that crosses sides is summed
    // as it is.
    const std::size_t count = std::min(elements.size(), edges.size());
    const auto used = static_cast<std::ptrdiff_t>(count);
    std::vector<std::int32_t> keys(elements.begin(), elements.begin() + used);
    std::vector<std::array<std::int32_t, 2>> pairs(edges.begin(), edges.begin() + used);
    const std::size_t m = std::min(px.size(), py.size());
    join_path_at_nodes(keys, pairs, m > 2 && px[0] == px[m - 1] && py[0] == py[m - 1]);
    RombergForce r;
    const int n = static_cast<int>(keys.size());
    int ierr = 0;
    force_path_romberg(centre, pairs, keys, n, ierr, draw > 0 ? 1 : 0, r);
    if (ierr > 0) {
      error = ierr;
      return;
    }
    fx = r.fx;
    fy = r.fy;
    t = r.tq;
  } else {
    std::vector<float> x, y;
    part_polygon(px, py, x, y);
    VwForce v;
    calc_force_path_vw(v, centre, 1, x, y, elements, error, 0);
    fx = v.force[0];
    fy = v.force[1];
    t = v.torque;
  }
  const double f = std::hypot(fx, fy);
  if (control().coord_system == kCoordRz) {
    out.fy = static_cast<float>(fy);
    out.f_abs = static_cast<float>(f);
    return;
  }
  out.fx = static_cast<float>(fx) * kStepPerMillimetre;
  out.fy = static_cast<float>(fy) * kStepPerMillimetre;
  out.f_abs = static_cast<float>(f) * kStepPerMillimetre;
  out.torque = static_cast<float>(t) * kStepPerMillimetre;
}

}  // namespace quelm::calc
