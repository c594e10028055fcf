// The entry of GWStator_auto and its first half: the radii, the d axis against the slots and
// the air-gap harmonics of the real stator over rotor positions and current steps.
#include "calc/ident/template/gws/gwstator_auto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ident/template/gws/gws_run.h"
#include "calc/ident/template/ident_rotor_turn.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/bh_curves_ready.h"
#include "calc/magstat/field_calc_entry.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/entity_tests.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/angle_turns.h"
#include "model/templates/template_state.h"
#include "model/templates/template_undo.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

namespace gwstator_auto_detail {

// `MAXIT` of the run's nonlinear solutions.
constexpr int kGwsMaxit = 99;

int gws_nint(double v) { return static_cast<int>(std::lround(v)); }

// One radius to pick: its parameter, the prompt and the action text while it runs.
struct RadiusPick {
  float* value;
  const char* label;  // the dialogue's label, trimmed
  const char* prompt;
  const char* log_label;
};

// The radius at the node the user picks (the locator's exit key takes the point as entered).
float pick_radius(const RadiusPick& p) {
  write_mess_at(24, 1, 0, p.prompt);
  float x = 0.0f, y = 0.0f;
  while (true) {
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(1, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) break;
    int node = 0, status = 1;
    float nx = x, ny = y;
    model::find_ndchn_of_nod(nx, ny, node, status);
    if (status == 0 && node > 0) {
      x = nx;
      y = ny;
      break;
    }
    model::message_ok_unless_script(kGwsNotSelectedText);
  }
  model::draw_symbol(x, y, 1, 3);
  return std::hypot(x, y);
}

// The radii the parameters leave at 0, picked in the order RI_ROT, RA_ROT, H, RA_STAT. In batch
// nothing can be picked: false with the parameter named.
bool take_radii(GwsRun& run) {
  const RadiusPick picks[] = {
      {&run.ri_rot, "Radius Ri (Rotor)", " - Select an inner node of the rotor:", "RI_ROT = "},
      {&run.ra_rot, "Radius Ra (Rotor)", " - Select an outer node of the rotor:", "RA_ROT = "},
      {&run.h, "Mesh height (2/3 airgap)", " - Select an inner node of the stator:",
       "AIRGAP = "},
      {&run.ra_stat, "Radius Ra (Stator)", " - Select an outer node of the stator:",
       "RA_STAT = "},
  };
  if (control().batch_mode != 0) {
    for (const RadiusPick& p : picks) {
      if (*p.value != 0.0f) continue;
      write_mess(std::string(" GWStator_auto: ") + p.label +
                 " is 0; a node cannot be picked in batch");
      return false;
    }
    return true;
  }
  for (const RadiusPick& p : picks) {
    if (*p.value != 0.0f) continue;
    const float r = pick_radius(p);
    *p.value = p.value == &run.h ? (r - run.ra_rot) * 0.6666667f : r;
    gws_log(run.unit, p.log_label, *p.value);
  }
  return true;
}

// Analyses the air gap at the force-path circle: up to 100 harmonics (amplitude, phase).
struct GapSeries {
  std::vector<float> c, phi;
};
GapSeries gap_series(float radius) {
  GapSeries s;
  int n = 0, m = -kGwsMaxHarmonics;
  std::vector<std::int32_t> keys;
  float mean = 0.0f;
  get_airgap_harmonics(radius, n, keys, m, mean, s.c, s.phi);
  return s;
}

float first(const std::vector<float>& v) { return v.empty() ? 0.0f : v.front(); }

// The phasor c / n at phase phi added to the table entry (the first position writes it).
void accumulate(bool first_pos, float& table_c, float& table_phi, float c, float phi) {
  if (first_pos) {
    table_c = c;
    table_phi = phi;
    return;
  }
  model::add_polar(table_c, table_phi, table_c, table_phi, c, phi);
}

// One solution with the present settings; false (with a message) when it failed.
bool solve(int& status) {
  status = calc_field_mag().code;
  if (status == 0) return true;
  write_mess(" GWStator_auto: the field solution failed, status " + std::to_string(status));
  return false;
}

// The stator winding currents for the current vector amplitude at gamma.
void set_stator_currents(GwsRun& run, float amplitude, float gamma) {
  std::vector<std::int32_t> keys = run.stator_wdgs;
  set_wdg_currents_dq(amplitude, gamma, keys);
}

// The harmonics of the real stator at rotor position j (1-based) for every current step.
bool collect_position(GwsRun& run, int j, int n_el) {
  const MachineParam& mp = *state().base.machine;
  SolverControl& sc = *state().calc.solver;
  const int p = std::max(mp.num_pol_pair, 1);
  const int q = std::max(mp.tot_num_slot, 1);
  const float span = kTwoPi / static_cast<float>(std::max(q / p, 1));
  const float rho = run.in.n_rho == 1
                        ? 0.0f
                        : span / static_cast<float>(run.in.n_rho) * static_cast<float>(j - 1);
  float gamma_ex = (run.rho0 - run.phi_d + rho) / static_cast<float>(p);
  // The rotor turns by whole air-gap divisions; the phases are referred back by the turn made.
  if (n_el > 0) {
    const float division = kTwoPi / static_cast<float>(n_el);
    gamma_ex = static_cast<float>(gws_nint(gamma_ex / division)) * division;
  }
  gws_log(run.unit, "GAMMA_EX = ", gamma_ex);
  gws_log(run.unit, "RHO0 = ", run.rho0);
  gws_log(run.unit, "PHI_D = ", run.phi_d);
  gws_log(run.unit, "RHO = ", rho);
  const float radius = mp.fc_radius;
  IdentRotor rotor;
  collect_ident_rotor(radius, rotor);
  const int turned = turn_ident_rotor(rotor, gamma_ex);
  if (turned != 0) {
    write_mess(" GWStator_auto: the rotor could not be turned, status " +
               std::to_string(turned));
    put_back_ident_rotor(run.base, rotor, 0.0f);
    return false;
  }
  // The rotor goes back where it was whichever way this position ends: the next position, and
  // the substitute joined to the rotor, start from the unturned one.
  auto put_back = [&] {
    const int status = put_back_ident_rotor(run.base, rotor, gamma_ex);
    if (status == 0) return true;
    write_mess(" GWStator_auto: the rotor could not be turned back, status " +
               std::to_string(status));
    return false;
  };
  model::redraw_pictures();
  model::draw_model();
  const float theta_d = static_cast<float>(p) * gamma_ex;
  const bool first_pos = j == 1;
  const auto n_rho = static_cast<float>(run.in.n_rho);
  const float gamma = run.rho0 + rho + kHalfPi - run.in.beta;

  for (int i = 1; i <= run.in.n_i; ++i) {
    const auto iu = static_cast<std::size_t>(i - 1);
    const float current =
        run.in.n_i == 1 ? run.in.imax
                        : run.in.imax * static_cast<float>(i - 1) / static_cast<float>(run.in.n_i - 1);
    set_stator_currents(run, current, gamma);
    int error = 0, status = 0;
    check_bcond(error);
    std::string message, names;
    status = load_bh_curves(message, 80, names).code;
    if (!solve(status)) break;
    const GapSeries load = gap_series(radius);
    if (first_pos && i == 1) run.n_h = static_cast<int>(std::min<std::size_t>(load.c.size(), kGwsMaxHarmonics));
    for (int k = 1; k <= run.n_h && k <= static_cast<int>(load.c.size()); ++k) {
      const auto ku = static_cast<std::size_t>(k - 1);
      accumulate(first_pos, run.c_kpl[iu][ku], run.phi_kpl[iu][ku], load.c[ku] / n_rho,
                 load.phi[ku] - static_cast<float>(k) * theta_d);
    }
    if (!first_pos) {
      gws_log(run.unit, "C = ", run.c_kpl[iu][0]);
      gws_log(run.unit, "PHI = ", run.phi_kpl[iu][0]);
    }
    gws_log(run.unit, "C1 = ", first(load.c));
    gws_log(run.unit, "PHI1 = ", first(load.phi) - theta_d);
    run.last_c_kpl1 = first(load.c);
    run.last_phi_kpl1 = first(load.phi);

    // The magnets alone at the saturation of the load point.
    std::vector<std::int32_t> scratch;
    zero_wdg_currents(scratch);
    sc.maxit = 1;
    if (!solve(status)) break;
    const GapSeries mag = gap_series(radius);
    gws_log(run.unit, "C_MAG1 = ", first(mag.c));
    accumulate(first_pos, run.c_mag[iu], run.phi_mag[iu], first(mag.c) / n_rho,
               first(mag.phi) - theta_d);
    run.last_c_mag1 = first(mag.c);
    run.last_phi_mag1 = first(mag.phi);

    // The stator winding alone at unit current.
    switch_magnets(kMagnetsOff, run.magnets);
    if (run.field_wdg > 0) set_wdg_curr_rec(0.0f, run.field_wdg);
    set_stator_currents(run, 1.0f, gamma);
    sc.maxit = 1;
    const bool armature = solve(status);
    switch_magnets(kMagnetsOn, run.magnets);
    if (!armature) break;
    const GapSeries wkl = gap_series(radius);
    accumulate(first_pos, run.c_wkl[iu], run.phi_wkl[iu], first(wkl.c) / n_rho,
               first(wkl.phi) - theta_d);
    run.last_c_wkl1 = first(wkl.c);
    run.last_phi_wkl1 = first(wkl.phi);
    run.progress.step();
    if (i == run.in.n_i) return put_back();
  }
  return put_back() && run.in.n_i < 1;
}

float deg(float rad) { return rad * 57.29578f; }

void write_summary(const GwsRun& run) {
  const int u = run.unit;
  gws_log(u, "C_KPL1(1) = ", run.last_c_kpl1);
  gws_log(u, "PHI_KPL1(1) = ", deg(run.last_phi_kpl1), " [Grad]");
  gws_log(u, "C_KPL1_b(1) = ", run.last_c_kpl1);
  gws_log(u, "PHI_KPL1_b(1) = ", deg(run.last_phi_kpl1), "[G]");
  gws_log(u, "C_WKL1 = ", run.last_c_wkl1);
  gws_log(u, "PHI_WKL1 = ", deg(run.last_phi_wkl1), " [Grad]");
  const float c_wkl = run.c_wkl.empty() ? 0.0f : run.c_wkl[0];
  const float phi_wkl = run.phi_wkl.empty() ? 0.0f : run.phi_wkl[0];
  const float c_mag = run.c_mag.empty() ? 0.0f : run.c_mag[0];
  const float phi_mag = run.phi_mag.empty() ? 0.0f : run.phi_mag[0];
  gws_log(u, "C_WKL(1) = ", c_wkl);
  gws_log(u, "PHI_WKL(1) = ", deg(phi_wkl));
  gws_log(u, "C_MAG1 = ", run.last_c_mag1);
  gws_log(u, "PHI_MAG1 = ", deg(run.last_phi_mag1));
  gws_log(u, "C_MAG(1) = ", c_mag);
  gws_log(u, "PHI_MAG(1) = ", deg(phi_mag));
  gws_log(u);
  const float c11 = run.c_kpl.empty() ? 0.0f : run.c_kpl[0][0];
  const float p11 = run.phi_kpl.empty() ? 0.0f : run.phi_kpl[0][0];
  gws_log(u, "C_KPL(1,1) = ", c11);
  gws_log(u, "PHI_KPL(1,1) = ", deg(p11), " [Grad]");
}

}  // namespace gwstator_auto_detail

