#include "model/templates/template_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/kept_mesh_check.h"
#include "model/templates/machine_restart.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/template_undo.h"
#include "model/templates/tpl_param_rec.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/geometry/window_extent.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace template_frame {
namespace {

constexpr double kFrameDegPerRad = 57.295776;
constexpr std::array<std::size_t, 4> kFrameInnerCorners{0, 1, 2, 3};
constexpr std::array<std::size_t, 4> kFrameOuterCorners{1, 0, 3, 2};
constexpr const char* kRotateError = "Error in Rotate, delete all Nd-chains";

// The pick distance reduced while the chains are laid; restored on every way out.
class ReducedPick {
 public:
  ReducedPick(double factor, double fixed) : saved_(grf::view().max_dist) {
    grf::view().max_dist = static_cast<float>(fixed > 0.0 ? fixed : saved_ * factor);
  }
  ~ReducedPick() { restore(); }
  void restore() { grf::view().max_dist = saved_; }
  ReducedPick(const ReducedPick&) = delete;
  ReducedPick& operator=(const ReducedPick&) = delete;

 private:
  float saved_;
};

enum class Outcome { built, refused, failed, over_budget };

struct Run {
  Run(const TplSpec& s, const TplHooks& h, TplPar& p, TplGpar& g, TplIpar& i)
      : spec(s), hooks(h), par(p), gpar(g), ipar(i) {}
  const TplSpec& spec;
  const TplHooks& hooks;
  TplPar& par;
  TplGpar& gpar;
  TplIpar& ipar;
  bool check_budget = true;
  TplFrameContext ctx;
  int numel0 = 0;
  std::string step_text;
  bool failed = false;  // a mesh, mirror or copy call reported an error
  bool bcond_refused = false;  // a boundary condition of the pass was refused
  bool band_failed = false;  // a layer of the air-gap band did not mesh (it named the band)
  std::string summary_text;  // the summary line of a pass that built (F26)
  // Elements of the model there before that the run took away: a chain laid across a meshed
  // region (a meshed bore the rotor is built into) deletes that region's mesh.
  int removed = 0;
  long projected = 0;   // elements of the part with all its copies (budget check)
  double given_airgap = 0.0;  // the air gap of the intake before F4 (m; 0: none given)
  // A generator step of this pass refused at a table limit.
  const MeshLimitWatch limit;
  // A chain of this pass that the node or node-chain table had no room for.
  const ChainRoomWatch chain_room;
  // Subregions opened by label, so that later areas of the same label join them.
  std::vector<std::pair<std::string, int>> opened;

  FloatPoint turn(TplPoint p, double extra = 0.0) const {
    return turn_point(p, ctx.start_angle + extra);
  }
  Outcome run();
  // Runs a step that lays chains, counting the elements it deleted.
  template <class Step>
  void laying(Step step) {
    const int before = get_numel();
    step();
    removed += std::max(0, before - get_numel());
  }
  bool intake_and_counts();
  void airgap_step();
  bool band_fits_table(bool step_of_its_own);
  void lay_areas(const std::vector<TplArea>& areas);
  void magnets(const TplSector& sector, TplMagnetResult& result);
  void summary();
};

// F1: a template run on a complete machine by a script, or at the menus with the designer's Yes,
// starts from an empty model; an empty model starts from cleared template words; otherwise the
// new part joins the one there.
int start_up_reset() {
  TplGeomState& tpl = ndchn_state().tpl;
  int numel0 = get_numel();
  switch_coord_system(kCoordPolar);
  if (starts_new_machine(numel0)) {
    clear_model_mesh();
    grf::g_nop();
    redraw_pictures();
    numel0 = 0;
    tpl.stator_rotor_present = {0, 0};
    tpl.field_solved_flag = 0;
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_height_ref = 0.0f;
    tpl.airgap_angle_step = 0.0f;
    // The bore the first part registers goes with its air-gap height: a value left by an
    // evaluation without a model (a parameter set in millimetres) would move the new part.
    state().model.tpl_params->inside_diam = 0.0f;
    CoilRefPoints& refs = windings().coil_ref_points;
    refs.x[0] = refs.x[1] = refs.y[0] = refs.y[1] = 0.0f;
  } else if (numel0 <= 2) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[1] = 0;
    tpl.airgap_height_ref = 0.0f;
    tpl.airgap_angle_step = 0.0f;
    state().model.tpl_params->inside_diam = 0.0f;
  }
  return numel0;
}

