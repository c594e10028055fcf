/*
 * Builds one record from curve points and answers every reluctivity lookup from such records.
 * mc_spline_make does the construction on its own, and mc_spline_build puts its result into the
 * store shared through the program state. The lookups all end in record_nu, which picks the
 * constant start, the spline or the saturation law by comparing B^2 with the table ends. They
 * differ in where the first guess of the interval comes from and in what they write back: mc_nu
 * changes the record, the shared forms leave it alone. The spline routines work on plain arrays
 * and know nothing of the store.
 */
#include "model/materials/mc_spline.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <new>

#include "base/program_state.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {

McSplineStore& store() { return *state().model.mc_splines; }

// A null result covers a store without any build, numbers out of range and an entry not built yet,
// so callers test one pointer for all three.
McCurveRecord* find_record(int slot, int sub) {
  auto& root = store().slots;
  if (root.empty() || slot < 0 || slot >= kMcSlots) return nullptr;
  auto& subs = root[slot];
  if (sub < 0 || sub >= static_cast<int>(subs.size())) return nullptr;
  return subs[sub].get();
}

// Froehlich constants from two points: b = (H/J - Hb/Jb) / (H - Hb), a = H/J - b H.
// False when the points give no constants (equal H or a vanishing polarisation).
bool froehlich_from_pair(double bn, double hn, double bp, double hp, double& a, double& b) {
  const double j = bn - kMu0 * hn;
  const double jp = bp - kMu0 * hp;
  // On failure a and b stay untouched, because all tests come before the first assignment.
  if (j == 0.0 || jp == 0.0 || hn == hp) return false;
  b = (hn / j - hp / jp) / (hn - hp);
  a = hn / j - b * hn;
  return true;
}

// mu0 H / B of Froehlich's law at B^2.
double froehlich_nu(double a, double b, double b2) {
  // With J = B (1 - nu), the law becomes c nu^2 - g nu - k = 0, where c = b B, k = a mu0 and g = c
  // - k - 1. For positive c and k the root with the plus sign lies between 0 and 1. Example: a =
  // 0, b = 0.5, B^2 = 16 gives c = 2, k = 0, g = 1 and nu = (1 + 1) / 4 = 0.5, which is J = 2 T
  // out of B = 4 T.
  const double c = b * std::sqrt(b2);
  const double k = a * kMu0;
  const double g = c - k - 1.0;
  // As c goes to 0 the quadratic term vanishes and the division by 2c would fail, so the linear
  // equation is solved instead.
  if (std::fabs(c) < 1e-12) return g != 0.0 ? -k / g : 1.0;
  const double disc = g * g + 4.0 * c * k;
  return (g + std::sqrt(disc > 0.0 ? disc : 0.0)) / (2.0 * c);
}

}  // namespace

