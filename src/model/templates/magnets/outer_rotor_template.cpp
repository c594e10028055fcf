#include "model/templates/magnets/outer_rotor_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/outer_rotor_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace outer_rotor_tpl_detail {
namespace {

constexpr float kOrtPi = 3.1415927f;
constexpr int kOrtMarker = 3;
constexpr int kOrtCanColour = 15;
constexpr int kOrtIronColour = 4;
constexpr float kOrtIronMu = 1000.0f;
constexpr const char* kOrtBlankName = "    ";

// The pick distance scaled down while the rotor is built, given back on every return.
class OrtPick {
 public:
  OrtPick() : saved_(grf::view().max_dist) { grf::view().max_dist = saved_ * 0.005f; }
  ~OrtPick() { grf::view().max_dist = saved_; }
  OrtPick(const OrtPick&) = delete;
  OrtPick& operator=(const OrtPick&) = delete;

 private:
  float saved_;
};

// The angular step along the air gap: a mesh height chooses it unless a band exists already;
// otherwise the model's step, or one from the mesh height or a degree of arc on RA.
float ort_airgap_step(const OuterRotorDims& d) {
  const TplGeomState& tpl = ndchn_state().tpl;
  float step = 0.0f;
  if (d.hg > 0.0f && tpl.airgap_band_flags[0] == 0) {
    float width = d.hg;
    calc_airgap_mesh_step(width, d.ra, step);
  } else if (tpl.airgap_angle_step != 0.0f) {
    step = tpl.airgap_angle_step;
  } else {
    float width = d.hg > 0.0f ? d.hg : kOrtPi * d.ra / 180.0f;
    calc_airgap_mesh_step(width, d.ra, step);
  }
  return step;
}

FloatPoint ort_polar(float r, float a) { return {r * std::cos(a), r * std::sin(a)}; }

bool ort_mesh(const FloatPoint& c) {
  int status = 0;
  status = mesh_se_at_point(c.x, c.y).code;
  return status == 0;
}

void ort_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  const int p = ipar[0];
  const int ng = std::min(ipar[1], ipar[0]);
  const OuterRotorDims d = outer_rotor_dims(par, p);
  if (p <= 0 || ng <= 0) {
    write_mess(kOuterRotorCounts);
    ierr = 1;
    return;
  }
  if (d.ra < 1e-6f) {
    write_mess(kOuterRotorRadius);
    ierr = 1;
    return;
  }
  if (const std::string refusal = outer_rotor_refusal(d); !refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return;
  }

  const OrtPick pick;
  set_window_extent(-0.2f * d.ra, -0.2f * d.ra, 0.8f * d.ra, 0.8f * d.ra, 1);
  TplGeomState& tpl = ndchn_state().tpl;
  const float step = ort_airgap_step(d);
  float dist = d.ra * step;
  if (dist > 100.0f || dist == 0.0f) dist = 0.01f;
  tpl.airgap_angle_step = step;
  tpl.airgap_mesh_width = dist;
  if (control().coord_system != kCoordPolar) switch_coord_system(kCoordPolar);

  const OuterRotorLayout L = outer_rotor_layout(d, dist, step);
  const float theta0 = gpar[2] * kOrtPi / 180.0f;
  const double theta = theta0 + L.h;
  for (const TplChain& c : L.chains) lay_chain(c, theta);
  set_window_ndchn(1);

  std::array<FloatPoint, 5> c{};
  for (std::size_t i = 1; i <= 4; ++i) c[i] = turn_point(L.c[i], theta);
  bool meshed = ort_mesh(c[1]) && ort_mesh(c[2]) && ort_mesh(c[4]);
  if (meshed && L.neutral_zone) meshed = ort_mesh(c[3]);
  if (!meshed) {
    write_mess(kOuterRotorMesh);
    ierr = 1;
    return;
  }
  int can_sr = 0;
  sel_se_subregion(c[1].x, c[1].y, 0, can_sr, kOrtBlankName, kOrtCanColour);
  def_mat_fm_full(c[1].x, c[1].y, kOrtIronColour, 0, kOrtIronMu);

