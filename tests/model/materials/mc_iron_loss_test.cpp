// Iron-loss data of a curve: loss-curve files, completion and lookup of the loss table, the
// loss list, and the copy of a curve key's table into the curve store.
#include "model/materials/mc_iron_loss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/materials/fe_loss_file.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "support/test_support.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using quelm::test::ScratchDir;

struct VbfRead {
  int status = -1;
  std::string title, err;
};

VbfRead read_vbf(const std::string& text) {
  ScratchDir dir;
  quelm::test::write_file(dir.file("LOSS.vbf"), text);
  VbfRead r;
  testing::internal::CaptureStderr();
  read_fe_loss_file(dir.file("LOSS.vbf"), r.status, r.title);
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

const char* kSample =
    "sample sheet 0.5 mm\n"
    "50 1.5\n"
    "2 3\n"
    "50 100\n"
    "0.5 0,45 1.1\n"
    "1.0 1.6 3.9\n"
    "1.5 3.5 8.7\n";

TEST(LossFile, SampleFileFillsTheLossTable) {
  const VbfRead r = read_vbf(kSample);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.title, "sample sheet 0.5 mm");
  const McCurveData& d = mc_curve_data();
  EXPECT_EQ(d.mc_nfreq, 2);
  EXPECT_EQ(d.mc_nind, 3);
  EXPECT_FLOAT_EQ(d.mc_base_freq, 50.0f);
  EXPECT_FLOAT_EQ(d.mc_base_ind, 1.5f);
  EXPECT_FLOAT_EQ(d.mc_loss_freq[1], 100.0f);
  EXPECT_FLOAT_EQ(d.mc_loss_ind[2], 1.5f);
  EXPECT_FLOAT_EQ(d.mc_loss[0][0], 0.45f);  // the decimal comma
  EXPECT_FLOAT_EQ(d.mc_loss[1][2], 8.7f);
  EXPECT_EQ(d.mc_loss_nval[0], 3);
  EXPECT_TRUE(d.mc_loss_ok);
  EXPECT_NEAR(d.mc_loss_at_15, 3.5f, 1e-4);  // the 50 Hz column at 1.5 T
}

TEST(LossFile, FitOfAnExactLossLaw) {
  std::string text = "exact law\n50 1.5\n3 4\n50 100 400\n";
  for (float b : {0.5f, 1.0f, 1.5f, 1.8f}) {
    text += std::to_string(b);
    for (float f : {50.0f, 100.0f, 400.0f})
      text += " " + std::to_string(2.0 * std::pow(f / 50.0, 1.5) * std::pow(b / 1.5, 2.0));
    text += "\n";
  }
  ASSERT_EQ(read_vbf(text).status, 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_NEAR(d.mc_cw, 2.0f, 1e-3);
  EXPECT_NEAR(d.mc_eddy_fcoef, 1.5f, 1e-3);
  EXPECT_NEAR(d.mc_ind_coef, 2.0f, 1e-3);
  EXPECT_NEAR(d.mc_loss_fit[0], 2.0f, 1e-3);
}

TEST(LossFile, RefusedFilesGiveTheirMessages) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "Error in File-data, line 1\n"},
      {"t\n50 1.5\n3 2\n50 100 400\n0.5 1 2 3\n1.0 2 3 4\n", " less than 2 Induction values\n"},
      {"t\n50 1.5\n0 3\n", " Zero frequency values\n"},
      {"t\n50 1.5\n2 3\n\n", "Error in File-data, No. of Columns too small: >= 2)\n"},
      {"t\n50 1.5\n2 3\n50 100\n0.5 1 2\n", "Error in File-data, line 2\n"},
      {"t\nfifty\n", "Error in File-data, line 2\n"},
  };
  for (const Case& c : cases) {
    const VbfRead r = read_vbf(c.text);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, c.message);
  }
}

