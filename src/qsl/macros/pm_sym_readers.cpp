// The readers of "pm_sym_fast" and "pm_sym_f_cur": the frame of the calculation readers with
// the variables of the PM synchronous motor simulation.
#include "qsl/macros/pm_sym_readers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/multi_results.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_line.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace pm_sym_readers {

// Turns the script variables of two motor simulations into the argument arrays of
// `fast_pm_syn_motor` and starts that driver. Both variants share read_call, steered by one flag:
// read_values collects the script's values, publish writes them to the shared records and fills
// par, gpar and ipar, and the checks then decide whether the run may start. Values travel partly
// in PmSymValues and partly in the shared machine, template and control records, so publish relies
// on read_values having run just before it. run_pm_sym comes last, after a reader has returned
// true.
constexpr int kHistorySlot = 13;
constexpr int kFastGroup = 11, kFastEntry = 2;
constexpr int kCurGroup = 16, kCurEntry = 13;
constexpr int kFewSteps = 2;  // "pm_sym_fast": move steps of this magnitude or less become 8
constexpr int kDefaultSteps = 8;

// Right-aligns a number in three columns for the mismatch messages: 4 becomes two blanks and "4",
// -12 becomes "-12". Anything wider gives "***"; without that early return, 3 - s.size() would
// wrap round to a huge unsigned count.
std::string i3(int n) {
  if (n > 999 || n < -99) return "***";
  std::string s = std::to_string(n);
  return std::string(3 - s.size(), ' ') + s;
}

// What the two readers share of their reads, in reading order.
struct PmSymValues {
  // Must be set before read_values, which picks its variables by it. Members read for one variant
  // only keep their 0 in the other.
  bool fast = true;
  float arm_length = 0, skew_steps = 0, eval_force = 0, par_wdgs = 0;
  float magn_temp = 0, nloa_ex_cur = 0, load_ex_cur = 0;
  float radius = 0, radius2 = 0;  // mm, or the line of a linear move
  float fe_loss = 0, wdg_key = 0;
  int noload = 1, move_mode = 0;
  std::string poc_name;
};

// The flux observation points: m.flx_x, and m.flx_y only when m.flx_x is defined; two
// points an observation. More than the arrays hold, or x without y, is refused.
std::string_view read_flux_points(PmSymCall& c) {
  std::vector<float> x, y;
  int nx = 0, status = 0;
  qsl_getfloatarray_soft("m.flx_x", x, nx, status);
  // No m.flx_x means no observation points, which is no error: pairs keeps its initial 0.
  if (status != 0) return {};
  if (nx > calc::kMaxFluxObsValues) return " m.flx_x holds more than 50 values ";
  int ny = 0;
  status = 0;
  qsl_getfloatarray_soft("m.flx_y", y, ny, status);
  if (status != 0) return " m.flx_x is given without m.flx_y ";
  if (ny > calc::kMaxFluxObsValues) return " m.flx_y holds more than 50 values ";
  // The targets are fixed arrays of kMaxFluxObsValues, so both counts have to be checked before
  // these copies.
  std::copy_n(x.begin(), nx, c.x.begin());
  std::copy_n(y.begin(), ny, c.y.begin());
  // The shorter list decides and an odd point left over is not counted: 5 x values with 4 y values
  // give 2 pairs.
  c.pairs = std::min(nx, ny) / 2;
  return {};
}

