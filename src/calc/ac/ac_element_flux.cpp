/*
 * Turns nodal potentials into the real and imaginary parts of the flux density, and reduces these
 * to a single magnitude. Types 3 to 5 are handed to induc; the other types handled go through
 * triangle_gradient, and in an r-z model that path adds the A/r term itself. The coordinate system
 * is shared control state, which ele_induc_com may switch before it evaluates the element.
 */
#include "calc/ac/ac_element_flux.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"

namespace quelm::calc {

namespace {

// Nodes with a radius up to this count as lying on the axis and are left out of the A/r sum, which
// would otherwise divide by zero.
constexpr float kAxisR = 1e-20f;

// (dA/dy, -dA/dx) / len of the triangle (i, j, k) for the real and the imaginary potential;
// false for a degenerate triangle.
bool triangle_gradient(const EleNodeData& d, int i, int j, int k, float len, double (&b)[4]) {
  const auto I = static_cast<std::size_t>(i), J = static_cast<std::size_t>(j),
             K = static_cast<std::size_t>(k);
  const double x1 = d.x[I], x2 = d.x[J], x3 = d.x[K], y1 = d.y[I], y2 = d.y[J], y3 = d.y[K];
  // Twice the signed area times len, so dividing by it applies 1/len as well. Reversing the node
  // order flips the numerators too and leaves the gradient unchanged. Nodes (0,0), (1,0), (0,1)
  // with potentials 0, 0, 2 and len 1 give det 1, ax 0 and ay 2.
  const double det = ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) * len;
  if (std::fabs(det) < 1e-30) return false;
  const float* a[2] = {d.vp.data(), d.vp_im.data()};
  for (int p = 0; p < 2; ++p) {
    const double a1 = a[p][I], a2 = a[p][J], a3 = a[p][K];
    // dA/dx and dA/dy of the linear interpolation.
    const double ax = ((a2 - a1) * (y3 - y1) - (a3 - a1) * (y2 - y1)) / det;
    const double ay = ((a3 - a1) * (x2 - x1) - (a2 - a1) * (x3 - x1)) / det;
    b[2 * p] = ay;
    b[2 * p + 1] = -ax;
  }
  return true;
}

}  // namespace

void ele_induc_com(int key, int type, float len, const EleNodeData& d, float& bx_re, float& bx_im,
                   float& by_re, float& by_im) {
  if (type == 6) return;
  CoordSystemScope scope;
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  const bool rz = control().coord_system == kCoordRz;
  if (type == 3 || type == 4 || type == 5) {
    const float xi = type == 4 ? 0.0f : 1.0f / 3.0f;
    induc(d.n, d.x.data(), d.y.data(), d.vp.data(), d.vp_im.data(), type, key, xi, xi, bx_re, bx_im,
          by_re, by_im, len);
    return;
  }
  double b[4] = {}, t[4] = {};
  // A type 2 element with fewer than 4 nodes is treated as one triangle with full weight.
  const bool quad = type == 2 && d.n >= 4;
  if (triangle_gradient(d, 0, 1, 2, len, t)) {
    for (int p = 0; p < 4; ++p) b[p] = quad ? 0.5 * t[p] : t[p];
  }
  if (quad && triangle_gradient(d, 0, 2, 3, len, t)) {
    for (int p = 0; p < 4; ++p) b[p] += 0.5 * t[p];
  }
  if (rz) {
    // (Br, Bz) = (-dA/dz, dA/dr + A/r): the gradients above are (dA/dz, -dA/dr).
    const int nodes = quad ? 4 : 3;
    double ar[2] = {0.0, 0.0};
    for (int k = 0; k < std::min(nodes, d.n); ++k) {
      const auto K = static_cast<std::size_t>(k);
      if (d.x[K] <= kAxisR) continue;
      ar[0] += d.vp[K] / d.x[K];
      ar[1] += d.vp_im[K] / d.x[K];
    }
    for (int p = 0; p < 2; ++p) {
      // The gradients already hold 1/len through det, so the A/r mean needs it here. For A = r/2,
      // len 1 and no node on the axis, both parts are 0.5 and Bz is 1.
      const double br = -b[2 * p], bz = -b[2 * p + 1] + ar[p] / nodes / len;
      b[2 * p] = br;
      b[2 * p + 1] = bz;
    }
  }
  bx_re = static_cast<float>(b[0]);
  bx_im = static_cast<float>(b[2]);
  by_re = static_cast<float>(b[1]);
  by_im = static_cast<float>(b[3]);
}

void c_ele_polar_data(int key, float& b1, float& b2, float& b3, float& b4) {
  // Set first, because a failed gather and a type 6 element both leave the outputs unwritten.
  b1 = b2 = b3 = b4 = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  ele_induc_com(key, e.type, e.len, e.nodes, b1, b2, b3, b4);
}

float ac_watch_induction(float b1, float b2, float b3, float b4) {
  const double e = double{b1} * b1 + double{b2} * b2, dd = double{b3} * b3 + double{b4} * b4;
  const double delta = std::atan2(-b1, b2) - std::atan2(-b3, b4);
  const double c = std::cos(2.0 * delta);
  // With delta the phase between Bx and By, the candidates equal dd + e cos²(delta), the squared
  // field when By peaks, and e sin²(delta), that when By passes zero. Inputs 3, 0, 0, 4 give 16
  // and 9, so the result is 4.
  return static_cast<float>(std::sqrt(std::max({0.5 * (e + 2.0 * dd + e * c), 0.5 * (e - e * c), 0.0})));
}

}  // namespace quelm::calc
