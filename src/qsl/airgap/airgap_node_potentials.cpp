/*
 * Computes the field in an air band from the vector potentials at the mesh nodes on its two
 * bounding circles. evalAGNP_fourcoeff gathers the nodes of a loop, sorts them into an outer and
 * an inner curve, completes both to the full circle, takes their Fourier coefficients and fits
 * them with agnp_annulus. The resulting set stands for A = d0 + c0 ln r + Σ (c r^n + d r^-n) cos
 * nθ + (e r^n + f r^-n) sin nθ, and the evaluations work from it alone, without the mesh.
 */
#include "qsl/airgap/airgap_node_potentials.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/model_db.h"
#include "qsl/backends/numeric_helpers.h"
#include "qsl/data/dev_access.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace airgap_node_potentials {

constexpr double kTwoMu0 = 2.0 * kMu0;  // exact: 2.5132741228718346e-6
constexpr float kTwoPiF = 6.2831855f;
constexpr double kFullRing = 5.969026041820607;  // 0.95 · 2π
constexpr const char* kMsgNodes =
    "Superelement not suitable for node potential evaluation (number of nodes)";
constexpr const char* kMsgRing =
    "Superelement not suitable for node potential evaluation (ring / ring segment expected)";
constexpr const char* kMsgOuterRadii =
    "Superelement not suitable for node potential evaluation (outer radii)";
constexpr const char* kMsgInnerRadii =
    "Superelement not suitable for node potential evaluation (inner radii)";
constexpr const char* kMsgNonPeriodic =
    "Superelement not suitable for evaluation (non-periodic vector potential)";
constexpr const char* kMsgPeriodicity =
    "Superelement not suitable for node potential evaluation (periodicity: non integer part)";
constexpr const char* kMsgDivision =
    "Superelement not suitable for node potential evaluation (angular division)";

void mark_node(int bc, float x, float y, int symbol) {
  grf::g_color(bc > 0 ? grf::colour_var(grf::kColourBoundary) : 8);
  grf::g_marker_symbol(symbol);
  grf::g_marker(x, y);
  grf::g_flush();
}

// The harmonic parts of B_r and B_t of order n at radius r.
struct Harmonic {
  // B_r = brs sin nθ + brc cos nθ and B_t = btc cos nθ + bts sin nθ. B_r = (1/r) ∂A/∂θ swaps sine
  // and cosine, so brs comes from c and d, but bts from e and f.
  long double brs = 0, brc = 0, btc = 0, bts = 0;
};
// rn is r^n, which the loops over the orders carry from one order to the next (a power per
// order took a twentieth of an end-to-end run); long double, as r^n of high orders leaves the
// range of a double.
Harmonic harmonic(const AgnpCoefficients& s, double r, int n, long double rn) {
  const long double rm = 1.0L / rn;
  const long double k = static_cast<long double>(n) / r;
  const auto u = static_cast<std::size_t>(n);
  Harmonic h;
  h.brs = -k * (s.c[u] * rn + s.d[u] * rm);
  h.brc = k * (s.e[u] * rn + s.f[u] * rm);
  h.btc = -k * (s.c[u] * rn - s.d[u] * rm);
  h.bts = -k * (s.e[u] * rn - s.f[u] * rm);
  return h;
}

Harmonic harmonic(const AgnpCoefficients& s, double r, int n) {
  return harmonic(s, r, n, std::pow(static_cast<long double>(r), n));
}

// The mean term of B_t = −∂A/∂r.
long double mean_bt(const AgnpCoefficients& s, double r) { return -s.c[0] / r; }

