/*
 * Writes the parameters of one table entry to a text file chosen in a save dialog. The dialog runs
 * first, then the open, then the slot write, which finds the record's name in the set's title for
 * that one call. The shared model name is put back on every way out, the path only when nothing
 * was written.
 */
#include "ui/files/param_file_export.h"

#include <string_view>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "ui/files/file_dialogs.h"

namespace quelm::ui {

namespace param_file_export {
namespace {

constexpr std::size_t kRecordNameLength = 72;
constexpr std::string_view kNoRecordName = "XXX";
constexpr int kAsciiForm = 2;
constexpr int kAskKeepBackup = 1;  // ask before overwriting; the old file stays as a backup

// The macro's file ending (blank outside the tables).
std::string ending_of(int group, int entry) {
  // Both indices count from 1, so 0 gives the empty ending without a table lookup.
  if (group < 1 || group > model::kCadGroups || entry < 1 || entry > model::kCadEntries) return "";
  return std::string(trimmed(state().model.cad_params->code(group, entry).view()));
}

// A stem of one character or none becomes XXX: "A" with extension "PAR" gives "XXX.PAR", while
// "AB" gives "AB.PAR".
std::string record_name(const FileNameParts& parts) {
  std::string name(first_chars(parts.name, kRecordNameLength));
  if (trim_len(name) <= 1) name = kNoRecordName;
  return std::string(trimmed(name)) + "." + std::string(trimmed(parts.extension));
}

}  // namespace
}  // namespace param_file_export

void read_coord_file(std::string& path, int group, int entry, SlotParamSet& set, int& status) {
  namespace f = param_file_export;
  const std::string kept_path = path;
  std::string& model_name = state().io.model_file->model_name;
  const std::string kept_model_name = model_name;

  const std::string ending = f::ending_of(group, entry);
  int open_mode = 0;
  file_save_dialog(path, ending, ending, io::kKindText, f::kAsciiForm, open_mode,
                   f::kAskKeepBackup, status);
  // Any nonzero dialog status ends the export and reaches the caller unchanged.
  if (status != 0) {
    path = kept_path;
    model_name = kept_model_name;
    return;
  }

  int unit = 0;
  io::file_open(path, io::kFormText, open_mode, unit);
  if (unit <= 0) {
    // The reason is on the message line; nothing was written.
    status = 1;
    path = kept_path;
    model_name = kept_model_name;
    return;
  }
  // The caller's title is only lent to the write and must be restored after it.
  const std::string kept_title = set.title;
  set.title = f::record_name(file_split_name(path));
  store::slot_param_data(store::kSlotWrite, group, entry, unit, set);
  set.title = kept_title;
  std::string closed;
  io::file_close(unit, closed, 1, io::kModeNew);
  model_name = kept_model_name;
}

}  // namespace quelm::ui
