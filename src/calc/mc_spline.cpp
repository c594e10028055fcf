/*
 * Turns measured (B, H) points into a spline of relative reluctivity over B² and evaluates it for
 * a solver. mc_spline_build cleans and may extend the points, picks the constants for the range
 * above the table, computes the spline and puts the finished curve into the shared store. mc_nu
 * then finds the curve by slot and sub-curve and answers from the spline, from a constant below
 * the table or from Fröhlich's law above it. Lookups also write to the curve (last interval,
 * largest B² asked), so they are not read-only. A curve has to be built before its lookups mean
 * anything, since an unknown one answers like air.
 */
#include "calc/mc_spline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/program_state.h"

namespace quelm::calc {

namespace {

constexpr double kMu0 = 1.2566370614359173e-06;
constexpr int kWorkPoints = 50;
constexpr double kNaturalEnd = 0.99e30;

// Second derivatives of the cubic spline through (x, y) with the given end slopes (an end
// slope above 0.99e30 makes that end natural).
void spline_coeffs(const std::vector<double>& x, const std::vector<double>& y, double s1, double sn,
                   std::vector<double>& y2) {
  const std::size_t n = x.size();
  // x must rise strictly because its differences are divisors. Fewer than two points leave the
  // second derivatives at 0.
  y2.assign(n, 0.0);
  if (n < 2) return;
  std::vector<double> u(n - 1, 0.0);
  if (s1 <= kNaturalEnd) {
    y2[0] = -0.5;
    u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - s1);
  }
  // Forward elimination of the tridiagonal system: y2 holds the elimination factors for now and u
  // the reduced right-hand side.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (6.0 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  double qn = 0.0, un = 0.0;
  if (sn <= kNaturalEnd) {
    qn = 0.5;
    un = (3.0 / (x[n - 1] - x[n - 2])) * (sn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
  // Back substitution replaces the factors by the second derivatives, from the entry before the
  // last down to 0; the test before the decrement keeps the unsigned index from wrapping.
  for (std::size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
}

// The interval k with x[k] <= v < x[k+1]: the remembered one when it fits, else by bisection.
long spline_locate(const std::vector<double>& x, double v, long hint) {
  const long n = static_cast<long>(x.size());
  if (hint >= 0 && hint + 1 < n && x[static_cast<std::size_t>(hint)] <= v &&
      v < x[static_cast<std::size_t>(hint + 1)]) {
    return hint;
  }
  // Needs at least two entries. A v at or above the last entry ends in the last interval: with
  // four entries the result is 2, so k + 1 stays a valid index.
  long lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    long mid = (hi + lo) / 2;
    if (v >= x[static_cast<std::size_t>(mid)])
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

void spline_value_slope(const McSplineCurve& c, long k, double v, double& value, double& slope) {
  const auto i = static_cast<std::size_t>(k);
  const double h = c.b2[i + 1] - c.b2[i];
  // a and b are the weights of the two interval ends and add up to 1; at v = b2[i] a is 1, b is 0
  // and the value is exactly nu[i].
  const double a = (c.b2[i + 1] - v) / h;
  const double b = (v - c.b2[i]) / h;
  value = a * c.nu[i] + b * c.nu[i + 1] +
          ((a * a * a - a) * c.d2[i] + (b * b * b - b) * c.d2[i + 1]) * h * h / 6.0;
  slope = (c.nu[i + 1] - c.nu[i]) / h +
          ((3.0 * b * b - 1.0) * c.d2[i + 1] - (3.0 * a * a - 1.0) * c.d2[i]) * h / 6.0;
}

// µ0 H / B on Fröhlich's law at B².
double frohlich_nu(const McSplineCurve& c, double b2) {
  // Putting H = nu B / µ0 into Fröhlich's law gives cc nu² - g nu - k = 0, whose larger root is
  // returned. With a = 0, b = 0.5 and B = 4: cc = 2, k = 0, g = 1, so nu = 0.5, which is J = 2
  // plus µ0 H = 2.
  const double cc = c.b * std::sqrt(b2);
  const double k = c.a * kMu0;
  const double g = cc - k - 1.0;
  // Without the quadratic term the equation is linear, and dividing by cc would fail.
  if (std::fabs(cc) < 1e-12) return g != 0.0 ? -k / g : 1.0;
  return (g + std::sqrt(g * g + 4.0 * cc * k)) / (2.0 * cc);
}

// Fröhlich constants through two points; false when they do not define a polarisation line.
bool frohlich_pair(double b1, double h1, double b2, double h2, double& a, double& b) {
  const double j1 = b1 - kMu0 * h1;
  const double j2 = b2 - kMu0 * h2;
  if (j1 <= 0.0 || j2 <= 0.0 || h2 == h1) return false;
  // The law makes H / J a straight line a + b H. Points with H 1000, J 1 and H 3000, J 1.5 give
  // the ratios 1000 and 2000, so b = 0.5 and a = 500.
  b = (h2 / j2 - h1 / j1) / (h2 - h1);
  a = h2 / j2 - b * h2;
  return true;
}

}  // namespace

McSplineStore& mc_spline_store() { return *state().mc_spline_store; }

void mc_spline_build(int capacity, int slot, int sub, int n, const float* bp, const float* hp,
                     int tag, float f) {
  if (slot < 0 || slot >= kMcSplineSlots || sub < 0 || n < 0) return;
  McSplineStore& store = mc_spline_store();
  auto& subs = store.slot[static_cast<std::size_t>(slot)];
  // The first build in a slot fixes its number of sub-curves; a larger capacity in a later call
  // has no effect.
  if (subs.empty()) subs.resize(static_cast<std::size_t>(std::max(capacity, 1)));
  if (sub >= static_cast<int>(subs.size())) return;

  // 1. The points in double precision.
  const int given = std::min(n, kWorkPoints);
  std::vector<double> b, h;
  for (int i = 0; i < given; ++i) {
    b.push_back(bp[i]);
    h.push_back(hp[i]);
  }

  // 2. The end of the curve: the last pair of points with rising, non-zero H.
  int e = given - 1;
  // H of 0, 100, 200, 200 steps back from index 3 to 2, where H differs from its neighbour again.
  // With no points e stays -1, and the later steps test for that.
  while (e > 0 &&
         (std::fabs(h[static_cast<std::size_t>(e)]) < 1e-9 ||
          std::fabs(h[static_cast<std::size_t>(e - 1)]) < 1e-9 ||
          std::fabs(h[static_cast<std::size_t>(e)] - h[static_cast<std::size_t>(e - 1)]) < 1e-9)) {
    --e;
  }

  // 3. A given saturation drops the points after the end; otherwise an unsaturated curve is
  //    extended with a permeability that falls towards µ0.
  if (f < 0.0f) {
    if (e >= 0) {
      b.resize(static_cast<std::size_t>(e + 1));
      h.resize(static_cast<std::size_t>(e + 1));
    }
  } else if (e >= 1 && given <= 49) {
    const double be = b[static_cast<std::size_t>(e)], he = h[static_cast<std::size_t>(e)];
    const double bpv = b[static_cast<std::size_t>(e - 1)], hpv = h[static_cast<std::size_t>(e - 1)];
    const double mud = (be - bpv) / (he - hpv);
    // Extends only while the last slope is at least 1 % above µ0 and B / H is at least 1.5 µ0;
    // flatter curves count as saturated.
    if (mud >= 1.01 * kMu0 && he != 0.0 && be / he >= 1.5 * kMu0) {
      double mu = mud;
      for (int k = 0;; ++k) {
        // The excess over µ0 shrinks by a growing divisor, about 1.22 at k = 0 and 1.30 at k = 1.
        // Every new point adds 3 % of the end's B, and H follows from the reduced permeability.
        mu = std::max(kMu0, kMu0 + (mu - kMu0) / std::sqrt(1.5 + 0.2 * k));
        const double bn = b.back() + 0.03 * be;
        const double hn = h.back() + 0.03 * be / mu;
        b.push_back(bn);
        h.push_back(hn);
        if (mu < 1.01 * kMu0 || bn / hn < 1.5 * kMu0 || static_cast<int>(b.size()) >= kWorkPoints)
          break;
      }
    }
  }

  // 4. The table over B²; Fröhlich's constants from the last rising pair above 1.5 T.
  auto c = std::make_unique<McSplineCurve>();
  double emin = 1e30;
  bool have_pair = false;
  int last_in = -1, before_last_in = -1;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (std::fabs(b[i]) <= 1e-12) continue;
    const double nu = kMu0 * h[i] / b[i];
    emin = std::min(emin, nu);
    const double x = b[i] * b[i];
    bool enters = c->b2.empty();
    // A later point enters only if B² rises, as the spline needs, and if B climbs at least as fast
    // as in air from the point before. A rise in B at equal H counts as infinitely steep.
    if (!enters && x > c->b2.back() && i > 0) {
      const double db = b[i] - b[i - 1], dh = h[i] - h[i - 1];
      const double slope =
          dh != 0.0 ? db / dh : (db > 0.0 ? std::numeric_limits<double>::infinity() : 0.0);
      enters = slope >= kMu0;
    }
    if (!enters) continue;
    c->b2.push_back(x);
    c->nu.push_back(nu);
    before_last_in = last_in;
    last_in = static_cast<int>(i);
    // Later pairs overwrite earlier ones, so the highest usable pair decides. The lower point of a
    // pair may lie below 1.5 T or be missing from the table.
    if (b[i] > 1.5 && f >= 0.0f && i > 0) {
      double a, bb;
      if (frohlich_pair(b[i - 1], h[i - 1], b[i], h[i], a, bb)) {
        c->a = a;
        c->b = bb;
        have_pair = true;
      }
    }
  }
  if (c->b2.empty()) {  // no point with a flux density: the curve is not kept
    // This also removes a curve built here earlier, so mc_nu answers 1 afterwards.
    subs[static_cast<std::size_t>(sub)].reset();
    return;
  }

  // 5. A given saturation polarisation.
  if (f < 0.0f && b.size() >= 2) {
    const double js = std::fabs(static_cast<double>(f));
    const double be = b.back(), he = h.back();
    // b fixes the limit of J, and a makes the law pass through the last point: js 2, J 1.6 and H
    // 10000 give a = 6250 - 5000 = 1250.
    c->b = 1.0 / js;
    c->a = he / (be - kMu0 * he) - he / js;
    have_pair = true;
  }
  // No pair above 1.5 T: the last two table points, else saturation at the last point.
  if (!have_pair && last_in >= 0) {
    const auto l = static_cast<std::size_t>(last_in);
    double a = 0.0, bb = 0.0;
    if (before_last_in >= 0 &&
        frohlich_pair(b[static_cast<std::size_t>(before_last_in)],
                      h[static_cast<std::size_t>(before_last_in)], b[l], h[l], a, bb) &&
        bb > 0.0) {
      c->a = a;
      c->b = bb;
    } else {
      const double j = b[l] - kMu0 * h[l];
      // With a = 0 the law gives the constant polarisation 1 / b, so J stays at its value in the
      // last point.
      c->a = 0.0;
      c->b = j > 0.0 ? 1.0 / j : 0.0;
    }
  }

  // 6. Leading values above the smallest reluctivity are lowered to it.
  if (emin > 0.0 && c->nu.front() > emin) {
    // Reluctivities 0.002, 0.001, 0.0005, 0.0007 become 0.0005, 0.0005, 0.0005, 0.0007; the rise
    // after the minimum is untouched.
    for (double& v : c->nu) {
      if (v <= emin) break;
      v = emin;
    }
  }

  // 7. The spline: slope 0 at the first entry, the last interval's slope at the last one.
  const std::size_t m = c->b2.size();
  double sn = 0.0;
  if (m >= 2) sn = (c->nu[m - 1] - c->nu[m - 2]) / (c->b2[m - 1] - c->b2[m - 2]);
  spline_coeffs(c->b2, c->nu, 0.0, sn, c->d2);
  c->first_b2 = c->b2.front();
  c->last_b2 = c->b2.back();
  c->nu_min = std::max(emin, 1e-12);
  // These come from the caller's arrays, so added or dropped points do not show in them.
  c->first_b = given > 0 ? bp[0] : 0.0;
  c->last_b = n > 0 ? bp[n - 1] : 0.0;
  c->saturation = f;
  c->tag = tag;
  subs[static_cast<std::size_t>(sub)] = std::move(c);
}

bool mc_spline_exists(int slot, int sub) {
  if (slot < 0 || slot >= kMcSplineSlots || sub < 0) return false;
  const auto& subs = mc_spline_store().slot[static_cast<std::size_t>(slot)];
  return sub < static_cast<int>(subs.size()) && subs[static_cast<std::size_t>(sub)] != nullptr;
}

void mc_nu(int slot, int sub, float b2f, float& nu, float& dnu) {
  dnu = 0.0f;
  if (!mc_spline_exists(slot, sub)) {
    nu = 1.0f;
    return;
  }
  McSplineCurve& c =
      *mc_spline_store().slot[static_cast<std::size_t>(slot)][static_cast<std::size_t>(sub)];
  const double b2 = b2f;
  if (b2 > c.last_b2) {
    const auto v = static_cast<float>(frohlich_nu(c, b2));
    const auto v2 = static_cast<float>(frohlich_nu(c, b2 + 0.004));
    // The slope above the table is a difference over 0.004 T²; it is taken before nu is raised to
    // nu_min and is not changed by that.
    dnu = static_cast<float>((static_cast<double>(v2) - v) / 0.004);
    nu = v;
    c.b2_max_asked = std::max(c.b2_max_asked, b2);
    if (c.nu_min > nu) nu = static_cast<float>(c.nu_min);
    return;
  }
  // Below the table, or with a single entry, nu is constant and dnu stays 0.
  if (b2 < c.first_b2 || c.b2.size() < 2) {
    nu = static_cast<float>(c.nu.front());
    return;
  }
  const long k = spline_locate(c.b2, b2, c.hint);
  c.hint = k;
  double value, slope;
  spline_value_slope(c, k, b2, value, slope);
  nu = static_cast<float>(value);
  dnu = static_cast<float>(slope);
}

void mc_print_max_induct(int slot, float& b_min, float& b_max) {
  if (slot < 0 || slot >= kMcSplineSlots) {
    std::fputs("MC_PRINT_MAX_INDUCT: no MC\n", stderr);
    return;
  }
  b_max = -1e12f;
  b_min = 1e12f;
  const auto& subs = mc_spline_store().slot[static_cast<std::size_t>(slot)];
  // Counting starts at sub-curve 1 and ends at the first one not built. If there is none, b_min
  // returns 1e12 and b_max -1e12.
  for (std::size_t s = 1; s < subs.size() && subs[s]; ++s) {
    b_max = std::max(b_max, static_cast<float>(subs[s]->last_b));
    b_min = std::min(b_min, static_cast<float>(subs[s]->first_b));
  }
}

}  // namespace quelm::calc
