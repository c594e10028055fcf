#include "model/templates/qb_stator_intern_template.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/control_state.h"
#include "base/messages.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_variants.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/qb_stator_intern_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace qb_stator_detail {
namespace {

constexpr float kQbPi = 3.1415927f;
constexpr float kQbPick = 0.0001f;
constexpr int kQbMarker = 3;
constexpr int kQbIronColour = 4;
constexpr int kQbSubregionColour = 15;
constexpr float kQbIronMu = 1000.0f;

// The pick distance of the build, given back on every return.
class QbPick {
 public:
  QbPick() : saved_(grf::view().max_dist) { grf::view().max_dist = kQbPick; }
  ~QbPick() { grf::view().max_dist = saved_; }
  QbPick(const QbPick&) = delete;
  QbPick& operator=(const QbPick&) = delete;

 private:
  float saved_;
};

QbPoint qb_turned(QbPoint p, float angle) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(p.x, p.y, r, phi);
  QbPoint q;
  pol_to_cart(r, phi + angle, q.x, q.y);
  return q;
}

void qb_lay(const QbChain& c, float turn) {
  float x2 = c.b.x, y2 = c.b.y;
  switch (c.kind) {
    case QbChainKind::line:
      ndchn_line(c.a.x, c.a.y, x2, y2, c.nodes, turn);
      return;
    case QbChainKind::half_ends:
      ndchn_line_half_ends(c.a.x, c.a.y, x2, y2, c.nodes, turn);
      return;
    case QbChainKind::arc: {
      // Counter-clockwise from the end of smaller polar angle: the short way round.
      float r1 = 0, f1 = 0, r2 = 0, f2 = 0;
      cart_to_pol(c.a.x, c.a.y, r1, f1);
      cart_to_pol(c.b.x, c.b.y, r2, f2);
      if (f2 < f1) {
        std::swap(r1, r2);
        std::swap(f1, f2);
      }
      ndchn_arc_center(r1, f1, r2, f2, c.nodes, turn);
      return;
    }
  }
}

// Lays, meshes and gives iron to one half; sr is the iron subregion (0 before the first half).
void qb_build_half(const QbHalf& h, float turn, int& sr) {
  for (const QbChain& c : h.chains) qb_lay(c, turn);
  for (std::size_t i = 0; i < h.mesh.size(); ++i) {
    const QbPoint p = qb_turned(h.mesh[i], turn);
    draw_symbol(p.x, p.y, 4, kQbMarker);
    // A region the mesher refuses stays unmeshed, and the mesher has said why on the message
    // line; the build goes on with its other regions (the solutions find no elements there).
    (void)mesh_se_at_point(p.x, p.y);
    if (i >= 7) continue;
    sel_se_subregion(p.x, p.y, 0, sr, "    ", kQbSubregionColour);
    def_mat_fm_full(p.x, p.y, kQbIronColour, 0, kQbIronMu);
  }
}

bool qb_shape_ok(const QbDims& d) {
  const float top = d.ra - std::max(d.hn, d.hh);
  if (!(d.ri > 0.0f && d.ri < d.rb && d.rb < top && d.ha >= 0.0f && d.ha < d.ri)) return false;
  if (!(d.rh > d.ra - d.hh && d.rh < d.ra && d.ht >= 0.0f && d.ht <= d.hn)) return false;
  if (!(d.wn > 0.0f && d.wh > 0.0f && d.bn >= d.wn && d.sw > 0.0f && d.ba >= 0.0f && d.ba < d.ri))
    return false;
  // The keyway of the inner contour stays inside the period.
  if (std::acos(d.ha / d.ri) > d.period) return false;
  const auto p = qb_key_points(d);
  for (int i = 1; i <= 62; ++i)
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return false;
  // The slot opening and the notch leave iron on the main tooth head.
  const float t = d.period;
  const float sigma = std::atan2(p[12].y, p[12].x);
  return sigma < t / 2.0f - (d.ra - d.rh) / d.ra && p[10].y > p[11].y && p[7].y < p[8].y;
}

