// The picture file of the field-plot commands.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

// Writes the pictures to the file when its trimmed name is not empty, with the device its
// ending asks for (model::write_picture_file: SVG, PNG or PostScript) and otherwise the run's
// hardcopy device, which is the same afterwards. The views are kept while the file is written.
// `script_model`: a script started the model, which may have no model file yet. Returns 0, or 1
// with the reason.
[[nodiscard]] int write_plot_file(std::string_view file, std::string& reason, bool script_model);

}  // namespace quelm::calc
