// The current input of a multiple calculation: the current-shape file read and its windings set
// up (`open_list_vc_file`), its period and phase angles fitted to the run, in mode 4 one curve
// list file per winding, the winding currents over one period drawn for checking, and the
// question whether the calculation goes on.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

inline constexpr int kInputModeListFiles = 4;  // every winding's curve from its own list file
inline constexpr int kMaxProposedSteps = 61;

struct PocInputResult {
  float x_end = 0.0f;  // end of the diagram's x axis in its display unit
  int steps = 0;       // diagram positions, at most 61: the move steps proposed for the run
  int radians = 0;     // 1: the positions are angles (radians) of a moving polar model
  std::string x_title, y_title, subtitle;  // of the diagram
};

// `input_poc_file`. `shift` goes to the current evaluation of every diagram position; `mode`
// is the run's current-input mode and `amplitude` the amplitude of every winding in mode 4;
// `file_name` and `text` are those of `open_list_vc_file`. Returns 0 done; the reader's status
// (after the format help) or the list reader's; 1 when the user declines to go on (the winding
// counts of the run are then 0).
[[nodiscard]] int input_poc_file(PocInputResult& result, float shift, int mode, float amplitude,
                                 std::string& file_name, std::string& text);

// `get_entity_center`: a node (kind 0), the centre of an element (1), the label point of a
// superelement (5), the mean of the label points of a subregion's superelements (6) or of the
// first subregion of a winding (7); 0, 0 for any other kind or a key not found.
void get_entity_center(float& x, float& y, int kind, int key);

// The format help of the current-shape file on the blank mask, the heading in its row, and
// the message that a file is wanted.
void show_poc_help(std::string_view heading, int heading_row);

// The format help of a curve list file on the blank mask, `heading` in its first row.
void show_list_file_help(std::string_view heading);

}  // namespace quelm::calc
