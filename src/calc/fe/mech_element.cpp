/*
 * Turns node coordinates, shape functions and elastic constants into the stiffness matrix or the
 * mean stress of one plane-stress element. Both integrators run the same chain at each Gauss
 * point: the Jacobian from the geometry set, then B from the field set through the inverse
 * Jacobian, then the strain or the product B^T D B. D does not vary over the element, so it is
 * built once per call. A bad determinant does not stop the loop; it is remembered in the returned
 * status, which callers have to test before using the result.
 */
#include "calc/fe/mech_element.h"

#include "base/messages.h"

namespace quelm::calc {

namespace {

double mech_b_at(const StrainDisplMatrix& b, int row, int col) {
  return b[static_cast<std::size_t>(col * 3 + row)];
}

// D is symmetric, so swapping row and column here would go unnoticed; the same swap in B would
// not.
double mech_d_at(const MaterialMatrix& d, int row, int col) {
  return d[static_cast<std::size_t>(col * 3 + row)];
}

// The strain B u at one point for nodal displacements (ux, uy).
StressVector mech_strain_at(int n, const StrainDisplMatrix& b, const double* ux, const double* uy) {
  StressVector eps{};
  for (int r = 0; r < 3; ++r) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += mech_b_at(b, r, 2 * i) * ux[i] + mech_b_at(b, r, 2 * i + 1) * uy[i];
    eps[static_cast<std::size_t>(r)] = s;
  }
  return eps;
}

}  // namespace

// Sums the derivatives of x and y over the nodes and inverts the 2 x 2 result. The outputs are
// written after the check, so a caller that goes on after a failure still holds the values it
// passed in.
int feldel_me(int n, const float* x, const float* y, double xi, double eta, ShapeSet geo,
              Jacobian& jac) {
  double j11 = 0.0, j21 = 0.0, j12 = 0.0, j22 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double dxi = geo.dxi(i + 1, xi, eta);
    const double deta = geo.deta(i + 1, xi, eta);
    j11 += dxi * x[i];
    j21 += deta * x[i];
    j12 += dxi * y[i];
    j22 += deta * y[i];
  }
  const double det = j11 * j22 - j21 * j12;
  // Written as a negated comparison so that a NaN determinant, for instance from NaN coordinates,
  // is rejected as well; `det <= 0.0` would let it through.
  if (n <= 0 || !(det > 0.0)) {
    write_mess(kFeldelMessage);
    return 1;
  }
  jac.j11 = j11;
  jac.j21 = j21;
  jac.j12 = j12;
  jac.j22 = j22;
  jac.det = det;
  // The rows of J are the local directions, so dN/dx = i11 dN/dxi + i12 dN/deta. The off-diagonal
  // terms change sign but keep their places.
  jac.i11 = j22 / det;
  jac.i21 = -j21 / det;
  jac.i12 = -j12 / det;
  jac.i22 = j11 / det;
  return 0;
}

// With e = 3 and nu = 0.5, f = 3 / 0.75 = 4, the coupling terms are 2 and the shear term is 4 *
// 0.5 * 0.5 = 1. nu must not be 1 or -1, where the divisor is zero.
void mat_plane_stress(double e, double nu, MaterialMatrix& d) {
  d.fill(0.0);
  const double f = e / (1.0 - nu * nu);
  d[0] = f;                   // D11
  d[4] = f;                   // D22
  d[1] = d[3] = nu * f;       // D21, D12
  d[8] = f * 0.5 * (1.0 - nu);  // D33
}

void strain_displ_mat(int n, double xi, double eta, ShapeSet field, const Jacobian& jac,
                      StrainDisplMatrix& b) {
  b.fill(0.0);
  for (int i = 0; i < n; ++i) {
    const double dxi = field.dxi(i + 1, xi, eta);
    const double deta = field.deta(i + 1, xi, eta);
    const double dx = jac.i11 * dxi + jac.i12 * deta;
    const double dy = jac.i21 * dxi + jac.i22 * deta;
    // Offsets of the node's two columns: node index i = 1 owns columns 2 and 3, which start at 6
    // and 9.
    const auto c1 = static_cast<std::size_t>(2 * i * 3);
    const auto c2 = static_cast<std::size_t>((2 * i + 1) * 3);
    b[c1 + 0] = dx;
    b[c2 + 1] = dy;
    b[c1 + 2] = dy;
    b[c2 + 2] = dx;
  }
}

