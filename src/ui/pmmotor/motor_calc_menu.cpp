/*
 * Runs the motor calculations as one menu loop: the masks are drawn, an item is chosen, its
 * calculation runs, and the masks are drawn again. The caller's MotorMenuArgs carries values from
 * one pass to the next, so the period a simulation leaves is the one the next multiple calculation
 * gets. The dialog values live in the program state and are shared by the slot-parameter, 3-D and
 * fast-calculation items. Some failures end the whole menu and others only their item, which each
 * case decides by return or break.
 */
#include "ui/pmmotor/motor_calc_menu.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/magstat/bh_curves_ready.h"
#include "calc/multirun/entity_tests.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/fem_syn_torq_draw.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "calc/pmsim/trans_short_circuit_field.h"
#include "calc/postrun/mesh_export_3d.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/work_buffer_tmp.h"
#include "ui/cadmenus/cad_submenus.h"
#include "ui/cadmenus/fast_calc_menu.h"
#include "ui/dialogs/hardcopy_dialogs.h"
#include "ui/field_plot_entry.h"
#include "ui/files/file_select_menus.h"
#include "ui/identdialog/ld_lq_ident_dialog.h"
#include "ui/identdialog/psid_psiq_ident.h"
#include "ui/pmmotor/motor_hand_over.h"
#include "ui/pmmotor/pm_motor_sim.h"
#include "ui/stagemenus/analysis_menu.h"
#include "ui/stagemenus/multi_calc_dialog.h"
#include "ui/stagemenus/region_selection.h"
#include "ui/templates/fem_slot_param.h"
#include "ui/turbo/sm_menu_main.h"