// F2 to F9.
bool Run::intake_and_counts() {
  TplGeomState& tpl = ndchn_state().tpl;
  TplParamRec& rec = *state().model.tpl_params;
  const TplIntake in = hooks.intake(par);
  ctx.yoke_radius = in.yoke_radius;
  ctx.airgap_radius = in.airgap_radius;
  ctx.airgap = std::abs(in.airgap);
  given_airgap = ctx.airgap;
  tpl.tpl_radii = {static_cast<float>(ctx.airgap_radius), static_cast<float>(ctx.yoke_radius)};
  rec.airgap = static_cast<float>(ctx.airgap);
  if (tpl.airgap_height_ref == 0.0f) tpl.airgap_height_ref = static_cast<float>(ctx.airgap);

  // F3: the counts; the generated count never exceeds the total.
  const bool poles = spec.counts == TplCountWords::pole;
  const std::size_t w = poles ? 2 : 0;
  TplCounts counts{ipar[0], ipar[1]};
  if (hooks.counts) counts = hooks.counts(ipar, gpar);
  tpl.tpl_counts[w] = counts.total;
  tpl.tpl_counts[w + 1] = counts.generated;
  if (spec.set_full_circle && counts.total == counts.generated) tpl.tpl_full_circle = 1;
  tpl.period_bcond_kind = (counts.generated % 2 != 0) ? 3 : 4;
  if (counts.total <= 0 || counts.generated <= 0) {
    if (!spec.counts_refusal.empty()) {
      write_mess(spec.counts_refusal);
    } else {
      write_mess(poles ? " Number of poles not defined " : " Number of slots not defined ");
    }
    return false;
  }
  ctx.total = counts.total;
  ctx.generated = std::min(counts.generated, counts.total);
  if (!hooks.counts) ipar[1] = ctx.generated;
  tpl.tpl_counts[w + 1] = ctx.generated;
  tpl.period_bcond_kind = (ctx.generated % 2 != 0) ? 3 : 4;
  if (spec.counts_are_poles) {
    MachineParam& machine = *state().base.machine;
    machine.npols_gen = ctx.generated;
    machine.num_pol_pair = ctx.total / 2;
  }

  // F4: minimum air gap and radius.
  if (ctx.airgap < 1e-7) ctx.airgap = 0.001;
  rec.airgap = static_cast<float>(ctx.airgap);
  if (ctx.airgap_radius < 1e-6) {
    write_mess(" Radius at the air gap too small ");
    return false;
  }
  // F5: the part marker.
  ctx.outer = ctx.airgap_radius < ctx.yoke_radius;
  const bool stator = in.part_side < 0 ? ctx.outer : in.part_side == 0;
  tpl.stator_rotor_present[stator ? 0 : 1] = spec.part_marker;
  // F6: the history entry.
  control().model_part_idx = spec.history_slot;
  save_cad_param_history(spec.group, spec.entry, par, gpar, ipar);
  ctx.pitch = 2.0 * kPiDouble / ctx.total;
  ctx.half_pitch = ctx.pitch / 2.0;
  ctx.nodes = control().ndchn_with_nodes != 0;
  ctx.model_airgap = tpl.airgap_height_ref;
  // F7: the template's checks.
  if (hooks.check && !hooks.check(par, ctx)) return false;
  // F8: the bore fit against the other part's inside diameter.
  if (spec.bore_fit) {
    const double d = rec.inside_diam, g = tpl.airgap_height_ref;
    if (d <= 0.0 || g <= 0.0) {
      rec.inside_diam = static_cast<float>(2.0 * ctx.airgap_radius);
    } else if (tpl.stator_rotor_present[0] > 0) {
      if (ctx.airgap_radius > ctx.yoke_radius) {
        ctx.airgap_radius = std::min(ctx.airgap_radius, d / 2.0 - 1.5 * g);
      } else {
        ctx.airgap_radius = std::max(ctx.airgap_radius, d / 2.0 + 1.5 * g);
      }
      tpl.tpl_radii[0] = static_cast<float>(ctx.airgap_radius);
    }
  }
  // F9: the start angle.
  ctx.start_angle = hooks.start_angle
                        ? hooks.start_angle(gpar, ctx)
                        : (gpar[2] - 90.0) * kPiDouble / 180.0 + ctx.half_pitch;
  return true;
}

