/*
 * Finds parallel R-L branches whose total impedance matches given values over frequency. A set of
 * n points gives 2n equations for n branches; evaluate solves them and network_error judges the
 * result on all points. fit walks the sets in ascending order until one falls below the tolerance
 * and, unless there are too many, keeps their errors per n, so a later call on the same object
 * with a higher tolerance need not solve them again. fit_ladder_network relies on this. Point
 * numbers in the sets start at 1.
 */
#include "calc/ident/rotor/ladder_network.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <numeric>

#include "base/messages.h"
#include "calc/ident/rotor/rational_fit.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace ladder_network_detail {

// Point sets kept per number of branches; a fit with more sets evaluates them again at
// every tolerance.
constexpr std::int64_t kCacheLimit = std::int64_t{1} << 21;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// j^k for k >= 0.
std::complex<double> j_power(int k) {
  switch (k % 4) {
    case 0: return {1.0, 0.0};
    case 1: return {0.0, 1.0};
    case 2: return {-1.0, 0.0};
    default: return {0.0, -1.0};
  }
}

// |reference - model| / |reference|, infinite for a zero reference part.
double relative_error(double reference, double model) {
  if (reference == 0.0) return kInfinity;
  return std::abs(reference - model) / std::abs(reference);
}

std::vector<int> first_set(int n) {
  std::vector<int> c(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) c[static_cast<std::size_t>(k)] = k + 1;
  return c;
}

}  // namespace ladder_network_detail

using namespace ladder_network_detail;

std::int64_t combination_count(int m, int n) {
  if (n < 1 || n > m) return 0;
  n = std::min(n, m - n);
  // C(m, k + 1) = C(m, k) (m - k) / (k + 1), exact at every step: with g = gcd(C, k + 1),
  // (k + 1) / g divides m - k.
  std::int64_t c = 1;
  // For C(5, 2) c goes 1, 5, 10. A count beyond 64 bits returns the largest value, which fit takes
  // as too many sets to keep.
  for (int k = 0; k < n; ++k) {
    const std::int64_t g = std::gcd(c, static_cast<std::int64_t>(k + 1));
    const std::int64_t factor = (m - k) / ((k + 1) / g);
    if (__builtin_mul_overflow(c / g, factor, &c)) return std::numeric_limits<std::int64_t>::max();
  }
  return c;
}

bool next_combination(std::vector<int>& c, int m) {
  const int n = static_cast<int>(c.size());
  // For m = 5 the set {1, 4, 5} has its last two entries at their limits, so the first is raised
  // and the others follow it: {2, 3, 4}. After the last set c stays unchanged.
  int d = n - 1;
  while (d >= 0 && c[static_cast<std::size_t>(d)] == m - (n - 1 - d)) --d;
  if (d < 0) return false;
  ++c[static_cast<std::size_t>(d)];
  for (int k = d + 1; k < n; ++k)
    c[static_cast<std::size_t>(k)] = c[static_cast<std::size_t>(k - 1)] + 1;
  return true;
}

LadderFit::LadderFit(std::span<const double> frequencies,
                     std::span<const std::complex<double>> z) {
  const std::size_t m =
      std::min({frequencies.size(), z.size(), static_cast<std::size_t>(kLadderMaxPoints)});
  omega_.resize(m);
  z_.assign(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(m));
  y_.resize(m);
  for (std::size_t i = 0; i < m; ++i) {
    omega_[i] = 2.0 * std::numbers::pi * frequencies[i];
    y_[i] = z_[i] == std::complex<double>{} ? std::complex<double>{kInfinity, 0.0} : 1.0 / z_[i];
  }
  cache_.resize(static_cast<std::size_t>(kLadderMaxBranches) + 1);
}

