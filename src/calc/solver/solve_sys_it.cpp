/*
 * Solves a symmetric system by preconditioned conjugate gradients. Nonzero diagonals are first
 * scaled to 1 or -1, the scaled off-diagonals are copied to S, and the store is then overwritten
 * with the incomplete factors. Each iteration multiplies with S and preconditions with the store,
 * and the result is unscaled into rhs at the end. The store must therefore be filled anew before
 * another solve. Equations count from 1 and rhs from 0, hence the shifted index.
 */
#include "calc/solver/solve_sys_it.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/solver/sparse_state.h"

namespace quelm::calc {

namespace {

// Largest slot number that may receive incomplete-factorisation fill-in.
constexpr int kFillInSlots = 100;
// Compared with a squared norm, so it corresponds to a scaled right-hand side of length 1e10.
constexpr double kRhsLimit = 1e20;

double sign_of(double v) { return v < 0.0 ? -1.0 : 1.0; }

// z := M^-1 z with the incomplete factors in `a`; returns rho = z . r.
double precondition(const SysStoreIt& st, int n, std::vector<double>& z,
                    const std::vector<double>& r) {
  const auto& a = st.values;
  // Forward sweep. The factorisation leaves reciprocal pivots on the diagonal and negated factors
  // beside it, so this sweep and the backward one only add and multiply.
  for (int i = 1; i <= n - 1; ++i) {
    const double t = z[i];
    if (t != 0.0) {
      for (int k = st.link[i]; k != 0; k = st.link[k]) z[st.col[k]] += t * a[k];
    }
    z[i] = t * a[i];
  }
  z[n] = z[n] * a[n];
  double rho = z[n] * r[n];
  // The backward sweep finishes z[i] in descending order, so rho can be summed on the way without
  // another loop.
  for (int i = n - 1; i >= 1; --i) {
    double t = z[i];
    for (int k = st.link[i]; k != 0; k = st.link[k]) {
      const double zc = z[st.col[k]];
      if (zc != 0.0) t += zc * a[k];
    }
    z[i] = t;
    rho += t * r[i];
  }
  return rho;
}

}  // namespace

Status solve_sys_it(SysStoreIt& store, std::span<double> rhs, int n, int& iters, int maxit,
                  float& relres, float tol, float& rnorm0, int& next_free,
                  int npd) {
  int status = 0;
  if (n < 1) {
    rnorm0 = 0.0f;
    status = kCgNoRhs;
    return status;
  }
  CgWork& w = state().calc.sparse->cg;
  const std::size_t vsize = static_cast<std::size_t>(n) + 1;
  for (auto* v : {&w.x, &w.p, &w.q, &w.r, &w.z}) v->assign(vsize, 0.0);
  // Slots from here on are fill-in, which the matrix products must leave out.
  const int entry_next_free = next_free;
  // S has two uses: entries 1..n hold the scale factors and the slots behind them the scaled
  // off-diagonals, so no off-diagonal may sit in a slot up to n.
  w.s.assign(static_cast<std::size_t>(std::max(entry_next_free, n + 1)) + 1, 0.0);
  std::vector<char> zero_diag(vsize, 0);
  auto& a = store.values;
  auto& x = w.x;
  auto& p = w.p;
  auto& q = w.q;
  auto& r = w.r;
  auto& z = w.z;
  auto& s = w.s;

  // Diagonal scaling.
  double nu0 = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double d = a[i];
    double sigma = 1.0;
    double si = 1.0;
    const bool positive_part = i <= npd;
    if ((d > 0.0 || npd < n) && !(positive_part && d < 0.0)) {
      if (!positive_part) {
        if (d != 0.0) {
          sigma = sign_of(d);
          // The factor carries the sign of the diagonal: -4 gives si = -0.5 and a scaled diagonal
          // of -1, while 4 gives 0.5 and 1.
          si = sigma / std::sqrt(std::fabs(d));
        } else {
          // The preconditioner sees 1 for this diagonal, but the flag makes the matrix product use
          // its true value 0.
          zero_diag[i] = 1;
        }
      } else if (d != 0.0) {
        si = 1.0 / std::sqrt(d);
      }
    } else {
      // A non-positive diagonal among equations that must be positive: taken as 1 and counted.
      status -= 1;
      a[i] = 1.0;
      if (std::abs(status) >= n) return status;
    }
    a[i] = sigma;
    s[i] = si;
    r[i] = z[i] = si * rhs[i - 1];
    nu0 += r[i] * r[i];
  }

