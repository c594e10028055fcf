#include "model/templates/stator_flux_swi_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/stator_flux_swi_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace flux_swi_detail {
namespace {

constexpr int kFluxSwiGroup = 1;
constexpr int kFluxSwiEntry = 15;
constexpr float kFluxSwiPick = 0.0001f;
constexpr float kFluxSwiPi = 3.1415927f;
constexpr int kFluxSwiIronCode = 4;
constexpr float kFluxSwiIronMu = 1000.0f;
constexpr int kFluxSwiMarker = 3;

// The pick distance of the build, given back on every return.
class FluxSwiPick {
 public:
  FluxSwiPick() : saved_(grf::view().max_dist) { grf::view().max_dist = kFluxSwiPick; }
  ~FluxSwiPick() { grf::view().max_dist = saved_; }
  FluxSwiPick(const FluxSwiPick&) = delete;
  FluxSwiPick& operator=(const FluxSwiPick&) = delete;

 private:
  float saved_;
};

struct FluxSwiBuild {
  FlswiDims d;
  FlswiLayout lay;
  float a0 = 0.0f;  // turning angle of the construction frame
  bool nodes = true;
  bool failed = false;

  // A construction-frame point turned by a0 + extra (shifted by dx in the linear variant).
  FlswiPoint turned(FlswiPoint p, float extra = 0.0f, float dx = 0.0f) const {
    if (d.linear) return {p.x + dx, p.y};
    float r = 0.0f, phi = 0.0f;
    cart_to_pol(p.x, p.y, r, phi);
    FlswiPoint q;
    pol_to_cart(r, phi + a0 + extra, q.x, q.y);
    return q;
  }

  void lay_chain(const FlswiChain& c) const {
    float x2 = c.b.x, y2 = c.b.y;
    switch (c.kind) {
      case FlswiChainKind::line:
        ndchn_line(c.a.x, c.a.y, x2, y2, c.nodes, a0);
        return;
      case FlswiChainKind::line_dist: {
        float dist = c.dist;
        int count = 0;
        ndchn_line_n(c.a.x, c.a.y, x2, y2, dist, count, a0);
        return;
      }
      case FlswiChainKind::arc: {
        // The "arcs" of the linear variant are the straight bore, yoke and band lines.
        if (d.linear) {
          ndchn_line(c.a.x, c.a.y, x2, y2, c.nodes, a0);
          return;
        }
        float r1 = 0, f1 = 0, r2 = 0, f2 = 0;
        cart_to_pol(c.a.x, c.a.y, r1, f1);
        cart_to_pol(c.b.x, c.b.y, r2, f2);
        ndchn_arc_center(r1, f1, r2, f2, c.nodes, a0);
        return;
      }
    }
  }

  void mesh(FlswiPoint local) {
    const FlswiPoint p = turned(local);
    int status = 0;
    status = mesh_se_at_point(p.x, p.y).code;
    if (status != 0) failed = true;
  }
};

// Step 1 of a run: an (almost) empty model starts from cleared markers and band words.
int flux_swi_start() {
  TplGeomState& tpl = ndchn_state().tpl;
  const int numel0 = get_numel();
  if (numel0 < 3) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_off = 0;
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[1] = 0;
  }
  CoilRefPoints& refs = windings().coil_ref_points;
  refs.x[0] = refs.x[1] = refs.y[0] = refs.y[1] = 0.0f;
  return numel0;
}