// F11: every part of one model takes the angular node step of the first.
void Run::airgap_step() {
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.airgap_mesh_width = static_cast<float>(ctx.airgap);
  if (hooks.airgap_step) {
    tpl.airgap_angle_step =
        static_cast<float>(hooks.airgap_step(par, ctx, tpl.airgap_angle_step));
  } else if (tpl.airgap_angle_step == 0.0f) {
    float step = 0.0f;
    calc_airgap_mesh_step(tpl.airgap_mesh_width, static_cast<float>(ctx.airgap_radius), step);
    tpl.airgap_angle_step = step;
  }
  ctx.airgap_step = tpl.airgap_angle_step;
  TplNodeDist dist;
  if (hooks.airgap_node_dist) {
    dist = hooks.airgap_node_dist(par, ctx);
  } else {
    dist.dist = ctx.airgap_radius * tpl.airgap_angle_step;
  }
  tpl.airgap_mesh_width = static_cast<float>(dist.dist);
  ctx.airgap_node_dist = tpl.airgap_mesh_width;
  step_text = !dist.text.empty()
                  ? dist.text
                  : io::fmt_string(spec.step_format, tpl.airgap_angle_step * 180.0f / 3.1415927f);
}

// The air-gap band against the room of the element table, before anything is laid. The band
// spans the generated pitches at the step its height gave (a part laid on the step of the
// model, or on a step the script asked for, is not refused by its height: the step does not
// follow it). Its two layers take at least 4 x span / step elements. A gap of 0.011 mm on a
// bore of 25 mm gives the mesh angle 0.6 x 0.011 / 25 (rad), 0.0151 degrees, and so the step
// 0.01 degrees (a chord of 4.4 um on the bore): 144000 elements over the full circle, twice
// what the table holds, which no pass with a raised node distance makes fewer. The least height
// whose band fits: the first row of the table of steps, above the height given, whose step
// leaves 4 x span / step within the room (0.025 degrees from 0.0182 mm on that bore: 57600
// elements; the 0.02 degrees of the row before leave 72000).
bool Run::band_fits_table(bool step_of_its_own) {
  const TplGeomState& tpl = ndchn_state().tpl;
  if (!hooks.lays_band || !hooks.lays_band() || !ctx.nodes || !step_of_its_own ||
      !(given_airgap > 0.0) || tpl.airgap_band_off != 0)
    return true;
  const double span = static_cast<double>(ctx.generated) * ctx.pitch;
  const long room = static_cast<long>(kMaxElements) - get_numel();
  if (airgap_band_least_elements(span, ctx.airgap_step) <= room) return true;
  constexpr TplField kAirgap{"m.airgap", TplArg::par, 0, TplUnit::mm};
  const double least = airgap_band_least_height(given_airgap, ctx.airgap_radius, span, room);
  std::string text = " The air-gap band does not fit the element table: ";
  text += least > 0.0 ? tpl_bound_text(kAirgap, 1e3 * given_airgap, TplRelation::at_least,
                                       1e3 * least)
                      : tpl_value_text(kAirgap, 1e3 * given_airgap) +
                            ", no height of the band fits: generate fewer pitches";
  write_mess(text + " ");
  ++state().model.templates->bands_over_element_table;
  return false;
}

