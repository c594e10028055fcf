#include "calc/eval/airgap_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "base/machine_param.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_order.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_line.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {

float node_angle(int node) {
  float x, y, r, phi;
  model::node_xy(node, x, y);
  model::cart_to_pol(x, y, r, phi);
  return phi;
}

float node_radius(int node) {
  float x, y;
  model::node_xy(node, x, y);
  return std::sqrt(x * x + y * y);
}

float node_potential(int node) {
  const model::NodTable& t = model::db().nod_table;
  return t.in_use(node) ? t.vp_re[static_cast<std::size_t>(node)] : 0.0f;
}

// Builds (n = 0) or recomputes (n > 0) the node list of the circle; angles times `factor`
// (pole pairs, or 1 for mechanical angles); a sector list begins after its widest gap.
// Returns the list's radius (`airgap_ring_radius`; 0 without nodes): a list built and the same
// list recomputed give the same flux densities, whatever order the elements were met in.
float node_list(float radius, int& n, std::vector<std::int32_t>& keys, std::vector<float>& angles,
                int factor, bool sector) {
  const float turn = kTwoPi * static_cast<float>(factor);
  if (n > 0) {
    keys.resize(static_cast<std::size_t>(n));
    angles.assign(static_cast<std::size_t>(n), 0.0f);
    const float lower = node_angle(keys[0]);
    for (int i = 0; i < n; ++i) {
      const auto u = static_cast<std::size_t>(i);
      float a = node_angle(keys[u]);
      angles[u] = model::norm_angle_from(a, lower) * static_cast<float>(factor);
    }
    return airgap_ring_radius(keys);
  }
  std::vector<std::int32_t> elements;
  keys.clear();
  angles.clear();
  if (find_ele_at_radius(kEleAcross, radius, elements) == 0) return 0.0f;
  const model::EleTable& t = model::db().ele_table;
  for (std::int32_t ele : elements) {
    model::EleNodes nodes{};
    int key = ele;
    const int count = std::min(model::read_ele_nd(model::kByKey, key, nodes),
                               model::ele_type_nodes(t.type[static_cast<std::size_t>(ele)]));
    for (int i = 0; i < count; ++i) {
      const int node = nodes[static_cast<std::size_t>(i)];
      const float r = node_radius(node);
      if (!(r < radius)) continue;
      if (std::find(keys.begin(), keys.end(), node) != keys.end()) continue;
      float a = node_angle(node);
      keys.push_back(node);
      angles.push_back(model::norm_angle_2pi(a) * static_cast<float>(factor));
    }
  }
  // Sorted by angle, the keys moving with their angles (equal angles keep their order).
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t p, std::size_t q) { return angles[p] < angles[q]; });
  std::vector<std::int32_t> k2;
  std::vector<float> a2;
  for (std::size_t i : order) {
    k2.push_back(keys[i]);
    a2.push_back(angles[i]);
  }
  keys = k2;
  angles = a2;
  n = static_cast<int>(keys.size());
  if (sector && n > 1) {
    std::size_t gap_at = 0;
    float gap = -1.0f;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
      if (angles[i + 1] - angles[i] > gap) {
        gap = angles[i + 1] - angles[i];
        gap_at = i;
      }
    }
    if (gap > angles.front() + turn - angles.back()) {
      for (std::size_t i = gap_at + 1; i < angles.size(); ++i) angles[i] -= turn;
      std::rotate(keys.begin(), keys.begin() + static_cast<long>(gap_at + 1), keys.end());
      std::rotate(angles.begin(), angles.begin() + static_cast<long>(gap_at + 1), angles.end());
    }
  }
  return airgap_ring_radius(keys);
}

// Amplitudes and phases of the analysis orders 1..orders over the first `samples` potentials;
// order j's phase is moved by j u, u the first sample's angle in units of one analysed period.
void analyse(int samples, int orders, const std::vector<float>& potentials, float u, float& mean,
             std::vector<float>& amp, std::vector<float>& phase) {
  std::vector<float> a, b;
  calc_dft_coeffs(samples, orders, potentials, mean, a, b);
  amp.assign(static_cast<std::size_t>(std::max(orders, 0)), 0.0f);
  phase.assign(amp.size(), 0.0f);
  for (std::size_t j = 0; j < amp.size(); ++j) {
    amp[j] = std::sqrt(a[j] * a[j] + b[j] * b[j]);
    phase[j] = std::atan2(b[j], a[j]) + static_cast<float>(j + 1) * u;
  }
}
}  // namespace

