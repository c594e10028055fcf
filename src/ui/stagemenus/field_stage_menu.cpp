#include "ui/stagemenus/field_stage_menu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "calc/eval/point_flux.h"
#include "calc/fieldplot/colour_settings.h"
#include "calc/magstat/bh_curves_ready.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/entity_tests.h"
#include "calc/pmchar/draw_mu_n.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/draw/hardcopy.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/model_contour.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/text_bar.h"
#include "model/materials/mc_demag.h"
#include "model/materials/mech_model_data.h"
#include "model/mesh/mesh_quality.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "store/buffers/ts_work_buffer.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "store/modelfile/protocol_file.h"
#include "ui/field_plot_entry.h"
#include "ui/pmmotor/motor_calc_menu.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/mech_result_menu.h"
#include "ui/stagemenus/mech_load_menu.h"
#include "ui/stagemenus/menu_undo.h"
#include "ui/stagemenus/remanence_menu.h"
#include "ui/stagemenus/therm_field_menu.h"

namespace quelm::ui {

namespace field_stage_detail {

constexpr float kRelaxFact = 0.3f;
constexpr float kMinMaxcop = 1.0e-6f;
constexpr float kResetMaxcop = 1.0e-4f;
constexpr int kTitleLength = 60;
constexpr int kProtocolWidth = 70;
constexpr int kKeyStop = 46;
constexpr int kWatchColour = 2;  // green
constexpr int kFieldLineColour = 1;  // red
constexpr int kFieldLineColourVar = 7;  // FLDCOL of the colour set
constexpr int kLocatePoint = -3;
constexpr int kLocateEnd = 40;
constexpr const char* kMechMask = "MFFIELME";
constexpr float kMechDrawScale = 2.0f;
constexpr int kEntryLimitWord = 100;
constexpr float kSingleResultWord = -1.0f;
// The motor calculation menu opens on "PM/Reluctance-Motor Simulation".
constexpr int kMotorMenuItem = 2;

calc::SolverControl& solver() { return *state().calc.solver; }

void set_title(std::string_view text) {
  state().model.windings->action_title = blank_pad(text, kTitleLength);
}

void clear_rows() {
  write_mess_at(23, 1, -75, "");
  write_mess_at(24, 1, -75, "");
}

// OPTION: the element whose flux density and permeability the solution shows after each pass,
// pointed at in the model; "." ends without one.
void select_watch_element() {
  constexpr std::string_view kPrompt = " Select reference element for B observation: ";
  write_mess_at(23, 1, 5, kPrompt);
  model::show_message_gr(23, 1, 4, " Select reference element for B observation:");
  set_title("Select ref elem");
  calc::SolverControl& sc = solver();
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 0;
    model::locate_rph(kLocatePoint, x, y, key, r, phi, status);
    if (key == kKeyStop) {
      sc.watch_element = 0;
      sc.watch_flag = 0;
      break;
    }
    int element = 0, found = 0;
    model::find_ele_at_xy(x, y, element, found);
    if (found == 0 && element > 0) {
      model::draw_ele_fill(model::kByKey, element, kWatchColour, 0);
      sc.watch_element = element;
      sc.watch_flag = 1;
      break;
    }
    int answer = 1;
    model::message_n(" Element has not been selected! Try again:", 4, answer);
    sc.watch_element = 0;
    sc.watch_flag = 0;
  }
  float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
  int key = 0, status = 0;
  model::locate_rph(kLocateEnd, x, y, key, r, phi, status);
  clear_rows();
  model::show_message_gr(23, 1, -80, "");
}

// The curve loading's text of its status on the message line.
void curve_notice(int flag, const std::string& first, const std::string& second) {
  if (flag == 1) write_mess(trimmed(first));
  else if (flag > 1) write_mess(trimmed(second));
}

// CALONE: the single calculation of the static problem; the time-harmonic and transient
// problems have theirs in other menus.
void single_calculation() {
  ControlState& c = control();
  solver().relax_fact = kRelaxFact;
  c.field_freq = 0.0f;
  if (c.problem_type != kProblemMagnetostatic) return;
  int status = 0;
  status = calc::calc_field_mag().code;
  state().calc.multi_ctrl->field_menu.single_result = kSingleResultWord;
  // One stored field solution: the save question offers to clear it.
  state().calc.loss_lists->loss_pos_count = 1;
  state().calc.multi_ctrl->num_move_pos = 0;
  state().calc.multi_ctrl->nsteps = 0;
  if (status == 0) model::demag_magnets();
}

// CALONE of the stress problem: its loads, temperatures and joints, and the calculations of
// its menu.
void mechanical_calculation() {
  solver().relax_fact = kRelaxFact;
  control().field_freq = 0.0f;
  msk::open_mask(kMechMask, 0);
  fem_mech_loads();
}

// FLINES of the stress problem: the mesh deformed by the displacements, drawn at twice their
// size.
void displacement_drawing() {
  if (model::mech_state().results_valid == 0) {
    write_mess(" No results, execute first calculation!!");
    return;
  }
  const int kept = model::graphics_on();
  draw_displacement_mech(kMechDrawScale);
  grf::view().graphics_on = kept;
}

// CALMAG: the magnetising field solved, then the remanence it leaves in the magnets picked.
void remanence_calculation() {
  ControlState& c = control();
  c.problem_type = kProblemMagnetostatic;
  c.field_freq = 0.0f;
  solver().relax_fact = kRelaxFact;
  int status = 0;
  calc::check_bcond(status);
  if (status == 0) status = calc::calc_field_mag().code;
  write_mess_at(23, 1, -80, "");
  set_title("PM-Magn ");
  if (status == 0) fem_remanence();
  msk::open_mask("MFFIELDD", 0);
}

// FLINES: the number of lines asked, the model outline and, above two, the flux lines. A
// transient model is drawn with the field its last run left, and afterwards the model is as
// the menu had it, unsaved changes and all.
void flux_lines() {
  const int kept = model::graphics_on();
  const store::TsBufferView last_run;
  int count = 0;
  field_numlin(count);
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_contour(0);
  model::draw_all_se(4);
  calc::colour_set_var(kFieldLineColourVar) = kFieldLineColour;
  if (count > 2) draw_flux_lines(count);
  if (grf::view().graphics_on != 0) {
    int answer = kAnswerNo;
    choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer == kAnswerYes) model::hardcopy_menu();
  }
  grf::view().graphics_on = kept;
}