namespace gad = gwstator_auto_detail;

GwsInput gws_input(const model::TplPar& par, const model::TplGpar& gpar,
                   const model::TplIpar& ipar) {
  GwsInput in;
  in.ra_rot = par[0] * 0.001f;
  in.ri_rot = par[1] * 0.001f;
  in.ra_stat = par[2] * 0.001f;
  in.h = par[3] * 0.001f;
  in.mesh_gap = par[4];
  in.mesh_rest = par[5];
  in.imax = kSqrt2F * par[6];
  in.n_i = static_cast<int>(par[7]);
  in.n_rho = static_cast<int>(par[8]);
  in.beta = par[9] * kPi / 180.0f;
  model::norm_angle_2pi(in.beta);
  in.ref_deg = gpar[2];
  in.n_c = ipar[0];
  in.n_m = ipar[1];
  return in;
}

bool gws_pitches_of_model(int given, int model_poles) {
  if (model_poles < 1 || given == model_poles) return true;
  write_mess(" GWStator_auto: " + std::to_string(given) + " pole pitches in the model given, the model has " +
             std::to_string(model_poles));
  return false;
}

bool gws_radii_consistent(float ri_rot, float ra_rot, float h, float ra_stat) {
  const float bore = ra_rot + 1.5f * h;
  return !(ri_rot > ra_rot || ra_rot > bore || bore > ra_stat);
}

