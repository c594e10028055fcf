#include "io/files/dir_file_names.h"

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"

namespace quelm::io {

std::string file_name_curdir(std::string_view extension) {
  return file_make_name(".", state().io.model_file->model_name, extension, 0);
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

}  // namespace quelm::io
