// The least of the main routine that a script run needs: the run-mode options, the refusal of
// a message-queue port, the script log and journal, the run of the first script among the
// arguments, and the exit status. The stage loop over the main menu is not part of it: the
// program ends after the script.
#include "app/fem_main.h"

#include <string>
#include <string_view>

#include "app/errors.h"
#include "app/message_line.h"
#include "app/program_state.h"
#include "app/startup_state.h"
#include "app/text_helpers.h"
#include "qsl/mq_publisher.h"
#include "qsl/qsl_run.h"
#include "qsl/qsl_state.h"

namespace quelm {

namespace {

// The run-mode options: "-b" batch, "-g" quiet console with graphics (only the first two
// characters count); any other argument that begins with "-" stops the program.
int read_run_mode(const std::vector<std::string>& args) {
  int mode = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty() || a[0] != '-') continue;
    char option = a.size() > 1 ? a[1] : ' ';
    if (option == 'b') mode = 1;
    else if (option == 'g') mode = 2;
    else program_stop("Unknown parameter:" + a.substr(0, a.find(' ')));
  }
  return mode;
}

// The first argument that names a script file.
std::string find_script(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view a = args[i];
    for (std::string_view ext : {".qsl", ".QSL", ".lua", ".LUA"})
      if (a.size() > ext.size() && a.substr(a.size() - ext.size()) == ext) return args[i];
  }
  return {};
}

}  // namespace

int fem_main() {
  app::StartupState& startup = *state().startup;
  startup.run_mode = read_run_mode(startup.program_args);

  int port = -1, publisher_port = -1;
  qsl::mq_checkargs(startup.program_args, port, publisher_port);
  if (port != -1) qsl::mq_start(port, publisher_port);
  qsl::qsl_log_open(port == -1 ? 1 : 0);

  std::string script = find_script(startup.program_args);
  bool failed = false;
  if (!script.empty()) {
    std::string summary;
    int error_flag = 0;
    qsl::qsl_start(blank_pad(script, 1023), summary, error_flag);
    if (error_flag != 0) write_mess(summary);
    failed = qsl::qsl_state().last_run_failed;
  }

  qsl::qsl_log_close();
  qsl::mq_close();
  return failed ? kExitAbnormal : 0;
}

}  // namespace quelm
