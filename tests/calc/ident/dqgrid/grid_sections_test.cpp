// The air-gap Fourier and loss sections over the identification grids: the sections against
// their gfortran reference (tests/fixtures/ldlq/grid_sections.f90, whose formulas fill the
// tables here), their tab rows as awk reads them, the collection flag, the result file opened
// when none is, and the refusal of losses that the run did not compute.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/file_airgap_four_i_beta.h"
#include "calc/ident/dqgrid/file_airgap_four_id_iq.h"
#include "calc/ident/dqgrid/write_ldlq_fe_losses.h"
#include "calc/ident/dqgrid/write_psidq_fe_losses.h"
#include "calc/losses/loss_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace grid_sections_test {
namespace {

class GridMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  void ask_output_file(std::string&, std::string_view, int& status) override {
    status = cancel ? 1 : 0;
  }
  std::vector<std::string> shown;
  bool cancel = false;
};

float fi(int i) { return static_cast<float>(i); }

// The grid of the reference: currents 0, 12.5, 3000 A, angles 0 and -37.5 degrees, the d/q
// currents -10 (o - 1) and 7.5 (i - 1), the coefficient and loss formulas of its `fill`.
class GridSections : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<GridMessages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
    PositionEvalTables& t = state().calc.multi_pos->results.eval;
    t.ag_harm_on = 1;
    for (int j = 1; j <= 16; ++j)
      for (int i = 1; i <= 16; ++i)
        for (int k = 1; k <= 7; ++k) {
          const std::size_t cell = PositionEvalTables::ag_cell(k, i, j);
          t.ag_harm_an[cell] = 0.5f - 0.1f * fi(k) + 0.01f * fi(i) - 0.003f * fi(j);
          t.ag_harm_bn[cell] = -0.25f + 0.02f * fi(k) - 0.004f * fi(i) + 0.0015f * fi(j);
        }
    ASSERT_EQ(alloc_stator_rotor_loss(16, 16), 0);
    GridLosses& g = loss_state().grid;
    for (int j = 1; j <= 16; ++j)
      for (int i = 1; i <= 16; ++i) {
        g.fe_loss_sy_ch.at(i, j) = 10.0f * fi(i) + fi(j);
        g.fe_loss_sy_cw.at(i, j) = 2.5f * fi(i) + 0.5f * fi(j);
        g.fe_loss_st_ch.at(i, j) = 20.0f * fi(i) + 3.0f * fi(j);
        g.fe_loss_st_cw.at(i, j) = 4.25f * fi(i) + 0.75f * fi(j);
        g.fe_loss_r_ch.at(i, j) = 0.125f * fi(i) + 0.0625f * fi(j);
        g.fe_loss_r_cw.at(i, j) = 0.03f * fi(i) + 0.01f * fi(j);
        g.ma_loss_s.at(i, j) = 0.0f;
        g.ma_loss_r.at(i, j) = 1234.5f * fi(i) + 0.001f * fi(j);
      }
    for (int o = 1; o <= 16; ++o)
      for (int i = 1; i <= 16; ++i) {
        id[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(i - 1)] = -10.0f * fi(o - 1);
        iq[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(i - 1)] = 7.5f * fi(i - 1);
      }
  }
  int open(const std::string& name) {
    path = dir.file(name);
    int unit = 0;
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    return unit;
  }
  std::string close(int& unit) {
    io::file_close_keep(unit);
    return quelm::test::read_file(path);
  }
  // The lines of the file that awk selects with `condition`, printed by `action`.
  std::string awk(const std::string& program) {
    const std::string out = dir.file("awk.txt");
    const std::string cmd = "awk -F'\\t' '" + program + "' " + path + " > " + out;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return quelm::test::read_file(out);
  }

  quelm::test::ScratchDir dir;
  GridMessages* messages = nullptr;
  std::string path;
  const std::array<float, 3> currents{0.0f, 12.5f, 3000.0f};
  const std::array<float, 2> betas{0.0f, -37.5f};
  std::array<IdIqGridRow, kIdIqGridSteps> id{}, iq{};
};

TEST_F(GridSections, TheSectionsMatchTheGfortranReference) {
  int unit = open("sections.txt");
  ASSERT_GT(unit, 0);
  const int opened = unit;
  file_airgap_four_i_beta(unit, 3, 2, currents, betas);
  file_airgap_four_i_beta(unit, 0, 2, currents, betas);
  file_airgap_four_id_iq(unit, 3, 2, id, iq);
  EXPECT_EQ(write_ldlq_fe_losses(unit, 3000.0f, 3, currents, 2, betas), kGridLossesWritten);
  EXPECT_EQ(write_psidq_fe_losses(unit, 1500.25f, 2, 3, id, iq), kGridLossesWritten);
  EXPECT_EQ(write_ldlq_fe_losses(unit, 3000.0f, 0, currents, 2, betas), kGridLossesWritten);
  EXPECT_EQ(unit, opened);
  EXPECT_EQ(quelm::test::file_difference(
                close(unit),
                quelm::test::read_file(quelm::test::fixture("ldlq/grid_sections.txt"))),
            "");
  EXPECT_EQ(state().calc.multi_pos->results.eval.ag_harm_on, 1);
  EXPECT_TRUE(messages->shown.empty());
}

