#include "app/main_routine.h"

#include "app/errors.h"
#include "app/main_settings.h"
#include "app/mask_front.h"
#include "app/program_state.h"
#include "app/startup_state.h"
#include "app/text_helpers.h"
#include "calc/control_state.h"
#include "io/default_state.h"
#include "msk/key_input.h"
#include "msk/lun_pool.h"
#include "msk/mask_library.h"
#include "qsl/mq_publisher.h"
#include "qsl/qsl_run.h"
#include "qsl/qsl_state.h"
#include "ui/main_menu.h"

namespace quelm {

namespace {

constexpr std::string_view kScriptEndings[] = {".qsl", ".QSL", ".lua", ".LUA"};

// The input-file stage. Opening models is not part of this build yet; the stage says so. Like
// the file menu it stands for, it needs an answer from the keyboard, which a run without a
// console does not have.
void input_file_stage() {
  write_mess("Select Input File: opening models is not available in this version");
  if (msk::msk_get_mode() != msk::kRunInteractive) {
    char c = 0;
    int term = 0, kind = 0;
    msk::mskget_key(c, term, kind);
  }
}

}  // namespace

bool script_arg_search(std::string& name) {
  const auto& args = state().startup->arg_list;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i].substr(0, args[i].find(' '));
    if (arg.empty() || arg[0] == '-' || arg.size() <= 4) continue;
    for (std::string_view ending : kScriptEndings) {
      if (arg.compare(arg.size() - 4, 4, ending) == 0) {
        name = arg;
        return true;
      }
    }
  }
  name.clear();
  return false;
}

int fem_main() {
  // Every model, control and result variable starts from its default.
  state().control->problem_type = calc::kProblemMagnetostatic;
  init_main_settings();
  io::init_defaults();
  msk::msk_options();
  open_mask("MFMENU", 0);
  int stage = ui::kItemSelectInput;
  bool model_open = false;
  int run_status = 0;

  // The message-queue port is refused; the script runtime opens its log and journal.
  int port = -1, publisher_port = -1;
  qsl::mq_checkargs(state().startup->arg_list, port, publisher_port);
  std::string script;
  bool script_mode = script_arg_search(script);
  if (script_mode && port != -1) {
    publisher_port = port;
    port = -1;
  }
  if (port != -1 || publisher_port != -1) qsl::mq_start(port, publisher_port);
  qsl::qsl_log_open(port == -1 ? 1 : 0);

  if (script_mode) {
    std::string summary;
    int error_flag = 0;
    qsl::qsl_start(blank_pad(script, 1023), summary, error_flag);
    if (qsl::qsl_state().last_run_failed) run_status = kExitAbnormal;
    if (error_flag != 0) write_mess(summary);
    // A quiet run, or a script that asked to end, ends the program; a failed script in a
    // quiet run never waits in the menu.
    if (msk::msk_get_mode() != msk::kRunInteractive || qsl::qsl_state().exit_request != 0) stage = ui::kItemExit;
  }
  if (stage != ui::kItemExit) ui::fem_menu(stage, script_mode ? 1 : 0, 0);
  // The loop check: without an open model only SELINP and EXIT lead anywhere.
  while (stage != ui::kItemExit) {
    if (stage == ui::kItemSelectInput) {
      input_file_stage();
    } else if (!model_open) {
      write_mess("Select Input File First !!!");
      stage = ui::kItemSelectInput;
    }
    ui::fem_menu(stage, 1, 1);
  }
  qsl::qsl_log_close();
  qsl::mq_close();
  msk::mskfinit();
  msk::msk_reset_luns();
  return run_status;
}

}  // namespace quelm
