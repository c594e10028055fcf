// The salient-pole example: the script hands the generator data to "SP_ROTOR", which lays the
// pole pitch and stops where this version ends; the script prints the status and draws the
// chains into an SVG file that rsvg-convert reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

bool has_tool(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(SalientPoleExample, TheRunLaysThePolePitchAndSaysWhereItStops) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "salient_pole.qsl");
  // The script runs to its end; the failed calculation makes the batch run's status non-zero.
  EXPECT_NE(run.result.status, 0) << run.result.err << run.log;
  EXPECT_NE(run.result.err.find("1 calculation(s) of run_models failed"), std::string::npos)
      << run.result.err;
  ASSERT_EQ(printed(run.log, "SP_ROTOR status"), -1.0) << run.log;
  EXPECT_NE(run.log.find("run_models(), SP_ROTOR: mesh, stator, windings and reactance runs are "
                         "not available in this version"),
            std::string::npos)
      << run.log;
  EXPECT_EQ(run.log.find("not existing magnetic curve"), std::string::npos) << run.log;
  const std::string svg = dir.file("salient_pole.svg");
  ASSERT_TRUE(fs::exists(svg));
  EXPECT_GT(fs::file_size(svg), 20000u);  // the chains of the pole pitch are in it
  if (!has_tool("rsvg-convert")) GTEST_SKIP() << "no rsvg-convert";
  const std::string png = dir.file("salient_pole.png");
  ASSERT_EQ(std::system(("rsvg-convert -o '" + png + "' '" + svg + "'").c_str()), 0);
  EXPECT_GT(fs::file_size(png), 1000u);
}

}  // namespace
}  // namespace quelm::test
