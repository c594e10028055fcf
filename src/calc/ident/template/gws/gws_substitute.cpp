// The second half of GWStator_auto: the real stator removed, the fundamental-wave stator built
// in its place and joined to the rotor, its air gap and turns calibrated per current step
// against the harmonics of the real stator, the factor table and the macro input copy.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ident/template/gws/airgap_scaling.h"
#include "calc/ident/template/gws/gws_run.h"
#include "calc/ident/template/gws/makro_auto_gw_file.h"
#include "calc/ident/template/gws_table.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_room.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/mesh_index.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_settings.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/gw_stator_template.h"
#include "model/templates/template_bounds.h"
#include "model/windings/coil_centres.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace gws_substitute_detail {

constexpr float kGwsIronMuR = 1.0e9f;
constexpr float kGwsDfakTolerance = 1e-5f;
// Passes of the air-gap iteration before it is given up (the secant normally needs two or three).
constexpr int kGwsMaxGapPasses = 50;

float deg(float rad) { return rad * 57.29578f; }

float node_radius(int key) {
  float x = 0.0f, y = 0.0f;
  model::node_xy(key, x, y);
  return std::hypot(x, y);
}

// The air-gap node list of the substitute at the force-path circle.
struct GapRing {
  std::vector<std::int32_t> keys;
  std::vector<float> angles;  // electrical, from the first node
  float theta0 = 0.0f;        // electrical angle of the first node
};

GapRing gap_ring(float radius) {
  GapRing g;
  int n = 0, m = 1;
  float mean = 0.0f;
  std::vector<float> c, phi, potentials;
  // No node at the circle leaves the ring without keys, which the substitute's steps refuse.
  (void)calc_airgap_harmonics(radius, n, g.keys, m, mean, c, phi, g.angles, potentials, g.theta0);
  g.angles.resize(std::min(g.angles.size(), g.keys.size()));
  return g;
}

// The fundamental along the ring of the substitute.
struct Fundamental {
  float c = 0.0f, phi = 0.0f;
};
Fundamental fundamental(const GapRing& g) {
  int n = static_cast<int>(g.keys.size()), m = 1;
  std::vector<std::int32_t> keys = g.keys;
  float mean = 0.0f;
  std::vector<float> c, phi;
  // The ring's nodes were found before; without flux density the fundamental stays 0.
  (void)get_airgap_harmonics(state().base.machine->fc_radius, n, keys, m, mean, c, phi);
  Fundamental f;
  if (!c.empty()) f.c = c.front();
  if (!phi.empty()) f.phi = phi.front();
  return f;
}

bool solve() {
  int status = 0;
  status = calc_field_mag().code;
  if (status == 0) return true;
  write_mess(" GWStator_auto: the field solution failed, status " + std::to_string(status));
  return false;
}

void set_currents(const GwsRun& run, float amplitude, float gamma) {
  std::vector<std::int32_t> keys = run.stator_wdgs;
  set_wdg_currents_dq(amplitude, gamma, keys);
}

void zero_currents() {
  std::vector<std::int32_t> scratch;
  zero_wdg_currents(scratch);
}

// The nonlinear solution settings the run kept, back in force.
void reinstate_nonlinear(const GwsRun& run) {
  control().nonlin_flag = 1;
  state().calc.solver->nonlin_mode = 1;
  state().calc.solver->maxit = run.maxit_kept;
}

// Removes the windings with a coil side beyond r_m and the node chains with an end beyond
// r_cut (with the mesh at them).
void remove_real_stator(const GwsRun& run, float r_m, float r_cut) {
  const model::NodeDeletionRun deletions;
  for (const std::int32_t wb : run.stator_wdgs) {
    std::vector<std::int32_t> subregions;
    model::get_wb_sr(wb, subregions);
    const bool outside = std::any_of(subregions.begin(), subregions.end(), [&](std::int32_t sr) {
      float x = 0.0f, y = 0.0f;
      model::get_sr_centre(sr, x, y);
      return std::hypot(x, y) > r_m;
    });
    if (outside) model::del_wb(wb);
  }
  std::vector<std::int32_t> chains;
  const int count = model::get_numnc();
  for (int i = 0; i < count; ++i) {
    int key = 0;
    model::set_ncptr(i == 0 ? model::kFirstRecord : model::kNextRecord, key);
    if (key <= 0) break;
    chains.push_back(key);
  }
  for (const std::int32_t chain : chains) {
    int key = chain, start = 0, end = 0, middle = 0;
    if (model::read_ndchn_chk(model::kByKey, key, start, end, middle) != 0) continue;
    if (node_radius(start) > r_cut || node_radius(end) > r_cut) model::del_ndchn(chain);
  }
}

