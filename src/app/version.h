// The program's version text.
#pragma once

#include <string>

namespace quelm {

// The version text "Version 8.4.0", blank-padded to 60 characters; the first `n` (at most 60)
// characters of it.
std::string get_version_string(int n = 60);

}  // namespace quelm
