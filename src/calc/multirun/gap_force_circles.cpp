#include "calc/multirun/gap_force_circles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "calc/eval/path_trace.h"
#include "calc/fe/element_nodes.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

// Relative spread of the point radii up to which a path counts as a circle about the origin.
constexpr double kRoundness = 1e-4;
// Probes of a free layer per band width; the farthest lies one band width away.
constexpr int kProbesPerWidth = 8;

// The mean radius of the points; 0 when they do not lie on one circle about the origin.
double circle_radius(std::span<const float> px, std::span<const float> py) {
  const std::size_t n = std::min(px.size(), py.size());
  if (n < 2) return 0.0;
  double sum = 0.0, low = HUGE_VAL, high = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = std::hypot(static_cast<double>(px[i]), static_cast<double>(py[i]));
    sum += r;
    low = std::min(low, r);
    high = std::max(high, r);
  }
  const double mean = sum / static_cast<double>(n);
  return mean > 0.0 && high - low <= kRoundness * mean ? mean : 0.0;
}

// The path's points moved radially from radius r0 to r.
void scaled_path(std::span<const float> px, std::span<const float> py, double r0, double r,
                 std::vector<float>& x, std::vector<float>& y) {
  const std::size_t n = std::min(px.size(), py.size());
  const double s = r / r0;
  x.resize(n);
  y.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = static_cast<float>(px[i] * s);
    y[i] = static_cast<float>(py[i] * s);
  }
}

// Whether the element is free air: no iron, no magnet, no magnetisation curve, no current
// density or conductivity, and no winding on its superelement.
bool free_air(int key) {
  EleData e;
  if (!gather_element(key, e)) return false;
  if (std::fabs(e.nu1) != 1.0f || e.m1 != 0.0f || e.m2 != 0.0f || e.curve != 0) return false;
  if (e.cur_dens != 0.0f || e.cur_dens_im != 0.0f) return false;
  const model::ModelDb& d = model::db();
  const int se = std::abs(e.se);
  if (!d.se_table.in_use(se)) return false;
  const auto s = static_cast<std::size_t>(se);
  if (d.se_table.conduc[s] > 0.0f) return false;
  const int sr = d.se_table.srkey[s];
  if (sr > 0 && d.sr_table.in_use(sr) && d.sr_table.wbkey[static_cast<std::size_t>(sr)] != 0)
    return false;
  return true;
}

// Whether the path moved out to radius r lies in free air the whole way: every element it
// crosses, and at least one.
bool free_circle(std::span<const float> px, std::span<const float> py, double r0, double r) {
  std::vector<float> x, y;
  scaled_path(px, py, r0, r, x, y);
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  int air = 0;
  trace_polyline_mesh(air, x, y, edges, elements);
  if (elements.empty()) return false;
  return std::all_of(elements.begin(), elements.end(), [](std::int32_t k) { return free_air(k); });
}