// The cosine and sine coefficient of order n of X² for X = Σ_k (a_k cos kθ + b_k sin kθ),
// k = 1 ... M−1, by the product rule over every ordered pair of orders.
void square_harmonic(const std::vector<long double>& a, const std::vector<long double>& b, int n,
                     long double& cos_part, long double& sin_part) {
  // Index 0 is not read: the square covers the alternating part only, and the caller has to add
  // the effect of a mean term, as evalAGNP_Aforcedens does. For n = 3 the pairs (1,2) and (2,1)
  // enter by their sum, (1,4), (4,1), (2,5) and so on by their difference.
  const int m = static_cast<int>(a.size());
  cos_part = sin_part = 0;
  for (int j = 1; j < m; ++j) {
    for (int k = 1; k < m; ++k) {
      const auto uj = static_cast<std::size_t>(j), uk = static_cast<std::size_t>(k);
      const bool diff = std::abs(j - k) == n, sum = j + k == n;
      if (diff || sum) {
        cos_part += 0.5L * a[uj] * a[uk] * ((diff ? 1 : 0) + (sum ? 1 : 0));
        cos_part += 0.5L * b[uj] * b[uk] * ((diff ? 1 : 0) - (sum ? 1 : 0));
      }
      // The mixed term 2 a_k b_j sin jθ cos kθ equals a_k b_j [sin (j+k)θ + sin (j−k)θ], hence no
      // factor ½ here; k − j = n counts negative because the sine is odd.
      const int s = (sum ? 1 : 0) + (j - k == n ? 1 : 0) - (k - j == n ? 1 : 0);
      if (s != 0) sin_part += b[uj] * a[uk] * s;
    }
  }
}

struct NodeList {
  // Used to drop repeated nodes and to count them. sort_and_check reorders only the curve, so
  // after it keys[i] need not belong to curve entry i.
  std::vector<std::int32_t> keys;
  AgnpCurve curve;
  double mean_radius = 0.0;
};

// Sorts the list by angle and checks its radii against their mean.
bool sort_and_check(NodeList& list, const char* radii_message, std::string& message) {
  AgnpCurve& c = list.curve;
  std::vector<std::size_t> order(c.theta.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return c.theta[a] < c.theta[b]; });
  AgnpCurve sorted;
  for (std::size_t i : order) {
    sorted.r.push_back(c.r[i]);
    sorted.theta.push_back(c.theta[i]);
    sorted.v.push_back(c.v[i]);
  }
  c = sorted;
  double sum = 0.0;
  for (float r : c.r) sum += r;
  list.mean_radius = sum / static_cast<double>(c.r.size());
  for (float r : c.r)
    if (r < 0.99 * list.mean_radius || r > 1.01 * list.mean_radius) {
      message = radii_message;
      return false;
    }
  return true;
}

// A sector that crosses θ = 0 is moved to run on from its first angle.
bool unwrap_sector(AgnpCurve& c, std::string& message) {
  // After sorting, a sector across θ = 0 has its gap in the middle. Angles of 0, 10, 20, 340, 350
  // degrees give j = 3 and a span of 20 + 360 − 340 = 40; 350 moves to 30, and 340 is dropped as
  // the image of 20, one span apart, so the curve becomes 0, 10, 20, 30, 40.
  const std::size_t n = c.theta.size();
  std::size_t j = 0;
  for (std::size_t i = 2; i < n && j == 0; ++i)
    if (c.theta[i] - c.theta[i - 1] > 10.0f * (c.theta[i - 1] - c.theta[i - 2])) j = i;
  if (j == 0) return true;
  const float span = c.theta[j - 1] + kTwoPiF - c.theta[j];
  float p = 1.0f;
  if (c.v[j] != 0.0f) {
    const double ratio = static_cast<double>(c.v[j - 1]) / c.v[j];
    // The two ends lie one period apart, so their potentials must agree in size within 5 percent:
    // a ratio of −1.03 passes and gives p = −1, 1.06 is refused.
    if (std::abs(std::abs(ratio) - 1.0) > 0.05) {
      message = kMsgNonPeriodic;
      return false;
    }
    p = static_cast<float>(nearest_int(ratio));
  }
  // An entry takes the values of its successor before that one is overwritten, so the loop has to
  // run upwards; entry 0 stays untouched and gives the new end entry.
  for (std::size_t i = j; i + 1 < n; ++i) {
    c.theta[i] = c.theta[i + 1] + span - kTwoPiF;
    c.v[i] = p * c.v[i + 1];
  }
  c.theta[n - 1] = c.theta[0] + span;
  c.v[n - 1] = p * c.v[0];
  return true;
}

