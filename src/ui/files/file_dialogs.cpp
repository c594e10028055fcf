#include "ui/files/file_dialogs.h"

#include <algorithm>
#include <cstdint>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_questions.h"
#include "io/files/model_file_state.h"
#include "msk/field_editors.h"
#include "msk/mask_library.h"
#include "msk/mask_front.h"
#include "msk/text_field_editors.h"

namespace quelm::ui {

namespace {

constexpr int kSaveDialogPlacement = 11;
constexpr std::string_view kSaveFormChoices = " Binary    ASCII    ";
constexpr int kSaveChoiceWidth = 10;
constexpr int kSaveChoiceAttr = 5;

void show_form(int& form) {
  int term = 0, shown = 0;
  msk::mskchoice("OUTMOD", msk::kEditShow, kSaveFormChoices, kSaveChoiceWidth, 0, form, term, shown);
}

// The dialog of both output-file entries; `editable` lets the user change directory, name and
// (with form 0) the form.
void save_dialog(bool editable, std::string& path, std::string_view text_extension,
                 std::string_view binary_extension, int kind, int form, int& open_mode, int ask,
                 int& status) {
  if (unattended_run()) {
    // Nobody can answer: the dialog takes its proposal.
    io::take_output_proposal(editable, path, text_extension, binary_extension, kind, form,
                             open_mode, ask, status);
    return;
  }
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, kind, in_dir, out_dir, in_form, out_form);
  int chosen_form = form == 2 ? 2 : io::kFileFormBinary;
  std::string name = file_split_name(path).name.substr(0, io::kModelNameLength);
  open_mode = ask == 1 ? -2 : 2;

  std::string kept_name;
  int kept_placement = 0;
  msk::get_mask_on_screen(kept_name, kept_placement);
  msk::open_mask("MFSAVFIL", kSaveDialogPlacement);
  status = 1;
  for (;;) {
    msk::edit_dir_field(msk::kFieldShow, "OUTDIR", out_dir);
    msk::edit_name_field(msk::kFieldShow, "FILNAM", name);
    show_form(chosen_form);
    if (editable) {
      msk::edit_dir_field(msk::kFieldEdit, "OUTDIR", out_dir);
      msk::edit_name_field(msk::kFieldEdit, "FILNAM", name);
    }
    state().io.model_file->model_name = std::string(trimmed(name));
    if (form == 0) {
      if (editable) {
        int term = 0, done = 0;
        msk::mskchoice("OUTMOD", msk::kEditInput, kSaveFormChoices, kSaveChoiceWidth, kSaveChoiceAttr,
                       chosen_form, term, done);
      }
      show_form(chosen_form);
    }
    out_form = chosen_form;
    io::file_dirs(io::kDirsStore, kind, in_dir, out_dir, in_form, out_form);
    io::file_check_overwrite(2, name, text_extension, binary_extension, kind, ask, path, status);
    if (status != io::kOverwriteNo && status != io::kOverwriteOk) break;
    name = file_split_name(path).name.substr(0, io::kModelNameLength);
  }
  msk::open_mask(kept_name, kept_placement);
}

}  // namespace

void show_output_file(std::string_view directory, std::string_view name) {
  msk::open_mask("MFSAVFIL", kSaveDialogPlacement);
  std::string shown_dir(directory), shown_name(name);
  msk::edit_dir_field(msk::kFieldShow, "OUTDIR", shown_dir);
  msk::edit_name_field(msk::kFieldShow, "FILNAM", shown_name);
}

void file_save_dialog2(std::string& name, std::string_view extension, int& status) {
  status = io::kOverwriteWrite;
  // Nobody to answer, a script that runs, or an input log written or played back (whose
  // replay makes the same proposals again): the proposal is taken as it is.
  int writing = 0, replaying = 0, log_unit = 0, log_lines = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_lines);
  if (unattended_run() || script_running() || writing != 0 || replaying != 0) return;

  const std::string_view given = trimmed(name);
  const FileNameParts proposed = file_split_name(given);
  std::string directory = proposed.directory + kPathSep;
  if (proposed.directory.empty() && !given.starts_with(kPathSep)) directory = kCurrentDir;
  std::string file = proposed.name;
  const std::string ext = trimmed(extension).empty() ? proposed.extension
                                                      : std::string(trimmed(extension));
  std::string kept_name;
  int kept_placement = 0;
  msk::get_mask_on_screen(kept_name, kept_placement);
  msk::open_mask("MFSAVFIL", kSaveDialogPlacement);
  for (;;) {
    msk::edit_dir_field(msk::kFieldShow, "OUTDIR", directory);
    msk::edit_name_field(msk::kFieldShow, "FILNAM", file);
    msk::edit_dir_field(msk::kFieldEdit, "OUTDIR", directory);
    msk::edit_name_field(msk::kFieldEdit, "FILNAM", file);
    std::string part(trimmed(file));
    if (part.empty()) {
      // The name cleared: no file.
      status = io::kOverwriteCancel;
      break;
    }
    std::replace(part.begin(), part.end(), ' ', '_');
    const std::string path = file_make_name(trimmed(directory), part, ext, 0);
    status = io::check_output_path(path);
    // No to the overwrite question, OK to the wrong name: another name.
    if (status == io::kOverwriteNo || status == io::kOverwriteOk) continue;
    if (status == io::kOverwriteWrite) name = path;
    break;
  }
  msk::open_mask(kept_name, kept_placement);
}

void file_save_dialog2(std::string& path, std::string_view text_extension,
                       std::string_view binary_extension, int kind, int form, int& open_mode,
                       int ask, int& status) {
  save_dialog(false, path, text_extension, binary_extension, kind, form, open_mode, ask, status);
}

void file_save_dialog(std::string& path, std::string_view text_extension,
                      std::string_view binary_extension, int kind, int form, int& open_mode,
                      int ask, int& status) {
  save_dialog(true, path, text_extension, binary_extension, kind, form, open_mode, ask, status);
}

}  // namespace quelm::ui