// Each data row of both Fourier sections: ten values, each followed by a tab; the rows come in
// groups of the inner steps, each closed by the line of 100 blanks.
TEST_F(GridSections, FourierRowsHoldTenTabbedValuesGroupedByTheOuterStep) {
  int unit = open("four.txt");
  file_airgap_four_i_beta(unit, 3, 2, currents, betas);
  file_airgap_four_id_iq(unit, 3, 2, id, iq);
  close(unit);
  // Rows with more tabs than the harmonic count: NF is 11 (the empty field after the tenth
  // tab); "-" stands for a line of 100 blanks.
  EXPECT_EQ(awk("NF > 2 {printf \"%d|%s|%s|%s\\n\", NF, $1, $2, $10} "
                "length($0) == 100 && $0 !~ /[^ ]/ {print \"-\"}"),
                "-\n-\n"  // the blank lines around the harmonic count
                "11|  0.000    |   0.0|-0.1725\n"
                "11|  0.000    | -37.5|-0.1710\n"
                "-\n"
                "11|  12.50    |   0.0|-0.1765\n"
                "11|  12.50    | -37.5|-0.1750\n"
                "-\n"
                "11|  3000.    |   0.0|-0.1805\n"
                "11|  3000.    | -37.5|-0.1790\n"
                "-\n-\n"
                "-\n-\n"
                "11|   -0.0    |    0.0    |-0.1725\n"
                "11|   -0.0    |    7.5    |-0.1765\n"
                "11|   -0.0    |    15.    |-0.1805\n"
                "-\n"
                "11|   -10.    |    0.0    |-0.1710\n"
                "11|   -10.    |    7.5    |-0.1750\n"
                "11|   -10.    |    15.    |-0.1790\n"
                "-\n-\n");
}

TEST_F(GridSections, WithoutCollectedCoefficientsTheCurrentAngleSectionWritesNothing) {
  state().calc.multi_pos->results.eval.ag_harm_on = 0;
  int unit = open("none.txt");
  const int opened = unit;
  file_airgap_four_i_beta(unit, 3, 2, currents, betas);
  EXPECT_EQ(unit, opened);
  EXPECT_EQ(close(unit), "");
  // Not even a result file is opened for it.
  int none = 0;
  file_airgap_four_i_beta(none, 3, 2, currents, betas);
  EXPECT_EQ(none, 0);
  // The section over d and q current does not look at the flag; with no d step the heading
  // is followed by the closing line alone.
  unit = open("idiq.txt");
  file_airgap_four_id_iq(unit, 3, 0, id, iq);
  const std::string text = close(unit);
  const std::string blank(100, ' ');
  const std::size_t columns = text.find("  ID(I)           IQ(I)");
  ASSERT_NE(columns, std::string::npos);
  EXPECT_EQ(text.substr(columns + 101), "\n" + blank + "\n");
}

TEST_F(GridSections, WithoutAnOpenFileAResultFileIsOpenedUnlessTheDialogIsLeft) {
  std::string in, out = dir.path().string();
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  state().io.model_file->model_name = "motor";
  messages->cancel = true;
  int unit = 0;
  file_airgap_four_id_iq(unit, 3, 2, id, iq);
  EXPECT_EQ(unit, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("motor_001.BCH")));

  messages->cancel = false;
  file_airgap_four_i_beta(unit, 3, 2, currents, betas);
  ASSERT_GT(unit, 0);
  io::file_close_keep(unit);
  const std::string text = quelm::test::read_file(dir.file("motor_001.BCH"));
  const std::string reference =
      quelm::test::read_file(quelm::test::fixture("ldlq/grid_sections.txt"));
  const std::string first_section = reference.substr(0, reference.find("[***", 1));
  ASSERT_GE(text.size(), first_section.size());
  EXPECT_EQ(text.substr(text.size() - first_section.size()), first_section);
}