// Steps 2 to 4 of the frame as these readers run them.
std::string_view read_values(PmSymCall& pc, PmSymValues& v) {
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  const bool fast = v.fast;

  // Motion block.
  rec.move_action = calc_real("m.move_action");
  // Exactly 0 selects rotation, any other value a linear move. This is the kind of motion, not the
  // coordinate system; publish tests the two separately.
  const bool rotation = rec.move_action == 0.0f;
  // The fast variant falls back on the model's own length and leaves the machine record alone
  // until publish. The other variant requires the variable and stores it at once.
  if (fast)
    v.arm_length = calc_soft("m.arm_length", mp.arm_length);
  else
    mp.arm_length = v.arm_length = calc_real("m.arm_length");
  rec.num_pol_pair = fast ? calc_soft("m.num_pol_pair", static_cast<float>(mp.num_pol_pair))
                          : calc_real("m.num_pol_pair");
  if (!rotation) {
    // A linear move is described by a pole width, a linear speed and a linear skew. Speed and skew
    // share the machine fields of the rotating case, and publish later takes them from there.
    rec.two_pole_wi = calc_real("m.two_pole_wi");
    mp.speed = calc_real("m.speed_linear");
    mp.skew_angle = calc_real("m.skew_linear");
  } else {
    rec.npols_gen = fast ? calc_soft("m.npols_gen", static_cast<float>(mp.npols_gen))
                         : calc_real("m.npols_gen");
    mp.speed = calc_real("m.speed");
    mp.skew_angle = calc_real("m.skew_angle");
  }
  v.skew_steps = calc_real("m.nu_skew_steps");
  v.eval_force = calc_real("m.eval_force");

  // Current block.
  rec.current = calc_real("m.current");
  rec.angl_i_up = calc_real("m.angl_i_up");
  v.par_wdgs = calc_real("m.num_par_wdgs");
  if (fast) {
    v.magn_temp = calc_real("m.magn_temp");
    // The magnet temperature also goes into the control words, besides its place in par.
    control().ctrl_word_block.set_real(kWordMagnTemp, v.magn_temp);
  } else {
    v.nloa_ex_cur = calc_real("m.nloa_ex_cur");
    v.load_ex_cur = calc_real("m.load_ex_cur");
  }
  if (!rotation) {
    v.radius = calc_real("m.line");
  } else if (fast) {
    // The model keeps the radius in metres and the script gives millimetres, so the default is
    // scaled up first: 0.05 m is offered as 50. A missing second radius counts as 0.
    v.radius = calc_soft("m.fc_radius", mp.fc_radius * 1000.0f);
    v.radius2 = calc_soft("m.fc_radius2", 0.0f);
  } else {
    v.radius = calc_real("m.fc_radius");
  }
  if (fast) {
    rec.optim_i_up = calc_real("m.optim_i_up");
  } else {
    v.wdg_key = calc_real("m.wdgkeyex");
  }
  v.fe_loss = calc_real("m.calc_fe_loss");
  rec.nu_move_steps = calc_real("m.nu_move_steps");
  read_move_range(control().coord_system == kCoordPolar);
  // The switch stays with the model: the simulation writes its re-magnetisation loss files
  // by it, and the model script export writes it back.
  publish_pm_eff_aktiv(calc_int("m.pm_eff_aktiv"));
  if (fast) {
    int noload = 1, status = 0;
    qsl_getint_soft("m.calc_noload", noload, status);
    v.noload = noload;
    // This variant reads no excitation currents, so a load current left in the shared record by an
    // earlier run is cleared.
    state().calc.multi_ctrl->load_ex_cur = 0.0f;
  }
  // The device of the pages' hardcopies in a batch run, for both variants.
  read_hardcopy_type();

  // Move path and force areas.
  calc::FcPathPoints& path = *state().calc.fc_path;
  if (!rotation) {
    path.control = model::nint(calc_real("m.fc_mult_move_type"));
    // Kept for publish, which treats path mode 1 apart when it chooses the radius for the driver.
    v.move_mode = path.control;
    if (path.control != 0) {
      const std::string_view refusal = read_move_path_points();
      if (!refusal.empty()) return refusal;
    } else {
      // Without a path of points, m.fc_radius1 replaces the value read from m.line above. With
      // one, the m.line value stays.
      v.radius = calc_real("m.fc_radius1");
    }
  }
  // At most three areas are read, whatever the stored count; a count of 0 or less skips the reads.
  const int areas = std::clamp(state().calc.move_paths->count, 0, 3);
  if (areas > 0) {
    const std::string_view refusal = read_force_areas(areas, areas, ForceAreaForm{});
    if (!refusal.empty()) return refusal;
  }
  if (fast) {
    const std::string_view refusal = read_flux_points(pc);
    if (!refusal.empty()) return refusal;
  }
  v.poc_name = read_poc_name();
  return {};
}

// The pole numbers of "pm_sym_f_cur" against those of a polar model, before anything is
// published.
std::string pole_mismatch() {
  if (control().coord_system != kCoordPolar) return {};
  const MachineParam& mp = *state().base.machine;
  const model::TplParamRec& rec = *state().model.tpl_params;
  const int p = model::nint(rec.num_pol_pair);
  const int g = model::nint(rec.npols_gen);
  // A model value of 0 or less means there is nothing to compare with, so the script's number
  // passes. With 4 pole pairs in the model and 3 in the script, the text ends in "Expected   4 got
  // 3".
  if (mp.num_pol_pair > 0 && p != mp.num_pol_pair)
    return "Inconsistent number of pole pairs. Expected " + i3(mp.num_pol_pair) + " got " + i3(p);
  if (mp.npols_gen > 0 && g != mp.npols_gen)
    return "Inconsistent number of poles generated. Expected " + i3(mp.npols_gen) + " got " +
           i3(g);
  return {};
}