// The magnets of every generated pitch, neighbours magnetised in opposite directions.
void flux_swi_magnets(const FluxSwiBuild& b) {
  const float br = state().model.magnet->remanence;
  const float mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  const float angle = b.d.linear ? 180.0f : 90.0f;
  const float orientation = b.d.linear ? 1.0f : 2.0f;
  float sign = 1.0f;
  for (int i = 0; i < b.d.generated; ++i) {
    const int code = (i + 1) % 2 != 0 ? 2 : 1;
    const float turn = 2.0f * b.lay.a * static_cast<float>(i);
    const float shift = -b.lay.b * static_cast<float>(i);
    int sr = 0;
    for (const FlswiPoint& m : b.lay.magnets) {
      for (const FlswiPoint& half : {m, FlswiPoint{-m.x, m.y}}) {
        const FlswiPoint p = b.turned(half, turn, shift);
        sel_se_subregion(p.x, p.y, 0, sr, "PMag", code);
        def_magnet_at(p.x, p.y, code, sign * br, mu_r, angle, 1.0f, orientation);
      }
    }
    sign = -sign;
  }
}

// The air gap's node distance is laid on this share of the air-gap height, and the rotating
// variant's air-gap node distance is the bore's angular step stretched by this factor.
constexpr float kFluxSwiGapShare = 0.7f;
constexpr float kFluxSwiStepStretch = 1.3f;
// Symbol sizes of the mirror axis and of the coil references in the drawing.
constexpr int kFluxSwiAxisSymbol = 4;
constexpr int kFluxSwiCoilSymbol = 1;
// The screen row of the summary line.
constexpr int kFluxSwiSummaryRow = 23;

// The dimensions, checked; false (with the message and ierr = 1) when they are refused. The
// generated count is clamped to the total.
bool flux_swi_intake(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr, FluxSwiBuild& b) {
  b.d = flswi_dims(par, gpar, ipar);
  FlswiDims& d = b.d;
  const std::string refusal = flswi_refusal(d);
  if (!refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return false;
  }
  if (!d.linear && d.generated > d.total) {
    d.generated = d.total;
    ipar[1] = d.total;
  }
  b.nodes = control().ndchn_with_nodes != 0;
  return true;
}

// The part, its history entry and the words the winding and join steps read.
void flux_swi_record(const FlswiDims& d, TplPar& par, TplGpar& gpar, TplIpar& ipar) {
  TplGeomState& tpl = ndchn_state().tpl;
  const bool rotor_side = d.ri > d.ra;
  control().model_part_idx = rotor_side ? 2 : 1;
  save_cad_param_history(kFluxSwiGroup, kFluxSwiEntry, par, gpar, ipar);
  MachineParam& machine = *state().base.machine;
  tpl.tpl_counts[0] = d.total;
  tpl.tpl_counts[1] = d.generated;
  tpl.tpl_counts[2] = d.total;
  machine.tot_num_slot = d.total;
  machine.num_slots_gen = d.generated;
  machine.num_wdg_layers = 1;
  state().model.tpl_params->num_layer = 1.0f;
  tpl.period_bcond_kind = d.generated % 2 != 0 ? 3 : 4;
  tpl.stator_rotor_present[0] = 1;
  if (rotor_side && !d.linear) tpl.stator_rotor_present[1] = 1;
}

// The air-gap node distance, recorded for the band, and the text of the summary.
float flux_swi_airgap_distance(const FlswiDims& d, std::string& step_text) {
  TplGeomState& tpl = ndchn_state().tpl;
  float w = 0.0f;
  if (d.linear) {
    w = kFluxSwiGapShare * d.ag;
    step_text = io::fmt_string("( F6.4 )", w);
  } else {
    float width = kFluxSwiGapShare * d.ag, step = 0.0f;
    calc_airgap_mesh_step(width, d.ra, step);
    if (tpl.airgap_angle_step == 0.0f) tpl.airgap_angle_step = step;
    w = kFluxSwiStepStretch * d.ra * step;
    step_text = io::fmt_string("( F6.4 )", 180.0f * step / kFluxSwiPi);
  }
  tpl.airgap_mesh_width = w;
  return w;
}