// The loss tables as awk reads them: 3 groups of 2 rows in each table, the sums of the first
// table equal to the two parts of the second, the speed right-aligned with three decimals.
TEST_F(GridSections, LossSumsEqualTheirPartsInGroupsOfTheInnerSteps) {
  int unit = open("losses.txt");
  ASSERT_EQ(write_ldlq_fe_losses(unit, 3000.0f, 3, currents, 2, betas), kGridLossesWritten);
  close(unit);
  EXPECT_EQ(awk("/^Losses for speed/ {print \"[\" $2 \"]\"}"), "[  3000.000]\n");
  // Data rows are the rows whose first field is a number: 7 fields (sums) or 9 (parts).
  const std::string groups = awk(
      "$1 ~ /^ *[-0-9.]+ *$/ {printf \"%d \", NF} "
      "/^$/ && seen {print \"|\"} {seen = 1}");
  EXPECT_NE(groups.find("7 7 |\n7 7 |\n7 7 |\n"), std::string::npos) << groups;
  EXPECT_NE(groups.find("9 9 |\n9 9 |\n9 9 |\n"), std::string::npos) << groups;
  // Row r of the sums against row r of the parts (the text of G11.4 read back).
  const std::string check = awk(
      "NF == 7 && $1 ~ /^ *[-0-9.]+ *$/ {n++; y[n] = $3; t[n] = $4; r[n] = $5} "
      "NF == 9 && $1 ~ /^ *[-0-9.]+ *$/ {m++; "
      "ok = (abs(y[m] - $3 - $4) <= 1e-3 * y[m]) && (abs(t[m] - $5 - $6) <= 1e-3 * t[m]) && "
      "(abs(r[m] - $7 - $8) <= 1e-3 * r[m]); printf \"%d\", ok} "
      "function abs(x) {return x < 0 ? -x : x} END {print \"\"}");
  EXPECT_EQ(check, "111111\n");
}

TEST_F(GridSections, LossesOverDAndQCurrentRunQStepsWithinDSteps) {
  int unit = open("psidq.txt");
  ASSERT_EQ(write_psidq_fe_losses(unit, 1500.25f, 2, 3, id, iq), kGridLossesWritten);
  close(unit);
  // The split table: Id, Iq, then hysteresis before eddy of element (q step, d step).
  EXPECT_EQ(awk("NF == 9 && $1 ~ /^ *[-0-9.]+ *$/ {printf \"%s|%s|%s|%s\\n\", $1, $2, $3, $4}"),
            " -0.000    |  0.000    |  11.00    |  3.000    \n"
            " -0.000    |  7.500    |  21.00    |  5.500    \n"
            " -0.000    |  15.00    |  31.00    |  8.000    \n"
            " -10.00    |  0.000    |  12.00    |  3.500    \n"
            " -10.00    |  7.500    |  22.00    |  6.000    \n"
            " -10.00    |  15.00    |  32.00    |  8.500    \n");
}

TEST_F(GridSections, LossesTheRunDidNotComputeAreRefused) {
  struct Case {
    int ni, nj;  // the extents of the loss arrays, 0: none held
    int n_cur, n_beta;
    int status;
  };
  const Case cases[] = {
      {0, 0, 3, 2, kGridLossesMissing},
      {2, 2, 3, 2, kGridLossesMissing},
      {3, 1, 3, 2, kGridLossesMissing},
      {3, 2, 3, 2, kGridLossesWritten},
      {0, 0, 0, 2, kGridLossesWritten},  // headings only, nothing to read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ni) + "x" + std::to_string(c.nj));
    if (c.ni == 0) {
      for (GridLossArray* a : loss_state().grid.all())
        if (a->held()) a->release();
    } else {
      ASSERT_EQ(alloc_stator_rotor_loss(c.ni, c.nj), 0);
    }
    messages->shown.clear();
    int unit = open("refused.txt");
    EXPECT_EQ(write_ldlq_fe_losses(unit, 3000.0f, c.n_cur, currents, c.n_beta, betas), c.status);
    const std::string text = close(unit);
    if (c.status == kGridLossesMissing) {
      EXPECT_EQ(text, "");
      ASSERT_EQ(messages->shown.size(), 1u);
      EXPECT_EQ(messages->shown[0],
                " Losses per operating point not written: the run computed no losses for the grid");
    } else {
      EXPECT_NE(text.find("P fe StYoke"), std::string::npos);
      EXPECT_TRUE(messages->shown.empty());
    }
  }
  // The d/q grid reads element (q step, d step): 3 q steps need 3 rows of the arrays.
  ASSERT_EQ(alloc_stator_rotor_loss(2, 3), 0);
  int unit = open("transposed.txt");
  EXPECT_EQ(write_psidq_fe_losses(unit, 1500.0f, 2, 3, id, iq), kGridLossesMissing);
  close(unit);
  ASSERT_EQ(alloc_stator_rotor_loss(3, 2), 0);
  unit = open("transposed.txt");
  EXPECT_EQ(write_psidq_fe_losses(unit, 1500.0f, 2, 3, id, iq), kGridLossesWritten);
  close(unit);
}

}  // namespace
}  // namespace grid_sections_test
}  // namespace quelm::calc
