#include "app/program_entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "base/errors.h"
#include "app/exit_roads.h"
#include "app/main_routine.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/work_control.h"
#include "base/startup_state.h"
#include "grf/gd_device.h"
#include "grf/window/gd_window.h"
#include "io/units/unit_table.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/grx_file.h"
#include "msk/terminal_services.h"
#include "platform/console_screen.h"
#include "qsl/runtime/model_final_save.h"

namespace quelm {

namespace {

void report(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

// The uncaught error's road: the model is kept under a recovery name, then the error is told
// (an integrity stop of the model database does not come here: it saves nothing).
void report_uncaught(const Exception& e) {
  std::string saved;
  try {
    saved = qsl::emergency_recovery_save();
  } catch (const std::exception& failure) {
    report(std::string("The model could not be saved: ") + failure.what() + "\n");
  }
  platform::sc_end_console();
  report(format_uncaught(e));
  if (!saved.empty()) report("The model was saved as " + saved + "\n");
}

// The screen device: the graphics window, shown on the X display when one is set (its
// closing takes the close road), else drawn into its canvas alone.
void install_graphics_window() {
  const char* display = std::getenv("DISPLAY");
  grf::gd_install(std::make_unique<grf::GdWindow>(
      grf::GdWindow::Options{display ? display : "", close_on_window_closed}));
}

}  // namespace

int run_guarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const ProgramExit& exit) {
    return exit.status();
  } catch (const CloseRequest&) {
    // Long work was left at a safe point for a close request: the close road ends the run.
    act_on_close_request();
    platform::sc_end_console();
    return kExitAbnormal;
  } catch (const FatalError& fatal) {
    platform::sc_end_console();
    report("FATAL: " + fatal.message() + "\n");
  } catch (const ProgramStop& stop) {
    platform::sc_end_console();
    report("STOP " + stop.message() + "\n");
  } catch (const DataStructureError& integrity) {
    // An integrity stop of the model database: its fixed text on standard output, and the run
    // ends on the stop path. The model is not saved, not even under the recovery name: its
    // tables are what is broken.
    platform::sc_end_console();
    std::fputs((integrity.message() + "\n").c_str(), stdout);
    std::fflush(stdout);
  } catch (const Exception& e) {
    report_uncaught(e);
  } catch (const std::exception& e) {
    report_uncaught(Exception("std::exception", e.what(), "", 0, ""));
  }
  report("\nAbnormal Program Termination\n");
  return kExitAbnormal;
}

void log_init(int, const std::string&) {}

void end_hook() {}

int wqmain(int argc, char** argv) {
  StartupState& startup = *state().base.startup;
  startup.start_dir = current_dir();
  startup.module_file_name = module_file_name(argc > 0 ? argv[0] : "quelm");
  EntryOptions options = parse_entry_options(argc, argv);
  if (options.log_level_overflow) {
    std::fprintf(stderr, "strtol: %s\n", std::strerror(ERANGE));
    return kExitAbnormal;
  }
  if (options.log_level_missing)
    std::fprintf(stderr, "%s: Loglevel (integer number) expected.\n",
                 startup.module_file_name.c_str());
  startup.arg_list = options.arg_list;
  startup.log_level = options.log_level;
  install_close_handlers();
  install_graphics_window();
  int status = run_guarded([&options] {
    // The terminal is given back before any error is reported, so that the report stays on it.
    platform::ConsoleSession session;
    if (options.capture) {
      // Capture mode: no console output, no graphics window; each model a script starts
      // becomes a DXF drawing of its contour.
      msk::msk_quiet_on();
      grf::gd_disable();
      model::dxfconv("");
    }
    log_init(options.log_level, "wquelm.log");
    set_solver_flag(options.solver_choice);
    return fem_main();
  });
  // A run that did not reach the main routine's end ends its graphics output here, so that the
  // kernel's files go with it.
  if (model::get_grx_flag() != 0) {
    run_guarded([] {
      model::close_graphics();
      return 0;
    });
  }
  model::dxfconv_close();
  end_hook();
  // The units still connected are closed here, while their failures can still be told: a
  // file whose last block the disk did not take is named and fails the run.
  state().io.units->close_all();
  // A file the end could not write (the drawing of a capture, a unit's file) fails the run.
  if (keep_failures_at_end() && status == 0) status = kExitAbnormal;
  return status;
}

}  // namespace quelm
