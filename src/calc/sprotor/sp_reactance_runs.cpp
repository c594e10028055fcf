/*
 * Finds the subtransient and transient reactances of the machine from a chain of field solutions
 * on one shared model. calc_xd_xq sets the phase angle and the working key list and starts the
 * blocks A to D of a Runs object. A block brings the rotor to its axis, wires the stator in
 * series, solves, freezes the flux linkages, turns by one pole pitch and solves again; the results
 * go to sp.res. It ends by restoring the model from the temporary buffer. C and D reuse file
 * copies and a current left by A and B, so the order counts.
 */
#include "calc/sprotor/sp_reactance_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/flux_linkage.h"
#include "calc/ident/template/ident_rotor_turn.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/bh_curves_ready.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multirun/entity_tests.h"
#include "calc/solver/solver_control.h"
#include "calc/sprotor/sp_winding_setup.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/templates/sp_rotor_model.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace sp_reactance_detail {

constexpr float kPiF = 3.1415927f;

// The model files of the current model under a run name beside them; a copy that fails leaves
// that copy missing. A model without a model file has nothing to copy: files of its output name
// (the script's) would be another model's.
void save_and_copy(const model::SpRotorCommon& sp, const SpRunServices& io, std::string_view tag) {
  // Saved before the copying, and also when there is no model file name and the copying is
  // skipped.
  io.save_model();
  if (trim_len(state().io.file_units->model_file_name) <= 1) return;
  // With sp_model_name "gen" and tag "_d-U_3phasig" the copies are gen_d-U_3phasig.A7 and
  // gen_d-U_3phasig.I7. The error_code form keeps a failed copy from ending the run with an
  // exception.
  for (std::string_view ext : {".A7", ".I7"}) {
    std::error_code ec;
    std::filesystem::copy_file(sp.sp_model_name + std::string(ext),
                               sp.sp_model_name + std::string(tag) + std::string(ext),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
}

// For un = 400 the band runs from about 392 to about 408, so 390 asks for another pass.
bool within(double u, double un) {
  return static_cast<double>(0.98f) * un <= u && u <= static_cast<double>(1.02f) * un;
}

// State carried through the blocks of one calc_xd_xq call. It is filled as an aggregate, so the
// order of the fields up to radius must match the initialiser there. sp and io are references and
// have to outlive the object. v() reads sp.v live, so a block that lowers sp.v.UN changes the
// target of no_load and q_flux_target at once.
struct Runs {
  model::SpRotorCommon& sp;
  const SpRunServices& io;
  float plot_x, plot_y;
  // Index 0 is the series winding, 1 the field winding, the rotor windings follow. A key of 0 is
  // an empty place that the winding helpers pass over.
  std::vector<std::int32_t> list;  // the working list
  int count = 0;
  std::vector<std::int32_t> model_keys;  // the model's keys, as def_series_wdg_sp_rotor finds them
  float radius = 0.0f;
  // Set once the block's turn to its axis has succeeded, even if a later solve fails; blocks C and
  // D then skip the file copies already made.
  bool ran_a = false, ran_b = false;
  float i1_q = 0.0f;  // current of the series winding at the q-axis flux (block B)

  const model::SpWorkValues& v() const { return sp.v; }
  float d_angle() const { return sp_d_axis_turn(sp); }
  // A quarter of an electrical period beyond d_angle: mag_angle_u = 0 and P = 2 give 0.785 rad,
  // half a pole pitch, against 0.
  float q_angle() const {
    return (sp.res.mag_angle_u + kPiF / 2.0f) / static_cast<float>(v().P);
  }
  // A turn the model refuses leaves the rotor where it was: the block's fields would be
  // those of the wrong axis, so the block ends there with its message and its results at 0.
  bool turned(float angle, std::string_view block) {
    if (turn_rotor_sp_rotor(sp, radius, angle) == 0) return true;
    sp_run_message(std::string(block) + ": rotor turn refused");
    return false;
  }
  // The rotor turned on by the angle, then the run of `text` solved: false where either fails.
  bool turn_and_solve(float angle, std::string_view block, std::string_view text, bool nonlinear) {
    if (!turned(angle, block)) return false;
    sp_run_message(text);
    return sp_solve(nonlinear);
  }

  // Joins the stator phases into one winding and puts its key first in the list. Blocks repeat
  // this because the restore at the end of a block undoes it.
  void series() {
    const int key = def_series_wdg_sp_rotor(sp, model_keys);
    if (key > 0 && !list.empty()) list[0] = key;
  }

  // The result matches keys index for index, so freeze can pair the two again; a key of 0 gives 0.
  std::vector<float> fluxes(const std::vector<std::int32_t>& keys, std::vector<float>* currents) {
    std::vector<float> f(keys.size(), 0.0f);
    if (currents != nullptr) currents->assign(keys.size(), 0.0f);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      float c = 0.0f;
      sp_winding_flux(keys[i], f[i], c);
      if (currents != nullptr) (*currents)[i] = c;
    }
    return f;
  }

  // Holds the windings at the flux linkages they had. The solution gives these per metre and wire
  // type 2 takes them per millimetre, so 850 becomes 0.85.
  void freeze(const std::vector<std::int32_t>& keys, const std::vector<float>& flux) {
    for (std::size_t i = 0; i < keys.size() && i < flux.size(); ++i)
      sp_redefine_winding(keys[i], 2, flux[i] / 1000.0f);
  }

  // Turns the subtransient state into the transient one: the windings from the third on get zero
  // current, while the series and field windings keep their frozen flux. Call it after the
  // subtransient result has been read.
  void open_dampers() {
    if (count <= 2) return;
    for (int i = 3; i <= count; ++i) sp_redefine_winding(list[static_cast<std::size_t>(i - 1)], 1, 0.0f);
  }

  // The result of a run (case 1 .. 6) into its four fields.
  void result(int run_case, float& psi_out, float& i_out, float& x_out, float& pct_out) {
    float psi = 0.0f, i = 0.0f;
    sp_winding_flux(list[0], psi, i);
    // Cases 2 and 5 are solved without a further turn after cases 1 and 4, so the extent is taken
    // again for the others alone.
    if (run_case != 2 && run_case != 5) {
      grf::Window old;
      model::chk_ndchn_extent(old);
    }
    io.plot_fields(sp, plot_x, plot_y, run_case);
    const SpReactance r = sp_reactance(sp, psi, i);
    psi_out = r.psi;
    i_out = r.current;
    x_out = r.x;
    pct_out = r.pct;
  }

  // The no-load iteration of blocks A and C: the field current scaled until the line voltage
  // lies within 2 % of UN. False (with the message) when it does not get there.
  bool no_load(std::string_view text, float& field_current, std::vector<float>& flux,
               bool store_u, std::string_view block) {
    for (int pass = 1;; ++pass) {
      sp_run_message(text);
      if (!sp_solve(true)) {
        sp_run_message(std::string(block) + ": field calculation failed");
        return false;
      }
      // Renewed in each pass, so on success the fluxes belong to the accepted voltage and the
      // caller can freeze them.
      flux = fluxes(list, nullptr);
      const float u = sp_line_voltage(sp, flux.empty() ? 0.0f : flux[0]);
      if (store_u) sp.res.U_check = u;
      if (within(u, v().UN)) return true;
      // A zero voltage would divide by zero in the scaling below, and a target that is not met
      // ends at the pass limit.
      if (u == 0.0f || pass >= kSpMaxNoLoadPasses) {
        sp_run_message(std::string(block) + ": no-load voltage not reached");
        return false;
      }
      // Scales as if the voltage followed the current in proportion; saturation bends that, hence
      // the loop. With UN = 400, u = 380 and 100 A the next pass runs at 105.26 A.
      field_current = static_cast<float>(field_current * v().UN / u);
      if (list.size() > 1) sp_redefine_winding(list[1], 1, field_current);
    }
  }

  // Saturated d axis: no_load finds the field at UN, and its flux linkages are frozen. After the
  // turn, the solve with the dampers frozen gives XDSS_g and the one with them open gives XDS_g. A
  // failed turn or solve leaves the later results at 0, and the model is still restored.
  void block_a() {
    if (!turned(d_angle(), "Xd'' (saturated)")) {
      sp_restore_model(io);
      return;
    }
    ran_a = true;
    save_and_copy(sp, io, "_d-U_3phasig");
    series();
    save_and_copy(sp, io, "_d-U_1phasig");
    // The first pass runs at the current it reports: the model's field winding may carry
    // 0.85 IE0 (a gap under the pole) or another start value.
    sp.res.IE0_corr = sp.IE0_start;
    if (list.size() > 1) sp_redefine_winding(list[1], 1, sp.res.IE0_corr);
    std::vector<float> flux;
    const bool ok = no_load("calculation for Xd'' (saturated): 1/2", sp.res.IE0_corr, flux, true,
                            "Xd'' (saturated)");
    if (ok) {
      sp.res.flux[0] = flux;
      sp_progress_step(sp, io, 4);
      // Must come before the turn: the windings then need currents to hold the old linkages
      // against the reversed pole, and the current of the series winding yields the reactance.
      freeze(list, flux);
      if (turn_and_solve(-sp.TAUP, "Xd'' (saturated)", "calculation for Xd'' (saturated): 2/2",
                         true)) {
        auto& r = sp.res;
        result(1, r.psi_XDSS_g, r.i_XDSS_g, r.XDSS_g, r.XDSS_g_pct);
        sp_progress_step(sp, io, 5);
        open_dampers();
        sp_run_message("calculation for Xd' (saturated): 1/1");
        if (sp_solve(true)) {
          result(2, r.psi_XDS_g, r.i_XDS_g, r.XDS_g, r.XDS_g_pct);
          sp_progress_step(sp, io, 6);
        }
      }
    }
    sp_restore_model(io);
  }

  // The q-axis list: series and field winding, then one winding per damper conductor.
  std::vector<std::int32_t> q_list(float turn_angle) {
    std::vector<std::int32_t> second, dampers;
    def_damper_wdg_sp_rotor(sp, count, second, dampers, turn_angle);
    std::vector<std::int32_t> lq;
    // The first two places are filled even from a short list, so the blocks can use lq[0] and
    // lq[1] without a size test.
    lq.push_back(list.empty() ? 0 : list[0]);
    lq.push_back(list.size() > 1 ? list[1] : 0);
    lq.insert(lq.end(), dampers.begin(), dampers.end());
    return lq;
  }

  // Inverse of sp_line_voltage: the series flux linkage per metre that belongs to the UN now in
  // sp.v. With LI = 1, P = 2, F1 = 50 and one pole modelled, 769.5 V gives 1.
  float q_flux_target() const {
    const float un = static_cast<float>(v().UN), f1 = static_cast<float>(v().F1);
    const float pp = 2.0f * static_cast<float>(v().P) / sp.sp_poles_modelled_real;
    return 2.0f * (((un / 1.7320508f) / (2.0f * kPiF * f1)) / pp * 1.4142135f /
                   static_cast<float>(v().LI));
  }

  // Saturated q axis: the field winding is set to 0 A and the stator flux for UN is imposed. The
  // current found is then fed in as a source to get the fluxes of the windings in lq, which are
  // frozen before the turn. That current stays in i1_q for block D.
  void block_b() {
    if (!turned(q_angle(), "Xq'' (saturated)")) {
      sp_restore_model(io);
      return;
    }
    ran_b = true;
    save_and_copy(sp, io, "_q-U_3phasig");
    series();
    save_and_copy(sp, io, "_q-U_1phasig");
    const std::vector<std::int32_t> lq = q_list(q_angle());
    sp_redefine_winding(lq[1], 1, 0.0f);
    sp_redefine_winding(lq[0], 2, q_flux_target() / 1000.0f);
    sp_run_message("calculation for Xq'' (saturated): 1/3");
    if (sp_solve(true)) {
      float psi = 0.0f;
      sp_winding_flux(lq[0], psi, i1_q);
      sp_progress_step(sp, io, 7);
      sp_redefine_winding(lq[0], 1, i1_q);
      sp_run_message("calculation for Xq'' (saturated): 2/3");
      if (sp_solve(true)) {
        const std::vector<float> flux = fluxes(lq, nullptr);
        sp.res.flux[2] = flux;
        sp_progress_step(sp, io, 8);
        freeze(lq, flux);
        if (turn_and_solve(-sp.TAUP, "Xq'' (saturated)", "calculation for Xq'' (saturated): 3/3",
                           true)) {
          auto& r = sp.res;
          // result reads the series winding through list, so the q-axis list stands in for the
          // call.
          const std::vector<std::int32_t> keep = list;
          list = lq;
          result(3, r.psi_XQSS_g, r.i_XQSS_g, r.XQSS_g, r.XQSS_g_pct);
          list = keep;
          sp_progress_step(sp, io, 9);
        }
      }
    }
    sp_restore_model(io);
  }

  // Unsaturated d axis, in the order of block A. With LIN_MODE 0 a single linear solve at the
  // model's own field current replaces the iteration; otherwise no_load aims at 0.3 UN.
  void block_c() {
    const double un = v().UN;
    const bool nonlinear = v().LIN_MODE != 0;
    if (!turned(d_angle(), "Xd'' (unsaturated)")) {
      sp_restore_model(io);
      return;
    }
    if (!ran_a) save_and_copy(sp, io, "_d-U_3phasig");
    series();
    if (!ran_a) save_and_copy(sp, io, "_d-U_1phasig");
    bool ok = true;
    std::vector<float> flux;
    if (nonlinear) {
      // 0.255 is 0.85 x 0.3, for a model with the gap DELTA: IE0 = 200 starts at 51 A with it and
      // at 60 A without.
      const float factor = v().DELTA != 0.0 ? 0.255f : 0.3f;
      sp.res.IE0_03UN = static_cast<float>(v().IE0 * static_cast<double>(factor));
      if (list.size() > 1) sp_redefine_winding(list[1], 1, sp.res.IE0_03UN);
      // no_load reads its target from the record, so UN is lowered there, 10000 V to 3000 V; un
      // keeps the entry value for the end of the block.
      sp.v.UN = 0.3 * un;
      ok = no_load("calculation for Xd'' (unsaturated): 1/2", sp.res.IE0_03UN, flux, false,
                   "Xd'' (unsaturated)");
    } else {
      sp_run_message("calculation for Xd'' (unsaturated): 1/2");
      ok = sp_solve(false);
      if (ok) flux = fluxes(list, nullptr);
    }
    if (ok) {
      sp.res.flux[1] = flux;
      sp_progress_step(sp, io, 10);
      freeze(list, flux);
      if (turn_and_solve(-sp.TAUP, "Xd'' (unsaturated)",
                         "calculation for Xd'' (unsaturated): 2/2", nonlinear)) {
        auto& r = sp.res;
        result(4, r.psi_XDSS_ug, r.i_XDSS_ug, r.XDSS_ug, r.XDSS_ug_pct);
        sp_progress_step(sp, io, 11);
        open_dampers();
        sp_run_message("calculation for Xd' (unsaturated): 1/1");
        if (sp_solve(nonlinear)) {
          result(5, r.psi_XDS_ug, r.i_XDS_ug, r.XDS_ug, r.XDS_ug_pct);
          sp_progress_step(sp, io, 12);
        }
      }
    }
    sp_restore_model(io);
    sp.v.UN = un;
  }

  // Unsaturated q axis, in one of two ways. A linear calculation after block B takes over that
  // block's current and drops the first of three solves. Otherwise the flux for UN, or for 0.3 UN
  // in the nonlinear case, is imposed to find the current. Both ways meet at the solve with this
  // current, followed by the freeze and the turn.
  void block_d() {
    const double un = v().UN;
    const bool nonlinear = v().LIN_MODE == 1;
    const bool path_q = !nonlinear && ran_b;
    std::vector<std::int32_t> lq;
    float current = 0.0f;
    bool ok = true;
    if (path_q) {
      series();
      // The rotor has not been turned yet at this point, hence the angle 0; the other way turns
      // first and passes q_angle().
      lq = q_list(0.0f);
      sp_redefine_winding(lq[1], 1, 0.0f);
      ok = turned(q_angle(), "Xq'' (unsaturated)");
      // Linear runs work with a tenth of the current: 500 A from block B becomes 50 A.
      current = i1_q / 10.0f;
    } else {
      // Lowered before the turn, so the early exit below has to put UN back too.
      if (nonlinear) sp.v.UN = 0.3 * un;
      if (!turned(q_angle(), "Xq'' (unsaturated)")) {
        sp_restore_model(io);
        sp.v.UN = un;
        return;
      }
      if (!ran_b) save_and_copy(sp, io, "_q-U_3phasig");
      series();
      if (!ran_b) save_and_copy(sp, io, "_q-U_1phasig");
      lq = q_list(q_angle());
      sp_redefine_winding(lq[1], 1, 0.0f);
      sp_redefine_winding(lq[0], 2, q_flux_target() / 1000.0f);
      sp_run_message("calculation for Xq'' (unsaturated): 1/3");
      ok = sp_solve(nonlinear);
      sp_progress_step(sp, io, 13);
      float psi = 0.0f, iu1 = 0.0f;
      if (ok) sp_winding_flux(lq[0], psi, iu1);
      current = nonlinear ? iu1 : iu1 / 10.0f;
    }
    if (ok) {
      sp_redefine_winding(lq[0], 1, current);
      sp_run_message(path_q ? "calculation for Xq'' (unsaturated): 1/2"
                            : "calculation for Xq'' (unsaturated): 2/3");
      if (sp_solve(nonlinear)) {
        const std::vector<float> flux = fluxes(lq, nullptr);
        sp.res.flux[3] = flux;
        sp_progress_step(sp, io, 14);
        freeze(lq, flux);
        if (turn_and_solve(-sp.TAUP, "Xq'' (unsaturated)",
                           path_q ? "calculation for Xq'' (unsaturated): 2/2"
                                  : "calculation for Xq'' (unsaturated): 3/3",
                           nonlinear)) {
          auto& r = sp.res;
          const std::vector<std::int32_t> keep = list;
          list = lq;
          result(6, r.psi_XQSS_ug, r.i_XQSS_ug, r.XQSS_ug, r.XQSS_ug_pct);
          list = keep;
          sp_progress_step(sp, io, 15);
        }
      }
    }
    sp_restore_model(io);
    sp.v.UN = un;
  }
};

}  // namespace sp_reactance_detail