GwsRho0 gws_rho0(float phi_wb, float c_slot, int slots, int pole_pairs, int n_rho) {
  GwsRho0 r;
  const auto q = static_cast<float>(std::max(slots, 1));
  const auto p = static_cast<float>(std::max(pole_pairs, 1));
  r.n = gad::gws_nint((phi_wb - c_slot) * q / (p * kPi));
  r.rho0 = c_slot + static_cast<float>(r.n) * p * kPi / q;
  if (n_rho == 1) {
    // Half way between slot and tooth: a quarter slot pitch (p pi / 2Q electrical) towards the
    // winding axis, as the Ld/Lq sweep places it.
    const float s = std::signbit(phi_wb - r.rho0) ? -1.0f : 1.0f;
    r.rho0 += s * 0.5f * p * kPi / q;
    r.line = kGwsBetweenText;
  } else {
    r.line = r.n % 2 != 0 ? kGwsOnToothText : kGwsOnSlotText;
  }
  model::norm_angle_2pi(r.rho0);
  return r;
}

void GwsProgress::show() const {
  const int percent = gad::gws_nint(static_cast<double>(done) * 100.0 / std::max(total, 1));
  write_mess_at(24, 75, 0, io::fmt_string("(A,I3,A)", "[", percent, "%]"));
}

