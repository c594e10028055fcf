#include "io/file_dialogs.h"

namespace quelm::io {

// The dialog mask of the output file is not part of this build yet: the proposed name is
// taken as it stands.
void file_save_dialog2(std::string& name, std::string_view extension, int& status) {
  (void)name;
  (void)extension;
  status = 0;
}

// The selection mask is not part of this build yet: no file is chosen.
void file_select_menu1(std::string& name, std::string_view, std::string_view, int, int,
                       int& open_mode, int& cancel) {
  (void)name;
  open_mode = 1;
  cancel = 1;
}

}  // namespace quelm::io