// Up to `count` of the probed radii, spread evenly over them.
void take_spread(const std::vector<double>& probes, int count, std::vector<double>& out) {
  const int m = static_cast<int>(probes.size());
  if (m <= count) {
    out.insert(out.end(), probes.begin(), probes.end());
    return;
  }
  for (int j = 0; j < count; ++j) {
    const int i = std::clamp(static_cast<int>(std::lround((j + 0.5) * m / count - 0.5)), 0, m - 1);
    out.push_back(probes[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

std::vector<double> gap_circle_radii(std::span<const float> px, std::span<const float> py,
                                     std::span<const std::int32_t> trace) {
  std::vector<double> radii;
  if (control().coord_system != kCoordPolar || trace.empty()) return radii;
  const double r0 = circle_radius(px, py);
  if (r0 <= 0.0) return radii;

  // The band: the superelements the path crosses, their nodes' smallest and largest radius.
  const model::ModelDb& d = model::db();
  std::vector<int> band;
  for (const std::int32_t k : trace) {
    EleData e;
    if (!gather_element(k, e)) continue;
    const int se = std::abs(e.se);
    if (se > 0 && std::find(band.begin(), band.end(), se) == band.end()) band.push_back(se);
  }
  double low = HUGE_VAL, high = 0.0;
  for (const int se : band) {
    for (const std::int32_t k : model::se_element_keys(se)) {
      model::EleNodes nodes{};
      int key = k;
      const int n = model::read_ele_nd(model::kByKey, key, nodes);
      for (int i = 0; i < n; ++i) {
        const auto node = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
        const double r = std::hypot(static_cast<double>(d.nod_table.x[node]),
                                    static_cast<double>(d.nod_table.y[node]));
        low = std::min(low, r);
        high = std::max(high, r);
      }
    }
  }
  if (!(high > low)) return radii;

  // The free layers on either side, probed outward from the band's edges.
  const double step = (high - low) / kProbesPerWidth;
  std::vector<double> outer, inner;
  for (int k = 1; k <= kProbesPerWidth; ++k) {
    if (!free_circle(px, py, r0, high + k * step)) break;
    outer.push_back(high + k * step);
  }
  for (int k = 1; k <= kProbesPerWidth && low - k * step > 0.0; ++k) {
    if (!free_circle(px, py, r0, low - k * step)) break;
    inner.push_back(low - k * step);
  }
  take_spread(inner, kGapCirclesPerSide, radii);
  take_spread(outer, kGapCirclesPerSide, radii);
  if (!radii.empty()) return radii;
  // No free layer beside the band: circles across the band itself.
  for (int j = 0; j < kGapCirclesInBand; ++j) {
    const double r = low + (j + 0.5) * (high - low) / kGapCirclesInBand;
    if (free_circle(px, py, r0, r)) radii.push_back(r);
  }
  return radii;
}

void calc_gap_force_step(std::span<const float> px, std::span<const float> py,
                         std::span<const std::int32_t> trace,
                         std::span<const std::array<std::int32_t, 2>> edges,
                         std::span<const double> radii, StepForce& out, int& error, int draw) {
  const double r0 = radii.empty() ? 0.0 : circle_radius(px, py);
  if (r0 <= 0.0) {
    calc_force_step(px, py, trace, edges, 1, out, error, draw);
    return;
  }
  out = StepForce{};
  error = 0;
  double fx = 0.0, fy = 0.0, f_abs = 0.0, torque = 0.0;
  std::vector<float> x, y;
  std::vector<std::array<std::int32_t, 2>> circle_edges;
  std::vector<std::int32_t> circle_trace;
  for (const double r : radii) {
    scaled_path(px, py, r0, r, x, y);
    int air = 0;
    trace_polyline_mesh(air, x, y, circle_edges, circle_trace);
    StepForce f;
    calc_force_step(x, y, circle_trace, circle_edges, 1, f, error, draw);
    if (circle_trace.empty()) error = 1;
    if (error != 0) return;
    fx += f.fx;
    fy += f.fy;
    f_abs += f.f_abs;
    torque += f.torque;
  }
  const double n = static_cast<double>(radii.size());
  out.fx = static_cast<float>(fx / n);
  out.fy = static_cast<float>(fy / n);
  out.f_abs = static_cast<float>(f_abs / n);
  out.torque = static_cast<float>(torque / n);
}

void GapForcePath::step(bool gap_circles, int method, std::span<const float> px,
                        std::span<const float> py, std::span<const std::int32_t> trace,
                        std::span<const std::array<std::int32_t, 2>> edges, StepForce& out,
                        int& error, int draw) {
  if (!gap_circles) {
    calc_force_step(px, py, trace, edges, method, out, error, draw);
    return;
  }
  find_circles(true, px, py, trace);
  calc_gap_force_step(px, py, trace, edges, radii_, out, error, draw);
}

void GapForcePath::find_circles(bool gap_circles, std::span<const float> px,
                               std::span<const float> py, std::span<const std::int32_t> trace) {
  if (!gap_circles || radii_found_) return;
  radii_ = gap_circle_radii(px, py, trace);
  radii_found_ = true;
}

}  // namespace quelm::calc
