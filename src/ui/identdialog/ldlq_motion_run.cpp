/*
 * Carries the values of the parameter mask through motion, torque path and identification to the
 * hand-over. The currents are set before MFMULTI opens, the path options come before the motion
 * range because the range depends on whether a log is replayed, and the path is picked only after
 * the model has been redrawn. A missing path ends the step before anything is identified. These
 * steps share the multi-run state, and calc::ldlq_motion_end comes before the table is passed on.
 */
#include "ui/identdialog/ldlq_motion_run.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/ident/dialog/ident_motion.h"
#include "calc/ident/dialog/ldlq_dialog_run.h"
#include "grf/grf_primitives.h"
#include "model/runs/multi_ctrl.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "qsl/backends/fast_script_services.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "ui/cadmenus/ldlq_menu_values.h"
#include "ui/identdialog/ident_force_path.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace ldlq_motion_run_detail {
namespace {

void protocol(std::string_view text) { qsl::fast_protocol_line(text); }

// The work buffers and the protocol line of the identification.
calc::LdlqServices run_services() {
  calc::LdlqServices services;
  services.save_model = [] { return store::save_wrkbuf(); };
  services.multi.save_undo = store::save_wrkbuf_tmp;
  services.multi.save_temp = store::save_wrkbuf_tmp_new;
  services.multi.protocol = protocol;
  services.ident.save_temp = store::save_wrkbuf_tmp;
  services.ident.save_temp_new = store::save_wrkbuf_tmp_new;
  services.ident.save_model_file = [] { return store::save_wrkbuf(); };
  services.ident.protocol = protocol;
  services.field_options = [] {
    msk::open_mask("MFFIELDD", 0);
    std::vector<int> menu;
    field_calc_option(menu);
  };
  return services;
}

}  // namespace
}  // namespace ldlq_motion_run_detail

void ldlq_hand_over(const LdlqDialogHooks& hooks) {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // Four steps give an n_cur of 5. The step count is kept aside so that it survives the hand-over,
  // whether the hook or the menu does it.
  const int steps = mc.nsteps;
  mc.n_cur = steps + 1;
  if (hooks.hand_over) {
    hooks.hand_over();
  } else {
    set_ldlq_menu_values(kLdLqTables);
  }
  mc.nsteps = steps;
}

bool ldlq_motion_run(const LdlqMaskValues& v, const IdentPreview& preview, int loss_flag,
                     std::string& message, const LdlqDialogHooks& hooks) {
  using namespace ldlq_motion_run_detail;  // NOLINT(google-build-using-namespace)
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;

  // The motion mask.
  const int windings = calc::ldlq_motion_currents(v.current);
  msk::open_mask("MFMULTI", 0);
  grf::g_nop();
  calc::ldlq_motion_columns(windings);
  write_mess_at(23, 1, 0, std::string(75, ' '));
  write_mess_at(24, 1, 0, std::string(75, ' '));
  const IdentLogState log = ident_path_options();
  calc::ldlq_motion_range(log.replaying);
  if (!log.replaying) motion_param_1000();
  // Whether the machine is linear is settled only after the motion page, not taken over from the
  // parameter mask.
  const bool linear = calc::ldlq_motion_words();

  // The torque path, on the model drawn again.
  ident_show_model();
  // The marks come after the redraw, which would otherwise wipe them.
  if (mc.path_new == 0) ident_mark_kept_paths();
  {
    float skew = mp.skew_angle;
    int term = 0, status = 0;
    msk::mskreal("SKEW", 2, skew, 0, term, status);
    msk::mskreal("SKEW", msk::kEditShow, skew, 0, term, status);
  }
  // A linear machine with path_new at 0 keeps its path; a rotating one goes through
  // ident_rotating_path, which makes that decision itself.
  if (!linear) {
    if (!ident_rotating_path(log, kLdlqPathTexts)) return false;
  } else if (mc.path_new == 1) {
    ident_polyline_path(kIdentLinearPathPrompt);
  }
  // This test catches what the branches above let through, such as a polyline ended at once, which
  // counts as success there. Two points are too few, three pass.
  if (calc::path_slot(calc::kSlotForcePath1).count <= 2) return false;

  // The identification and the hand-over.
  // The values go to the macro as the run took them: a linear machine's last one is the
  // movement period it ran with, which the motion mask may have changed since.
  std::array<float, kLdlqMaskValues> values = v.val;
  if (linear) values[kLdlqMaskValues - 1] = mp.move_period;
  calc::ldlq_store_macro_values(kLdlqGroup, v.entry, values, v.gennut);
  calc::LdlqServices services = run_services();
  const calc::LdlqIdentInput in{v.current, v.d_offset, preview.geometry_count, loss_flag};
  calc::ldlq_dialog_identify(in, services, hooks.identify, message);
  calc::ldlq_motion_end(linear, log.replaying || log.writing);
  ldlq_hand_over(hooks);
  return true;
}

}  // namespace quelm::ui
