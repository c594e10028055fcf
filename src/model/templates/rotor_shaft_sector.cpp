/*
 * Lays the two straight sides of one shaft sector as four chains, then meshes and fills the region
 * they bound. Points are computed in a local frame and turned into place by rho, which goes to
 * every chain call and is added to the angle of the mesh reference point. The rotor's inner circle
 * has to be there before the mesh step, because it closes the region.
 */
#include "model/templates/rotor_shaft_sector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/coord_axes.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"

namespace quelm::model {

int current_curve_key() { return control().ctrl_word_block.integer(kWordCurveKey); }

void rotor_shaft_sector(float di2, const ShaftSectorArgs& a) {
  switch_coord_system(kCoordPolar);
  float& max_dist = grf::view().max_dist;
  const float saved_max_dist = max_dist;
  // max_dist is shared view state, so a return added before the last statement would have to
  // restore it.
  max_dist *= 1e-4f;

  TplGeomState& tpl = ndchn_state().tpl;
  const float rs = di2 / 2.0f;
  tpl.tpl_radii[0] = rs;
  tpl.tpl_counts[2] = a.n_total;
  tpl.tpl_counts[3] = a.n_gen;
  const float beta = kPi / static_cast<float>(a.n_total);
  // Half a pitch in radians is added: 36 slots and theta0_deg 90 give beta = rho = 5 degrees.
  const float rho = (a.theta0_deg - 90.0f) * kPi / 180.0f + beta;
  int key = current_curve_key();
  float mu_r = 1000.0f;
  if (a.curve_key != 0.0f) {
    key = nint(a.curve_key);
    mu_r = a.mu_r;
  }

  tpl.airgap_mesh_width = rs / 7.0f;
  const float w7 = tpl.airgap_mesh_width;
  const float t = rs / 3.0f;
  float x1, y1, x2, y2, x3, y3, x4, y4;
  if (a.side_flag != 0) {
    x1 = -t * std::sin(beta), y1 = t * std::cos(beta);
    x2 = -rs * std::sin(beta), y2 = rs * std::cos(beta);
    x3 = rs * std::sin(beta), y3 = rs * std::cos(beta);
    x4 = t * std::sin(beta), y4 = t * std::cos(beta);
  } else {
    x1 = 0.0f, y1 = t;
    x2 = 0.0f, y2 = rs;
    x3 = rs * std::sin(2.0f * beta), y3 = rs * std::cos(2.0f * beta);
    x4 = t * std::sin(2.0f * beta), y4 = t * std::cos(2.0f * beta);
  }
  // The outer length is 2/3 rs and w7 is rs/7, so 4.67 rounds to 5, n_rad is 6 and n_outer 3 for
  // any positive diameter.
  const int n_rad = std::min(12, nint(std::hypot(x2 - x1, y2 - y1) / w7) + 1);
  const int n_outer = std::max(2, n_rad - 3);
  float ex = x1, ey = y1;
  ndchn_line(0.0f, 0.0f, ex, ey, 3, rho);
  ex = x2, ey = y2;
  ndchn_line(x1, y1, ex, ey, n_outer, rho);
  ex = x4, ey = y4;
  ndchn_line(x3, y3, ex, ey, n_outer, rho);
  ex = 0.0f, ey = 0.0f;
  ndchn_line(x4, y4, ex, ey, 3, rho);

  if (control().ndchn_with_nodes != 0) {
    float r = 0.0f, phi = 0.0f, sx = 0.0f, sy = 0.0f;
    // The centroid of the centre and points 2 and 3 lies on the bisector for either side_flag, at
    // radius 2/3 rs cos(beta).
    cart_to_pol((x2 + x3) / 3.0f, (y2 + y3) / 3.0f, r, phi);
    pol_to_cart(r, phi + rho, sx, sy);
    int sr = 0;
    // A region the mesher refuses stays unmeshed, and the mesher has said why on the message
    // line; the build goes on with its other regions (the solutions find no elements there).
    (void)mesh_se_at_point(sx, sy);
    sel_se_subregion(sx, sy, 0, sr, std::string(17, ' '), 15);
    def_mat_fm_full(sx, sy, 4, key, mu_r);
  }
  max_dist = saved_max_dist;
}

}  // namespace quelm::model
