/*
 * Copies the script table `rid_ledro` into four records, checks them together and only then starts
 * the identification. The values n3, current and speed are also stored in the program state while
 * reading, so they stay changed even when the check refuses the run. The check answers with a text
 * alone: an empty one lets the run start, another becomes the message with status 1. The result
 * code of the run is turned into a status and one sentence in the same way, and a result of 0
 * leaves status 0 and a blank message.
 */
#include "qsl/backends/lua_rotor_identification.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/ident/rotor/rotid_ac_step.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/rotor/rotor_identification.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "io/files/dir_file_names.h"
#include "model/db/db_room.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/arc_path_input.h"

namespace quelm::qsl {

namespace lua_rotid {
namespace {

constexpr std::size_t kRidMessageLength = 60;

// The status is dropped because the strict reader raises a script error for an undefined name. A
// soft reader in its place would report the failure only in the status, and the value would pass
// on as 0 unnoticed.
int rid_read_int(const char* name) {
  int value = 0, status = 0;
  qsl_getint(name, value, status);
  return value;
}

float rid_read_float(const char* name) {
  float value = 0.0f;
  int status = 0;
  qsl_getfloat(name, value, status);
  return value;
}

// The reason the values cannot run, empty when they can.
std::string rid_refusal(const calc::RotidRunRec& run, const calc::RotidFreqRec& freq,
                    const calc::RotidMachineRec& machine, const calc::RotidOperatingRec& op) {
  if (run.n_kettenleiter > calc::kRotidMaxPoints) return "rid_ledro.n_kettenleiter above 100";
  // The negated comparison also refuses a NaN at either end, which a plain `end <= start` would
  // let through. Equal ends are refused too.
  if (!(freq.end > freq.start)) return "rid_ledro.freq_end not above rid_ledro.freq_start";
  if (freq.start < 0.0f) return "rid_ledro.freq_start below 0";
  if (op.r_airgap <= 0.0f) return "rid_ledro.r_airgap not given";
  const model::SpRotorCommon* sp = state().model.sp_rotor.get();
  if (sp == nullptr || sp->sp_poles_modelled < 1 ||
      (sp->sp_bar_seeds.empty() && sp->sp_sector_seeds.empty()))
    return "no salient-pole rotor model built in this run";
  // At least 1, because p is a divisor in the next step and the table may hold 0 pole pairs.
  const int p = std::max(machine.pole_pairs, 1);
  // The division by p is done in integers, before the halving: 2 modelled poles, n3 = 15 and p = 4
  // give 30 / 4 = 7, then 3.5, rounded to 4 points. With n3 below 1 there are 20 points per
  // modelled pole, so 5 poles just reach the limit of 100 and 6 are refused.
  const long points =
      run.n3 >= 1 ? std::lround(0.5 * static_cast<double>((machine.poles_model * run.n3) / p))
                  : 20L * machine.poles_model;
  if (points > calc::kRotidMaxPoints) return "rid_ledro.n3: more than 100 conductor points";
  // Key 0 stands for no field winding and skips the search; another key has to be among the
  // winding keys of the model.
  if (machine.field_key != 0) {
    std::vector<std::int32_t> keys;
    calc::all_wdg_keys(keys);
    if (std::find(keys.begin(), keys.end(), machine.field_key) == keys.end())
      return "rid_ledro.key_field_wdg is no winding";
  }
  return {};
}

}  // namespace
}  // namespace lua_rotid

void lua_rotor_identification(int& status, std::string& message) {
  using namespace lua_rotid;
  status = 0;
  message.assign(kRidMessageLength, ' ');
  calc::RotidRunRec run;
  calc::RotidFreqRec freq;
  calc::RotidMachineRec machine;
  calc::RotidOperatingRec op;
  run.n_kettenleiter = rid_read_int("rid_ledro.n_kettenleiter");
  run.n_freq = rid_read_int("rid_ledro.n_freq");
  run.type_scaling = rid_read_int("rid_ledro.type_scaling");
  run.n3 = rid_read_int("rid_ledro.n3");
  model::SpRotorCommon* sp = state().model.sp_rotor.get();
  // A missing rotor record is passed over here and refused later by `rid_refusal`, after the
  // remaining fields have been read and stored.
  if (sp != nullptr) sp->n3 = run.n3;
  freq.start = rid_read_float("rid_ledro.freq_start");
  freq.end = rid_read_float("rid_ledro.freq_end");
  machine.rho_steps = rid_read_int("rid_ledro.rhoSteps");
  machine.pole_pairs = rid_read_int("rid_ledro.n_polePairs");
  machine.slots = rid_read_int("rid_ledro.n_slots");
  machine.field_key = rid_read_int("rid_ledro.key_field_wdg");
  machine.turns_per_coil = rid_read_int("rid_ledro.n_turnsPerCoil");
  machine.par_wdgs = rid_read_int("rid_ledro.n_parWdg");
  op.current = rid_read_float("rid_ledro.current");
  if (state().model.tpl_params) state().model.tpl_params->current = op.current;
  op.beta = rid_read_float("rid_ledro.beta_I_Up");
  op.r_airgap = rid_read_float("rid_ledro.r_airgap");
  op.l_sigma = rid_read_float("rid_ledro.Lsigma_endCoil");
  op.length = rid_read_float("rid_ledro.length_armature");
  op.speed = rid_read_float("rid_ledro.speed");
  state().base.machine->speed = op.speed;
  // The pole count comes from the rotor model, not from the script table, so it follows the rotor
  // last built.
  machine.poles_model = sp != nullptr ? sp->sp_poles_modelled : 0;

  if (const std::string why = rid_refusal(run, freq, machine, op); !why.empty()) {
    status = 1;
    message = why;
    return;
  }
  // At the screen, a model without the air-gap radius asks for the middle of the air gap.
  const int result = calc::rotor_identifikation(run, freq, machine, op, [](float& radius) {
    // The radius goes back through the reference as the distance of the picked point from the
    // origin: x = 0.03 and y = 0.04 give 0.05. A cancelled input returns false and leaves the
    // radius untouched.
    calc::PathSpec path;
    int cancel = 0;
    ui::input_arc_path(path, cancel, blank_pad("Please select the middle of the air gap", 80));
    if (cancel != 0) return false;
    radius = std::hypot(path.x1, path.y1);
    return true;
  });
  // The codes with a text of their own are tested before the plain non-zero test at the end; one
  // placed after it would get the general Ld/Lq message.
  if (result == model::kStatusModelLimit || result == calc::kRotidRingNotBuilt) {
    status = 1;
    // The air-gap ring of an order was not laid: its refusal (the table named when it found no
    // room, with the count of the model put back).
    message = calc::rotid().ring_refusal;
  } else if (result == calc::kRotidStatorNotSolved) {
    status = 1;
    message = "the field solution of the stator iron failed: no frequency run, see the messages";
  } else if (result == calc::kRotidLdLqStandardData) {
    status = 1;
    message = "the standard data file " + io::file_name_curdir("SDA") +
              " was refused, see the messages";
  } else if (result == calc::kRotidLdLqFastBuffer) {
    status = 1;
    message = "the fast work buffer was not saved or not put back, see the messages";
  } else if (result != 0) {
    status = 1;
    message = "the Ld/Lq step ended early, see the messages";
  }
}

}  // namespace quelm::qsl