// Whether a try of the search for the values a failed call can hold has had a mesh fail: the
// try fails whatever its steps after it make of the part, and the search knows it by that first
// mesh (`MeshFailureWatch`), so that it stops there (the meshes after it took half of a failing
// try of ROT_HSM or Rotor_FC).
bool trial_failed_at_mesh() {
  const MeshFailureWatch* watch = mesh_settings().failure_watch;
  return state().model.templates->trial_builds_under_way > 0 && watch != nullptr &&
         watch->first().has_value();
}

// F17, F19: mesh each area, put it into its subregion and give it its material.
void Run::lay_areas(const std::vector<TplArea>& areas) {
  if (!ctx.nodes) return;
  for (const TplArea& a : areas) {
    if (failed && trial_failed_at_mesh()) return;
    const FloatPoint p = turn(a.ref);
    if (a.only_if_empty) {
      int ele = 0, status = 0;
      find_ele_at_xy(p.x, p.y, ele, status);
      if (ele > 0) continue;
    }
    if (a.mesh_with) {
      if (a.mesh_with(p.x, p.y) != 0) failed = true;
    } else if (a.mesh) {
      int status = 0;
      status = mesh_se_at_point(p.x, p.y).code;
      if (status != 0) failed = true;
    }
    if (a.name.empty()) continue;  // meshed only (its subregion comes later, e.g. magnets)
    const std::string label = a.group.empty() ? a.name : a.group;
    auto it = std::find_if(opened.begin(), opened.end(),
                           [&label](const auto& e) { return e.first == label; });
    int sr = 0;
    if (!a.new_subregion && it != opened.end()) sr = it->second;
    sel_se_subregion(p.x, p.y, 0, sr, a.name, a.colour);
    if (it == opened.end()) {
      opened.emplace_back(label, sr);
    } else {
      it->second = sr;
    }
    if (a.material.defined && a.material.conductor) {
      set_se_mat_at(p.x, p.y, a.material.colour, a.material.curve_key,
                    static_cast<float>(a.material.mu_r),
                    static_cast<float>(a.material.conductivity));
    } else if (a.material.defined) {
      const int key = a.material.curve_key < 0 ? current_curve_key() : a.material.curve_key;
      const int colour = a.material.nonlinear_colour >= 0 && control().nonlin_flag != 0
                             ? a.material.nonlinear_colour
                             : a.material.colour;
      lua_def_mat_fm(p.x, p.y, colour, key, static_cast<float>(a.material.mu_r),
                     static_cast<float>(a.material.rlength));
    }
  }
}

// F24: the poles in two groups of opposite magnetisation.
void Run::magnets(const TplSector& sector, TplMagnetResult& result) {
  const int n = ctx.generated;
  const int first = tpl_first_group_count(n);
  const float br = state().model.magnet->remanence;
  const float mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  for (int group = 1; group <= 2; ++group) {
    const int count = group == 1 ? first : n - first;
    int sr = 0;
    for (int j = 0; j < count; ++j) {
      const double angle = (group == 1 ? 0.0 : ctx.pitch) + 2.0 * j * ctx.pitch;
      for (const TplPoint& m : sector.magnets) {
        const FloatPoint p = turn(m, angle);
        sel_se_subregion(p.x, p.y, 0, sr, "PMag", group);
        const double polar_deg = std::atan2(p.y, p.x) * kFrameDegPerRad;
        const double orient = hooks.magnet_orientation
                                  ? hooks.magnet_orientation(polar_deg, group)
                                  : polar_deg + (group == 1 ? 90.0 : -90.0);
        def_magnet_at(p.x, p.y, group, br, mu_r, static_cast<float>(orient), 1.0f, 1.0f);
        if (group == 1) {
          result.any = true;
          result.first_group_sr = sr;
          result.x = p.x;
          result.y = p.y;
        }
      }
    }
  }
}

