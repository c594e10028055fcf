/*
 * Takes the user from the file choice through the reading of the input into the shared sp_rotor
 * state to the run, each stage starting only when the one before succeeded.
 */
#include "ui/templates/sp_rotor_entry.h"

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/sprotor/sp_rotor_run.h"
#include "io/files/file_dirs.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_files.h"
#include "ui/files/file_select_menus.h"
#include "ui/templates/sp_run_hooks.h"

namespace quelm::ui {

void sp_rotor(int& status, std::string& message) {
  status = 0;
  message.clear();
  model::SpRotorCommon& sp = *state().model.sp_rotor;
  model::sp_clear_target_set(sp);
  // The menu works on a copy, so leaving it without a choice keeps the old file name.
  std::string path = sp.sp_ein_file;
  int open_mode = kMenuExistingOnly, chosen = 0;
  file_select_menu1(path, "ein", "ein", io::kKindText, 2, open_mode, 0, chosen);
  if (chosen != 0) return;
  sp.sp_ein_file = path;
  if (model::sp_read_input_files(sp, message) != 0) {
    write_mess(message);
    status = 1;
    return;
  }
  calc::sp_rotor_run(sp_run_services(), status, message);
}

}  // namespace quelm::ui
