// A curve file recalculated by a script for a lower fill factor: its parameters collected in
// Mag_Kenn_Param.txt, and the C-core of the examples solved with it carries less flux across
// its gap than with the curve as supplied.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace {

// The C-core example at 60 A, where the steel's share of the magnetic voltage matters; the
// lines of `before` run first.
std::string c_core(const std::string& before) {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/c_core.qsl");
  auto replace = [&](const std::string& from, const std::string& to) {
    script.replace(script.find(from), from.size(), to);
  };
  replace("local turns, current = 100, 12", "local turns, current = 100, 60");
  replace("exit_on_error = true\n", "exit_on_error = true\n" + before);
  return script;
}

std::vector<float> values(const std::string& text) {
  std::istringstream in(text);
  std::vector<float> v;
  for (float f = 0; in >> f;) v.push_back(f);
  return v;
}

TEST(CurveRecalcRun, ALowerFillFactorLowersTheGapFluxDensity) {
  const std::string supplied = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC");

  ScratchDir original_dir;
  write_file(original_dir.file("M330.MC"), supplied);
  const ExampleRun original = run_script(original_dir, "c_core.qsl", c_core(""));
  ASSERT_EQ(original.result.status, 0) << original.result.err << original.log;

  ScratchDir filled_dir;
  write_file(filled_dir.file("M330.MC"), supplied);
  const ExampleRun filled = run_script(
      filled_dir, "c_core.qsl",
      c_core("recalc_mag_curve('M330.MC', 0.95, 7.65, 50, 1.5, 1.2, 0.6, 1, 2, 2)\n"
             "read_mag_curve_data('M330.MC')\n"));
  ASSERT_EQ(filled.result.status, 0) << filled.result.err << filled.log;
  EXPECT_NE(read_file(filled_dir.file("M330.MC")), supplied);

  const std::vector<float> collected = values(read_file(filled_dir.file("Mag_Kenn_Param.txt")));
  ASSERT_EQ(collected.size(), 9u);
  EXPECT_FLOAT_EQ(collected[0], 0.95f);
  EXPECT_FLOAT_EQ(collected[4], 1.2f);
  EXPECT_FLOAT_EQ(collected[8], 2.0f);

  const double b_original = printed(original.log, "Gap flux density");
  const double b_filled = printed(filled.log, "Gap flux density");
  EXPECT_GT(b_original, 1.0) << original.log;
  EXPECT_LT(b_filled, b_original - 1e-3) << filled.log;
}

}  // namespace
}  // namespace quelm::test