void qb_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplGeomState& tpl = ndchn_state().tpl;
  const int q = ipar[0], n = ipar[1];
  tpl.tpl_counts[0] = q;
  tpl.tpl_counts[1] = n;
  QbDims d;
  d.ri = 0.001f * par[0];
  d.ra = 0.001f * par[1];
  d.rh = 0.001f * par[2];
  d.hn = 0.001f * par[3];
  d.hh = 0.001f * par[4];
  d.rb = 0.001f * par[5];
  d.wn = 0.001f * par[6];
  d.wh = 0.001f * par[7];
  d.sw = 0.001f * par[8];
  d.bn = 0.001f * par[9];
  d.ba = 0.001f * par[10];
  d.ha = 0.001f * par[11];
  d.ht = 0.001f * par[12];
  if (q == 0 || n == 0 || d.ra < 1e-6f) return;
  if (q < 8) {
    write_mess(kQbStatorFewTeeth);
    ierr = 1;
    return;
  }
  d.period = 12.566371f / static_cast<float>(q);
  if (!qb_shape_ok(d)) {
    write_mess(kQbStatorBadShape);
    ierr = 1;
    return;
  }
  int sectors = std::max(1, nint(0.25f * static_cast<float>(n)));
  const bool even = q % 2 == 0;
  // Copies never overlap: at most the sectors that fit on the circle.
  if (even) sectors = std::min(sectors, std::max(1, q / 4));
  else sectors = 1;
  tpl.tpl_counts[1] = sectors;

  const QbPick pick;
  set_window_extent(-0.1f * d.ra, -0.1f * d.ra, 0.9f * d.ra, 0.9f * d.ra, 1);
  // The mesh height only sets the air-gap node distance; the band is left to the join.
  const float mh = 0.001f * par[13];
  float dist = kQbPi * d.ra / 180.0f;
  if (mh > 0.0f) {
    dist = mh;
    if (tpl.airgap_band_flags[0] == 0) tpl.airgap_band_flags[0] = 1;
  }
  tpl.airgap_mesh_width = dist;
  redraw_pictures();
  if (tpl.airgap_angle_step == 0.0f) {
    float step = 0.0f;
    calc_airgap_mesh_step(tpl.airgap_mesh_width, d.ra, step);
    tpl.airgap_angle_step = step;
  }
  tpl.airgap_mesh_width = d.ra * tpl.airgap_angle_step;
  d.step = tpl.airgap_mesh_width;
  d.ng = nint(d.period / tpl.airgap_angle_step) + 1;
  d.unit = 0.1f;
  switch_coord_system(kCoordPolar);

  const float rho = gpar[2] * kQbPi / 180.0f;
  const float turn = rho + d.period;
  int sr = 0;
  const QbHalf first = qb_half(d, false);
  qb_build_half(first, turn, sr);
  const QbHalf second = qb_half(d, true);
  qb_build_half(second, turn, sr);

  // Vector potential zero on the inner contour of the sector.
  QbPoint b1 = qb_turned(first.p[30], turn), b2 = qb_turned(second.p[30], turn);
  draw_symbol(b1.x, b1.y, 2, kQbMarker);
  draw_symbol(b2.x, b2.y, 6, kQbMarker);
  {
    float x1 = b1.x, y1 = b1.y, x2 = b2.x, y2 = b2.y;
    if (def_bcond_line(x1, y1, x2, y2) != 0) {
      ierr = 1;
      return;
    }
  }

  const float sector = 2.0f * d.period;
  if (even) {
    std::array<float, 4> cx{}, cy{};
    const std::array<float, 4> cr{d.ri, d.ra, d.ra, d.ri};
    const std::array<float, 4> ca{rho, rho, rho + sector, rho + sector};
    for (std::size_t i = 0; i < 4; ++i) {
      pol_to_cart(cr[i], ca[i], cx[i], cy[i]);
      draw_symbol(cx[i], cy[i], i < 2 ? 1 : 4, kQbMarker);
    }
    if (sectors > 1) {
      int status = 0;
      rotate_copy_ndchn(cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3], sectors - 1,
                        status);
      if (status > 0) {
        ierr = 1;
        return;
      }
    }
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  draw_bcond_nodes(1);

  // The corners of the built part for the join, in the order of an inner part.
  const float end = rho + sector * static_cast<float>(sectors);
  AirgapCorners& ag = tpl.airgap_corners;
  float x = 0.0f, y = 0.0f;
  pol_to_cart(d.ra, end, x, y);
  ag.ag_pair_rotor.set(1, x, y);
  ag.ag_part_corners.set(3, x, y);
  pol_to_cart(d.ra, rho, x, y);
  ag.ag_pair_rotor.set(2, x, y);
  ag.ag_part_corners.set(6, x, y);
  pol_to_cart(d.ri, end, x, y);
  ag.ag_part_corners.set(4, x, y);
  draw_symbol(x, y, 1, kQbMarker);
  pol_to_cart(d.ri, rho, x, y);
  ag.ag_part_corners.set(5, x, y);
  draw_symbol(x, y, 4, kQbMarker);
  tpl.tpl_done_flag = 1;
}

}  // namespace
}  // namespace qb_stator_detail

void nodechain_qb_stator_intern(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  run_restoring_on_error([&] { qb_stator_detail::qb_run(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
