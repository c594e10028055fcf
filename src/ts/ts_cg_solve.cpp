/*
 * Solves the symmetric system by conjugate gradients on a diagonally scaled copy, so the store's
 * values stay unchanged. The start residual is formed with the unscaled matrix; then matrix
 * entries, residual and start vector are scaled together. The loop works on the scaled unknown y,
 * and x is written back only at the end.
 */
#include "ts/ts_cg_solve.h"

#include <cmath>
#include <vector>

namespace quelm::ts {

int ts_cg_solve(const TsSysStore& st, TsSysValues v, std::span<double> x,
                std::span<const double> b, int n, int iter_max, float tol, bool cold,
                TsCgReport& report) {
  if (n < 1) return 0;
  const std::vector<double>& a = st.values(v);
  // Off-diagonal entries of the first n unknowns as (column, row, value), in column order.
  struct Entry {
    int c, r;
    double value;
  };
  std::vector<Entry> entries;
  for (int c = 1; c <= n; ++c) {
    for (int k = st.next(c); k != 0; k = st.next(k)) {
      const int r = st.row(k);
      // One triangle is enough: each kept entry is applied twice, once for its row and once for
      // its column.
      if (r > c && r <= n) entries.push_back({c, r, a[ts_at(k)]});
    }
  }
  std::vector<double> r(ts_at(n)), y(ts_at(n), 0.0), d(ts_at(n)), p(ts_at(n)), q(ts_at(n)), sd(ts_at(n));
  double beta0 = 0.0;
  for (int i = 0; i < n; ++i) {
    r[ts_at(i)] = b[ts_at(i)];
    beta0 += b[ts_at(i)] * b[ts_at(i)];
  }
  if (!cold) {
    for (int i = 0; i < n; ++i) {
      y[ts_at(i)] = x[ts_at(i)];
      r[ts_at(i)] -= a[ts_at(i + 1)] * x[ts_at(i)];
    }
    for (const Entry& e : entries) {
      r[ts_at(e.r - 1)] -= e.value * x[ts_at(e.c - 1)];
      r[ts_at(e.c - 1)] -= e.value * x[ts_at(e.r - 1)];
    }
  }
  if (beta0 == 0.0) {
    for (int i = 0; i < n; ++i) x[ts_at(i)] = 0.0;
    return 0;
  }
  double u = 0.0;
  // The residual is measured against the right-hand side in the same scaling, so that the
  // tolerance does not depend on the size of the matrix entries.
  double beta_scaled = 0.0;
  for (int i = 0; i < n; ++i) {
    const double aii = a[ts_at(i + 1)];
    // This makes the scaled diagonal the sign of aii: for aii = -4, d = -0.5 and d * d * aii = -1,
    // which sd holds. A zero diagonal keeps d = 1 and sd = 0.
    d[ts_at(i)] = aii != 0.0 ? std::sqrt(std::fabs(aii)) / aii : 1.0;
    beta_scaled += d[ts_at(i)] * d[ts_at(i)] * b[ts_at(i)] * b[ts_at(i)];
    y[ts_at(i)] /= d[ts_at(i)];
    r[ts_at(i)] *= d[ts_at(i)];
    p[ts_at(i)] = r[ts_at(i)];
    u += r[ts_at(i)] * r[ts_at(i)];
    sd[ts_at(i)] = aii > 0.0 ? 1.0 : (aii < 0.0 ? -1.0 : 0.0);
  }
  for (Entry& e : entries) e.value *= d[ts_at(e.c - 1)] * d[ts_at(e.r - 1)];
  report.u0 = static_cast<float>(u);
  beta0 = beta_scaled > 0.0 ? beta_scaled : beta0;
  double rel = std::sqrt(std::fabs(u / beta0));
  report.res0 = static_cast<float>(rel);
  int k = 0;
  // A start that already meets the tolerance skips the loop and reports 0 iterations.
  if (iter_max >= 1 && static_cast<float>(rel) > tol) {
    k = 1;
    double beta = 0.0;
    for (;;) {
      for (int i = 0; i < n; ++i) p[ts_at(i)] = r[ts_at(i)] + beta * p[ts_at(i)];
      for (int i = 0; i < n; ++i) q[ts_at(i)] = sd[ts_at(i)] * p[ts_at(i)];
      for (const Entry& e : entries) {
        q[ts_at(e.r - 1)] += e.value * p[ts_at(e.c - 1)];
        q[ts_at(e.c - 1)] += e.value * p[ts_at(e.r - 1)];
      }
      double pap = 0.0;
      for (int i = 0; i < n; ++i) pap += p[ts_at(i)] * q[ts_at(i)];
      // Only a vanishing denominator stops the solve; a negative one is accepted, as negative
      // diagonals can produce it. By now u0 and res0 are already set in the report.
      if (std::fabs(pap) <= 1e-100) return kTsCgBreakdown;
      const double alpha = u / pap;
      double t = 0.0;
      for (int i = 0; i < n; ++i) {
        y[ts_at(i)] += alpha * p[ts_at(i)];
        r[ts_at(i)] -= alpha * q[ts_at(i)];
        t += r[ts_at(i)] * r[ts_at(i)];
      }
      rel = std::sqrt(std::fabs(t / beta0));
      // k counts finished steps, so iter_max = 1 ends after one with k = 1. Hitting the limit also
      // returns 0; the caller can tell it from convergence only by report.res.
      if (k + 1 > iter_max || static_cast<float>(rel) <= tol) break;
      beta = t / u;
      u = t;
      ++k;
    }
  }
  // Undoes the scaling, since y was x divided by d.
  for (int i = 0; i < n; ++i) x[ts_at(i)] = d[ts_at(i)] * y[ts_at(i)];
  report.iterations = k;
  report.res = static_cast<float>(rel);
  return 0;
}

}  // namespace quelm::ts