  // The sector axis through P8 and P2.
  {
    FloatPoint a = turn_point(L.p[8], theta), b = turn_point(L.p[2], theta);
    int status = 0;
    mirror_ndchn(a.x, a.y, b.x, b.y, status);
    if (status > 0) {
      write_mess(kOuterRotorCopy);
      ierr = 1;
      return;
    }
  }

  // Two magnets of opposite polarity, both along the sector axis.
  const float axis_deg = gpar[2] + L.h * 180.0f / kOrtPi;
  const FloatPoint m2 = turn_point(TplPoint{L.c[2].x, -L.c[2].y}, theta);
  int sr1 = 0, sr2 = 0;
  sel_se_subregion(c[2].x, c[2].y, 0, sr1, kOrtBlankName, 1);
  def_magnet_at(c[2].x, c[2].y, 1, d.br, d.mu_r, axis_deg, 1.0f, 1.0f);
  sel_se_subregion(m2.x, m2.y, 0, sr2, kOrtBlankName, 2);
  def_magnet_at(m2.x, m2.y, 2, -d.br, d.mu_r, axis_deg, 1.0f, 1.0f);
  for (std::size_t i = 1; i <= 4; ++i) draw_symbol(c[i].x, c[i].y, static_cast<int>(i), kOrtMarker);

  // The sector's corners on its first and second side: RI, RR at theta0 and at theta0 + 2h.
  const float sector = 2.0f * L.h;
  std::array<float, 4> cx{}, cy{};
  const std::array<float, 4> cr{d.ri, d.rr, d.rr, d.ri};
  const std::array<float, 4> ca{theta0, theta0, theta0 + sector, theta0 + sector};
  for (std::size_t i = 0; i < 4; ++i) {
    const FloatPoint q = ort_polar(cr[i], ca[i]);
    cx[i] = q.x;
    cy[i] = q.y;
    draw_symbol(q.x, q.y, i < 2 ? 1 : 4, kOrtMarker);
  }
  // Value zero on the can's outer circle, where the boundary loop runs counter-clockwise: in
  // two halves through the sector axis, so that a single sector closing the circle (its two
  // corners at one place) is held all round. A contour without mesh has no boundary to hold.
  if (control().ndchn_with_nodes != 0) {
    const FloatPoint mid = turn_point(L.p[2], theta);
    float x1 = cx[1], y1 = cy[1], x2 = mid.x, y2 = mid.y;
    const int first = def_bcond_line(x1, y1, x2, y2);
    x1 = mid.x, y1 = mid.y, x2 = cx[2], y2 = cy[2];
    if (first != 0 || def_bcond_line(x1, y1, x2, y2) != 0) {
      ierr = 1;
      return;
    }
  }
  const std::array<float, 4> corner_x = cx, corner_y = cy;
  if (ng > 1) {
    int status = 0;
    rotate_copy_ndchn(cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3], ng - 1, status);
    if (status != 0) {
      write_mess(kOuterRotorCopy);
      ierr = 1;
      return;
    }
  }
  set_window_ndchn(1);
  redraw_pictures();
  draw_model();
  draw_all_se(4);

  // The part lies outside the air gap: its corners go where an outer part leaves them, the air
  // gap's end corner first; the rotor marker stays the only one this part sets.
  const int stator_marker = tpl.stator_rotor_present[0];
  save_airgap_corners(corner_x, corner_y, sector, d.rr, d.ri, ng);
  tpl.stator_rotor_present[0] = stator_marker;
  for (const float r : {d.ri, d.rr}) {
    for (const float a : {theta0, theta0 + sector * static_cast<float>(ng)}) {
      const FloatPoint q = ort_polar(r, a);
      draw_symbol(q.x, q.y, 2, kOrtMarker);
    }
  }
  // Every sector holds both polarities: the field repeats from sector to sector.
  tpl.period_bcond_kind = kBcPeriodicPos;
  draw_bcond_nodes(1);
  tpl.tpl_done_flag = 1;
}

}  // namespace
}  // namespace outer_rotor_tpl_detail

void nodechain_qb_rotor_extern(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  run_restoring_on_error([&] { outer_rotor_tpl_detail::ort_run(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
