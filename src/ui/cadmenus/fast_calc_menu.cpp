/*
 * Runs a loop that shows the menu mask, reads one item and carries out its calculation or drawing
 * until an item asks to leave. The calculation items mostly share one path: a winding scan picks
 * the macro group, the slot dialog works on the caller's `par`, `gpar` and `ipar`, and the script
 * block follows with the same group and entry. Identification items then hand their tables over
 * through `set_ldlq_menu_values`. Script flags and the result-file unit live in the program state,
 * so they carry over from one pass of the loop to the next.
 */
#include "ui/cadmenus/fast_calc_menu.h"

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/multi/calc_results.h"
#include "calc/pmchar/draw_mu_n.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/fem_syn_torq_draw.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/cadmenus/cad_submenus.h"
#include "ui/cadmenus/ldlq_menu_values.h"
#include "ui/dialogs/hardcopy_dialogs.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/dispatch_table.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::ui {

namespace fast_calc_menu_detail {

constexpr const char* kMask = "MFCADPAU3";
constexpr int kItems = 20;
constexpr int kItemWidth = 24;
constexpr int kItemAttr = 5;
// Passed negated together with an empty text, which blanks the message row.
constexpr int kRowWidth = 79;
constexpr const char* kWriting = " Writing Script file...";
constexpr const char* kWriteQuestion = " Write Script file ? ( Yes ) ";
constexpr float kReluctanceAngle = 45.0f;

model::ScriptExportState& script() { return state().model.templates->script_export; }

struct Windings {
  int excitation = 0;
  int nothing = 0;
};

// Asks the model for its windings and keeps two of the results. The radius goes in as a local
// copy, so the machine record keeps its own. A non-zero status gives 0 for both values, which
// callers take as no excitation, and so choose group 11.
Windings scan_windings() {
  std::vector<std::int32_t> keys(200, 0);
  int num = 0, num_out = 0, exc = 0, nothing = 0, magnets = 0, regions = 0, status = 0;
  float current = 0.0f, radius = state().base.machine->fc_radius;
  model::winding_geometry(keys, num, num_out, exc, current, nothing, magnets, regions, radius,
                          status);
  if (status != 0) return {};
  return {exc, nothing};
}

void dialog(int group, int entry, int& mode, model::TplPar& par, model::TplGpar& gpar,
            model::TplIpar& ipar) {
  // Group and entry go in as local copies, so a change made to them in the dialog stays here and
  // the block written next uses the numbers the caller chose.
  int g = group, e = entry, status = 0;
  fem_slot_param(g, e, status, mode, par, gpar, ipar);
}

void block(int group, int entry) { cad_script_block(group, entry, 0); }

constexpr const char* kSpeedCurvesTitle = "*****  T(n) simulation from Ld-Lq-Psim values   ***";

// The result file of the menu's calculations closed (kept) when one is open.
void close_result_file() {
  int& unit = state().io.file_units->result_unit;
  if (unit > 0) io::file_close_keep(unit);
  // The reference writes this 0 to the shared unit, and by it item 12 later sees that it has to
  // open a new file.
  unit = 0;
}

}  // namespace fast_calc_menu_detail

// Scans the windings on each call, so a change to the excitation between two items is noticed.
// Item 2 asks with (1, 14): without excitation it gets group 11, entry 1, with excitation group
// 16, entry 14.
FastCalcMacro fast_calc_macro(int entry, int current_entry) {
  const fast_calc_menu_detail::Windings w = fast_calc_menu_detail::scan_windings();
  if (w.excitation != 0) return {16, current_entry};
  return {11, entry};
}

