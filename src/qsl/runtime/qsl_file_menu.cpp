#include "qsl/runtime/qsl_file_menu.h"

#include <string>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "ui/files/file_select_menus.h"
#include "io/files/file_units.h"
#include "qsl/runtime/model_final_save.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kDialogWidth = 70;  // the question line of the choice dialog

}  // namespace

int qsl_file_menu_run() {
  QslState& q = qsl_state();
  state().io.file_units->model_file_name.clear();
  q.exit_request = 0;
  q.model_open = 0;
  q.script_model_flag = 0;
  q.script_file_name.clear();
  std::string path;
  int open_mode = ui::kMenuExistingOnly, status = 0;
  ui::file_select_menu3(path, "qsl", "qsl", io::kKindText, 2, open_mode, 2, status);
  if (status < 0) {
    q.script_view_flag = 0;
    return status;
  }
  if (status == 0) q.script_file_name = path.substr(0, kMaxFileName);
  std::string summary(kCallerSummaryLength, ' ');
  if (status == 0) qsl_start(path, summary, status);
  if (status != 0 || q.last_run_failed) {
    // A failed run shows its error and comes back to the menu, also when the script asked to
    // end on an error: only Cancel ends the program from here.
    q.exit_request = 0;
    int answer = kAnswerOk;
    choice_dialog(q.last_run_failed ? qsl_error_line(kDialogWidth) : summary, kChoiceOkCancel,
                  answer);
    if (answer == kAnswerCancel) {
      q.exit_request = 1;
      q.script_view_flag = 0;
    }
    if (status == 0) status = 1;
  }
  if (q.exit_request == 0) return status;
  if (q.script_model_flag != 0) emergency_save(1);
  return 0;
}

}  // namespace quelm::qsl
