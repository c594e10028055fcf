// "shortcircuit": the transient short circuit of a PM motor from the 18 lumped values of the
// script table m; with demagnetisation allowed the current-shape file m.pocfilename is looked
// up (a missing one written). The calculation is recorded in history slot 13.
#include <array>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/templates/cad_param_table.h"
#include "qsl/backends/pm_sc_motor.h"
#include "qsl/macros/calc_reader_frame.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace shortcircuit_reader {

constexpr std::array<const char*, 18> kNames = {
    "m.re_winding",   "m.l_daxis",    "m.l_qaxis",   "m.l_endwindg",  "m.l_external",
    "m.magn_flux",    "m.arm_length", "m.current",   "m.angl_i_up",   "m.speed",
    "m.num_pol_pair", "m.typ",        "m.initial",   "m.simultime",   "m.fc_radius",
    "m.num_par_wdgs", "m.allow_demagn", "m.sim_demagn"};
constexpr int kGroup = 16, kEntry = 10;
constexpr int kHistorySlot = 13;
constexpr int kMaxIt = 300;
constexpr std::size_t kNameLength = 1023;
constexpr std::size_t kAllowDemagn = 16;  // par(17)

}  // namespace shortcircuit_reader

void lua_shortcircuit_input(std::string_view name, int& status, std::string& message,
                            int message_len) {
  using namespace shortcircuit_reader;  // NOLINT(google-build-using-namespace)
  CalcCall c{name, status, message, message_len};
  c.group = kGroup;
  c.entry = kEntry;
  start_calc_call(c);
  // The current-shape file: none is needed unless the field run may demagnetise.
  c.file = "ABCDE";
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    int st = 0;
    qsl_getfloat(kNames[i], c.par[i], st);
  }
  calc::SolverControl& sc = *state().calc.solver;
  sc.maxit = kMaxIt;
  sc.permode = 0;
  if (c.par[kAllowDemagn] > 0.0f) {
    std::string poc;
    int st = 0;
    qsl_getstring("m.pocfilename", poc, st, kNameLength);
    if (!settle_poc_file(c, trimmed(poc))) return;
  }
  sc.permode = static_cast<int>(std::lround(state().calc.fe_contr->perm_mode));

  control().model_part_idx = kHistorySlot;
  model::CadParamHistory::Slot& slot = state().model.cad_history->slot(kHistorySlot);
  slot.name = "shortcircuit";
  slot.group = kGroup;
  slot.entry = kEntry;

  // The message of a written current-shape file stays unless the run has its own.
  std::string run_message;
  pm_sc_motor(c.group, c.entry, c.par, c.file, status, run_message, message_len);
  if (!trimmed(run_message).empty()) c.say(trimmed(run_message));
}

}  // namespace quelm::qsl