float airgap_ring_radius(std::span<const std::int32_t> keys) {
  return keys.empty() ? 0.0f : node_radius(keys.back());
}

void mean_radius_se(int se, float& radius, float& cx, float& cy) {
  float lo = 1e16f, hi = 0.0f;
  std::vector<std::int32_t> elements;
  if (model::db().se_table.in_use(se)) {
    int key = se;
    model::get_se_ele(model::kByKey, key, elements);
  }
  for (std::int32_t ele : elements) {
    model::EleNodes nodes{};
    int key = ele;
    const int count = model::read_ele_nd(model::kByKey, key, nodes);
    for (int i = 0; i < count; ++i) {
      const float r = node_radius(nodes[static_cast<std::size_t>(i)]);
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    int type;
    model::get_ele_centre(ele, type, cx, cy);
  }
  radius = 0.5f * (hi + lo);
}

void calc_dft_coeffs(int n, int m, std::span<const float> y, float& a0, std::vector<float>& a,
                     std::vector<float>& b) {
  a.assign(static_cast<std::size_t>(std::max(m, 0)), 0.0f);
  b.assign(a.size(), 0.0f);
  a0 = 0.0f;
  n = std::min(n, static_cast<int>(y.size()));
  if (n <= 0) return;
  const float f = 2.0f / static_cast<float>(n);
  float sum = 0.0f;
  for (int s = 0; s < n; ++s) sum += y[static_cast<std::size_t>(s)];
  a0 = f * sum;
  for (int k = 1; k <= m; ++k) {
    float sa = 0.0f, sb = 0.0f;
    for (int s = 0; s < n; ++s) {
      const float arg = kTwoPi * static_cast<float>(k * s) / static_cast<float>(n);
      sa += y[static_cast<std::size_t>(s)] * std::cos(arg);
      sb += y[static_cast<std::size_t>(s)] * std::sin(arg);
    }
    a[static_cast<std::size_t>(k - 1)] = f * sa;
    b[static_cast<std::size_t>(k - 1)] = f * sb;
  }
}

int calc_airgap_harmonics(float radius, int& n, std::vector<std::int32_t>& keys, int& m,
                          float& mean, std::vector<float>& amplitudes, std::vector<float>& phases,
                          std::vector<float>& angles, std::vector<float>& potentials,
                          float& offset) {
  const MachineParam& mp = *state().base.machine;
  const int p = mp.num_pol_pair;
  amplitudes.clear();
  phases.clear();
  mean = 0.0f;
  const float rho = node_list(radius, n, keys, angles, p, mp.npols_gen < 2 * p);
  if (n <= 0) {
    m = 0;
    return 1;
  }
  const float u = angles.front(), t = angles.back();
  const int h = model::nint((t - u) / kPi);
  float v = static_cast<float>(h) / 2.0f;
  potentials.assign(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i)
    potentials[static_cast<std::size_t>(i)] = node_potential(keys[static_cast<std::size_t>(i)]);
  offset = u;
  for (float& a : angles) a -= u;
  if (h % 2 != 0 && n > 1) {
    // Odd pole pitches: continued antiperiodically to a whole period.
    const float p1 = potentials.front(), pn = potentials.back();
    for (int i = 1; i < n; ++i) {
      const auto w = static_cast<std::size_t>(i);
      angles.push_back(angles[w] + (t - u));
      potentials.push_back(p1 - potentials[w] + pn);
    }
    n = 2 * n - 1;
    v = static_cast<float>(h);
  }
  const int k = std::max(model::nint(v), 1);
  if (m < 0)
    m = std::min(-m,
                 static_cast<int>((static_cast<float>(n) / static_cast<float>(k) - 2.0f) / 2.0f));
  const int orders = std::min(std::max(m, 0) * k, kAirgapMaxOrders);
  m = orders / k;
  if (mp.npols_gen == 2 * p) {
    potentials.push_back(potentials.front());
    angles.push_back(angles.front() + kTwoPi * static_cast<float>(p));
    ++n;
  }
  // The samples span k electrical periods: analysis order j is the electrical order j / k, whose
  // phase moves by (j / k) u with the list's first angle u. (Shifted by j u, the phase of a
  // sector of three or more poles that does not begin at angle 0 was that of another wave.)
  std::vector<float> amp, phase;
  analyse(n - 1, orders, potentials, u / static_cast<float>(k), mean, amp, phase);
  amplitudes.assign(static_cast<std::size_t>(m), 0.0f);
  phases.assign(static_cast<std::size_t>(m), 0.0f);
  const bool flux = p >= 1 && rho > 0.0f;
  for (int i = 1; i <= m; ++i) {
    const int j = (v > 1.0f && k >= 2) ? i * k : i;
    const auto iu = static_cast<std::size_t>(i - 1), ju = static_cast<std::size_t>(j - 1);
    float ph = phase[ju] - kHalfPi;
    phases[iu] = model::norm_angle_2pi(ph);
    amplitudes[iu] = flux ? static_cast<float>(i * p) / rho * amp[ju] : 0.0f;
  }
  return flux ? 0 : 2;
}

int get_airgap_harmonics(float radius, int& n, std::vector<std::int32_t>& keys, int& m, float& mean,
                         std::vector<float>& amplitudes, std::vector<float>& phases) {
  std::vector<float> angles, potentials;
  float offset = 0.0f;
  return calc_airgap_harmonics(radius, n, keys, m, mean, amplitudes, phases, angles, potentials,
                               offset);
}

int calc_airgap_harmonics_mech(float radius, int& n, std::vector<std::int32_t>& keys, int& m,
                               float& mean, std::vector<float>& amplitudes,
                               std::vector<float>& phases, std::vector<float>& angles,
                               std::vector<float>& potentials, float& offset) {
  const MachineParam& mp = *state().base.machine;
  const int p = mp.num_pol_pair;
  amplitudes.clear();
  phases.clear();
  mean = 0.0f;
  const float rho = node_list(radius, n, keys, angles, 1, mp.npols_gen < 2 * p);
  if (n <= 0) {
    m = 0;
    return 1;
  }
  const float u = angles.front();
  offset = u;
  potentials.assign(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i)
    potentials[static_cast<std::size_t>(i)] = node_potential(keys[static_cast<std::size_t>(i)]);
  for (float& a : angles) a -= u;
  const int c = mp.npols_gen > 0 ? 2 * p / mp.npols_gen : 1;
  // A sector of an odd number of poles is antiperiodic: every other copy round the circle
  // carries the potentials reversed (about the sector's mean of its ends, as the electrical
  // analysis continues one pole pitch). Copied unchanged, a one-pole sector of a four-pole
  // machine would read as a wave of order 4 and its fundamental, order 2, as almost nothing.
  const bool antiperiodic = mp.npols_gen > 0 && mp.npols_gen % 2 != 0;
  const float ends = potentials.front() + potentials.back();
  for (int j = 1; j < c; ++j) {
    const bool reversed = antiperiodic && j % 2 != 0;
    for (int i = 1; i < n; ++i) {
      const auto w = static_cast<std::size_t>(i);
      angles.push_back(angles[w] + static_cast<float>(j) * kTwoPi / static_cast<float>(c));
      potentials.push_back(reversed ? ends - potentials[w] : potentials[w]);
    }
  }
  m = std::min(m, kAirgapMaxOrders);
  // A sector list holds both of its ends, which repeat round the circle; the list of a whole
  // machine closes on itself, so all its samples count.
  const int samples = mp.npols_gen == 2 * p ? n : std::max(c, 1) * (n - 1);
  std::vector<float> amp, phase;
  analyse(samples, m, potentials, u, mean, amp, phase);
  const int orders = std::max(m, 0);
  amplitudes.assign(static_cast<std::size_t>(orders), 0.0f);
  phases.assign(static_cast<std::size_t>(orders), 0.0f);
  const bool flux = p >= 1 && rho > 0.0f;
  // A wave A cos(i phi) of the mechanical angle at radius r has the radial flux density
  // (1/r) dA/dphi, of amplitude i A / r: the order already counts the periods round the
  // circle, so no pole-pair factor enters (the electrical analysis has it in its order).
  for (int i = 1; i <= orders; ++i) {
    const auto iu = static_cast<std::size_t>(i - 1);
    float ph = phase[iu] - kHalfPi;
    phases[iu] = model::norm_angle_2pi(ph);
    amplitudes[iu] = flux ? static_cast<float>(i) / rho * amp[iu] : 0.0f;
  }
  return flux ? 0 : 2;
}

}  // namespace quelm::calc