int ele_stiff_integ(int n, const float* x, const float* y, double e, double nu,
                    const GaussRule& rule, ShapeSet field, ShapeSet geo, MechMatrix& k) {
  k.fill(0.0);
  int status = 0;
  MaterialMatrix d;
  mat_plane_stress(e, nu, d);
  const int nd = 2 * n;
  StrainDisplMatrix b;
  for (int g = 0; g < rule.npts; ++g) {
    Jacobian jac;
    if (feldel_me(n, x, y, rule.xi[g], rule.eta[g], geo, jac) != 0) {
      status = 1;
      // Without a valid inverse Jacobian there is no B for this point, so it adds nothing to K.
      continue;
    }
    strain_displ_mat(n, rule.xi[g], rule.eta[g], field, jac, b);
    const double h = rule.w[g] * jac.det;
    // D B column by column, then the upper triangle of B^T (D B).
    std::array<double, 3 * kMechMaxDofs> db{};
    for (int c = 0; c < nd; ++c)
      for (int r = 0; r < 3; ++r)
        db[static_cast<std::size_t>(c * 3 + r)] =
            mech_d_at(d, r, 0) * mech_b_at(b, 0, c) + mech_d_at(d, r, 1) * mech_b_at(b, 1, c) +
            mech_d_at(d, r, 2) * mech_b_at(b, 2, c);
    for (int i = 0; i < nd; ++i) {
      // Starting at j = i roughly halves the work, which is allowed because B^T D B is symmetric
      // for a symmetric D.
      for (int j = i; j < nd; ++j) {
        const auto cj = static_cast<std::size_t>(j * 3);
        const double t = h * (mech_b_at(b, 0, i) * db[cj] + mech_b_at(b, 1, i) * db[cj + 1] +
                              mech_b_at(b, 2, i) * db[cj + 2]);
        k[static_cast<std::size_t>(mech_idx(i, j))] += t;
      }
    }
  }
  // Mirrors once, after the sum over the points is complete. Rows and columns from nd on stay
  // zero.
  for (int i = 0; i < nd; ++i)
    for (int j = i + 1; j < nd; ++j)
      k[static_cast<std::size_t>(mech_idx(j, i))] = k[static_cast<std::size_t>(mech_idx(i, j))];
  return status;
}

bool mech_type_rule(int type, GaussRule& rule, ShapeSet& field, ShapeSet& geo) {
  // Codes 5 to 7 have shape functions too but are refused here, before any output is written.
  if (type < 1 || type > 4) return false;
  rule = element_rule(type);
  field = field_shape_set(type);
  geo = geo_shape_set(type);
  return true;
}

int ele_stiff_mech(int type, int n, const float* x, const float* y, double e, double nu,
                   MechMatrix& k) {
  GaussRule rule;
  ShapeSet field{}, geo{};
  if (!mech_type_rule(type, rule, field, geo)) return 0;
  return ele_stiff_integ(n, x, y, e, nu, rule, field, geo, k);
}

int ele_stress_mech(int n, const float* x, const float* y, const double* ux, const double* uy,
                    double e, double nu, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                    StressVector& sigma) {
  int status = 0;
  StressVector mean{};
  StrainDisplMatrix b;
  for (int g = 0; g < rule.npts; ++g) {
    // A new Jacobian per point matters: after a failure it still holds zeros, which give a zero B
    // rather than the strain of the previous point.
    Jacobian jac;
    if (feldel_me(n, x, y, rule.xi[g], rule.eta[g], geo, jac) != 0) status = 1;
    strain_displ_mat(n, rule.xi[g], rule.eta[g], field, jac, b);
    const StressVector eps = mech_strain_at(n, b, ux, uy);
    for (std::size_t r = 0; r < 3; ++r) mean[r] += eps[r];
  }
  // A rule without points leaves the mean at zero, and so the stress, instead of dividing by zero.
  if (rule.npts > 0)
    for (double& v : mean) v /= rule.npts;
  MaterialMatrix d;
  mat_plane_stress(e, nu, d);
  for (int r = 0; r < 3; ++r)
    sigma[static_cast<std::size_t>(r)] =
        mech_d_at(d, r, 0) * mean[0] + mech_d_at(d, r, 1) * mean[1] + mech_d_at(d, r, 2) * mean[2];
  return status;
}

}  // namespace quelm::calc
