// The program's version text.
#pragma once

#include <string>

namespace quelm {

// "Version 8.4.0", blank padded to 60 characters.
std::string version_string();

}  // namespace quelm
