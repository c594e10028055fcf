#include "io/file_dialogs.h"

namespace quelm::io {

// The dialog mask of the output file is not part of this build yet: the proposed name is
// taken as it stands.
void file_save_dialog2(std::string& name, std::string_view extension, int& status) {
  (void)name;
  (void)extension;
  status = 0;
}

}  // namespace quelm::io
