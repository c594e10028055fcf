// Stand-in of the file selection until its mask is built: no file is chosen.
#include "app/dialogs.h"

#include "model/mc_curve_data.h"

namespace quelm {

void file_select_menu1(std::string& path, std::string_view, std::string_view, int, int form,
                       int& open_mode, int& cancel) {
  model::mc_curve_data().mc_file_form =
      form == model::kMcFormBinary ? model::kMcFormBinary : model::kMcFormText;
  open_mode = 1;
  cancel = 1;
  (void)path;
}

}  // namespace quelm
