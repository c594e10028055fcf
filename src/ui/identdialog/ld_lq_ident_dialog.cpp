/*
 * Runs preview, operating data and motion run in a fixed order and stops at the first that yields
 * nothing. ldlq_dialog_set_up comes before the first question, and from then on each way out
 * passes through ldlq_dialog_end with the same services and the demagnetisation switch read at the
 * start, so a new early return must do so too.
 */
#include "ui/identdialog/ld_lq_ident_dialog.h"

#include <string>
#include <string_view>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dialog/ldlq_dialog_run.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::ui {

namespace ld_lq_ident_dialog_detail {
namespace {

calc::LdlqDialogServices dialog_services() {
  calc::LdlqDialogServices io;
  io.save_tmp = [] { store::save_wrkbuf_tmp(); };
  io.protocol = [](std::string_view text) {
    // Unit and name are looked up at each call, so a protocol file opened after the services were
    // built is the one written to.
    io::FileUnits& u = *state().io.file_units;
    store::write_protocol(u.protocol_unit, u.protocol_name, text);
  };
  return io;
}

}  // namespace
}  // namespace ld_lq_ident_dialog_detail

void fem_ld_lq_ident() { fem_ld_lq_ident_with({}); }

void fem_ld_lq_ident_with(const LdlqDialogHooks& hooks) {
  using namespace ld_lq_ident_dialog_detail;
  auto& s = state();
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  // Read before the set-up, because the closing call needs the switch as it stood on entry.
  const float allow_demagn = static_cast<float>(static_cast<int>(s.calc.fe_contr->allow_demagn));
  const int graphics_on = grf::view().graphics_on;
  const calc::LdlqDialogServices services = dialog_services();
  calc::ldlq_dialog_set_up(services);

  int answer = kAnswerYes;
  choice_dialog(kLdlqFirstQuestion, kChoiceNoYes, answer);
  if (answer == kAnswerNo) {
    mc.ldlq_menu_flag = 0.0f;
    calc::ident_currents().ident_from_file = 1;
    ldlq_hand_over(hooks);
    return calc::ldlq_dialog_end(allow_demagn, services);
  }

  calc::ldlq_dialog_reset();
  // Copied between the reset and the preview, so the later steps cannot change the value the run
  // gets.
  const int loss_flag = calc::ident_currents().calc_loss_flag;
  IdentPreview preview;
  ident_current_preview(preview, false, hooks.poc_file);
  if (preview.status != 0) {
    if (preview.declined) {
      mc.nsteps = 0;
      mc.num_move_pos = 0;
    }
    return calc::ldlq_dialog_end(allow_demagn, services);
  }
  LdlqMaskValues values;
  if (!ldlq_param_mask(preview, values)) return calc::ldlq_dialog_end(allow_demagn, services);
  std::string message(80, ' ');
  if (ldlq_motion_run(values, preview, loss_flag, message, hooks))
    grf::view().graphics_on = graphics_on;
  calc::ldlq_dialog_end(allow_demagn, services);
}

}  // namespace quelm::ui