// An electrical angle made mechanical: 1.2 rad with P = 3 gives 0.4 rad.
float sp_d_axis_turn(const model::SpRotorCommon& sp) {
  return sp.res.mag_angle_u / static_cast<float>(sp.v.P);
}

// RSI = 0.5 and DELTAG = 0.01 give 0.495.
float sp_turn_radius(const model::SpRotorCommon& sp) {
  return sp.RSI - static_cast<float>(sp.v.DELTAG) / 2.0f;
}

int turn_rotor_sp_rotor(const model::SpRotorCommon& sp, float radius, float angle) {
  calc::IdentRotor rotor;
  calc::collect_ident_rotor(radius, rotor);
  const float pitch = sp.TAUP;
  if (std::fabs(angle) >= 0.99f * pitch && sp.sp_poles_modelled == 1) {
    const float first = 0.99f * angle;
    const int status = calc::turn_ident_rotor(rotor, first);
    if (status != 0) return status;
    // The first step has moved the rotor, so it is collected again. A pitch of 0.7854 and an angle
    // of -0.7854 give steps of -0.7775 and -0.0079.
    calc::collect_ident_rotor(radius, rotor);
    return calc::turn_ident_rotor(rotor, angle - first);
  }
  return calc::turn_ident_rotor(rotor, angle);
}

