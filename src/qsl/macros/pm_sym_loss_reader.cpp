// The reader of "pm_sym_loss": the losses and efficiency of a permanent-magnet synchronous
// machine at the operating points of an operating-point file. It reads the motion and machine
// values the loss run needs (no move path, no force areas), the current-waveform file and the
// operating-point file m.ntibfilename, records the run in history slot 10 and runs
// `fast_multi_loss`.
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_line.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/macros/calc_reader_frame.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_file_finders.h"

namespace quelm::qsl {

namespace pm_sym_loss_reader {

constexpr int kHistorySlot = 10;
constexpr int kGroup = 11, kEntry = 8;
constexpr std::size_t kNameLength = 1023;
constexpr int kMaxMoveSteps = 800;
constexpr float kNoRadius = 1e-8f;  // m

void read_and_run(CalcCall& c) {
  start_calc_call(c);
  if (c.group == 0) {
    c.group = kGroup;
    c.entry = kEntry;
  }
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;
  const int coord = control().coord_system;
  const bool polar = coord == kCoordPolar;
  mp.skew_angle = 0.0f;

  rec.move_action = calc_real("m.move_action");
  const float arm_length = calc_soft("m.arm_length", mp.arm_length);
  rec.num_pol_pair = calc_soft("m.num_pol_pair", static_cast<float>(mp.num_pol_pair));
  rec.npols_gen = calc_soft("m.npols_gen", static_cast<float>(mp.npols_gen));
  mp.speed = calc_real(polar ? "m.speed" : "m.speed_linear");
  rec.current = calc_real("m.current");
  const float par_wdgs = calc_real("m.num_par_wdgs");
  const float radius = calc_soft("m.fc_radius", mp.fc_radius * 1000.0f);
  const float magn_temp = calc_real("m.magn_temp");
  const float winding_temp = calc_real("m.winding_temp");
  // Skew only when the script asks for it.
  mp.skew_angle = calc_soft("m.skew_angle", 0.0f);
  mp.skew_steps = 0.0f;
  mp.skew_steps = calc_soft("m.nu_skew_steps", 0.0f);
  rec.nu_move_steps = calc_real("m.nu_move_steps");
  // The losses over the positions are the run's purpose: only m.pos_loss_switch = 0 leaves them
  // out (the mean torque of the points alone).
  multi.pos_loss_switch = calc_soft("m.pos_loss_switch", 1.0f) != 0.0f ? 1 : 0;
  read_move_range(polar);
  const std::string poc_name = read_poc_name();

  // Publish.
  c.par[0] = polar ? 0.0f : (coord == kCoordCartesian || coord == kCoordRz) ? 1.0f
                                                                           : rec.move_action;
  c.par[1] = arm_length <= 1.0f ? 1.0f : arm_length;
  mp.arm_length = arm_length;
  const int p = model::nint(rec.num_pol_pair);
  const int poles = model::nint(rec.npols_gen);
  mp.num_pol_pair = p;
  mp.npols_gen = poles;
  c.par[2] = static_cast<float>(p);
  c.par[3] = static_cast<float>(poles);
  c.par[4] = mp.speed;
  c.par[5] = rec.current;
  // One parallel winding is passed as 0; the machine record keeps at least one (the model file
  // refuses 0 and the currents are scaled by it).
  c.par[6] = par_wdgs <= 1.0f ? 0.0f : par_wdgs;
  mp.num_par_wdgs = published_par_wdgs(par_wdgs);
  if (mp.fc_radius == 0.0f) mp.fc_radius = radius / 1000.0f;
  c.par[7] = mp.fc_radius * 1000.0f;
  c.par[8] = magn_temp;
  c.par[9] = winding_temp;
  c.par[10] = mp.skew_angle;
  c.par[11] = mp.skew_steps;
  control().ctrl_word_block.set_real(kWordMagnTemp, magn_temp);
  mp.winding_temp = winding_temp;
  state().model.cu_loss->temp_in_use = winding_temp;
  c.gpar[0] = polar ? multi.range_phi : rec.two_pole_wi;
  c.gpar[1] = multi.phi_start;
  c.gpar[2] = 0.0f;
  const int steps = model::nint(rec.nu_move_steps);
  c.ipar[0] = steps;
  c.ipar[1] = 0;
  state().calc.solver->maxit = model::nint(state().calc.fe_contr->num_nonl_it);
  state().calc.solver->permode = model::nint(state().calc.fe_contr->perm_mode);

  // Checks.
  if (p < 1) return c.fail(" Number of poles = 0 ");
  if (rec.current <= 0.0f) return c.fail(" current = 0 ");
  if (steps > kMaxMoveSteps) return c.fail(" Number of move steps exceeds limits ");
  if (mp.fc_radius <= kNoRadius) return c.fail(" Radius of move path not defined ");

  // The current-waveform file, then the operating-point file.
  if (!settle_poc_file(c, poc_name)) return;
  std::string ntib = blank_pad("", kNameLength);
  int status = 0;
  qsl_getstring("m.ntibfilename", ntib, status, kNameLength);
  std::string name(trimmed(ntib));
  if (name.rfind("./", 0) == 0) name.erase(0, 2);
  std::string path, text;
  find_qsl_file(name, path, status, text, kRunModelsMessageLength);
  if (status != 0 || path.empty()) return c.fail(" NTIB- file not found ");

  // The run in its history slot and its macro's planes.
  state().model.templates->ntib_file_name = path;
  record_calc(c, kHistorySlot, "pm_sym_loss", kGroup, kEntry);
  fast_multi_loss(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.file, path, c.message,
                  c.message_len);
}

}  // namespace pm_sym_loss_reader

void lua_pm_sym_loss_input(std::string_view name, int& status, std::string& message,
                           int message_len) {
  CalcCall c{name, status, message, message_len};
  pm_sym_loss_reader::read_and_run(c);
}

}  // namespace quelm::qsl