  if (nu0 > kRhsLimit) {
    // Beyond what the solver can scale: a failure, never the right-hand side as solution.
    rnorm0 = static_cast<float>(std::fmin(nu0, static_cast<double>(FLT_MAX)));
    for (int i = 1; i <= n; ++i) rhs[i - 1] = 0.0;
    iters = 0;
    relres = 1e10f;
    write_mess(kCgRhsTooLarge);
    return {kCgBreakdown, kCgRhsTooLarge};
  }
  rnorm0 = static_cast<float>(nu0);
  if (rnorm0 <= 1e-29f) {
    status = kCgNoRhs;
    return status;
  }

  // Off-diagonal scaling; S keeps the scaled matrix for the products.
  for (int i = 1; i <= n; ++i) {
    for (int k = store.link[i]; k != 0; k = store.link[k]) {
      a[k] = a[k] * s[i] * s[store.col[k]];
      s[k] = a[k];
    }
  }

  // Incomplete LDLT factorisation in the stored pattern.
  for (int i = 1; i <= n - 1; ++i) {
    // A zero pivot gets a large finite reciprocal, so the elimination can go on without dividing
    // by zero.
    const double delta = a[i] != 0.0 ? 1.0 / a[i] : 1e10;
    a[i] = delta;
    for (int k = store.link[i]; k != 0; k = store.link[k]) {
      const int j = store.col[k];
      const double ak = a[k];
      for (int m = store.link[i]; m != 0; m = store.link[m]) {
        const int l = store.col[m];
        // Eliminating row i changes entry (j, l) by -a(i,j) * a(i,l) / pivot. With 0.5, 0.2 and a
        // pivot of 1 this is -0.1.
        const double v = a[m] * (-(delta * ak));
        int last = j;
        int found = 0;
        // The walk starts at slot j itself, so the diagonal takes its update when col[j] names j.
        for (int c = j; c != 0; c = store.link[c]) {
          if (store.col[c] == l) {
            found = c;
            break;
          }
          last = c;
        }
        if (found != 0) {
          a[found] += v;
        } else if (l > j && next_free <= kFillInSlots) {
          const int slot = next_free;
          store.reserve_slot(slot);
          store.link[last] = slot;
          store.col[slot] = l;
          store.link[slot] = 0;
          a[slot] = v;
          next_free = slot + 1;
        }
      }
    }
    // Left until the row's updates are done, since they need the entries not yet multiplied by
    // delta.
    for (int k = store.link[i]; k != 0; k = store.link[k]) a[k] = -(a[k] * delta);
  }
  a[n] = a[n] != 0.0 ? 1.0 / a[n] : 1e10;

  double rho = precondition(store, n, z, r);

  int it = 1;
  double res = 1e10;
  if (maxit > 0 && tol < 1e10f) {
    double beta = 0.0;
    for (;;) {
      safe_point();
      for (int i = 1; i <= n; ++i) p[i] = z[i] + beta * p[i];
      for (int i = 1; i <= n; ++i) {
        if (i <= npd) {
          q[i] = p[i];
        } else {
          // The diagonal slots now hold reciprocal pivots, so the scaled diagonal is recovered
          // from the sign of the scale factor.
          q[i] = zero_diag[i] != 0 ? 0.0 : sign_of(s[i]) * p[i];
        }
      }
      for (int i = 1; i <= n - 1; ++i) {
        for (int k = store.link[i]; k != 0; k = store.link[k]) {
          if (k >= entry_next_free) continue;  // fill-in counts as zero
          const int j = store.col[k];
          // Each off-diagonal is stored once and serves both (i, j) and (j, i).
          q[j] += s[k] * p[i];
          q[i] += s[k] * p[j];
        }
      }
      double pi = 0.0;
      for (int i = 1; i <= n; ++i) pi += p[i] * q[i];
      if (std::fabs(pi) <= 1e-100) {
        status = kCgBreakdown;
        break;
      }
      const double alpha = rho / pi;
      double eps = 0.0;
      for (int i = 1; i <= n; ++i) {
        r[i] -= alpha * q[i];
        x[i] += alpha * p[i];
        // Preconditioning works in place, so z starts as a copy and r survives for the next step.
        z[i] = r[i];
        eps += r[i] * r[i];
      }
      res = std::sqrt(std::fabs(eps / nu0));
      // Leaving before the counter rises makes convergence in the third iteration report 2.
      if (res < tol) break;
      const double rho_new = precondition(store, n, z, r);
      ++it;
      beta = rho != 0.0 ? rho_new / rho : 0.0;
      if (it > maxit || res <= tol) break;
      rho = rho_new;
    }
  }
  // The iteration solved for the unknowns divided by their scale factors, so multiplying by S
  // gives the solution of the unscaled system.
  for (int i = 1; i <= n; ++i) rhs[i - 1] = x[i] * s[i];
  iters = it - 1;
  relres = static_cast<float>(res);
  return status;
}

}  // namespace quelm::calc