// Returns the largest relative error of Y, Re Z and Im Z over all points, not only those of the
// set. A given real or imaginary part of 0 makes it infinite, so a point at 0 Hz without reactance
// rules out every set.
double LadderFit::network_error(std::span<const LadderBranch> b) const {
  double error = 0.0;
  for (std::size_t i = 0; i < z_.size(); ++i) {
    std::complex<double> y_model{};
    for (const LadderBranch& k : b) y_model += 1.0 / std::complex<double>(k.r, omega_[i] * k.l);
    const std::complex<double> z_model = 1.0 / y_model;
    if (!std::isfinite(std::abs(y_model)) || !std::isfinite(std::abs(z_model))) return kInfinity;
    const double ay = std::abs(y_[i]);
    const double e1 = ay > 0.0 && std::isfinite(ay) ? std::abs(y_[i] - y_model) / ay : kInfinity;
    const double e2 = relative_error(z_[i].real(), z_model.real());
    const double e3 = relative_error(z_[i].imag(), z_model.imag());
    error = std::max({error, e1, e2, e3});
    if (std::isnan(e1) || std::isnan(e2) || std::isnan(e3)) return kInfinity;
  }
  return error;
}

// A false return means that the root search failed, and it ends the walk for this n. A singular
// matrix returns true with an infinite error, so the walk goes on.
bool LadderFit::evaluate(std::span<const int> set, std::vector<LadderBranch>& b,
                         double& error) {
  ++evaluations_;
  const int n = static_cast<int>(set.size());
  const auto size = static_cast<std::size_t>(2 * n);
  // The frequency scaled by the highest of the set, s' = s / w0, keeps the powers of the
  // system below 1; poles and residues scale back by w0.
  double w0 = 0.0;
  for (const int p : set) w0 = std::max(w0, omega_[static_cast<std::size_t>(p - 1)]);
  if (w0 <= 0.0) w0 = 1.0;
  // Z(s) A(s) - B(s) = 1 at every point of the set: rows 1..n the real parts, n+1..2n the
  // imaginary parts; unknowns a_0..a_(n-1), b_1..b_n.
  std::vector<double> a(size * size, 0.0), rhs(size, 0.0);
  for (int r = 0; r < n; ++r) {
    const auto i = static_cast<std::size_t>(set[static_cast<std::size_t>(r)] - 1);
    const double w = omega_[i] / w0;
    const auto re_row = static_cast<std::size_t>(r);
    const auto im_row = static_cast<std::size_t>(n + r);
    double wk = 1.0;
    // A holds the powers 0 to n - 1 and B the powers 1 to n, so Y = A / (1 + B) and the constant
    // of the denominator is fixed at 1. The matrix is stored by columns.
    for (int k = 0; k <= n; ++k) {
      const std::complex<double> s_k = wk * j_power(k);  // (j w)^k
      if (k < n) {
        const std::complex<double> zs = z_[i] * s_k;
        a[re_row + size * static_cast<std::size_t>(k)] = zs.real();
        a[im_row + size * static_cast<std::size_t>(k)] = zs.imag();
      }
      if (k >= 1) {
        const auto col = static_cast<std::size_t>(n + k - 1);
        a[re_row + size * col] = -s_k.real();
        a[im_row + size * col] = -s_k.imag();
      }
      wk *= w;
    }
    rhs[re_row] = 1.0;
  }
  std::vector<double> inverse, x;
  if (invert_matrix(a, 2 * n, inverse) != 0) {
    write_mess(" Singulaere Matrix ");
    b.clear();
    error = kInfinity;  // a singular choice is no fit
    return true;
  }
  matrix_times_vector(inverse, rhs, 2 * n, x);
  std::vector<double> num(x.begin(), x.begin() + n), den(static_cast<std::size_t>(n) + 1, 1.0);
  for (int t = 1; t <= n; ++t)
    den[static_cast<std::size_t>(t)] = x[static_cast<std::size_t>(n + t - 1)];
  std::vector<double> poles, residues;
  if (partial_fractions(n, num, den, kPoleSearchStart / w0, poles, residues) != 0) return false;
  b.resize(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < b.size(); ++k) {
    // A branch has Y = (1 / L) / (s + R / L), so the residue is 1 / L and the pole -R / L: r = 200
    // and p = -50 give L = 0.005 and R = 0.25. Magnitudes keep the elements from being negative,
    // and the error is then taken with these values.
    const double p = poles[k] * w0, r = residues[k] * w0;
    b[k].l = std::abs(1.0 / r);
    b[k].r = std::abs(-p / r);
  }
  error = network_error(b);
  return true;
}