// keys must hold at least n entries. The three phases become one key, so the rest moves down by
// two: {11, 12, 13, 14, 15, 16, 17} with n = 7 gives {1, 14, 15, 16, 17}.
std::vector<std::int32_t> sp_working_list(const std::vector<std::int32_t>& keys, int n) {
  std::vector<std::int32_t> list(keys);
  if (static_cast<int>(list.size()) < n) list.resize(static_cast<std::size_t>(n), 0);
  if (n < 3) return std::vector<std::int32_t>{1};
  list[0] = 1;
  for (int i = 2; i <= n - 2; ++i)
    list[static_cast<std::size_t>(i - 1)] = keys[static_cast<std::size_t>(i + 1)];
  list[static_cast<std::size_t>(n - 2)] = 0;
  list[static_cast<std::size_t>(n - 1)] = 0;
  list.resize(static_cast<std::size_t>(n - 2));
  return list;
}

// psi = 1, LI = 1, P = 2, F1 = 50 and one pole modelled give 769.5 V. q_flux_target inverts this
// formula, so change both together.
float sp_line_voltage(const model::SpRotorCommon& sp, float psi) {
  const float li = static_cast<float>(sp.v.LI), f1 = static_cast<float>(sp.v.F1);
  const float pp = 2.0f * static_cast<float>(sp.v.P);
  return 1.7320508f * ((pp * (psi * li / 1.4142135f)) / sp.sp_poles_modelled_real * 0.5f * 2.0f *
                       3.1415927f * f1);
}

