#include "ui/files/init_file.h"

#include "base/file_names.h"
#include "io/files/file_dirs.h"
#include "ui/files/file_select_menus.h"

namespace quelm::ui {

InitFileChoice init_file(std::string_view extension) {
  InitFileChoice c;
  std::string path;
  int open_mode = 0, status = 1;
  file_select_menu1(path, extension, extension, io::kKindMatrix, 2, open_mode, 0, status);
  if (status != 0 || path.empty()) return c;
  const FileNameParts parts = file_split_name(path);
  c.chosen = true;
  c.is_new = open_mode != 1;
  c.directory = parts.directory;
  c.name = parts.name;
  c.path = path;
  return c;
}

}  // namespace quelm::ui
