// Back end of the script command `field_lines`: flux lines over the model, and the picture
// written to a file.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

// `draw_flines_cmd`: a number of 0 or less gives status 1 and " Number of field lines is
// invalid! " in the message (60 characters). Otherwise graphics on, the pictures redrawn, the
// model contour and the flux lines drawn in colour 1, and the picture written to a non-blank
// file name (calc::write_plot_file; a file that cannot be written gives status 2 with the
// reason). `script_model`: a script started the model.
void draw_flines_cmd(std::string_view file, int number, int& status, std::string& message,
                     bool script_model = false);

}  // namespace quelm::calc
