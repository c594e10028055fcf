// The slot-parameter data files: one macro's parameter set (dimensions, count items, their
// labels, title, heading and note) in a small formatted text file that the template dialog and
// the design macro save and load (`slot_param_data`, `open_slot_param_file`), and the set that
// the template dialog shows for a macro (mode 0).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/templates/param_texts.h"
#include "model/templates/template_args.h"

namespace quelm::ui {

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
inline constexpr int kSlotAssemble = 0;  // the dialog's set of the macro
inline constexpr int kSlotRead = 1;      // read the file from the unit's current record
inline constexpr int kSlotWrite = 2;     // write the file at the unit's current record

// `slot_param_data`: the count labels are first taken from the catalogue (`int_param_text`),
// then the mode's work is done on the macro at (group, entry) of the macro tables; a place
// outside the tables has no name (group 51 is the characteristic-table layout). Modes 1 and 2
// expect `unit` open (formatted, sequential) and leave it open. A read that meets the end of
// the file shows " Error in File: eof" and " Error in File data", one that meets a value that
// does not read (or a count beyond its table) " Error in File data"; the set then holds what was
// read before. Mode 0 may set group or entry to 20 (through `get_cad_param`).
void slot_param_data(int mode, int& group, int& entry, int unit, SlotParamSet& set);

// `open_slot_param_file`: the user picks an existing file with the macro's file ending (a
// second pick with "C" + the rest for an ending that begins with "CAD"), which is read (mode 1,
// both label lengths 53, dimensions 1 to 23 cleared first) and closed. `file_name` returns the
// chosen name. Error flag 0 when a file was read; non-zero when none was chosen or it could not
// be opened (nothing read). Without a screen nobody chooses: the error flag is set at once.
void open_slot_param_file(std::string& file_name, int& group, int& entry, SlotParamSet& set,
                          int& error);

// Mode 0 alone: the set the template dialog shows for the macro (stored values, the stored set
// of `get_cad_param`, or nothing), after the count labels have been refreshed.
void assemble_dialog_set(int& group, int& entry, SlotParamSet& set);

}  // namespace quelm::ui