// Step 5: the driver's record and the model's values.
int publish(PmSymCall& pc, const PmSymValues& v) {
  CalcCall& c = pc.call;
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;
  const int coord = control().coord_system;
  const bool polar = coord == kCoordPolar;
  const bool rotation = rec.move_action == 0.0f;

  // The other variant has already stored its length in read_values.
  if (v.fast) mp.arm_length = v.arm_length;
  calc::set_run_speed(mp.speed, rotation);
  const int p = model::nint(rec.num_pol_pair);
  mp.num_pol_pair = p;
  if (!v.fast || polar) mp.npols_gen = model::nint(rec.npols_gen);
  mp.skew_steps = v.skew_steps;
  // The count drops the sign while mp.skew_steps and par[6] keep it: -3 gives nskew 3.
  mp.nskew = std::abs(model::nint(v.skew_steps));
  // A radius given in the script wins over the model's.
  if (mp.fc_radius == 0.0f || v.radius != 0.0f) mp.fc_radius = v.radius / 1000.0f;
  const float radius_mm =
      !rotation && v.move_mode == 1 ? 1.0f : mp.fc_radius * 1000.0f;
  if (v.fast) {
    mp.fc_radius2 = v.radius2 / 1000.0f;
    // A second radius equal to the first adds no new one and is cleared to 0. The test is exact,
    // which works for equal script values because both are divided by 1000 in the same way.
    if (mp.fc_radius2 == mp.fc_radius) mp.fc_radius2 = 0.0f;
  }
  multi.beta_angle = rec.angl_i_up;
  if (!v.fast) {
    multi.eval_force = v.eval_force > 0.0f ? 1 : 0;
    mp.pm_drive_word = 1;
  }
  // Only the flag is set from the loss value, and a negative value sets it too. The value itself
  // reaches the driver in the fast variant alone, as par[14].
  state().model.fe_loss->loss_flag = std::abs(v.fe_loss) > 0.0f ? 1 : 0;
  mp.peak_current = 1.0f;
  mp.num_par_wdgs = published_par_wdgs(v.par_wdgs);
  int steps = model::nint(rec.nu_move_steps);
  // The sign does not matter here: -2, 0 and 1 all become 8, while 3 and -3 stay. The template
  // record is changed along with the local count so that both tell the same number.
  if (v.fast && std::abs(steps) <= kFewSteps) {
    steps = kDefaultSteps;
    rec.nu_move_steps = static_cast<float>(kDefaultSteps);
  }
  state().calc.solver->maxit = model::nint(state().calc.fe_contr->num_nonl_it);
  state().calc.solver->permode = model::nint(state().calc.fe_contr->perm_mode);

  c.par[0] = polar ? 0.0f : 1.0f;
  // The driver gets a length of at least 1, so 0.3 is passed as 1, while the machine record keeps
  // the 0.3.
  c.par[1] = v.arm_length <= 1.0f ? 1.0f : v.arm_length;
  c.par[2] = rec.num_pol_pair;
  // Slot 3 changes its meaning with the coordinate system: a number of poles in a polar model, a
  // pole width otherwise.
  c.par[3] = polar ? rec.npols_gen : rec.two_pole_wi;
  c.par[4] = mp.speed;
  c.par[5] = mp.skew_angle;
  c.par[6] = v.skew_steps;
  c.par[7] = v.eval_force;
  c.par[8] = rec.current;
  c.par[9] = rec.angl_i_up;
  c.par[10] = v.par_wdgs;
  // From index 11 on the two variants lay out par differently. The radius, for example, is par[12]
  // here and par[13] in the other branch, so an index must not be carried over from one to the
  // other.
  if (v.fast) {
    c.par[11] = v.magn_temp;
    c.par[12] = radius_mm;
    c.par[13] = rec.optim_i_up;
    c.par[14] = v.fe_loss;
    c.par[15] = mp.fc_radius2 * 1000.0f;
  } else {
    c.par[11] = v.nloa_ex_cur;
    c.par[12] = v.load_ex_cur;
    c.par[13] = radius_mm;
    c.par[14] = v.wdg_key;
  }
  c.gpar[0] = !v.fast && !polar ? rec.two_pole_wi : multi.range_phi;
  c.gpar[1] = multi.phi_start;
  c.gpar[2] = mp.speed;
  c.ipar[0] = steps;
  c.ipar[1] = 0;
  // The script can choose the no-load run only in the fast variant; the other one passes 1 every
  // time.
  c.ipar[2] = v.fast ? v.noload : 1;
  return steps;
}

