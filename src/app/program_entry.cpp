#include "app/program_entry.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/errors.h"
#include "app/main_routine.h"
#include "app/program_state.h"
#include "app/startup_state.h"
#include "platform/console_screen.h"

namespace quelm {

namespace {
void report(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}
}  // namespace

int run_guarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const ProgramExit& exit) {
    return exit.status();
  } catch (const FatalError& fatal) {
    report("FATAL: " + fatal.message() + "\n");
  } catch (const ProgramStop& stop) {
    report("STOP " + stop.message() + "\n");
  } catch (const Exception& e) {
    report(format_uncaught(e));
  } catch (const std::exception& e) {
    report(format_uncaught(Exception("std::exception", e.what(), "", 0, "")));
  }
  report("\nAbnormal Program Termination\n");
  return kExitAbnormal;
}

int wqmain(int argc, char** argv) {
  app::StartupState& startup = *state().startup;
  startup.arg_list = app::program_args_from(argc, argv);
  startup.start_dir = app::current_dir();
  return run_guarded([] {
    // The terminal is given back before any error is reported, so that the report stays on it.
    platform::ConsoleSession session;
    return fem_main();
  });
}

}  // namespace quelm
