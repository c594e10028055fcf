/*
 * Recomputes the potential of a single node from the elements around it while the neighbouring
 * potentials stay as they are. calc_node_vp_local gathers each element, finds the node and its two
 * neighbours in the ring, and lets feldel integrate the three stiffness terms and the sources. The
 * sums over the elements form one linear equation, which is solved for the node and written back.
 * All elements must succeed before anything is written, so a failure leaves the old potential.
 */
#include "calc/magstat/node_vp_local.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "calc/solver/progress_sink.h"
#include "base/messages.h"
#include "base/control_state.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_integration.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {
constexpr int kVpLocalMaxNodeElements = 20;
constexpr double kVpLocalMagnetThreshold = 1e-6;
}  // namespace

// Integrates by Gauss points for the node triple[0]: k[0] is its own stiffness term, k[1] and k[2]
// couple it to the other two. Indices in triple start at 0, those of the shape functions at 1. On
// false the outputs hold partial sums and must not be used.
bool feldel(const std::array<int, 3>& triple, int type, int n, const float* x, const float* y,
            double mx, double my, double j, int coord, std::array<double, 3>& k,
            double& f_magnet, double& f_current) {
  k = {0.0, 0.0, 0.0};
  f_magnet = f_current = 0.0;
  const GaussRule rule = element_rule(type);
  // The geometry by the element's own shape; the potential by its field family (the types of
  // higher integration share the family of their twin).
  const ShapeSet geo = geo_shape_set(type);
  const ShapeSet field = field_shape_set(type == 6 ? 2 : type == 7 ? 3 : type);
  for (int g = 0; g < rule.npts; ++g) {
    const double a = rule.xi[g], b = rule.eta[g], w = rule.w[g];
    double r = 0.0, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < n; ++i) {
      const double d1 = geo.dxi(i + 1, a, b), d2 = geo.deta(i + 1, a, b);
      const double xi = x[i], yi = y[i];
      r += xi * geo.val(i + 1, a, b);
      x1 += xi * d1;
      x2 += xi * d2;
      y1 += yi * d1;
      y2 += yi * d2;
    }
    // The polar and r-z terms divide by r, so a Gauss point exactly at radius zero gets a tiny one
    // instead.
    if (r == 0.0) r = 1e-10;
    const double det = x1 * y2 - x2 * y1;
    if (det <= 0.0) return false;
    double nv[3], nx[3], ny[3];
    for (int m = 0; m < 3; ++m) {
      const int node = triple[static_cast<std::size_t>(m)] + 1;
      const double d1 = field.dxi(node, a, b), d2 = field.deta(node, a, b);
      nv[m] = field.val(node, a, b);
      // Derivatives in local coordinates become derivatives in x and y through the inverse
      // Jacobian, which is why a determinant of zero or less had to be turned away first.
      nx[m] = (y2 * d1 - y1 * d2) / det;
      ny[m] = (x1 * d2 - x2 * d1) / det;
    }
    const double jw = det * w;
    for (int m = 0; m < 3; ++m) {
      double term;
      if (coord == kCoordPolar) {
        // The angular derivative carries 1/r in both factors and the area element carries r, which
        // leaves r on the radial product and 1/r on the angular one.
        term = nx[0] * nx[m] * r + ny[0] * ny[m] / r;
      } else if (coord == kCoordRz) {
        // This is r (N0/r + dN0/dr)(Nm/r + dNm/dr) + r dN0/dz dNm/dz multiplied out, the r-z form
        // for a potential directed round the axis.
        term =
            nv[0] * nx[m] + r * (nx[0] * nx[m] + ny[0] * ny[m]) + nv[m] * nx[0] + nv[0] * nv[m] / r;
      } else {
        term = nx[0] * nx[m] + ny[0] * ny[m];
      }
      k[static_cast<std::size_t>(m)] += term * jw;
    }
    if (coord == kCoordPolar) {
      f_magnet += (mx * ny[0] - my * nx[0] * r) * jw;
    } else if (coord == kCoordRz) {
      f_magnet += ((nv[0] / r + nx[0]) * my - mx * ny[0]) * r * jw;
    } else {
      f_magnet += (mx * ny[0] - my * nx[0]) * jw;
    }
    f_current += current_source_weight(coord, r) * j * nv[0] * jw;
  }
  return true;
}

void calc_node_vp_local(int node) {
  model::ModelDb& d = model::db();
  if (!d.nod_table.in_use(node)) return;
  std::vector<std::int32_t> elements;
  int key = node;
  model::read_nd_ele(model::kByKey, key, kVpLocalMaxNodeElements, elements);
  double rhs = 0.0, off = 0.0, diag = 0.0;
  for (std::int32_t ele : elements) {
    EleData e;
    if (!gather_element(ele, e)) continue;
    const int type = e.type;
    const int n_type = ele_geo_nodes(type);
    EleNodeData& nd = e.nodes;
    const int n = nd.n;
    if (n_type == 0 || n < n_type) continue;
    int pos = -1;
    for (int i = 0; i < std::min(n, 8); ++i) {
      if (nd.keys[i] == node) pos = i;
    }
    if (pos < 0) {
      if (n < 9 || nd.keys[8] != node) continue;  // the element does not hold the node
      pos = 8;
    }
    // The neighbours are the previous and next node, wrapping at both ends: in a triangle position
    // 0 gives {0, 2, 1} and position 2 gives {2, 1, 0}.
    const std::array<int, 3> triple{pos, pos == 0 ? n - 1 : pos - 1, (pos + 1) % n};
    const double scale = e.len;
    // The length divides the reluctivity and multiplies the magnetisation, so it cancels in the
    // magnet term: length 2, reluctivity 1 and m1 = 3 give 0.5 * 6 = 3. The stiffness terms keep
    // the division.
    const double nu = e.nu() / scale;
    const double mx = e.m1 * scale, my = e.m2 * scale;
    const bool magnet =
        std::fabs(mx) > kVpLocalMagnetThreshold || std::fabs(my) > kVpLocalMagnetThreshold;
    const double j = e.cur_dens;

    const int coord = element_compute_coords(nd);
    std::array<double, 3> kk{};
    double f_magnet = 0.0, f_current = 0.0;
    if (!feldel(triple, type, n_type, nd.x.data(), nd.y.data(), mx, my, j, coord, kk, f_magnet,
                f_current)) {
      write_mess(kNegativeDeterminant);
      progress().mark_element_in_se_colour(ele);
      return;
    }
    // The magnetisation enters with the reluctivity; the current density never does.
    rhs += (magnet ? nu * f_magnet : 0.0) + f_current;
    // The order of kk follows triple, so kk[1] and kk[2] must meet the potentials of the same two
    // nodes.
    off += nu * (kk[1] * nd.vp[triple[1]] + kk[2] * nd.vp[triple[2]]);
    diag += nu * kk[0];
  }
  // No element contributed a stiffness term, so there is no equation to solve and the node keeps
  // its potential.
  if (diag == 0.0) return;
  int bc, per, sv;
  float x, y, vp_re, vp_im;
  key = node;
  // The record is read in full so that constraint, partner, equation number, position and
  // imaginary part go back unchanged. With rhs = 2, off = -6 and diag = 4 the new real part is (2
  // + 6) / 4 = 2.
  model::read_nod_raw(model::kByKey, key, bc, per, sv, x, y, vp_re, vp_im);
  model::rewr_nod(node, 0, bc, per, sv, x, y, static_cast<float>((rhs - off) / diag), vp_im);
}

}  // namespace quelm::calc
