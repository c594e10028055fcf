/*
 * The steps of the Ld-Lq dialogue work through the shared program state rather than an object of
 * their own. The set-up writes the run words and opens the result file, whose unit number stays in
 * the file units until the end step closes it. The reset empties the winding and result tables
 * before a run, and the identification builds a fresh run record for each call and hands it back
 * with its message.
 */
#include "calc/ident/dialog/ldlq_dialog_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/ident/dialog/ident_run_reset.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_results.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_subregions_windings.h"
#include "model/materials/magnet_defaults.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace ldlq_dialog_run_detail {
namespace {

constexpr std::size_t kProtocolLength = 80;
constexpr int kCodeWords = 50;
constexpr int kCodeWordValue = 20;
constexpr int kDialogPositions = 30;
constexpr int kRunCondition = 119;  // an engine condition that counts as success
constexpr float kRelaxation = 0.2f;

}  // namespace
}  // namespace ldlq_dialog_run_detail

void ldlq_dialog_set_up(const LdlqDialogServices& services) {
  using namespace ldlq_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  auto& s = state();
  MultiCtrl& mc = *s.calc.multi_ctrl;
  MachineParam& mp = *s.base.machine;
  ControlState& c = control();
  SolverControl& sc = *s.calc.solver;
  services.protocol(blank_pad(kLdlqProtocolStart, kProtocolLength));
  mc.eval_force = 1;
  mc.move_action = 0;
  mc.pos_wdg_count = 0;
  s.calc.nonlin->norm = 1.0f;
  sc.relax_fact = kRelaxation;
  // At least one parallel winding is kept, so a model that holds 0 here goes on with 1.
  if (mp.num_par_wdgs < 1.0f) mp.num_par_wdgs = 1.0f;
  s.model.magnet->temp_factor = 1.0f;
  s.calc.results->multi_pos = {};
  mc.max_passes = 100;
  s.io.file_units->result_unit = 0;
  services.save_tmp();
  // Cleared only after the undo copy has been taken, so the copy is made while the model's own
  // skew sections still stand.
  mp.nskew = 0;
  // One iteration is the linear default; the nonlinear count replaces it below.
  sc.maxit = 1;
  {
    // The set-up goes on as it always has: a model whose curves cannot be read is identified
    // linear, and the curve loader has said on the message line what the model lacks.
    std::string curves, check;
    (void)load_mc_for_calc(curves, check);
    // Tested after the curves were loaded, and rounded because the setting is a float: 24.6 gives
    // 25 iterations.
    if (c.nonlin_flag != 0) sc.maxit = static_cast<int>(std::lround(s.calc.fe_contr->num_nonl_it));
  }
  s.grf.plot->plot_bg = grf::view().background_colour;
  // These two systems mean a translation, the others a rotation. A speed of -5 becomes 1 in the
  // first case and 5 in the second; a speed of 0 stays 0 in both.
  if (c.coord_system == 0 || c.coord_system == kCoordRz) {
    mc.move_action = 1;
    mc.linear_flag = 1;
    if (mp.speed < 0.0f) mp.speed = 1.0f;
  } else {
    mc.linear_flag = 0;
    mp.speed = std::fabs(mp.speed);
  }
  int status = 0;
  std::string text = blank_pad(kLdlqProtocolStart, kProtocolLength);
  open_file_data(s.io.file_units->result_unit, status, text, 0, "BCH",
                 blank_pad(kLdlqResultHeading, kProtocolLength));
}

void ldlq_dialog_reset() {
  using namespace ldlq_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  auto& s = state();
  MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  mc.num_windings = 0;
  mc.source_count = 0;
  // The clamp keeps the loop inside the phase table, and a model without windings clears nothing.
  const int n = std::clamp(model::get_numwb(), 0, kMaxRunWindings);
  for (int w = 0; w < n; ++w) wdg.phases[static_cast<std::size_t>(w)] = 0.0f;
  mc.currents.fill(1.0f);
  for (int k = 0; k < kCodeWords && k < kMaxRunColumns; ++k) {
    const auto at = static_cast<std::size_t>(k);
    wdg.flux_kind2[at] = kCodeWordValue;
    wdg.flux_kind[at] = kCodeWordValue;
    wdg.colour[at] = 1;
  }
  // The id/iq limits and steps of the grid outlive this call, so values already entered for them
  // remain in force.
  clear_ident_results();
  *s.calc.result_values = CalcResultValues{};
  s.model.windings->action_title = blank_pad("Ld-Lq-Ident.", 60);
  mc.num_move_pos = kDialogPositions;
}

void ldlq_dialog_end(float allow_demagn, const LdlqDialogServices& services) {
  using namespace ldlq_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  auto& s = state();
  s.calc.fe_contr->allow_demagn = allow_demagn;
  io::FileUnits& u = *s.io.file_units;
  // Only a positive unit is an open file; setting it to 0 afterwards keeps a second call from
  // closing it again.
  if (u.result_unit > 0) {
    std::string name;
    io::file_close(u.result_unit, name, 1, 2);
    u.result_unit = 0;
  }
  services.protocol(blank_pad(kLdlqProtocolEnd, kProtocolLength));
}

LdlqRun ldlq_dialog_identify(const LdlqIdentInput& in, LdlqServices& services,
                             const std::function<void(LdlqRun&, const LdlqServices&)>& identify,
                             std::string& message) {
  using namespace ldlq_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  LdlqRun run;
  run.current = in.current;
  run.option = 1;
  run.beta0 = in.d_offset;
  run.winding_count = in.winding_count;
  run.loss_flag = in.loss_flag;
  run.name1 = std::string(40, ' ');
  run.name2 = std::string(40, ' ');
  run.name3 = std::string(53, ' ');
  // An empty message still gets a length of 80.
  run.message_len = static_cast<int>(message.size() > 0 ? message.size() : 80);
  run.message = message;
  // Fills the magnet count and remanence in the services, so it has to come before either form of
  // the identification reads them.
  model_magnets(services.magnet_count, services.remanence);
  if (identify) {
    identify(run, services);
  } else {
    calc_ldlq(run, services);
  }
  message = run.message;
  // Status 119 with error 0 counts as success and shows nothing, as does a negative status; status
  // 5, or a nonzero error, shows the text unless it is blank. The run is returned in either case,
  // so the caller must look at its error and status itself.
  if (!trimmed(run.message).empty() &&
      (run.error != 0 || (run.status > 0 && run.status != kRunCondition)))
    write_mess(trimmed(run.message));
  return run;
}

}  // namespace quelm::calc
