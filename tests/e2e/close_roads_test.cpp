// The roads by which a run is ended from outside while it works: a terminating signal in the
// middle of a field solution, and the end of the terminal input with a model open. The model
// is saved and the run ends with a non-zero status.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "example_runs.h"

namespace quelm::test {
namespace {

// The C-core of the examples solved in six rounds, each announced in the log. From the third
// round on, a round is a thousand solutions: the signal sent when the third starts always
// finds the run inside a solution, however late it arrives on a loaded machine.
std::string six_solutions() {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/c_core.qsl");
  const std::size_t solve = script.find("local passes = calc_field_single");
  script = script.substr(0, solve) +
           "for i = 1, 6 do\n"
           "  print('start ' .. i)\n"
           "  for k = 1, (i >= 3 and 1000 or 1) do\n"
           "    calc_field_single({maxit = 4, maxcop = 0.05, permode = 'reset'})\n"
           "  end\n"
           "  print('done ' .. i)\n"
           "end\n";
  const std::size_t name = script.find("new_model_force('c_core'");
  return script.replace(name, 24, "new_model_force('loop'");
}

// Waits (at most two minutes) until the file holds the text.
bool wait_for_text(const std::string& path, const std::string& text) {
  for (int i = 0; i < 6000; ++i) {
    if (std::filesystem::exists(path) && read_file(path).find(text) != std::string::npos)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(CloseRoads, ASignalDuringASolutionEndsTheRunAtOnceAndSavesTheModel) {
  struct Case {
    int sig;
    int count;             // signals sent one after the other
    const char* farewell;  // on standard error
  };
  const Case cases[] = {{SIGTERM, 1, "Terminated.\n"}, {SIGINT, 1, "Interrupt.\n"},
                        {SIGTERM, 2, "Terminated.\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.sig) + " sent " + std::to_string(c.count) + "x");
    ScratchDir dir;
    std::filesystem::copy_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC",
                               dir.file("M330.MC"));
    write_file(dir.file("loop.qsl"), six_solutions());
    QuelmProcess run({"-b", dir.file("loop.qsl")}, dir.path().string());
    ASSERT_TRUE(wait_for_text(dir.file("QUELM-QSL.log"), "start 3\n"));
    for (int i = 0; i < c.count; ++i) run.signal(c.sig);
    const RunResult result = run.finish(60.0);
    ASSERT_NE(result.status, -1) << "the run did not end after the signal";
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(c.farewell), std::string::npos) << result.err;
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_EQ(log.find("done 3"), std::string::npos) << "the third solution was not finished\n"
                                                     << log;
    EXPECT_EQ(log.find("start 4"), std::string::npos) << log;
    if (c.count > 1) continue;  // a second signal ends the run without waiting for the save

    EXPECT_NE(result.err.find("Model saved: ./loop.I7\n"), std::string::npos) << result.err;
    const ExampleRun reread = run_script(
        dir, "reread.qsl",
        "load_model('loop')\nprintf('nodes %d', get_mod_data('num_nodes'))\n");
    EXPECT_EQ(reread.result.status, 0) << reread.result.err << reread.log;
    EXPECT_GT(printed(reread.log, "nodes "), 1000.0) << "the saved model holds the mesh\n"
                                                     << reread.log;
  }
}

// Without a model open the end of the terminal's input ends the run on the same road, with
// nothing to save: in the main menu and in the input file box.
TEST(CloseRoads, TheEndOfTheTerminalInputWithoutAModelEndsTheRunOnTheCloseRoad) {
  struct Case {
    const char* where;
    const char* keys;
  };
  for (const Case& c : {Case{"main menu", "\x1b[B"}, Case{"input file box", "\r"}}) {
    SCOPED_TRACE(c.where);
    ScratchDir dir;
    const RunResult r = run_quelm({}, dir.path().string(), c.keys);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Terminal input closed.\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("FATAL"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Abnormal Program Termination"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Model saved"), std::string::npos) << r.err;
  }
}

TEST(CloseRoads, TheEndOfTheTerminalInputWithAModelOpenSavesIt) {
  ScratchDir dir;
  // Select Input File, a new model named "my motor" with its title: then the input ends.
  const RunResult r = run_quelm({}, dir.path().string(), "\r\x1b[B\rmy motor\r\r");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Model saved: ./my_motor.I7\nTerminal input closed.\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("FATAL"), std::string::npos) << r.err;
  EXPECT_GT(std::filesystem::file_size(dir.file("my_motor.A7")), 0u);
}

}  // namespace
}  // namespace quelm::test