// Completes the curve to the full circle from q periods; its last entry lies at θ_0 + 2π.
void complete_circle(AgnpCurve& c, int q) {
  // A full ring has no node at its end angle, so the first is repeated 2π further on; a sector
  // already holds both of its ends.
  if (q < 2) {
    c.r.push_back(c.r[0]);
    c.theta.push_back(c.theta[0] + kTwoPiF);
    c.v.push_back(c.v[0]);
    return;
  }
  agnp_complete_periods(c, q);
}

}  // namespace airgap_node_potentials

using namespace airgap_node_potentials;

void agnp_complete_periods(AgnpCurve& c, int q) {
  // The copy is needed because c grows and shared entries are rewritten while the period is read.
  // Neighbouring periods share their end entry, so 11 nodes and 4 periods give 4 · 10 + 1 = 41
  // entries. At least two entries are needed for the slopes.
  const AgnpCurve base = c;
  const std::size_t n = base.v.size();
  // A sector that starts or ends at a zero of the potential (a pole pitch from the pole axis)
  // has no sign in the ratio of its end values: the slopes at its two ends give it then, period
  // by period (p^k for the sign p of one period).
  float peak = 0.0f;
  for (float v : base.v) peak = std::max(peak, std::abs(v));
  const float small = 1e-3f * peak;
  const float slope_sign = (static_cast<double>(base.v[1]) - base.v[0]) *
                                       (static_cast<double>(base.v[n - 1]) - base.v[n - 2]) < 0.0
                               ? -1.0f
                               : 1.0f;
  float previous = 1.0f;
  for (int k = 1; k < q; ++k) {
    // The last entry already carries the factor of the period before, so the ratio gives the whole
    // factor and not a change of it: with end values 1 and −1 the first copy gets 1 / −1 = −1 and
    // ends at 1, and the second gets 1.
    const float last = c.v.back();
    float factor = 1.0f;
    if (std::abs(base.v[0]) > small && std::abs(last) > small)
      factor = static_cast<float>(nearest_int(static_cast<double>(base.v[0]) / last));
    else if (peak > 0.0f)
      factor = previous * slope_sign;
    previous = factor;
    const std::size_t at = static_cast<std::size_t>(k) * (n - 1);
    c.r.resize(at + n);
    c.theta.resize(at + n);
    c.v.resize(at + n);
    for (std::size_t i = 0; i < n; ++i) {
      c.r[at + i] = base.r[i];
      c.theta[at + i] = base.theta[i] + static_cast<float>(2.0 * std::numbers::pi * k / q);
      c.v[at + i] = factor * base.v[i];
    }
  }
}

namespace airgap_node_potentials {

// An open ring lacks the step from its last node back to the first, which is added as the mean
// step: 72 nodes at 5 degrees span 355, above the limit of 342, and become 360.
float span_of(const AgnpCurve& c) {
  float s = c.theta.back() - c.theta.front();
  if (s > kFullRing) s += s / static_cast<float>(c.theta.size() - 1);
  return s;
}

}  // namespace airgap_node_potentials

using namespace airgap_node_potentials;

AgnpCoefficients& agnp_state() { return qsl_state().agnp_coefficients; }

float evalAGNP_angle(float x, float y) {
  // Rounding to 1e-9 rad comes before the sign test: a node on the positive x axis that is off by
  // −1e-11 rad counts as 0 and sorts first instead of landing next to 2π.
  auto t = static_cast<float>(nearest_multiple(std::atan2(static_cast<double>(y), x), static_cast<double>(1e-9f)));
  if (t < 0.0f) t += kTwoPiF;
  return t;
}