// DRWMUL: the diagrams of the last multiple calculation over current or position.
void multiple_diagrams() {
  calc::MultiCtrl& m = *state().calc.multi_ctrl;
  int mode = m.num_move_pos > 1 ? 2 : 1;
  field_funct_mode(mode, control().problem_type);
  const int kept = model::graphics_on();
  calc::MuNFlags flags;
  if (control().coord_system == kCoordRz) {
    flags.force2 = 0;
    flags.compare = 0;
  }
  int voltage = 1;
  calc::draw_mu_n(mode, std::string(80, ' '), flags, voltage, 0.0f);
  grf::view().graphics_on = kept;
}

// CALMUL: the menu of machine calculations (MF_MOTOR), whose first item is the multiple
// calculation of forces and flux over currents and positions.
void multiple_calculation() {
  MotorMenuArgs args;
  args.position = kMotorMenuItem;
  fem_motor_menu(args);
}

// The control words of the calculations at the entry: the movement mode of the multi-position
// runs (rotation in the polar system, else translation) and the words the Part of each
// calculation reads.
void entry_words() {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.linear_flag = control().coord_system == kCoordPolar ? 0 : 1;
  mc.field_menu.entry_cleared = {0, 0, 0};
  mc.field_menu.entry_limit = kEntryLimitWord;
}

}  // namespace field_stage_detail

std::string mesh_quality_line(float quality) {
  using namespace field_stage_detail;
  std::string line = "Mesh quality [%]= (Element Ri/Ra < 0.15)  " +
                     io::fmt_string("(F7.3)", 100.0f * quality);
  return blank_pad(line, kProtocolWidth);
}

