// Many runs of one script, each in a folder of its own, as docs/scripting.md's study over the
// magnet width of examples/pm_motor.qsl makes them: two jobs run side by side give the log and
// the result files of the same two jobs run one after the other (clock lines aside), and the
// jobs' own value, put into the copy of the script as the page puts it, gives each its figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"

namespace quelm::test {
namespace many_runs_test {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";
// The line of the script the page's study changes, and its arguments for the jobs: few
// positions on a coarse mesh.
constexpr const char* kWidthLine = "m.magn_width = 80\n";
const std::vector<std::string> kArguments = {"3", "2"};

// The job's folder: the script with its magnet width and the steel curve beside it.
void make_job(const ScratchDir& dir, int width) {
  std::string script = read_file(kExamples + "pm_motor.qsl");
  const std::size_t at = script.find(kWidthLine);
  ASSERT_NE(at, std::string::npos) << "pm_motor.qsl changed: the page's study sets " << kWidthLine;
  script.replace(at, std::string(kWidthLine).size(), "m.magn_width = " + std::to_string(width) + "\n");
  write_file(dir.file("pm_motor.qsl"), script);
  fs::copy_file(kExamples + "M330.MC", dir.file("M330.MC"));
}

// What a job leaves that does not hang on the clock or the folder: the log and the result
// files without their dates, times and paths, and without the block of the calculation time
// (its two frames, its text and its seconds), which a run of less than a second leaves out.
std::string results_of(const ScratchDir& dir) {
  std::string all;
  for (const char* name : {"QUELM-QSL.log", "pm_motor_001.BCH", "pm_motor_002.BCH", "10p.poc"}) {
    std::istringstream in(without_time_block(read_file(dir.file(name))));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    all += std::string("== ") + name + "\n";
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& line = lines[k];
      if (line.rfind("Start:", 0) == 0 || line.rfind("Stop:", 0) == 0 ||
          line.rfind("Elapsed time:", 0) == 0 || line.find("Date:") != std::string::npos ||
          line.find(dir.path().string()) != std::string::npos)
        continue;
      all += line + "\n";
    }
  }
  return all;
}

TEST(ManyRuns, TwoJobsSideBySideGiveTheResultsOfTheSameJobsOneAfterTheOther) {
  SerialRun workers;  // each job on one worker, as two jobs share a machine
  const int widths[] = {70, 90};
  std::vector<std::unique_ptr<ScratchDir>> beside, after;
  std::vector<std::unique_ptr<QuelmProcess>> jobs;
  std::vector<std::string> args = {"-b", "pm_motor.qsl"};
  args.insert(args.end(), kArguments.begin(), kArguments.end());
  // Both jobs started before either is waited for.
  for (int w : widths) {
    beside.push_back(std::make_unique<ScratchDir>());
    make_job(*beside.back(), w);
    jobs.push_back(std::make_unique<QuelmProcess>(args, beside.back()->path().string()));
  }
  for (auto& job : jobs) {
    const RunResult r = job->finish(600.0);
    EXPECT_EQ(r.status, 0) << r.err;
  }
  // The same jobs one after the other.
  for (int w : widths) {
    after.push_back(std::make_unique<ScratchDir>());
    make_job(*after.back(), w);
    const RunResult r = run_quelm(args, after.back()->path().string());
    EXPECT_EQ(r.status, 0) << r.err;
  }
  for (std::size_t k = 0; k < beside.size(); ++k) {
    SCOPED_TRACE("magnet width " + std::to_string(widths[k]));
    const std::string side = results_of(*beside[k]), alone = results_of(*after[k]);
    EXPECT_NE(side.find("mean torque"), std::string::npos) << side;
    EXPECT_EQ(side, alone);
  }
  // Each job has its own figures: the width reached the script.
  const double t70 = printed(read_file(beside[0]->file("QUELM-QSL.log")), "    mean torque");
  const double t90 = printed(read_file(beside[1]->file("QUELM-QSL.log")), "    mean torque");
  EXPECT_GT(t90, t70 * 1.01);
}

}  // namespace
}  // namespace many_runs_test
}  // namespace quelm::test
