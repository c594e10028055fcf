// examples/curve_menu.MLO played back: a new model, MAGCRV, a new curve file M330_typed with the
// points of examples/M330.MC typed in, SAVE, RETURN, EXIT. The C-core example on that file (as
// M330.MC beside it) gives the gap induction it gives on M330.MC; a batch run (-b) of the log
// writes the same curve file. The new file's name is its own, so that the log played in
// examples/ leaves the shipped curve as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace curve_menu_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

TEST(CurveMenuLog, TheTypedCurveGivesTheGapInductionOfTheFile) {
  ScratchDir dir;
  write_file(dir.file("curve_menu.MLO"), read_file(kExamples + "curve_menu.MLO"));
  const RunResult played = run_quelm({"curve_menu.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err.find("Error on line"), std::string::npos) << played.err;
  ASSERT_TRUE(std::filesystem::exists(dir.file("M330_typed.MC")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("M330.MC")));
  std::filesystem::rename(dir.file("M330_typed.MC"), dir.file("M330.MC"));

  ScratchDir ref;
  const ExampleRun file = run_example(ref, "c_core.qsl");
  ASSERT_EQ(file.result.status, 0) << file.result.err;
  const ExampleRun typed = run_script(dir, "c_core.qsl", read_file(kExamples + "c_core.qsl"));
  ASSERT_EQ(typed.result.status, 0) << typed.result.err;
  const double b_file = printed(file.log, "Gap flux density"), b_typed = printed(typed.log, "Gap flux density");
  ASSERT_TRUE(std::isfinite(b_file));
  EXPECT_NEAR(b_typed, b_file, 0.001 * b_file);
}

TEST(CurveMenuLog, ABatchRunWritesTheSameCurveFile) {
  ScratchDir console_dir, batch_dir;
  for (ScratchDir* dir : {&console_dir, &batch_dir})
    write_file(dir->file("curve_menu.MLO"), read_file(kExamples + "curve_menu.MLO"));
  const RunResult console = run_quelm({"curve_menu.MLO"}, console_dir.path().string(), "");
  ASSERT_EQ(console.status, 0) << console.err;
  const RunResult batch = run_quelm({"-b", "curve_menu.MLO"}, batch_dir.path().string(), "");
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.err.find("Error on line"), std::string::npos) << batch.err;
  ASSERT_TRUE(std::filesystem::exists(batch_dir.file("M330_typed.MC")));
  EXPECT_TRUE(read_file(batch_dir.file("M330_typed.MC")) == read_file(console_dir.file("M330_typed.MC")));
  EXPECT_TRUE(std::filesystem::exists(batch_dir.file("coremodel.I7")));
}

}  // namespace
}  // namespace curve_menu_log_test
}  // namespace quelm::test
