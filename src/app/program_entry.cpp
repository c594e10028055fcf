#include "app/program_entry.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/errors.h"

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
  (void)argc;
  (void)argv;
  return run_guarded([] { return 0; });
}

}  // namespace quelm
