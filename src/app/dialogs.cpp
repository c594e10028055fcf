// Stand-ins of the dialogs until their masks are built: the preselected answer is taken and
// no file is chosen.
#include "app/dialogs.h"

#include "app/mask_front.h"
#include "model/mc_curve_data.h"

namespace quelm {

void choice_dialog(std::string_view, int mode, int& answer) {
  if (unattended_run()) {
    answer = 1;
    return;
  }
  switch (mode) {
    case kChoiceNoYesCancel:
      if (answer < 1 || answer > 3) answer = 1;
      break;
    case kChoiceOkCancel:
      if (answer != 3 && answer != 4) answer = 4;
      break;
    default:
      if (answer != 1 && answer != 2) answer = 1;
      break;
  }
}

void file_select_menu1(std::string& path, std::string_view, std::string_view, int, int form,
                       int& open_mode, int& cancel) {
  model::mc_curve_data().mc_file_form =
      form == model::kMcFormBinary ? model::kMcFormBinary : model::kMcFormText;
  open_mode = 1;
  cancel = 1;
  (void)path;
}

}  // namespace quelm
