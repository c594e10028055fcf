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
  if (status < 0) return status;
  std::string reason;
  qsl::import_msh_file(path, status, reason, std::cout);
  if (status > 0) {
    int answer = kOk;
    choice_dialog(reason, kOkCancel, answer);
  }
  return status;
}

}  // namespace quelm::ui
