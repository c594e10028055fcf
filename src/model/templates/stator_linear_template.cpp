#include "model/templates/stator_linear_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/machine_restart.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/stator_linear_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace stator_linear_template_detail {

constexpr int kSlinHistoryGroup = 1;
constexpr int kSlinHistoryEntry = 12;
constexpr float kSlinPick = 0.0001f;
constexpr int kSlinIronColour = 4;
constexpr int kSlinSubregionColour = 15;
constexpr float kSlinIronMu = 1000.0f;
constexpr int kSlinMarkerColour = 3;
constexpr int kSlinMarkerSymbol = 3;
// The template's lengths are in millimetres, the mover's record in metres.
constexpr float kSlinMetresPerMm = 0.001f;
// A slot pitch shorter than a micrometre builds nothing.
constexpr float kSlinLeastPitch = 0.000001f;
// The chains are laid with a hundredth of the template's pick distance, so that a new node joins
// only a node at the very same place.
constexpr float kSlinChainPickShare = 0.01f;
// The message line of the summary and the width it clears.
constexpr int kSlinMessageRow = 23;
constexpr int kSlinMessageWidth = 80;

// The caller's pick distance, given back on every way out.
class SlinPickGuard {
 public:
  SlinPickGuard() : saved_(grf::view().max_dist) {}
  ~SlinPickGuard() { grf::view().max_dist = saved_; }
  SlinPickGuard(const SlinPickGuard&) = delete;
  SlinPickGuard& operator=(const SlinPickGuard&) = delete;

 private:
  float saved_;
};

// The start of a run: an empty model clears the markers and the air-gap words; a script that
// builds the stator into a complete linear machine, or the designer who answers Yes at the
// menus, starts the model afresh.
int slin_start(TplGeomState& tpl) {
  int numel0 = get_numel();
  if (numel0 < 3) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_off = 0;
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[1] = 0;
    tpl.airgap_height_ref = 0.0f;
  } else if (starts_new_machine(numel0)) {
    del_all_ndchns();
    redraw_pictures();
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_off = 0;
    tpl.field_solved_flag = 0;
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_angle_step = 0.0f;
    CoilRefPoints& refs = windings().coil_ref_points;
    refs.x[0] = refs.x[1] = refs.y[0] = refs.y[1] = 0.0f;
    numel0 = 0;
  }
  return numel0;
}

struct SlinRun {
  TplPar& par;
  TplGpar& gpar;
  TplIpar& ipar;
  int& ierr;
  bool failed = false;
  int iron_sr = 0;

  // The ends of the strip at the air gap and at the yoke back.
  struct StripEnds {
    TplPoint gap_start, gap_end, back_start, back_end;
  };

  void lay_areas(const std::vector<SlinArea>& areas, int curve_key, float mu) {
    for (const SlinArea& a : areas) {
      const auto x = static_cast<float>(a.ref.x), y = static_cast<float>(a.ref.y);
      int status = 0;
      status = mesh_se_at_point(x, y).code;
      if (status != 0) failed = true;
      if (a.kind == SlinRegion::slot) continue;
      sel_se_subregion(x, y, 0, iron_sr, "Iron", kSlinSubregionColour);
      if (a.kind == SlinRegion::iron) def_mat_fm_full(x, y, kSlinIronColour, curve_key, mu);
    }
  }

  bool take_counts(TplGeomState& tpl);
  LinmotGeom& start_mover(TplGeomState& tpl, TemplateState& front);
  std::optional<SlinDims> take_dims(TemplateState& front, TplParamRec& rec, LinmotGeom& geom,
                                    int cells);
  void lay_chains(const std::vector<SlinChain>& chains, bool nodes);
  void mirror_pitch(const SlinLayout& lo, bool nodes);
  void lay_pitch(const SlinLayout& lo, int curve_key, float mu, bool nodes);
  bool copy_cells(const SlinLayout& lo, int cells, std::array<float, 4>& cx,
                  std::array<float, 4>& cy);
  static StripEnds strip_ends(const SlinDims& d, int cells);
  static void record_strip(const StripEnds& e, const SlinLayout& lo, int cells, LinmotGeom& geom,
                           TplGeomState& tpl);
  [[nodiscard]] static int define_back_boundary(const SlinDims& d, const StripEnds& e);
  void run();
};

// The slot counts of the strip; none refuses the run.
bool SlinRun::take_counts(TplGeomState& tpl) {
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  state().base.machine->tot_num_slot = ipar[0];
  if (ipar[0] == ipar[1]) tpl.tpl_full_circle = 1;
  if (ipar[0] < 1) {
    write_mess(kStatorLinearNoTeeth);
    ierr = 1;
    return false;
  }
  return true;
}

