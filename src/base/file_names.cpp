#include "base/file_names.h"

#include "base/text_helpers.h"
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
  std::size_t name_end = p.size();
  std::size_t mark = p.find_last_of(std::string{platform::kPathSep, '.'});
  if (mark != std::string_view::npos && p[mark] == '.') {
    parts.extension = std::string(p.substr(mark + 1));
    name_end = mark;
  }
  std::string_view rest = p.substr(0, name_end);
  std::size_t sep = rest.rfind(platform::kPathSep);
  if (sep == std::string_view::npos) {
    parts.name = std::string(rest);
  } else {
    parts.directory = std::string(rest.substr(0, sep));
    parts.name = std::string(rest.substr(sep + 1));
  }
  return parts;
}

std::string with_native_separators(std::string_view name) {
  std::string native(name);
  for (char& c : native)
    if (c == '\\') c = platform::kPathSep;
  return native;
}

}  // namespace quelm
