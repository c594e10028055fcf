#include "calc/losses/magnet_losses_vpot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fourier/flux_fourier.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/magnet_losses.h"
#include "calc/losses/period_window.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multirun/curve_utilities.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace {

constexpr int kMagnetFillColour = 14;
constexpr int kMaxVpotOrders = 96;

bool has_remanence(const model::ModelDb& d, int e) {
  const auto k = static_cast<std::size_t>(e);
  return d.ele_table.mag_1[k] != 0.0f || d.ele_table.mag_2[k] != 0.0f;
}

int element_se(const model::ModelDb& d, int e) {
  return std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(e)]));
}

// The conductivity of a magnet of superelement `se`: the shared magnet conductivity when it is
// not negative; a negative one lets every magnet use its superelement's and then holds the
// negated value of the last superelement used.
double magnet_sigma(const model::ModelDb& d, int se) {
  if (!d.se_table.in_use(se)) return 0.0;
  double sigma = std::fabs(d.se_table.conduc[static_cast<std::size_t>(se)]);
  if (sigma > 0.0) {
    const float shared = shared_magnet_conductivity();
    if (shared >= 0.0f)
      sigma = shared;
    else
      set_shared_magnet_conductivity(static_cast<float>(-sigma));
  }
  return sigma;
}

// The slope of the stored potential of element `e` over the (unscaled) positions at samples
// 1..n: the forward difference at the first, the three-point slope at the inner ones, the
// backward difference at the sample before the last when the last interval is not short and at
// the last. false when the store does not hold the element at the run's positions.
bool potential_slopes(const LossArrays& a, int e, int i, int j, std::span<const float> x, int n,
                      std::vector<double>& slope, std::vector<float>* values = nullptr) {
  const auto& ext = a.eddy_cu_vpot.extents();
  if (!a.eddy_cu_vpot.allocated() || e < 1 || e > ext[0] || n > ext[1] || i < 1 || i > ext[2] ||
      j < 1 || j > ext[3] || !run_positions_held(a.eddy_cu_vpot.positions_at(i, j)))
    return false;
  std::vector<double> v(static_cast<std::size_t>(n) + 1);
  for (int l = 1; l <= n; ++l)
    v[static_cast<std::size_t>(l)] = a.eddy_cu_vpot.column(l, i, j)[static_cast<std::size_t>(e - 1)];
  auto X = [&](int l) { return static_cast<double>(x[static_cast<std::size_t>(l - 1)]); };
  auto V = [&](int l) { return v[static_cast<std::size_t>(l)]; };
  auto diff = [&](int l1, int l2) { return X(l2) != X(l1) ? (V(l2) - V(l1)) / (X(l2) - X(l1)) : 0.0; };
  slope.assign(static_cast<std::size_t>(n) + 1, 0.0);
  slope[1] = diff(1, 2);
  for (int l = 2; l <= n - 1; ++l)
    slope[static_cast<std::size_t>(l)] =
        calc_curr_slope(X(l - 1), X(l), X(l + 1), V(l - 1), V(l), V(l + 1), X(l));
  if (n >= 3 && X(n) - X(n - 1) > 0.8 * (X(2) - X(1)))
    slope[static_cast<std::size_t>(n - 1)] = diff(n - 2, n - 1);
  slope[static_cast<std::size_t>(n)] = diff(n - 1, n);
  if (values != nullptr) {
    values->assign(static_cast<std::size_t>(n), 0.0f);
    for (int l = 1; l <= n; ++l) (*values)[static_cast<std::size_t>(l - 1)] = static_cast<float>(V(l));
  }
  return true;
}

// The area-weighted mean slope of the potentials of the elements of superelement `se` at the
// samples 1..n (index 0 unused): the slope the segment's net current of zero takes away.
std::vector<double> segment_mean_slope(const model::ModelDb& d, const LossArrays& a, int se,
                                       int i, int j, std::span<const float> x, int n) {
  std::vector<double> mean(static_cast<std::size_t>(n) + 1, 0.0), other;
  double area = 0.0;
  for (int e : model::se_element_keys(se)) {
    if (!potential_slopes(a, e, i, j, x, n, other)) continue;
    const double ea = std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(e)], e));
    area += ea;
    for (int l = 1; l <= n; ++l) mean[static_cast<std::size_t>(l)] += ea * other[static_cast<std::size_t>(l)];
  }
  if (area > 0.0)
    for (double& v : mean) v /= area;
  return mean;
}

// The mean slopes of the segments one walk over magnet elements has formed, by superelement:
// each segment's once, however many of its elements the walk takes.
using SegmentSlopes = std::map<int, std::vector<double>>;

