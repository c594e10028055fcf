#include "io/files/file_name_parts.h"

#include <algorithm>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "platform/paths.h"

namespace quelm::io {

std::string file_get_ext(std::string_view name, int mode) {
  if (name.size() > kMaxFileName) return {};
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string_view before = name.substr(0, dot);
  if (mode == 1) return std::string(before);
  auto sep = before.rfind(platform::kPathSep);
  return std::string(sep == std::string_view::npos ? before : before.substr(sep + 1));
}

std::string left_adjust(std::string_view text) {
  std::string_view t = trimmed(text);
  std::size_t b = t.find_first_not_of(std::string_view(" \0", 2));
  return b == std::string_view::npos ? std::string() : std::string(t.substr(b));
}

std::string file_name_curdir(std::string_view extension) {
  return file_make_name(".", state().io.model_file->model_name, extension, 0);
}

void file_last_bslash(std::string_view path, std::string_view text, int& position,
                      int& position_after, int& last_separator) {
  auto at = path.find(text);
  position = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  auto sep = path.rfind(platform::kPathSep);
  last_separator = sep == std::string_view::npos ? 0 : static_cast<int>(sep) + 1;
  std::string_view rest = path.substr(static_cast<std::size_t>(last_separator));
  auto after = rest.find(text);
  position_after = after == std::string_view::npos ? 0 : static_cast<int>(after) + 1;
}

std::vector<std::string> matching_file_names(std::string_view pattern, int max) {
  std::vector<std::string> names;
  int context = 0, result = 0;
  std::string found;
  findfile(std::string(pattern), context, found, result);
  while (result == 0 && static_cast<int>(names.size()) < max) {
    std::string base = file_get_ext(trimmed(found), 0);
    if (!base.empty()) names.push_back(std::move(base));
    findfile(std::string(pattern), context, found, result);
  }
  return names;
}

std::string to_lower(std::string_view source, int count) {
  if (count <= 0) return {};
  std::string out(source.substr(0, std::min(source.size(), static_cast<std::size_t>(count))));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace quelm::io
