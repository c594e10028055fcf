// Back ends of `save_metafile` and `export_results_1D`: the pictures written to a plot file
// chosen by its extension, and a fixed row of results written to a script table.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// Writes the current pictures to the file with the device its ending asks for (".svg" SVG,
// ".png" PNG, ".eps", ".ps" or ".PS" PostScript in colour; model::write_picture_file), any
// other name with the run's hardcopy device, which is left as it was; no model file is needed.
// Returns 0 when the file was written, else 1 with the reason.
int save_picture_file(std::string_view name, std::string& reason);

// The picture file a plot command names (blank: none): written as save_picture_file writes it.
// Returns 0 when there is none or it was written, else save_picture_file's status with the
// reason in `message`, the command's own failure.
int save_named_picture(std::string_view name, std::string& message);

// Writes the row 101, 102 ... 110 to the global script table of the name; `count` becomes 10.
// A refused table write shows "Error in exporting array to script" on the message line and
// in `message`, and returns the writer's status. Prints "ready|".
void lua_export_results_1d(std::string_view results, std::string_view table, int& count,
                           int& status, std::string& message);

}  // namespace quelm::qsl