// A line longer than the bound of every text read refuses the file naming the line and the
// bound; before, the reader's words alone ("Error in File-data, line 2") told of it.
TEST(LossFile, ALineBeyondTheBoundIsNamed) {
  const std::string line((1u << 20) + 1, '1');
  struct Case {
    std::string text;
    std::string words;
    int line;
  };
  const Case cases[] = {
      {line + "\n50 1.5\n", "Error in File-data, line 1", 1},
      {"t\n" + line + "\n", "Error in File-data, line 2", 2},
      {"t\n50 1.5\n2 3\n50 100\n" + line + "\n", "Error in File-data, line 2", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const VbfRead r = read_vbf(c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.words + " (line " + std::to_string(c.line) + " of "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("LOSS.vbf is longer than 1048576 characters)\n"), std::string::npos)
        << r.err;
  }
}

TEST(LossFile, NumbersThatAreNotFiniteAreRefusedAtTheirLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"t\nnan 1.5\n", 2},
      {"t\n50 1.5\n2 inf\n", 3},
      {"t\n50 1.5\n2 3\n50 nan\n", 4},
      {"t\n50 1.5\n2 3\n50 100\n0.5 1 -inf\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const VbfRead r = read_vbf(c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("Error in File-data, a number is not finite (line " +
                              std::to_string(c.line) + " of ",
                          0),
              0u)
        << r.err;
    EXPECT_TRUE(r.err.ends_with("LOSS.vbf)\n")) << r.err;
  }
}

