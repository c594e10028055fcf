// "daxis.m" of the d-axis search: the byte layout against the gfortran reference
// (tests/fixtures/ldlqide/ident_files.f90), only the n nodes asked for, and the user's fragment
// after the data.
#include "calc/ident/template/daxis_m_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/ident/dqgrid/m_result_file.h"
#include "calc/ident/dqgrid/m_result_writers.h"
#include "io/units/write_checks.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace daxis_m_file_test {
namespace {

TEST(DAxisFile, TheNodesAskedForAndTheFundamentalAgainstTheReference) {
  quelm::test::ScratchDir dir;
  dir.enter();
  state().base.machine->num_pol_pair = 2;
  // The analysis continued the curve: the spans hold more than the three nodes.
  const std::vector<float> angles = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
  const std::vector<float> potentials = {0.01f, -0.02f, 0.03f, -0.04f, 0.05f};
  ASSERT_EQ(gen_daxis_m_file(3, angles, potentials, 0.005f, 0.8f, 1.5f, 0.25f, 0.034f),
            kMFileWritten);
  const std::string reference =
      quelm::test::read_file(quelm::test::fixture("ldlqide/daxis.txt"));
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(dir.file("daxis.m")), reference),
            "");

  quelm::test::write_file(dir.file("daxis_in.m"), "plot(RhoEl, VecPot);\n");
  ASSERT_EQ(gen_daxis_m_file(3, angles, potentials, 0.005f, 0.8f, 1.5f, 0.25f, 0.034f),
            kMFileWritten);
  EXPECT_EQ(quelm::test::read_file(dir.file("daxis.m")), reference + "plot(RhoEl, VecPot);\n");
}

// A file the disk did not take whole is not reported as written (it is gone). Before, a failed
// write of the scalars, whose statuses the generator does not read, gave kMFileWritten.
TEST(DAxisFile, AFileTheDiskDidNotTakeIsNotWritten) {
  quelm::test::ScratchDir dir;
  dir.enter();
  state().base.machine->num_pol_pair = 2;
  const std::vector<float> angles = {0.0f, 0.5f, 1.0f};
  const std::vector<float> potentials = {0.01f, -0.02f, 0.03f};
  ASSERT_EQ(gen_daxis_m_file(3, angles, potentials, 0.005f, 0.8f, 1.5f, 0.25f, 0.034f),
            kMFileWritten);
  const std::string whole = quelm::test::read_file(dir.file("daxis.m"));
  const std::size_t scalars = whole.find("A0 = ");
  ASSERT_NE(scalars, std::string::npos);
  {
    const io::WriteLimit disk("daxis.m", static_cast<long long>(scalars) + 3);
    EXPECT_EQ(gen_daxis_m_file(3, angles, potentials, 0.005f, 0.8f, 1.5f, 0.25f, 0.034f),
              kMFileNotWritten);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("daxis.m")));
  (void)take_failures();  // the failed write was noted for the work in hand
}

}  // namespace
}  // namespace daxis_m_file_test
}  // namespace quelm::calc