// F26: the summary line of the run.
void Run::summary() {
  const int numel1 = get_numel();
  if (ctx.generated == 1) {
    redraw_pictures();
    draw_mesh();
  }
  write_mess_at(23, 1, -80, " ");
  // The part's own elements: what the model has beyond those of before that are still there.
  const int part = numel1 - (numel0 - removed);
  const std::string line =
      hooks.summary_line ? hooks.summary_line(step_text, part, numel1)
                         : tpl_summary_line(step_text, part, numel1, spec.step_width);
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, line);
  summary_text = line;
}

Outcome Run::run() {
  numel0 = hooks.start_up ? hooks.start_up() : start_up_reset();
  if (!intake_and_counts()) return Outcome::refused;
  const TplGeomState& geom = ndchn_state().tpl;
  const bool step_of_its_own = geom.airgap_angle_step == 0.0f && !geom.airgap_step_asked;
  airgap_step();
  if (!band_fits_table(step_of_its_own)) return Outcome::refused;
  ReducedPick pick(spec.pick_factor, spec.pick_distance);
  const TplSector sector = hooks.layout(par, ctx);
  if (sector.refused) return Outcome::refused;
  // F14: the drawing window over the turned key points.
  float lo_x = 1e20f, lo_y = 1e20f, hi_x = -1e20f, hi_y = -1e20f;
  if (!sector.window.empty()) {
    for (const TplPoint& w : sector.window) {
      const FloatPoint p = turn(w);
      lo_x = std::min(lo_x, p.x), lo_y = std::min(lo_y, p.y);
      hi_x = std::max(hi_x, p.x), hi_y = std::max(hi_y, p.y);
    }
    set_window_extent(lo_x, lo_y, hi_x, hi_y, 1);
  }
  // F16, F17.
  laying([&] {
    for (const TplChain& c : sector.chains) {
      if (chain_room.hit()) break;
      if (!lay_chain(c, ctx.start_angle)) failed = true;
    }
  });
  pick.restore();
  // A sector whose chains the tables had no room for is not meshed, mirrored or copied.
  if (chain_room.hit()) return Outcome::failed;
  lay_areas(sector.areas);
  if (failed && trial_failed_at_mesh()) return Outcome::failed;
  // F18, F19.
  if (sector.mirror) {
    FloatPoint a = turn(sector.mirror_axis[0]), b = turn(sector.mirror_axis[1]);
    int status = 0;
    laying([&] { mirror_ndchn(a.x, a.y, b.x, b.y, status); });
    if (status > 0) failed = true;
  }
  laying([&] {
    for (const TplChain& c : sector.chains_after) {
      if (chain_room.hit()) break;
      if (!lay_chain(c, ctx.start_angle)) failed = true;
    }
  });
  if (chain_room.hit()) return Outcome::failed;
  lay_areas(sector.areas_after);
  if (failed) return Outcome::failed;
  // The element budget: one sector times the generated count.
  if (check_budget && ctx.nodes) {
    projected = static_cast<long>(get_numel() - numel0) * ctx.generated;
    if (hooks.element_limit) {
      if (numel0 + projected > hooks.element_limit(numel0)) return Outcome::over_budget;
    } else if (spec.element_budget > 0 && projected > spec.element_budget) {
      return Outcome::over_budget;
    }
  }
  // F20. A boundary condition refused here or by a hook below fails the pass, once the part has
  // registered its outline (F23): a mesh that falls short of it, which leaves the condition no
  // boundary, is the refusal then.
  const BcondRefusalWatch bcond;
  if (ctx.nodes && sector.bcond) {
    FloatPoint a = turn(sector.bcond_line[0]), b = turn(sector.bcond_line[1]);
    bcond_refused = def_bcond_line(a.x, a.y, b.x, b.y) != 0;
  }
  // F21.
  // The copy and the corner record take the corners in the order of the sector's boundary
  // loop: inner radius then outer radius on the first side, outer then inner on the second. A
  // part outside the air gap has its yoke corners outside: they change places.
  const auto& order = ctx.outer ? kFrameOuterCorners : kFrameInnerCorners;
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    const FloatPoint p = turn(sector.corners[order[i]]);
    cx[i] = p.x;
    cy[i] = p.y;
  }
  if (ctx.generated > 1) {
    // The copies close their seams within a tolerance that grows with the drawing window, which
    // the mirror has widened to every chain of the model: back to the pitch's own window, so that
    // another part already in the model does not widen it.
    if (numel0 > 0 && !sector.window.empty()) set_window_extent(lo_x, lo_y, hi_x, hi_y, 1);
    std::array<float, 4> kx = cx, ky = cy;
    int status = 0;
    if (sector.translate) {
      translate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3],
                           ctx.generated - 1, status);
    } else {
      rotate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3],
                        ctx.generated - 1, status);
    }
    if (status != 0) return Outcome::failed;
  }
  // F22.
  const double pitch = sector.copy_pitch > 0.0 ? sector.copy_pitch : ctx.pitch;
  const float copy_pitch = sector.translate ? 0.0f : static_cast<float>(pitch);
  if (!ctx.nodes) {
    if (ctx.generated < ctx.total && !sector.translate && spec.contour_sides) {
      for (const TplChain& c : tpl_contour_sides(sector, ctx)) lay_chain(c, ctx.start_angle);
    }
    set_window_rotated(4, cx.data(), cy.data(), ctx.generated, copy_pitch);
    grf_reset_marker();
    return Outcome::built;
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  draw_bcond_nodes(1);
  // F23.
  if (!sector.translate && spec.save_corners) {
    save_airgap_corners(cx, cy, copy_pitch, static_cast<float>(ctx.yoke_radius),
                        static_cast<float>(ctx.airgap_radius), ctx.generated);
    leave_outline_area_open(ctx.generated * sector.open_area);
  }
  // F24, F25.
  TplMagnetResult result;
  if (hooks.define_magnets) {
    result = hooks.define_magnets(sector, ctx);
  } else if (!sector.magnets.empty()) {
    magnets(sector, result);
  }
  // The hooks lay the air-gap band of a slot part (`airgap_band_layers`): a layer that did not
  // mesh fails the pass, in the band's words.
  const std::int32_t bands_not_meshed = state().model.templates->bands_not_meshed;
  if (hooks.result_words) hooks.result_words(result, ctx);
  band_failed = state().model.templates->bands_not_meshed != bands_not_meshed;
  // A pass whose mesh ran a table full, or whose hooks had a boundary condition refused,
  // reports no part.
  bcond_refused = bcond_refused || bcond.hit();
  if (limit.hit() || bcond_refused || band_failed) return Outcome::failed;
  summary();
  if (spec.set_done_flag) ndchn_state().tpl.tpl_done_flag = 1;
  return Outcome::built;
}

}  // namespace
}  // namespace template_frame

