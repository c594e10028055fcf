// Computational sides of the directory commands and the array test of `pre_models`.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// Makes the directory (cut to 1023 characters, blank-padded) the input and the output directory
// of every file kind 1 to 11; status 0.
void lua_set_dir(std::string_view directory, int& status);
// The same for one file kind (1 model files, 2 magnetisation curves, 8 current waveforms,
// 10 scripts); status 0.
void lua_set_dir_by_type(std::string_view directory, int kind, int& status);
// Stores 1, 4, 9, 16, 25, 36 as the script array of the given name; the message becomes 60
// blanks; the status is that of the array write.
void pre_models_test_array(std::string_view template_name, int& status, std::string& message,
                           std::string_view array_name);

}  // namespace quelm::qsl
