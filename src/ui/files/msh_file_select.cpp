#include "ui/files/msh_file_select.h"

#include <iostream>
#include <string>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "qsl/backends/msh_model_import.h"
#include "qsl/runtime/qsl_state.h"
#include "ui/files/file_select_menus.h"

namespace quelm::ui {

namespace {
constexpr int kMenuKind = 3;
constexpr int kMenuForm = 2;
constexpr int kOkCancel = 3;
constexpr int kOk = 4;
}  // namespace

int select_msh_file() {
  state().io.file_units->model_file_name.clear();
  qsl::qsl_state().exit_request = 0;
  std::string path;
  int open_mode = kMenuExistingOnly, status = 0;
  file_select_menu3(path, "msh", "msh", kMenuKind, kMenuForm, open_mode, 0, status);
  qsl::QslState& q = qsl::qsl_state();
  if (status < 0) {
    q.script_view_flag = 0;
    return status;
  }
  std::string reason;
  qsl::import_msh_file(path, status, reason, std::cout);
  if (status > 0) {
    int answer = kOk;
    choice_dialog(reason, kOkCancel, answer);
    return status;
  }
  // The new model is the menu's, not a script's: the input file stage draws it, it is saved
  // as the main routine saves a model, and the menus ask their questions as for any model.
  q.script_model_flag = 0;
  q.script_view_flag = 0;
  return status;
}

}  // namespace quelm::ui
