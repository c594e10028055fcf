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

FileNameParts file_split_name(std::string_view path) {
  std::string_view p = trimmed(path);
  FileNameParts parts;
  std::string_view rest = p;
  if (auto sep = p.rfind(platform::kPathSep); sep != std::string_view::npos) {
    parts.directory = std::string(p.substr(0, sep + 1));
    rest = p.substr(sep + 1);
  }
  if (auto dot = rest.rfind('.'); dot != std::string_view::npos) {
    parts.name = std::string(rest.substr(0, dot));
    parts.extension = std::string(rest.substr(dot + 1));
  } else {
    parts.name = std::string(rest);
  }
  return parts;
}

}  // namespace quelm