// `calc_magnet_loss_el_pos` with the segment slopes of the walk it belongs to.
float element_loss_density(int key, int i, int j, SegmentSlopes& segments) {
  ProgramState& s = state();
  LossState& ls = loss_state();
  const MachineParam& mp = *s.base.machine;
  model::ModelDb& d = model::db();
  if (!d.ele_table.in_use(key)) return 0.0f;
  const float t = position_scale(1000.0f);
  double v = 0.0;
  switch (s.calc.multi_ctrl->move_action) {
    case kMoveRotation: v = 2.0 * std::numbers::pi * mp.speed / 60.0; break;
    case kMoveLinear: v = mp.speed; break;
    case kMoveTime: v = 1.0; break;
    default: ls.period_count = 1; return 0.0f;
  }
  // No window of whole periods: the harmonic frequencies of what follows count one period.
  const RunSamples run = run_samples();
  if (mp.move_period < 1e-8f || run.steps < 3) {
    ls.period_count = 1;
    return 0.0f;
  }
  const int se = element_se(d, key);
  const float len = d.se_table.in_use(se) ? d.se_table.rlength[static_cast<std::size_t>(se)] : 0.0f;
  if (!(len > 0.0f)) return 0.0f;
  const double sigma_e = magnet_sigma(d, se) / len;
  if (sigma_e < 1e-6) return 0.0f;

  const LossArrays& a = *s.calc.loss_arrays;
  const int n = run.steps + 1;
  std::vector<double> slope;
  std::vector<float> values;
  if (!potential_slopes(a, key, i, j, run.positions, n, slope, &values)) return 0.0f;

  // The window of whole periods, from the potential itself.
  SampleRow x{}, c1{}, c2{};
  for (int l = 0; l < n; ++l) {
    const auto u = static_cast<std::size_t>(l);
    x[u] = t * run.positions[u];
    c1[u] = c2[u] = values[u];
  }
  const PeriodWindow w = calc_period_window(x, c1, c2, n, t);
  const int m = std::clamp(w.m, 0, n);
  if (m < 2) return 0.0f;

  // The dominant order of the potential's time derivative.
  int nh = std::min(static_cast<int>(std::lround(0.4 * m - 1.0)), kMaxVpotOrders);
  int dominant = m;
  if (nh >= 1) {
    std::array<float, kMaxVpotOrders + 4> fa{}, fb{}, amp{};
    float mean = 0.0f, largest = 0.0f;
    four_trans_bas_no(m, nh, 0, x, c1, mean, fa, fb, amp, largest, kFourierNoProtocol);
    double best = 0.0;
    bool any = false;
    for (int k = 1; k <= nh; ++k) {
      const auto u = static_cast<std::size_t>(k);
      const double dk = k * static_cast<double>(amp[u]);  // amp counts from order 1 at 1
      if (dk > 0.0) any = true;
      if (dk > 2.0 * best) {
        best = dk;
        dominant = k;
      }
    }
    if (!any) dominant = m;
  }
  ls.magnet_freq = static_cast<float>(static_cast<double>(dominant) /
                                      std::max(ls.period_count, 1) * loss_frequency() * w.ratio);

  // The area-weighted mean slope of the element's segment.
  auto segment = segments.find(se);
  if (segment == segments.end())
    segment = segments.emplace(se, segment_mean_slope(d, a, se, i, j, run.positions, n)).first;
  const std::vector<double>& mean_slope = segment->second;
  std::vector<double> current(static_cast<std::size_t>(m));
  double u = 0.0;
  for (int l = 1; l < m; ++l) {
    const auto k = static_cast<std::size_t>(l);
    current[k] = (slope[k] - mean_slope[k]) * v * sigma_e * 1e-6;
    u += current[k];
  }
  u /= m - 1;
  double sum = 0.0;
  for (int l = 1; l < m; ++l) sum += (current[static_cast<std::size_t>(l)] - u) * (current[static_cast<std::size_t>(l)] - u);
  const float p = static_cast<float>(sum / (m - 1) * 1e12 / sigma_e);
  d.ele_table.loss_density[static_cast<std::size_t>(key)] = p;
  return p;
}

}  // namespace

float calc_magnet_loss_el_pos(int key, int i, int j) {
  SegmentSlopes segments;
  return element_loss_density(key, i, j, segments);
}

MagnetLossSums calc_magnet_losses_el(std::span<const std::int32_t> elements, int n, int flag,
                                     int i, int j) {
  MagnetLossSums out;
  const RunSamples run = run_samples();
  if (control().coord_system == kCoordRz || (flag & 1) == 0 || run.steps <= 1) return out;
  LossState& ls = loss_state();
  ls.harmonic_count = run.steps == 2 ? 1 : 100;
  model::ModelDb& d = model::db();
  const bool polar = control().coord_system == kCoordPolar;
  double p = 0.0, q = 0.0, r = 0.0, s = 0.0;
  float last_length = 0.0f;
  const int count = std::clamp(n, 0, static_cast<int>(elements.size()));
  SegmentSlopes segments;
  for (int k = 0; k < count; ++k) {
    int e = elements[static_cast<std::size_t>(k)];
    if (!d.ele_table.in_use(e) || !has_remanence(d, e)) continue;
    const int se = element_se(d, e);
    const double sigma = magnet_sigma(d, se);
    const double area = std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(e)], e));
    const float len = d.se_table.in_use(se) ? d.se_table.rlength[static_cast<std::size_t>(se)] : 0.0f;
    model::EleCoords c1{}, c2{};
    const int nodes = model::read_ele_nd_xy(model::kByKey, e, c1, c2);
    if (nodes <= 0) break;
    double rm = 0.0;
    for (int l = 0; l < nodes; ++l) {
      const auto u = static_cast<std::size_t>(l);
      rm += polar ? c1[u] : std::hypot(c1[u], c2[u]);
    }
    rm /= nodes;
    last_length = len;
    q += area;
    r += area;
    s += rm * rm * area * len;
    if (sigma > 0.001 && run.steps > 2) {
      p += element_loss_density(e, i, j, segments) * area * 0.001;
      model::draw_ele_fill(model::kByKey, e, kMagnetFillColour, 0);
    }
  }
  calc_magnet_skin_factor();
  if (s > 0.0) {
    const double weight = control().ctrl_word_block.real(kWordMagnWeight);
    s *= weight;
    r *= last_length * weight;
  }
  out.losses = static_cast<float>(p);
  out.area = static_cast<float>(q);
  out.mass = static_cast<float>(r);
  out.inertia = static_cast<float>(s);
  return out;
}

}  // namespace quelm::calc
