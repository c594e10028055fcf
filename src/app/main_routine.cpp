#include "app/main_routine.h"

#include <array>
#include <cstdio>
#include <memory>

#include "base/errors.h"
#include "app/app_messages.h"
#include "app/app_view_hooks.h"
#include "base/work_control.h"
#include "app/exit_roads.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "app/program_entry.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "calc/magstat/result_reset.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "store/defaults/default_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_save.h"
#include "store/modelfile/protocol_file.h"
#include "io/files/run_scratch.h"
#include "model/db/model_scans.h"
#include "model/materials/mc_demag.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "io/units/lun_pool.h"
#include "msk/mask_library.h"
#include "msk/message_line.h"
#include "msk/screen_hardcopy.h"
#include "msk/terminal_services.h"
#include "platform/mq_front.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "ui/dialogs/hardcopy_mask.h"
#include "ui/files/input_file_menu.h"
#include "ui/graphics_param.h"
#include "ui/geommenus/geometry_menu.h"
#include "ui/main_menu.h"
#include "ui/meshmenus/mesh_menu.h"
#include "ui/meshmenus/ndchn_menu.h"
#include "ui/curves/curve_menu.h"
#include "ui/stagemenus/analysis_menu.h"
#include "ui/stagemenus/bcond_menu.h"
#include "ui/stagemenus/field_stage_menu.h"
#include "store/buffers/ts_work_buffer.h"
#include "ui/stagemenus/element_menu.h"
#include "ui/stagemenus/subregion_menu.h"
#include "ui/windings/branch_menu.h"
#include "ui/stagemenus/material_menu.h"
#include "ui/stagemenus/transf_menu.h"
#include "ui/stagemenus/mech_material_menu.h"
#include "ui/stagemenus/node_menu.h"
#include "ui/stagemenus/therm_material_menu.h"
#include "ui/files/save_menu.h"
#include "model/draw/grx_file.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/picture_management.h"

namespace quelm {

namespace {

constexpr int kStageScript = 18;
constexpr std::size_t kRunDateLength = 10;
constexpr std::size_t kSaveNameLength = 43;
constexpr std::size_t kNotSavedNameLength = 40;
constexpr std::size_t kMessageWidth = 80;
constexpr int kMessageNumber = 32;  // the message line's plain text

bool no_window_problem(int problem_type) {
  return problem_type == kProblemMechanical || problem_type == kProblemThermal;
}

class MainRoutine {
 public:
  int run();

 private:
  int run_stages();
  io::FileUnits& units() { return *state().io.file_units; }
  ControlState& control() { return *state().base.control; }
  // The model file name copied, and whether it names a model.
  void copy_model_name() {
    name_ = units().model_file_name;
    model_open_ = trim_len(name_) >= 2 ? 1 : 0;
  }
  void menu(int proposed) {
    stage_ = proposed;
    ui::fem_menu(stage_, model_open_, menu_reload_);
  }
  // False when the model could not be saved: it stays open, the reason is on the message line
  // and the files on disk are as they were.
  bool save(int action) {
    return store::file_fem_save(name_, model_open_, action) == store::kModelFileOk;
  }

  void start();
  void script_mode();
  void tell_failures();

 public:
  // The stage routines of the main-menu items 2 to 15: each runs its stage for the problem type
  // and returns the item proposed after it.
  int stage_graphics();
  int stage_geometry();
  int stage_node_chains();
  int stage_mesh();
  int stage_nodes();
  int stage_elements();
  int stage_subregions();
  int stage_materials();
  int stage_transf();
  int stage_windings();
  int stage_curves();
  int stage_bcond();
  int stage_field();
  int stage_analysis();

 private:
  // Runs the stage of `stage_`; false when the run goes to its end.
  bool dispatch();
  bool input_file_stage();
  void quit_stage();
  bool exit_stage();
  void end();

