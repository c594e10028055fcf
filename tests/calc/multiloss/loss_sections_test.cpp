// The loss and efficiency sections against their reference (case A with the resistance of
// the operating-point file at 120 degrees C, case D with the machine data's, a generating
// point in each, its torque with its sign), the section cases B and C, the efficiencies left
// behind and the rows of points that brake, generate or deliver nothing.
#include "calc/multiloss/loss_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multiloss/multiloss_state.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace loss_sections_test {
namespace {

class LossSections : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordPolar;
    control().ctrl_word_block.set_real(kWordMagnTemp, 60.0f);
    MachineParam& m = *state().base.machine;
    m.arm_length = 100.0f;
    m.num_par_wdgs = 2.0f;
    state().calc.multi_ctrl->num_move_pos = 30;
    state().model.templates->current_file = "shape.poc";
    OpTables& op = multiloss_state().op;
    op.op_count = 2;
    op.cond_temp = 120.0f;
    op.stator_resistance = 0.12f;
    op.op_speed = {3000.0f, 1500.4f};
    op.op_torque = {10.0f, -20.0f};
    op.op_current = {100.0f, 141.42f};
    op.op_beta = {30.0f, 150.0f};
    op.op_fe_loss_s1 = {50.0f, 80.5f};
    op.op_fe_loss_s2 = {-1.0f, -1.0f};
    op.op_fe_loss_r1 = {5.0f, 7.25f};
    op.op_fe_loss_r2 = {-1.0f, -1.0f};
    op.op_magnet_loss = {2.5f, 3.75f};
    op.op_cu_loss = {100.0f, 200.0f};
    MultiLossRecords& rec = multiloss_state();
    rec.stator.reg_name[0] = "M270    ";
    rec.stator.reg_name[1] = "TETH    ";
    rec.rotor.reg_name[0] = "        ";
    rec.rotor.reg_name[1] = "ROT2    ";
    io::file_open(dir.file("s.txt"), io::kFormText, io::kModeNew, unit);
  }
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    unit = 0;
    return quelm::test::read_file(dir.file("s.txt"));
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
};

TEST_F(LossSections, CasesAAndDAreThoseOfTheReference) {
  ASSERT_GT(unit, 0);
  print_multi_loss_data(unit, 0.05f, "points.ntb", 12.0f);
  print_multi_eta_data(unit, 0.05f, "points.ntb", 12.0f);
  // Coil losses at 120 degrees C: times 1.387.
  const OpTables& op = multiloss_state().op;
  EXPECT_NEAR(op.op_loss_sum[0], 50.0f + 5.0f + 2.5f + 138.7f, 1e-3f);
  // The generating point: the delivered share of the mechanical power.
  const float p = 1500.4f * 0.10471976f * 20.0f;
  EXPECT_NEAR(op.op_eta[1], (p - op.op_loss_sum[1]) / p, 1e-6f);
  MultiLossRecords& rec = multiloss_state();
  rec.op.op_fe_loss_s2 = {20.0f, 30.0f};
  rec.op.op_fe_loss_r2 = {1.5f, 2.5f};
  rec.rotor.reg_name[0] = "ROT1    ";
  print_multi_loss_data(unit, 0.0f, "points.ntb", 12.0f);
  print_multi_eta_data(unit, 0.0f, "points.ntb", 12.0f);
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("multiloss/loss_sections.txt")));
}