bool TplRebuildRule::next(long pass_elements) {
  if (repeats > 2 || rebuilds >= kMaxRebuilds) return false;
  if (pass_elements == previous) ++repeats;
  previous = pass_elements;
  ++rebuilds;
  return true;
}

int tpl_first_group_count(int generated) {
  return static_cast<int>(std::lround((2.0 * generated - 2.0) * 0.25 + 0.99));
}

double tpl_gap_area(const std::vector<TplPoint>& outline, double radius) {
  if (outline.size() < 2) return 0.0;
  // The polygon from the origin along the outline, against the circle sector over its angle.
  double twice = 0.0;
  for (std::size_t i = 0; i + 1 < outline.size(); ++i)
    twice += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
  double sweep = std::fabs(tpl_angle(outline.back()) - tpl_angle(outline.front()));
  if (sweep > kPiDouble) sweep = 2.0 * kPiDouble - sweep;
  return std::fabs(0.5 * radius * radius * sweep - 0.5 * std::fabs(twice));
}

std::array<TplChain, 2> tpl_contour_sides(const TplSector& sector, const TplFrameContext& ctx) {
  const TplPoint c3 = sector.corners[2], c4 = sector.corners[3];
  // The second side is the -half-pitch side of the last generated pitch.
  const double turn = static_cast<double>(ctx.generated - 1) * ctx.pitch;
  const FloatPoint a = turn_point(c3, turn), b = turn_point(c4, turn);
  return {tpl_chain(TplChainKind::line, sector.corners[1], sector.corners[0], 2),
          tpl_chain(TplChainKind::line, {a.x, a.y}, {b.x, b.y}, 2)};
}

