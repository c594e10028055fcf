// The hardcopy dialog as the layers below the menus call it: the dialog the program installed,
// else the picture written under the proposed name; and the question that leads to it.
#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

void hardcopy_menu() {
  HardcopyDialog* dialog = state().model.hardcopy_dialog.get();
  if (dialog != nullptr && dialog->run()) return;
  std::string name;
  int status = 0;
  def_metafile_new(name, status, 0);
  if (status != 0) return;
  std::string reason;
  if (write_hardcopy(name, reason) != 0) write_mess("Hardcopy not written: " + reason);
}

void ask_hardcopy_views() {
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy ? ( Yes/No )", kChoiceNoYes, answer);
  if (answer != kAnswerYes) return;
  // Every picture keeps the view it is drawn in while the dialog writes them.
  save_rest_views(0);
  hardcopy_menu();
  save_rest_views(1);
  grf::view().scratch_open = 1;
}

void ask_page_hardcopy() {
  if (state().grf.hardcopy->hardcopy_request == 0) return;
  if (control().batch_mode != 0) {
    HardcopyDialog* dialog = state().model.hardcopy_dialog.get();
    if (dialog != nullptr) dialog->script_hardcopy();
    return;
  }
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) hardcopy_menu();
}

}  // namespace quelm::model
