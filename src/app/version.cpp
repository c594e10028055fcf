#include "app/version.h"

#include "app/text_helpers.h"

namespace quelm {

std::string version_string() { return blank_pad("Version 8.4.0", 60); }

}  // namespace quelm
