#include "store/modelfile/model_file_open.h"

#include <array>
#include <filesystem>
#include <string>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/files/run_scratch.h"
#include "io/units/unit_table.h"
#include "store/buffers/ts_work_buffer.h"
#include "store/buffers/work_buffer_frame.h"

namespace quelm::store {

namespace {

// Extensions of the work files, in the order of `WorkFile`.
constexpr std::array<const char*, io::kWorkFiles> kWorkExtensions = {
    "TMP", "TMC", "TMCx", "TMO", "TMR", "TMT", "CAL", "mat", "mec", "mtp", "stp", "TMD", "TMU"};

// Opens the file on a unit; a refused open (reported by `file_open`) leaves the unit 0.
void open_on(const std::string& file, int form, int mode, std::int32_t& unit) {
  int u = 0;
  io::file_open(file, form, mode, u);
  unit = u == -1 ? 0 : u;
}

}  // namespace

void file_fem_open(std::string_view name, int mode, int with_work_files) {
  ProgramState& s = state();
  io::FileUnits& f = *s.io.file_units;
  const std::string model(trimmed(name));
  f.model_file_name = model.substr(0, kMaxFileName);
  const int form = s.io.file_dir_table->model_file_form;
  open_on(model, form, mode, f.model_unit);
  // Why the model file did not open, for the command that opened it (the system's reason).
  if (f.model_unit == 0) s.io.model_file->open_failure = s.io.units->message();

  const FileNameParts parts = file_split_name(model);
  auto beside = [&](const char* extension) {
    return file_make_name(parts.directory, parts.name, extension, 0);
  };
  open_on(beside(form == io::kFileFormBinary ? "A7" : "A7A"), form, mode, f.param_unit);
  if (with_work_files == 0) return;

  // The work files live in the run's scratch folder (beside the model when there is none).
  const std::string& scratch = io::run_scratch_dir();
  const std::string& work_dir = scratch.empty() ? parts.directory : scratch;
  for (int i = 0; i < io::kWorkFiles; ++i) {
    const auto file = static_cast<io::WorkFile>(i);
    if (file == io::WorkFile::Stp) continue;
    open_on(file_make_name(work_dir, parts.name, kWorkExtensions[static_cast<std::size_t>(i)], 0),
            form, io::kModeNew, f.work_unit(file));
  }
  // The snapshots of these buffers went with their old files.
  io::ModelFileState& m = *s.io.model_file;
  for (io::WorkBuffer b :
       {io::WorkBuffer::TempModel, io::WorkBuffer::Mesh, io::WorkBuffer::Temporary, io::WorkBuffer::Rotation,
        io::WorkBuffer::Displacement, io::WorkBuffer::DisplacementUndo})
    m.saved(b) = 0;
  // Nor are the records the buffers held in memory without a work file this model's snapshot.
  forget_held_snapshots();

  const std::string step = beside(kWorkExtensions[static_cast<std::size_t>(io::WorkFile::Stp)]);
  std::error_code ec;
  const bool exists = std::filesystem::exists(step, ec);
  m.saved(io::WorkBuffer::TimeStepping) = exists ? 1 : 0;
  ts_buffer_changed();  // the buffer is now this model's
  open_on(step, form, exists ? io::kModeOld : io::kModeNew, f.work_unit(io::WorkFile::Stp));
}

}  // namespace quelm::store
