// Running the example scripts, and scripts of the tests, through the program in batch mode,
// and reading the numbers they print into the script log.
#pragma once

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quelm::test {

struct ExampleRun {
  RunResult result;
  std::string log;
};

// Runs examples/<name> with the arguments in `dir`; its status and the log it left there.
// Every file the run makes there must be one that .gitignore ignores in the top folder and in
// examples/ (checked where git and the checkout are at hand).
ExampleRun run_example(ScratchDir& dir, const std::string& name,
                       const std::vector<std::string>& arguments = {});
// The names of the files and folders in `dir` (a folder's with a "/" after it).
std::set<std::string> folder_entries(const ScratchDir& dir);
// The files and folders of `dir` not in `before` that git would show untracked, had a run
// made them in the top folder of the checkout or in examples/ ("name", "examples/name"); none
// where git cannot tell (no git, the sources no checkout).
std::vector<std::string> unignored_leftovers(const std::set<std::string>& before,
                                             const ScratchDir& dir);

// Writes the script text as <name> into `dir` and runs it there in the same way.
ExampleRun run_script(ScratchDir& dir, const std::string& name, const std::string& text,
                      const std::vector<std::string>& arguments = {});

// Whether `shown`, a number written to the unit `unit` of its last digit, is `value` rounded
// to that digit (half a unit from it at most).
bool rounds_to(double value, double shown, double unit);

// The number printed after `label` on its line of the log; NaN when the line is missing.
double printed(const std::string& log, const std::string& label);
// The whole line of the log that starts with `label`; "" when there is none.
std::string printed_line(const std::string& log, const std::string& label);

// The figures a page of the manual (`page`: README.md or docs/<name>.md, from the top folder)
// shows for a run: every fenced block after a line "<!-- printed by RUN -->". Each line of a
// block but "..." (rows left out) must stand in `text` (the log or the result files of that
// run) with the same words, and each number the run's rounded to the page's last digit.
void expect_page_figures(const std::string& page, const std::string& text, const std::string& run);

// QUELM_THREADS=1 for the runs of a scope, the value before put back at its end: the runs of
// the suite go on one worker each (ctest runs a shard on every core already); their figures
// are those of any number of workers.
class SerialRun {
 public:
  SerialRun() {
    if (const char* v = std::getenv("QUELM_THREADS")) old_ = v;
    ::setenv("QUELM_THREADS", "1", 1);
  }
  ~SerialRun() {
    if (old_) ::setenv("QUELM_THREADS", old_->c_str(), 1);
    else ::unsetenv("QUELM_THREADS");
  }
  SerialRun(const SerialRun&) = delete;
  SerialRun& operator=(const SerialRun&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace quelm::test