// The drawing window over the first unit; false when it cannot be set.
bool flux_swi_window(const FluxSwiBuild& b) {
  const FlswiDims& d = b.d;
  const FlswiLayout& lay = b.lay;
  int window = 0;
  if (d.linear) {
    window = set_window_extent(-lay.b / 2.0f, std::min(d.ri, d.ra), lay.b / 2.0f,
                               std::max(d.ri, d.ra), 1);
  } else {
    const float rlo = std::min(d.ri, d.ra), rhi = std::max(d.ri, d.ra);
    window =
        set_window_extent(std::cos(2.0f * lay.a) * rlo, 0.0f, rhi, std::sin(2.0f * lay.a) * rhi, 1);
  }
  return window == 0;
}

// The half unit: its chains, the band's, the meshed regions and the iron's material.
void flux_swi_half_unit(FluxSwiBuild& b, bool band) {
  TplGeomState& tpl = ndchn_state().tpl;
  const FlswiLayout& lay = b.lay;
  for (const FlswiChain& c : lay.chains) b.lay_chain(c);
  if (band && b.nodes) {
    tpl.airgap_band_flags[0] = 1;
    for (const FlswiChain& c : lay.band_chains) b.lay_chain(c);
  }
  if (!b.nodes) return;
  for (const FlswiArea& area : lay.areas) {
    b.mesh(area.at);
    if (area.role != FlswiRole::iron) continue;
    const FlswiPoint p = b.turned(area.at);
    int sr = 0;
    sel_se_subregion(p.x, p.y, 0, sr, "YOKE", kFluxSwiIronCode);
    def_mat_fm_full(p.x, p.y, kFluxSwiIronCode, current_curve_key(), kFluxSwiIronMu);
  }
  if (band) b.mesh(lay.band.at);
}

// The coil sides for the winding generator: each winding area and its mirror image.
void flux_swi_coil_sides(const FluxSwiBuild& b) {
  TplGeomState& tpl = ndchn_state().tpl;
  const FlswiLayout& lay = b.lay;
  CoilRefPoints& refs = windings().coil_ref_points;
  for (std::size_t i = 0; i < lay.coil_sides.size(); ++i) {
    const FlswiPoint c = lay.coil_sides[i];
    const FlswiPoint p = b.turned(c), q = b.turned({-c.x, c.y});
    refs.x[2 * i] = p.x;
    refs.y[2 * i] = p.y;
    refs.x[2 * i + 1] = q.x;
    refs.y[2 * i + 1] = q.y;
  }
  tpl.coil_ref_count = static_cast<std::int32_t>(2 * lay.coil_sides.size());
}

// The mirror about the magnet centre line, then the copies; the unit's edges, turned, in cx
// and cy. False (with the message) when a step fails.
bool flux_swi_mirror_and_copy(const FluxSwiBuild& b, std::array<float, 4>& cx,
                              std::array<float, 4>& cy) {
  using namespace flswi_key;
  const FlswiDims& d = b.d;
  const FlswiLayout& lay = b.lay;
  FlswiPoint axis_out = b.turned(lay.p[kMagnetYokeAxis]);
  FlswiPoint axis_in = b.turned(lay.p[kMagnetBoreAxis]);
  if (b.nodes) {
    draw_symbol(axis_out.x, axis_out.y, kFluxSwiAxisSymbol, kFluxSwiMarker);
    draw_symbol(axis_in.x, axis_in.y, kFluxSwiAxisSymbol, kFluxSwiMarker);
  }
  int status = 0;
  mirror_ndchn(axis_out.x, axis_out.y, axis_in.x, axis_in.y, status);
  if (status != 0) {
    write_mess(kFluxSwiCopyFailed);
    return false;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const FlswiPoint p = b.turned(lay.edges[i]);
    cx[i] = p.x;
    cy[i] = p.y;
  }
  if (d.generated > 1) {
    std::array<float, 4> kx = cx, ky = cy;  // the copy snaps its points onto nodes
    if (d.linear) {
      translate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], d.generated - 1,
                           status);
    } else {
      rotate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], d.generated - 1,
                        status);
    }
    if (status != 0) {
      write_mess(kFluxSwiCopyFailed);
      return false;
    }
  }
  return true;
}

