/*
 * Chains the file selection menu to the script run: a non-zero menu status returns before
 * qsl_start is reached, and a non-zero error flag shows the summary before it is returned.
 */
#include "qsl/qsl_file_menu.h"

#include <string>

#include "app/program_state.h"
#include "io/file_dirs.h"
#include "io/file_select_menus.h"
#include "io/file_units.h"
#include "qsl/qsl_run.h"
#include "ui/winding_drawing.h"

namespace quelm::qsl {

int qsl_file_menu_run() {
  // Cleared before the menu opens, so the name is gone even when no script is chosen.
  state().file_units->model_file_name.clear();
  std::string path;
  int open_mode = io::kMenuExistingOnly, status = 0;
  io::file_select_menu3(path, "qsl", "qsl", io::kKindText, 2, open_mode, 2, status);
  if (status != 0) return status;
  std::string summary;
  int error_flag = 0;
  qsl_start(path, summary, error_flag);
  if (error_flag != 0) ui::message_ok(summary);
  return error_flag;
}

}  // namespace quelm::qsl
