/*
 * Saves and loads material curve sets through dialogs, with the curves held in the shared data of
 * model::mc_curve_data(). The caller owns the file name and the modified flag, and selecting
 * another file first offers to save through save_mc_file(). Whether a file is text or binary
 * travels through the stored form words of the curve directories, which are set or read around the
 * dialogs. A save changes the caller's name and clears the modified flag only once the write has
 * succeeded.
 */
#include "ui/curves/curve_file_dialogs.h"

#include <cstdint>

#include "base/dialogs.h"
#include "base/file_names.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/text_helpers.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "model/materials/mc_attach_file.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "msk/mask_front.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/file_select_menus.h"
#include "ui/files/title_input.h"

namespace quelm::ui {

namespace curve_file_dialogs_detail {

constexpr const char* kTextExtension = "MCA";
constexpr const char* kBinaryExtension = "MC";

// The mask on the screen before a dialog, shown again after it.
class KeptMask {
 public:
  // The mask is noted at construction and reopened by the destructor, so every return path of a
  // save restores it. Nothing is reopened if no mask was up or the run is unattended.
  KeptMask() { msk::get_mask_on_screen(name_, placement_); }
  ~KeptMask() {
    if (!name_.empty() && !unattended_run()) msk::open_mask(name_, placement_);
  }
  KeptMask(const KeptMask&) = delete;
  KeptMask& operator=(const KeptMask&) = delete;

 private:
  std::string name_;
  int placement_ = 0;
};

// The form words of the curve files.
std::int32_t curve_form(bool output) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, io::kKindCurves, in_dir, out_dir, in_form, out_form);
  return output ? out_form : in_form;
}

// The store call takes both folders and both forms together, so the current values are fetched
// first and only the output form is replaced.
void set_output_form(std::int32_t form) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, io::kKindCurves, in_dir, out_dir, in_form, out_form);
  out_form = form;
  io::file_dirs(io::kDirsStore, io::kKindCurves, in_dir, out_dir, in_form, out_form);
}

// Keeps the name part of the path, without its folder, cut to the length the curve data allows.
std::string stem_of(std::string_view path) {
  return std::string(first_chars(file_split_name(path).name, model::kMcTextLength));
}

}  // namespace curve_file_dialogs_detail

using namespace curve_file_dialogs_detail;

void save_mc_file(std::string& name, int& modified) {
  if (modified == 0) return;
  KeptMask kept;
  model::mc_curve_data().mc_fname = stem_of(name);
  set_output_form(io::kFileFormBinary);
  // The question names the file that is written (the name's own folder), not a file of the
  // stem in the output folder of the curves.
  std::string target(trimmed(name));
  // Three outcomes: cancel leaves the modified flag set, write keeps the target, and any other
  // answer asks for a different file, where a nonzero status also ends the save.
  const int answer = io::check_output_path(target);
  if (answer == io::kOverwriteCancel) return;
  if (answer != io::kOverwriteWrite) {
    int status = 0;
    ask_output_file(target, kBinaryExtension, status);
    if (status != 0) return;
  }
  int flag = 1;
  if (model::save_mc_file(target, flag) != 0) return;
  name = target;
  modified = 0;
}

// After a cancelled menu, mode and loaded are 0 and the name is untouched. If the file can't be
// opened or read, mode holds the menu's choice but loaded stays 0, so loaded is the one to test
// for success.
void select_mc_file(std::string& name, int& modified, int& loaded, int& mode) {
  if (modified != 0) {
    int answer = kAnswerYes;
    choice_dialog(" Save the file? ( Yes/No )", kChoiceNoYes, answer);
    if (answer == kAnswerYes) save_mc_file(name, modified);
  }
  modified = 0;
  mode = 0;
  loaded = 0;
  std::string path(trimmed(name));
  int open_mode = 0, cancel = 0;
  file_select_menu1(path, kTextExtension, kBinaryExtension, io::kKindCurves, kMenuFormChoice,
                    open_mode, 0, cancel);
  if (cancel != 0) return;
  mode = open_mode;
  model::McCurveData& d = model::mc_curve_data();
  const std::string stem = stem_of(path);
  if (open_mode == 2 || open_mode == -2) {
    // A new curve set: nothing exists on disk until it is saved (a file of the name, kept as
    // it is, is replaced only then).
    model::manage_mc_data(model::kMcReset, 0, 0);
    d.mc_fname = stem;
    name = path;
    loaded = 1;
    return;
  }
  // The input form is fetched after the menu has run, and it decides both how the file is opened
  // and how its contents are read.
  const int form = curve_form(false) == io::kFileFormBinary ? model::kMcFormBinary
                                                            : model::kMcFormText;
  int unit = -1;
  io::file_open(path, form == model::kMcFormBinary ? io::kFormBinary : io::kFormText,
                io::kModeOld, unit);
  if (unit <= 0) return;
  d.mc_file_form = form;
  const int read = model::manage_mc_data(model::kMcRead, unit, form);
  std::string closed;
  // The unit is closed before the read result is tested, so a failed read doesn't leave it open.
  io::file_close(unit, closed, 1, 1);
  if (read != 0) return;
  d.mc_fname = stem;
  // The name always gets the binary extension, even after a text file: steel.MCA is carried on as
  // steel.MC.
  name = file_make_name(kCurrentDir, stem, kBinaryExtension, 0);
  loaded = 1;
}

void save_mc_file_as(std::string& name, int& modified) {
  const std::string kept_name = name;
  // Binary is stored as the output form before the dialog starts.
  set_output_form(io::kFileFormBinary);
  KeptMask kept;
  model::McCurveData& d = model::mc_curve_data();
  const FileNameParts parts = file_split_name(name);
  d.mc_fname = stem_of(name);
  std::string path = file_make_name(parts.directory, parts.name, kBinaryExtension, 0);
  int open_mode = 0, status = 0;
  file_save_dialog(path, kTextExtension, kBinaryExtension, io::kKindCurves, io::kFileFormBinary,
                   open_mode, 1, status);
  if (status != 0) {
    name = kept_name;
    return;
  }
  // The form is fetched again because the dialog may have changed it; this value governs both the
  // opening and the writing.
  const bool binary = curve_form(true) == io::kFileFormBinary;
  int unit = -1;
  io::file_open(path, binary ? io::kFormBinary : io::kFormText, open_mode, unit);
  if (unit <= 0) {
    name = kept_name;
    return;
  }
  // File name and title go into the curve data before the write, the title cut to the same length
  // limit as the stem.
  d.mc_fname = stem_of(path);
  input_title(1, d.mc_title);
  d.mc_title = std::string(first_chars(d.mc_title, model::kMcTextLength));
  const int written =
      model::manage_mc_data(model::kMcWrite, unit, binary ? model::kMcFormBinary : model::kMcFormText);
  std::string closed;
  // The close also runs after a failed write, but then with 0 in place of 1 as its third argument.
  io::file_close(unit, closed, written == 0 ? 1 : 0, open_mode);
  if (written != 0) {
    name = kept_name;
    return;
  }
  name = path;
  modified = 0;
}

}  // namespace quelm::ui
