// The dialog action that loads a slot-parameter data file: the user picks a file with the
// macro's file ending, which is read and closed.
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "model/templates/cad_param_table.h"
#include "ui/files/file_select_menus.h"
#include "ui/templates/slot_param_dialog.h"

namespace quelm::ui {

namespace slot_param_file {
namespace {

constexpr int kEndingLength = 10;
constexpr int kClearedDims = 23;
constexpr int kDialogLabelLength = 53;

// An existing text file with the ending; status 0 when one was picked.
int pick(std::string& file_name, std::string_view ending) {
  int open_mode = kMenuExistingOnly, status = 0;
  const std::string_view e = trimmed(ending);
  file_select_menu1(file_name, e, e, io::kKindText, 2, open_mode, 1, status);
  return status;
}

}  // namespace
}  // namespace slot_param_file

void open_slot_param_file(std::string& file_name, int& group, int& entry, SlotParamSet& set,
                          int& error) {
  namespace f = slot_param_file;
  std::string ending(f::kEndingLength, ' ');
  if (group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries)
    ending = state().model.cad_params->code(group, entry).view();
  error = f::pick(file_name, ending);
  // The endings "CAD_x" of older files are offered as "Cx" too.
  if (error != 0 && ending.starts_with("CAD")) {
    std::string older = "C";
    older.append(ending, 4).append("   ");
    error = f::pick(file_name, blank_pad(older, f::kEndingLength));
  }
  if (error != 0) return;

  int unit = 0;
  io::file_open(file_name, io::kFormText, io::kModeOld, unit);
  if (unit <= 0) {
    error = 1;  // the reason is on the message line
    return;
  }
  for (int i = 0; i < f::kClearedDims; ++i) set.dims[static_cast<std::size_t>(i)] = 0.0f;
  set.dim_label_len = set.count_label_len = f::kDialogLabelLength;
  store::slot_param_data(store::kSlotRead, group, entry, unit, set);
  std::string name;
  io::file_close(unit, name, 1, io::kModeOld);
  error = 0;
}

}  // namespace quelm::ui