// A zero current or a zero XN leaves x or pct at 0 in place of a division by zero. With psi = 0.5,
// 100 A, LI = 1, P = 2, one pole modelled, F1 = 50 and XN = 10 the result is psi 2.0, current
// 94.28, x 6.664 and pct 66.64.
SpReactance sp_reactance(const model::SpRotorCommon& sp, float psi, float current) {
  SpReactance r;
  r.current = 4.0f * current / 4.2426405f;
  r.psi = (psi * static_cast<float>(sp.v.LI)) * (2.0f * static_cast<float>(sp.v.P)) /
          sp.sp_poles_modelled_real;
  if (r.current != 0.0f)
    r.x = static_cast<float>(2.0 * kPiDouble * sp.v.F1 * static_cast<double>(r.psi) /
                             static_cast<double>(r.current));
  if (sp.v.XN != 0.0) r.pct = static_cast<float>(static_cast<double>(r.x * 100.0f) / sp.v.XN);
  return r;
}

// Step 4 writes "04" to the progress file and "[ 20%]" to the screen.
void sp_progress_step(const model::SpRotorCommon& sp, const SpRunServices& io, int k) {
  char step[8], mark[8];
  std::snprintf(step, sizeof step, "%02d", k);
  std::snprintf(mark, sizeof mark, "[%3d%%]", 5 * k);
  model::sp_write_progress(sp, io.script_run, step);
  write_mess_at(24, 75, 4, mark);
}

