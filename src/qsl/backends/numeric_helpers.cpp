/*
 * Supplies small arithmetic helpers, two of which, the clamp and the trapezoid refinement, also
 * write to the numeric block of the shared program state. Integer, step and relative rounding all
 * go through one half-up rule, so they break ties alike. The mean and the integral of a sampled
 * period share one trapezoid sum, while the RMS forms the same sum over squares.
 */
#include "qsl/backends/numeric_helpers.h"

#include <algorithm>
#include <cmath>

#include "base/program_state.h"

namespace quelm::qsl {

namespace {
// The nearer of floor and ceil, the ceiling on a tie.
double round_half_up(double x) {
  double c = std::ceil(x), f = std::floor(x);
  return (c - x <= x - f) ? c : f;
}

NumericHelperState& numeric_state() { return *state().qsl.numeric; }

// Sum of the inner samples plus half of the two end samples.
double trapezoid_sum(std::span<const double> s) {
  double sum = (s.front() + s.back()) / 2.0;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) sum += s[i];
  return sum;
}
}  // namespace

int nearest_int(double x) { return static_cast<int>(round_half_up(x)); }

double nearest_multiple(double a, double step) {
  // Values closer to 0 than half a step give a plain 0. With step 5, 2.4 gives 0, and -7.5 gives
  // the quotient -1.5, a tie that goes up to -1, so the result is -5.
  if (0.5 * step > std::fabs(a)) return 0.0;
  return step * round_half_up(a / step);
}

double round_sig(double a, float p) {
  if (a == 0.0) return 0.0;
  double mag = std::fabs(a);
  // With p = 0.01 and a = 1234, log10(12.34) = 1.09 gives k = 1, the scale 0.1 and the result
  // 1230.
  int k = nearest_int(std::log10(static_cast<double>(p) * mag));
  double scale = std::pow(10.0, -k);
  double r = round_half_up(mag * scale) / scale;
  return a < 0 ? -r : r;
}

double sign_d(double x) { return x < 0 ? -1.0 : 1.0; }

int gcd_i(int a, int b) {
  if (a < b) std::swap(a, b);
  while (b != 0) {
    int r = a % b;
    a = b;
    b = r;
  }
  return a;
}

int lcm_i(int a, int b) {
  // The loop below ends only for positive input. It raises the smaller multiple until both meet: 4
  // and 6 go 8/6, 8/12, 12/12.
  if (a <= 0 || b <= 0) return 0;
  long long ma = a, mb = b;
  while (ma != mb) {
    if (ma < mb) ma += a;
    else mb += b;
  }
  return static_cast<int>(ma);
}

int is_near_int(double x, double tolerance) {
  return (std::fabs(x - std::floor(x)) < tolerance || std::fabs(x - std::ceil(x)) < tolerance) ? 1 : 0;
}

int is_int(double x) { return is_near_int(x, 1e-6); }

int is_even(int i) { return i == 2 * (i / 2) ? 1 : 0; }

double max_d(double a, double b) { return a > b ? a : b; }

double max_abs(double a, double b) { return std::max(std::fabs(a), std::fabs(b)); }

void clamp_d(double& value, double lower, double upper) {
  if (value < lower) {
    value = lower;
    numeric_state().clamp_flag = 1;
  } else if (value > upper) {
    value = upper;
    numeric_state().clamp_flag = 1;
  }
}

int nearest_index(std::span<const double> values, double x) {
  int best = 0;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (std::fabs(values[i] - x) < std::fabs(values[best] - x)) best = static_cast<int>(i);
  return best;
}

int idx2(int i, int j, int ni, int nj) { return j + i * nj; }
// A row holds 2 nj - 1 entries. For nj = 3, j = -2..2 maps to 0..4 in row 0, and row 1 starts at
// 5.
int idx2_sym(int i, int j, int ni, int nj) { return j + nj + i * (2 * nj - 1) - 1; }
int idx3(int i, int j, int k, int ni, int nj, int nk) { return k + nk * (j + i * nj); }

double rms_per(std::span<const double> s, int mode) {
  if (mode != 1 || s.size() < 2) return 0.0;
  double sum = (s.front() * s.front() + s.back() * s.back()) / 2.0;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(s.size() - 1));
}

double mean_per(std::span<const double> s, int mode) {
  if (mode != 1 || s.size() < 2) return 0.0;
  return trapezoid_sum(s) / static_cast<double>(s.size() - 1);
}

double integral_per(std::span<const double> s, double h, int mode) {
  if (mode != 1 || h == 0.0 || s.size() < 2) return 0.0;
  return trapezoid_sum(s) * h;
}

double max_abs_arr(std::span<const double> s) {
  double m = 0.0;
  for (double v : s) m = std::max(m, std::fabs(v));
  return m;
}

double trapzd(const std::function<double(double)>& f, double a, double b, int n) {
  // The sum lives in the shared state between calls, so one integral must finish its stages before
  // another begins. For x squared over 0..1, stage 1 gives 0.5 and stage 2 gives 0.5 * (0.5 +
  // 0.25) = 0.375.
  double& s = numeric_state().trapzd_s;
  if (n <= 1) {
    s = 0.5 * (b - a) * (f(a) + f(b));
    return s;
  }
  // Stage n adds 2^(n-2) midpoints; the cap of 40 keeps the shift within 64 bits.
  long long m = 1LL << std::min(n - 2, 40);
  double del = (b - a) / static_cast<double>(m);
  double sum = 0.0;
  for (long long j = 1; j <= m; ++j) sum += f(a + (static_cast<double>(j) - 0.5) * del);
  s = 0.5 * (s + (b - a) * sum / static_cast<double>(m));
  return s;
}

}  // namespace quelm::qsl