// The GWStator parameters into the caller's record.
void gw_stator_params(const GwsRun& run, float w_gw, model::TplPar& par, model::TplGpar& gpar,
                      model::TplIpar& ipar) {
  const float bore = 1.5f * run.h + run.ra_rot;
  par[0] = 1000.0f * run.ra_stat - 400.0f * (run.ra_stat - bore);
  par[1] = 1000.0f * bore;
  par[2] = 1000.0f * run.h;
  par[3] = run.in.mesh_gap;
  par[4] = run.in.mesh_rest;
  par[5] = 100.0f;
  par[6] = w_gw;
  par[7] = 1.0f;
  gpar[2] = run.in.ref_deg;
  ipar[0] = run.in.n_c;
  ipar[1] = run.in.n_m;
}

// The calibration of current step i (0-based): the air gap until the magnets' fundamental is
// that of the real stator, then the turns until the armature's fundamental at unit current is.
struct StepResult {
  float airgap_fakt = 1.0f, nturn_fakt = 1.0f, l_fakt = 0.0f;
};

bool calibrate_step(GwsRun& run, const GapRing& ring, std::size_t i, float xsi_gw, float& w_gw,
                    StepResult& out) {
  SolverControl& sc = *state().calc.solver;
  const int u = run.unit;
  const bool nonlinear = run.nonlin_kept != 0;
  const float current =
      run.in.n_i == 1 ? run.in.imax
                      : run.in.imax * static_cast<float>(i) / static_cast<float>(run.in.n_i - 1);
  const float gamma = run.phi_d + kHalfPi - run.in.beta;

  // The load field of the real stator, frozen on the ring, sets the rotor's saturation.
  std::vector<float> amps(static_cast<std::size_t>(run.n_h)), phases(amps.size());
  for (std::size_t k = 0; k < amps.size(); ++k) {
    amps[k] = run.c_kpl[i][k];
    phases[k] = run.phi_kpl[i][k] - static_cast<float>(k + 1) * ring.theta0;
  }
  std::vector<std::int32_t> saved;
  freeze_airgap_harmonics(ring.keys, run.n_h, amps, phases, ring.angles, RingAngles::Electrical,
                          saved, u);
  bool ok = true;
  if (nonlinear) {
    reinstate_nonlinear(run);
    ok = solve();
  }
  rest_node_constraints(ring.keys, saved);
  if (!ok) return false;
  const float h_start = run.h;

  // The magnets alone: the air gap until their fundamental is C_MAG(i).
  const float c_mag = run.c_mag[i];
  zero_currents();
  sc.maxit = 1;
  if (!solve()) return false;
  Fundamental f = fundamental(ring);
  float cm1 = f.c;
  gws_log(u);
  gws_log(u, "CM1 = ", cm1);
  gws_log(u, "PHIM1 = ", deg(f.phi), " [Grad]");
  float dfak = 1.0f;
  if (c_mag == 0.0f) {
    model::message_ok_unless_script(kGwsNoRotorFluxText);
  } else {
    dfak = cm1 / c_mag;
  }
  // The gap scales by DFAK: without a magnet fundamental on the substitute's ring it would
  // close to nothing and pull the band into the rotor.
  if (!(dfak > 0.0f)) {
    write_mess(io::fmt_string("(A,1PE10.3,A,1PE10.3,A,1PE10.3)",
                              " GWStator_auto: no magnet fundamental on the ring of the substitute, CM1 =",
                              cm1, " against C_MAG =", c_mag, ", DFAK =", dfak));
    return false;
  }
  gws_log(u, "DFAK = ", dfak);
  float kc = dfak;
  int passes = 0;
  while (std::fabs(1.0f - dfak) > kGwsDfakTolerance) {
    if (++passes > kGwsMaxGapPasses) {
      write_mess(" GWStator_auto: the air gap did not settle in " +
                 std::to_string(kGwsMaxGapPasses) + " passes");
      return false;
    }
    if (!scale_airgap(dfak, run.ra_rot, run.h)) return false;
    model::draw_model();
    if (!solve()) return false;
    f = fundamental(ring);
    const float cm2 = f.c;
    gws_log(u, "CM2 = ", cm2);
    gws_log(u, "PHIM2 = ", deg(f.phi));
    const float delta_prev = 1.5f * run.h / dfak;
    // C = K / (delta + x) through the two solutions.
    const float x = (cm1 - dfak * cm2) * delta_prev / (cm2 - cm1);
    kc = ((delta_prev + x) * cm1 / c_mag - x) / (1.5f * run.h);
    if (std::fabs(kc - 1.0f) > std::fabs(kc - 1.0f / dfak)) {
      if (!scale_airgap(1.0f / dfak, run.ra_rot, run.h)) return false;
      model::draw_model();
      dfak *= kc;
    } else {
      dfak = kc;
      cm1 = cm2;
    }
    gws_log(u, "DFAK = ", dfak);
    gws_log(u, "KC = ", kc);
  }
  if (!scale_airgap(kc, run.ra_rot, run.h)) return false;
  gws_log(u, "AIRGAP = ", run.h);
  out.airgap_fakt = run.h / h_start;
  gws_log(u, "AIRGAP_FAKT(I) = ", out.airgap_fakt);
  if (!solve()) return false;
  f = fundamental(ring);
  gws_log(u, "C_MAG2 = ", f.c);
  gws_log(u, "PHI_MAG2 = ", deg(f.phi));
  if (c_mag != 0.0f) gws_log(u, "C_MAG_FEHL = ", 100.0f * (f.c - c_mag) / c_mag, "%");

  // The armature alone at unit current: the turns until its fundamental is C_WKL(i).
  model::set_window_extent(0.0f, 0.0f, run.ra_stat, run.ra_stat, 1);
  model::redraw_pictures();
  switch_magnets(kMagnetsOff, run.magnets);
  if (run.field_wdg > 0) set_wdg_curr_rec(0.0f, run.field_wdg);
  set_currents(run, 1.0f, gamma);
  sc.maxit = 1;
  if (!solve()) return false;
  f = fundamental(ring);
  const float c_wkl_gw = f.c;
  gws_log(u, "C_WKL_GwStator = ", c_wkl_gw);
  gws_log(u, "PHI_WKL_GwStator = ", deg(f.phi));
  const float ratio = c_wkl_gw != 0.0f ? run.c_wkl[i] / c_wkl_gw : 1.0f;
  gws_log(u, "NturnFaktor = ", ratio);
  const float w_new = w_gw * ratio;
  out.nturn_fakt = w_gw != 0.0f ? w_new / w_gw : 1.0f;
  const float denominator = w_new * xsi_gw;
  out.l_fakt = denominator != 0.0f ? run.w1a * run.xsi_p / denominator : 0.0f;
  gws_log(u, "XsiP_GwSt = ", xsi_gw);
  scale_wdg_turns(out.nturn_fakt, run.stator_wdgs);
  w_gw = w_new;
  if (!solve()) return false;
  f = fundamental(ring);
  gws_log(u, "w1a = ", run.w1a, "; xsi_p = ", run.xsi_p);
  gws_log(u, "w1b = ", w_new);
  gws_log(u, "LFaktor = ", out.l_fakt);
  gws_log(u, "C_WKL2 = ", f.c);
  gws_log(u, "PHI_WKL2 = ", deg(f.phi));

  // The load point of the substitute, frozen and (with curves) nonlinear.
  switch_magnets(kMagnetsOn, run.magnets);
  set_currents(run, current, gamma);
  sc.maxit = 1;
  if (!solve()) return false;
  f = fundamental(ring);
  gws_log(u, "C_KPL2 = ", f.c);
  gws_log(u, "PHI_KPL2 = ", deg(f.phi));
  if (nonlinear) {
    reinstate_nonlinear(run);
    if (!solve()) return false;
    f = fundamental(ring);
    gws_log(u, "C_KPL2 = ", f.c);
    gws_log(u, "PHI_KPL2 = ", deg(f.phi));
  }
  zero_currents();
  sc.maxit = 1;
  if (!solve()) return false;
  f = fundamental(ring);
  gws_log(u);
  gws_log(u, "CM1ktr = ", f.c);
  gws_log(u, "PHIM1ktr = ", deg(f.phi));
  run.progress.step();
  return true;
}

}  // namespace gws_substitute_detail

