// examples/material_menu.MLO played back on the coax model of examples/coax.msh (a round
// conductor of radius 10 mm in air up to 50 mm, the vector potential 0 on the outer circle):
// the model opened from the file box, MATER, "Current Density" 1 A/mm2 given to the conductor
// picked at its centre, SAVE / RETURN, EXIT. The field solved by script afterwards is that of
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

constexpr const char* kMake =
    "exit_on_error = true\n"
    "load_model('coax.msh')\n"
    "global_unit('mm')\n"
    "cosys('cartesian')\n"
    "def_bcond_vpo(50, 0, -50, 0)\n"
    "def_bcond_vpo(-50, 0, 50, 0)\n"
    "save_model('close')\n";

// The mean |B| over 72 points of each circle.
constexpr const char* kSolve =
    "exit_on_error = true\n"
    "load_model('coax')\n"
    "global_unit('mm')\n"
    "cosys('cartesian')\n"
    "calc_field_single({maxit = 20, maxcop = 0.05, permode = 'reset'})\n"
    "for _, r in ipairs({5, 20}) do\n"
    "  local b, n = 0, 72\n"
    "  for k = 0, n - 1 do\n"
    "    local phi = 2 * math.pi * (k + 0.5) / n\n"
    "    b = b + induc_xy(r * math.cos(phi), r * math.sin(phi)) / n\n"
    "  end\n"
    "  printf('B at r = %d mm  %.6e', r, b)\n"
    "end\n";

TEST(MaterialMenuLog, TheCurrentDensityGivenInTheMenuMakesTheFieldOfTheConductor) {
  ScratchDir dir;
  write_file(dir.file("coax.msh"), read_file(kExamples + "coax.msh"));
  const ExampleRun made = run_script(dir, "make.qsl", kMake);
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  write_file(dir.file("material_menu.MLO"), read_file(kExamples + "material_menu.MLO"));
  const RunResult played = run_quelm({"material_menu.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("Error on line"), std::string::npos);
  EXPECT_EQ(played.out.find("Terminal input closed"), std::string::npos) << "the log answers to the end";

  const ExampleRun solved = run_script(dir, "solve.qsl", kSolve);
  ASSERT_EQ(solved.result.status, 0) << solved.result.err;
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