void fast_calc_menu(int& last_item, int& group, int& mode, model::TplPar& par,
                    model::TplGpar& gpar, model::TplIpar& ipar) {
  using namespace fast_calc_menu_detail;
  mode = kSlotParamPrepare;
  script().script_new_model = 0;
  // Stays 1 until the field lines or the colour gradation are recorded; this menu sets it again
  // just on its next entry.
  script().script_fe_contr_pending = 1;
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_model();
  std::string names;
  // Builds one string of 20 fields, each six characters wide, from "MG1   " to "MG20  ", so that
  // field k starts at offset 6(k-1).
  for (int k = 1; k <= kItems; ++k) names += blank_pad("MG" + std::to_string(k), 6);
  MachineParam& m = *state().base.machine;
  for (;;) {
    // Worked out anew on each pass, so the number an item stored decides where the cursor goes
    // next: after item 3 it stands on 4, after item 4 on 5. A value outside 2..20, such as 0,
    // gives 1.
    int item = last_item >= 2 && last_item <= kItems ? last_item : 1;
    group = 11;
    // Has to precede the items, because `scan_windings` takes `fc_radius` as the radius of its
    // scan.
    if (state().calc.multi_ctrl->num_windings > 3) m.fc_radius = 0.0f;
    msk::open_mask(kMask, 0);
    if (cad_script_recording()) write_mess_at(24, 1, 0, kWriting);
    std::vector<int> table;
    msk::mskmenu_display(kItems, names, table);
    int term = 0;
    msk::mskmenu(kItems, names, table, kItemWidth, kItemAttr, item, term);
    // A number outside the menu is turned into item 20, which leaves, so the key that ended the
    // input needs no test of its own.
    if (item < 1 || item > kItems) item = kItems;
    // The common path of the calculation items. `group` is the caller's variable and keeps the
    // group of the macro used last. The dialog runs before the block, since it is the dialog that
    // settles the values.
    auto calc_item = [&](int entry, int current_entry) {
      const FastCalcMacro macro = fast_calc_macro(entry, current_entry);
      group = macro.group;
      dialog(macro.group, macro.entry, mode, par, gpar, ipar);
      block(macro.group, macro.entry);
    };
    bool leave = false;
    switch (item) {
      case 1: {
        write_mess_at(24, 1, -kRowWidth, "");
        // The state of the recording is the proposed answer, so confirming it while a script is
        // being recorded goes on recording.
        int answer = cad_script_recording() ? kAnswerYes : kAnswerNo;
        choice_dialog(kWriteQuestion, kChoiceNoYes, answer);
        if (answer == kAnswerYes) {
          script().script_recording = 1;
          write_mess_at(24, 1, 0, kWriting);
          int g = 6, e = 7;
          CadLabels labels;
          std::string title;
          get_cad_param(g, e, par, gpar, ipar, labels, 0, title, 0);
        } else {
          write_mess_at(24, 1, -kRowWidth, "");
        }
        break;
      }
      case 2:
        // A 1 lies below the range tested at the head of the loop, so the next visit starts on
        // item 1.
        last_item = 1;
        calc_item(1, 14);
        leave = true;
        break;
      case 3:
        last_item = 4;
        calc_item(4, 16);
        break;
      case 4:
        last_item = 5;
        calc_item(5, 15);
        break;
      case 5: {
        last_item = 2;
        // Does not use `calc_item`, because the entry may be replaced and `par[9]` set between
        // choosing the macro and opening the dialog. In coordinate system 0, group 11 with entry 2
        // becomes group 11 with entry 20.
        FastCalcMacro macro = fast_calc_macro(2, 13);
        if (control().coord_system == 0) macro.entry = 20;
        if (scan_windings().nothing != 0) par[9] = kReluctanceAngle;
        group = macro.group;
        dialog(macro.group, macro.entry, mode, par, gpar, ipar);
        block(macro.group, macro.entry);
        // Comes after the dialog and the block, because it reads the identification tables that
        // the calculation fills.
        set_ldlq_menu_values(kLdLqTables);
        break;
      }
      case 6:
        set_ldlq_menu_values(kLdLqTables);
        break;
      case 7:
        group = 16;
        dialog(16, 18, mode, par, gpar, ipar);
        block(16, 18);
        leave = true;
        break;
      case 8:
        last_item = 3;
        // A new identification: the characteristics take its grid, not values fixed before.
        state().calc.multi_ctrl->ldlq_fixed_flag = 0;
        calc_item(3, 12);
        set_ldlq_menu_values(kLdLqTables);
        break;
      case 9:
        last_item = 7;
        state().calc.multi_ctrl->ldlq_fixed_flag = 0;
        calc_item(7, 7);
        // Two hand-overs in turn: the first takes the RMS of the first grid current, the second
        // the current of the present step. Each one opens the dialog.
        set_ldlq_menu_values(kPsidPsiqTables);
        set_ldlq_menu_values(kLdLqTables);
        break;
      case 10:
        last_item = 8;
        group = 11;
        dialog(11, 8, mode, par, gpar, ipar);
        block(11, 8);
        break;
      case 12: {
        // The hand-over below uses a mode of its own, so this value takes effect at the next item
        // that passes `mode` to a dialog.
        mode = kSlotParamPrepare;
        // The characteristics over speed go into a result file of their own, opened here
        // when none is open.
        int& unit = state().io.file_units->result_unit;
        // A file that is already open is used again, so repeated speed curves go into the same
        // one. After a failed opening the unit returns to 0, so the next attempt opens anew and
        // `close_result_file` has nothing to close.
        if (unit <= 0) {
          int flag = 0;
          std::string comment;
          calc::open_file_data_di(unit, flag, comment, 0, "BCH", kSpeedCurvesTitle);
          if (flag != 0) unit = 0;
        }
        set_ldlq_menu_values(kLdLqTables);
        last_item = 2;
        break;
      }
      case 13: {
        group = 11;
        script().script_new_model = 0;
        // The operating point starts from the identified machine and the last run.
        set_op_point_menu_values();
        block(11, 14);
        // Also closes a file that item 12 opened, so speed curves and an operating point
        // calculated after them end in one file.
        close_result_file();
        break;
      }
      case 15: {
        group = 16;
        int status = 0;
        preset_shortcircuit(status);
        block(16, 10);
        if (control().batch_mode == 0 && par[16] > 0.0f) {
          int answer = kAnswerNo;
          choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
          if (answer == kAnswerYes) hardcopy_menu();
        }
        break;
      }
      case 16: {
        last_item = 2;
        // The pages drawn are those of a PM or reluctance motor, not of a commutator run.
        state().calc.results->pm.comm_run = 0;
        // The drawing calls may switch the graphics flag, so its value is taken before them and
        // put back after the last one.
        const int kept = model::graphics_on();
        // The hardcopy question after each page of diagrams is offered while they are drawn.
        std::int32_t& ask = state().grf.hardcopy->hardcopy_request;
        // `ask` refers to the shared setting itself, so the earlier value needs a copy of its own
        // to be restored from.
        const std::int32_t ask_kept = ask;
        ask = 1;
        calc::fem_syn_torq_draw(0);
        calc::fem_syn_noload_draw(0, 0.0f);
        calc::draw_mot_ident();
        ask = ask_kept;
        grf::view().graphics_on = kept;
        break;
      }
      case 17: {
        // A run over more than one position starts from choice 2, a single position from 1.
        int choice = state().calc.multi_ctrl->num_move_pos > 1 ? 2 : 1;
        field_funct_mode(choice, control().problem_type);
        const int kept = model::graphics_on();
        calc::MuNFlags flags;
        if (control().coord_system == 1) flags.force1 = flags.force2 = 0;
        int voltage = 1;
        calc::draw_mu_n(choice, std::string(80, ' '), flags, voltage, 0.0f);
        grf::view().graphics_on = kept;
        last_item = 2;
        break;
      }
      case 18: {
        cad_draw_field_lines();
        group = 20;
        if (cad_script_recording()) {
          // Cleared before the block is written, and just while recording, so drawing without a
          // script leaves the flag pending.
          script().script_fe_contr_pending = 0;
          block(20, 19);
        }
        break;
      }
      case 19: {
        group = 20;
        cad_colour_gradation();
        msk::open_mask(kMask, 0);
        if (cad_script_recording()) {
          script().script_fe_contr_pending = 0;
          block(20, 18);
        }
        break;
      }
      default:  // 11, 14, 20 leave at once
        leave = true;
        break;
    }
    // By now items 2 and 7 have written their blocks, so recording can end here; clearing the flag
    // earlier would lose them from the script.
    if (leave) {
      msk::open_mask("MFCADPAS", 0);
      script().script_recording = 0;
      write_mess_at(24, 1, -kRowWidth, "");
      return;
    }
  }
}

}  // namespace quelm::ui
