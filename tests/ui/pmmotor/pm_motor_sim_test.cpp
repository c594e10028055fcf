// The dialogue of the PM motor simulation replayed from input logs: the run without a field
// calculation, the current check of the current file, and the motor data mask.
#include "ui/pmmotor/pm_motor_sim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/pmsim/pm_sim_dialog_rules.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/windings/poc_file.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "ui/stagemenus/stage_menu_log.h"

namespace quelm::ui {
namespace pm_motor_sim_test {
namespace {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

// The screen's sink that also keeps every text it is given; the message line does not wait.
class Said : public msk::ScreenMessages {
 public:
  explicit Said(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_local(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_at(int row, int column, int attribute, std::string_view text) override {
    texts_.emplace_back(text);
    msk::ScreenMessages::write_mess_at(row, column, attribute, text);
  }
  void write_protocol_line(std::string_view text) override { texts_.emplace_back(text); }
  bool unattended_run() override { return unattended || msk::ScreenMessages::unattended_run(); }
  void choice_dialog(std::string_view question, int set, int& answer) override {
    if (unattended) {
      answer = 1;
      return;
    }
    msk::ScreenMessages::choice_dialog(question, set, answer);
  }
  bool unattended = false;

 private:
  std::vector<std::string>& texts_;
};

class PmMotorSim : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFFIELDD");
    dir.enter();
    auto sink = std::make_unique<Said>(said);
    sink_ = sink.get();
    state().base.messages = std::move(sink);
  }
  Said* sink_ = nullptr;
  bool was_said(const std::string& text) const {
    for (const std::string& s : said)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // Three windings, each over a superelement of its own.
  void three_windings() {
    for (int k = 0; k < 3; ++k) {
      int wb = 0;
      model::nxt_wbkey(wb);
      model::WbFields w;
      w.name = "W" + std::to_string(k) + "  ";
      w.nturns = 1.0f;
      model::writ_wb(wb, w);
      const int se = add_se();
      const float x = 2.0f * static_cast<float>(k);
      add_element(1, se, {add_node(x, 0), add_node(x + 1, 0), add_node(x + 1, 1)});
      int sr = 0;
      model::new_sr_for_se(se, sr, wb);
    }
  }
  void poc(const std::string& angles, const std::string& shape) {
    quelm::test::write_file(dir.file("cur.poc"), "3\n1\n2\n3\n" + angles + "180\n" + shape + "\n");
  }
  // The log of the file selection (its menu item SELFIL) and the continue question.
  static void select_file(test::StageLog& log, const std::string& stem) {
    log.menu(5).text("INPDIR", "./", 40).text("OUTDIR", "./", 40);
    log.lines.push_back("  FILNAM " + blank_pad(stem, 255) + " <RETURN>    0");
  }
  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
};

TEST_F(PmMotorSim, UnattendedTheRunTakesThePathFromTheStoredResults) {
  three_windings();
  control().batch_mode = 1;
  sink_->unattended = true;
  std::string title = blank_pad(" PM-Motor Simulation", 80);
  float pass_1 = 0, pass_2 = 0, current = -1, period = -1;
  fem_pm_syn_motor_sim(pass_1, pass_2, title, current, period);
  control().batch_mode = 0;
  EXPECT_EQ(current, 0.0f);
  EXPECT_EQ(period, 0.0f);
  EXPECT_TRUE(was_said("End PM/Reluctancemotor calculation"));
  std::string text;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ".BCH") text = quelm::test::read_file(e.path().string());
  ASSERT_FALSE(text.empty()) << "the result file was opened";
  EXPECT_NE(text.find("Calculation time"), std::string::npos);
  EXPECT_NE(text.find(" PM-Motor Simulation"), std::string::npos);
  EXPECT_EQ(text.find("Machine excitation:"), std::string::npos) << "no field calculation";
  EXPECT_EQ(text.find("Flux observed"), std::string::npos);
}

TEST_F(PmMotorSim, TheCurrentCheckDrawsOnePeriodAndNotesAnUnsymmetricalSet) {
  three_windings();
  struct Case {
    const char* angles;
    const char* shape;
    bool note;
  } cases[] = {{"0\n120\n240\n", "sin", false},
               {"0\n120\n240\n", "cos", false},
               {"0\n0\n240\n", "sin", true},
               {"0\n120\n240\n", "rec", false}};
  std::vector<std::vector<float>> sine;
  for (const Case& c : cases) {
    poc(c.angles, c.shape);
    test::StageLog log("MFFIELDD");
    select_file(log, "cur");
    log.question("YN", 2);
    log.play(dir, "check.MLO");
    state().calc.multi_ctrl->linear_flag = 0;
    PmSimFlags f;
    pm_sim_current_check(f, std::string(80, ' '));
    ASSERT_EQ(f.error, 0) << c.shape;
    EXPECT_TRUE(log.all_read());
    const PmSimCurrentPlot& p = pm_sim_last_current_plot();
    ASSERT_EQ(p.x.size(), 30u);
    EXPECT_FLOAT_EQ(p.x.back(), 180.0f) << "30 positions span the period";
    const bool noted = p.y_title.find(calc::kPmSimSumNote) == 48;
    EXPECT_EQ(noted, c.note) << c.angles << c.shape << " " << p.y_title;
    EXPECT_EQ(state().calc.multi_wdg->shape.code == model::kShapeCos, false) << "cos is sin";
    if (std::string(c.shape) == "sin" && !c.note) {
      sine = p.curves;
      // One period of a sine: the first winding peaks at a quarter of it.
      EXPECT_NEAR(p.curves[0][7], std::sin(2 * 3.14159265 * 7 / 29) * p.largest, 1e-3);
    }
    if (std::string(c.shape) == "cos") {
      ASSERT_EQ(p.curves.size(), sine.size());
      for (std::size_t w = 0; w < sine.size(); ++w)
        for (std::size_t k = 0; k < 30; ++k) EXPECT_FLOAT_EQ(p.curves[w][k], sine[w][k]);
    }
    if (std::string(c.shape) == "rec") {
      // Where the block is on, the first winding is drawn 0.7 % above, the others below.
      const float top = p.largest;
      bool first_above = false, second_below = false;
      for (std::size_t k = 0; k < 30; ++k) {
        first_above = first_above || std::fabs(p.curves[0][k] - 1.007f * top) < 1e-4f * top;
        second_below = second_below || std::fabs(std::fabs(p.curves[1][k]) - 0.993f * top) < 1e-4f * top;
      }

      EXPECT_TRUE(first_above);
      EXPECT_TRUE(second_below);
    }
  }
}

TEST_F(PmMotorSim, WithoutACurrentFileTheFormatIsShown) {
  three_windings();
  test::StageLog log("MFFIELDD");
  select_file(log, "none");
  log.play(dir, "none.MLO");
  PmSimFlags f;
  pm_sim_current_check(f, std::string(80, ' '));
  EXPECT_NE(f.error, 0);
  EXPECT_TRUE(was_said(" No input file, Use editor to make file with name.poc"));
  EXPECT_TRUE(was_said("PM-Syn-Motor: Format of File  xxx.poc "));
}

// One pass of the motor data mask of a machine without magnets or excitation winding.
struct MotorData {
  float connection = 0, current = 10, angle = 0, skew = 0, sections = 0, parallel = 1;
  float radius = 30, length = 100, pairs = 2, poles = 1, temperature = 20, period = 0;
  float speed = 3000;
};
void motor_data_log(test::StageLog& log, const MotorData& d, bool linear) {
  log.real("VAL_1", d.connection).real("VAL_2", d.current).real("VAL_3", d.angle);
  log.real("VAL_4", d.skew).real("VAL_5", d.sections).real("VAL_8", d.parallel);
  log.real("VAL_9", d.radius).real("VAL_10", d.length);
  log.real("VAL_12", d.pairs).real("VAL_13", d.poles).real("VAL_14", d.temperature);
  log.real("VAL_15", d.period).real("GENNUT", d.speed);
  log.question("YN", 1);
  (void)linear;
}

TEST_F(PmMotorSim, TheMotorDataTurnANegativeCurrentIntoAGenerator) {
  three_windings();
  MotorData d;
  d.current = -10;
  d.angle = 30;
  test::StageLog log("MFPM_ROT");
  motor_data_log(log, d, false);
  log.play(dir, "data.MLO");
  state().base.machine->move_period = 180.0f;
  PmSimFlags f;
  pm_sim_motor_data(f, std::string(80, ' '));
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(f.current, 10.0f);
  EXPECT_FLOAT_EQ(f.angle, 150.0f);
  EXPECT_EQ(f.motor, 0);
  EXPECT_TRUE(was_said("Current IQ < 0.0, Generator ?"));
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->beta_angle, 150.0f);
}

TEST_F(PmMotorSim, TheMotorDataSkewPolesAndPeriod) {
  three_windings();
  struct Case {
    float skew, sections, pairs, period;
    int nskew;
    const char* skew_note;
    bool period_note;
  } cases[] = {
      {5, 1, 4, 90, 0, " External Skewing ", false},
      {5, 4, 4, 95, 4, " Internal Skewing ", true},
      {0, 0, 2, 180, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    said.clear();
    MotorData d;
    d.skew = c.skew;
    d.sections = c.sections;
    d.pairs = c.pairs;
    test::StageLog log("MFPM_ROT");
    motor_data_log(log, d, false);
    log.play(dir, "data.MLO");
    state().base.machine->move_period = c.period;
    PmSimFlags f;
    pm_sim_motor_data(f, std::string(80, ' '));
    EXPECT_TRUE(log.all_read());
    const MachineParam& mp = *state().base.machine;
    EXPECT_EQ(mp.nskew, c.nskew) << c.sections;
    EXPECT_EQ(mp.num_pol_pair, static_cast<int>(c.pairs));
    if (c.skew_note != nullptr) {
      EXPECT_TRUE(was_said(c.skew_note)) << c.skew_note;
    } else {
      EXPECT_FALSE(was_said(" External Skewing ") || was_said(" Internal Skewing "));
    }
    EXPECT_EQ(was_said("  2 X TAU_POL  from file.poc may not be correct "), c.period_note) << c.period;
  }
}

TEST_F(PmMotorSim, ALinearMachineHasHalfItsPolesAsPairs) {
  three_windings();
  control().coord_system = kCoordCartesian;
  MotorData d;
  d.pairs = 1;  // sectors
  d.poles = 4;
  d.period = 30;
  d.speed = 2;
  test::StageLog log("MFPM_LIN");
  motor_data_log(log, d, true);
  log.play(dir, "data.MLO");
  PmSimFlags f;
  f.linear = 1;
  pm_sim_motor_data(f, std::string(80, ' '));
  EXPECT_TRUE(log.all_read());
  const MachineParam& mp = *state().base.machine;
  EXPECT_EQ(mp.num_pol_pair, 2);
  EXPECT_EQ(mp.npols_gen, 4);
  EXPECT_EQ(f.period, 30.0f) << "the period of the mask";
  EXPECT_EQ(mp.fc_radius, 0.0f);
  EXPECT_EQ(f.speed, 2.0f);
  control().coord_system = kCoordPolar;
}

TEST_F(PmMotorSim, ABlockCurrentBreaksAtTheTwelfthsOfTheNewPeriod) {
  three_windings();
  calc::MultiWdgTab& w = *state().calc.multi_wdg;
  w.shape.code = model::kShapeRec;
  control().coord_system = kCoordCartesian;
  MotorData d;
  d.pairs = 1;
  d.poles = 2;
  d.period = 24;
  d.speed = 1;
  test::StageLog log("MFPM_LIN");
  motor_data_log(log, d, true);
  log.play(dir, "data.MLO");
  PmSimFlags f;
  f.linear = 1;
  pm_sim_motor_data(f, std::string(80, ' '));
  ASSERT_EQ(w.shape.nstep, 10);
  const float want[] = {0, 2, 2, 10, 10, 14, 14, 22, 22, 24};
  for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(w.shape.ang[static_cast<std::size_t>(k)], want[k]) << k;
  EXPECT_EQ(w.shape.amp[2], 1.0f);
  EXPECT_EQ(w.shape.amp[6], -1.0f);
  control().coord_system = kCoordPolar;
}

}  // namespace
}  // namespace pm_motor_sim_test
}  // namespace quelm::ui
