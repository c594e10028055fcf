/*
 * Collects the names of the model files in the model input directory and tells whether a given
 * name is among them. The search pattern follows the input form, so models of the other form are
 * not listed. The search stops at kMaxListedNames, and a name beyond that is not found.
 */
#include "io/model_file_list.h"

#include <cstdint>

#include "app/file_names.h"
#include "app/text_helpers.h"
#include "io/dir_search.h"
#include "io/file_dirs.h"
#include "io/file_names.h"
#include "io/file_pick_box.h"

namespace quelm::io {

bool list_model_files(std::string_view name, std::vector<std::string>& names) {
  names.clear();
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  file_dirs(kDirsFetch, kKindModel, in_dir, out_dir, in_form, out_form);
  std::string pattern = file_make_name(in_dir, "", in_form == kFileFormBinary ? "I7" : "I7A", 1);
  int context = 0, result = 0;
  std::string found;
  findfile(pattern, context, found, result);
  while (result == 0 && static_cast<int>(names.size()) < kMaxListedNames) {
    std::string base = file_get_ext(trimmed(found), 0);
    names.push_back(base.substr(0, std::min(base.size(), kListedNameWidth)));
    findfile(pattern, context, found, result);
  }
  // Both sides are padded to one width, so trailing blanks do not matter.
  const std::string wanted = blank_pad(name, kListedNameWidth);
  for (const std::string& n : names)
    if (blank_pad(n, kListedNameWidth) == wanted) return true;
  return false;
}

}  // namespace quelm::io
