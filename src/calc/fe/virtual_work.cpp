/*
 * Differentiates the magnetic energy of one element by a virtual displacement to get its force or
 * torque. dco_ds and dco_dtheta give the coordinate change of a node for a translation or a
 * rotation, in the form vwork_ele takes as dx and dy. There each quantity that moves with the
 * nodes is a Dual, so the derivative runs along with the value through the Gauss loop. The results
 * go out by reference and are written on success only. The coordinate system comes from the shared
 * control state.
 */
#include "calc/fe/virtual_work.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {

// A value with its derivative by the virtual displacement s.
struct Dual {
  double v = 0.0;
  double d = 0.0;
};
Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
Dual operator-(Dual a, Dual b) { return {a.v - b.v, a.d - b.d}; }
// Product rule in the second part: {3, 1} * {2, 5} gives {6, 1*2 + 3*5} = {6, 17}.
Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
Dual operator*(double k, Dual a) { return {k * a.v, k * a.d}; }
Dual operator/(Dual a, Dual b) { return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)}; }


}  // namespace

void dco_ds(const float* dir, float c1, float c2, float& d1, float& d2) {
  const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1]);
  // A direction of zero length leaves d1 and d2 as the caller set them, so they need a value
  // before the call.
  if (len == 0.0f) return;
  const float ex = dir[0] / len, ey = dir[1] / len;
  if (control().coord_system != kCoordPolar) {
    d1 = ex;
    d2 = ey;
    return;
  }
  if (c1 < 1e-15f) {
    write_mess("RADIUS EQ. ZERO IN DCO_DS");
    return;
  }
  // The x-y direction is turned into the radial and tangential directions at angle c2; the
  // tangential part is divided by r to become an angle. For direction (1, 0) at r = 2, phi = 90
  // degrees the change is (0, -0.5).
  const float c = std::cos(c2), s = std::sin(c2);
  d1 = ex * c + ey * s;
  d2 = (ey * c - ex * s) / c1;
}

void dco_dtheta(const float* centre, float c1, float c2, float& d1, float& d2) {
  if (control().coord_system != kCoordPolar) {
    d1 = -(c2 - centre[1]);
    d2 = c1 - centre[0];
    return;
  }
  if (c1 < 1e-15f) {
    write_mess("RADIUS EQ. ZERO IN DCO_DTHETA");
    return;
  }
  const float c = std::cos(c2), s = std::sin(c2);
  // The centre is also given as (r, phi), so both points become cartesian before they are
  // subtracted. With the centre at r = 0 the result is d1 = 0, d2 = 1: a pure change of angle.
  const float dx = c1 * c - centre[0] * std::cos(centre[1]);
  const float dy = c1 * s - centre[0] * std::sin(centre[1]);
  d1 = dx * s - dy * c;
  d2 = (dx * c + dy * s) / c1;
}

void vwork_ele(int type, int key, int nnode, const float* x, const float* y, const float* dx,
               const float* dy, const float* a, float& f, float bdiv) {
  nnode = std::clamp(nnode, 0, kEleDim);
  const GaussRule rule = energy_rule(type);
  const ShapeSet geo = geo_shape_set(type);
  const ShapeSet field = field_shape_set(type);
  const int ng = std::min(ele_geo_nodes(type), nnode);
  float m[kEleDim * kEleDim] = {};
  if (type == 5) ele_hier_matrix(nnode, key, m);
  const int coord = control().coord_system;
  // A bdiv of zero means no division.
  const double div = bdiv != 0.0f ? bdiv : 1.0f;
  double sum = 0.0;
  for (int k = 0; k < rule.npts; ++k) {
    const double s = rule.xi[k], t = rule.eta[k];
    // The mapping moves with the nodes; the potential's local derivatives do not.
    Dual xs, xt, ys, yt, r;
    for (int i = 0; i < ng; ++i) {
      const int node = i + 1;
      const Dual xi_{x[i], dx[i]}, yi_{y[i], dy[i]};
      xs = xs + geo.dxi(node, s, t) * xi_;
      xt = xt + geo.deta(node, s, t) * xi_;
      ys = ys + geo.dxi(node, s, t) * yi_;
      yt = yt + geo.deta(node, s, t) * yi_;
      r = r + geo.val(node, s, t) * xi_;
    }
    double as = 0.0, at = 0.0, av = 0.0;
    for (int h = 0; h < nnode; ++h) {
      for (int j = 0; j < nnode; ++j) {
        // For type 5 the nodal values pass through the matrix m, so each one may feed several
        // field functions; for the other types value h belongs to function h alone.
        const float c = type == 5 ? a[h] * m[ele_idx(j, h)] : (j == h ? a[h] : 0.0f);
        if (c == 0.0f) continue;
        as += c * field.dxi(j + 1, s, t);
        at += c * field.deta(j + 1, s, t);
        av += c * field.val(j + 1, s, t);
      }
    }
    const Dual det = xs * yt - xt * ys;
    if (det.v <= 0.0) {
      write_mess("NEG. DETERM OCCURED IN \"VWORK_ELE\".CHECK ELEMENT SHAPE");
      return;
    }
    const Dual dadx = (as * yt - at * ys) / det;
    const Dual dady = (at * xs - as * xt) / det;
    Dual b1, b2, measure;
    switch (coord) {
      case kCoordPolar:
        b1 = dady / r;
        b2 = -1.0 * dadx;
        measure = det * r;
        break;
      case kCoordRz:
        b1 = -1.0 * dady;
        // On the axis A / r cannot be evaluated. Its limit there is dA/dr, which makes the sum 2
        // dA/dr. Off the axis av enters with derivative 0, because the potentials are held fixed
        // while r moves.
        b2 = r.v == 0.0 ? 2.0 * dadx : Dual{av, 0.0} / r + dadx;
        measure = kTwoPiD * (det * r);
        break;
      default:
        b1 = dady;
        b2 = -1.0 * dadx;
        measure = det;
        break;
    }
    // Just the derivative part of the energy is summed, with a minus sign, since the force is
    // -dW/ds. The measure has to be inside the product, as the area changes with the displacement
    // too.
    const Dual energy = (0.5 / (div * div)) * ((b1 * b1 + b2 * b2) * measure);
    sum -= energy.d * rule.w[k];
  }
  f = static_cast<float>(kNu0 * sum);
}

}  // namespace quelm::calc