void LadderFit::write_table(int unit, double max_error) const {
  if (unit <= 0) return;
  io::write_fmt(unit, "(A)", "        R_3           L_3S ");
  for (std::size_t k = 0; k < branches_.size(); ++k)
    io::write_fmt(unit, "(I6,2E14.4)", static_cast<int>(k + 1),
                  static_cast<float>(branches_[k].r), static_cast<float>(branches_[k].l));
  io::write_fmt(unit, "(A,F8.3,A)", "max. Fehler =", static_cast<float>(100.0 * max_error), "%");
}

// When no set is accepted, max_error is that of the last set looked at, not the smallest, and
// branches_ keeps the network accepted before.
int LadderFit::fit(double tolerance, int n, double& max_error, int unit) {
  const int m = static_cast<int>(z_.size());
  if (n < 1 || n > kLadderMaxBranches || combination_count(m, n) < 1) return 0;
  Cache& c = cache_[static_cast<std::size_t>(n)];
  if (c.next.empty() && !c.done) {
    c.next = first_set(n);
    c.keep = combination_count(m, n) <= kCacheLimit;
  }
  std::vector<LadderBranch> b;
  double error = 0.0;
  const auto accept = [&](double e) {
    branches_ = b;
    max_error = e;
    write_table(unit, e);
    return 1;
  };
  if (!c.keep) {
    // Too many sets to keep: every call walks them from the start.
    std::vector<int> set = first_set(n);
    do {
      if (!evaluate(set, b, error)) return 0;
      max_error = std::max(error, 0.0);
      if (tolerance > error) return accept(error);
    } while (next_combination(set, m));
    return 0;
  }
  // The sets evaluated before, in their order.
  for (std::size_t k = 0; k < c.choices.size(); ++k) {
    const Choice& ch = c.choices[k];
    if (ch.root_failed) return 0;
    max_error = ch.error;
    if (tolerance > ch.error) {
      std::vector<int> set = first_set(n);
      // Only errors are kept, so set k is reached again by k steps from the first and evaluated
      // once more to get its branches.
      for (std::size_t s = 0; s < k; ++s) next_combination(set, m);
      evaluate(set, b, error);
      return accept(error);
    }
  }
  while (!c.done) {
    const bool ok = evaluate(c.next, b, error);
    // A failed root search is kept too, so a later call stops at the same set.
    c.choices.push_back({ok ? error : kInfinity, !ok});
    if (!ok) {
      c.done = true;
      return 0;
    }
    max_error = error;
    // Moves on before the return, so the next call does not evaluate this set a second time.
    c.done = !next_combination(c.next, m);
    if (tolerance > error) return accept(error);
  }
  return 0;
}

int kettenleiter(std::span<const double> frequencies, std::span<const std::complex<double>> z,
                 double tolerance, int n, double& max_error, int unit) {
  // The branches end with this local object; the caller gets only the result, max_error and the
  // table on the unit.
  LadderFit fit(frequencies, z);
  return fit.fit(tolerance, n, max_error, unit);
}

int fit_ladder_network(LadderFit& fit, int n_max, int unit, double& tolerance,
                       double& max_error) {
  // The tolerance runs 0.015, 0.025 and so on to 0.995. It rises only after every n has failed, so
  // a tight fit counts for more than the number of branches, and at equal tolerance the larger n
  // is tried first. With n_max below 2 nothing is tried and 0 is returned.
  for (int step = 1; step < 100; ++step) {
    tolerance = 0.005 + 0.01 * step;
    for (int n = n_max; n >= 2; --n)
      if (fit.fit(tolerance, n, max_error, unit) == 1) return 1;
  }
  return 0;
}

}  // namespace quelm::calc
