#include "qsl/runtime/model_final_save.h"

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "store/modelfile/model_save.h"
#include "store/modelfile/param_file.h"
#include "msk/terminal_services.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

ModelSave save_current_model(int final) {
  io::FileUnits& units = *state().io.file_units;
  qsl::QslState& q = qsl::qsl_state();
  std::string name = units.model_file_name;
  const int action = final != 0 ? store::kSaveClose : store::kSaveKeepOpen;
  ModelSave save;
  int status = store::kModelFileOk;
  if (trim_len(name) >= 2) {
    int open = 1;
    status = store::file_fem_save(name, open, action);
    save.name = name;
  } else if (q.script_model_flag != 0) {
    int open = q.script_model_flag;
    status = store::file_fem_save(name, open, action);
    save.name = std::string(trimmed(name));
  }
  if (status != store::kModelFileOk) {
    // The model stays open: nothing of it is lost, and the files on disk are as they were.
    save.failed = true;
    save.reason = state().io.model_file->message;
    return save;
  }
  if (final != 0) {
    q.script_model_flag = 0;
    q.script_view_flag = 0;
    units.model_file_name.clear();
  }
  return save;
}

std::string emergency_save(int final) {
  ModelSave save = save_current_model(final);
  return save.failed ? std::string() : save.name;
}

std::string emergency_recovery_save() {
  ProgramState& s = state();
  io::FileUnits& units = *s.io.file_units;
  std::string name = units.model_file_name;
  if (trim_len(name) < 2 || units.model_unit <= 0) return {};
  // Nothing of this save goes to the screen.
  s.base.control->batch_mode = 1;
  msk::msk_quiet_on();
  // The last good model file stays as it was: the model's files are closed without a save,
  // and the state as it stands goes into a file of its own beside it.
  int open = 1;
  store::file_fem_save(name, open, store::kSaveDiscard);
  const FileNameParts parts = file_split_name(name);
  std::string recovery = file_make_name(parts.directory, parts.name + "_recovered",
                                        parts.extension.empty() ? "I7" : parts.extension, 0);
  s.io.file_dir_table->model_file_form = io::kFileFormBinary;
  store::file_fem_open(recovery, -2, 0);
  if (units.model_unit <= 0) return {};
  store::save_par();
  const int written = store::save_wrkbuf();
  std::string ignored;
  io::file_close(units.model_unit, ignored, 1, -2);
  io::file_close(units.param_unit, ignored, 1, -2);
  units.model_file_name.clear();
  qsl::qsl_state().script_model_flag = 0;
  qsl::qsl_state().script_view_flag = 0;
  return written == store::kModelFileOk ? recovery : std::string();
}

}  // namespace quelm::qsl
