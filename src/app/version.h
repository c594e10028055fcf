// The version texts of the program.
#pragma once

#include <string>

namespace quelm {

// "Version 8.4.0", blank padded to 60 characters.
std::string version_string();
// The first `n` (at most 60) characters of the version text.
std::string get_version_string(int n = 60);
// The data version written into the model-file header (3245), read from its six-character
// text "3245  "; `status` the status of that read (0).
void quelm_version(int& version, int& status);

}  // namespace quelm