namespace quelm::ui {

namespace motor_calc_menu {
namespace {

constexpr std::string_view kFieldMask = "MFFIELDD";
constexpr std::string_view kMask = "MF_MOTOR";
constexpr int kPlacement = 23;
constexpr int kItems = 15;
// Each name fills six characters, so 15 items make 90. A new item needs a name here, a higher
// kItems and an enumerator at the same position.
constexpr std::string_view kNames =
    "MG1   MG2   MG3   MG4   MG5   MG6   MG7   MG8   MG9   MG10  MG11  MG12  MG13  MG14  MG15  ";
constexpr int kHighlightWidth = 33;
constexpr int kHighlightAttr = 5;
constexpr int kSlotParamMode = 3;
constexpr std::string_view kNoWindings = " No windings defined ";
constexpr std::string_view kWriting = "Writing Script file...";
constexpr std::string_view kSimulationTitle = " PM-Motor Simulation";
constexpr std::string_view kHardcopyPicture = " Hardcopy of picture ? ( No/Yes )";
constexpr std::string_view kSaveTransient = " Save transient model ? ( No/Yes )";
constexpr std::string_view kBcondRestored =
    " Boundary conditions faulty: the model of before is back";
constexpr int kFluxLines = 20;

// The values are the positions in kNames, and the menu calculates with them: item + 1 gives the
// dialog entry for kComMotor to kUniMotor, and item <= kLdLq picks items that store their
// position. Reordering changes both.
enum Item {
  kMulti = 1, kPmSim, kComMotor, kComPmMotor, kUniMotor, kTurbo, kLdLq, kLdLqAlt, kPsidPsiq,
  kExport3d, kField3d, kRedraw, kTransient, kFastCalc, kReturn
};

void set_run_title(std::string_view title) {
  state().model.windings->action_title = blank_pad(title, 60);
}

// The dialog works on the local copy of the group; the caller sees a changed group only with
// store_group. The dialog's status goes no further than this function.
void slot_param(MotorMenuArgs& a, int group, int entry, bool store_group) {
  MotorMenuParams& p = motor_menu_params();
  int status = 0, mode = kSlotParamMode;
  fem_slot_param(group, entry, status, mode, p.par, p.gpar, p.ipar);
  if (store_group) a.group = group;
}

// On return `table` points at the caller's `built`, so that vector has to outlive every use of the
// pointer.
void show_menu_masks(const std::vector<int>*& table, std::vector<int>& built) {
  msk::open_mask(kFieldMask, 0);
  msk::open_mask(kMask, kPlacement);
  msk::mskmenu_display(kItems, kNames, built);
  table = &built;
  write_mess_at(23, 1, -79, " ");
  write_mess_at(24, 1, -79, " ");
  if (cad_script_recording()) write_mess_at(24, 1, 0, kWriting);
}

// MG12: the last PM motor results drawn again, graphics on and the hardcopy question asked.
void redraw_results() {
  set_run_title("Draw PM-SM res.");
  grf::view().graphics_on = 1;
  // A reference to the shared setting, which is why the old value is kept and put back: the forced
  // 1 lasts for these three drawings only. graphics_on stays at 1 afterwards.
  int& request = state().grf.hardcopy->hardcopy_request;
  const int kept = request;
  request = 1;
  calc::fem_syn_torq_draw(0);
  calc::fem_syn_noload_draw(0, 0.0f);
  calc::draw_mot_ident();
  request = kept;
}

void export_3d(const std::string& model_name) {
  set_run_title("Export 3D Model");
  // A copy, because the dialog may change the name it is given; the model's own name stays as it
  // is.
  std::string name = model_name;
  int open_mode = 0, status = 0;
  file_select_menu1(name, "msh", "msh", io::kKindText, 2, open_mode, 0, status);
  // One status serves both steps: a nonzero value from the file selection ends the export without
  // a message from here, one from the writer shows the writer's message.
  if (status != 0) return;
  std::string message;
  calc::write_quelm_data_4_3d(name, status, message);
  if (status != 0) write_mess(trimmed(message));
}

void fast_functions() {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // Extra lines and script recording from earlier work are cleared before the menu opens.
  // Recording is not switched on again here afterwards.
  mc.extra_line_points = {};
  mc.extra_line_crossing = {};
  state().model.templates->script_export.script_recording = 0;
  MotorMenuParams& p = motor_menu_params();
  int last_item = 1, group = 11, mode = kSlotParamMode;
  fast_calc_menu(last_item, group, mode, p.par, p.gpar, p.ipar);
  model::redraw_pictures();
  grf::Window kept{};
  model::chk_ndchn_extent(kept);
  model::draw_model();
}

}  // namespace
}  // namespace motor_calc_menu

MotorMenuParams& motor_menu_params() { return state().ui.field_masks->motor_params; }

int motor_menu_first_item(int position) {
  // For example 10 stays 10, 11 and -1 both give 1, and 0 passes through as 0.
  return position > 10 || position < 0 ? 1 : position;
}

void fem_motor_menu(MotorMenuArgs& a) {
  using namespace motor_calc_menu;  // NOLINT(google-build-using-namespace)
  write_mess_at(23, 1, -80, " ");
  // Copied on entry, so the 3-D export proposes this name even if an item changes the model file
  // name in the meantime.
  const std::string model_name = state().io.file_units->model_file_name;
  // Counted on entry and again by the simulation item only; the Ld-Lq item tests whichever count
  // was taken last.
  int windings = model::get_numwb();
  calc::SolverControl& sc = *state().calc.solver;
  // Rounded to the nearest integer: 19.6 gives 20, where a plain cast would give 19. This is done
  // once per menu entry, and the PM simulation sets maxit again for itself.
  sc.maxit = static_cast<int>(std::lround(state().calc.fe_contr->num_nonl_it));
  std::vector<int> built;
  const std::vector<int>* table = nullptr;
  for (;;) {
    show_menu_masks(table, built);
    // `item` goes in as the line highlighted first and comes back as the choice.
    int item = motor_menu_first_item(a.position), term = 0;
    msk::mskmenu(kItems, kNames, *table, kHighlightWidth, kHighlightAttr, item, term);
    // Anything outside 2 to 15 counts as item 1, so a result of 0 or 16 starts the multiple
    // calculation.
    if (item < kPmSim || item > kReturn) item = kMulti;
    switch (item) {
      case kMulti: {
        calc::check_bcond(a.error);
        model::redraw_pictures();
        model::draw_model();
        fem_multi_calc(a.period);
        const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
        // One position with one step asks nothing; two positions, or one position with two steps,
        // bring the hardcopy question.
        if (mc.num_move_pos > 1 || mc.nsteps > 1) ask_hardcopy();
        break;
      }
      case kPmSim:
        calc::check_bcond(a.error);
        model::redraw_pictures();
        model::draw_model();
        model::draw_all_se(4);
        model::draw_windings(2);
        a.title = blank_pad(kSimulationTitle, 80);
        a.status = 0;
        windings = model::get_numwb();
        // Without windings the whole menu ends, and the position cell keeps its earlier value
        // because the assignment after the switch is skipped.
        if (windings == 0) {
          write_mess(kNoWindings);
          return;
        }
        // The simulation sets current and period to 0 first and fills them from its motor data
        // later, so a run that ends before that point leaves both at 0.
        fem_pm_syn_motor_sim(a.pass_1, a.pass_2, a.title, a.current, a.period);
        break;
      case kComMotor:
      case kComPmMotor:
      case kUniMotor:
        calc::check_bcond(a.error);
        if (item == kComMotor) {
          model::redraw_pictures();
          model::draw_model();
        }
        {
          // From this menu the commutator-motor simulation asks which of its runs are wanted.
          std::int32_t& confirm = state().model.templates->situation_confirm;
          if (item == kComMotor) confirm = 1;
          // Items 3, 4 and 5 open entries 4, 5 and 6 of group 15.
          slot_param(a, 15, item + 1, true);
          confirm = 0;
        }
        break;
      case kTurbo: {
        int status = 0;
        std::string message, names;
        // The curves have to be loaded before the turbogenerator menu opens. An error code reaches
        // the caller through a.error.
        status = calc::load_bh_curves(message, 80, names).code;
        if (status != 0) {
          a.error = status;
          return;
        }
        // The polar setting is made for the menu that follows and is not taken back here.
        control().coord_system = kCoordPolar;
        sm_main_menu();
        break;
      }
      case kLdLq:
        set_run_title("Ld-Lq-Ident.");
        a.plot_mode = 0;
        if (windings == 0) {
          write_mess(kNoWindings);
          return;
        }
        fem_ld_lq_ident();
        break;
      case kLdLqAlt:
        set_run_title("fast motor simulation");
        // With false the group the dialog leaves is dropped, and a.group keeps the value of an
        // earlier item.
        slot_param(a, 12, 5, false);
        break;
      case kPsidPsiq:
        set_run_title(" Psid-Psiq-Ident");
        fem_psid_psiq_ident();
        break;
      case kExport3d: export_3d(model_name); break;
      case kField3d: {
        set_run_title("3D-Calculation");
        MotorMenuParams& p = motor_menu_params();
        int mode = kSlotParamMode, group = 16;
        // The call clears the first three words of gpar and ipar before its dialog opens, so what
        // another dialog left there is lost; par is handed on as it stands.
        set_3d_calc_menu_values(mode, group, p.par, p.gpar, p.ipar);
        a.group = group;
        break;
      }
      case kRedraw: redraw_results(); break;
      case kTransient: fem_trans_short_circuit(); break;
      case kFastCalc: fast_functions(); break;
      default: return;  // RETURN
    }
    // The next pass opens on the stored item. Items 8, 9, 10, 12, 13 and 14 store nothing, so
    // after them the highlight goes back to the item stored before.
    if (item <= kLdLq || item == kField3d) a.position = item;
  }
}

void fem_trans_short_circuit() {
  using namespace motor_calc_menu;  // NOLINT(google-build-using-namespace)
  // No message is written here; called from the menu, this just brings the menu up again.
  if (model::get_numwb() == 0) return;
  calc::TransShortCircuitServices services;
  // The field calculation gets the saving and restoring of the temporary model copy as callbacks.
  // The last line of this function restores from the same buffer, so nothing in between may
  // overwrite it.
  services.save_tmp = [] { store::save_wrkbuf_tmp(); };
  services.restore_tmp = [] { store::rest_wrkbuf_tmp(); };
  if (const Status field = calc::trans_short_circuit_field(services); !field.ok()) {
    // A failed solution has written its own message.
    if (field.code == calc::kTransBcondError) write_mess(blank_pad(kBcondRestored, 60));
    return;
  }
  int cancel = 0, count = 0, range = 0, quantity = 0;
  select_region(cancel, count, range, quantity);
  int lines = kFluxLines;
  draw_flux_lines(lines);
  model::draw_all_se(4);
  int answer = 1;
  choice_dialog(kHardcopyPicture, kChoiceNoYes, answer);
  if (answer == kAnswerYes) hardcopy_menu();
  // The evaluation stage on the solved transient model: force and torque, flux, losses, plots.
  int first_item = 1;
  fem_analys(first_item);
  answer = 1;
  choice_dialog(kSaveTransient, kChoiceNoYes, answer);
  // Any answer but Yes brings the earlier model back. The question has to follow fem_analys, which
  // evaluates the solved transient model that the restore would replace.
  if (answer != kAnswerYes) store::rest_wrkbuf_tmp();
}

}  // namespace quelm::ui
