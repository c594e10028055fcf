/*
 * Opens the files of a model in a fixed order, all in the one form taken from the file directory
 * table. The model name is trimmed, cut to kMaxFileName and stored first; the directory and base
 * name of the other files are then split from that stored name, so they follow the cut one.
 */
#include "io/model_file_set.h"

#include <filesystem>
#include <string>
#include <utility>

#include "app/file_names.h"
#include "app/program_state.h"
#include "app/text_helpers.h"
#include "io/file_dirs.h"
#include "io/file_names.h"
#include "io/file_units.h"
#include "io/model_file_state.h"
#include "io/run_scratch.h"

namespace quelm::io {

namespace {

// The work files, in the order they are opened, with their extensions.
constexpr std::pair<WorkFile, std::string_view> kWorkFileNames[] = {
    {WorkFile::Tmp, "TMP"}, {WorkFile::Tmc, "TMC"}, {WorkFile::Tmcx, "TMCx"},
    {WorkFile::Tmo, "TMO"}, {WorkFile::Tmr, "TMR"}, {WorkFile::Tmt, "TMT"},
    {WorkFile::Cal, "CAL"}, {WorkFile::Mat, "mat"}, {WorkFile::Mec, "mec"},
    {WorkFile::Mtp, "mtp"},
};

}  // namespace

void file_fem_open(std::string_view name, int mode, int work) {
  FileUnits& units = *state().file_units;
  std::string_view file = trimmed(name);
  units.model_file_name = std::string(file.substr(0, std::min(file.size(), kMaxFileName)));
  const int form = state().file_dir_table->model_file_form;
  file_open(units.model_file_name, form, mode, units.model_unit);

  const FileNameParts parts = file_split_name(units.model_file_name);
  const std::string& dir = parts.directory;
  const std::string& base = parts.name;
  file_open(file_make_name(dir, base, form == kFileFormBinary ? "A7" : "A7A", 0), form, mode,
            units.param_unit);
  if (work == 0) return;

  const std::string& scratch = run_scratch_dir();
  // Without a scratch folder the work files go beside the model.
  const std::string& work_dir = scratch.empty() ? dir : scratch;
  for (const auto& [f, ext] : kWorkFileNames)
    file_open(file_make_name(work_dir, base, ext, 0), form, kModeNew, units.work_unit(f));

  std::string step = file_make_name(dir, base, "stp", 0);
  std::error_code ec;
  // This has to be asked before the open below, which would itself create the file. The flag is
  // written in both cases, so that a mark left by an earlier model does not survive.
  bool exists = std::filesystem::exists(step, ec);
  state().model_file->saved(WorkBuffer::TimeStepping) = exists ? 1 : 0;
  file_open(step, form, exists ? kModeOld : kModeNew, units.work_unit(WorkFile::Stp));
}

}  // namespace quelm::io
