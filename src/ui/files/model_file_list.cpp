/*
 * Fills a capped list of model names from one directory search and tells whether a given name is a
 * model, testing the disk only when the list has no match.
 */
#include "ui/files/model_file_list.h"

#include <cstdint>

#include "base/file_names.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/dir_file_names.h"
#include "ui/files/file_pick_box.h"

namespace quelm::ui {

bool list_model_files(std::string_view name, std::vector<std::string>& names) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, io::kKindModel, in_dir, out_dir, in_form, out_form);
  const std::string_view extension = in_form == io::kFileFormBinary ? "I7" : "I7A";
  names = io::matching_file_names(file_make_name(in_dir, "", extension, 1), kMaxListedNames);
  for (std::string& n : names) n.resize(std::min(n.size(), kListedNameWidth));
  // Both sides are padded to the same width, so trailing blanks make no difference to the match.
  const std::string wanted = blank_pad(name, kListedNameWidth);
  for (const std::string& n : names)
    if (blank_pad(n, kListedNameWidth) == wanted) return true;
  // The list holds the first names only: a model beyond them is found by its file.
  const std::string_view stem = trimmed(name);
  // A blank or unusable name gives false before any path is built from it.
  return !stem.empty() && !io::unusable_name(stem) &&
         io::file_found(file_make_name(in_dir, stem, extension, 0));
}

}  // namespace quelm::ui
