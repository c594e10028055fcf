// The model files of the model input directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::ui {

// Lists the model files (extension "I7", or "I7A" for the text form) of the model input
// directory: at most 200 names without directory and extension, cut to 40 characters, in the
// order of the directory search. Returns whether the first 40 characters of `name` equal one
// of them, or else whether the model file of that name exists (a directory may hold more
// models than the list).
bool list_model_files(std::string_view name, std::vector<std::string>& names);

}  // namespace quelm::ui
