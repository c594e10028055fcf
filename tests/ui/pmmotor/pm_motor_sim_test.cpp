// The dialogue of the PM motor simulation replayed from input logs: the run without a field
// calculation, the current check of the current file, and the motor data mask.
#include "ui/pmmotor/pm_motor_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include "calc/eval/run_report.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/pmsim/pm_sim_dialog_rules.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/db_test_helpers.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "support/stepping_clock.h"
#include "calc/eval/run_side_files.h"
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
  // The elapsed-time block is written for a run of a second or more.
  state().calc.clock = std::make_unique<quelm::test::SteppingClock>();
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
  EXPECT_NE(text.find("\n*****    Permanet-Magnet-Synchronous-Motor   ***"), std::string::npos)
      << "the title line of a magnet machine\n" << text;
  EXPECT_EQ(text.find("Machine excitation:"), std::string::npos) << "no field calculation";
  EXPECT_EQ(text.find("Flux observed"), std::string::npos);
}

// The protocol of a run begins with its start line and ends with its end line on the roads
// that compute nothing: the results taken from the stored identification, and a field
// calculation asked for that ends for want of a current file.
TEST_F(PmMotorSim, EveryRoadWritesTheStartAndTheEndLineOfTheProtocol) {
  three_windings();
  for (const bool from_file : {true, false}) {
    SCOPED_TRACE(from_file ? "from file" : "no current file");
    said.clear();
    test::StageLog log("MFFIELDD");
    if (from_file) {
      log.question("YN", 1).menu(4);  // no FE: the stored results to PM-Syn1S, its RETURN
    } else {
      log.question("YN", 2).question("YN", 2);  // FE, no load only
      select_file(log, "none");
    }
    log.play(dir, "road.MLO");
    std::string title = blank_pad(" PM-Motor Simulation", 80);
    float pass_1 = 0, pass_2 = 0, current = -1, period = -1;
    fem_pm_syn_motor_sim(pass_1, pass_2, title, current, period);
    if (from_file) {
      EXPECT_TRUE(log.all_read()) << "the stored results went to the dialog of PM-Syn1S";
    } else {
      EXPECT_TRUE(was_said(" No input file, Use editor to make file with name.poc"));
    }
    std::vector<std::string> protocol;
    for (const std::string& t : said) {
      const std::string_view line = trimmed(t);
      if (line == "PM-Motor calculation" || line == "End PM/Reluctancemotor calculation")
        protocol.emplace_back(line);
    }
    EXPECT_EQ(protocol, (std::vector<std::string>{"PM-Motor calculation",
                                                  "End PM/Reluctancemotor calculation"}));
  }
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

// A result file opened after the current check names the kind of machine in its title line.
TEST_F(PmMotorSim, TheResultFileOfTheCurrentCheckNamesTheKindOfMachine) {
  three_windings();
  poc("0\n120\n240\n", "sin");
  struct Case {
    int excited;
    const char* title;
  } cases[] = {{0, "*****    Permanet-Magnet-Synchronous-Motor   ***"},
               {1, "*****    Current-excited-Synchronous-Motor   ***"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension() == ".BCH") std::filesystem::remove(e.path());
    test::StageLog log("MFFIELDD");
    select_file(log, "cur");
    log.question("YN", 2);
    log.play(dir, "check.MLO");
    state().io.file_units->result_unit = 0;
    PmSimFlags f;
    f.excited = c.excited;
    pm_sim_current_check(f, std::string(80, ' '));
    ASSERT_GT(state().io.file_units->result_unit, 0);
    io::file_close_keep(state().io.file_units->result_unit);
    std::string text;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension() == ".BCH") text = quelm::test::read_file(e.path().string());
    EXPECT_NE(text.find(std::string("\n") + c.title), std::string::npos) << text;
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
  bool magnets = false;  // the mask then takes the magnet temperature and coefficient
  float magnet_temp = 20, coefficient = 0;
};
// The fields of a pass up to VAL_15 (VAL_6 and VAL_7 also for an excited machine).
void motor_fields_log(test::StageLog& log, const MotorData& d) {
  log.real("VAL_1", d.connection).real("VAL_2", d.current).real("VAL_3", d.angle);
  log.real("VAL_4", d.skew).real("VAL_5", d.sections);
  if (d.magnets) log.real("VAL_6", d.magnet_temp).real("VAL_7", d.coefficient);
  log.real("VAL_8", d.parallel);
  log.real("VAL_9", d.radius).real("VAL_10", d.length);
  log.real("VAL_12", d.pairs).real("VAL_13", d.poles).real("VAL_14", d.temperature);
  log.real("VAL_15", d.period);
}
void motor_data_log(test::StageLog& log, const MotorData& d, bool linear) {
  motor_fields_log(log, d);
  log.real("GENNUT", d.speed);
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

// The slots of the whole machine follow from the slots of the model and the poles of the motor
// data (2 x slots x pole pairs / poles simulated), and the slot-pole periodicity of the runs
// from them; a model without slots of its own keeps its count.
TEST_F(PmMotorSim, TheMotorDataGiveTheSlotsOfTheWholeMachine) {
  three_windings();
  struct Case {
    int model_slots;
    float pairs, poles;
    int slots, periodicity;
  } cases[] = {
      {3, 2, 1, 12, 12},  // one pole of a 12-slot 4-pole machine
      {9, 3, 2, 27, 54},  // two poles of 27 slots, 6 poles: lcm(27, 6)
      {0, 2, 1, 36, 36},  // no slots of its own: its 36 stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    MachineParam& mp = *state().base.machine;
    mp.num_slots_gen = c.model_slots;
    mp.tot_num_slot = 36;
    MotorData d;
    d.pairs = c.pairs;
    d.poles = c.poles;
    test::StageLog log("MFPM_ROT");
    motor_data_log(log, d, false);
    log.play(dir, "data.MLO");
    mp.move_period = 360.0f / c.pairs;
    PmSimFlags f;
    pm_sim_motor_data(f, std::string(80, ' '));
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(mp.tot_num_slot, c.slots);
    EXPECT_EQ(state().calc.multi_ctrl->move_step_div, c.periodicity);
  }
}

// The excitation winding of an excited machine: a point beside every winding says so and the
// mask passes again, where the winding is pointed at once more; the end key ends the choice.
TEST_F(PmMotorSim, AMissedExcitationWindingIsPointedAtAgain) {
  three_windings();
  int second = 0, st = 0;
  model::find_wb_at_xy(2.8f, 0.2f, second, st);
  ASSERT_GT(second, 0);
  enum Pick { kMiss, kHit, kEnd };
  struct Case {
    std::vector<Pick> picks;
    int windings;
  } cases[] = {
      {{kHit}, 1},
      {{kMiss, kHit}, 1},
      {{kMiss, kMiss, kHit}, 1},
      {{kMiss, kEnd}, 0},
  };
  for (const Case& c : cases) {
    MotorData d;
    d.magnets = true;  // the excitation currents take VAL_6 and VAL_7
    d.magnet_temp = 5;
    d.coefficient = 6;
    d.period = 1;      // an excitation winding is chosen
    test::StageLog log("MFPM_ROT");
    for (const Pick p : c.picks) {
      motor_fields_log(log, d);
      if (p == kMiss) {
        log.pick(10.0, 10.0).question("OK", 1);  // the message box of the miss
      } else {
        if (p == kHit) log.pick(2.8, 0.2);
        else log.stop();
        log.real("GENNUT", d.speed).question("YN", 1);
      }
    }
    log.play(dir, "data.MLO");
    state().base.machine->move_period = 180.0f;
    state().calc.multi_ctrl->exc_wdg_key = 0;
    PmSimFlags f;
    f.excited = 1;
    pm_sim_motor_data(f, std::string(80, ' '));
    EXPECT_TRUE(log.all_read()) << c.picks.size();
    const model::MachineData& md = model::machine_data();
    EXPECT_EQ(md.num_exc_wdgs, c.windings) << c.picks.size();
    EXPECT_EQ(state().calc.multi_ctrl->exc_wdg_key, c.windings > 0 ? second : 0);
    if (c.windings > 0) {
      EXPECT_EQ(md.exc_wdg_keys[0], second);
    }
    EXPECT_EQ(state().calc.multi_ctrl->nloa_ex_cur, 5.0f);
  }
}

// An excited machine without magnets has nothing to demagnetise: the motor data switch the
// demagnetisation of the runs off (its runs would else go position after position and the
// result file would report it); with magnets the switch stays.
TEST_F(PmMotorSim, AnExcitedMachineWithoutMagnetsIsNotDemagnetised) {
  three_windings();
  struct Case {
    int magnets;
    float demagn;
  } cases[] = {{0, 0.0f}, {1, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magnets);
    control().ctrl_word_block.set_integer(6, c.magnets);
    state().calc.fe_contr->allow_demagn = 1.0f;
    MotorData d;
    d.magnets = true;  // the excitation currents take VAL_6 and VAL_7
    d.magnet_temp = 5;
    d.coefficient = 6;
    test::StageLog log("MFPM_ROT");
    motor_data_log(log, d, false);
    log.play(dir, "data.MLO");
    state().base.machine->move_period = 180.0f;
    PmSimFlags f;
    f.excited = 1;
    pm_sim_motor_data(f, std::string(80, ' '));
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(state().calc.multi_ctrl->load_ex_cur, 6.0f);
    EXPECT_EQ(state().calc.fe_contr->allow_demagn, c.demagn);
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
  EXPECT_EQ(state().calc.multi_ctrl->calc_speed, 2.0f) << "the speed of the runs";
  control().coord_system = kCoordPolar;
}

// A rotation entered without speed runs at 3000 1/min, as the script road does: it once ran
// at 0, its voltages and frequency those of a machine standing still.
TEST_F(PmMotorSim, ARotationWithoutSpeedRunsAt3000) {
  three_windings();
  MotorData d;
  d.speed = 0;
  test::StageLog log("MFPM_ROT");
  motor_data_log(log, d, false);
  log.play(dir, "data.MLO");
  state().base.machine->move_period = 180.0f;
  PmSimFlags f;
  pm_sim_motor_data(f, std::string(80, ' '));
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(state().base.machine->speed, 3000.0f);
  EXPECT_EQ(state().calc.multi_ctrl->calc_speed, 3000.0f);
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

TEST_F(PmMotorSim, TheRatedCurrentOfALoadedDataSheetIsEveryWindingsAmplitude) {
  three_windings();
  struct Case {
    float connection, rated, parallel, length;
    bool built;     // a stator and a rotor template have built the model
    float amplitude;  // 0: the amplitudes of the current file stay
    float parallel_after;
  } cases[] = {
      {1, 10, 1, 80, false, 0, 3},           // no templates: the sheet is not used
      {2, 10, 1, 80, true, 8.16497f, 1},     // delta: 10 A x sqrt 2 / sqrt 3
      {1, 10, 2, 80, true, 7.07107f, 2},     // star, two parallel windings
      {1, 10, 0, 0, true, 14.1421f, 1},      // no parallel windings given: one
      {1, 0, 1, 80, true, 0, 3},             // a sheet without a rated current
  };
  // The amplitudes the current file leaves, without a sheet.
  std::vector<float> without;
  for (const Case& c : cases) {
    poc("0\n120\n240\n", "sin");
    MachineParam& mp = *state().base.machine;
    mp.num_par_wdgs = 3.0f;
    mp.arm_length = 50.0f;
    state().calc.run_report->wdg_connection = 0;
    std::array<float, 32>& sheet = state().model.templates->rzv_data;
    sheet[1] = c.connection;
    sheet[2] = c.rated;
    sheet[6] = c.length;
    sheet[7] = c.parallel;
    model::ndchn_state().tpl.stator_rotor_present = {c.built ? 1 : 0, c.built ? 2 : 0};
    test::StageLog log("MFFIELDD");
    select_file(log, "cur");
    log.question("YN", 2);
    log.play(dir, "check.MLO");
    state().calc.multi_ctrl->linear_flag = 0;
    PmSimFlags f;
    pm_sim_current_check(f, std::string(80, ' '));
    ASSERT_EQ(f.error, 0);
    EXPECT_TRUE(log.all_read());
    ASSERT_EQ(f.saved_amplitudes.size(), 3u);
    EXPECT_FLOAT_EQ(mp.num_par_wdgs, c.parallel_after) << c.connection << " " << c.rated;
    if (c.amplitude > 0.0f) {
      for (float a : f.saved_amplitudes) EXPECT_NEAR(a, c.amplitude, 1e-4f) << c.connection;
      EXPECT_EQ(state().calc.run_report->wdg_connection, static_cast<int>(c.connection));
      EXPECT_FLOAT_EQ(mp.arm_length, c.length > 0 ? c.length : 50.0f);
      EXPECT_NEAR(pm_sim_last_current_plot().largest, c.amplitude, 1e-4f) << "drawn at the sheet's";
    } else {
      if (without.empty()) without = f.saved_amplitudes;
      EXPECT_EQ(f.saved_amplitudes, without) << "the file's amplitudes stay";
      EXPECT_EQ(state().calc.run_report->wdg_connection, 0);
      EXPECT_EQ(mp.arm_length, 50.0f);
    }
  }
  model::ndchn_state().tpl.stator_rotor_present = {0, 0};
}

TEST_F(PmMotorSim, TheMovieKindIsKeptWithTheMachineResults) {
  struct Case {
    int movie, kind, style;
    int stored, orientation;
  } cases[] = {{1, 0, 0, 0, 1}, {2, 2, 2, 2, 2}, {2, 3, 1, 3, 1}, {2, 1, 2, 1, 2}};
  for (const Case& c : cases) {
    state().grf.hardcopy->orientation = 1;
    state().calc.results->motor_sim.movie_kind = 7;
    test::StageLog log("MFFIELDD");
    log.question("YN", c.movie);
    if (c.movie == 2) log.question("YNCAOK", c.kind).question("YN", c.style);
    log.play(dir, "movie.MLO");
    PmSimFlags f;
    pm_sim_movie(f);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(f.movie_kind, c.stored);
    EXPECT_EQ(state().calc.results->motor_sim.movie_kind, c.stored) << c.kind;
    EXPECT_EQ(state().grf.hardcopy->orientation, c.orientation);
  }
}

// The force-density files of a linear machine: the air-gap file and one file per further
// path, of the load situation when it is computed, else of the no-load situation.
TEST_F(PmMotorSim, FurtherForceDensityPathsGetTheirOwnFiles) {
  three_windings();
  struct Case {
    int noload, load, paths;
    std::vector<std::string> kinds;  // the files opened
    std::vector<std::string> absent;
  } cases[] = {
      {1, 0, 1, {"PLT0", "PLT301"}, {"PLT1", "PLT311"}},
      {1, 0, 2, {"PLT0", "PLT301", "PLT302"}, {"PLT1"}},
      {1, 1, 2, {"PLT1", "PLT311", "PLT312"}, {"PLT0", "PLT301"}},
      {0, 1, 3, {"PLT1", "PLT311", "PLT312", "PLT313"}, {"PLT0"}},
      {0, 1, 0, {"PLT1"}, {"PLT311"}},
  };
  for (const Case& c : cases) {
    std::vector<std::filesystem::path> earlier;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension().string().starts_with(".PLT")) earlier.push_back(e.path());
    for (const auto& e : earlier) std::filesystem::remove(e);
    test::StageLog log("MFFIELDD");
    log.question("YN", 2);                 // force density
    log.question("YN", c.paths > 0 ? 2 : 1);  // a further path
    for (int j = 0; j < c.paths; ++j) {
      log.integer("OPNCLO", 2).integer("POLTAR", 6);  // an open polyline
      const double y = 0.25 * (j + 1);
      log.pick(0.0, y).pick(2.0, y).pick(4.0, y).stop();
      if (j < 2) log.question("YN", j + 1 < c.paths ? 2 : 1);
    }
    log.play(dir, "density.MLO");
    PmSimFlags f;
    f.noload = c.noload;
    f.load = c.load;
    f.linear = 1;
    pm_sim_force_density(f);
    EXPECT_TRUE(log.all_read()) << c.paths;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    EXPECT_EQ(f.force_density, 1);
    EXPECT_EQ(mc.force_dens_eval, 1);
    ASSERT_EQ(mc.extra_line_count, c.paths);
    for (int j = 0; j < c.paths; ++j) {
      const auto at = static_cast<std::size_t>(j);
      ASSERT_GE(mc.extra_line_points[at], 3) << j;
      EXPECT_NEAR(mc.eval.line_y[at][0], 0.25 * (j + 1), 1e-6);
      EXPECT_EQ(mc.eval.line_use[at], 1);
      const int k = c.load != 0 ? 1 : 0;
      EXPECT_GT(f.line_units[17 * at + static_cast<std::size_t>(k)], 0) << j;
      EXPECT_EQ(f.line_units[17 * at + static_cast<std::size_t>(1 - k)], 0) << j;
    }
    EXPECT_EQ(c.load != 0 ? f.load_unit > 0 : f.noload_unit > 0, true);
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      found.push_back(e.path().extension().string());
    const auto has = [&](const std::string& kind) {
      return std::find(found.begin(), found.end(), "." + kind) != found.end();
    };
    for (const std::string& k : c.kinds) EXPECT_TRUE(has(k)) << k;
    for (const std::string& k : c.absent) EXPECT_FALSE(has(k)) << k;
    calc::close_fast_run_files(*state().io.file_units, f.side_files, calc::RunFiles::Keep);
    pm_sim_clear_density_paths();
    EXPECT_EQ(mc.extra_line_count, 0);
  }
}

TEST_F(PmMotorSim, NoForceDensityOpensNoFileAndLeavesNoPaths) {
  state().calc.multi_ctrl->extra_line_count = 2;  // left by an earlier calculation
  test::StageLog log("MFFIELDD");
  log.question("YN", 1);
  log.play(dir, "density.MLO");
  PmSimFlags f;
  f.load = 1;
  pm_sim_force_density(f);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(f.force_density, 0);
  EXPECT_EQ(f.load_unit, 0);
  EXPECT_TRUE(f.side_files.empty());
  EXPECT_EQ(state().calc.multi_ctrl->extra_line_count, 0);
}

// The winding connection, the temperature factors of the magnets, and the data written back
// into the catalogue entry, the second time with the period field the paths leave.
TEST_F(PmMotorSim, TheMotorDataKeepConnectionAndTemperatureFactors) {
  three_windings();
  control().ctrl_word_block.set_integer(6, 1);  // the model has magnets
  state().model.magnet->temcoefhc = -0.5f;
  struct Case {
    float connection;
    int word;
    float temp, coefficient;
    float factor, factor_2;
  } cases[] = {
      {0, 0, 20, -0.1f, 1.0f, 1.0f},
      {1, 1, 120, -0.12f, 0.88f, 0.5f},
      {1.6f, 2, 70, -0.2f, 0.9f, 0.75f},
  };
  for (const Case& c : cases) {
    MotorData d;
    d.connection = c.connection;
    d.magnets = true;
    d.magnet_temp = c.temp;
    d.coefficient = c.coefficient;
    test::StageLog log("MFPM_ROT");
    motor_data_log(log, d, false);
    log.play(dir, "data.MLO");
    state().base.machine->move_period = 180.0f;
    PmSimFlags f;
    pm_sim_motor_data(f, std::string(80, ' '));
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(state().calc.run_report->wdg_connection, c.word) << c.connection;
    const model::MagnetDefaults& m = *state().model.magnet;
    EXPECT_NEAR(m.temp_factor, c.factor, 1e-6f) << c.temp;
    EXPECT_NEAR(m.temp_factor_2, c.factor_2, 1e-6f) << c.temp;
    const model::CadParamTable& cat = *state().model.cad_params;
    const std::size_t own = model::CadParamTable::cell(f.group, f.entry);
    EXPECT_EQ(cat.value[0][own], c.connection);
    EXPECT_EQ(cat.value[15][own], 3000.0f);
    EXPECT_EQ(std::string(cat.param_line[15][own].view()).find(" Rotor speed [1/min]"), 0u);
    // The second write-back: what the paths changed reaches the catalogue.
    f.values[14] = 0.0f;
    f.values[1] = 12.0f;
    pm_sim_store_motor_data(f);
    EXPECT_EQ(cat.value[14][own], 0.0f);
    EXPECT_EQ(cat.value[1][own], 12.0f);
    EXPECT_FALSE(trimmed(std::string(cat.param_line[0][own].view())).empty()) << "labels too";
  }
  control().ctrl_word_block.set_integer(6, 0);
}

}  // namespace
}  // namespace pm_motor_sim_test
}  // namespace quelm::ui

