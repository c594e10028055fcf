#include "store/modelfile/model_open.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/file_names.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "store/defaults/db_reset.h"
#include "store/defaults/default_state.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "store/modelfile/model_save.h"
#include "io/files/model_lock.h"
#include "io/files/model_file_state.h"
#include "store/modelfile/param_file.h"
#include "store/modelfile/protocol_file.h"
#include "msk/text_field_editors.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/templates/template_state.h"
#include "model/draw/grx_file.h"
#include "model/mesh/mesh_settings.h"
#include "model/windings/induced_voltages.h"
#include "msk/field_editors.h"
#include "io/units/lun_pool.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "grf/plot_settings.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/templates/sp_rotor_common.h"
#include "model/windings/excitation.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "model/materials/loss_data.h"

namespace quelm::store {

namespace fs = std::filesystem;

namespace {

template <class T>
std::unique_ptr<T> copy_of(const std::unique_ptr<T>& record) {
  return std::make_unique<T>(*record);
}

// What opening a model changes before its model file is read: the database cleared for it, the
// view begun for it and the working parameters of its parameter file. A model file that its
// reader refuses (which leaves the records the file carries untouched) puts them back, so that
// the program holds the model and the parameters it had, not the parameters of the refused file
// beside the model before.
class HeldBeforeReading {
 public:
  HeldBeforeReading()
      : s_(state()),
        db_(s_.model.db->clone()),
        control_(copy_of(s_.base.control)),
        machine_(copy_of(s_.base.machine)),
        motor_sim_(copy_of(s_.base.motor_sim)),
        solver_(copy_of(s_.calc.solver)),
        multi_ctrl_(copy_of(s_.calc.multi_ctrl)),
        fe_loss_(copy_of(s_.model.fe_loss)),
        excitation_(copy_of(s_.model.excitation)),
        templates_(copy_of(s_.model.templates)),
        sp_rotor_(copy_of(s_.model.sp_rotor)),
        view_(copy_of(s_.grf.view)),
        flux_lines_(copy_of(s_.grf.flux_lines)),
        hardcopy_(copy_of(s_.grf.hardcopy)),
        param_words_(copy_of(s_.store.param_words)),
        zoom_window_(s_.grf.kernel->zoom_window),
        zoom_depth_(s_.grf.kernel->zoom_stack_depth),
        layout_(s_.io.model_file->data_layout_no) {}

  void put_back() {
    s_.model.db->assign(*db_);
    model::mesh_index_stale();
    *s_.base.control = *control_;
    *s_.base.machine = *machine_;
    *s_.base.motor_sim = *motor_sim_;
    *s_.calc.solver = *solver_;
    *s_.calc.multi_ctrl = *multi_ctrl_;
    *s_.model.fe_loss = *fe_loss_;
    *s_.model.excitation = *excitation_;
    *s_.model.templates = *templates_;
    *s_.model.sp_rotor = *sp_rotor_;
    *s_.grf.view = *view_;
    *s_.grf.flux_lines = *flux_lines_;
    *s_.grf.hardcopy = *hardcopy_;
    *s_.store.param_words = *param_words_;
    s_.grf.kernel->zoom_window = zoom_window_;
    s_.grf.kernel->zoom_stack_depth = zoom_depth_;
    s_.io.model_file->data_layout_no = layout_;
  }