int mc_spline_coeffs(const double* x, const double* y, int n, double s1, double sn, double* y2) {
  if (n < 1) return 0;
  if (n == 1) {
    y2[0] = 0.0;
    return 0;
  }
  std::vector<double> u;
  try {
    u.resize(static_cast<std::size_t>(n - 1));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (s1 > 0.99e30) {
    y2[0] = 0.0;
    u[0] = 0.0;
  } else {
    y2[0] = -0.5;
    u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - s1);
  }
  // Forward sweep of the tridiagonal system: y2 holds the elimination factors and u the reduced
  // right side until the loop from n - 2 down turns y2 into the second derivatives. The abscissae
  // must increase strictly, as their differences are divisors.
  for (int i = 1; i <= n - 2; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (6.0 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  double qn = 0.0;
  double un = 0.0;
  if (sn <= 0.99e30) {
    qn = 0.5;
    un = (3.0 / (x[n - 1] - x[n - 2])) * (sn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
  for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
  return 0;
}

long mc_spline_locate(long n, const double* x, double v, long k, long k1) {
  // The test k1 < n comes before x is read, so an interval remembered from a longer table cannot
  // index past the end. A guess of -1 fails at once and leads to the bisection.
  if (k >= 0 && k1 == k + 1 && k1 < n && x[k] <= v && v < x[k1]) return k;
  long lo = 0;
  long hi = n - 1;
  while (hi - lo > 1) {
    const long mid = (lo + hi) / 2;
    if (v >= x[mid]) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  // Values outside the table get an end interval: 0 below it and n - 2 from the last abscissa
  // upwards.
  return lo;
}

namespace {

// Interval k of the spline at v: its width and the two fractions of v in it (h not 0).
struct SplineSpan {
  double h, a, b;
};

SplineSpan spline_span(long k, const double* x, double v) {
  const double h = x[k + 1] - x[k];
  return {h, (x[k + 1] - v) / h, (v - x[k]) / h};
}

double span_value(const SplineSpan& s, long k, const double* y, const double* y2) {
  const double a = s.a, b = s.b, h = s.h;
  // a and b sum to 1 and weight the two end ordinates linearly. The cubic terms vanish where a or
  // b is 0 or 1, so the spline passes exactly through the table points.
  return a * y[k] + b * y[k + 1] + ((a * a * a - a) * y2[k] + (b * b * b - b) * y2[k + 1]) * h * h / 6.0;
}

double span_slope(const SplineSpan& s, long k, const double* y, const double* y2) {
  const double a = s.a, b = s.b, h = s.h;
  return (y[k + 1] - y[k]) / h + ((3.0 * b * b - 1.0) * y2[k + 1] - (3.0 * a * a - 1.0) * y2[k]) * h / 6.0;
}

}  // namespace

double mc_spline_value(long k, const double* x, const double* y, const double* y2, double v) {
  if (x[k + 1] - x[k] == 0.0) return y[k];
  return span_value(spline_span(k, x, v), k, y, y2);
}

double mc_spline_slope(long k, const double* x, const double* y, const double* y2, double v) {
  if (x[k + 1] - x[k] == 0.0) return 0.0;
  return span_slope(spline_span(k, x, v), k, y, y2);
}

void mc_spline_value_slope(long k, const double* x, const double* y, const double* y2, double v,
                           double& value, double& slope) {
  if (x[k + 1] - x[k] == 0.0) {
    value = y[k];
    slope = 0.0;
    return;
  }
  // The interval's fractions formed once for both: the values of mc_spline_value and
  // mc_spline_slope to the last bit.
  const SplineSpan s = spline_span(k, x, v);
  value = span_value(s, k, y, y2);
  slope = span_slope(s, k, y, y2);
}

double mc_spline_eval(long n, const double* x, const double* y, const double* y2, double v) {
  if (n < 1) return 0.0;
  if (n == 1) return y[0];
  long k = 0;
  // The first interval is tried directly. Outside the table the cubic of the end interval is
  // continued, unlike in record_nu, which has its own rules there.
  if (!(x[0] <= v && v < x[1])) k = mc_spline_locate(n, x, v, -1, -1);
  return mc_spline_value(k, x, y, y2, v);
}

McCurveRecord mc_spline_make(int n, const float* bin, const float* hin, int tag, float f) {
  n = std::clamp(n, 0, kMcMaxPoints);

  // 1. The points in double precision.
  std::vector<double> bp(bin, bin + n);
  std::vector<double> hp(hin, hin + n);

  // 2. The curve's end E and the point P before it.
  int e = n - 1;
  // Walks back to the last point that forms a usable pair with the one before it: neither H zero,
  // and the two different, since their difference is divided by below. H = 0, 100, 200, 200 ends
  // at index 2. Without such a pair e stops at 0, and for no points it is -1.
  while (e > 0 && (std::fabs(hp[e]) < 1e-9 || std::fabs(hp[e - 1]) < 1e-9 ||
                   std::fabs(hp[e] - hp[e - 1]) < 1e-9)) {
    --e;
  }
  const bool have_end = n >= 1 && e >= 0;
  const bool have_pair = have_end && e >= 1;

  // 3. Drop the points after the end, or extend a curve that ends steeply.
  if (f < 0.0f) {
    if (have_end) {
      bp.resize(e + 1);
      hp.resize(e + 1);
    }
  } else if (have_pair && n <= kMcMaxPoints - 1) {
    // Each added point raises B by 3 % of the end value, while the slope's excess over mu0 is
    // divided by sqrt(1.5), sqrt(1.7) and so on. An excess of 10 mu0 falls to about 8.2 and then
    // 6.3 mu0. The curve thus bends towards the slope of saturated iron, until that slope, the
    // ratio B/H or the point limit ends it.
    const double be = bp[e], he = hp[e];
    const double mud = (be - bp[e - 1]) / (he - hp[e - 1]);
    if (mud >= 1.01 * kMu0 && be / he >= 1.5 * kMu0) {
      double mu = mud;
      double bprev = bp[n - 1];
      double hprev = hp[n - 1];
      for (int k = 0; static_cast<int>(bp.size()) < kMcMaxPoints; ++k) {
        const double mu_next = std::max(kMu0, kMu0 + (mu - kMu0) / std::sqrt(1.5 + 0.2 * k));
        const double bnew = bprev + 0.03 * be;
        const double hnew = hprev + 0.03 * be / mu_next;
        bp.push_back(bnew);
        hp.push_back(hnew);
        if (mu_next < 1.01 * kMu0 || hnew == 0.0 || bnew / hnew < 1.5 * kMu0) break;
        mu = mu_next;
        bprev = bnew;
        hprev = hnew;
      }
    }
  }

  // 4. The table of (B^2, nu) and the Froehlich constants from the upper end.
  std::vector<double> tb2, tnu;
  double emin = 1e30;
  double fa = 0.0, fb = 0.0;
  bool have_froehlich = false;
  const int count = static_cast<int>(bp.size());
  for (int i = 0; i < count; ++i) {
    const double b = bp[i], h = hp[i];
    // B is the divisor of nu, so a point at the origin gets no entry; lookups below the first
    // entry return that entry's value.
    if (std::fabs(b) <= 1e-12) continue;
    const double nu = kMu0 * h / b;
    emin = std::min(emin, nu);
    bool enters = tb2.empty();
    // Entries must increase in B^2 for the spline, and a rise flatter than mu0 would mean a
    // falling polarisation. The slope is taken to the preceding curve point, even if that one did
    // not enter.
    if (!enters && b * b > tb2.back() && i > 0) {
      const double db = b - bp[i - 1];
      const double dh = h - hp[i - 1];
      enters = dh != 0.0 ? db / dh >= kMu0 : db > 0.0;  // a vertical step is steep enough
    }
    if (!enters) continue;
    // Later pairs overwrite earlier ones, so the constants come from the highest entering pair
    // that yields them.
    if (b > 1.5 && f >= 0.0f && i > 0) {
      double a2, b2c;
      if (froehlich_from_pair(b, h, bp[i - 1], hp[i - 1], a2, b2c)) {
        fa = a2;
        fb = b2c;
        have_froehlich = true;
      }
    }
    tb2.push_back(b * b);
    tnu.push_back(nu);
  }

  // 5. A given saturation polarisation.
  if (f < 0.0f && count >= 2) {
    const double js = std::fabs(static_cast<double>(f));
    const double he = hp[count - 1], be = bp[count - 1];
    const double j = be - kMu0 * he;
    if (j != 0.0) {
      // For large H the law tends to J = 1/b, hence b = 1/js, and a is chosen so that the law
      // meets the last point. With js = 2, H = 10000 and J = 1.6: b = 0.5, a = 6250 - 5000 = 1250,
      // and a + b H gives back H/J = 6250.
      fb = 1.0 / js;
      fa = he / j - he / js;
      have_froehlich = true;
    }
  }
  // A curve without a steep pair above 1.5 T: the constants of its last two points, else a
  // saturation of 2 T above its last point.
  if (!have_froehlich && have_pair) {
    // A b that is not positive has no finite saturation, so such constants are replaced by the
    // fallback below.
    have_froehlich = froehlich_from_pair(bp[e], hp[e], bp[e - 1], hp[e - 1], fa, fb) && fb > 0.0;
  }
  if (!have_froehlich && have_end) {
    const double j = bp[e] - kMu0 * hp[e];
    fb = 0.5;
    fa = j > 0.0 ? hp[e] / j - fb * hp[e] : 0.0;
  }

  // 6. Lower the initial part of the table to the minimum.
  if (emin > 0.0 && !tnu.empty() && tnu.front() > emin) {
    // Stops at the first entry not above the minimum: 0.004, 0.002, 0.0005, 0.003 becomes 0.0005,
    // 0.0005, 0.0005, 0.003. The flat start agrees with the zero start slope given to the spline.
    for (double& v : tnu) {
      if (!(v > emin)) break;
      v = emin;
    }
  }

  // 7. The record.
  McCurveRecord r;
  r.b2 = std::move(tb2);
  r.nu = std::move(tnu);
  r.count = static_cast<long>(r.b2.size());
  r.y2.assign(r.b2.size(), 0.0);
  r.min_nu = std::max(emin, 1e-12);
  if (r.count >= 2) {
    const long m = r.count;
    // The upper end slope is that of the last chord.
    const double slope_end = (r.nu[m - 1] - r.nu[m - 2]) / (r.b2[m - 1] - r.b2[m - 2]);
    mc_spline_coeffs(r.b2.data(), r.nu.data(), static_cast<int>(m), 0.0, slope_end, r.y2.data());
  }
  r.first_b2 = r.count > 0 ? r.b2.front() : 0.0;
  r.last_b2 = r.count > 0 ? r.b2.back() : 0.0;
  r.first_b = n > 0 ? bin[0] : 0.0;
  r.last_b = n > 0 ? bin[n - 1] : 0.0;
  r.hint = 0;
  r.hint1 = 1;
  r.a = fa;
  r.b = fb;
  r.max_b2_requested = 0.0;
  r.saturation = f;
  r.tag = tag;
  return r;
}

void mc_spline_build(int capacity, int slot, int sub, int n, const float* bin, const float* hin,
                     int tag, float f) {
  if (slot < 0 || slot >= kMcSlots || n < 0) return;
  auto& root = store().slots;
  if (root.empty()) root.resize(kMcSlots);
  auto& subs = root[slot];
  if (subs.empty()) subs.resize(static_cast<std::size_t>(std::max(capacity, 0)));
  if (sub < 0 || sub >= static_cast<int>(subs.size())) return;
  // A rebuild assigns into the existing record, so pointers to it stay valid, while its remembered
  // interval and its largest requested B^2 start afresh.
  if (!subs[sub]) subs[sub] = std::make_unique<McCurveRecord>();
  *subs[sub] = mc_spline_make(n, bin, hin, tag, f);
}

namespace {

// Whether a lookup at b2 lies above the table of record r: the lookups mc_note_above keeps.
bool above_table(const McCurveRecord* r, double b2) {
  return r != nullptr && r->count >= 1 && b2 > r->last_b2;
}

// The lookup of mc_nu on a record that is only read, starting from the remembered interval
// (`hint`, `hint1`); `k` receives the table interval used (-1 outside the table).
void record_nu(const McCurveRecord* r, float b2f, float& nu, float& dnu, long& k, long hint,
               long hint1) {
  dnu = 0.0f;
  k = -1;
  if (r == nullptr || r->count < 1) {
    nu = 1.0f;
    return;
  }
  const double b2 = b2f;
  if (b2 > r->last_b2) {
    const double v = froehlich_nu(r->a, r->b, b2);
    // The derivative above the table is a forward difference over 0.004 T^2.
    const double v2 = froehlich_nu(r->a, r->b, b2 + 0.004);
    nu = static_cast<float>(v);
    dnu = static_cast<float>((v2 - v) / 0.004);
    // Only nu is held at the floor; dnu keeps the slope of the law.
    if (r->min_nu > nu) nu = static_cast<float>(r->min_nu);
    return;
  }
  if (b2 < r->first_b2 || r->count < 2) {
    nu = static_cast<float>(r->nu.front());
    return;
  }
  k = mc_spline_locate(r->count, r->b2.data(), b2, hint, hint1);
  double value = 0.0, slope = 0.0;
  mc_spline_value_slope(k, r->b2.data(), r->nu.data(), r->y2.data(), b2, value, slope);
  nu = static_cast<float>(value);
  dnu = static_cast<float>(slope);
}

}  // namespace

void mc_nu(int slot, int sub, float b2f, float& nu, float& dnu, float& spare) {
  spare = 0.0f;
  McCurveRecord* r = find_record(slot, sub);
  long k = -1;
  record_nu(r, b2f, nu, dnu, k, r != nullptr ? r->hint : -1, r != nullptr ? r->hint1 : -1);
  // Lookups outside the table keep the previous interval. A k of 0 or more also implies that the
  // record exists.
  if (k >= 0) {
    r->hint = k;
    r->hint1 = k + 1;
  }
  mc_note_above(slot, sub, b2f);
}

void mc_nu_shared(int slot, int sub, float b2, float& nu, float& dnu) {
  const McCurveRecord* r = find_record(slot, sub);
  long k = -1;
  record_nu(r, b2, nu, dnu, k, r != nullptr ? r->hint : -1, r != nullptr ? r->hint1 : -1);
}

bool mc_nu_shared(int slot, int sub, float b2, float& nu, float& dnu, long& interval) {
  const McCurveRecord* r = find_record(slot, sub);
  long k = -1;
  record_nu(r, b2, nu, dnu, k, interval, interval + 1);
  if (k >= 0) interval = k;
  // The result lets a caller that reads in parallel postpone mc_note_above, which writes to the
  // record.
  return above_table(r, b2);
}

void mc_nu_of(const McCurveRecord& r, float b2, float& nu, float& dnu) {
  long k = -1;
  record_nu(&r, b2, nu, dnu, k, r.hint, r.hint1);
}

void mc_note_above(int slot, int sub, float b2f) {
  McCurveRecord* r = find_record(slot, sub);
  const double b2 = b2f;
  if (above_table(r, b2)) r->max_b2_requested = std::max(r->max_b2_requested, b2);
}

const McCurveRecord* mc_spline_record(int slot, int sub) { return find_record(slot, sub); }

void mc_print_max_induct(int slot, float& bmin, float& bmax) {
  const auto& root = store().slots;
  if (root.empty() || slot < 0 || slot >= kMcSlots) {
    std::fputs("MC_PRINT_MAX_INDUCT: no MC\n", stderr);
    std::fflush(stderr);
    return;
  }
  // These start values remain when sub-curve 1 is missing; the error return above leaves both
  // arguments unchanged.
  bmax = -1e12f;
  bmin = 1e12f;
  const auto& subs = root[slot];
  for (std::size_t k = 1; k < subs.size() && subs[k]; ++k) {
    bmax = std::max(bmax, static_cast<float>(subs[k]->last_b));
    bmin = std::min(bmin, static_cast<float>(subs[k]->first_b));
  }
}

void set_fp_exceptions() {
  // Flags raised earlier are cleared before the traps are enabled, so that a stale one cannot
  // trigger them. From then on a division by zero raises a signal instead of giving infinity,
  // which makes the zero tests on divisors here essential.
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_UNDERFLOW | FE_INEXACT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

}  // namespace quelm::model
