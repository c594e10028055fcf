// The hardcopy dialog as the layers below the menus call it: the dialog the program installed,
// else the picture written under the proposed name.
#include <string>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/draw/hardcopy.h"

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

}  // namespace quelm::model