bool agnp_fourier(const AgnpCurve& curve, double& a0, std::vector<double>& a,
                  std::vector<double>& b, bool check_division) {
  // The curve has to rise in angle and be closed, its last entry repeating the first at +2π. The
  // potential is taken as linear between neighbouring nodes and that polygon is integrated in
  // closed form, so uneven steps are allowed.
  const std::vector<float>& t = curve.theta;
  const std::vector<float>& v = curve.v;
  const int n = static_cast<int>(t.size());
  const double two_pi = 2.0 * std::numbers::pi;
  auto th = [&](int k) { return static_cast<double>(t[static_cast<std::size_t>(k)]); };
  auto val = [&](int k) { return static_cast<double>(v[static_cast<std::size_t>(k)]); };
  for (int k = 1; check_division && k <= n - 2; ++k)
    if ((th(k + 1) - th(k)) / 2.0 < 1e-6 || (th(k) - th(k - 1)) / 2.0 < 1e-6) return false;
  double sum = (th(1) - th(n - 2) + two_pi) / 2.0 * val(0);
  for (int k = 1; k <= n - 2; ++k) sum += (th(k + 1) - th(k - 1)) / 2.0 * val(k);
  a0 = sum / two_pi;
  // The highest order stays below half the number of distinct nodes: 73 entries of 72 nodes give
  // orders 1 to 35.
  const int orders = n / 2 - 1;
  a.assign(static_cast<std::size_t>(std::max(orders + 1, 1)), 0.0);
  b.assign(a.size(), 0.0);
  // Half-steps and midpoints of the segments; index 0 the segment before entry 0.
  std::vector<double> h(static_cast<std::size_t>(n)), m(static_cast<std::size_t>(n));
  h[0] = (th(0) - th(n - 2) + two_pi) / 2.0;
  m[0] = (th(n - 2) + th(0) - two_pi) / 2.0;
  for (int k = 0; k <= n - 2; ++k) {
    h[static_cast<std::size_t>(k + 1)] = (th(k + 1) - th(k)) / 2.0;
    m[static_cast<std::size_t>(k + 1)] = (th(k) + th(k + 1)) / 2.0;
  }
  for (int order = 1; order <= orders; ++order) {
    // sin(n h)/h, n for a segment of no length.
    auto weight = [&](std::size_t u) {
      return h[u] == 0.0 ? static_cast<double>(order) : std::sin(order * h[u]) / h[u];
    };
    auto g = [&](int k) {
      const auto u = static_cast<std::size_t>(k + 1);
      return std::sin(order * m[u]) * weight(u);
    };
    auto c = [&](int k) {
      const auto u = static_cast<std::size_t>(k + 1);
      return std::cos(order * m[u]) * weight(u);
    };
    // Integration by parts leaves the slope of each segment, summed here by node: a value meets
    // the terms of the segments on its two sides. Entry n − 1 is skipped because it repeats entry
    // 0.
    double sa = 0.0, sb = 0.0;
    for (int k = 0; k <= n - 2; ++k) {
      sa += val(k) * (g(k - 1) - g(k));
      sb += val(k) * (c(k - 1) - c(k));
    }
    const double div = static_cast<double>(order) * order * std::numbers::pi;
    a[static_cast<std::size_t>(order)] = -sa / div;
    b[static_cast<std::size_t>(order)] = sb / div;
  }
  return true;
}

double agnp_series(double a0, const std::vector<double>& a, const std::vector<double>& b,
                   float theta) {
  double sum = a0;
  for (std::size_t n = 1; n < a.size(); ++n) {
    const float nt = static_cast<float>(n) * theta;
    sum += a[n] * std::cos(nt) + b[n] * std::sin(nt);
  }
  return sum;
}

void agnp_annulus(double ri, double ro, double a0_i, const std::vector<double>& a_i,
                  const std::vector<double>& b_i, double a0_o, const std::vector<double>& a_o,
                  const std::vector<double>& b_o, int harm_count, AgnpCoefficients& out) {
  out = AgnpCoefficients{};
  const double li = std::log(ri), lo = std::log(ro);
  out.c[0] = (a0_i - a0_o) / (li - lo);
  out.d[0] = (a0_o * li - a0_i * lo) / (li - lo);
  out.harm_count = harm_count;
  const long double ri_l = ri, ro_l = ro;
  for (int n = 1; n < harm_count; ++n) {
    const auto u = static_cast<std::size_t>(n);
    const long double rin = std::pow(ri_l, n), ron = std::pow(ro_l, n);
    // For each order, c r^n + d r^-n has to meet the inner and the outer coefficient, and k is the
    // inverse determinant of these two equations. With ri = 1, ro = 2, n = 1, a_i = 1 and a_o = 2,
    // k = −2/3, c = 1 and d = 0, which is A = r cos θ. Equal radii would divide by zero.
    const long double k = 1.0L / (std::pow(ri_l / ro_l, n) - std::pow(ro_l / ri_l, n));
    out.c[u] = k * (a_i[u] / ron - a_o[u] / rin);
    out.d[u] = k * (a_o[u] * rin - a_i[u] * ron);
    out.e[u] = k * (b_i[u] / ron - b_o[u] / rin);
    out.f[u] = k * (b_o[u] * rin - b_i[u] * ron);
  }
}

