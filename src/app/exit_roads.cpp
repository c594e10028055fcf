#include "app/exit_roads.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/control_state.h"
#include "base/errors.h"
#include "base/work_control.h"
#include "io/files/model_lock.h"
#include "base/program_state.h"
#include "io/files/run_scratch.h"
#include "io/units/unit_table.h"
#include "msk/input_log.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"
#include "platform/console_screen.h"
#include "platform/terminal_device.h"
#include "platform/mq_front.h"
#include "platform/worker_processes.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/model_final_save.h"

namespace quelm {

namespace {

app::ExitRoads& roads() { return *state().app.exit_roads; }

const char* signal_text(int sig) {
  switch (sig) {
    case SIGHUP:
      return "Hangup.\n";
    case SIGINT:
      return "Interrupt.\n";
    default:
      return "Terminated.\n";
  }
}

// The handler of the close signals: records the request; a second one ends the process at once
// (the new file of a save under way removed). A hang-up is never a second request: the end of
// a terminal also ends its input, which takes the close road by itself.
void close_signal_handler(int sig) {
  app::ExitRoads& r = roads();
  if (r.close_signal != 0) {
    if (sig == SIGHUP) return;
    remove_saving_file();
    // No worker outlives the program, none keeps its model locked, the lock file and the
    // scratch folder go.
    platform::end_all_workers();
    io::remove_lock_file_now();
    io::remove_run_scratch_now();
    platform::tty_emergency_restore();
    platform::write_stderr(signal_text(sig));
    ::_exit(kExitAbnormal);
  }
  r.close_signal = sig;
}

// While a key is awaited: a close request is acted on, a Ctrl-C taken.
void at_key_wait() {
  act_on_close_request();
  msk::msk_take_interrupt();
}

// The handler once the process ends (std::exit, the return from main): the program state goes
// with the static objects then, and a close signal must not look for it. The close road has
// saved the model, ended the workers and given up the lock before it ends the process, so a
// close request only ends the process (with a failure status, the run cut short); a hang-up is
// still none.
void close_signal_while_ending(int sig) {
  if (sig == SIGHUP) return;
  ::_exit(kExitAbnormal);
}

void install_handler(int sig, void (*handler)(int)) {
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;  // no restart: a waiting read returns, and the wait looks at the request
  ::sigaction(sig, &act, nullptr);
}

// The first of the process's exit handlers (registered after the program state was made, so
// it runs before the state is taken down).
void close_signals_at_process_end() {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) install_handler(sig, close_signal_while_ending);
}

}  // namespace

void install_close_handlers() {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) install_handler(sig, close_signal_handler);
  app::ExitRoads& r = roads();
  if (!r.end_handlers_registered) {
    r.end_handlers_registered = std::atexit(close_signals_at_process_end) == 0;
  }
  // A write past a file size limit (`ulimit -f`) fails as a write to a full disk does, and the
  // writer reports it (the model file stays as it was); the signal would end the program on
  // the spot, with the new file, the lock and the work files left behind.
  ::signal(SIGXFSZ, SIG_IGN);
  state().platform.console->idle_hook = at_key_wait;
  state().platform.console->input_end_hook = close_on_input_end;
  install_close_query(close_requested);
}

void close_on_input_end() {
  // With a model open it is saved; without one nothing is, and the run ends all the same.
  app::ExitRoads& r = roads();
  r.input_closed = true;
  if (r.close_signal == 0) r.close_signal = SIGHUP;
  act_on_close_request();
}

void exit_on_close(int signal) { roads().close_signal = signal; }

void close_on_window_closed() {
  app::ExitRoads& r = roads();
  r.window_closed = true;  // before the request, which the main thread reads first
  r.close_signal = SIGTERM;
}

bool close_requested() { return roads().close_signal != 0; }

void act_on_close_request() {
  app::ExitRoads& r = roads();
  int sig = r.close_signal;
  if (sig == 0 || r.closing) return;
  r.closing = true;
  // The workers of a calculation are of no use now (the calculation unwound ends its own).
  platform::end_all_workers();
  // Nothing of the save goes to the terminal: after a hang-up it is gone, and the run ends.
  msk::msk_quiet_on();
  state().base.control->batch_mode = 1;
  qsl::ModelSave save;
  std::string failure;
  try {
    save = qsl::save_current_model(1);
    if (save.failed) failure = save.reason;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  const std::string interrupted = take_interrupted();
  platform::mq_close();
  qsl::qsl_log_close();
  platform::sc_end_console();
  std::fflush(stdout);  // what the console sends on its way out comes before the farewell
  // The units still connected are closed while their failures can be told (after the farewell
  // the state goes with the process, and a file the disk did not take whole would go unnamed).
  state().io.units->close_all();
  io::remove_run_scratch();
  if (!failure.empty()) std::fprintf(stderr, "The model could not be saved: %s\n", failure.c_str());
  if (failure.empty() && !save.name.empty()) {
    if (!interrupted.empty())
      std::fprintf(stderr, "The %s was interrupted: the model is saved as it was before it.\n",
                   interrupted.c_str());
    std::fprintf(stderr, "Model saved: %s\n", save.name.c_str());
  }
  keep_failures_at_end();  // what the units' close and the work before it could not write
  const char* farewell = r.input_closed    ? "Terminal input closed.\n"
                         : r.window_closed ? "Graphics window closed.\n"
                                           : signal_text(sig);
  std::fputs(farewell, stderr);
  std::fflush(stderr);
  std::exit(kExitAbnormal);
}

namespace {

void take_ctrl_c(msk::SigintCallback next) {
  set_break_flag(1);
  msk::msk_set_sigint(next);
  msk::msk_break_replay();  // the replay ends at its next line
}

}  // namespace

void ctrl_c_handler() { take_ctrl_c(ctrl_c_rearm); }

void ctrl_c_rearm() { take_ctrl_c(ctrl_c_handler); }

}  // namespace quelm
