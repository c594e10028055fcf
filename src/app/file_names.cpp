#include "app/file_names.h"

#include "app/text_helpers.h"
#include "platform/paths.h"

namespace quelm {

std::string file_make_name(std::string_view directory, std::string_view name,
                           std::string_view extension, int star) {
  std::string result(trimmed(directory));
  if (!result.empty() && result.back() != platform::kPathSep) result += platform::kPathSep;
  if (star == 1) {
    result += '*';
  } else {
    result += trimmed(name);
  }
  result += '.';
  std::string_view ext = trimmed(extension);
  result += ext.empty() ? std::string_view(" ") : ext;
  return result;
}

}  // namespace quelm
