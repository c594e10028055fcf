// The back end of the script command `field_lines`: flux lines over the model, and the picture
// written to a plot file when a name is given.
#pragma once

#include <string>
#include <string_view>

namespace quelm::ui {

inline constexpr const char* kFieldLinesInvalid = " Number of field lines is invalid! ";

// `draw_flines_cmd`: switches graphics on, redraws the pictures, draws the model contour, the
// superelements and `number` flux lines (in colour 1, which the flux-line settings keep); with a
// file name (not blank) writes the pictures to it (calc::write_plot_file: SVG, PNG or
// PostScript by the name's ending, for this file only; else the run's hardcopy device). Status
// 0, or 1 with the message (blank-padded to `message_length`) for a number of 0 or less or
// above 10000, which draws nothing, or for a picture file that cannot be written (then the whole
// reason with the file's name, also when it is longer). `script_model`: a script started the
// model, so the picture is written even without a model file.
void draw_flines_cmd(std::string_view file_name, int number, int& status, std::string& message,
                     std::size_t message_length, bool script_model = false);

}  // namespace quelm::ui
