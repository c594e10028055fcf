// examples/psd_psq_fast.qsl under `quelm -b`: the flux-linkage map of the slotless two-pole
// magnet machine of examples/airgap_rotate.qsl (linear iron, an isotropic magnet ring) over
// Id -20..0, Iq 0..20 A in 10 A steps. The physics of such a machine: Ld = Lq, both constant
// over the grid (superposition), psi_d at Id = 0 the magnet flux linkage of the no-load run
// (sqrt 2 times getval("flux_noload") per mm), and the torque of the field solution that of
// the two-axis model wherever Iq is not 0. All of it holds on any mesh of the machine: the
// run takes node distances twice the example's (its mesh factor 2), a third of the time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"

namespace quelm::test {
namespace psd_psq_fast_example_test {
namespace {

TEST(PsdPsqFastExample, AnIsotropicLinearMachineHasEqualConstantInductances) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "psd_psq_fast.qsl", {"2"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  for (const char* name : {"psd_psq_fast.I7", "psd_psq.poc", "psd_psq_fast_001.BCH"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  const std::string bch = read_file(dir.file("psd_psq_fast_001.BCH"));
  expect_page_figures("docs/results.md", bch, "psd_psq_fast.qsl 2");
  std::size_t at = 0;
  for (const char* section :
       {"***** Fast Psid-Psiq-Identification ***", "Current Angles defined from no-load test :",
        "Function: PSID-Psiq-Identification",
        "Function: Ld-Lq-Identifikation aus PSID-Psiq-Identification",
        "Fourier Analysis: Airgap Induction Br [T]"}) {
    const std::size_t found = bch.find(section, at);
    EXPECT_NE(found, std::string::npos) << section;
    if (found != std::string::npos) at = found;
  }

  // Id, Iq, beta, Psi_d, Psi_q, Torque FE, Torque Sim; Id, Iq, Ld, Lq, Psi_magn, T FE, T Sim.
  const auto flux = quelm::test::section_rows(bch, "Function: PSID-Psiq-Identification", 7);
  const auto ind =
      quelm::test::section_rows(bch, "Function: Ld-Lq-Identifikation aus PSID-Psiq-Identification", 7);
  ASSERT_EQ(flux.size(), 9u) << bch;
  ASSERT_EQ(ind.size(), 9u) << bch;
  const double ld = printed(run.log, "Ld (last grid point)");
  const double lq = printed(run.log, "Lq (last grid point)");
  ASSERT_GT(ld, 0.0) << run.log;
  EXPECT_NEAR(lq, ld, 0.01 * ld) << run.log;
  const double l_mm = ld / 100.0;  // per mm of the 100 mm stack
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(ind[k][0], flux[k][0]);  // both tables list the same points
    EXPECT_EQ(ind[k][1], flux[k][1]);
    EXPECT_NEAR(ind[k][2], l_mm, 0.005 * l_mm) << "Ld of row " << k;
    EXPECT_NEAR(ind[k][3], l_mm, 0.005 * l_mm) << "Lq of row " << k;
    if (flux[k][1] != 0.0) {
      EXPECT_NEAR(flux[k][6], flux[k][5], 0.02 * std::fabs(flux[k][5])) << "torque of row " << k;
    }
  }
  // Psi_d at Id = 0 (the last column) against the no-load flux linkage.
  const double psi_noload = std::sqrt(2.0) * printed(run.log, "No-load flux linkage (rms)") / 100.0;
  ASSERT_GT(psi_noload, 0.0) << run.log;
  for (std::size_t k = 6; k < 9; ++k) {
    ASSERT_EQ(flux[k][0], 0.0);
    EXPECT_NEAR(flux[k][3], psi_noload, 0.01 * psi_noload) << "row " << k;
  }

  // Lines of the result file as the run writes them: two rows of the flux-linkage table at
  // Id = -20 A. A change of the driver that moves a digit shows here.
  for (const char* line :
       {" -20.00    \t  10.00    \t -63.43    \t 0.1069E-02\t 0.3977E-03\t 0.2771E-01\t 0.2797E-01\t",
        " -20.00    \t  20.00    \t -45.00    \t 0.1069E-02\t 0.7953E-03\t 0.5543E-01\t 0.5593E-01\t"})
    EXPECT_NE(bch.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace psd_psq_fast_example_test
}  // namespace quelm::test
