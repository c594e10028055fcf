// examples/material_menu.MLO played back by a batch run on the coax model that
// `examples/gmsh_coax.qsl menu` saves from examples/coax.msh (a round conductor of radius 10 mm
// in air up to 50 mm, the vector potential 0 on the outer circle), solved afterwards by
// `examples/coax_solve.qsl 50`:
// the model opened from the file box, MATER, "Current Density" 1 A/mm2 given to the conductor
// picked at its centre, SAVE / RETURN, EXIT. The field solved afterwards is that of
// the current: |B| = mu0 J r / 2 inside, mu0 I / (2 pi r) outside, 3.1416 mT at r = 5 mm and at
// r = 20 mm, within 5 % on the linear elements of that mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace material_menu_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

TEST(MaterialMenuLog, TheCurrentDensityGivenInTheMenuMakesTheFieldOfTheConductor) {
  ScratchDir dir;
  const ExampleRun made = run_example(dir, "gmsh_coax.qsl", {"menu"});
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  write_file(dir.file("material_menu.MLO"), read_file(kExamples + "material_menu.MLO"));
  const RunResult played = run_quelm({"-b", "material_menu.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  for (const char* fault : {"Error on line", "LF-Error", "unexpected terminal input"})
    EXPECT_EQ((played.out + played.err).find(fault), std::string::npos) << fault << "\n" << played.err;

  const ExampleRun solved = run_example(dir, "coax_solve.qsl", {"50"});
  ASSERT_EQ(solved.result.status, 0) << solved.result.err;
  expect_page_figures("docs/menus.md", solved.log, "coax_solve.qsl 50");
  const double mu0 = 4e-7 * M_PI, j = 1e6;
  const double exact_in = mu0 * j * 0.005 / 2;                     // r = 5 mm
  const double exact_out = mu0 * j * M_PI * 1e-4 / (2 * M_PI * 0.02);  // r = 20 mm, I = 314.16 A
  const double b_in = printed(solved.log, "B at r = 5 mm"), b_out = printed(solved.log, "B at r = 20 mm");
  ASSERT_TRUE(std::isfinite(b_in)) << solved.log;
  EXPECT_NEAR(exact_in, 3.1416e-3, 1e-7);
  EXPECT_NEAR(exact_out, 3.1416e-3, 1e-7);
  EXPECT_NEAR(b_in, exact_in, 0.05 * exact_in);
  EXPECT_NEAR(b_out, exact_out, 0.05 * exact_out);
  // The figures docs/menus.md gives of this mesh, to their last digit.
  EXPECT_NEAR(b_in, 3.195e-3, 1e-6) << solved.log;
  EXPECT_NEAR(b_out, 3.097e-3, 1e-6) << solved.log;
}

}  // namespace
}  // namespace material_menu_log_test
}  // namespace quelm::test
