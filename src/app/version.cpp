/*
 * Supplies the padded version text, whole or cut, and the data version parsed from a fixed text.
 */
#include "app/version.h"

#include <algorithm>
#include <string_view>

#include "app/text_helpers.h"
#include "io/fortran_io.h"

namespace quelm {

std::string version_string() { return blank_pad("Version 8.4.0", 60); }

std::string get_version_string(int n) {
  // An n of -3 counts as 0, 100 as 60.
  return version_string().substr(0, static_cast<std::size_t>(std::clamp(n, 0, 60)));
}

void quelm_version(int& version, int& status) {
  constexpr std::string_view kDataVersion = "3245  ";
  status = io::read_string_list(kDataVersion, version);
}

}  // namespace quelm