// The coordinate system (r-z for a code above 1, else x-y) and the record for the mover.
LinmotGeom& SlinRun::start_mover(TplGeomState& tpl, TemplateState& front) {
  const float code = std::abs(par[12]);
  const bool rz = code > 1.0f;
  switch_coord_system(rz ? kCoordRz : kCoordCartesian);
  LinmotGeom& geom = front.linmot_geom;
  geom = LinmotGeom{};
  geom.coord_code = static_cast<int>(code);
  geom.x0 = par[0] * kSlinMetresPerMm;
  geom.y0 = code == 1.0f ? 0.0f : par[1] * kSlinMetresPerMm;
  control().model_part_idx = 1;
  tpl.stator_rotor_present[1] = 3;
  save_cad_param_history(kSlinHistoryGroup, kSlinHistoryEntry, par, gpar, ipar);
  redraw_pictures();
  return geom;
}

// The dimensions with the air gap the mover registered, else the template's own; nothing when
// there is nothing to build or the values are refused.
std::optional<SlinDims> SlinRun::take_dims(TemplateState& front, TplParamRec& rec,
                                           LinmotGeom& geom, int cells) {
  const SlinDims d = slinear_dims(par, front.linmot_airgap);
  front.linmot_airgap = d.gap;
  rec.airgap = 0.0f;
  geom.length = static_cast<float>(cells) * d.bz;
  if (cells <= 0 || d.bz < kSlinLeastPitch) {
    // Nothing to build: a refusal like the others, so that the model stays as it was.
    ierr = 1;
    return std::nullopt;
  }
  if (const std::string_view fault = slinear_check(d); !fault.empty()) {
    write_mess(fault);
    ierr = 1;
    return std::nullopt;
  }
  return d;
}

// The chains of a list; those that need nodes only when the chains are laid with nodes.
void SlinRun::lay_chains(const std::vector<SlinChain>& chains, bool nodes) {
  for (const SlinChain& c : chains) {
    if (c.needs_nodes && !nodes) continue;
    if (!lay_chain(c.chain, 0.0)) failed = true;
  }
}

// The mirror about the slot centre line, its ends marked where the chains have nodes.
void SlinRun::mirror_pitch(const SlinLayout& lo, bool nodes) {
  float ax = static_cast<float>(lo.mirror_axis[0].x), ay = static_cast<float>(lo.mirror_axis[0].y);
  float bx = static_cast<float>(lo.mirror_axis[1].x), by = static_cast<float>(lo.mirror_axis[1].y);
  if (nodes) {
    draw_symbol(ax, ay, kSlinMarkerColour, kSlinMarkerSymbol);
    draw_symbol(bx, by, kSlinMarkerColour, kSlinMarkerSymbol);
  }
  int status = 0;
  mirror_ndchn(ax, ay, bx, by, status);
  if (status > 0) failed = true;
}

// One slot pitch: its chains and areas, the mirror, then the chains and areas of the whole
// slot when it has no centre line.
void SlinRun::lay_pitch(const SlinLayout& lo, int curve_key, float mu, bool nodes) {
  grf::view().max_dist = kSlinChainPickShare * kSlinPick;
  lay_chains(lo.chains, nodes);
  grf::view().max_dist = kSlinPick;
  if (nodes) lay_areas(lo.areas, curve_key, mu);
  mirror_pitch(lo, nodes);
  lay_chains(lo.chains_after, nodes);
  if (nodes) lay_areas(lo.areas_after, curve_key, mu);
}

// The cells along the strip: the pitch copied along it; the corners of the pitch in cx, cy.
bool SlinRun::copy_cells(const SlinLayout& lo, int cells, std::array<float, 4>& cx,
                         std::array<float, 4>& cy) {
  for (std::size_t i = 0; i < 4; ++i) {
    cx[i] = static_cast<float>(lo.corners[i].x);
    cy[i] = static_cast<float>(lo.corners[i].y);
  }
  if (cells > 1) {
    std::array<float, 4> kx = cx, ky = cy;
    int status = 0;
    translate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], cells - 1,
                         status);
    if (status != 0) {
      ierr = 1;
      return false;
    }
  }
  return true;
}

SlinRun::StripEnds SlinRun::strip_ends(const SlinDims& d, int cells) {
  const float strip = static_cast<float>(cells) * d.bz;
  return {slinear_point(d, 0.0f, 0.0f), slinear_point(d, strip, 0.0f),
          slinear_point(d, 0.0f, d.h + d.hj), slinear_point(d, strip, d.h + d.hj)};
}

