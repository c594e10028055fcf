// The picture file of the field-plot commands.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

// Writes the pictures to the file when its trimmed name is not empty: SVG for a name ending
// exactly in ".svg", PNG for one ending exactly in ".png", any other name with the current hardcopy device, which is left as it
// was. The views are kept while the file is written. `script_model`: a script started the
// model, which may have no model file yet. Returns 0, or 1 with the reason.
int write_plot_file(std::string_view file, std::string& reason, bool script_model);

}  // namespace quelm::calc
