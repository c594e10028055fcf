// The steps of one `run_models` call and its table of calculations.
#include "qsl/macros/run_models.h"

#include <array>
#include <cmath>

#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/macros/motor_sim_readers.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/macros/run_post_helpers.h"
#include "ui/templates/cad_param_fetch.h"

namespace quelm::qsl {

namespace run_models_steps {

using Name = FixedText<15>;
// Each wrapper below passes this one length on, so the readers pad or cut their texts to the same
// width; sp_rotor alone doubles it.
constexpr int kMessageLength = kRunModelsMessageLength;

// The wrappers from here to shortcircuit unpack a RunCall into the argument list their reader
// wants, which gives them the single signature that kTable can point to. Only rotate_angle passes
// on the macro place (group and entry).
void mult_cal_fast(RunCall& c) {
  lua_mult_cal_fast_input(c.name, c.status, c.message, kMessageLength);
}
void mult_cal_f_cur(RunCall& c) {
  lua_fast_multi_cur(c.name, c.status, c.message, kMessageLength);
}
void cogg_calc(RunCall& c) { lua_cogg_calc_input(c.name, c.status, c.message, kMessageLength); }
void torq_calc(RunCall& c) { lua_torq_calc_input(c.name, c.status, c.message, kMessageLength); }
void pm_sym_loss(RunCall& c) {
  lua_pm_sym_loss_input(c.name, c.status, c.message, kMessageLength);
}
void pm_sym_fast(RunCall& c) {
  lua_pm_sym_fast_input(c.name, c.status, c.message, kMessageLength);
}
void pm_sym_f_cur(RunCall& c) {
  lua_fast_pm_syn_calc_cur(c.name, c.status, c.message, kMessageLength);
}
void ld_lq_fast(RunCall& c) { lua_ld_lq_fast_input(c.name, c.status, c.message, kMessageLength); }
void ld_lq_f_cur(RunCall& c) { lua_fast_ld_lq_cur(c.name, c.status, c.message, kMessageLength); }
void psd_psq_fast(RunCall& c) {
  lua_psd_psq_fast_input(c.name, c.status, c.message, kMessageLength);
}
// The salient-pole run names its end with texts longer than the other readers'.
void sp_rotor(RunCall& c) { lua_sp_rotor_input(c.status, c.message, 2 * kMessageLength); }
void calc_field_s(RunCall& c) { lua_calc_field_s(c.status, c.message, kMessageLength); }
void rotate_angle(RunCall& c) {
  lua_rotate_angle_input(c.group, c.entry, c.status, c.message, kMessageLength);
}
// Touches neither status nor message, so the command ends with the status 0 and the blank text
// that lua_run_models set up before the dispatch.
void reset_angle(RunCall&) { lua_reset_angle(); }
void asyn_motor(RunCall& c) { lua_asyn_motor_input(c.status, c.message, kMessageLength); }
void pm_motor_sim(RunCall& c) { lua_pm_motor_sim_input(c.status, c.message, kMessageLength); }
void uni_motor_sim(RunCall& c) { lua_uni_motor_sim_input(c.status, c.message, kMessageLength); }
void com_motor_sim(RunCall& c) { lua_com_motor_sim_input(c.status, c.message, kMessageLength); }
void shortcircuit(RunCall& c) {
  lua_shortcircuit_input(c.name, c.status, c.message, kMessageLength);
}

// The keys are compared as written, hyphens and capitals included. Keep the array size in step
// with the rows: a size too large compiles and leaves entries with an empty name and a null run at
// the end.
constexpr std::array<RunModelsEntry, 19> kTable = {{
    {"mult_cal_fast", mult_cal_fast},
    {"mult_cal_f_cur", mult_cal_f_cur},
    {"cogg_calc", cogg_calc},
    {"torq_calc", torq_calc},
    {"pm_sym_loss", pm_sym_loss},
    {"pm_sym_fast", pm_sym_fast},
    {"pm_sym_f_cur", pm_sym_f_cur},
    {"ld_lq_fast", ld_lq_fast},
    {"ld_lq_f_cur", ld_lq_f_cur},
    {"psd_psq_fast", psd_psq_fast},
    {"SP_ROTOR", sp_rotor},
    {"calc_field_s", calc_field_s},
    {"shortcircuit", shortcircuit},
    {"asyn_motor", asyn_motor},
    {"rotate_angle", rotate_angle},
    {"reset_angle", reset_angle},
    {"com-motor_sim", com_motor_sim},
    {"pm-motor_sim", pm_motor_sim},
    {"uni-motor_sim", uni_motor_sim},
}};

// Scans in table order and the first match wins. The pointer leads into the constant table, so it
// stays valid after the call; nullptr means that no row has the name.
const RunModelsEntry* find_entry(const Name& name) {
  for (const RunModelsEntry& e : kTable)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace run_models_steps

std::span<const RunModelsEntry> run_models_table() { return run_models_steps::kTable; }

void lua_run_models(std::string_view name_arg, int& status, int& result, std::string& message) {
  using namespace run_models_steps;  // NOLINT(google-build-using-namespace)
  const Name name(name_arg);
  // Zeroed ahead of the early returns, so a refused name gives 0. The pass counter max_nlit is
  // cleared too, so that the value read at the end belongs to this run.
  result = 0;
  calc::NonlinState& ns = *state().calc.nonlin;
  ns.max_nlit = 0;
  calc::FeContrData& fe = *state().calc.fe_contr;
  // These three control values are taken before establish_fe_contr_data and written back after it,
  // so the run works with the caller's settings whatever that call puts there. The iteration count
  // loses its fraction on the way: 12.7 goes back as 12.
  const float iterations = std::trunc(fe.num_nonl_it);
  const float allow_demagn = fe.allow_demagn;
  const float error_perm = fe.error_perm;

  // Has to come before anything that may change the machine values, since rest_basic_modpar
  // returns to exactly what is copied here.
  save_basic_modpar();
  model::init_cad_param();
  BatchModeScope batch;
  ui::establish_fe_contr_data();

  status = 0;
  fe.error_perm = error_perm;
  fe.allow_demagn = allow_demagn;
  // The solver takes the permitted error as a fraction of one: an error_perm of 0.5 becomes 0.005.
  state().calc.solver->maxcop = error_perm / 100.0f;
  fe.num_nonl_it = iterations;

  int group = 0, entry = 0;
  // connect_models skips the macro name check, finds no row in kTable and so ends with the "not
  // found" text below. For other names a failed check hands its own status and message to the
  // caller.
  if (!(name == "connect_models")) {
    model::find_cad_param_name(name.view(), group, entry, status, message, kMessageLength);
    if (status != 0) {
      rest_basic_modpar();
      return;
    }
  }
  // Clears what the name check may have written, so a run that reports nothing leaves blanks at
  // the full length.
  message = blank_pad("", kMessageLength);
  const RunModelsEntry* e = find_entry(name);
  if (e == nullptr) {
    // No calculation ran: the machine values are as they were.
    status = 1;
    message = blank_pad(" Name not found or not correct ", kMessageLength);
    return;
  }
  if (e->run == nullptr) {
    status = 1;
    message = blank_pad(std::string(name.text()) + " is not available in this version",
                        kMessageLength);
  } else {
    // The call holds references to the caller's status and message and to the local group and
    // entry, so what a reader writes arrives directly.
    RunCall call{name.view(), group, entry, status, message};
    e->run(call);
  }
  // The salient-pole run builds the model it leaves: its pole pairs and slot count stay the
  // model's (its file holds them), not the values from before the command.
  const MachineParam& m = *state().base.machine;
  // Both numbers are copied by value before the restore, because m refers to the live record that
  // the restore overwrites. With 4 pole pairs before the command and 2 in the built model, the
  // restore puts 4 back and the lines after it set 2 again. A failed run keeps the old values.
  const bool keeps_model = name == "SP_ROTOR" && status == 0;
  const int pole_pairs = m.num_pol_pair, slots = m.tot_num_slot;
  rest_basic_modpar();
  if (keeps_model) {
    state().base.machine->num_pol_pair = pole_pairs;
    state().base.machine->tot_num_slot = slots;
  }
  // Also filled when the run ended with a non-zero status, so a caller has to look at status
  // first.
  result = ns.max_nlit;
}

// Uses the same 15-character cut and the same search as the command, but not the macro name check:
// a name that gives true here can still be refused by lua_run_models.
bool run_models_runs(std::string_view name) {
  const run_models_steps::Name n(name);
  const RunModelsEntry* e = run_models_steps::find_entry(n);
  return e != nullptr && e->run != nullptr;
}

}  // namespace quelm::qsl
