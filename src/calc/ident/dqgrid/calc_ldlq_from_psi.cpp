// Apparent inductances of a flux-linkage grid over two current axes: quotients, then the zero
// entries of each line from a spline through the line's other points.
#include "calc/ident/dqgrid/calc_ldlq_from_psi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "calc/ident/dqgrid/ldlq_zero_spline.h"

namespace quelm::calc {

namespace {

bool ldlq_psi_is_zero(float c) { return std::fabs(c) <= kLdlqZeroCurrent; }

// The first zero current of an axis (0-based), -1 when there is none.
int ldlq_psi_zero_entry(std::span<const float> axis, int n) {
  for (int i = 0; i < n; ++i)
    if (ldlq_psi_is_zero(axis[static_cast<std::size_t>(i)])) return i;
  return -1;
}

// The slope between the points (x1, y1) and (x2, y2).
double ldlq_psi_slope(double x1, double y1, double x2, double y2) {
  return x2 != x1 ? (y2 - y1) / (x2 - x1) : 0.0;
}

// The zero entry z (0-based) of one axis-1 line from the other entries. `c` are the axis-1
// currents, `v(i)` the line's inductance at entry i.
template <class Value>
double ldlq_psi_fill_axis1(std::span<const float> c, int m, int z, Value v) {
  LdlqZeroSpline sp;
  const int zz = z + 1;  // 1-based position of the zero entry
  auto at = [&](int i) { return static_cast<double>(c[static_cast<std::size_t>(i)]); };
  if (zz <= 2) {
    // Near the start: every entry but z, the mirror of the second entry in front when z is the
    // first; start slope from the two entries after z.
    if (zz == 1 && m >= 2) sp.add(-at(1), v(1));
    for (int i = 0; i < m; ++i)
      if (i != z) sp.add(at(i), v(i));
    const double s1 = z + 2 < m ? ldlq_psi_slope(at(z + 1), v(z + 1), at(z + 2), v(z + 2))
                                : sp.slope(0);
    return sp.at_zero(s1, sp.slope(sp.size() - 2));
  }
  if (zz <= m - 3) {
    // Inside: every entry but z; start slope from the two currents just below zero.
    for (int i = 0; i < m; ++i)
      if (i != z) sp.add(at(i), v(i));
    const double s1 = ldlq_psi_slope(at(z - 2), v(z - 2), at(z - 1), v(z - 1));
    return sp.at_zero(s1, sp.slope(sp.size() - 2));
  }
  // Near the end: the entries below zero and one point above it (the next entry, or the mirror
  // of the entry before the last when z is the last); end slope 0.
  for (int i = 0; i < z; ++i) sp.add(at(i), v(i));
  if (z + 1 < m)
    sp.add(at(z + 1), v(z + 1));
  else
    sp.add(-at(m - 2), v(m - 2));
  return sp.at_zero(sp.slope(0), 0.0);
}

}  // namespace

void calc_ldlq_from_psi(int m, std::span<const float> a, int n, std::span<const float> b,
                        std::span<const float> pa, std::span<const float> pb, std::span<float> la,
                        std::span<float> lb, float psi_noload) {
  m = std::clamp(m, 0, std::min<int>(kLdlqMaxAxis, static_cast<int>(a.size())));
  n = std::clamp(n, 0, std::min<int>(kLdlqMaxAxis, static_cast<int>(b.size())));
  const std::size_t cells = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
  if (cells == 0 || pa.size() < cells || pb.size() < cells || la.size() < cells ||
      lb.size() < cells)
    return;
  auto idx = [m](int i, int k) {
    return static_cast<std::size_t>(i) + static_cast<std::size_t>(m) * static_cast<std::size_t>(k);
  };

  // Axis 1: LA = PA / a, the zero entry of each line from its spline.
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < m; ++i) {
      const float ai = a[static_cast<std::size_t>(i)];
      la[idx(i, k)] = ldlq_psi_is_zero(ai) ? 0.0f : pa[idx(i, k)] / ai;
    }
  const int z = ldlq_psi_zero_entry(a, m);
  if (z >= 0)
    for (int k = 0; k < n; ++k)
      la[idx(z, k)] = static_cast<float>(ldlq_psi_fill_axis1(
          a, m, z, [&](int i) { return static_cast<double>(la[idx(i, k)]); }));

  // Axis 2: psi_0 per axis-1 line from the zero entry of axis 2: each line's own value when all
  // are positive, else the smallest for every line; the no-load value without a zero entry.
  const int z2 = ldlq_psi_zero_entry(b, n);
  std::array<double, kLdlqMaxAxis> psi0{};
  if (z2 >= 0) {
    double w0 = pb[idx(0, z2)];
    for (int i = 1; i < m; ++i) w0 = std::min<double>(w0, pb[idx(i, z2)]);
    for (int i = 0; i < m; ++i)
      psi0[static_cast<std::size_t>(i)] = w0 > 0.0 ? static_cast<double>(pb[idx(i, z2)]) : w0;
  } else {
    psi0.fill(psi_noload);
  }
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < n; ++k) {
      const float bk = b[static_cast<std::size_t>(k)];
      lb[idx(i, k)] = ldlq_psi_is_zero(bk)
                          ? 0.0f
                          : static_cast<float>((pb[idx(i, k)] - psi0[static_cast<std::size_t>(i)]) /
                                               static_cast<double>(bk));
    }
  if (z2 < 0) return;
  auto bx = [&](int k) { return static_cast<double>(b[static_cast<std::size_t>(k)]); };
  for (int i = 0; i < m; ++i) {
    auto v = [&](int k) { return static_cast<double>(lb[idx(i, k)]); };
    LdlqZeroSpline sp;
    double s1 = 0.0, sn = 0.0;
    if (z2 > 0) {
      // The currents below zero and the mirror of the last of them behind.
      for (int k = 0; k < z2; ++k) sp.add(bx(k), v(k));
      sp.add(-bx(z2 - 1), v(z2 - 1));
      if (z2 >= 2) {
        s1 = sp.slope(0);
        sn = -sp.slope(z2 - 2);
      }
    } else {
      // The mirror of the second current in front, then the currents above zero.
      if (n < 2) continue;
      sp.add(-bx(1), v(1));
      for (int k = 1; k < n; ++k) sp.add(bx(k), v(k));
      s1 = n >= 3 ? -ldlq_psi_slope(bx(1), v(1), bx(2), v(2)) : 0.0;
      sn = n >= 3 ? sp.slope(sp.size() - 2) : 0.0;
    }
    lb[idx(i, z2)] = static_cast<float>(sp.at_zero(s1, sn));
  }
}

}  // namespace quelm::calc