 private:
  ProgramState& s_;
  std::unique_ptr<model::ModelDb> db_;
  std::unique_ptr<ControlState> control_;
  std::unique_ptr<MachineParam> machine_;
  std::unique_ptr<MotorSimParam> motor_sim_;
  std::unique_ptr<calc::SolverControl> solver_;
  std::unique_ptr<calc::MultiCtrl> multi_ctrl_;
  std::unique_ptr<model::FeLossCoeffs> fe_loss_;
  std::unique_ptr<model::ExcitationParams> excitation_;
  std::unique_ptr<model::TemplateState> templates_;
  std::unique_ptr<model::SpRotorCommon> sp_rotor_;
  std::unique_ptr<grf::ViewState> view_;
  std::unique_ptr<grf::FluxLineParam> flux_lines_;
  std::unique_ptr<grf::HardcopyParam> hardcopy_;
  std::unique_ptr<ParamFileWords> param_words_;
  grf::Window zoom_window_;
  int zoom_depth_;
  std::int32_t layout_;
};

constexpr std::size_t kProtocolNameLength = 80;
constexpr float kSmallestModulus = 0.1f;

void protocol(std::string_view text) {
  io::FileUnits& u = *state().io.file_units;
  write_protocol(u.protocol_unit, u.protocol_name, text);
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// What an opening for the saves found: whether the model file and its parameter file existed.
struct Opened {
  bool ok = false;
  bool model_existed = false;
  bool param_existed = false;
};

std::string param_file_of(const std::string& path) {
  const FileNameParts parts = file_split_name(path);
  return file_make_name(parts.directory, parts.name, "A7", 0);
}

void refuse_open(const std::string& text) {
  state().io.model_file->open_failure = text;
  write_mess(text);
}

// The model file and its parameter file made ready for the saves of the open model. The
// model's lock comes first: a model that another program holds open is refused with nothing
// touched. The files there are kept as backups ("~") and opened as they stand: each save
// replaces a file whole once the new one is complete, so none is ever emptied before. A save's
// new file that a run ended in the middle of a save left behind is removed: while the lock is
// held no other program saves this model. Then the work files are made anew.
Opened open_for_writing(const std::string& path) {
  Opened o;
  state().io.model_file->open_failure.clear();
  std::string held;
  if (!io::lock_model_file(path, held)) {
    refuse_open(held);
    return o;
  }
  const std::string param = param_file_of(path);
  o.model_existed = exists(path);
  o.param_existed = exists(param);
  for (const std::string& file : {path, param}) {
    std::remove((file + ".saving").c_str());
    // A backup that cannot be made is reported there; the file itself stays whole anyway.
    int status = 0;
    io::file_keep_backup_copy(file, status);
  }
  file_fem_open(path, io::kModeInPlace, 1);
  o.ok = state().io.file_units->model_unit > 0;
  if (!o.ok) io::unlock_model_file();
  return o;
}

// The first save of a model just opened for its saves. When it fails, the reason is kept for
// the caller, the model's files are closed (the lock given up with them), the files the
// opening made are removed and those that were there before stay as they were.
bool first_save(const std::string& path, const Opened& o) {
  if (save_wrkbuf() == kModelFileOk && save_par()) return true;
  state().io.model_file->open_failure = state().io.model_file->message;
  std::string name = path;
  int open_flag = 1;
  file_fem_save(name, open_flag, kSaveDiscard);
  if (!o.model_existed) std::remove(path.c_str());
  if (!o.param_existed) std::remove(param_file_of(path).c_str());
  state().io.file_units->model_file_name.clear();
  return false;
}

// Shows where the model came from on the mask on the screen.
void show_model_fields(const std::string& in_dir, const std::string& name) {
  if (state().base.control->batch_mode != 0 || msk::msk_get_mode() != msk::kRunInteractive) return;
  std::string in = in_dir, out = state().io.file_dir_table->pair(io::kKindModel).out_dir, file = name;
  std::string title = blank_pad(state().grf.view->model_title, io::kModelTitleLength);
  msk::edit_dir_field(msk::kFieldShow, "INPDIR", in);
  msk::edit_dir_field(msk::kFieldShow, "OUTDIR", out);
  int term = 0, status = 0;
  msk::mskchar("TITLE", msk::kEditShow, title, 0, term, status);
  msk::edit_name_field(msk::kFieldShow, "FILNAM", file);
}

void set_forms(std::int32_t input_form) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, io::kKindModel, in_dir, out_dir, in_form, out_form);
  in_form = input_form;
  out_form = io::kFileFormBinary;
  io::file_dirs(io::kDirsStore, io::kKindModel, in_dir, out_dir, in_form, out_form);
}

}  // namespace

bool refuse_held_model(const std::string& path) {
  std::string held;
  state().io.model_file->open_failure.clear();
  if (!io::model_file_held_elsewhere(path, held)) return false;
  refuse_open(held);
  return true;
}

