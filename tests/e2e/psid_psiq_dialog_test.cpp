// examples/psid_psiq_dialog.MLO played on the model of `examples/psd_psq_fast.qsl 3` (node
// distances three times the example's; the slotless two-pole machine of airgap_rotate.qsl:
// linear iron, an isotropic magnet ring): the input log
// opens the model, goes to the motor calculation menu, takes item 9 "Psid-Psiq-Identification",
// selects psd_psq.poc and enters the grid Id -20..0, Iq 0..20 A by 10 A on MFPM_ROT. The
// dialogue's result file holds the tables of run_models("psd_psq_fast") with the same values
// (the dialogue runs 30 positions, the script 12), Ld = Lq at every point with current, and the
// two-axis torque equal to that of the field solution. The same machine with an iron ring in
// place of the magnets is a reluctance machine: the dialogue searches the current angle instead
// of the no-load run, and the isotropic linear rotor gives no magnet flux and Ld = Lq.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
  const ExampleRun made = run_example(dir, "psd_psq_fast.qsl", {"3"});
  ASSERT_EQ(made.result.status, 0) << made.result.err << made.log;
  write_file(dir.file("psid_psiq_dialog.MLO"), read_file(kExamples + "psid_psiq_dialog.MLO"));
  const RunResult played = run_quelm({"-b", "psid_psiq_dialog.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ((played.out + played.err).find("Error on line"), std::string::npos) << played.err;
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

// The model without magnets and without its script identification: the magnet ring is iron.
std::string reluctance_model() {
  std::string text = read_file(kExamples + "psd_psq_fast.qsl");
  auto replace = [&text](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return at != std::string::npos;
  };
  bool ok = replace(R"(def_mat_pm(x, y, "red", 1.1, 1.05, 0, "parallel", 100))",
                    R"(def_mat_fm(x, y, "blue", 1000, 100))");
  ok = replace(R"(def_mat_pm(x, y, "green", 1.1, 1.05, 0, "parallel", 100))",
               R"(def_mat_fm(x, y, "blue", 1000, 100))") && ok;
  // A coarser mesh (the argument 3 of the example): the isotropic rotor needs no fine air gap
  // for these checks.
  ok = replace("local mesh_factor = tonumber(arg[1]) or 1", "local mesh_factor = 3") && ok;
  const std::size_t run = text.find("assert(run_models(");
  const std::size_t save = text.find("save_model('close')");
  if (!ok || run == std::string::npos || save == std::string::npos) return {};
  text.erase(run, save - run);
  return text;
}

TEST(PsidPsiqDialog, AReluctanceRotorSearchesItsAngle) {
  ScratchDir dir;
  const std::string model = reluctance_model();
  ASSERT_FALSE(model.empty()) << "psd_psq_fast.qsl changed";
  const ExampleRun made = run_script(dir, "reluctance.qsl", model);
  ASSERT_EQ(made.result.status, 0) << made.result.err << made.log;
  write_file(dir.file("psid_psiq_dialog.MLO"), read_file(kExamples + "psid_psiq_dialog.MLO"));
  const RunResult played = run_quelm({"psid_psiq_dialog.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string bch = read_file(dir.file("psd_psq_fast_001.BCH"));
  ASSERT_FALSE(bch.empty());
  EXPECT_NE(bch.find("Rotor with reluctance:"), std::string::npos);
  EXPECT_NE(bch.find("Optimization of angle I vs Up"), std::string::npos);
  EXPECT_NE(bch.find("Current Angles defined from no-load test :"), std::string::npos);
  const auto psi = section_rows(bch, kPsi, 7), ind = section_rows(bch, kLdLq, 7);
  ASSERT_EQ(psi.size(), 9u) << bch;
  ASSERT_EQ(ind.size(), 9u) << bch;
  double l_ref = 0.0, psi_max = 0.0;
  for (const auto& row : psi) psi_max = std::max(psi_max, std::hypot(row[3], row[4]));
  ASSERT_GT(psi_max, 0.0);
  for (std::size_t k = 0; k < 9; ++k) {
    const bool zero_point = psi[k][0] == 0.0 && psi[k][1] == 0.0;
    if (zero_point) {
      EXPECT_LT(std::hypot(psi[k][3], psi[k][4]), 1e-3 * psi_max) << "no flux without current";
      continue;
    }
    if (l_ref == 0.0) l_ref = ind[k][3];
    EXPECT_NEAR(ind[k][2], ind[k][3], 0.01 * ind[k][3]) << "Ld = Lq in row " << k;
    EXPECT_NEAR(ind[k][3], l_ref, 0.01 * l_ref) << "constant Lq in row " << k;
    EXPECT_NEAR(ind[k][4], 0.0, 1e-3 * psi_max) << "no magnet flux in row " << k;
    EXPECT_LT(std::fabs(psi[k][5]), 0.02 * psi_max * 20.0) << "no torque in row " << k;
  }
}

}  // namespace
}  // namespace psid_psiq_dialog_test
}  // namespace quelm::test