std::string tpl_summary_line(const std::string& step_text, int new_elements, int total_elements,
                             int step_width) {
  if (step_width != 6) {
    // The step in its field, then the two counts each after its label; cut to the 80 columns.
    std::string step = step_text.substr(0, static_cast<std::size_t>(std::max(step_width, 0)));
    step.resize(static_cast<std::size_t>(std::max(step_width, 0)), ' ');
    std::string line = " Airgap mesh width: " + step + " [Degr]";
    line += " Elements Model: " + io::fmt_string("( I6 )", new_elements);
    line += " Elements Total: " + io::fmt_string("( I6 )", total_elements);
    line.resize(80, ' ');
    return line;
  }
  std::string step6 = step_text.substr(0, 6);
  step6.resize(6, ' ');
  std::string model_text = io::fmt_string("( I6 )", new_elements);
  model_text.resize(7, ' ');
  std::string total_text = io::fmt_string("( I6 )", total_elements).substr(0, 6);
  total_text.resize(6, ' ');
  std::string line = " Airgap mesh width: ";
  line += step6;
  line += " [Degr] ";
  line += "Elements";
  line += " Model: ";
  line += model_text;
  line += " Element";
  line += "s Total:";
  line += total_text;
  line += " ";
  return line;
}

int tpl_start_up_reset() { return template_frame::start_up_reset(); }

namespace {

// Lets the template call under way see the model as its failed build left it, before the model
// is put back.
void note_failed_build() {
  if (TplMeshAreaCheck* call = state().model.templates->call_check) call->note_failed_build();
}

}  // namespace

void run_restoring_on_error(const std::function<void()>& body, int& ierr, KeptParts kept,
                            std::string* message) {
  const TemplateUndoCopy snapshot;
  const KeptMeshCheck mesh;
  const MeshLimitWatch limit;
  const ChainRoomWatch chain_room;
  body();
  // A part whose chains the node or node-chain table had no room for is not built, whatever
  // its routine made of the store's status: the tables stay as they were.
  if (chain_room.hit()) {
    snapshot.restore();
    write_mess(chain_room.reached_text());
    if (message != nullptr) message->assign(message->size(), ' ');
    ierr = 1;
    return;
  }
  // A part that took the mesh of the model it joined overlaps it: refused, also where the
  // overlap made its mirror or copies fail (their texts would blame the copy).
  if (kept == KeptParts::checked) {
    if (const int lost = mesh.lost(); lost > 0) {
      snapshot.restore();
      write_mess(mesh.refusal(lost));
      if (message != nullptr) message->assign(message->size(), ' ');
      ierr = 1;
      return;
    }
    // A part whose mesh ran a table of the model full is not built, whatever its routine made
    // of the generator's status.
    if (limit.hit()) {
      snapshot.restore();
      write_mess(limit.reached_text());
      ierr = 1;
      return;
    }
  }
  if (ierr != 0) {
    note_failed_build();
    snapshot.restore();
  }
}