bool read_call(PmSymCall& pc, bool fast) {
  CalcCall& c = pc.call;
  start_calc_call(c);
  // A place already set by start_calc_call is kept; only group 0 takes the variant's own pair,
  // 11/2 or 16/13.
  if (c.group == 0) {
    c.group = fast ? kFastGroup : kCurGroup;
    c.entry = fast ? kFastEntry : kCurEntry;
  }
  PmSymValues v;
  v.fast = fast;
  const std::string_view refusal = read_values(pc, v);
  if (!refusal.empty()) {
    c.fail(refusal);
    return false;
  }
  if (!fast) {
    const std::string mismatch = pole_mismatch();
    if (!mismatch.empty()) {
      c.fail(mismatch);
      return false;
    }
  }
  // The checks below need the step count as publish settled it, with small fast counts already
  // raised to 8. A refusal from here on therefore comes after the shared records have been
  // written.
  const int steps = publish(pc, v);
  const model::TplParamRec& rec = *state().model.tpl_params;
  const int p = model::nint(rec.num_pol_pair);
  // The fast variant passes 1 in place of the current and the magnitude of the step count, so a
  // current of 0 or a negative count does not show up in these checks. The other variant passes
  // both as they are.
  const std::string_view check =
      calc_checks(true, p, fast ? 1.0f : rec.current, fast ? std::abs(steps) : steps,
                  state().calc.move_paths->count);
  if (!check.empty()) {
    c.fail(check);
    return false;
  }
  return settle_poc_file(c, v.poc_name);
}

}  // namespace pm_sym_readers

bool read_pm_sym_fast(PmSymCall& c) { return pm_sym_readers::read_call(c, true); }
bool read_pm_sym_f_cur(PmSymCall& c) { return pm_sym_readers::read_call(c, false); }

void run_pm_sym(PmSymCall& pc, std::string_view history_name) {
  using namespace pm_sym_readers;  // NOLINT(google-build-using-namespace)
  CalcCall& c = pc.call;
  // The variant is told from the name alone, so callers must pass exactly "pm_sym_fast" for the
  // fast one; any other text takes the group and entry of the other variant.
  const bool fast = history_name == "pm_sym_fast";
  control().model_part_idx = kHistorySlot;
  model::CadParamHistory& history = *state().model.cad_history;
  history.slot(5).group = 0;
  model::CadParamHistory::Slot& slot = history.slot(kHistorySlot);
  slot.name = history_name;
  slot.group = fast ? kFastGroup : kCurGroup;
  slot.entry = fast ? kFastEntry : kCurEntry;
  control().batch_mode = 1;
  // The call's place indexes the parameter table directly, so a group or entry outside the table
  // skips the record but not the run.
  if (c.group >= 1 && c.group <= model::kCadGroups && c.entry >= 1 &&
      c.entry <= model::kCadEntries) {
    model::CadParamTable& t = *state().model.cad_params;
    const std::size_t cell = model::CadParamTable::cell(c.group, c.entry);
    for (std::size_t i = 0; i < 3; ++i) t.ivalue[i][cell] = c.ipar[i];
    t.gvalue[2][cell] = c.gpar[2];
  }
  calc::fast_pm_syn_motor(c.par, c.gpar, c.ipar, pc.pairs, pc.x, pc.y, c.group, c.entry,
                          c.status, c.file, c.message, c.message_len, fast_run_services());
  // The driver may have moved the run to another history slot.
  const int k = control().model_part_idx;
  // The index is read back from the control state after the driver, so it is checked against the
  // number of slots before use.
  if (k >= 1 && k <= model::kHistorySlots) {
    history.slot(k).name = history_name;
    history.slot(k).group = 1;
  }
  io::FileUnits& units = *state().io.file_units;
  if (units.result_unit > 0) io::file_close_keep(units.result_unit);
}

void lua_pm_sym_fast_input(std::string_view name, int& status, std::string& message,
                           int message_len) {
  // The call holds references to status and message, so a refusal reaches the script through them
  // and the run is skipped.
  PmSymCall c{name, status, message, message_len};
  if (read_pm_sym_fast(c)) run_pm_sym(c, "pm_sym_fast");
}

void lua_fast_pm_syn_calc_cur(std::string_view name, int& status, std::string& message,
                              int message_len) {
  PmSymCall c{name, status, message, message_len};
  if (read_pm_sym_f_cur(c)) run_pm_sym(c, "pm_sym_f_cur");
}

}  // namespace quelm::qsl
