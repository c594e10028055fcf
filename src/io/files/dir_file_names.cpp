#include "io/files/dir_file_names.h"

#include <algorithm>
#include <cctype>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"

namespace quelm::io {

std::string output_stem() {
  const std::string_view model = trimmed(first_chars(state().io.model_file->model_name, kModelNameLength));
  if (!model.empty()) return std::string(model);
  const std::string script = file_split_name(trimmed(script_file_in_use())).name;
  if (script.size() >= 2) return script;
  return std::string(kUnnamedModelStem);
}

std::string file_name_curdir(std::string_view extension) {
  return file_make_name(".", output_stem(), extension, 0);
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

int first_free_number(std::string_view directory, std::string_view stem, int digits,
                      std::string_view extension, int max) {
  if (max < 1 || digits < 1) return 0;
  const std::string ext(trimmed(extension));
  const std::string pattern =
      file_make_name(directory, std::string(trimmed(stem)) + "_" + std::string(static_cast<std::size_t>(digits), '?'),
                     ext, 0);
  std::vector<bool> used(static_cast<std::size_t>(max) + 1, false);
  const std::size_t tail = ext.size() + 1 + static_cast<std::size_t>(digits);  // digits "." ext
  int context = 0, result = 0;
  std::string found;
  findfile(pattern, context, found, result);
  while (result == 0) {
    const std::string_view name = trimmed(found);
    if (name.size() >= tail) {
      const std::string_view number = name.substr(name.size() - tail, static_cast<std::size_t>(digits));
      if (std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        const int n = std::stoi(std::string(number));
        if (n >= 1 && n <= max) used[static_cast<std::size_t>(n)] = true;
      }
    }
    findfile(pattern, context, found, result);
  }
  for (int n = 1; n <= max; ++n)
    if (!used[static_cast<std::size_t>(n)]) return n;
  return 0;
}

}  // namespace quelm::io
