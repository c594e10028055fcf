/*
 * Builds file names from directory, name and extension, and splits a path back into these parts
 * with plain string work.
 */
#include "app/file_names.h"

#include "app/text_helpers.h"
#include "io/dir_search.h"
#include "platform/paths.h"

namespace quelm {

std::string file_make_name(std::string_view directory, std::string_view name,
                           std::string_view extension, int star) {
  std::string dir(directory);
  std::string result = io::file_dir_part(dir);
  result += star == 1 ? std::string_view("*") : trimmed(name);
  result += '.';
  result += trimmed(extension);
  return result;
}

SplitName file_split_name(std::string_view path) {
  std::string_view p = trimmed(path);
  SplitName s;
  std::size_t name_end = p.size();
  // One search for either character settles the extension: if the separator comes last, a dot
  // belongs to a directory. So "run.1/coil" has no extension, while "run.1/coil.a.b" gives
  // directory "run.1", name "coil.a" and extension "b".
  const std::size_t mark = p.find_last_of(std::string{platform::kPathSep, '.'});
  if (mark != std::string_view::npos && p[mark] == '.') {
    s.extension = std::string(p.substr(mark + 1));
    name_end = mark;
  }
  const std::string_view head = p.substr(0, name_end);
  const std::size_t sep = head.rfind(platform::kPathSep);
  if (sep == std::string_view::npos) {
    s.name = std::string(head);
  } else {
    s.directory = std::string(head.substr(0, sep));
    s.name = std::string(head.substr(sep + 1));
  }
  return s;
}

}  // namespace quelm
