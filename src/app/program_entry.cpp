#include "app/program_entry.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/errors.h"
#include "app/fem_main.h"
#include "app/program_state.h"
#include "app/startup_state.h"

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
  return run_guarded([argc, argv] {
    app::StartupState& startup = *state().startup;
    startup.program_args = app::program_args_from(argc, argv);
    startup.start_dir = app::current_dir();
    return fem_main();
  });
}

}  // namespace quelm