void gws_log_line(int unit, std::string_view text) {
  if (unit > 0) io::write_fmt(unit, "(A)", text);
}

// A fundamental below this (T) on the ring is none.
constexpr float kGwsNoField = 1e-6f;

bool gws_real_stator(GwsRun& run) {
  MachineParam& mp = *state().base.machine;
  SolverControl& sc = *state().calc.solver;
  int n_el = 0, order = 0;
  calc_airgap_divisions(order, n_el);
  mp.tot_num_slot = calc_num_slots();
  model::TplGeomState& tpl = model::ndchn_state().tpl;
  tpl.tpl_counts[0] = run.in.n_c;
  tpl.tpl_counts[1] = run.in.n_m;

  run.ra_rot = run.in.ra_rot;
  run.ri_rot = run.in.ri_rot;
  run.ra_stat = run.in.ra_stat;
  run.h = run.in.h;
  if (!gad::take_radii(run)) return false;
  int zoom = 0;
  while (grf::grf_state().zoom_stack_depth > 0) grf::zoom_back(zoom);
  if (!gws_radii_consistent(run.ri_rot, run.ra_rot, run.h, run.ra_stat)) {
    write_mess(kGwsRadiiText);
    return false;
  }
  if (run.in.n_rho == 0) {
    write_mess(" GWStator_auto: the number of rotor angles must be at least 1");
    return false;
  }
  if (run.in.n_i > kGwsMaxCurrents || run.in.n_i < 0) {
    write_mess(" GWStator_auto: the number of current steps must lie in 0..100");
    return false;
  }

  // The pole pitches in the model must be those the air-gap ring spans: a whole machine taken
  // for one pitch builds the substitute as a sector, its ring and the rotor's do not fit (the
  // magnets' fundamental 0, or a failed solution). The machine data may not know them (a model
  // built from node chains keeps the default 1): the ring's count holds for the run. A refused
  // count leaves the machine as it was.
  const float gap_radius = run.ra_rot + 0.75f * run.h;
  const int spanned = airgap_ring_pitches(gap_radius, run.in.n_c);
  if (!gws_pitches_of_model(run.in.n_m, spanned)) return false;
  if (spanned > 0) mp.npols_gen = spanned;
  // Every harmonic of the ring is counted in the machine's pole pairs: those of the pitches on
  // the circle given, where the machine data hold others (a model built from node chains keeps
  // the default 1 and would find no fundamental of a machine of more poles).
  if (run.in.n_c >= 2 && run.in.n_c % 2 == 0 && 2 * mp.num_pol_pair != run.in.n_c) {
    gws_log_line(run.unit, " Pole pairs " + std::to_string(mp.num_pol_pair) + " of the machine data taken as " +
                               std::to_string(run.in.n_c / 2) + ": " + std::to_string(run.in.n_c) +
                               " pole pitches on the circle");
    mp.num_pol_pair = run.in.n_c / 2;
  }
  mp.fc_radius = gap_radius;
  std::vector<std::int32_t> keys;
  all_wdg_keys(keys);
  int field_status = 0;
  find_field_winding(field_status, run.field_wdg, mp.fc_radius);
  if (field_status != kFieldWdgFound) run.field_wdg = 0;
  for (std::int32_t k : keys)
    if (k != run.field_wdg) run.stator_wdgs.push_back(k);
  if (run.stator_wdgs.empty()) return false;
  run.n_phases = static_cast<int>(run.stator_wdgs.size());

  run.base = keep_ident_rotor_base();
  const int d_status = search_d_axis(run.phi_d);
  run.base.model.put_back();
  model::redraw_pictures();
  model::draw_model();
  if (d_status != 0) {
    write_mess(" GWStator_auto: the d axis could not be found, status " +
               std::to_string(d_status));
    return false;
  }
  const std::int32_t first = run.stator_wdgs.front();
  calc_wdg_factor(first, run.xsi_p, run.w1a);
  calc_wdg_axis(first, run.phi_wb);
  gws_log(run.unit, "PHI_D  = ", gad::deg(run.phi_d), " [Grad]");
  gws_log(run.unit, "PHI_WB = ", gad::deg(run.phi_wb), " [Grad]");
  run.c_slot = calc_wdg_centre_angles(run.stator_wdgs);
  const GwsRho0 r0 = gws_rho0(run.phi_wb, run.c_slot, mp.tot_num_slot, mp.num_pol_pair,
                              run.in.n_rho);
  run.rho0 = r0.rho0;
  gws_log_line(run.unit, r0.line);
  if (run.unit > 0)
    io::write_fmt(run.unit, "(A,F6.1,A,/)", "Rho0 = ", gad::deg(run.rho0), "");

  run.nonlin_kept = control().nonlin_flag;
  run.maxit_kept = sc.maxit;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.rotation_flag = 2;
  mc.ident_words = {0, 0};

  const int q = std::max(mp.tot_num_slot, 1);
  if (run.in.n_rho < 0) run.in.n_rho = n_el / q + 1;
  run.progress.total = run.in.n_i * (run.in.n_rho + 1) + 1;
  run.progress.done = 1;
  run.progress.show();

  const auto n_i = static_cast<std::size_t>(run.in.n_i);
  run.c_kpl.assign(n_i, {});
  run.phi_kpl.assign(n_i, {});
  run.c_mag.assign(n_i, 0.0f);
  run.phi_mag.assign(n_i, 0.0f);
  run.c_wkl.assign(n_i, 0.0f);
  run.phi_wkl.assign(n_i, 0.0f);
  for (int j = 1; j <= run.in.n_rho; ++j) {
    if (!gad::collect_position(run, j, n_el)) return false;
  }
  model::draw_model();
  gad::write_summary(run);
  // A ring on which neither the magnets nor the windings give a fundamental of the machine's
  // pole pairs calibrates nothing: the substitute would carry no flux.
  if (run.in.n_i >= 1 && run.last_c_mag1 < kGwsNoField && run.last_c_wkl1 < kGwsNoField) {
    write_mess(io::fmt_string("(A,F8.3,A,I3,A)", " GWStator_auto: no fundamental on the air-gap ring at r =",
                              gap_radius * 1000.0f, " mm (", 2 * mp.num_pol_pair,
                              " poles on the circle)"));
    return false;
  }
  return true;
}