  int stage_ = ui::kItemSelectInput;
  int model_open_ = 0;
  int menu_reload_ = 0;
  int protocol_flag_ = 0;
  int run_status_ = 0;
  int port_ = -1, second_port_ = -1;
  std::string script_;
  std::string name_;
  // The words of the field and evaluation menus kept between their stages.
  ui::FieldStageWords field_words_;
  int analysis_item_ = 1;
  // The evaluation stage of a transient model reads the state of its last run; the model as
  // the stage found it comes back after the main menu.
  std::unique_ptr<store::TsBufferView> last_run_view_;
};

// The stage of a main-menu item: its routine and whether the next opening of a file is written
// to the protocol afterwards.
struct Stage {
  int (MainRoutine::*run)();
  int protocol;
};

constexpr std::array<Stage, 16> kStageTable = {{
    {nullptr, 0},
    {nullptr, 0},
    {&MainRoutine::stage_graphics, 0},   // GRAFIC
    {&MainRoutine::stage_geometry, 1},   // GEOMET
    {&MainRoutine::stage_node_chains, 1},  // NODCHN
    {&MainRoutine::stage_mesh, 1},       // SUPEL
    {&MainRoutine::stage_nodes, 0},      // NODE
    {&MainRoutine::stage_elements, 0},   // ELEM
    {&MainRoutine::stage_subregions, 1},  // SUBREG
    {&MainRoutine::stage_materials, 1},  // MATER
    {&MainRoutine::stage_transf, 1},     // TRANSF
    {&MainRoutine::stage_windings, 1},   // BRANCH
    {&MainRoutine::stage_curves, 0},     // MAGCRV
    {&MainRoutine::stage_bcond, 1},      // BCOND
    {&MainRoutine::stage_field, 1},      // FIELD
    {&MainRoutine::stage_analysis, 0},   // ANALYS
}};

void MainRoutine::start() {
  app::install_app_messages();
  app::install_app_view_hooks();
  // Floating-point faults are not turned into traps: a trap would end the process without a
  // save; the numerical routines test their results where it matters.
  msk::msk_options();
  control().problem_type = kProblemMagnetostatic;
  msk::open_mask("MFMENU", 0);
  ui::clear_break_flag();
  // The graphics window is set up in every mode; without a screen (batch, capture) the
  // switched-off device answers, and the kernel still records the pictures for plot files.
  model::init_graphics_window();
  store::init_defaults();
  model::init_view_state();
  units().result_unit = 0;
  units().protocol_unit = 0;
  control().batch_mode = 0;
  stage_ = ui::kItemSelectInput;
  model_open_ = 0;
  menu_reload_ = 0;

  platform::mq_checkargs(state().base.startup->arg_list, port_, second_port_);
  bool found = script_arg_search(script_);
  if (found) {
    stage_ = kStageScript;
    control().batch_mode = 1;
    if (port_ >= 0) {
      second_port_ = port_;
      port_ = -1;
    }
  }
  bool queue = port_ >= 0 || second_port_ >= 0;
  if (queue) {
    platform::mq_start(port_, second_port_);
    if (port_ >= 0) {
      stage_ = kStageScript;
      control().batch_mode = 1;
    }
  }
  qsl::qsl_log_open(queue ? 0 : 1);

  if (stage_ == ui::kItemSelectInput) ui::fem_menu(stage_, model_open_, 0);
  if (stage_ != kStageScript) menu_reload_ = 1;
  if (stage_ != ui::kItemExit) {
    state().base.startup->run_date_text = get_date_dmy().substr(0, kRunDateLength);
    protocol_flag_ = 1;
  }
}

// The failures of the work since the last look (a file that could not be written, a run its
// input refused), each on the message line unless the work said it there (in a run without a
// console on standard error). A run without a console ends with a non-zero status: nobody
// but the log saw them.
void MainRoutine::tell_failures() {
  const bool unattended = msk::msk_get_mode() != msk::kRunInteractive;
  for (const WorkFailure& failure : take_failures()) {
    if (!failure.told) write_mess(failure.text);
    if (unattended) keep_failure();
  }
}

void MainRoutine::script_mode() {
  control().batch_mode = 1;
  std::string summary;
  int error_flag = 0;
  qsl::qsl_start(blank_pad(script_, kMaxFileName), summary, error_flag);
  const qsl::QslState& q = qsl::qsl_state();
  if (q.last_run_failed) run_status_ = kExitAbnormal;
  // A computation that kept a result although it stopped on a limit fails a run without a
  // console: nobody saw the warning but the log.
  if (q.limit_stops > 0 && msk::msk_get_mode() != msk::kRunInteractive) {
    std::fprintf(stderr, "QSL-WARNING: %d calculation(s) stopped on a limit, see %s\n",
                 q.limit_stops, q.log_name.empty() ? qsl::kLogName : q.log_name.c_str());
    std::fflush(stderr);
    run_status_ = kExitAbnormal;
  }
  // The same for a calculation that failed: the script was warned, nobody else.
  if (q.failed_calcs > 0 && msk::msk_get_mode() != msk::kRunInteractive) {
    std::fprintf(stderr, "QSL-WARNING: %d calculation(s) of run_models failed, see %s\n",
                 q.failed_calcs, q.log_name.empty() ? qsl::kLogName : q.log_name.c_str());
    std::fflush(stderr);
    run_status_ = kExitAbnormal;
  }
  menu_reload_ = 1;
  copy_model_name();
  const bool exit_request = q.exit_request != 0;
  // A run without a console ends after its script: there is no one to answer the menus.
  const bool unattended = msk::msk_get_mode() != msk::kRunInteractive;
  // The error in one line, whole: the reason, then the place.
  if (error_flag != 0) write_mess_local(qsl::qsl_error_line(std::string::npos));
  if (!exit_request && !unattended) {
    menu(ui::kItemSelectInput);
    return;
  }
  stage_ = ui::kItemExit;
  // A model that the script's commands opened and left open is closed without saving: the
  // script saves what it wants kept.
  if (q.script_model_flag != 0 && model_open_ != 0 && error_flag == 0) save(store::kSaveDiscard);
}

bool MainRoutine::input_file_stage() {
  units().result_unit = 0;
  if (model_open_ != 0) {
    int answer = ask_save_model(1, name_);
    if (answer == kAnswerCancel) {
      menu(ui::kItemSelectInput);
      return true;
    }
    if (!save(answer == kAnswerYes ? store::kSaveClose : store::kSaveDiscard)) {
      menu(ui::kItemSelectInput);
      return true;
    }
    // The closed model is no longer the current one, whatever the menu does next.
    units().model_file_name.clear();
  }
  std::string path;
  int spare = 0, status = 0;
  // Screen hardcopies of the file selection go to PostScript, whatever MSK_COPY_DEV chose.
  ui::set_screen_hardcopy_ps();
  ui::file_select_menu2(path, model_open_, spare, status);
  if (protocol_flag_ == 1)
    store::write_protocol(units().protocol_unit, units().protocol_name, "New File open");
  if (status < 0 && qsl::qsl_state().exit_request == 0) {
    // RETURN of the menu or of its file box: the main menu comes back (a model the stage
    // closed stays closed), and its EXIT ends the program.
    copy_model_name();
    protocol_flag_ = 1;
    menu(ui::kItemSelectInput);
    return true;
  }
  if (qsl::qsl_state().exit_request != 0) {
    // Ended from the error of a failed script run: an abnormal end.
    if (qsl::qsl_state().exit_request != 0 && qsl::qsl_state().last_run_failed)
      run_status_ = kExitAbnormal;
    copy_model_name();
    if (model_open_ != 0 && !save(store::kSaveClose)) {
      std::fprintf(stderr, "The model could not be saved: %s\n",
                   state().io.model_file->message.c_str());
      std::fflush(stderr);
      run_status_ = kExitAbnormal;
    }
    return false;
  }
  copy_model_name();
  int proposed = ui::kItemSelectInput;
  if (model_open_ != 0) {
    // The hardcopies of the model's masks are named after it.
    msk::msk_set_hcname(state().io.model_file->model_name);
    msk::msk_set_sigint(ctrl_c_handler);
    if (status == 0) {
      // A model file of an earlier release may hold its polar magnets in the old form.
      model::conv_old_pm_model();
      model::set_window_ndchn(1);
      // A model that a script's command loaded has been drawn by that command.
      if (qsl::qsl_state().script_view_flag == 0) {
        model::redraw_pictures();
        grf::g_lwidth(0);
        model::draw_model();
      }
      proposed = ui::kItemGraphics;
    }
  }
  protocol_flag_ = 1;
  menu(proposed);
  return true;
}

void MainRoutine::quit_stage() {
  int answer = ui::fem_savefile();
  if (answer == ui::kSaveClose || answer == ui::kSaveAsClose) {
    int clear = answer;
    ask_clear_results(model_open_, clear);
  }
  int proposed = ui::kItemQuit;
  if (answer >= ui::kSaveClose && answer <= ui::kSaveContinue) {
    // Saving and closing clears the open flag; saving a copy keeps the model open, and so does
    // a save that failed.
    save(answer);
    if (answer != ui::kSaveContinue && model_open_ == 0) proposed = ui::kItemSelectInput;
  }
  protocol_flag_ = 1;
  menu(proposed);
}

bool MainRoutine::exit_stage() {
  copy_model_name();
  int answer = ask_save_model(1, name_);
  if (answer == kAnswerCancel) {
    menu(ui::kItemExit);
    return true;
  }
  // A model that could not be saved keeps the run in the menu.
  if (!save(answer == kAnswerYes ? store::kSaveClose : store::kSaveDiscard)) {
    menu(ui::kItemExit);
    return true;
  }
  return false;
}

bool MainRoutine::dispatch() {
  control().batch_mode = 0;
  grf::view().stage_entry = 1;
  if (stage_ < ui::kItemGraphics || stage_ > ui::kItemExit) return input_file_stage();
  if (stage_ == ui::kItemQuit) {
    quit_stage();
    return true;
  }
  if (stage_ == ui::kItemExit) return exit_stage();
  const Stage& s = kStageTable[static_cast<std::size_t>(stage_)];
  const int proposed = (this->*s.run)();
  protocol_flag_ = s.protocol;
  menu(proposed);
  last_run_view_.reset();
  return true;
}

int MainRoutine::stage_graphics() {
  ui::fem_graf_param();
  return ui::kItemGraphics;
}

int MainRoutine::stage_geometry() {
  ui::fem_geom();
  return ui::kItemNodeChains;
}

int MainRoutine::stage_node_chains() {
  ui::fem_ndchn();
  return ui::kItemMesh;
}

int MainRoutine::stage_mesh() {
  ui::fem_supel();
  return item_after_mesh_stage();
}

int MainRoutine::stage_nodes() {
  ui::fem_node();
  return ui::kItemNodes;
}

int MainRoutine::stage_elements() {
  ui::fem_elem();
  return ui::kItemElements;
}

int MainRoutine::stage_materials() {
  switch (control().problem_type) {
    case kProblemMechanical: ui::fem_mater_mech(); break;
    case kProblemThermal: ui::fem_mater_therm(); break;
    default: ui::fem_mater(); break;
  }
  return ui::kItemTransform;
}

int MainRoutine::stage_transf() {
  ui::fem_transf();
  return ui::kItemTransform;
}

int MainRoutine::stage_subregions() {
  ui::fem_subreg();
  return ui::kItemMaterials;
}

// The mechanical and thermal problems have neither windings nor magnetisation curves.
int MainRoutine::stage_windings() {
  if (no_window_problem(control().problem_type)) return ui::kItemBoundary;
  ui::fem_branch();
  return ui::kItemWindings;
}

int MainRoutine::stage_curves() {
  if (!no_window_problem(control().problem_type)) ui::fem_magcurv();
  return ui::kItemBoundary;
}

int MainRoutine::stage_bcond() {
  ui::fem_bcond();
  return ui::kItemField;
}

int MainRoutine::stage_field() {
  int calc_flag = 0;
  ui::fem_field(field_words_, calc_flag);
  return ui::kItemAnalysis;
}

int MainRoutine::stage_analysis() {
  // A transient problem is evaluated on the state of its time-stepping buffer; the model as
  // it was, unsaved changes and all, comes back after the main menu.
  last_run_view_ = std::make_unique<store::TsBufferView>();
  ui::fem_analys(analysis_item_);
  return ui::kItemAnalysis;
}

void MainRoutine::end() {
  if (port_ >= 0 || second_port_ >= 0) platform::mq_close();
  qsl::qsl_log_close();
  msk::mskfinit();
  model::close_graphics();
  remove_scratch_files();
  io::msk_reset_luns();
}

int MainRoutine::run() {
  try {
    return run_stages();
  } catch (const CloseRequest&) {
    // Long work was left at a safe point for a close request: the close road ends the run
    // here, with the console as it stands.
    act_on_close_request();
    return kExitAbnormal;
  }
}

int MainRoutine::run_stages() {
  start();
  while (stage_ != ui::kItemExit || model_open_ != 0) {
    act_on_close_request();
    if (stage_ == kStageScript) {
      script_mode();
      tell_failures();
      continue;
    }
    // Without an open model only SELINP and EXIT lead anywhere.
    if (model_open_ == 0 && stage_ != ui::kItemSelectInput) {
      if (stage_ == ui::kItemExit) break;
      // The key that takes the hint away goes on to the menu.
      msk::mskerror_keep_key(kMessageNumber, blank_pad("Select Input File First !!!", kMessageWidth));
      menu(ui::kItemSelectInput);
      continue;
    }
    const bool go_on = dispatch();
    tell_failures();
    if (!go_on) break;
  }
  act_on_close_request();
  end();
  // What the end could not write (the log, the journal, the graphics files): no message line
  // is left to show it.
  if (keep_failures_at_end()) run_status_ = kExitAbnormal;
  return run_status_;
}

}  // namespace

bool script_arg_search(std::string& name) {
  const auto& args = state().base.startup->arg_list;
  const std::size_t i = script_arg_index(args);
  // The whole argument: a path with blanks is one argument here.
  name = i > 0 ? std::string(trimmed(args[i])) : std::string();
  return i > 0;
}

int ask_save_model(int mode, const std::string& name) {
  std::string_view n = trimmed(name);
  int answer = 0;
  if (mode == 1) {
    answer = kAnswerYes;
    choice_dialog("Save file \"" + std::string(last_chars(n, kSaveNameLength)) + "\" first?",
                  kChoiceNoYesCancel, answer);
    if (answer == kAnswerYes) {
      ask_clear_results(1, answer);
      answer = kAnswerYes;
    }
  } else {
    answer = kAnswerCancel;
    choice_dialog("File \"" + std::string(last_chars(n, kNotSavedNameLength)) + "\" not saved?",
                  kChoiceOkCancel, answer);
  }
  return answer;
}

void ask_clear_results(int open, int& answer) {
  int mode = 0;
  platform::mq_get_mode(mode);
  if (open == 0 || state().io.file_dir_table->model_file_form != io::kFileFormBinary ||
      state().calc.loss_lists->loss_pos_count <= 0 || mode == 1)
    return;
  answer = kAnswerNo;
  choice_dialog("Clear FE results (enhanced compatibility with prev. versions)?", kChoiceNoYes,
                answer);
  if (answer == kAnswerYes) calc::lua_clear_fe_results();
}

void remove_scratch_files() { io::remove_run_scratch(); }

int item_after_mesh_stage() {
  return model::ndchn_state().ndchn_check_flag == 0 ? ui::kItemNodeChains : ui::kItemSubregions;
}

int fem_main() { return MainRoutine().run(); }

}  // namespace quelm