namespace quelm::ui {
namespace pm_motor_sim_test {
namespace {

// A flux region of the kind "Element" or "Flux Node" picked in a winding's slot holds that
// element or node, not the winding; a superelement picked there gives the winding (the
// outermost region above it), as the run's own picks take it.
TEST_F(PmMotorSim, FluxRegionsHoldTheEntityOfTheirKind) {
  // An element away from the windings first, so that element, node and winding keys differ.
  const int lone = add_se();
  add_element(1, lone, {add_node(10, 10), add_node(11, 10), add_node(11, 11)});
  three_windings();
  int wb = 0, st = 0;
  model::find_wb_at_xy(2.8f, 0.2f, wb, st);
  ASSERT_GT(wb, 0);
  int ele = 0;
  model::find_ele_at_xy(2.8f, 0.2f, ele, st);
  int ele2 = 0;
  model::find_ele_at_xy(4.8f, 0.2f, ele2, st);
  ASSERT_GT(ele, 0);
  ASSERT_NE(ele, wb);
  // The nodes at (2, 0) and (5, 1).
  float x = 2.0f, y = 0.0f;
  int node = 0, node2 = 0;
  model::find_nod_near(x, y, 0.01f, node, st);
  x = 5.0f;
  y = 1.0f;
  model::find_nod_near(x, y, 0.01f, node2, st);
  ASSERT_GT(node, 0);
  ASSERT_NE(node, wb);
  constexpr int kVpZero = 11;  // the second region shown beside a region: "VP = 0.0"
  struct Case {
    const char* what;
    int entry;  // of the region list: 3 superelement, 4 element, 5 flux node
    std::array<float, 4> points;
    int kind, key, kind2, key2;
  };
  const Case cases[] = {
      {"elements", 4, {2.8f, 0.2f, 4.8f, 0.2f}, calc::kSrcElement, ele, calc::kSrcElement, ele2},
      {"nodes", 5, {2.0f, 0.0f, 5.0f, 1.0f}, calc::kSrcNodes, node, calc::kSrcNodes, node2},
      {"superelement", 3, {2.8f, 0.2f, 0.0f, 0.0f}, calc::kSrcWinding, wb, kVpZero, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StageLog log("MFMULTI");
    log.integer("REG01", c.entry);
    if (c.entry > 3) log.integer("REG02", c.entry);
    log.pick(c.points[0], c.points[1]);
    if (c.entry > 3) log.pick(c.points[2], c.points[3]);
    log.play(dir, "regions.MLO");
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.pos_wdg_count = 3;
    ASSERT_TRUE(pm_sim_flux_regions(1));
    EXPECT_TRUE(log.all_read());
    const calc::MultiWdgTab& t = *state().calc.multi_wdg;
    ASSERT_EQ(mc.pos_wdg_count, 4);
    EXPECT_EQ(t.flux_kind[3], c.kind);
    EXPECT_EQ(t.flux_key[3], c.key);
    EXPECT_EQ(t.flux_kind2[3], c.kind2);
    EXPECT_EQ(t.flux_key2[3], c.key2);
    EXPECT_EQ(t.pt_x[3], c.points[0]);
    EXPECT_EQ(t.pt_y[3], c.points[1]);
  }
}

}  // namespace
}  // namespace pm_motor_sim_test
}  // namespace quelm::ui