// The blanks wipe the rest of a longer message shown before; text beyond the bar length is cut.
void sp_run_message(std::string_view text) {
  std::string line(text.substr(0, model::kBarMessageLength));
  line.resize(model::kBarMessageLength, ' ');
  model::show_message_gr(24, 1, 1, line);
}

bool sp_solve(bool nonlinear) {
  int status = 0;
  if (nonlinear) {
    int error = 0;
    calc::check_bcond(error);
    std::string message, names;
    status = calc::load_bh_curves(message, 1023, names).code;
    status = 0;
    status = calc::calc_field_mag().code;
    return status == 0;
  }
  // The linear pass borrows the shared solver control, so both settings are put back before the
  // return, after a failed solve too.
  calc::SolverControl& sc = *state().calc.solver;
  const int maxit = sc.maxit, permode = sc.permode;
  sc.maxit = 1;
  sc.permode = 1;
  status = calc::calc_field_mag().code;
  sc.maxit = maxit;
  sc.permode = permode;
  return status == 0;
}

// Reads the winding record, changes its source and writes it back, so the fields not named here
// keep their values. A frozen flux (type 2) also gets zero external resistance and inductance.
void sp_redefine_winding(int key, int wire_type, float value) {
  if (key <= 0) return;
  model::WdgData d;
  model::manage_wdg_data(1, key, d);
  d.mask_int(model::kMaskWdgKind) = wire_type;
  d.mask_real(model::kMaskValue1) = value;
  d.mask_real(model::kMaskValue2) = 0.0f;
  if (wire_type == 2) {
    d.mask_real(model::kMaskExtRes) = 0.0f;
    d.mask_real(model::kMaskExtInd) = 0.0f;
  }
  model::manage_wdg_data(2, key, d);
  model::set_wdg_curdens(key, 0);
}

