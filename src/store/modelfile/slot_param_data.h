// The slot-parameter data files: one macro's parameter set (dimensions, count items, their
// labels, title, heading and note) in a small formatted text file that the template dialog and
// the design macro save and load, written (mode 2) and read (mode 1) here; the template dialog
// assembles the set it shows (ui/templates/slot_param_dialog) and picks a file to read
// (ui/templates/slot_param_file).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/templates/param_texts.h"
#include "model/templates/template_args.h"

namespace quelm::store {

// The parameter set of one macro as the dialog and the files hold it. The labels and texts are
// kept blank-padded to their lengths (53 in the dialog, 40 in the design macro; heading and
// note 40, title 255, of which 80 go to the file).
struct SlotParamSet {
  std::array<std::int32_t, 2> pair{};
  model::TplIpar counts{};       // the integer count items
  model::TplPar dims{};          // the dimensions, in the order of their labels
  model::TplGpar count_values{};  // the real count items
  model::ParamLines dim_labels;
  model::CountLines count_labels;
  std::string heading, title, note;
  int dim_label_len = 53;
  int count_label_len = 53;
  int heading_len = 40;
  int title_len = 255;
  int note_len = 40;
};

// Modes of `slot_param_data`: any other value only refreshes the count labels.
inline constexpr int kSlotRead = 1;   // read the file from the unit's current record
inline constexpr int kSlotWrite = 2;  // write the file at the unit's current record

// The count labels of the macro at (group, entry) from the catalogue (`int_param_text`); some
// macros word them by the first dimension.
void slot_param_labels(int group, int entry, SlotParamSet& set);

// `slot_param_data`: the count labels are first refreshed (`slot_param_labels`), then the
// mode's work is done on the macro at (group, entry) of the macro tables; a place outside the
// tables has no name (group 51 is the characteristic-table layout). Modes 1 and 2 expect `unit`
// open (formatted, sequential) and leave it open. A read that meets the end of the file shows
// " Error in File: eof" and " Error in File data", one that meets a value that does not read
// (or a count beyond its table) " Error in File data"; the set then holds what was read before.
void slot_param_data(int mode, int group, int entry, int unit, SlotParamSet& set);

}  // namespace quelm::store