void fem_field(FieldStageWords& words, int& calc_flag) {
  using namespace field_stage_detail;
  calc_flag = 0;
  ControlState& c = control();
  // The thermal problem has a field menu of its own.
  if (c.problem_type == kProblemThermal) {
    fem_field_therm();
    return;
  }
  calc::SolverControl& sc = solver();
  entry_words();
  sc.relax_fact = kRelaxFact;
  calc::MultiWdgTab& wdg = *state().calc.multi_wdg;
  const int windings = std::min(model::get_numwb(), calc::kMaxRunWindings);
  for (int i = 0; i < windings; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 1.0f;
  const GraphicsOnScope graphics;

  // The quality test shows slim elements green and leaves the quality in the control words,
  // which the protocol line below takes: its status adds nothing to that.
  (void)model::test_mesh_con();
  io::FileUnits& u = *state().io.file_units;
  const float quality = c.ctrl_word_block.real(kWordMeshFactor);
  store::write_protocol(u.protocol_unit, u.protocol_name, mesh_quality_line(quality));

  const int entry_item = words.item;
  int item = kFieldCalone;
  calc::init_field_flags();
  clear_rows();
  sc.maxit = 1;
  store::save_wrkbuf_tmp();
  int curve_flag = 0;
  std::string curve_text, check_text;
  curve_flag = calc::load_mc_for_calc(curve_text, check_text).code;
  if (c.nonlin_flag != 0) {
    sc.maxit = static_cast<int>(std::nearbyint(state().calc.fe_contr->num_nonl_it));
    if (sc.maxcop < kMinMaxcop) sc.maxcop = kResetMaxcop;
  }

  int leave_item = entry_item;
  const bool mechanical = c.problem_type == kProblemMechanical;
  // OPTION of a transient model has its options edited on the pass that follows.
  bool edit_ts_options = false;
  for (;;) {
    std::vector<int> menu;
    field_calc_option(menu);
    if (c.problem_type == kProblemTransient) field_param_ts(edit_ts_options ? 1 : 0);
    edit_ts_options = false;
    write_mess_at(23, 1, 1, blank_pad(trimmed(curve_text), 80));
    write_mess_at(24, 1, 1, blank_pad(trimmed(check_text), 80));
    field_menu_choice(item, menu, c.problem_type);
    grf::view().stage_entry = 1;
    switch (item) {
      case kFieldCalone:
        curve_notice(curve_flag, curve_text, check_text);
        if (mechanical) mechanical_calculation();
        else single_calculation();
        leave_item = kFieldCalone;
        item = kFieldFlines;
        break;
      case kFieldCalmul:
        calc_flag = 2;
        multiple_calculation();
        break;
      case kFieldCalmag:
        remanence_calculation();
        leave_item = kFieldCalmag;
        break;
      case kFieldFlines:
        if (mechanical) displacement_drawing();
        else flux_lines();
        break;
      case kFieldDrwmul: multiple_diagrams(); break;
      case kFieldQuit:
        state().calc.multi_ctrl->field_menu.leave_word = 0;
        // Everything since the entry goes, the results with it.
        store::rest_wrkbuf_tmp();
        model::redraw_pictures();
        model::draw_model();
        set_title("");
        words.item = leave_item;
        return;
      case kFieldSave:
        state().calc.multi_ctrl->field_menu.leave_word = 0;
        store::save_wrkbuf();
        store::save_par();
        set_title("");
        words.item = leave_item;
        return;
      default:
        if (c.problem_type == kProblemMagnetostatic) {
          field_options_static(menu);
          // The options are those of the next (static) solution, which sets its frequency
          // itself; a time-harmonic field held keeps the frequency it was solved at until then.
          if (!time_harmonic_field(c)) c.field_freq = 0.0f;
        }
        if (c.problem_type == kProblemTransient) edit_ts_options = true;
        // A stress problem has no flux density to watch.
        if (!mechanical) select_watch_element();
        item = kFieldCalone;
        break;
    }
  }
}

}  // namespace quelm::ui
