#include "app/version.h"

#include <algorithm>

#include "app/text_helpers.h"

namespace quelm {

std::string version_string() { return blank_pad("Version 8.4.0", 60); }

std::string get_version_string(int n) {
  return version_string().substr(0, static_cast<std::size_t>(std::clamp(n, 0, 60)));
}

}  // namespace quelm
