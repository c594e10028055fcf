// examples/ld_lq_fast.qsl under `quelm -b`: the fast Ld-Lq identification of the 12-slot
// surface-magnet motor over 3 currents (0, 5, 10 A peak) and 4 current angles (0 to -90
// degrees). Surface magnets on linear iron: Ld and Lq nearly equal, the torque proportional to
// the q current (I cos beta), the files and sections of the run in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"

namespace quelm::test {
namespace ld_lq_fast_example_test {
namespace {

TEST(LdLqFastExample, SurfaceMagnetsGiveEqualInductancesAndATorqueOfTheQCurrent) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "ld_lq_fast.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "ld_lq_fast.qsl");
  for (const char* name : {"ld_lq_fast.I7", "ld_lq.poc", "ld_lq_fast_001.BCH"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  const std::string bch = read_file(dir.file("ld_lq_fast_001.BCH"));
  expect_page_figures("docs/results.md", bch, "ld_lq_fast.qsl");
  std::size_t at = 0;
  for (const char* section :
       {"***** Fast LD-LQ-Identification ***", "Current Angles defined from no-load test :",
        "Function: Ld-Lq-Identification RMS-values", "Quelm-Values:",
        "Self-and Mutal-Inductances Laa and Lab", "Fourier Analysis: Airgap Induction Br [T]"}) {
    const std::size_t found = bch.find(section, at);
    EXPECT_NE(found, std::string::npos) << section;
    if (found != std::string::npos) at = found;
  }
  // The seconds of the run, where it took a second or more, close the file.
  EXPECT_GT(quelm::test::time_block_at(bch), at) << bch;

  // getval("ld"), getval("lq") of the last point (H of the 100 mm machine): nearly equal.
  const double ld = printed(run.log, "Ld at 10 A, beta -90 (getval)");
  const double lq = printed(run.log, "Lq at 10 A, beta -90 (getval)");
  ASSERT_GT(ld, 0.0) << run.log;
  EXPECT_NEAR(lq, ld, 0.02 * ld) << run.log;

  // Current (rms), beta, Ld, Lq (H/mm), ...: the last row is the point getval gives.
  const auto ind = quelm::test::section_rows(bch, "Function: Ld-Lq-Identification RMS-values", 8);
  ASSERT_EQ(ind.size(), 12u) << bch;
  EXPECT_NEAR(ind[11][0], 10.0 / std::sqrt(2.0), 0.01);
  EXPECT_EQ(ind[11][1], -90.0);
  EXPECT_NEAR(ind[11][2] * 100.0, ld, 1e-3 * ld);

  // Current, beta, torque FE, torque sim, ...: the torque goes with I cos(beta).
  const auto values = quelm::test::section_rows(bch, "Quelm-Values:", 9);
  ASSERT_EQ(values.size(), 12u) << bch;
  const double t_full = values[8][2];  // 10 A at beta 0
  ASSERT_GT(t_full, 0.1) << bch;
  for (std::size_t k = 4; k < 12; ++k) {
    const double i = values[k][0] * std::sqrt(2.0) / 10.0;
    const double beta = values[k][1] * 3.14159265358979 / 180.0;
    EXPECT_NEAR(values[k][2], t_full * i * std::cos(beta), 0.02 * t_full) << "row " << k;
  }
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(values[k][2], 0.0) << "zero current, row " << k;
  // 12 move steps keep the rotor and move the windings on slot by slot: the table says that
  // its "Torque FE" is that of one rotor position.
  EXPECT_NE(bch.find(" Torque FE of 12 move steps or fewer: the rotor at one position, the currents\n"
                     " moved on slot by slot; the mean over the rotor positions takes more steps\n"
                     " Wdg.-Curr  \t Angle Beta \t Torque FE  "),
            std::string::npos)
      << bch;

  // Lines of the result file as the run writes them: the speed of the machine and two rows of
  // the identification at 5 A peak. A change of the driver that moves a digit shows here.
  for (const char* line :
       {" Speed [1/min]:               \t  3000.000",
        "  3.536    \t  0.000    \t 0.3462E-04\t 0.3449E-04\t 0.1901E-02\t 0.1901E-02\t 0.1219E-03\t 0.4032E-01\t",
        "  3.536    \t -30.00    \t 0.3462E-04\t 0.3450E-04\t 0.1901E-02\t 0.1839E-02\t 0.1056E-03\t 0.3491E-01\t"})
    EXPECT_NE(bch.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace ld_lq_fast_example_test
}  // namespace quelm::test
