/*
 * Integrates matrices for fields with one unknown per node, reusing the Jacobian routine of the
 * mechanical elements. The mass-type integral has one template body, instantiated for float and
 * for double storage. The potential integral builds a lower triangle and a source vector, with
 * separate plane and r-z formulas. In both, contributions are rounded to single precision before
 * they are added, even where the sums are double. They differ on a bad determinant: the mass sum
 * skips the point and goes on, the potential integral returns at once.
 */
#include "calc/fe/scalar_integrators.h"

#include "base/control_state.h"

namespace quelm::calc {

namespace {

// Adds each point's single-precision term h Ni Nj to the entries of `cm`.
template <class Matrix>
int scalar_mass_sum(int n, const float* x, const float* y, float c, const GaussRule& rule,
                ShapeSet field, ShapeSet geo, Matrix& cm, bool radius_weight) {
  // Clears the whole array, not just the n x n block, so entries beyond n read as zero.
  cm.fill(0);
  int status = 0;
  std::array<float, kScalarDim> nv{};
  for (int g = 0; g < rule.npts; ++g) {
    Jacobian jac;
    if (feldel_me(n, x, y, rule.xi[g], rule.eta[g], geo, jac) != 0) {
      status = 1;
      continue;
    }
    double rw = 1.0;
    if (radius_weight) {
      rw = 0.0;
      for (int i = 0; i < n; ++i) rw += x[i] * geo.val(i + 1, rule.xi[g], rule.eta[g]);
    }
    // The factors are multiplied in double and rounded once; from here on the term is single
    // precision whatever type `cm` holds.
    const auto h = static_cast<float>(rule.w[g] * jac.det * c * rw);
    for (int i = 0; i < n; ++i)
      nv[static_cast<std::size_t>(i)] = static_cast<float>(field.val(i + 1, rule.xi[g], rule.eta[g]));
    // Both triangles are filled directly. The product of the two shape values is bracketed, so (i,
    // j) and (j, i) receive the same term and the matrix stays symmetric.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        cm[static_cast<std::size_t>(scalar_idx(i, j))] +=
            h * (nv[static_cast<std::size_t>(i)] * nv[static_cast<std::size_t>(j)]);
  }
  return status;
}

}  // namespace

int ele_scalar_mass_integ(int n, const float* x, const float* y, float c, const GaussRule& rule,
                          ShapeSet field, ShapeSet geo, ScalarMatrix& cm, bool radius_weight) {
  return scalar_mass_sum(n, x, y, c, rule, field, geo, cm, radius_weight);
}

int ele_scalar_mass_integ_dbl(int n, const float* x, const float* y, float c,
                              const GaussRule& rule, ShapeSet field, ShapeSet geo,
                              ScalarMatrixD& cm, bool radius_weight) {
  return scalar_mass_sum(n, x, y, c, rule, field, geo, cm, radius_weight);
}

int ele_potential_integ(int n, int nr, const float* x, const float* y, double mx, double my,
                        double s, int flag, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                        int coord_system, ScalarMatrixD& a, double* b) {
  // Entries above the diagonal keep what the caller had there, so they must not be read as part of
  // the result.
  for (int i = 0; i < n; ++i) {
    b[i] = 0.0;
    for (int j = 0; j <= i; ++j) a[static_cast<std::size_t>(scalar_idx(i, j))] = 0.0;
  }
  std::array<double, kScalarDim> nv{}, dx{}, dy{};
  for (int g = 0; g < rule.npts; ++g) {
    const double xi = rule.xi[g], eta = rule.eta[g];
    double r = 0.0;
    for (int i = 0; i < nr; ++i) {
      r += x[i] * geo.val(i + 1, xi, eta);
      // Keeps r from being zero where the r-z terms divide by it. The test runs after each node,
      // so a first node on the axis already triggers it: x = 0, 2, 2 with weights of 1/3 gives
      // 1e-5 + 4/3.
      if (r == 0.0) r = 1e-5;
    }
    Jacobian jac;
    // `a` and `b` then hold the partial sums of the earlier points.
    if (feldel_me(nr, x, y, xi, eta, geo, jac) != 0) return 1;
    for (int i = 0; i < n; ++i) {
      const auto u = static_cast<std::size_t>(i);
      const double dxi = field.dxi(i + 1, xi, eta), deta = field.deta(i + 1, xi, eta);
      nv[u] = field.val(i + 1, xi, eta);
      dx[u] = jac.i11 * dxi + jac.i12 * deta;
      dy[u] = jac.i21 * dxi + jac.i22 * deta;
    }
    const double h = rule.w[g] * jac.det;
    const bool plane = coord_system == kCoordCartesian || coord_system == kCoordPolar;
    // Placed after the Jacobian call, so an unknown coordinate system still reports a bad
    // determinant, while `a` and `b` stay zero.
    if (!plane && coord_system != kCoordRz) continue;
    for (int i = 0; i < n; ++i) {
      const auto u = static_cast<std::size_t>(i);
      float term = 0.0f;
      if (plane) {
        term = static_cast<float>(h * s * nv[u]);
        if (flag != 0) term += static_cast<float>(h * (mx * dy[u] - my * dx[u]));
      } else {
        term = static_cast<float>(-h * r * s * nv[u]);
        if (flag != 0) term += static_cast<float>(h * r * (my * (dx[u] + nv[u] / r) - mx * dy[u]));
      }
      b[i] += term;
      for (int j = 0; j <= i; ++j) {
        const auto v = static_cast<std::size_t>(j);
        const double grad = dx[u] * dx[v] + dy[u] * dy[v];
        // The r-z form is (1/r) grad(r Ni) . grad(r Nj) multiplied out: the radial derivative of r
        // Ni is Ni + r dNi/dr, which yields the Ni Nj / r term, the two mixed terms and r times
        // the plain gradient product.
        const double t = plane ? h * grad
                               : h * (nv[u] * nv[v] / r + nv[u] * dx[v] + nv[v] * dx[u] + r * grad);
        a[static_cast<std::size_t>(scalar_idx(i, j))] += static_cast<float>(t);
      }
    }
  }
  return 0;
}

int ele_potential_integ(int n, int nr, const float* x, const float* y, double mx, double my,
                        double s, int flag, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                        ScalarMatrixD& a, double* b) {
  // The coordinate system is read from the shared control state at each call.
  return ele_potential_integ(n, nr, x, y, mx, my, s, flag, rule, field, geo,
                             control().coord_system, a, b);
}

}  // namespace quelm::calc