// Both outputs are zeroed first, so an empty key yields 0 for each. calc_flux_wdg also wants
// places for the imaginary parts and the turns, which are dropped here.
void sp_winding_flux(int key, float& flux, float& current) {
  flux = current = 0.0f;
  if (key <= 0) return;
  int kind = 7;
  float flux_im = 0.0f, cur_im = 0.0f, turns = 0.0f;
  calc::calc_flux_wdg(kind, key, flux, flux_im, current, cur_im, turns);
}

// Undoes the turn, the series wiring and the redefined windings, so that the next block starts
// from the buffered model.
void sp_restore_model(const SpRunServices& io) {
  io.restore_tmp();
  model::redraw_pictures();
  model::draw_model();
  grf::Window old;
  model::chk_ndchn_extent(old);
}

void calc_xd_xq(model::SpRotorCommon& sp, const SpRunServices& io, float x, float y) {
  // Clears the whole record, the curve arrays included. curves_sp_rotor therefore has to run after
  // this function, and it also needs the mag_angle_u set below for its rotor turn.
  sp.res = model::SpReactanceResults{};
  if (!sp.sp_winding_keys.empty()) {
    float axis = 0.0f;
    calc::calc_wdg_axis(sp.sp_winding_keys[0], axis);
    sp.res.mag_angle_u = model::sp_reduced_axis(axis);
  }
  const int n = model::sp_model_winding_count(sp);
  const std::vector<std::int32_t> entry = sp.sp_winding_keys;
  std::vector<std::int32_t> saved = entry;
  // Zeros fill the copy up to kSpWindingKeys for the indexing in sp_working_list; entry stays
  // unpadded for the return.
  saved.resize(std::max<std::size_t>(saved.size(), model::kSpWindingKeys), 0);
  const int saved_count = n;
  sp_reactance_detail::Runs runs{sp, io, x, y, sp_working_list(saved, n), n - 2, saved,
                                 sp_turn_radius(sp)};
  sp.sp_winding_count = n - 2;
  const model::SpWorkValues& v = sp.v;
  // A goes before C and B before D, since the later blocks look at ran_a, ran_b and i1_q. A flag
  // starts its block at the value 1 alone.
  if (v.XDS_g == 1) runs.block_a();
  if (v.XQSS_g == 1) runs.block_b();
  if (v.XDS_ug == 1) runs.block_c();
  if (v.XQSS_ug == 1) runs.block_d();
  sp.sp_winding_keys = entry;
  sp.sp_winding_count = saved_count;
}

}  // namespace quelm::calc
