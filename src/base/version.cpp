#include "base/version.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "io/units/fortran_io.h"

namespace quelm {

std::string version_string() { return blank_pad("Version 8.4.0", 60); }

std::string get_version_string(int n) {
  return version_string().substr(0, static_cast<std::size_t>(std::clamp(n, 0, 60)));
}

namespace {
// The release text from which the release number is read.
constexpr const char* kReleaseText = "3245  ";
}  // namespace

void quelm_version(int& release, int& status) {
  status = 0;
  std::int32_t value = release;
  status = io::read_string_list(kReleaseText, value);
  if (status == 0) release = value;
}

}  // namespace quelm
