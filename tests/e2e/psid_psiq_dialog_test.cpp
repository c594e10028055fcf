// examples/psid_psiq_dialog.MLO played on the model of examples/psd_psq_fast.qsl (the slotless
// two-pole machine of airgap_rotate.qsl: linear iron, an isotropic magnet ring): the input log
// opens the model, goes to the motor calculation menu, takes item 9 "Psid-Psiq-Identification",
// selects psd_psq.poc and enters the grid Id -20..0, Iq 0..20 A by 10 A on MFPM_ROT. The
// dialogue's result file holds the tables of run_models("psd_psq_fast") with the same values
// (the dialogue runs 30 positions, the script 12), Ld = Lq at every point with current, and the
// two-axis torque equal to that of the field solution.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "example_runs.h"
#include "support/result_rows.h"
#include "support/test_support.h"

namespace quelm::test {
namespace psid_psiq_dialog_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";
constexpr const char* kPsi = "Function: PSID-Psiq-Identification";
constexpr const char* kLdLq = "Function: Ld-Lq-Identifikation aus PSID-Psiq-Identification";

TEST(PsidPsiqDialog, TheDialogueGivesTheTablesOfTheScriptRoad) {
  ScratchDir dir;
  const ExampleRun made = run_example(dir, "psd_psq_fast.qsl");
  ASSERT_EQ(made.result.status, 0) << made.result.err << made.log;
  write_file(dir.file("psid_psiq_dialog.MLO"), read_file(kExamples + "psid_psiq_dialog.MLO"));
  const RunResult played = run_quelm({"psid_psiq_dialog.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("Error on line"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(dir.file("psd_psq_fast_002.BCH")));
  const std::string fast = read_file(dir.file("psd_psq_fast_001.BCH"));
  const std::string dialog = read_file(dir.file("psd_psq_fast_002.BCH"));
  std::size_t at = 0;
  for (const char* section : {"*****   Psid-Psiq-Identification   ***",
                              "Current Angles defined from no-load test :", kPsi, kLdLq,
                              "Fourier Analysis: Airgap Induction Br [T]"}) {
    const std::size_t found = dialog.find(section, at);
    EXPECT_NE(found, std::string::npos) << section;
    if (found != std::string::npos) at = found;
  }

  const auto psi_f = section_rows(fast, kPsi, 7), psi_d = section_rows(dialog, kPsi, 7);
  const auto ind = section_rows(dialog, kLdLq, 7);
  ASSERT_EQ(psi_f.size(), 9u) << fast;
  ASSERT_EQ(psi_d.size(), 9u) << dialog;
  ASSERT_EQ(ind.size(), 9u) << dialog;
  auto near = [](double got, double want, double rel) {
    return std::fabs(got - want) <= rel * std::fabs(want) + 1e-12;
  };
  const double l_ref = ind[1][3];
  ASSERT_GT(l_ref, 0.0);
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(psi_d[k][0], psi_f[k][0]) << "row " << k;  // the same grid points
    EXPECT_EQ(psi_d[k][1], psi_f[k][1]) << "row " << k;
    EXPECT_TRUE(near(psi_d[k][3], psi_f[k][3], 0.01)) << "psi_d of row " << k;
    EXPECT_TRUE(near(psi_d[k][4], psi_f[k][4], 0.01)) << "psi_q of row " << k;
    if (psi_d[k][1] != 0.0) {
      EXPECT_TRUE(near(psi_d[k][5], psi_f[k][5], 0.01)) << "torque of row " << k;
      EXPECT_TRUE(near(psi_d[k][6], psi_d[k][5], 0.02)) << "torque sim of row " << k;
    }
    const bool zero_point = psi_d[k][0] == 0.0 && psi_d[k][1] == 0.0;
    if (!zero_point) {
      EXPECT_TRUE(near(ind[k][2], ind[k][3], 0.01)) << "Ld = Lq in row " << k;
      EXPECT_TRUE(near(ind[k][3], l_ref, 0.01)) << "constant Lq in row " << k;
    }
    // The magnet flux: psi_d of the q-axis points.
    EXPECT_TRUE(near(ind[k][4], psi_d[8][3], 0.01)) << "psi_magn of row " << k;
  }
}

}  // namespace
}  // namespace psid_psiq_dialog_test
}  // namespace quelm::test