void close_protocol() {
  io::FileUnits& u = *state().io.file_units;
  if (u.protocol_unit < 0) io::mskfree_lun(-u.protocol_unit);
  if (u.protocol_unit > 0) {
    std::string ignored;
    io::file_close(u.protocol_unit, ignored, 1, 1);
  }
  u.protocol_unit = 0;
}

void open_protocol(const std::string& name) {
  close_protocol();
  io::FileUnits& u = *state().io.file_units;
  u.protocol_name = name;
  io::file_open(name, io::kFormText, io::kModeNew, u.protocol_unit);
}

void file_model_dialog(std::string_view path, int form, int& model_open, int& spare, int& status) {
  ProgramState& s = state();
  io::FileUnits& u = *s.io.file_units;
  io::FileDirTable& dirs = *s.io.file_dir_table;
  set_forms(form);
  spare = 0;
  status = 0;
  model_open = 0;
  s.io.model_file->open_failure.clear();
  protocol("enter READ_EXISTING_FILE");

  FileNameParts parts = file_split_name(path);
  std::string& dir = parts.directory;
  const std::string& name = parts.name;
  protocol(name.substr(0, kProtocolNameLength));
  if (dir.empty()) dir = dirs.pair(io::kKindModel).in_dir;
  std::string model_path = file_make_name(dir, name, parts.extension, 0);
  std::string param_path = file_make_name(dir, name, form == io::kFileFormBinary ? "A7" : "A7A", 0);
  // A model file without its parameter file (or a missing model file) is reported; the model
  // in memory stays as it is.
  for (const std::string& f : {model_path, param_path}) {
    if (!exists(f)) {
      io::file_error(31, f);
      status = 1;
      return;
    }
  }
  io::file_open(param_path, form, io::kModeOld, u.param_unit);
  io::file_open(model_path, form, io::kModeOld, u.model_unit);
  if (u.param_unit <= 0 || u.model_unit <= 0) {
    std::string ignored;
    io::file_close(u.param_unit, ignored, 1, 1);
    io::file_close(u.model_unit, ignored, 1, 1);
    status = 1;
    return;
  }

  float kept_modulus = s.model.mech_materials->emodul[0];
  HeldBeforeReading held;
  model::init_view_state();
  init_counters();
  rest_par();
  bool fe_control_read = false;
  const int read = rest_wrkbuf(fe_control_read);  // a refused file is reported there
  if (s.model.mech_materials->emodul[0] < kSmallestModulus) s.model.mech_materials->emodul[0] = kept_modulus;
  std::string ignored;
  io::file_close(u.model_unit, ignored, 1, 1);
  io::file_close(u.param_unit, ignored, 1, 1);
  if (read != kModelFileOk) {
    held.put_back();
    u.model_file_name.clear();
    status = 1;
    return;
  }
  // The field held is the model's, read as its problem type tells, at the loss frequency of its
  // parameter file (read above while the field before was still held).
  take_loss_frequency();
  // The model's FE control values are those its file holds, when it holds them (the binary
  // form in the current layout): they count as established, so that no first run lays the
  // defaults over them. A file without them leaves them to the defaults of the first run.
  if (fe_control_read) s.base.control->fe_contr_flag = 1;
  // The mechanical solution in memory is that of the model before.
  model::mech_state().results_valid = 0;
  // The winding shift of the opened model separates its coil sides at its force path radius.
  s.model.templates->wdg_shift_radius = s.base.machine->fc_radius;
  show_model_fields(dir, name);

  dirs.model_input_form = io::kFileFormBinary;
  dirs.model_file_form = io::kFileFormBinary;
  std::string out_path;
  io::file_check_overwrite(1, name, "I7A", "I7", io::kKindModel, 1, out_path, status);
  // An answer other than Yes leaves the file there untouched; the model is not taken on.
  if (status != io::kOverwriteWrite) {
    u.model_file_name.clear();
    return;
  }
  const Opened opened = open_for_writing(out_path);
  if (!opened.ok || !first_save(out_path, opened)) {
    status = 1;
    u.model_file_name.clear();
    return;
  }
  // The model's own picture: what the menus draw of it is kept there.
  model::open_grx_file(out_path);
  show_model_fields(dir, name);
  protocol("FILE_OPEN ok");
  model_open = 1;
  s.io.model_file->model_name = name.substr(0, io::kModelNameLength);
  u.model_file_name = out_path;
}