void run_template_frame(const TplSpec& spec, const TplHooks& hooks, TplPar& par, TplGpar& gpar,
                        TplIpar& ipar, int& ierr) {
  using template_frame::Outcome;
  const TemplateUndoCopy snapshot;
  const KeptMeshCheck mesh;
  bool check_budget = true;
  // A pass put back for a coarser rebuild after its mesh ran the element table full has left
  // the table's words on the message line.
  bool rebuilt_at_limit = false;
  for (;;) {
    template_frame::Run run{spec, hooks, par, gpar, ipar};
    run.check_budget = check_budget;
    const Outcome outcome = run.run();
    // A part that took the mesh of the model it joined overlaps it: refused, also where the
    // overlap made its mirror or copies fail.
    const int lost = outcome == Outcome::built || outcome == Outcome::failed ? mesh.lost() : 0;
    // A pass whose mesh ran a table of the model full (a region, the air-gap band) has not
    // built the part, whatever the stage made of the generator's status.
    const bool at_limit = run.limit.hit();
    const bool no_room = run.chain_room.hit();
    if (outcome == Outcome::built && lost == 0 && !at_limit && !no_room) {
      // The words of the pass that built stand last, not those of a pass it replaced.
      if (rebuilt_at_limit && !run.summary_text.empty()) write_mess(run.summary_text);
      return;
    }
    // A part whose boundary condition was refused is left as built: the template's call
    // (run_template) refuses it by the shortfall of its mesh against the outline it registered,
    // which leaves the condition no boundary, or else by the condition, and puts the model back.
    if (run.bcond_refused && lost == 0 && !at_limit && !no_room) {
      ierr = 1;
      return;
    }
    // Every other outcome puts the model back as it was at the call; a refusal at a table's
    // limit names the count the pass had reached there (the model put back may hold none of it).
    // A build that failed is first shown to the call, which refuses it by what its chains cut
    // into where they did.
    if (outcome == Outcome::failed && !at_limit && !no_room && lost == 0) note_failed_build();
    snapshot.restore();
    const std::string limit_text = at_limit ? run.limit.reached_text() : std::string();
    const std::string room_text = no_room ? run.chain_room.reached_text() : std::string();
    if (no_room) {
      // Chains the node or node-chain table had no room for: the part does not fit the model
      // at its node distance; the refusal names the table.
      write_mess(room_text);
      ierr = 1;
      return;
    }
    if (lost > 0) {
      write_mess(mesh.refusal(lost));
      ierr = 1;
      return;
    }
    if (at_limit) {
      // A template that meshes coarser on its next pass tries again: the part did not fit the
      // model at all. Otherwise the refusal names the table. A try of the search for the value
      // a failed call can hold is not rebuilt: each pass meshes up to the limit, and a value
      // whose part runs the table full at its node distance ends the search (every further try
      // near it would fill the table again, and the call's refusal would take minutes).
      TemplateState& templates = *state().model.templates;
      ++templates.passes_at_element_limit;
      const bool trial = templates.trial_builds_under_way > 0;
      if (trial) templates.trial_builds_left = 0;
      const bool can_coarsen = !trial && check_budget && (hooks.coarsen_for || hooks.coarsen);
      if (!can_coarsen) {
        write_mess(limit_text);
        ierr = 1;
        return;
      }
      rebuilt_at_limit = true;
      const long elements = std::max<long>(run.projected, kMaxElements);
      check_budget = hooks.coarsen_for ? hooks.coarsen_for(par, elements) : hooks.coarsen(par);
      continue;
    }
    if (outcome == Outcome::over_budget) {
      // A template that can coarsen no further keeps the fine mesh.
      check_budget = hooks.coarsen_for ? hooks.coarsen_for(par, run.projected)
                                       : hooks.coarsen && hooks.coarsen(par);
      continue;
    }
    // A failed band has said so itself.
    if (outcome == Outcome::failed && !run.band_failed) write_mess(template_frame::kRotateError);
    ierr = 1;
    return;
  }
}

}  // namespace quelm::model
