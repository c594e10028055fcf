#include "ui/identdialog/ld_lq_ident_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/identdialog/ident_currents.h"
#include "calc/identdialog/ident_run_reset.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_subregions_windings.h"
#include "model/materials/magnet_defaults.h"
#include "model/windings/winding_tables.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::ui {

namespace ld_lq_ident_dialog_detail {
namespace {

constexpr std::size_t kProtocolLength = 80;
constexpr int kCodeWords = 50;
constexpr int kCodeWordValue = 20;
constexpr int kDialogPositions = 30;
constexpr float kRelaxation = 0.2f;

void protocol(std::string_view text) {
  io::FileUnits& u = *state().io.file_units;
  store::write_protocol(u.protocol_unit, u.protocol_name, blank_pad(text, kProtocolLength));
}

// Set-up of every dialogue: the calculation state, the undo copy, the curves, the motion kind
// and the result file with its header.
void set_up() {
  auto& s = state();
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  MachineParam& mp = *s.base.machine;
  ControlState& c = control();
  calc::SolverControl& sc = *s.calc.solver;
  protocol(kLdlqProtocolStart);
  mc.eval_force = 1;
  mc.move_action = 0;
  mc.pos_wdg_count = 0;
  s.calc.nonlin->norm = 1.0f;
  sc.relax_fact = kRelaxation;
  if (mp.num_par_wdgs < 1.0f) mp.num_par_wdgs = 1.0f;
  s.model.magnet->temp_factor = 1.0f;
  s.calc.results->multi_pos = {};
  mc.max_passes = 100;
  s.io.file_units->result_unit = 0;
  store::save_wrkbuf_tmp();
  mp.nskew = 0;
  sc.maxit = 1;
  {
    int status = 0;
    std::string curves, check;
    calc::load_mc_for_calc(status, curves, check);
    if (c.nonlin_flag != 0)
      sc.maxit = static_cast<int>(std::lround(s.calc.fe_contr->num_nonl_it));
  }
  s.grf.plot->plot_bg = grf::view().background_colour;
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
  calc::open_file_data(s.io.file_units->result_unit, status, text, 0, "BCH",
                       blank_pad(kLdlqResultHeading, kProtocolLength));
}

// The reset before a new identification run.
void reset_run() {
  auto& s = state();
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  mc.num_windings = 0;
  mc.source_count = 0;
  const int n = std::clamp(model::get_numwb(), 0, calc::kMaxRunWindings);
  for (int w = 0; w < n; ++w) wdg.phases[static_cast<std::size_t>(w)] = 0.0f;
  mc.currents.fill(1.0f);
  for (int k = 0; k < kCodeWords && k < calc::kMaxRunColumns; ++k) {
    const auto at = static_cast<std::size_t>(k);
    wdg.flux_kind2[at] = kCodeWordValue;
    wdg.flux_kind[at] = kCodeWordValue;
    wdg.colour[at] = 1;
  }
  calc::clear_ident_results();
  *s.calc.result_values = calc::CalcResultValues{};
  s.model.windings->action_title = blank_pad("Ld-Lq-Ident.", 60);
  mc.num_move_pos = kDialogPositions;
}

// The common end: the demagnetisation switch back, the result file closed (kept), the last
// protocol line.
void common_end(float allow_demagn) {
  auto& s = state();
  s.calc.fe_contr->allow_demagn = allow_demagn;
  io::FileUnits& u = *s.io.file_units;
  if (u.result_unit > 0) {
    std::string name;
    io::file_close(u.result_unit, name, 1, 2);
    u.result_unit = 0;
  }
  protocol(kLdlqProtocolEnd);
}

}  // namespace
}  // namespace ld_lq_ident_dialog_detail

void fem_ld_lq_ident() { fem_ld_lq_ident_with({}); }

void fem_ld_lq_ident_with(const LdlqDialogHooks& hooks) {
  using namespace ld_lq_ident_dialog_detail;
  auto& s = state();
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  const float allow_demagn = static_cast<float>(static_cast<int>(s.calc.fe_contr->allow_demagn));
  const int graphics_on = grf::view().graphics_on;
  set_up();

  int answer = kAnswerYes;
  choice_dialog(kLdlqFirstQuestion, kChoiceNoYes, answer);
  if (answer == kAnswerNo) {
    mc.ldlq_menu_flag = 0.0f;
    calc::ident_currents().ident_from_file = 1;
    ldlq_hand_over(hooks);
    return common_end(allow_demagn);
  }

  reset_run();
  const int loss_flag = calc::ident_currents().calc_loss_flag;
  IdentPreview preview;
  ident_current_preview(preview, false, hooks.poc_file);
  if (preview.status != 0) {
    if (preview.status == 1) {
      mc.nsteps = 0;
      mc.num_move_pos = 0;
    }
    return common_end(allow_demagn);
  }
  LdlqMaskValues values;
  if (!ldlq_param_mask(preview, values)) return common_end(allow_demagn);
  std::string message(80, ' ');
  if (ldlq_motion_run(values, preview, loss_flag, message, hooks))
    grf::view().graphics_on = graphics_on;
  common_end(allow_demagn);
}

}  // namespace quelm::ui
