// Apparent inductances of a flux-linkage grid over current amplitude and angle: quotients,
// then the entries of zero current, zero d current and zero q current from splines through
// their neighbours, each with one mirror point on the far side of zero.
#include "calc/ident/dqgrid/calc_ldlq_from_psi_beta.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "calc/ident/dqgrid/calc_ldlq_from_psi.h"
#include "calc/ident/dqgrid/ldlq_zero_spline.h"

namespace quelm::calc {

namespace {

bool ldlq_beta_is_zero(double c) { return std::fabs(c) <= kLdlqZeroCurrent; }

// The spline of a point list with its mirror point in front: the start slope is the negative
// of the slope of the first segment of real points, the end slope that of the last segment.
double ldlq_beta_mirror_front(const LdlqZeroSpline& sp) {
  const int real_segments = sp.size() - 2;
  if (real_segments < 1) return sp.at_zero(0.0, 0.0);
  return sp.at_zero(-sp.slope(1), sp.slope(sp.size() - 2));
}

// The same with the mirror point behind: start slope that of the first segment, end slope the
// negative of the slope of the last segment of real points.
double ldlq_beta_mirror_back(const LdlqZeroSpline& sp) {
  const int real_segments = sp.size() - 2;
  if (real_segments < 1) return sp.at_zero(0.0, 0.0);
  return sp.at_zero(sp.slope(0), -sp.slope(sp.size() - 3));
}

}  // namespace

void calc_ldlq_from_psi_beta(int n_c, std::span<const float> currents, int n_b,
                             std::span<const float> beta, std::span<const float> psi_d,
                             std::span<const float> psi_q, std::span<float> l_d,
                             std::span<float> l_q) {
  n_c = std::clamp(n_c, 0, std::min<int>(kLdlqMaxAxis, static_cast<int>(currents.size())));
  n_b = std::clamp(n_b, 0, std::min<int>(kLdlqMaxAxis, static_cast<int>(beta.size())));
  const std::size_t cells = static_cast<std::size_t>(n_c) * static_cast<std::size_t>(n_b);
  if (n_c < 2 || n_b < 2 || psi_d.size() < cells || psi_q.size() < cells ||
      l_d.size() < cells || l_q.size() < cells)
    return;
  auto at = [n_c](int i, int j) {  // 1-based row and column
    return static_cast<std::size_t>(i - 1) +
           static_cast<std::size_t>(n_c) * static_cast<std::size_t>(j - 1);
  };
  auto rad = [&](int j) {
    return static_cast<double>(beta[static_cast<std::size_t>(j - 1)]) / 180.0 * kPiD;
  };
  auto cur = [&](int i) { return static_cast<double>(currents[static_cast<std::size_t>(i - 1)]); };
  auto id = [&](int i, int j) { return cur(i) * std::sin(rad(j)); };
  auto iq = [&](int i, int j) { return cur(i) * std::cos(rad(j)); };
  auto ld = [&](int i, int j) { return static_cast<double>(l_d[at(i, j)]); };
  auto lq = [&](int i, int j) { return static_cast<double>(l_q[at(i, j)]); };

  // The column of zero q current (beta -90 degrees): judged by the angle, so that a large
  // current times the rounding rest of cos(-90) does not make it a quotient.
  int zq = 0;
  for (int j = 1; j <= n_b && zq == 0; ++j)
    if (ldlq_beta_is_zero(std::cos(rad(j)))) zq = j;

  std::fill(l_d.begin(), l_d.begin() + static_cast<std::ptrdiff_t>(cells), 0.0f);
  std::fill(l_q.begin(), l_q.begin() + static_cast<std::ptrdiff_t>(cells), 0.0f);

  // 1. Quotients of the loaded rows; psi_0 of a row is its psi_d in column 1.
  for (int i = 2; i <= n_c; ++i)
    for (int j = 1; j <= n_b; ++j) {
      const double q = iq(i, j), d = id(i, j);
      if (j != zq && !ldlq_beta_is_zero(q))
        l_q[at(i, j)] = static_cast<float>(psi_q[at(i, j)] / q);
      if (j != 1 && !ldlq_beta_is_zero(d))
        l_d[at(i, j)] = static_cast<float>((psi_d[at(i, j)] - psi_d[at(i, 1)]) / d);
    }

  // 2. Lq in the column of zero q current, over the angles towards beta(1).
  if (zq > 1) {
    const int m = zq - 1;
    for (int i = 2; i <= n_c; ++i) {
      LdlqZeroSpline sp;
      sp.add(-iq(i, m), lq(i, m));
      for (int j = m; j >= 1; --j) sp.add(iq(i, j), lq(i, j));
      l_q[at(i, zq)] = static_cast<float>(ldlq_beta_mirror_front(sp));
    }
  }
  // 3. Row 1 of Lq over the currents of its column.
  for (int j = 1; j <= n_b; ++j) {
    if (j == zq) continue;
    LdlqZeroSpline sp;
    sp.add(-iq(2, j), lq(2, j));
    for (int i = 2; i <= n_c; ++i) sp.add(iq(i, j), lq(i, j));
    l_q[at(1, j)] = static_cast<float>(ldlq_beta_mirror_front(sp));
  }
  // 4. The corner of row 1 and the zero q column: the row at unit current.
  if (zq > 1) {
    const int m = zq - 1;
    LdlqZeroSpline sp;
    sp.add(-std::cos(rad(m)), lq(1, m));
    for (int j = m; j >= 1; --j) sp.add(std::cos(rad(j)), lq(1, j));
    l_q[at(1, zq)] = static_cast<float>(ldlq_beta_mirror_front(sp));
  }
  // 5. Column 1 of Ld (zero d current) over the angles.
  for (int i = 2; i <= n_c; ++i) {
    LdlqZeroSpline sp;
    for (int j = n_b; j >= 2; --j) sp.add(id(i, j), ld(i, j));
    sp.add(-id(i, 2), ld(i, 2));
    l_d[at(i, 1)] = static_cast<float>(ldlq_beta_mirror_back(sp));
  }
  // 6. Row 1 of Ld over the currents of its column.
  for (int j = 2; j <= n_b; ++j) {
    LdlqZeroSpline sp;
    for (int i = n_c; i >= 2; --i) sp.add(id(i, j), ld(i, j));
    sp.add(-id(2, j), ld(2, j));
    l_d[at(1, j)] = static_cast<float>(ldlq_beta_mirror_back(sp));
  }
  // 7. The corner Ld(1, 1): row 1 at unit current.
  LdlqZeroSpline sp;
  for (int j = n_b; j >= 2; --j) sp.add(std::sin(rad(j)), ld(1, j));
  sp.add(-std::sin(rad(2)), ld(1, 2));
  l_d[at(1, 1)] = static_cast<float>(ldlq_beta_mirror_back(sp));
}

}  // namespace quelm::calc
