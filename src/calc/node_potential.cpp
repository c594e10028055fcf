/*
 * Recomputes the vector potential of one node from its own row of the finite-element equations.
 * calc_node_vp_local walks the elements around the node, prepares coordinates and material values
 * for each and has feldel integrate that element's terms; the weighted sums then give one
 * quotient, which goes back into the node table. feldel takes the coordinate system from the
 * global control state and not from an argument, so that state must match the coordinates passed
 * to it.
 */
#include "calc/node_potential.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/mask_front.h"
#include "calc/control_state.h"
#include "calc/element_geometry.h"
#include "calc/element_nodes.h"
#include "calc/field_constants.h"
#include "calc/shape_functions.h"
#include "grf/grf_state.h"
#include "model/coord_helpers.h"
#include "model/db_nodes.h"
#include "model/model_db.h"
#include "ui/model_drawing.h"

namespace quelm::calc {

namespace {

constexpr int kMaxNodeElements = 20;
constexpr float kMagnetThreshold = 1e-6f;

}  // namespace

// Each Gauss point adds to all terms in one pass: the geometry functions give the Jacobian, the
// field functions give values and gradients of the three nodes, and row k is multiplied with the
// columns k, prev and next. Material factors stay outside, so the caller applies the reluctivity.
FeldelTerms feldel(const NodeTriple& t, int type, int n, const float* x, const float* y,
                   float mx, float my, float j, const GaussRule& rule) {
  FeldelTerms out;
  const int coord = control().coord_system;
  // The geometry may be mapped with fewer nodes than the element has; a type that reports no
  // geometry count uses all n.
  const int ng = std::min(n, ele_geo_nodes(type) > 0 ? ele_geo_nodes(type) : n);
  const int idx[3] = {t.k, t.prev, t.next};
  const int field = type == 6 ? 2 : type == 7 ? 3 : type;  // the twins of higher integration
  for (int p = 0; p < rule.npts; ++p) {
    const float a = rule.xi[p], b = rule.eta[p], w = rule.w[p];
    float r = 0.0f, x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    for (int i = 0; i < ng; ++i) {
      const float d1 = geo_shape_dxi(type, i + 1, a, b);
      const float d2 = geo_shape_deta(type, i + 1, a, b);
      r += x[i] * geo_shape_val(type, i + 1, a, b);
      x1 += x[i] * d1;
      x2 += x[i] * d2;
      y1 += y[i] * d1;
      y2 += y[i] * d2;
    }
    // The polar and r-z terms divide by r, so a point on the axis would give infinities; the x-y
    // terms do not use r.
    if (r == 0.0f) r = 1e-10f;
    const float jac = x1 * y2 - x2 * y1;
    if (jac <= 0.0f) {
      write_mess("NEGATIVE DETERM. OCCURED IN \"FELDEL\". CHECK ELEMENT SHAPE");
      out.error = true;
      return out;
    }
    float nv[3], nx[3], ny[3];
    for (int m = 0; m < 3; ++m) {
      const int node = idx[m] + 1;
      const float d1 = shape_dxi(field, node, a, b);
      const float d2 = shape_deta(field, node, a, b);
      nv[m] = shape_val(field, node, a, b);
      // The inverse Jacobian turns reference derivatives into real ones. With x = 2a and y = 3b,
      // x1 = 2, y2 = 3 and jac = 6, so nx = 3 d1 / 6 = d1 / 2.
      nx[m] = (y2 * d1 - y1 * d2) / jac;
      ny[m] = (x1 * d2 - x2 * d1) / jac;
    }
    const float dw = jac * w;
    float* terms[3] = {&out.kk, &out.kprev, &out.knext};
    for (int m = 0; m < 3; ++m) {
      float v = 0.0f;
      if (coord == kCoordPolar) {
        v = nx[0] * nx[m] * r + ny[0] * ny[m] / r;
      } else if (coord == kCoordRz) {
        // The r-z product is multiplied out, which leaves a division by r in the last term only.
        v = nv[0] * nx[m] + r * (nx[0] * nx[m] + ny[0] * ny[m]) + nv[m] * nx[0] +
            nv[0] * nv[m] / r;
      } else {
        v = nx[0] * nx[m] + ny[0] * ny[m];
      }
      *terms[m] += v * dw;
    }
    if (coord == kCoordPolar) {
      out.f_magnet += (mx * ny[0] - my * nx[0] * r) * dw;
      out.f_current += j * nv[0] * r * dw;
    } else if (coord == kCoordRz) {
      out.f_magnet += ((nv[0] / r + nx[0]) * my - mx * ny[0]) * r * dw;
      out.f_current -= j * nv[0] * r * dw;
    } else {
      out.f_magnet += (mx * ny[0] - my * nx[0]) * dw;
      out.f_current += j * nv[0] * dw;
    }
  }
  return out;
}

void calc_node_vp_local(int node) {
  model::ModelDb& db = model::db();
  if (!db.nod_table.in_range(node)) return;
  std::vector<std::int32_t> elements;
  int nk = node;
  model::read_nd_ele(2, nk, kMaxNodeElements, elements);
  double rsum = 0.0, osum = 0.0, dsum = 0.0;
  for (const std::int32_t e : elements) {
    if (!db.ele_table.in_use(e)) continue;
    const auto E = static_cast<std::size_t>(e);
    EleNodeData d;
    const int n = read_element_nodes(e, d);
    int k = -1;
    for (int i = 0; i < std::min(n, model::kMaxEleNodes); ++i) {
      if (d.keys[static_cast<std::size_t>(i)] == node) {
        k = i;
        break;
      }
    }
    if (k < 0) continue;  // the element's node list does not hold the node
    // The cycle wraps at both ends: with n = 4, k = 0 gives prev 3 and next 1, and k = 3 gives
    // prev 2 and next 0.
    const NodeTriple t{k, k == 0 ? n - 1 : k - 1, (k + 1) % n};
    const int type = db.ele_table.type[E];
    const int se = std::abs(db.ele_table.sekey[E]);
    const float len = relative_length(se);
    const float nu = std::fabs(db.ele_table.reluc_1[E]) * kNu0 / len;
    const float mx = db.ele_table.mag_1[E] * len;
    const float my = db.ele_table.mag_2[E] * len;
    const bool magnet = std::fabs(mx) > kMagnetThreshold || std::fabs(my) > kMagnetThreshold;
    const float j = db.se_table.in_use(se) ? db.se_table.curd_re[static_cast<std::size_t>(se)]
                                            : 0.0f;
    const int coord = control().coord_system;
    float c1[kEleDim], c2[kEleDim];
    std::copy_n(d.x.begin(), n, c1);
    std::copy_n(d.y.begin(), n, c2);
    if (coord == kCoordPolar) {
      float r[kEleDim], phi[kEleDim];
      for (int i = 0; i < n; ++i) model::cart_to_pol(c1[i], c2[i], r[i], phi[i]);
      // Angles on both sides of the branch cut, such as 179 and -179 degrees, would otherwise
      // stretch the element over 358 degrees instead of 2.
      model::unwrap_angles(std::span<float>(phi, static_cast<std::size_t>(n)));
      int degenerate = 0;
      ele_near_origin(r, phi, n, degenerate);
      if (degenerate == 0) {
        std::copy_n(r, n, c1);
        std::copy_n(phi, n, c2);
      } else {
        // c1 and c2 still hold x and y here, so feldel must integrate this element as Cartesian.
        // The switch is global and is undone right after the call, before the error return.
        control().coord_system = kCoordCartesian;
      }
    }
    const GaussRule rule = element_rule(type);
    const FeldelTerms f = feldel(t, type, n, c1, c2, mx, my, j, rule);
    control().coord_system = coord;
    if (f.error) {
      ui::draw_ele_fill_se(2, e);
      grf::g_flush();
      return;
    }
    const float a_prev = d.vp[static_cast<std::size_t>(t.prev)];
    const float a_next = d.vp[static_cast<std::size_t>(t.next)];
    // The magnetisation enters with the reluctivity; the current density never does.
    rsum += (magnet ? nu * f.f_magnet : 0.0f) + f.f_current;
    // With nu = 1, kk = 1, both neighbour terms -0.5, neighbour potentials 0.2 and 0.4 and no
    // sources, osum is -0.3 and the node gets 0.3, their mean.
    osum += nu * (f.kprev * a_prev + f.knext * a_next);
    dsum += nu * f.kk;
  }
  // No element contributed, so there is nothing to divide by and the node keeps its value and
  // flag.
  if (dsum == 0.0) return;
  db.nod_table.vp_re[static_cast<std::size_t>(node)] = static_cast<float>((rsum - osum) / dsum);
  db.nod_table.flag[static_cast<std::size_t>(node)] = 1;
}

}  // namespace quelm::calc
