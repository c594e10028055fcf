// examples/coax_menus.MLO played back on an empty polar model: NODCHN draws the two circles
// about the origin (r 10 and 40 mm) as half arcs and the two radial cuts between them, SUPEL
// meshes the three regions with linear elements, MATER gives the conductor 1 A/mm2, EXIT.
// examples/coax_solve.qsl then sets the vector potential 0 on the outer circle and solves:
// |B| = mu0 J r / 2 inside, mu0 I / (2 pi r) outside, 3.1416 mT at r = 5 and 20 mm, within 5 %.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace coax_menus_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

constexpr const char* kMake =
    "exit_on_error = true\n"
    "new_model_force('coax', 'Round conductor in air, built from the menus')\n"
    "global_unit('mm')\n"
    "cosys('polar')\n"
    "save_model('close')\n";

TEST(CoaxMenus, ChainsMeshAndCurrentFromTheMenusGiveTheFieldOfTheConductor) {
  ScratchDir dir;
  const ExampleRun made = run_script(dir, "make.qsl", kMake);
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  write_file(dir.file("coax_menus.MLO"), read_file(kExamples + "coax_menus.MLO"));
  const RunResult played = run_quelm({"coax_menus.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("Error on line"), std::string::npos);
  EXPECT_EQ(played.out.find("LF-Error"), std::string::npos) << played.out;
  EXPECT_EQ(played.out.find("Terminal input closed"), std::string::npos) << "the log answers to the end";

  const ExampleRun solved = run_example(dir, "coax_solve.qsl");
  ASSERT_EQ(solved.result.status, 0) << solved.result.err << solved.log;
  const double mu0 = 4e-7 * M_PI, j = 1e6;
  const double exact_in = mu0 * j * 0.005 / 2;
  const double exact_out = mu0 * j * M_PI * 1e-4 / (2 * M_PI * 0.02);
  const double b_in = printed(solved.log, "B at r = 5 mm"), b_out = printed(solved.log, "B at r = 20 mm");
  ASSERT_TRUE(std::isfinite(b_in)) << solved.log;
  EXPECT_NEAR(exact_in, 3.1416e-3, 1e-7);
  EXPECT_NEAR(b_in, exact_in, 0.05 * exact_in) << solved.log;
  EXPECT_NEAR(b_out, exact_out, 0.05 * exact_out) << solved.log;
}

}  // namespace
}  // namespace coax_menus_test
}  // namespace quelm::test
