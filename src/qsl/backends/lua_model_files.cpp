#include "qsl/backends/lua_model_files.h"

#include <string>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/draw/dxf_entities.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_open.h"
#include "store/modelfile/model_save.h"
#include "model/draw/dxf_capture.h"
#include "model/chains/ndchn_window.h"
#include "qsl/runtime/qsl_state.h"
#include "model/draw/se_drawing.h"

namespace quelm::qsl {

namespace {

constexpr int kMinNameLength = 2;
constexpr int kWindowOfChains = 1;

bool capturing() { return model::dxf_capture().dxf_capture_on != 0; }

// Closes every file of a model still open without saving (the files on disk stay as they are).
void close_open_model_files() {
  io::FileUnits& u = *state().io.file_units;
  bool open = u.model_unit != 0 || u.param_unit != 0 || u.result_unit != 0;
  for (std::int32_t unit : u.work_units) open = open || unit != 0;
  if (!open) return;
  std::string name = u.model_file_name;
  int open_flag = 1;
  store::file_fem_save(name, open_flag, store::kSaveDiscard);
}

// Holds a directory as the model input and output directory while it lives: the model read
// there is saved there, as the file it was read from (no question of a file in another output
// directory).
class ModelDirs {
 public:
  explicit ModelDirs(const std::string& dir)
      : pair_(state().io.file_dir_table->pair(io::kKindModel)), in_(pair_.in_dir), out_(pair_.out_dir) {
    pair_.in_dir = pair_.out_dir = dir;
  }
  ~ModelDirs() {
    pair_.in_dir = in_;
    pair_.out_dir = out_;
  }
  ModelDirs(const ModelDirs&) = delete;
  ModelDirs& operator=(const ModelDirs&) = delete;

 private:
  io::FileDirTable::Pair& pair_;
  std::string in_, out_;
};

void set_model_flags(int value) {
  QslState& q = qsl_state();
  q.script_model_flag = value;
  q.script_view_flag = value;
}

}  // namespace

void start_new_model(std::string_view name, std::string_view title, int& status) {
  close_open_model_files();
  store::close_protocol();
  std::string path;
  store::create_new_model(trimmed(name), trimmed(title), path, status,
                          store::NewModelRoad::kScript);
  if (status != 0) return;
  set_model_flags(1);
  if (capturing()) {
    state().io.file_units->model_file_name.clear();
    std::string stem(trimmed(name));
    const FileNameParts parts = file_split_name(stem);
    if (!parts.extension.empty()) stem.resize(stem.size() - parts.extension.size() - 1);
    model::dxfconv(stem);
  }
}

void lua_load_model(std::string_view name, int& status) {
  if (capturing()) {
    status = kDxfCaptureStatus;
    return;
  }
  ProgramState& s = state();
  s.base.control->batch_mode = 1;
  const std::string path(trimmed(name));
  const FileNameParts parts = file_split_name(path);
  // Where the model is saved, by the rule of new_model: a name with a directory of its own
  // there (beside the file read), any other in the model output directory.
  const std::string out_dir =
      parts.directory.empty() ? s.io.file_dir_table->pair(io::kKindModel).out_dir : parts.directory;
  // A model that another program holds open: nothing of it is touched, not even its protocol.
  if (store::refuse_held_model(file_make_name(out_dir, parts.name, "I7", 0))) {
    status = 1;
    return;
  }
  const std::string protocol = file_make_name(out_dir, parts.name, "PROT", 0);
  if (trim_len(protocol) > kMinNameLength) store::open_protocol(protocol);
  int model_open = 0, spare = 0;
  if (parts.directory.empty()) {
    store::file_model_dialog(path, io::kFileFormBinary, model_open, spare, status);
  } else {
    const ModelDirs saved_there(parts.directory);
    store::file_model_dialog(path, io::kFileFormBinary, model_open, spare, status);
  }
  grf::g_lwidth(0);
  if (status != 0) return;
  model::set_window_ndchn(kWindowOfChains);
  model::draw_model();
  set_model_flags(1);
}

void lua_close_model() {
  io::FileUnits& u = *state().io.file_units;
  QslState& q = qsl_state();
  std::string name = u.model_file_name;
  if (trim_len(name) >= kMinNameLength) {
    int code = 1;
    store::file_fem_save(name, code, store::kSaveDiscard);
  } else if (q.script_model_flag != 0) {
    int code = q.script_model_flag;
    store::file_fem_save(name, code, store::kSaveDiscard);
  }
  set_model_flags(0);
  u.model_file_name.clear();
}

}  // namespace quelm::qsl