void gwstator_auto(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr) {
  state().model.templates->gw_stator_changed = 0;
  // The machine as the run found it: the database and the words a template run changes beside
  // it (the machine data with the force-path radius and the pole counts, the coil points, the
  // template history), the solution controls and the caller's record. Every road that ends
  // before the substitute is calibrated puts them back, whatever it had changed by then (the
  // rotor turned, currents set, the real stator removed, the substitute built or its gap and
  // turns scaled halfway): the designer goes on with the machine he had, not half of one.
  const model::TemplateUndoCopy at_call;
  const SolverControl controls_at_call = *state().calc.solver;
  const model::TplPar par_at_call = par;
  const model::TplGpar gpar_at_call = gpar;
  const model::TplIpar ipar_at_call = ipar;
  state().calc.solver->maxit = gad::kGwsMaxit;
  model::scan_se_word3();
  GwsRun run;
  run.in = gws_input(par, gpar, ipar);
  io::file_open(kGwsLogName, io::kFormText, io::kModeNew, run.unit);
  if (run.unit <= 0) run.unit = 0;
  bool done = gws_real_stator(run);
  if (done) done = gws_substitute(run, par, gpar, ipar, ierr);
  if (run.unit > 0) io::file_close_keep(run.unit);
  if (!done) {
    at_call.restore();
    *state().calc.solver = controls_at_call;
    par = par_at_call;
    gpar = gpar_at_call;
    ipar = ipar_at_call;
    model::redraw_pictures();
    model::draw_model();
    ierr = 1;
    return;
  }
  state().model.templates->gw_stator_changed = 1;
}

bool gwstator_auto_changed() { return state().model.templates->gw_stator_changed == 1; }

}  // namespace quelm::calc