// The air-gap corners of the stator, marked, and the mover's record of the strip: its length
// along the air gap, the nodes there and its corners.
void SlinRun::record_strip(const StripEnds& e, const SlinLayout& lo, int cells, LinmotGeom& geom,
                           TplGeomState& tpl) {
  AirgapCorners& corners = tpl.airgap_corners;
  corners.ag_pair_stator.set(1, static_cast<float>(e.gap_end.x), static_cast<float>(e.gap_end.y));
  corners.ag_pair_stator.set(2, static_cast<float>(e.gap_start.x),
                             static_cast<float>(e.gap_start.y));
  for (const TplPoint& p : {e.gap_start, e.gap_end})
    draw_symbol(static_cast<float>(p.x), static_cast<float>(p.y), kSlinMarkerColour,
                kSlinMarkerSymbol);
  geom.length =
      static_cast<float>(std::hypot(e.gap_end.x - e.gap_start.x, e.gap_end.y - e.gap_start.y));
  // Per cell both halves of the pitch, each of the two air-gap chains less their shared end
  // nodes; and the last node of the strip.
  geom.airgap_nodes = (lo.n[0] + lo.n[1] - 2) * 2 * cells + 1;
  geom.edge_nodes = lo.edge_nodes;
  const std::array<TplPoint, 4> strip_corners{e.back_start, e.gap_start, e.gap_end, e.back_end};
  for (std::size_t i = 0; i < 4; ++i) {
    geom.corner_x[i] = static_cast<float>(strip_corners[i].x);
    geom.corner_y[i] = static_cast<float>(strip_corners[i].y);
  }
}

// Along the boundary loop from one end of the yoke back to the other: from the far end in x-y;
// the exchange of r-z reverses the loop.
int SlinRun::define_back_boundary(const SlinDims& d, const StripEnds& e) {
  const TplPoint& from = d.rz ? e.back_start : e.back_end;
  const TplPoint& to = d.rz ? e.back_end : e.back_start;
  float x1 = static_cast<float>(from.x), y1 = static_cast<float>(from.y);
  float x2 = static_cast<float>(to.x), y2 = static_cast<float>(to.y);
  return def_bcond_line(x1, y1, x2, y2);
}

void SlinRun::run() {
  TplGeomState& tpl = ndchn_state().tpl;
  TemplateState& front = *state().model.templates;
  TplParamRec& rec = *state().model.tpl_params;
  const int numel0 = slin_start(tpl);

  grf::view().max_dist = kSlinPick;
  if (!take_counts(tpl)) return;
  const int cells = ipar[1];
  LinmotGeom& geom = start_mover(tpl, front);
  const std::optional<SlinDims> dims = take_dims(front, rec, geom, cells);
  if (!dims) return;
  const SlinDims& d = *dims;
  tpl.airgap_mesh_width = d.w;
  const std::string mesh_text = io::fmt_string("( F6.4 )", d.m);

  // Iron: the current curve, or none with a relative permeability of 1000.
  const int curve_key = current_curve_key();
  const float mu = kSlinIronMu;

  const SlinLayout lo = slinear_layout(d);
  set_window_extent(lo.win_lo_x, lo.win_lo_y, lo.win_hi_x, lo.win_hi_y, 1);
  const bool nodes = control().ndchn_with_nodes != 0;
  lay_pitch(lo, curve_key, mu, nodes);
  if (failed) {
    ierr = 1;
    return;
  }
  std::array<float, 4> cx{}, cy{};
  if (!copy_cells(lo, cells, cx, cy)) return;
  if (!nodes) {
    set_window_shifted(4, cx.data(), cy.data(), cells);
    grf_reset_marker();
    return;
  }

  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  write_mess_at(kSlinMessageRow, 1, -kSlinMessageWidth, " ");
  const StripEnds ends = strip_ends(d, cells);
  record_strip(ends, lo, cells, geom, tpl);
  if (define_back_boundary(d, ends) != 0) {
    ierr = 1;
    return;
  }
  const CoilRefPoints& refs = windings().coil_ref_points;
  front.coil_ref_copy_x = refs.x;
  front.coil_ref_copy_y = refs.y;

  // The summary: the mesh width in millimetres under the label of the angle step.
  const int numel1 = get_numel();
  write_mess_at(kSlinMessageRow, 1, -kSlinMessageWidth, " ");
  write_mess_at(kSlinMessageRow, 1, 5, tpl_summary_line(mesh_text, numel1 - numel0, numel1));
}

}  // namespace stator_linear_template_detail

void nodechain_slinear(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace stator_linear_template_detail;
  ierr = 0;
  const SlinPickGuard pick;
  // The restore covers the model and the template words; the linear-motor words are kept here.
  const TemplateState& front = *state().model.templates;
  const float gap0 = front.linmot_airgap;
  const LinmotGeom geom0 = front.linmot_geom;
  const std::array<float, 4> copy_x0 = front.coil_ref_copy_x, copy_y0 = front.coil_ref_copy_y;
  run_restoring_on_error(
      [&] {
        SlinRun run{par, gpar, ipar, ierr};
        run.run();
      },
      ierr);
  if (ierr != 0) {
    TemplateState& t = *state().model.templates;
    t.linmot_airgap = gap0;
    t.linmot_geom = geom0;
    t.coil_ref_copy_x = copy_x0;
    t.coil_ref_copy_y = copy_y0;
  }
}

}  // namespace quelm::model