int evalAGNP_fourcoeff(float x, float y, AgnpCoefficients& set, int& harm_count, float& r_outer,
                       float& r_inner, std::string& message) {
  // A refusal returns 0 with a message before the set, harm_count or the radii are written, so
  // they keep their former values then.
  message.clear();
  std::vector<std::int32_t> loop;
  int start = 0;
  model::find_ndchn_nearest(x, y, start, loop);
  // A loop beyond the work lists' room is refused, never written past.
  if (loop.empty() || static_cast<int>(loop.size()) > kAgnpMaxLoopNodes) {
    message = kMsgNodes;
    return 0;
  }
  struct LoopNode {
    int key, bc;
    float x, y, r, v;
  };
  std::vector<LoopNode> nodes;
  float r_min = 1e6f, r_max = 0.0f;
  const model::NodTable& table = model::db().nod_table;
  for (std::int32_t key : loop) {
    LoopNode n{key, 0, 0, 0, 0, 0};
    float vim = 0.0f;
    dev_read_node_xy(key, n.x, n.y);
    dev_read_node_vp(key, n.v, vim);
    n.bc = table.bc[static_cast<std::size_t>(key)];
    n.r = std::sqrt(n.x * n.x + n.y * n.y);
    r_min = std::min(r_min, n.r);
    r_max = std::max(r_max, n.r);
    mark_node(n.bc, n.x, n.y, 1);
    nodes.push_back(n);
  }
  // One percent of the width of the band: for radii of 49 and 50 mm a node belongs to a ring
  // within 0.01 mm. Nodes between the rings are marked and left out.
  const float tol = 0.01f * (r_max - r_min);
  NodeList outer, inner;
  for (const LoopNode& n : nodes) {
    NodeList* list = nullptr;
    if (n.r > r_max - tol && n.r < r_max + tol) list = &outer;
    else if (n.r > r_min - tol && n.r < r_min + tol) list = &inner;
    if (list == nullptr) {
      mark_node(n.bc, n.x, n.y, 2);
      continue;
    }
    // A repeated node would make an angular step of zero, which agnp_fourier refuses.
    if (std::find(list->keys.begin(), list->keys.end(), n.key) != list->keys.end()) continue;
    list->keys.push_back(n.key);
    list->curve.r.push_back(n.r);
    list->curve.theta.push_back(evalAGNP_angle(n.x, n.y));
    list->curve.v.push_back(n.v);
  }
  // unwrap_sector compares two successive steps, which takes three nodes.
  if (outer.keys.size() <= 2 || inner.keys.size() <= 2) {
    message = kMsgRing;
    return 0;
  }
  if (!sort_and_check(outer, kMsgOuterRadii, message) ||
      !sort_and_check(inner, kMsgInnerRadii, message))
    return 0;
  if (!unwrap_sector(outer.curve, message) || !unwrap_sector(inner.curve, message)) return 0;
  const float s_o = span_of(outer.curve), s_i = span_of(inner.curve);
  if (std::abs(s_i - s_o) / s_o > 0.02f) {
    message = kMsgRing;
    return 0;
  }
  const double periods = 2.0 * std::numbers::pi / s_o;
  const int q = nearest_int(periods);
  if (periods - q > 0.01) {
    message = kMsgPeriodicity;
    return 0;
  }
  // Only a sector needs its rings to start and end at the same angles; on a full ring the first
  // node may lie anywhere.
  if (s_o < kFullRing) {
    const AgnpCurve& o = outer.curve;
    const AgnpCurve& i = inner.curve;
    if (std::abs(o.theta.front() - i.theta.front()) > 0.02f * s_o ||
        std::abs(o.theta.back() - i.theta.back()) > 0.02f * s_o) {
      message = kMsgRing;
      return 0;
    }
  }
  complete_circle(inner.curve, q);
  complete_circle(outer.curve, q);
  // The limit on the loop covers one period only, and the completion multiplies the entries by
  // about q, so the size is tested again.
  if (inner.curve.v.size() > static_cast<std::size_t>(kAgnpMaxListEntries) ||
      outer.curve.v.size() > static_cast<std::size_t>(kAgnpMaxListEntries)) {
    message = kMsgNodes;
    return 0;
  }
  double a0_i = 0.0, a0_o = 0.0;
  std::vector<double> a_i, b_i, a_o, b_o;
  if (!agnp_fourier(inner.curve, a0_i, a_i, b_i) || !agnp_fourier(outer.curve, a0_o, a_o, b_o)) {
    message = kMsgDivision;
    return 0;
  }
  // Both rings must supply the orders used, so the coarser one sets the limit: 73 and 145 entries
  // give m = 36, orders 0 to 35.
  const int m = static_cast<int>(std::min(inner.curve.v.size(), outer.curve.v.size()) / 2);
  agnp_annulus(inner.mean_radius, outer.mean_radius, a0_i, a_i, b_i, a0_o, a_o, b_o, m, set);
  harm_count = m;
  r_outer = static_cast<float>(outer.mean_radius);
  r_inner = static_cast<float>(inner.mean_radius);
  return 1;
}

