// The readers of "ld_lq_fast", "ld_lq_f_cur" and "psd_psq_fast".
#include "qsl/macros/dq_ident_readers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "calc/ident/fastdrivers/fast_ld_lq.h"
#include "calc/ident/fastdrivers/fast_psid_psiq.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/macros/calc_readers.h"

namespace quelm::qsl {

namespace dq_ident_readers {

constexpr int kLdLqGroup = 11, kLdLqEntry = 3;
constexpr int kLdLqCurGroup = 16, kLdLqCurEntry = 12;
constexpr int kLdLqSlot = 7;
constexpr int kPsdGroup = 11, kPsdEntry = 7;
constexpr int kPsdSlot = 6;
constexpr int kRecordedParams = 15;
constexpr int kMaxSteps = 16;   // current, angle and grid steps
constexpr int kFewMoves = 2;    // move steps of this number or less become 8
constexpr int kDefaultMoves = 8;
constexpr int kPsdMaxit = 99;
constexpr const char* kUnsetPoc = "ABCDE";

std::string dq_i3(int n) {
  if (n > 999 || n < -99) return "***";
  const std::string s = std::to_string(n);
  return std::string(3 - s.size(), ' ') + s;
}

// The move steps passed on: 2 or less become 8 (also in the model), else the rounded value.
int dq_move_steps(model::TplParamRec& rec) {
  const int steps = model::nint(rec.nu_move_steps);
  if (steps > kFewMoves) return steps;
  rec.nu_move_steps = static_cast<float>(kDefaultMoves);
  return kDefaultMoves;
}

// A model without a force-path radius takes the script's (mm).
void dq_take_radius(MachineParam& mp, float radius_mm) {
  if (mp.fc_radius == 0.0f) mp.fc_radius = radius_mm / 1000.0f;
}

// The 15 values of the call into planes 1..15 of its place in the macro table.
void dq_store_params(const CalcCall& c) {
  if (c.group < 1 || c.group > model::kCadGroups || c.entry < 1 || c.entry > model::kCadEntries)
    return;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(c.group, c.entry);
  for (std::size_t k = 0; k < kRecordedParams; ++k) t.value[k][cell] = c.par[k];
}

// The count of a current axis: round(range / step) + 1 for a positive step, else 1; above 16
// the step becomes range / 15 (written back) and the count follows from it.
int dq_grid_count(float max_i, float min_i, float& delta) {
  if (!(delta > 0.0f)) return 1;
  // The driver orders the limits; the count is that of the range's width.
  const float range = std::fabs(max_i - min_i);
  int n = model::nint(range / delta) + 1;
  if (n > kMaxSteps) {
    delta = range / static_cast<float>(kMaxSteps - 1);
    n = delta > 0.0f ? model::nint(range / delta) + 1 : 1;
  }
  return n;
}

// The pole numbers of "ld_lq_f_cur" against a model that has them.
std::string dq_pole_mismatch(const MachineParam& mp, const model::TplParamRec& rec) {
  const int p = model::nint(rec.num_pol_pair), g = model::nint(rec.npols_gen);
  if (mp.num_pol_pair > 0 && p != mp.num_pol_pair)
    return "Inconsistent number of pole pairs. Expected " + dq_i3(mp.num_pol_pair) + " got " +
           dq_i3(p);
  if (mp.npols_gen > 0 && g != mp.npols_gen)
    return "Inconsistent number of poles generated. Expected " + dq_i3(mp.npols_gen) + " got " +
           dq_i3(g);
  return {};
}

float dq_ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace dq_ident_readers

bool read_ld_lq(CalcCall& c, bool excited) {
  using namespace dq_ident_readers;  // NOLINT(google-build-using-namespace)
  c.group = excited ? kLdLqCurGroup : kLdLqGroup;
  c.entry = excited ? kLdLqCurEntry : kLdLqEntry;
  start_calc_call(c);
  // The Ld and Lq of an earlier run are not this call's, also when it is refused or runs
  // nothing.
  calc::clear_ldlq_results();
  c.file = kUnsetPoc;
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;
  auto value = [excited](const char* name, float preset) {
    return excited ? calc_real(name) : calc_soft(name, preset);
  };

  rec.move_action = calc_real("m.move_action");
  const float arm_length = value("m.arm_length", mp.arm_length);
  rec.num_pol_pair = value("m.num_pol_pair", static_cast<float>(mp.num_pol_pair));
  rec.npols_gen = value("m.npols_gen", static_cast<float>(mp.npols_gen));
  const float speed = calc_real("m.speed");
  const float skew_angle = calc_real("m.skew_angle");
  const float skew_steps = calc_real("m.nu_skew_steps");
  rec.current = calc_real("m.current");
  const float par_wdgs = calc_real("m.num_par_wdgs");
  float tenth = 0.0f;  // magnet temperature, or the load excitation current
  if (excited)
    tenth = calc_real("m.load_ex_cur");
  else
    tenth = calc_real("m.magn_temp");
  const float radius = value("m.fc_radius", mp.fc_radius * 1000.0f);
  rec.num_cur_steps = calc_real("m.num_cur_steps");
  rec.nu_beta_steps = calc_real("m.nu_beta_steps");
  rec.beta_max = calc_real("m.beta_max");
  rec.beta_min = calc_real("m.beta_min");
  rec.nu_move_steps = calc_real("m.nu_move_steps");
  multi.range_phi = calc_real("m.range_phi");
  multi.phi_start = calc_real("m.phi_start");
  const int eff_active = calc_int("m.pm_eff_aktiv");
  const std::string poc = read_poc_name();

  // The pole numbers of an excited machine must be those of the model; nothing more is stored.
  if (excited) {
    const std::string mismatch = dq_pole_mismatch(mp, rec);
    if (!mismatch.empty()) {
      c.fail(mismatch);
      return false;
    }
  }

  // The reads published.
  mp.arm_length = arm_length;
  mp.speed = speed;
  mp.skew_angle = skew_angle;
  mp.skew_steps = skew_steps;
  mp.num_par_wdgs = published_par_wdgs(par_wdgs);
  if (excited)
    multi.load_ex_cur = tenth;
  else
    control().ctrl_word_block.set_real(kWordMagnTemp, tenth);
  publish_pm_eff_aktiv(eff_active);

  // Derived values.
  mp.num_pol_pair = model::nint(rec.num_pol_pair);
  mp.npols_gen = model::nint(rec.npols_gen);
  if (model::nint(rec.num_cur_steps) > kMaxSteps) rec.num_cur_steps = kMaxSteps;
  if (model::nint(rec.nu_beta_steps) > kMaxSteps) rec.nu_beta_steps = kMaxSteps;
  mp.nskew = std::abs(model::nint(skew_steps));
  dq_take_radius(mp, radius);
  multi.shape_phase = rec.angl_i_up;
  const int steps = dq_move_steps(rec);
  state().calc.solver->maxit = model::nint(state().calc.fe_contr->num_nonl_it);
  state().calc.solver->permode = model::nint(state().calc.fe_contr->perm_mode);

  c.par[0] = rec.move_action;
  c.par[1] = arm_length <= 1.0f ? 1.0f : arm_length;
  c.par[2] = rec.num_pol_pair;
  c.par[3] = rec.npols_gen;
  c.par[4] = speed;
  c.par[5] = skew_angle;
  c.par[6] = skew_steps;
  c.par[7] = rec.current;
  c.par[8] = par_wdgs;
  c.par[9] = tenth;
  c.par[10] = mp.fc_radius * 1000.0f;
  c.par[11] = rec.num_cur_steps;
  c.par[12] = rec.nu_beta_steps;
  c.par[13] = rec.beta_max;
  c.par[14] = rec.beta_min;
  c.gpar[0] = dq_ratio(360.0f, rec.num_pol_pair);
  c.ipar[0] = steps;

  // A model that is not polar is not identified.
  if (control().coord_system != kCoordPolar) return false;
  // The model's peak current: 0 is a model that no calculation has set it in (taken as 1).
  const bool no_peak = excited && mp.peak_current < 0.0f;
  const std::string_view check =
      calc_checks(true, mp.num_pol_pair, no_peak ? 0.0f : rec.current, steps,
                  state().calc.move_paths->count);
  if (!check.empty()) {
    c.fail(check);
    return false;
  }
  if (!settle_poc_file(c, poc)) return false;
  record_calc(c, kLdLqSlot, excited ? "ld_lq_f_cur" : "ld_lq_fast",
              excited ? kLdLqCurGroup : kLdLqGroup, excited ? kLdLqCurEntry : kLdLqEntry);
  dq_store_params(c);
  return steps > 0 && c.status == 0;
}

bool read_psd_psq(CalcCall& c) {
  using namespace dq_ident_readers;  // NOLINT(google-build-using-namespace)
  c.group = kPsdGroup;
  c.entry = kPsdEntry;
  start_calc_call(c);
  c.file = kUnsetPoc;
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;
  calc::IdentGrid& grid = *state().calc.ident_grid;

  mp.arm_length = calc_soft("m.arm_length", mp.arm_length);
  rec.num_pol_pair = calc_soft("m.num_pol_pair", static_cast<float>(mp.num_pol_pair));
  rec.npols_gen = calc_soft("m.npols_gen", static_cast<float>(mp.npols_gen));
  mp.speed = calc_real("m.speed");
  mp.skew_angle = calc_real("m.skew_angle");
  mp.skew_steps = calc_real("m.nu_skew_steps");
  const float par_wdgs = calc_real("m.num_par_wdgs");
  mp.num_par_wdgs = published_par_wdgs(par_wdgs);
  const float radius = calc_soft("m.fc_radius", mp.fc_radius * 1000.0f);
  // The grid limits and steps: maxiq, miniq, maxid, minid, delta_id, delta_iq.
  std::array<float, 6>& r = grid.psi_ranges;
  r[2] = calc_real("m.maxid");
  r[3] = calc_real("m.minid");
  r[0] = calc_real("m.maxiq");
  r[1] = calc_real("m.miniq");
  r[4] = calc_real("m.delta_id");
  r[5] = calc_real("m.delta_iq");
  rec.nu_move_steps = calc_real("m.nu_move_steps");
  multi.range_phi = calc_real("m.range_phi");
  multi.phi_start = calc_real("m.phi_start");
  const std::string poc = read_poc_name();
  const float load_ex_cur = calc_soft("m.load_ex_cur", 0.0f);

  // Derived values: the grid counts (d points the angle steps, q points the current steps of
  // the identification run), the skew sections, the radius, the move steps.
  mp.num_pol_pair = model::nint(rec.num_pol_pair);
  mp.npols_gen = model::nint(rec.npols_gen);
  multi.num_id_steps = dq_grid_count(r[2], r[3], r[4]);
  multi.id_cur_index = dq_grid_count(r[0], r[1], r[5]);
  mp.nskew = std::abs(model::nint(mp.skew_steps));
  dq_take_radius(mp, radius);
  multi.shape_phase = 0.0f;
  const int steps = dq_move_steps(rec);
  state().calc.solver->maxit = kPsdMaxit;

  c.par[0] = mp.arm_length <= 1.0f ? 1.0f : mp.arm_length;
  c.par[1] = rec.num_pol_pair;
  c.par[2] = rec.npols_gen;
  c.par[3] = mp.speed;
  c.par[4] = mp.skew_angle;
  c.par[5] = mp.skew_steps;
  c.par[6] = par_wdgs;
  c.par[7] = mp.fc_radius * 1000.0f;
  c.par[8] = r[2];
  c.par[9] = r[3];
  c.par[10] = r[0];
  c.par[11] = r[1];
  c.par[12] = r[4];
  c.par[13] = r[5];
  c.par[14] = load_ex_cur;
  c.gpar[0] = dq_ratio(360.0f, rec.npols_gen);
  c.ipar[0] = steps;

  if (control().coord_system != kCoordPolar) return false;
  std::string_view check;
  if (mp.num_pol_pair < 1)
    check = " Number of poles = 0 ";
  else if (mp.npols_gen < 1)
    check = " Number of poles simulated = 0 ";
  else
    check = calc_checks(false, mp.num_pol_pair, 1.0f, steps, state().calc.move_paths->count);
  if (!check.empty()) {
    c.fail(check);
    return false;
  }
  if (!settle_poc_file(c, poc)) return false;
  record_calc(c, kPsdSlot, "psd_psq_fast", kPsdGroup, kPsdEntry);
  dq_store_params(c);
  return steps > 0 && c.status == 0;
}

void lua_ld_lq_fast_input(std::string_view name, int& status, std::string& message,
                          int message_len) {
  CalcCall c{name, status, message, message_len};
  if (!read_ld_lq(c, false)) return;
  // The driver's status and message are the call's.
  calc::fast_ld_lq(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.file, c.message,
                   c.message_len, fast_run_services());
}

void lua_fast_ld_lq_cur(std::string_view name, int& status, std::string& message,
                        int message_len) {
  CalcCall c{name, status, message, message_len};
  if (!read_ld_lq(c, true)) return;
  calc::fast_ld_lq(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.file, c.message,
                   c.message_len, fast_run_services());
}

void lua_psd_psq_fast_input(std::string_view name, int& status, std::string& message,
                            int message_len) {
  CalcCall c{name, status, message, message_len};
  if (!read_psd_psq(c)) return;
  // The driver's status and message are the call's: an identification that failed is not
  // handed to the script as a success.
  calc::fast_psid_psiq(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.file, c.message,
                       c.message_len, fast_run_services());
}

}  // namespace quelm::qsl