namespace gsd = gws_substitute_detail;

bool gws_substitute(GwsRun& run, model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                    int& ierr) {
  MachineParam& mp = *state().base.machine;
  const float ref = run.in.ref_deg * kPi / 180.0f;
  const float pitch = run.in.n_c != 0 ? kTwoPi / static_cast<float>(run.in.n_c) : 0.0f;
  const float end = static_cast<float>(run.in.n_m) * pitch + ref;

  // Sector markers on the rotor surface.
  float p1x = 0.0f, p1y = 0.0f, p2x = 0.0f, p2y = 0.0f;
  model::pol_to_cart(run.ra_rot, end, p1x, p1y);
  model::pol_to_cart(run.ra_rot, ref, p2x, p2y);
  model::CoilRefPoints& refs = model::windings().coil_ref_points;
  refs.x[0] = p1x;
  refs.y[0] = p1y;
  refs.x[1] = p2x;
  refs.y[1] = p2y;
  model::draw_symbol(p1x, p1y, 1, 3);
  model::draw_symbol(p2x, p2y, 2, 3);
  const float r_m = std::hypot(p1x, p1y);

  float w_gw = 0.0f;
  std::string message;
  // The substitute takes its turns from the first stator winding: without them it would be
  // built with none, before the real stator is removed.
  if (get_wdg_turns(run.stator_wdgs.front(), w_gw, message) != 0) {
    ierr = 1;
    write_mess(" GWStator_auto: the fundamental-wave stator could not be built: " + message);
    return false;
  }
  // A substitute whose chains, or whose mesh or join, a table of the model has no room for
  // leaves the model with its real stator as it was, the table named.
  model::ChainRoomUndo undo;
  const model::MeshLimitWatch mesh_limit;
  // `other`: the refusal of a step that failed for want of room (empty: none), as that step
  // tells it. The refusal of the substitute's own chains or mesh tells the count they reached
  // or needed, not that of the model put back.
  auto refused_for_room = [&](const std::string& other) {
    const bool chains = undo.put_back();
    if (!undo.put_back(!other.empty())) return false;
    ierr = 1;
    model::redraw_pictures();
    model::draw_model();
    write_mess(" GWStator_auto: the fundamental-wave stator could not be built: " +
               (chains ? undo.reached_text() : other));
    return true;
  };
  gsd::remove_real_stator(run, r_m, r_m + 0.25f * run.h);
  model::draw_model();
  model::set_window_extent(0.0f, 0.0f, run.ra_stat, run.ra_stat, 1);
  model::redraw_pictures();

  gsd::gw_stator_params(run, w_gw, par, gpar, ipar);
  const float ra_gw = par[0] * 0.001f;
  // The side edges of the model from the shaft to the outside of the substitute, in the order
  // the periodic pairing takes them: outside and inside at the end angle, inside and outside at
  // the reference angle.
  std::array<float, 4> bx{}, by{};
  model::pol_to_cart(ra_gw, end, bx[0], by[0]);
  model::pol_to_cart(run.ri_rot, end, bx[1], by[1]);
  model::pol_to_cart(run.ri_rot, ref, bx[2], by[2]);
  model::pol_to_cart(ra_gw, ref, bx[3], by[3]);
  int template_error = 0;
  model::run_template(model::kGwStatorName, model::nodechain_gw_stator, par, gpar, ipar,
                      template_error);
  ierr = template_error;
  model::draw_model();
  model::redraw_pictures();
  // A template that meshed coarser after its mesh ran a table full was built.
  if (refused_for_room(template_error != 0 && mesh_limit.hit() ? mesh_limit.reached_text() : ""))
    return false;
  if (template_error != 0) {
    write_mess(" GWStator_auto: the fundamental-wave stator could not be built");
    return false;
  }
  std::string join_text(60, ' ');
  int join_status = 0;
  model::join_airgap_models(join_text, join_status, 60, state().calc.fe_contr->el_order_ag);
  if (refused_for_room(join_status == model::kStatusModelLimit
                           ? model::room_refusal_now(trimmed(join_text))
                           : std::string()))
    return false;
  // A substitute not joined to the rotor carries no flux across the gap: nothing to calibrate.
  if (join_status != 0) {
    ierr = 1;
    write_mess(" GWStator_auto: the fundamental-wave stator was not joined to the rotor: " +
               std::string(trimmed(join_text)));
    return false;
  }
  if (model::def_bcond_segments(bx, by, model::ndchn_state().tpl.period_bcond_kind) != 0) {
    ierr = 1;
    write_mess(" GWStator_auto: the sides of the fundamental-wave stator were not paired");
    return false;
  }
  {
    // Half a pitch into the substitute's sector, which starts at the reference angle (at half a
    // pitch from the x axis the point would miss a sector turned further than that).
    float x = 0.0f, y = 0.0f;
    model::pol_to_cart((par[0] + par[1]) / 2000.0f, kPi / static_cast<float>(std::max(run.in.n_c, 1)) + ref, x, y);
    model::draw_symbol(x, y, 1, 3);
    model::def_mat_fm_full(x, y, 1, 0, gsd::kGwsIronMuR);
  }

  // The real stator took its slots along, and the substitute's winding is the cells of its
  // sheet: the stator keeps no coil points for a later winding to take (a substitute refused
  // for room above leaves the real stator's).
  refs.stator_block = model::CoilRefPoints::Block{};

  // The windings of the substitute.
  std::vector<std::int32_t> keys;
  all_wdg_keys(keys);
  if (keys.empty()) return false;
  int field_status = 0, field = 0;
  find_field_winding(field_status, field, mp.fc_radius);
  run.field_wdg = field_status == kFieldWdgFound ? field : 0;
  run.stator_wdgs.clear();
  for (std::int32_t k : keys)
    if (k != run.field_wdg) run.stator_wdgs.push_back(k);
  if (run.stator_wdgs.empty()) return false;
  float xsi_gw = 0.0f, w1b = 0.0f;
  calc_wdg_factor(run.stator_wdgs.front(), xsi_gw, w1b);
  const gsd::GapRing ring = gsd::gap_ring(mp.fc_radius);
  if (ring.keys.empty()) {
    write_mess(" GWStator_auto: no air-gap nodes at the force-path radius of the substitute");
    return false;
  }

  const auto n_i = static_cast<std::size_t>(run.in.n_i);
  std::vector<gsd::StepResult> steps(n_i);
  float w_last = w1b;
  for (std::size_t i = 0; i < n_i; ++i) {
    if (!gsd::calibrate_step(run, ring, i, xsi_gw, w_gw, steps[i])) return false;
    w_last = w_gw;
  }
  if (run.unit > 0) io::file_close_keep(run.unit);

  if (n_i >= 1) {
    steps[0].airgap_fakt = 1.0f;
    steps[0].nturn_fakt = 1.0f;
  }
  for (std::size_t i = 1; i < n_i; ++i) {
    steps[i].airgap_fakt *= steps[i - 1].airgap_fakt;
    steps[i].nturn_fakt *= steps[i - 1].nturn_fakt;
  }
  if (n_i >= 2) {
    if (!scale_airgap(1.0f / steps[n_i - 1].airgap_fakt, run.ra_rot, run.h)) return false;
    scale_wdg_turns(1.0f / steps[n_i - 1].nturn_fakt, run.stator_wdgs);
  }

  GwsTable table;
  table.count = run.in.n_i;
  table.imax = run.in.imax;
  table.rotor_radius = run.ra_rot;
  table.height = run.h;
  for (const gsd::StepResult& s : steps) table.rows.push_back({s.l_fakt, s.airgap_fakt, s.nturn_fakt});
  if (!write_gws_table(io::file_name_curdir("GWS"), table))
    write_mess(" GWStator_auto: the factor table could not be written");

  // The phase count of the design macro is the real stator's: the substitute's windings are
  // the cells of its current sheet.
  write_makro_auto_gw(1000.0f * 1.5f * run.h, w_last, static_cast<float>(run.n_phases));
  return true;
}

}  // namespace quelm::calc