double evalAGNP_vecpot(const AgnpCoefficients& s, double r, float theta) {
  long double a = s.d[0] + s.c[0] * std::log(static_cast<long double>(r));
  const long double rl = static_cast<long double>(r);
  long double rn = 1.0L;
  for (int n = 1; n < s.harm_count; ++n) {
    const auto u = static_cast<std::size_t>(n);
    rn *= rl;
    const long double rm = 1.0L / rn;
    const float nt = static_cast<float>(n) * theta;
    a += (s.c[u] * rn + s.d[u] * rm) * std::cos(nt) + (s.e[u] * rn + s.f[u] * rm) * std::sin(nt);
  }
  return static_cast<double>(a);
}

bool evalAGNP_Avecpot(const AgnpCoefficients& s, double r, int n, double& amplitude,
                      double& phase) {
  amplitude = phase = 0.0;
  if (n == 0) {
    amplitude = static_cast<double>(s.c[0] * std::log(static_cast<long double>(r)) + s.d[0]);
    return true;
  }
  if (n < 0 || n >= s.harm_count) return false;
  const auto u = static_cast<std::size_t>(n);
  const long double rn = std::pow(static_cast<long double>(r), n), rm = 1.0L / rn;
  const long double ac = s.c[u] * rn + s.d[u] * rm, as = s.e[u] * rn + s.f[u] * rm;
  // The harmonic reads amplitude · cos(nθ − phase): ac = 3 and as = 4 give 5 and 0.927 rad. Order
  // 0 instead returns the signed mean with phase 0.
  amplitude = static_cast<double>(std::sqrt(ac * ac + as * as));
  phase = static_cast<double>(std::atan2(as, ac));
  return true;
}

void evalAGNP_induc(const AgnpCoefficients& s, double r, float theta, double& br, double& bt) {
  long double sr = 0, st = mean_bt(s, r);
  const long double rl = static_cast<long double>(r);
  long double rn = 1.0L;
  for (int n = 1; n < s.harm_count; ++n) {
    rn *= rl;
    const Harmonic h = harmonic(s, r, n, rn);
    const float nt = static_cast<float>(n) * theta;
    sr += h.brs * std::sin(nt) + h.brc * std::cos(nt);
    st += h.btc * std::cos(nt) + h.bts * std::sin(nt);
  }
  br = static_cast<double>(sr);
  bt = static_cast<double>(st);
}

bool evalAGNP_Ainduc(const AgnpCoefficients& s, double r, int n, double& br_amplitude,
                     double& bt_amplitude, double& br_phase, double& bt_phase) {
  br_amplitude = bt_amplitude = br_phase = bt_phase = 0.0;
  if (n < 0 || n >= s.harm_count) return false;
  if (n == 0) return true;
  const Harmonic h = harmonic(s, r, n);
  br_amplitude = static_cast<double>(std::sqrt(h.brc * h.brc + h.brs * h.brs));
  // These phases belong to a sine, amplitude · sin(nθ + phase), unlike the cosine form of
  // evalAGNP_Avecpot and evalAGNP_Aforcedens.
  br_phase = static_cast<double>(std::atan2(h.brc, h.brs));
  bt_amplitude = static_cast<double>(std::sqrt(h.btc * h.btc + h.bts * h.bts));
  bt_phase = static_cast<double>(std::atan2(h.btc, h.bts));
  return true;
}