TEST_F(LossSections, CasesBAndCHaveAnEmptyRecordBeforeTheirHeader) {
  struct Case {
    const char* what;
    float s2, r2;
    const char* lines;
    const char* later_minus_one;  // the second point's -1 in its column
  };
  const Case cases[] = {
      {"B", 20.0f, -1.0f,
       " Statorsection 1 M270\n Statorsection 2 TETH\n Rotorsection 1      \n\n"
       "Speed       Torque       Current          Beta     Stator1       Stator2          Rotor",
       "\t    -1.0\t"},
      {"C", -1.0f, 1.5f,
       " Statorsection 1 M270\n Rotorsection 1      \n Rotorsection 2  ROT2\n\n"
       "Speed       Torque       Current          Beta     Stator1       Rotor1            Rotor2",
       "\t   -1.00\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (unit == 0) io::file_open(dir.file("s.txt"), io::kFormText, io::kModeNew, unit);
    multiloss_state().op.op_fe_loss_s2[0] = c.s2;
    multiloss_state().op.op_fe_loss_r2[0] = c.r2;
    print_multi_loss_data(unit, 0.0f, "p", 1.0f);
    const std::string text = written();
    EXPECT_NE(text.find(c.lines), std::string::npos) << text;
    EXPECT_NE(text.find(c.later_minus_one), std::string::npos);
  }
}

// Each row of the efficiency section: the positions' mean torque with its sign, the power the
// speed times it, and the efficiency of what the point delivers: motoring P / (P + L),
// generating (|P| - L) / |P|, and "-" where nothing is delivered (no current, no speed, a
// generator whose losses exceed its power).
TEST_F(LossSections, EfficiencyRowsKeepTheTorquesSignAndShowNoneWithoutOutput) {
  struct Case {
    const char* what;
    float speed, torque;
    const char* eta;  // the efficiency cell
  };
  // Losses of every point: 50 + 5 + 2.5 + coil 100 (machine resistance) = 157.5 W.
  const Case cases[] = {
      {"motoring", 1000.0f, 8.37f, " 84.8"},
      {"braking at a negative speed", -1000.0f, 8.37f, " 82.0"},
      {"generating at a negative current", 1000.0f, -8.37f, " 82.0"},
      {"no current: the cogging torque's mean", 1000.0f, -3e-5f, "    -"},
      {"no speed", 0.0f, 8.37f, "    -"},
      {"a generator that delivers less than its losses", 1000.0f, -1.0f, "    -"},
  };
  OpTables& op = multiloss_state().op;
  op.op_count = static_cast<int>(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    op.op_speed[i] = cases[i].speed;
    op.op_torque[i] = cases[i].torque;
    op.op_current[i] = 10.0f;
    op.op_beta[i] = 0.0f;
    op.op_fe_loss_s1[i] = 50.0f;
    op.op_fe_loss_s2[i] = -1.0f;
    op.op_fe_loss_r1[i] = 5.0f;
    op.op_fe_loss_r2[i] = -1.0f;
    op.op_magnet_loss[i] = 2.5f;
    op.op_cu_loss[i] = 100.0f;
  }
  print_multi_loss_data(unit, 0.0f, "p", 1.0f);
  print_multi_eta_data(unit, 0.0f, "p", 1.0f);
  const std::string text = written();
  const std::size_t table = text.find("[1/min]      [Nm]         [kW]");
  ASSERT_NE(table, std::string::npos);
  std::istringstream rows(text.substr(table));
  std::string line;
  std::getline(rows, line);  // the unit line
  std::getline(rows, line);  // the empty record
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(std::getline(rows, line));
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 7u) << line;
    const double torque = std::stod(cells[1]), power = std::stod(cells[2]);
    EXPECT_NEAR(torque, c.torque, 0.005);
    EXPECT_NEAR(power, c.speed * 2.0 * M_PI / 60.0 * c.torque / 1000.0, 0.0006);
    EXPECT_EQ(cells[5], c.eta);
    EXPECT_NEAR(std::stod(cells[6]), 157.5, 0.05);
  }
}

// The operating-point file and the current-shape file are fields of 80 columns: each name
// starts in column 1, a longer one is cut to its first 80 characters, in both sections.
TEST_F(LossSections, TheFileNamesStartInColumnOneOfTheirEightyColumns) {
  const std::string long_name = "runs/" + std::string(90, 'p') + ".ntb";
  struct Case {
    const char* what;
    std::string op_file, poc_file;
  };
  const Case cases[] = {
      {"short names", "points.ntb", "shape.poc"},
      {"names longer than the field", long_name, "shapes/" + std::string(80, 's') + ".poc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (unit == 0) io::file_open(dir.file("s.txt"), io::kFormText, io::kModeNew, unit);
    state().model.templates->current_file = c.poc_file;
    print_multi_loss_data(unit, 0.0f, c.op_file, 1.0f);
    print_multi_eta_data(unit, 0.0f, c.op_file, 1.0f);
    const std::string text = written();
    const std::string op_line = blank_pad(c.op_file, 80) + "\n";
    const std::string poc_line = blank_pad(c.poc_file, 80) + "\n";
    for (const std::string& line : {op_line, poc_line}) {
      const std::size_t first = text.find("\n" + line);
      ASSERT_NE(first, std::string::npos) << line << "\n" << text;
      EXPECT_NE(text.find("\n" + line, first + 1), std::string::npos) << "eta section: " << line;
    }
  }
}

TEST_F(LossSections, NoOperatingPointsEndAfterTheUnitLine) {
  multiloss_state().op.op_count = 0;
  print_multi_loss_data(unit, 0.0f, "p", 1.0f);
  const std::string text = written();
  EXPECT_EQ(text.substr(text.size() - 3), "]\n\n");
}

}  // namespace
}  // namespace loss_sections_test
}  // namespace quelm::calc
