#include "base/version.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/text_helpers.h"

namespace quelm {

std::string version_string() { return blank_pad("Version 8.4.0", 60); }

std::string get_version_string(int n) {
  // A field longer than the version text is filled with blanks.
  const auto length = static_cast<std::size_t>(std::max(n, 0));
  return blank_pad(version_string(), length);
}

namespace {
// The release text from which the release number is read.
constexpr const char* kReleaseText = "3245  ";
}  // namespace

void quelm_version(int& release, int& status) {
  const std::string_view text = trimmed(kReleaseText);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  status = error == std::errc() && end == text.data() + text.size() ? 0 : 1;
  if (status == 0) release = value;
}

}  // namespace quelm
