/*
 * Integrates element quantities by summing over the points of a Gauss rule: the element matrix
 * with its load vector, the unit source vector, and the integrals of potential and area. At each
 * point the geometry functions give the radius and the Jacobian, and the determinant is tested
 * before that point contributes. The matrix and source routines report a folded element through
 * their status, while the two potential routines share one kernel and deliver the partial sums.
 * The overloads without a coordinate argument take the code from the control state and forward to
 * the explicit ones, which do not consult it for the system.
 */
#include "calc/solver/progress_sink.h"
#include "calc/fe/element_integration.h"

#include <cmath>


namespace quelm::calc {

namespace {

// Radius and Jacobian of the geometry mapping at one point.
struct PointGeometry {
  double r = 0.0;
  // Derivatives of the global coordinates by the local ones: the first letter is the global
  // coordinate, the second the local direction (s for xi, t for eta).
  double xs = 0.0, xt = 0.0, ys = 0.0, yt = 0.0;
  double det = 0.0;
};

// With `axis_guard` a running radius sum of exactly 0 is replaced by 1e-5 (the element
// matrices and source vectors divide by it or weight with it); the potential integrals take
// the plain sum.
PointGeometry point_geometry(int ng, const float* x, const float* y, ShapeSet geo, double s,
                             double t, bool axis_guard) {
  PointGeometry g;
  for (int i = 0; i < ng; ++i) {
    const int node = i + 1;
    g.r += x[i] * geo.val(node, s, t);
    // The test follows every term, not just the finished sum, so a replacement made early stays in
    // the result as an offset. With x = 0, 0, 3 and weights of 1/3 the sum runs 1e-5, 1e-5,
    // 1.00001, where the unguarded sum gives 1.
    if (axis_guard && g.r == 0.0) g.r = 1e-5;
    const double ds = geo.dxi(node, s, t);
    const double dt = geo.deta(node, s, t);
    g.xs += x[i] * ds;
    g.xt += x[i] * dt;
    g.ys += y[i] * ds;
    g.yt += y[i] * dt;
  }
  g.det = g.xs * g.yt - g.ys * g.xt;
  return g;
}

// The radius as a divisor: the running sum is never exactly 0, but a radius too small to be
// divided by is taken as the axis value 1e-5 with its sign.
double radius_divisor(double r) {
  // Needed beside the guard in point_geometry, which catches exact zeros only; terms that nearly
  // cancel can still leave a tiny radius.
  constexpr double kTiny = 1e-30;
  if (std::fabs(r) < kTiny) return r < 0.0 ? -1e-5 : 1e-5;
  return r;
}

// Value of the nodal quantity at a point, directly or through the coefficient matrix.
double interpolate(int n, const float* a, ShapeSet field, const float* m, int coeff_flag,
                   double s, double t) {
  double v = 0.0;
  if (coeff_flag != 0) {
    for (int h = 0; h < n; ++h) {
      for (int j = 0; j < n; ++j) {
        // Column h of m holds the weights of the basis functions that together form the function
        // belonging to nodal value h.
        v += static_cast<double>(a[h]) * m[ele_idx(j, h)] * field.val(j + 1, s, t);
      }
    }
  } else {
    for (int h = 0; h < n; ++h) v += static_cast<double>(a[h]) * field.val(h + 1, s, t);
  }
  return v;
}

// The integral kernel shared by flux_ele_gauss and ele_int_gauss; false when the element
// folded at a point.
bool potential_integrals(int n, int ng, const float* x, const float* y, const float* a,
                         ShapeSet field, ShapeSet geo, const GaussRule& rule, const float* m,
                         int coeff_flag, int coord_system, double& integral, double& area) {
  // The sums are added to and not cleared here, so the caller must pass both in as zero.
  for (int p = 0; p < rule.npts; ++p) {
    const double s = rule.xi[p];
    const double t = rule.eta[p];
    const double ak = interpolate(n, a, field, m, coeff_flag, s, t);
    const PointGeometry g = point_geometry(ng, x, y, geo, s, t, false);
    // Leaves before this point is added; what the earlier points gave stays in integral and area.
    if (g.det <= 0.0) return false;
    const double dw = g.det * rule.w[p];
    switch (coord_system) {
      case kCoordCartesian:
        integral += ak * dw;
        area += dw;
        break;
      case kCoordPolar:
        integral += ak * g.r * dw;
        area += g.r * dw;
        break;
      case kCoordRz:
        integral += ak * g.r * dw;
        // Unlike the polar case, the r-z area is the plain cross-section, so the radius weights
        // the potential alone.
        area += dw;
        break;
      default: break;
    }
  }
  return true;
}

}  // namespace

Status ele_shape_cb(int n, int ng, const float* x, const float* y, double m1, double m2,
                    double j, int magnet, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                    int coord_system, EleMatrix& k, double* b) {
  for (int r = 0; r < n; ++r) {
    b[r] = 0.0;
    // Only the lower triangle is cleared and filled: for n = 3 that is 6 entries. Those above the
    // diagonal keep whatever the caller had there.
    for (int c = 0; c <= r; ++c) k[ele_idx(r, c)] = 0.0;
  }
  // These arrays and the matrix are dimensioned by kEleDim, so n must not exceed it.
  double dx[kEleDim];
  double dy[kEleDim];
  double nv[kEleDim];
  for (int p = 0; p < rule.npts; ++p) {
    const double s = rule.xi[p];
    const double t = rule.eta[p];
    const PointGeometry g = point_geometry(ng, x, y, geo, s, t, true);
    if (g.det <= 0.0) return kEleDistorted;
    for (int i = 0; i < n; ++i) {
      const double ds = field.dxi(i + 1, s, t);
      const double dt = field.deta(i + 1, s, t);
      // Multiplies by the inverse Jacobian to turn local derivatives into global ones. For x = 2s,
      // y = 4t the determinant is 8, and a function with ds = 1, dt = 0 gets dx = 4 * 1 / 8 = 0.5.
      // The division relies on the determinant test above.
      dx[i] = (g.yt * ds - g.ys * dt) / g.det;
      dy[i] = (-g.xt * ds + g.xs * dt) / g.det;
      nv[i] = field.val(i + 1, s, t);
    }
    // Measure in the model's own coordinates, without a radius; each case below brings in the
    // factor r its system needs.
    const double da = g.det * rule.w[p];
    const double r = g.r;
    // Only divisions use rd; products keep the true r. At r = 1e-31 the divisor is 1e-5 while the
    // factor stays 1e-31.
    const double rd = radius_divisor(r);
    for (int kk = 0; kk < n; ++kk) {
      switch (coord_system) {
        case kCoordCartesian:
          for (int l = 0; l <= kk; ++l) k[ele_idx(kk, l)] += (dx[kk] * dx[l] + dy[kk] * dy[l]) * da;
          b[kk] += current_source_weight(coord_system, r) * nv[kk] * j * da;
          if (magnet != 0) b[kk] += (m1 * dy[kk] - m2 * dx[kk]) * da;
          break;
        case kCoordPolar:
          for (int l = 0; l <= kk; ++l) {
            // Here x is the radius and y the angle, so each angular derivative carries 1/r; two of
            // them times the r of the measure leave a single 1/r.
            k[ele_idx(kk, l)] += (r * dx[kk] * dx[l] + dy[kk] * dy[l] / rd) * da;
          }
          b[kk] += current_source_weight(coord_system, r) * nv[kk] * j * da;
          if (magnet != 0) b[kk] += (m1 * dy[kk] - r * m2 * dx[kk]) * da;
          break;
        case kCoordRz:
          for (int l = 0; l <= kk; ++l) {
            // Expanded form of r (Nk/r + dNk/dr)(Nl/r + dNl/dr) + r dNk/dz dNl/dz, symmetric in k
            // and l, which is why the lower triangle is enough.
            k[ele_idx(kk, l)] += (nv[kk] * nv[l] / rd + nv[l] * dx[kk] + nv[kk] * dx[l] +
                                  r * (dx[kk] * dx[l] + dy[kk] * dy[l])) *
                                 da;
          }
          b[kk] += current_source_weight(coord_system, r) * nv[kk] * j * da;
          if (magnet != 0) b[kk] += r * ((nv[kk] / rd + dx[kk]) * m2 - dy[kk] * m1) * da;
          break;
        // Any other coordinate code leaves matrix and vector at zero, and the call still ends in
        // success.
        default: break;
      }
    }
  }
  return {};
}

// Here m is the number of geometry nodes, not a coefficient matrix as in the potential routines.
Status calc_ele_rhs(int n, int m, const float* x, const float* y, const GaussRule& rule,
                    ShapeSet integrated, ShapeSet geo, int coord_system, double* out) {
  for (int i = 0; i < n; ++i) out[i] = 0.0;
  for (int p = 0; p < rule.npts; ++p) {
    const double s = rule.xi[p];
    const double t = rule.eta[p];
    const PointGeometry g = point_geometry(m, x, y, geo, s, t, true);
    if (g.det <= 0.0) return kEleDistorted;
    const double f = g.det * rule.w[p];
    for (int k = 0; k < n; ++k) {
      const double v = integrated.val(k + 1, s, t);
      if (coord_system == kCoordCartesian) {
        out[k] += v * f;
      } else if (coord_system == kCoordRz || coord_system == kCoordPolar) {
        // Uses the guarded radius, as the element matrix does, so both weight a point near the
        // axis alike.
        out[k] += v * g.r * f;
      }
    }
  }
  return {};
}

void flux_ele_gauss(int n, int ng, const float* x, const float* y, const float* a,
                    const float*, ShapeSet field, ShapeSet geo, const GaussRule& rule,
                    const float* m, int coeff_flag, int coord_system, float& integral,
                    float& third, float& area) {
  double sum = 0.0, measure = 0.0;
  // The result that tells of a folded element is dropped, so the caller cannot distinguish a
  // partial integral from a complete one.
  potential_integrals(n, ng, x, y, a, field, geo, rule, m, coeff_flag, coord_system, sum,
                      measure);
  integral = static_cast<float>(sum);
  third = 0.0f;
  area = static_cast<float>(measure);
}

void ele_int_gauss(int n, int ng, const float* x, const float* y, const float* a,
                   ShapeSet field, ShapeSet geo, const GaussRule& rule, const float* m,
                   int coeff_flag, int coord_system, float& integral, float& area) {
  double sum = 0.0, measure = 0.0;
  const bool whole = potential_integrals(n, ng, x, y, a, field, geo, rule, m, coeff_flag,
                                         coord_system, sum, measure);
  // Narrowed to float once, after the whole sum, so rounding does not build up from point to
  // point.
  integral = static_cast<float>(sum);
  area = static_cast<float>(measure);
  if (!whole) {
    // Marks the n field nodes, so x and y must hold n entries here even where the geometry reads
    // only the first ng. The partial integral and area have already been handed back.
    for (int i = 0; i < n; ++i) progress().mark_point(x[i], y[i], 1, 3);
  }
}

Status ele_shape_cb(int n, int ng, const float* x, const float* y, double m1, double m2,
                    double j, int magnet, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                    EleMatrix& k, double* b) {
  // The coordinate system is read at each call, so a change in the control state takes effect from
  // the next element on.
  return ele_shape_cb(n, ng, x, y, m1, m2, j, magnet, rule, field, geo, control().coord_system,
                      k, b);
}

Status calc_ele_rhs(int n, int m, const float* x, const float* y, const GaussRule& rule,
                    ShapeSet integrated, ShapeSet geo, double* out) {
  return calc_ele_rhs(n, m, x, y, rule, integrated, geo, control().coord_system, out);
}

void flux_ele_gauss(int n, int ng, const float* x, const float* y, const float* a,
                    const float* a2, ShapeSet field, ShapeSet geo, const GaussRule& rule,
                    const float* m, int coeff_flag, float& integral, float& third, float& area) {
  flux_ele_gauss(n, ng, x, y, a, a2, field, geo, rule, m, coeff_flag, control().coord_system,
                 integral, third, area);
}

void ele_int_gauss(int n, int ng, const float* x, const float* y, const float* a,
                   ShapeSet field, ShapeSet geo, const GaussRule& rule, const float* m,
                   int coeff_flag, float& integral, float& area) {
  ele_int_gauss(n, ng, x, y, a, field, geo, rule, m, coeff_flag, control().coord_system,
                integral, area);
}

}  // namespace quelm::calc