void evalAGNP_forcedens(const AgnpCoefficients& s, double r, float theta, double& fn,
                        double& ft) {
  double br = 0.0, bt = 0.0;
  evalAGNP_induc(s, r, theta, br, bt);
  fn = (br * br - bt * bt) / kTwoMu0;
  ft = br * bt / kMu0;
}

bool evalAGNP_Aforcedens(const AgnpCoefficients& s, double r, int n, double& amplitude,
                         double& phase) {
  amplitude = phase = 0.0;
  if (n < 1 || n >= s.harm_count) return false;
  const auto m = static_cast<std::size_t>(s.harm_count);
  std::vector<long double> brc(m), brs(m), btc(m), bts(m);
  const long double rl = static_cast<long double>(r);
  long double rk = 1.0L;
  for (int k = 1; k < s.harm_count; ++k) {
    rk *= rl;
    const Harmonic h = harmonic(s, r, k, rk);
    const auto u = static_cast<std::size_t>(k);
    brc[u] = h.brc;
    brs[u] = h.brs;
    btc[u] = h.btc;
    bts[u] = h.bts;
  }
  long double rc, rs, tc, ts;
  square_harmonic(brc, brs, n, rc, rs);
  square_harmonic(btc, bts, n, tc, ts);
  // With B_t = β0 + X the square is β0² + 2 β0 X + X². square_harmonic covers X² alone, the middle
  // term adds 2 β0 times the part of order n, and β0² touches only the mean, which is refused
  // above as n < 1.
  const long double beta0 = mean_bt(s, r);
  const auto u = static_cast<std::size_t>(n);
  const long double pc = (rc - tc - 2.0L * beta0 * btc[u]) / kTwoMu0;
  const long double ps = (rs - ts - 2.0L * beta0 * bts[u]) / kTwoMu0;
  amplitude = static_cast<double>(std::sqrt(pc * pc + ps * ps));
  phase = static_cast<double>(std::atan2(ps, pc));
  return true;
}

void evalAGNP_forcetorq(const AgnpCoefficients& s, double& fx, double& fy, double& torque) {
  const int m = s.harm_count;
  long double sx = 0, sy = 0, st = 0;
  // Over a full circle the force keeps only products of neighbouring orders, as cos θ and sin θ
  // shift an order by one. The powers of r cancel in them, so no radius is needed. The loop ends
  // at m − 2 because it reads n + 1.
  for (int n = 1; n <= m - 2; ++n) {
    const auto u = static_cast<std::size_t>(n);
    const long double w = static_cast<long double>(n) * (n + 1);
    sx += w * (s.c[u + 1] * s.d[u] + s.e[u + 1] * s.f[u]);
    sy += w * (s.e[u + 1] * s.d[u] - s.c[u + 1] * s.f[u]);
  }
  if (m >= 2) {
    sx -= s.c[0] * s.c[1];
    sy -= s.c[0] * s.e[1];
  }
  for (int n = 1; n <= m - 1; ++n) {
    const auto u = static_cast<std::size_t>(n);
    // For the torque only products of equal orders survive, and r drops out again.
    st += static_cast<long double>(n) * n * (s.c[u] * s.f[u] - s.e[u] * s.d[u]);
  }
  const long double k = 2.0L * std::numbers::pi_v<long double> / kMu0;
  fx = static_cast<double>(k * sx);
  fy = static_cast<double>(k * sy);
  // Force and torque on what lies inside the band, as the Maxwell stress on a circle in it gives
  // them (B_t = −∂A/∂r): F_x = r ∮ (f_n cos θ − f_t sin θ) dθ, F_y = r ∮ (f_n sin θ + f_t cos θ) dθ,
  // the torque r² ∮ B_r B_t/μ0 dθ counter-clockwise positive.
  torque = static_cast<double>(-k * st);
}

}  // namespace quelm::qsl
