/*
 * Gets the flux density of an element from its real and imaginary potentials, at one local point
 * or squared and summed over the Gauss points as energy. Both functions call ele_induc_disp_m once
 * per potential and point, with the type-5 matrix read beforehand.
 */
#include "calc/fe/element_energy.h"

#include "base/control_state.h"
#include "base/messages.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc {

void induc(int n, const float* x, const float* y, const float* a_re, const float* a_im,
           int type, int key, float xi, float eta, float& b1_re, float& b1_im, float& b2_re,
           float& b2_im, float d) {
  // ele_induc_disp_m would also return zeros for such a point, but without a message; testing here
  // reports it once for both potentials.
  if (geo_mapping(type, x, y, xi, eta).det() <= 0.0f) {
    write_mess(" Negative determ. in \"INDUC\". Check mesh for errors");
    b1_re = b1_im = b2_re = b2_im = 0.0f;
    return;
  }
  float m[kEleDim * kEleDim] = {};
  if (type == 5) ele_hier_matrix(n, key, m);
  const float* mm = type == 5 ? m : nullptr;
  const int coord = control().coord_system;
  ele_induc_disp_m(n, x, y, a_re, type, mm, xi, eta, coord, b1_re, b2_re, d);
  ele_induc_disp_m(n, x, y, a_im, type, mm, xi, eta, coord, b1_im, b2_im, d);
}

void calc_ele_energy(int type, int key, int n, const float* x, const float* y,
                     const float* a_re, const float* a_im, float nu, float& w, float d) {
  w = 0.0f;
  const GaussRule rule = energy_rule(type);
  const int coord = control().coord_system;
  const bool complex = field_problem_type(control()) != kProblemMagnetostatic;
  // The coefficient matrix of a type-5 element, read once at the first point that needs it.
  float m[kEleDim * kEleDim] = {};
  bool have_m = false;
  double sum = 0.0;
  for (int k = 0; k < rule.npts; ++k) {
    const GeoMapping g = geo_mapping(type, x, y, rule.xi[k], rule.eta[k]);
    const double det = g.det();
    if (det <= 0.0) break;
    if (type == 5 && !have_m) {
      ele_hier_matrix(n, key, m);
      have_m = true;
    }
    const float* mm = type == 5 ? m : nullptr;
    float b1, b2;
    const auto xi = static_cast<float>(rule.xi[k]), eta = static_cast<float>(rule.eta[k]);
    ele_induc_disp_m(n, x, y, a_re, type, mm, xi, eta, coord, b1, b2, d);
    double b2sum = static_cast<double>(b1) * b1 + static_cast<double>(b2) * b2;
    // b1 and b2 are reused for the imaginary part once the real squares are in b2sum: real (1, 0)
    // and imaginary (0, 1) give 2.
    if (complex) {
      ele_induc_disp_m(n, x, y, a_im, type, mm, xi, eta, coord, b1, b2, d);
      b2sum += static_cast<double>(b1) * b1 + static_cast<double>(b2) * b2;
    }
    double c = det * b2sum * rule.w[k];
    // The determinant measures dr dphi or dr dz; the radius at the Gauss point turns it into an
    // area or, with 2 pi, a ring volume.
    if (coord == kCoordPolar) c *= g.r;
    if (coord == kCoordRz) c *= kTwoPiD * g.r;
    sum += c;
  }
  w = static_cast<float>(sum * 0.5 * nu);
}

}  // namespace quelm::calc
