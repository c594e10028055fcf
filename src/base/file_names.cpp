/*
 * Works on file names purely as text; nothing here looks at the disk. Composing and splitting drop
 * trailing blanks first, while the other functions take the characters as they come. A dot or
 * separator that is not found gives an empty part, the whole text or position 0, not an error.
 */
#include "base/file_names.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "base/paths.h"

namespace quelm {

std::string file_make_name(std::string_view directory, std::string_view name,
                           std::string_view extension, int star) {
  std::string result(trimmed(directory));
  // With "/" as separator, "run" and "run/" both give "run/"; a blank directory must not gain a
  // separator, which would make the name start at the root.
  if (!result.empty() && result.back() != kPathSep) result += kPathSep;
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

std::string file_name_without_blanks(std::string_view name) {
  std::string file(name);
  std::replace(file.begin(), file.end(), ' ', '_');
  return file;
}

FileNameParts file_split_name(std::string_view path) {
  std::string_view p = trimmed(path);
  FileNameParts parts;
  std::size_t name_end = p.size();
  // Whichever of dot and separator comes last decides: in "dir.d/model" it is the separator at
  // index 5, so the dot at 3 starts no extension.
  std::size_t mark = p.find_last_of(std::string{kPathSep, '.'});
  if (mark != std::string_view::npos && p[mark] == '.') {
    parts.extension = std::string(p.substr(mark + 1));
    name_end = mark;
  }
  std::string_view rest = p.substr(0, name_end);
  std::size_t sep = rest.rfind(kPathSep);
  if (sep == std::string_view::npos) {
    parts.name = std::string(rest);
  } else {
    parts.directory = std::string(rest.substr(0, sep));
    parts.name = std::string(rest.substr(sep + 1));
  }
  return parts;
}

std::string file_get_ext(std::string_view name, int mode) {
  if (name.size() > kMaxFileName) return {};
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string_view before = name.substr(0, dot);
  if (mode == 1) return std::string(before);
  auto sep = before.rfind(kPathSep);
  return std::string(sep == std::string_view::npos ? before : before.substr(sep + 1));
}

void file_last_bslash(std::string_view path, std::string_view text, int& position,
                      int& position_after, int& last_separator) {
  auto at = path.find(text);
  position = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  auto sep = path.rfind(kPathSep);
  last_separator = sep == std::string_view::npos ? 0 : static_cast<int>(sep) + 1;
  // The 1-based position of the separator is also the 0-based index of the character after it, and
  // 0 keeps the whole path. "a/b.c" searched for "." gives position 4, separator 2 and position 2
  // after it.
  std::string_view rest = path.substr(static_cast<std::size_t>(last_separator));
  auto after = rest.find(text);
  position_after = after == std::string_view::npos ? 0 : static_cast<int>(after) + 1;
}

std::string with_native_separators(std::string_view name) {
  std::string native(name);
  for (char& c : native)
    if (c == '\\') c = kPathSep;
  return native;
}

}  // namespace quelm