// The contour only: the window over the copies, and the sector's edges when the copies do not
// close the circle.
void flux_swi_contour_window(const FluxSwiBuild& b, const std::array<float, 4>& cx,
                             const std::array<float, 4>& cy) {
  const FlswiDims& d = b.d;
  const FlswiLayout& lay = b.lay;
  if (d.linear) {
    // The shift of the copies runs from the first point to the second.
    const std::array<float, 4> wx{cx[0], cx[3], cx[1], cx[2]}, wy{cy[0], cy[3], cy[1], cy[2]};
    set_window_shifted(4, wx.data(), wy.data(), d.generated);
    return;
  }
  if (d.generated < d.total) {
    for (const float edge :
         {b.a0 - lay.a, b.a0 + static_cast<float>(2 * d.generated - 1) * lay.a}) {
      float x2 = 0.0f, y2 = lay.r_out;
      ndchn_line(0.0f, lay.r_in, x2, y2, 2, edge);
    }
  }
  set_window_rotated(4, cx.data(), cy.data(), d.generated, 2.0f * lay.a);
}

// The built part: drawn, its air-gap corners, its magnets, the coil references and the summary.
void flux_swi_finish(const FluxSwiBuild& b, const std::array<float, 4>& cx,
                     const std::array<float, 4>& cy, int numel0, const std::string& step_text) {
  TplGeomState& tpl = ndchn_state().tpl;
  const FlswiDims& d = b.d;
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  if (!d.linear) {
    save_airgap_corners(cx, cy, 2.0f * b.lay.a, tpl.tpl_radii[1], tpl.tpl_radii[0], d.generated);
  }
  flux_swi_magnets(b);
  const CoilRefPoints& refs = windings().coil_ref_points;
  for (std::size_t i = 0; i < 2; ++i) {
    draw_symbol(refs.x[i], refs.y[i], kFluxSwiCoilSymbol, kFluxSwiMarker);
  }
  const int numel1 = get_numel();
  write_mess_at(kFluxSwiSummaryRow, 1, -80, " ");
  write_mess_at(kFluxSwiSummaryRow, 1, 5, tpl_summary_line(step_text, numel1 - numel0, numel1));
}

void flux_swi_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplGeomState& tpl = ndchn_state().tpl;
  const int numel0 = flux_swi_start();
  switch_coord_system(kCoordPolar);
  FluxSwiBuild b;
  if (!flux_swi_intake(par, gpar, ipar, ierr, b)) return;
  const FlswiDims& d = b.d;
  const bool band = tpl.airgap_band_off == 0 && d.band_asked;
  const FluxSwiPick pick;
  flux_swi_record(d, par, gpar, ipar);
  std::string step_text;
  const float w = flux_swi_airgap_distance(d, step_text);
  b.lay = flswi_layout(d, w, band && b.nodes);
  const FlswiLayout& lay = b.lay;
  tpl.tpl_radii = {lay.r_in, lay.r_out};
  if (d.linear) tpl.tpl_radii = {std::min(d.ri, d.ra), std::max(d.ri, d.ra)};
  b.a0 = d.linear ? 0.0f : d.zero_angle * kFluxSwiPi / 180.0f - kFluxSwiPi / 2.0f + lay.a;
  if (!flux_swi_window(b)) {
    write_mess(kFluxSwiWindowFailed);
    ierr = 1;
    return;
  }
  redraw_pictures();
  flux_swi_half_unit(b, band);
  flux_swi_coil_sides(b);
  if (b.failed) {
    ierr = 1;
    return;
  }
  std::array<float, 4> cx{}, cy{};
  if (!flux_swi_mirror_and_copy(b, cx, cy)) {
    ierr = 1;
    return;
  }
  if (!b.nodes) {
    flux_swi_contour_window(b, cx, cy);
    return;
  }
  flux_swi_finish(b, cx, cy, numel0, step_text);
}

}  // namespace
}  // namespace flux_swi_detail

void nodechain_flux_swi(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  run_restoring_on_error([&] { flux_swi_detail::flux_swi_run(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