bool create_new_model(std::string_view name, std::string_view title, std::string& path,
                      int& status, NewModelRoad road) {
  ProgramState& s = state();
  io::FileDirTable& dirs = *s.io.file_dir_table;
  status = 0;
  s.io.model_file->open_failure.clear();
  const bool menu = road == NewModelRoad::kMenu;
  // The name and title may be the program's own texts (the input file menu edits the title in
  // place), which the new model's defaults reset below: both are copied first.
  const std::string new_title(trimmed(title.substr(0, io::kModelTitleLength)));
  std::string given(trimmed(name));
  // The model-file ending of the name is dropped. The script commands hand the name with the
  // ending added, so a one-letter model ("a" + ".I7") drops it too; a name typed in the menu
  // keeps it below five characters ("a.I7" is the model a.I7.I7).
  const std::size_t shortest = menu ? 5 : 4;
  if (given.size() >= shortest && given[given.size() - 3] == '.' && given.back() == '7')
    given.resize(given.size() - 3);
  dirs.model_input_form = io::kFileFormBinary;
  dirs.model_file_form = io::kFileFormBinary;

  FileNameParts parts = file_split_name(given);
  std::string& dir = parts.directory;
  std::string base = parts.name;
  if (!parts.extension.empty()) base += "." + parts.extension;
  std::string& out_dir = dirs.pair(io::kKindModel).out_dir;
  if (menu) {
    // The menu's model file always goes to the model output directory; a directory typed with
    // the name holds its protocol file alone.
    if (dir.empty()) dir = out_dir;
    io::file_check_overwrite(1, base, "I7A", "I7", io::kKindModel, 1, path, status);
  } else {
    // A script's name with a directory of its own is created there, any other in the model
    // output directory; the overwrite check looks at the file that is written.
    const std::string kept_out_dir = out_dir;
    if (dir.empty()) dir = out_dir;
    else out_dir = dir;
    io::file_check_overwrite(1, base, "I7A", "I7", io::kKindModel, 1, path, status);
    out_dir = kept_out_dir;
    // No or Cancel to the overwrite question: the file there stays, nothing is created. A run
    // without a console, where nobody answers (no log played back), creates the model; the old
    // file is kept as backup.
    if (status != io::kOverwriteWrite && msk::msk_answered()) return false;
  }
  // In the menu the answer is passed back and the model is created whatever it was: the old
  // model file and its parameter file stay as backups ("~").
  const int answer = status;
  // The lock first: the protocol file of a model that another program holds stays as it is.
  std::string held;
  if (!io::lock_model_file(path, held)) {
    refuse_open(held);
    status = 1;
    s.io.file_units->model_file_name.clear();
    return false;
  }

  // The menu's protocol keeps the blanks of the name; a script's is named as its model file.
  std::string protocol_name = base;
  if (!menu) protocol_name = file_name_without_blanks(base);
  open_protocol(file_make_name(dir, protocol_name, "PROT", 0));
  const Opened opened = open_for_writing(path);
  if (!opened.ok) {
    status = 1;
    s.io.file_units->model_file_name.clear();
    return false;
  }
  init_counters();
  init_defaults();
  model::take_field_of_problem_type();  // a new model holds no field
  model::init_view_state();
  model::mesh_settings().features_as_drawn = 0;
  s.grf.view->model_title = new_title;
  if (!first_save(path, opened)) {
    status = 1;
    return false;
  }
  model::open_grx_file(path);
  s.io.model_file->model_name = base.substr(0, io::kModelNameLength);
  s.io.file_units->model_file_name = path;
  // The menu is told the answer; a script's model that nobody was asked about is made.
  status = menu ? answer : 0;
  return true;
}

}  // namespace quelm::store
