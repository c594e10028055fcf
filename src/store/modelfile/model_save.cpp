#include "store/modelfile/model_save.h"

#include <filesystem>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "store/defaults/db_compress.h"
#include "io/files/file_questions.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "io/files/model_file_state.h"
#include "io/files/model_lock.h"
#include "store/modelfile/param_file.h"
#include "store/buffers/ts_work_buffer.h"
#include "model/materials/punch_zones.h"
#include "grf/view_state.h"

namespace quelm::store {

namespace {

constexpr const char* kCompressing = "Data now will be compressed - wait ...";

void show_progress() { write_mess_at(23, 4, 4, kCompressing); }
void remove_progress() { write_mess_at(23, 4, -60, " "); }

// Compacts the model database; on screen with the progress line and the report of what the
// check found wrong.
void compress_and_check(bool on_screen = true) {
  DbCheckList list;
  if (on_screen) show_progress();
  compress_model_db(list);
  if (!on_screen) return;
  remove_progress();
  if (!list.consistent()) print_db_check_errors(list);
}

// Closes the model file and its parameter file; both are kept.
void close_model_files() {
  io::FileUnits& f = *state().io.file_units;
  std::string unused;
  io::file_close(f.model_unit, unused, 1, -2);
  io::file_close(f.param_unit, unused, 1, -2);
}

// Closes and deletes the work files; the time-stepping file is kept when it existed before the
// model was opened, the data file of the fast calculation drivers is kept.
void close_work_files() {
  ProgramState& s = state();
  io::FileUnits& f = *s.io.file_units;
  std::string unused;
  for (int i = 0; i < io::kWorkFiles; ++i) {
    const auto file = static_cast<io::WorkFile>(i);
    if (file != io::WorkFile::Stp) io::file_close(f.work_unit(file), unused, 0, 2);
  }
  io::file_close(f.result_unit, unused, 1, -2);
  io::file_close(f.work_unit(io::WorkFile::Stp), unused, s.io.model_file->saved(io::WorkBuffer::TimeStepping), 2);
  ts_buffer_changed();
}

// Whether two names name the same file ("./motor.I7" and "motor.I7" do).
bool same_file(std::string_view a, std::string_view b) {
  namespace fs = std::filesystem;
  std::error_code ea, eb;
  const fs::path pa = fs::weakly_canonical(fs::path(trimmed(a)), ea);
  const fs::path pb = fs::weakly_canonical(fs::path(trimmed(b)), eb);
  if (ea || eb)
    return fs::path(trimmed(a)).lexically_normal() == fs::path(trimmed(b)).lexically_normal();
  return pa == pb;
}

void final_steps() {
  io::FileUnits& f = *state().io.file_units;
  if (f.list_open != 0) {
    std::string unused;
    io::file_close(f.list_unit, unused, 1, -2);
    f.list_open = 0;
  }
  model::free_punch_zones();
}

// The parameter file and the model file written on their units: status 0, or the status of the
// first that failed, whose message stays in `ModelFileState::message`.
int save_files() {
  io::ModelFileState& m = *state().io.model_file;
  const bool params = save_par();
  const std::string params_message = m.message;
  const int status = save_wrkbuf();
  if (status != kModelFileOk) return status;
  if (params) return kModelFileOk;
  m.message = params_message;
  return kModelFileNotSaved;
}

// Closes every file of the model and gives its lock up.
void close_model() {
  close_model_files();
  close_work_files();
  io::unlock_model_file();
}

// A model whose save failed stays open with its files, so that nothing of it is lost.
int save_and_close(int& open_flag) {
  save_par();
  compress_and_check(state().base.control->batch_mode == 0);
  const int status = save_files();
  if (status != kModelFileOk) return status;
  close_model();
  open_flag = 0;
  return kModelFileOk;
}

// Refuses a new file that another program holds open as its model.
bool held_elsewhere(const std::string& name) {
  std::string message;
  if (!io::model_file_held_elsewhere(name, message)) return false;
  state().io.model_file->message = "Model file not saved: " + message;
  write_mess(state().io.model_file->message);
  return true;
}

// Asks for the new file; false (and the old name back) when the user left without one, or
// when another program holds the file open.
bool ask_new_file(std::string& name, const std::string& old_name) {
  int open_mode = 0, result = 0;
  io::file_questions().name_output_file(name, "I7A", "I7", io::kKindModel, 0, open_mode, 0,
                                        result);
  if (result == 0 && !held_elsewhere(name)) return true;
  name = old_name;
  state().io.file_units->model_file_name = old_name;
  return false;
}

std::string edited_title() {
  std::string title = state().grf.view->model_title;
  io::file_questions().ask_model_title(title);
  return title;
}

// Opens the new model file and its parameter file in the form chosen in the dialog, as they
// stand: the save replaces them whole.
void open_new_files(const std::string& name) {
  io::FileDirTable& dirs = *state().io.file_dir_table;
  const std::int32_t form = dirs.model_file_form;
  file_fem_open(name, io::kModeInPlace, 0);
  dirs.model_file_form = form;
}

int save_old_layout(std::string& name, int& open_flag) {
  ProgramState& s = state();
  io::FileDirTable& dirs = *s.io.file_dir_table;
  dirs.model_input_form = io::kFileFormBinary;
  dirs.model_file_form = io::kFileFormBinary;
  const std::string old_name = name;
  if (!ask_new_file(name, old_name)) return kModelFileOk;
  const std::string title = edited_title();
  close_model_files();
  close_work_files();
  open_new_files(name);
  s.grf.view->model_title = title;
  compress_and_check();
  const bool params = save_par();
  const std::string params_message = s.io.model_file->message;
  int status = save_wrkbuf_old_version();
  if (status == kModelFileOk && !params) {
    s.io.model_file->message = params_message;
    status = kModelFileNotSaved;
  }
  close_model_files();
  io::unlock_model_file();
  s.io.file_units->model_file_name = old_name;
  open_flag = 0;
  return status;
}

int save_copy(std::string& name) {
  ProgramState& s = state();
  io::FileDirTable& dirs = *s.io.file_dir_table;
  const std::string out_dir = dirs.pair(io::kKindModel).out_dir;
  const std::string title = s.grf.view->model_title;
  const std::string model_name = s.io.model_file->model_name;
  dirs.model_input_form = io::kFileFormBinary;
  dirs.model_file_form = io::kFileFormBinary;
  const std::string old_name = name;

  const bool chosen = ask_new_file(name, old_name);
  if (!chosen || (same_file(name, old_name) && dirs.model_file_form == io::kFileFormBinary)) {
    // Saved in place, without compaction.
    name = old_name;
    s.io.file_units->model_file_name = old_name;
    dirs.model_file_form = io::kFileFormBinary;
    return save_files();
  }
  const std::string new_title = edited_title();
  close_model_files();
  close_work_files();
  s.grf.view->model_title = new_title;
  open_new_files(name);
  compress_and_check();
  // Neither the copy nor the model saved again below carries the multi-position loss results.
  s.calc.loss_lists->loss_pos_count = 0;
  const int copy_status = save_files();
  const std::string copy_message = s.io.model_file->message;
  close_model_files();

  dirs.pair(io::kKindModel).out_dir = out_dir;
  s.io.model_file->model_name = model_name;
  s.grf.view->model_title = title;
  name = old_name;
  s.io.file_units->model_file_name = old_name;
  dirs.model_file_form = io::kFileFormBinary;
  file_fem_open(old_name, io::kModeInPlace, 1);
  const int status = save_files();
  if (status != kModelFileOk || copy_status == kModelFileOk) return status;
  s.io.model_file->message = copy_message;
  return copy_status;
}

}  // namespace

int file_fem_save(std::string& name, int& open_flag, int action) {
  ProgramState& s = state();
  name = s.io.file_units->model_file_name;
  int status = kModelFileOk;
  switch (action) {
    case kSaveNothing: return kModelFileOk;
    case kSaveClose: status = save_and_close(open_flag); break;
    case kSaveKeepOpen:
      compress_and_check();
      status = save_files();
      break;
    case kSaveOldLayout: status = save_old_layout(name, open_flag); break;
    case kSaveCopy: status = save_copy(name); break;
    default:
      close_model();
      open_flag = 0;
      break;
  }
  final_steps();
  return status;
}

}  // namespace quelm::store