TEST(LossFile, CountsAreLimitedAndAnEmptyLineEndsTheTable) {
  std::string text = "t\n50 1.5\n30 25\n50 100 200 400 800\n";
  text += "0.5 1 2 3 4 5\n1.0 2 3 4 5 6\n1.5 3 4 5 6 7\n\n1.7 9 9 9 9 9\n";
  ASSERT_EQ(read_vbf(text).status, 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_EQ(d.mc_nfreq, 5);  // the frequencies of line 4
  EXPECT_EQ(d.mc_nind, 3);   // ended by the empty line
  EXPECT_EQ(d.mc_loss_nval[4], 3);
}

// A file refused before it touched the store leaves the table read before as it was; one
// refused inside its table leaves no table that counts as present.
TEST(LossFile, AFileRefusedInsideItsTableLeavesNoTablePresent) {
  ASSERT_EQ(read_vbf(kSample).status, 0);
  ASSERT_EQ(read_vbf("").status, 1);
  EXPECT_TRUE(mc_curve_data().mc_loss_ok);
  EXPECT_FLOAT_EQ(mc_curve_data().mc_loss[1][2], 8.7f);
  ASSERT_EQ(read_vbf("t\n60 1.0\n3 3\n50 100 400\n0.5 1 2 3\n").status, 1);
  EXPECT_FALSE(mc_curve_data().mc_loss_ok);
}

// Line 4 may list more frequencies than line 3 counts: the losses a row does not give are 0 in
// every column, not those of the table read before.
TEST(LossFile, LossesNotGivenAreZeroInEveryColumnOfLineFour) {
  ASSERT_EQ(read_vbf("first\n50 1.5\n4 3\n50 100 200 400\n"
                     "0.5 1 2 3 4\n1.0 2 3 4 5\n1.5 3 4 5 6\n")
                .status,
            0);
  ASSERT_EQ(read_vbf("second\n50 1.5\n1 3\n50 100 200 400\n"
                     "0.5 0.4 1.0\n1.0 1.2 3.0\n1.5 2.9 7.1\n")
                .status,
            0);
  const McCurveData& d = mc_curve_data();
  ASSERT_EQ(d.mc_nfreq, 4);
  for (std::size_t k = 2; k < 4; ++k)
    for (std::size_t j = 0; j < 3; ++j) {
      SCOPED_TRACE(testing::Message() << "column " << k + 1 << " row " << j + 1);
      EXPECT_EQ(d.mc_loss[k][j], 0.0f);
    }
  EXPECT_FLOAT_EQ(d.mc_loss[1][2], 7.1f);
}

// Lines of more than 20 values fill 20 frequency columns; more than 20 data lines give 20 rows.
TEST(LossFile, TablesHoldTwentyColumnsAndTwentyRows) {
  std::string text = "t\n50 1.5\n25 30\n";
  for (int k = 1; k <= 25; ++k) text += std::to_string(50 * k) + " ";
  text += "\n";
  for (int j = 1; j <= 30; ++j) {
    text += std::to_string(0.05 * j);
    for (int k = 1; k <= 25; ++k) text += " " + std::to_string(0.1 * j * k);
    text += "\n";
  }
  ASSERT_EQ(read_vbf(text).status, 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_EQ(d.mc_nfreq, 20);
  EXPECT_EQ(d.mc_nind, 20);
  EXPECT_FLOAT_EQ(d.mc_loss_freq[19], 1000.0f);
  EXPECT_NEAR(d.mc_loss[19][19], 0.1f * 20 * 20, 1e-4f);
}

// Fewer than three positive losses fix no coefficients: the file is refused and the curve's
// coefficients stay.
TEST(LossFile, AFitWithoutEnoughPointsIsReported) {
  mc_curve_data().mc_cw = 7.0f;
  const VbfRead r = read_vbf("t\n50 1.5\n3 3\n50 100 400\n0.5 0 0 0\n1.0 1 0 0\n1.5 2 0 0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, " Loss fit: less than 3 loss values\n");
  EXPECT_EQ(mc_curve_data().mc_cw, 7.0f);
  EXPECT_FALSE(mc_curve_data().mc_loss_ok);
}

// A table of three frequencies (50, 100, 400 Hz) and five inductions, the 400 Hz column
// measured up to 1.2 T only.
void supplier_table() {
  McCurveData& d = mc_curve_data();
  d.mc_nfreq = 3;
  d.mc_nind = 5;
  d.mc_loss_freq = {};
  d.mc_loss_freq[0] = 50.0f;
  d.mc_loss_freq[1] = 100.0f;
  d.mc_loss_freq[2] = 400.0f;
  d.mc_loss_ind = {};
  const float b[5] = {0.5f, 1.0f, 1.2f, 1.5f, 1.7f};
  for (int j = 0; j < 5; ++j) d.mc_loss_ind[static_cast<std::size_t>(j)] = b[j];
  d.mc_loss = {};
  const float l50[5] = {0.4f, 1.2f, 1.7f, 2.9f, 3.8f}, l100[5] = {1.0f, 3.0f, 4.2f, 7.1f, 9.3f},
              l400[3] = {8.0f, 26.0f, 36.0f};
  for (int j = 0; j < 5; ++j) {
    d.mc_loss[0][static_cast<std::size_t>(j)] = l50[j];
    d.mc_loss[1][static_cast<std::size_t>(j)] = l100[j];
  }
  for (int j = 0; j < 3; ++j) d.mc_loss[2][static_cast<std::size_t>(j)] = l400[j];
  d.mc_loss_nval = {5, 5, 3};
  d.mc_loss_fit = {2.5f, 1.5f, 2.0f, 50.0f, 1.5f};
  d.mc_loss_ok = true;
}

TEST(LossTable, HighFrequencyColumnIsCompletedAboveItsMeasuredRows) {
  supplier_table();
  complete_loss_table();
  const McCurveData& d = mc_curve_data();
  EXPECT_NEAR(d.mc_loss[2][3], 36.0f * std::pow(1.5f / 1.2f, 1.3f * 2.0f), 1e-3);
  EXPECT_NEAR(d.mc_loss[2][4], d.mc_loss[2][3] * std::pow(1.7f / 1.5f, 1.3f * 2.0f), 1e-3);
  EXPECT_NEAR(d.mc_loss_log[1][2], std::log10(4.2f), 1e-6);
  EXPECT_NEAR(d.mc_loss_ind_log[4], std::log10(1.7f), 1e-6);
}

TEST(LossTable, LowFrequencyColumnIsNotExtrapolated) {
  supplier_table();
  McCurveData& d = mc_curve_data();
  d.mc_loss[0][3] = d.mc_loss[0][4] = 0.0f;
  d.mc_loss_nval[0] = 3;
  complete_loss_table();
  EXPECT_EQ(d.mc_loss[0][3], 0.0f);
}

TEST(LossTable, MissingBaseValuesAreReported) {
  supplier_table();
  mc_curve_data().mc_loss_fit[3] = 0.0f;
  testing::internal::CaptureStderr();
  complete_loss_table();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "BASE_FREQUENCY or BASE_INDUCTION not defined\n");
}

TEST(LossTable, LookupAtTabulatedPointsGivesTheirValues) {
  supplier_table();
  complete_loss_table();
  EXPECT_NEAR(fe_loss_from_table(2.5f, 100.0f, 1.2f), 4.2f, 1e-4);
  EXPECT_NEAR(fe_loss_from_table(2.5f, 100.0f, 1.5f), 7.1f, 1e-4);
  EXPECT_NEAR(fe_loss_from_table(2.5f, 50.0f, 1.0f), 1.2f, 1e-4);
  // The first induction of a column scales with the frequency as the inductions above it do:
  // 70 Hz in the column of 100 Hz, 1.0 (0.7)^1.5 at 0.5 T, and no step to just above it.
  EXPECT_NEAR(fe_loss_from_table(2.5f, 70.0f, 0.5f), std::pow(0.7f, 1.5f), 1e-5);
  EXPECT_NEAR(fe_loss_from_table(2.5f, 70.0f, 0.5001f), std::pow(0.7f, 1.5f), 1e-3);
  // Below it: the fitted law.
  EXPECT_NEAR(fe_loss_from_table(2.5f, 100.0f, 0.25f),
              2.5f * std::pow(2.0f, 1.5f) * std::pow(0.25f / 1.5f, 2.0f), 1e-5);
}

TEST(LossTable, LookupBetweenFrequenciesScalesTheHigherColumn) {
  supplier_table();
  complete_loss_table();
  // 70 Hz lies in the column of 100 Hz: its value at 1.2 T times (70/100)^1.5.
  EXPECT_NEAR(fe_loss_from_table(2.5f, 70.0f, 1.2f), 4.2f * std::pow(0.7f, 1.5f), 1e-4);
}

TEST(LossTable, FrequencyAboveTheTableIsScaledFromTheHighestColumn) {
  supplier_table();
  complete_loss_table();
  const float at_400 = fe_loss_from_table(2.5f, 400.0f, 1.1f);
  EXPECT_NEAR(fe_loss_from_table(2.5f, 1000.0f, 1.1f), at_400 * std::pow(2.5f, 1.5f),
              1e-3 * at_400);
}

TEST(LossTable, InductionAboveTheTableFollowsTheInductionExponent) {
  supplier_table();
  complete_loss_table();
  EXPECT_NEAR(fe_loss_from_table(2.5f, 50.0f, 1.9f), 3.8f * std::pow(1.9f / 1.7f, 2.0f), 1e-4);
}

TEST(LossTable, TableOfOneFrequencyGivesNothing) {
  supplier_table();
  mc_curve_data().mc_nfreq = 1;
  EXPECT_EQ(fe_loss_from_table(2.5f, 50.0f, 1.0f), 0.0f);
}

TEST(LossTable, KeysTableIsCopiedIntoTheStore) {
  McKeyCurves& c = mc_key_curves();
  c.mck_nfreq[2] = 2;
  c.mck_nind[2] = 5;
  const float b[5] = {0.5f, 1.0f, 1.2f, 1.5f, 1.7f};
  for (int j = 0; j < 5; ++j) {
    c.mck_loss_ind[2][static_cast<std::size_t>(j)] = b[j];
    c.mck_loss[2][static_cast<std::size_t>(j)][0] = 1.0f + static_cast<float>(j);
    c.mck_loss[2][static_cast<std::size_t>(j)][1] = 2.0f + static_cast<float>(j);
  }
  c.mck_loss[2][2][1] = 0.0f;  // a gap at 1.2 T, 2nd frequency
  c.mck_loss_freq[2][0] = 50.0f;
  c.mck_loss_freq[2][1] = 100.0f;
  c.mck_base_freq[2] = 60.0f;
  c.mck_ind_coef[2] = 1.9f;
  McCurveData& d = mc_curve_data();
  d.mc_loss[0][10] = 99.0f;  // from an earlier table
  get_key_loss_table(2);
  EXPECT_EQ(d.mc_nfreq, 2);
  for (int j = 0; j < 5; ++j)  // every row, the top row included
    EXPECT_FLOAT_EQ(d.mc_loss[0][static_cast<std::size_t>(j)], 1.0f + static_cast<float>(j)) << j;
  EXPECT_FLOAT_EQ(d.mc_loss[1][1], 3.0f);  // measured, below the gap
  EXPECT_FLOAT_EQ(d.mc_loss[1][2], 0.0f);  // the gap stays a loss not given
  EXPECT_FLOAT_EQ(d.mc_loss[1][3], 5.0f);
  EXPECT_FLOAT_EQ(d.mc_loss[1][4], 6.0f);
  EXPECT_FLOAT_EQ(d.mc_loss[0][10], 0.0f);  // nothing of the earlier table
  EXPECT_FLOAT_EQ(d.mc_loss_ind[4], 1.7f);  // the inductions of every row
  EXPECT_NEAR(d.mc_loss_log[0][2], std::log10(3.0f), 1e-6);
  EXPECT_NEAR(d.mc_loss_ind_log[3], std::log10(1.5f), 1e-6);
  EXPECT_FLOAT_EQ(d.mc_loss_fit[3], 60.0f);
  EXPECT_FLOAT_EQ(d.mc_loss_fit[2], 1.9f);
}

// A key's measured table read through the one lookup gives the measured losses at every
// measured point, the top induction of each column included, and a frequency above the table
// goes by the highest column. Table of key 4: 50, 100, 200 Hz over 0.5, 1.0, 1.5 T, exponents
// ef = 1.5 and eB = 2.
TEST(LossTable, KeysTableReadsItsMeasuredPointsAtEveryInduction) {
  McKeyCurves& c = mc_key_curves();
  const auto a = std::size_t{4};
  c.mck_nfreq[a] = 3;
  c.mck_nind[a] = 3;
  const float f[3] = {50.0f, 100.0f, 200.0f}, b[3] = {0.5f, 1.0f, 1.5f};
  const float l[3][3] = {{0.4f, 1.0f, 2.6f}, {1.3f, 3.1f, 7.9f}, {3.0f, 7.5f, 19.0f}};
  for (std::size_t k = 0; k < 3; ++k) c.mck_loss_freq[a][k] = f[k];
  for (std::size_t j = 0; j < 3; ++j) {
    c.mck_loss_ind[a][j] = b[j];
    for (std::size_t k = 0; k < 3; ++k) c.mck_loss[a][j][k] = l[j][k];
  }
  c.mck_base_freq[a] = 50.0f;
  c.mck_base_ind[a] = 1.5f;
  c.mck_eddy_fcoef[a] = 1.5f;
  c.mck_ind_coef[a] = 2.0f;
  McCurveData d;
  get_key_loss_table(4, d);
  struct Case {
    float f, b, loss;
  };
  const Case cases[] = {
      {50.0f, 1.5f, 3.0f},  {100.0f, 1.5f, 7.5f},  {200.0f, 1.5f, 19.0f},  // the top row
      {50.0f, 1.0f, 1.3f},  {100.0f, 1.0f, 3.1f},  {200.0f, 1.0f, 7.9f},
      {200.0f, 0.5f, 2.6f},
      {200.0f, 1.8f, 19.0f * 1.2f * 1.2f},  // above the top induction: (1.8/1.5)^2
      // Above 200 Hz the 200 Hz column times (f/200)^1.5, not the 50 Hz one (29.4 at 1.0 T).
      {400.0f, 1.0f, 7.9f * std::pow(2.0f, 1.5f)},
      {400.0f, 1.5f, 19.0f * std::pow(2.0f, 1.5f)},
  };
  for (const Case& t : cases)
    EXPECT_NEAR(fe_loss_from_table(d, 2.5f, t.f, t.b), t.loss, 1e-4f * t.loss)
        << t.f << " Hz, " << t.b << " T";
}

TEST(LossTable, KeyWithoutFrequenciesCopiesInductionsAndExponents) {
  McKeyCurves& c = mc_key_curves();
  c.mck_nfreq[3] = 0;
  c.mck_nind[3] = 2;
  c.mck_loss_ind[3][0] = 0.5f;
  c.mck_loss_ind[3][1] = 1.0f;
  c.mck_eddy_fcoef[3] = 1.6f;
  McCurveData& d = mc_curve_data();
  d.mc_loss_freq[0] = 77.0f;
  get_key_loss_table(3);
  EXPECT_EQ(d.mc_nfreq, 0);
  EXPECT_FLOAT_EQ(d.mc_loss_ind[1], 1.0f);
  EXPECT_FLOAT_EQ(d.mc_loss_fit[1], 1.6f);
  EXPECT_FLOAT_EQ(d.mc_loss_freq[0], 77.0f);
}

TEST(LossList, FormulaWithoutTableShowsSixFrequencies) {
  McCurveData& d = mc_curve_data();
  d.mc_ch = 1.0f;
  d.mc_cw = 2.0f;
  d.mc_hyst_fcoef = 1.0f;
  d.mc_eddy_fcoef = 2.0f;
  d.mc_ind_coef = 2.0f;
  d.mc_base_ind = 1.5f;
  d.mc_base_freq = 50.0f;
  d.mc_loss_ok = false;
  const std::vector<std::string> lines = loss_data_list_lines();
  ASSERT_EQ(lines.size(), 4u + 2u + 13u);
  EXPECT_EQ(lines[0], "Loss(B,f)= (ch*(f/bf)**fh+cw*(f/bf)**fw)*(B/bI)**fb     ");
  EXPECT_EQ(lines[1], "ch =   1.00 [W/kg]   fh =   1.00");
  EXPECT_EQ(lines[4], "B[T] Fe-L [W/kg], Fe-L [W/kg] ....");
  EXPECT_EQ(lines[5], "F[Hz]      50     100     200     500    1000    2000");
  // 1.5 T at 50 Hz: ch + cw = 3; at 100 Hz: 1 * 2 + 2 * 4 = 10.
  EXPECT_EQ(lines[6 + 7], " 1.5    3.00    10.0    36.0   210.0   820.0  3240.0");
  EXPECT_EQ(d.mc_nfreq, 0);
}

TEST(LossList, NoCoefficientsShowsTheFormulaOnly) {
  McCurveData& d = mc_curve_data();
  d.mc_ch = d.mc_cw = 0.0f;
  EXPECT_EQ(loss_data_list_lines().size(), 4u);
}

TEST(LossInput, FileNotReadShowsTheLayoutOfLossFiles) {
  std::string title;
  int is_induction = -1;
  testing::internal::CaptureStderr();
  input_fe_loss_curves(title, is_induction);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(is_induction, 1);
  EXPECT_EQ(err.rfind(" No  Induction and Frequency values\n", 0), 0u) << err;
  EXPECT_NE(err.find("Input B[T]-Loss[W/kg]-Freq[Hz]-curves : Format of File xxx.vbf\n"),
            std::string::npos);
  EXPECT_NE(err.find("All Losses(I,K)-values must be defined :>= 0.0\n"), std::string::npos);
  EXPECT_NE(err.find(" Press <RETURN>"), std::string::npos);
}

TEST(LossDrawing, NothingWithoutGraphicsAndAMessageWithoutLossValues) {
  McCurveData& d = mc_curve_data();
  d.mc_ch = d.mc_cw = 0.0f;
  d.mc_loss_ok = false;
  grf::view().graphics_on = 0;
  testing::internal::CaptureStderr();
  draw_loss_values();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  grf::view().graphics_on = 1;
  testing::internal::CaptureStderr();
  draw_loss_values();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loss values  not defined\n");
}

TEST(LossDrawing, FormulaLossesGiveOneCurveAndLegendPerFrequency) {
  McCurveData& d = mc_curve_data();
  d.mc_ch = 2.0f;
  d.mc_cw = 1.0f;
  d.mc_loss_ok = false;
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  draw_loss_values();
  std::vector<std::string> legends;
  for (const std::string& c : calls)
    if (c.ends_with("[Hz]'")) legends.push_back(c);
  EXPECT_EQ(legends, (std::vector<std::string>{"text '   50[Hz]'", "text '  100[Hz]'",
                                               "text '  200[Hz]'", "text '  500[Hz]'",
                                               "text ' 1000[Hz]'", "text ' 2000[Hz]'"}));
  // The title once, over the first curve's axes.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "text ' Induction [T]'"), 1);
}

// A column of the table with fewer than two points to draw (here the 50 Hz losses stop after
// their second row) gives no curve; the axes, the titles and the frame come with the first
// curve that is drawn, not with the first column.
TEST(LossDrawing, TheAxesComeWithTheFirstDrawnCurveOfTheTable) {
  McCurveData& d = mc_curve_data();
  d = McCurveData{};
  d.mc_ch = 1.0f;
  d.mc_cw = 1.0f;
  d.mc_loss_ok = true;
  d.mc_nfreq = 2;
  d.mc_nind = 4;
  d.mc_loss_fit = {1.0f, 1.5f, 2.0f, 50.0f, 1.5f};
  d.mc_loss_ind[0] = 0.5f;
  d.mc_loss_ind[1] = 1.0f;
  d.mc_loss_ind[2] = 1.5f;
  d.mc_loss_ind[3] = 2.0f;
  d.mc_loss_freq[0] = 50.0f;
  d.mc_loss_freq[1] = 400.0f;
  d.mc_loss[0][0] = 1.0f;
  d.mc_loss[0][1] = 2.0f;
  d.mc_loss_nval[0] = 2;
  const std::array<float, 4> high = {5.0f, 12.0f, 30.0f, 60.0f};
  std::copy(high.begin(), high.end(), d.mc_loss[1].begin());
  d.mc_loss_nval[1] = 4;
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  draw_loss_values();
  std::vector<std::string> legends;
  for (const std::string& c : calls)
    if (c.ends_with("[Hz]'")) legends.push_back(c);
  EXPECT_EQ(legends, (std::vector<std::string>{"text '  400[Hz]'"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "text ' Induction [T]'"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "text ' Fe-losses = f(F/Fo, B/Bo) [W/kg]'"), 1);
}

}  // namespace
}  // namespace quelm::model
