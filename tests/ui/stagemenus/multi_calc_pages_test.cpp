// The pages of the multiple calculation and the motion pages of the position drivers played from
// input logs: the limits on moves, current steps and result columns, the movement by
// co-system, the pole pitch of a rotation and the path options.
#include "ui/stagemenus/multi_calc_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "model/runs/multi_ctrl.h"
#include "msk/mask_fixture.h"
#include "stage_menu_log.h"

namespace quelm::ui {
namespace multi_calc_pages_test {
namespace {

class KeptMessages : public MessageSink {
 public:
  explicit KeptMessages(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) texts_.emplace_back(text);
  }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
};

class MultiPages : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFMULTI");
    dir.enter();
    state().base.messages = std::make_unique<KeptMessages>(messages);
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.npols_gen = 1;
    mp.speed = 3000.0f;
    mp.move_period = 1.0f;
    mp.num_par_wdgs = 1.0f;
    mp.arm_length = 100.0f;
  }
  static calc::MultiCtrl& mc() { return *state().calc.multi_ctrl; }
  static MachineParam& mp() { return *state().base.machine; }
  int count(const std::string& text) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
  }
  static std::string cells(int row, int col, int width) {
    return screen_row(row).substr(static_cast<std::size_t>(col - 1),
                                  static_cast<std::size_t>(width));
  }
  void play(const test::StageLog& log) { log.play(dir, "multi.MLO"); }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
};

// The motion page by co-system: 800 moves are refused and 799 kept; an r-z model translates
// without being asked; "Rotate" in an x-y model makes it polar; a translation without
// displacement has no moves.
TEST_F(MultiPages, MotionPageByCoSystem) {
  struct Case {
    int system;
    std::vector<int> moves;  // the NMOVE answers
    int action;              // the ACTION answer, 0 none asked
    std::vector<double> displ;  // MOVEX1, MOVEX2 answers as asked
    int nmove, mode, system_after;
    float range;
  };
  const Case cases[] = {
      {kCoordCartesian, {800, 799}, 2, {0.0, 12.0}, 799, kMoveTranslate, kCoordCartesian, 12.0f},
      {kCoordRz, {20}, 0, {-7.5}, 20, kMoveTranslate, kCoordRz, -7.5f},
      {kCoordCartesian, {30}, 1, {}, 30, kMoveRotate, kCoordPolar, 45.0f},
      {kCoordCartesian, {30}, 2, {0.0, 0.0}, 0, kMoveTranslate, kCoordCartesian, 0.0f},
  };
  for (const Case& c : cases) {
    messages.clear();
    control().coord_system = c.system;
    mc().phi_start = 45.0f;
    test::StageLog log("MFMULTI");
    for (int n : c.moves) log.integer("NMOVE", n);
    if (c.action != 0) log.integer("ACTION", c.action);
    const char* fields[] = {"MOVEX1", "MOVEX2"};
    for (std::size_t i = 0; i < c.displ.size(); ++i)
      log.real(c.system == kCoordRz ? "MOVEX2" : fields[i], c.displ[i]);
    play(log);
    motion_param();
    EXPECT_TRUE(log.all_read()) << c.system << " " << c.action;
    EXPECT_EQ(mc().nmove, c.nmove);
    EXPECT_EQ(mc().move_action, c.mode);
    EXPECT_EQ(control().coord_system, c.system_after);
    EXPECT_FLOAT_EQ(mc().move_range, c.range);
    EXPECT_EQ(count(" Max. No. of moves <= 800 "), c.moves.size() > 1 ? 1 : 0);
  }
}

// The thousand-move page offers no more than the run takes either and leaves the range alone.
TEST_F(MultiPages, MotionPageOfThousandMovesStopsAt799) {
  control().coord_system = kCoordCartesian;
  mc().move_range = 3.0f;
  test::StageLog log("MFMULTI");
  log.integer("NMOVE", 999).integer("NMOVE", 799).integer("ACTION", 2);
  log.real("MOVEX1", 1.0).real("MOVEX2", 4.0);
  play(log);
  motion_param_1000();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(mc().nmove, 799);
  EXPECT_FLOAT_EQ(mc().move_range, 3.0f);
  EXPECT_FLOAT_EQ(mc().range_phi, 4.0f);
}

// The list of values: 16 are taken, 17 refused with the real limit; a single parallel winding
// shows as 0.
TEST_F(MultiPages, VariationListTakesSixteenValues) {
  control().coord_system = kCoordCartesian;
  test::StageLog log("MFMULTI");
  log.integer("ACTION", 2).integer("VARMOD", 2).integer("NUMVAL", 17).integer("NUMVAL", 16);
  for (int k = 1; k <= 16; ++k) log.real("IK", 10.0 * k);
  log.real("BTEMP", 80.0).real("BTCOF", -0.12).real("SIMU", 120.0).integer("NPARW", 0);
  log.real("speed", 1500.0).real("PERIOD", 30.0).real("ANGLE", 10.0).real("SKEW", 0.0);
  log.integer("NSKEW", 0);
  play(log);
  EXPECT_TRUE(multi_variation_param(1));
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(count(" No. of Current steps > 16, reduce"), 1);
  EXPECT_EQ(mc().nsteps, 16);
  EXPECT_FLOAT_EQ(mc().currents[15], 1.6f);
  EXPECT_EQ(mc().move_action, kMoveTranslate);
  EXPECT_FLOAT_EQ(mp().move_period, 30.0f);
  EXPECT_FLOAT_EQ(mp().arm_length, 120.0f);
  EXPECT_FLOAT_EQ(mp().num_par_wdgs, 1.0f);
  EXPECT_EQ(cells(15, 73, 3), "  0") << screen_row(15);
  EXPECT_FLOAT_EQ(mp().omega, 6.2831855f * 1500.0f / 30.0f);
}

// A rotation: pole pairs below 1 end the page; a period of 0 is asked again; a period off the
// pole pitch has the pole pairs asked again.
TEST_F(MultiPages, RotationPolePairsAndPeriod) {
  control().coord_system = kCoordPolar;
  auto start = [](test::StageLog& log) {
    log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
    log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", -0.1).real("SIMU", 100.0);
    log.integer("NPARW", 0);
  };
  {
    test::StageLog log("MFMULTI");
    start(log);
    log.integer("NPOLP", 0);
    play(log);
    EXPECT_FALSE(multi_variation_param(1));
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(mp().num_pol_pair, 0);
    EXPECT_EQ(count("Number of pol pairs < 1"), 1);
  }
  {
    test::StageLog log("MFMULTI");
    start(log);
    log.integer("NPOLP", 2).integer("NPOES", 0).integer("NPOES", 1).real("speed", 3000.0);
    log.real("PERIOD", 0.0).real("PERIOD", 90.0).integer("NPOLP", 4).real("PERIOD", 90.0);
    log.real("ANGLE", 0.0).real("SKEW", 0.0).integer("NSKEW", 0);
    play(log);
    EXPECT_TRUE(multi_variation_param(1));
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(count("Number of pols simulated < 1"), 1);
    EXPECT_EQ(count(" Period length must be greater than zero"), 1);
    EXPECT_EQ(mp().num_pol_pair, 4);
    EXPECT_FLOAT_EQ(mp().move_period, 90.0f);
    EXPECT_NEAR(mp().omega, 6.2831855 * 3000.0 * 4.0 / 60.0, 0.01);
  }
}

// The movement page refuses 800 moves too.
TEST_F(MultiPages, MovementPageRefusesEightHundredMoves) {
  control().coord_system = kCoordPolar;
  mc().movement_flag = true;
  mc().move_action = kMoveRotate;
  test::StageLog log("MFMULTIS");
  log.integer("NMOVE", 800).integer("NMOVE", 799).real("MOVEX1", 180.0).real("MOVEX2", 0.0);
  play(log);
  multi_move_param();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(mc().nmove, 799);
  EXPECT_FLOAT_EQ(mc().phi_start, 180.0f);
  EXPECT_EQ(count(" Max. No. of moves <= 800 "), 1);
}

// A rotation on the movement page: X1 is the angle of the first position and X2 the end, as the
// run reads them; a start at 0 keeps its moves, only a rotation without travel has none, and a
// step size counts the moves over the travel.
TEST_F(MultiPages, RotationStartsAtX1AndEndsAtX2) {
  struct Case {
    float start_before, end_before;  // X1, X2 before the page
    double x1, x2;                   // the answers
    float step;                      // movement step size [degrees], 0 none
    int nmove;
  };
  const Case cases[] = {
      {0.0f, 60.0f, 0.0, 60.0, 0.0f, 6},
      {0.0f, 60.0f, 0.0, 60.0, 20.0f, 3},
      {0.0f, 0.0f, 0.0, 0.0, 0.0f, 0},
      {30.0f, 30.0f, 30.0, 30.0, 5.0f, 0},
      {-10.0f, 50.0f, -10.0, 50.0, 12.0f, 5},
      {45.0f, 0.0f, 45.0, 0.0, 15.0f, 3},
  };
  control().coord_system = kCoordPolar;
  mc().movement_flag = true;
  mc().move_action = kMoveRotate;
  for (const Case& c : cases) {
    mc().phi_start = c.start_before;
    mc().range_phi = c.end_before;
    state().calc.fe_contr->st_size_move = c.step;
    test::StageLog log("MFMULTIS");
    log.integer("NMOVE", 6).real("MOVEX1", c.x1).real("MOVEX2", c.x2);
    play(log);
    multi_move_param();
    EXPECT_TRUE(log.all_read()) << c.x1 << " " << c.x2;
    EXPECT_EQ(mc().nmove, c.nmove) << c.x1 << " " << c.x2 << " " << c.step;
    EXPECT_FLOAT_EQ(mc().phi_start, static_cast<float>(c.x1));
    EXPECT_FLOAT_EQ(mc().range_phi, static_cast<float>(c.x2));
  }
  state().calc.fe_contr->st_size_move = 0.0f;
}

// The sources and the additional fluxes share the run's 50 result columns.
TEST_F(MultiPages, AdditionalFluxesFitIntoTheColumns) {
  control().coord_system = kCoordCartesian;
  mc().source_count = 45;
  test::StageLog log("MFMULTI");
  log.integer("NUMFLX", 10).integer("NUMFLX", 5);
  play(log);
  int numflx = 0;
  multi_flux_count(numflx);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(numflx, 5);
  EXPECT_EQ(count(" Max. No. of fluxes: sources + additional <= 50 "), 1);
}

// The kinds of the flux regions: an element and a node, the induction of an element, a winding
// against the vector potential 0.
TEST_F(MultiPages, FluxRegionKinds) {
  struct Case {
    std::vector<int> answers;
    int first, second;
  };
  const Case cases[] = {{{4, 5}, 1, 0}, {{7}, 1, 30}, {{1}, 7, 11}};
  for (const Case& c : cases) {
    test::StageLog log("MFMULTI");
    log.integer("REG01", c.answers[0]);
    if (c.answers.size() > 1) log.integer("REG02", c.answers[1]);
    play(log);
    int first = 7, second = 0;
    multi_flux_region_type(first, second, 1, 1);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(first, c.first) << c.answers[0];
    EXPECT_EQ(second, c.second) << c.answers[0];
  }
}

// The path options: an open arc is type -1; an old path is kept without further questions; a
// closed path of a kind-1 request asks no open flag.
TEST_F(MultiPages, PathOptions) {
  {
    test::StageLog log("MFMULTI");
    log.integer("OPNCLO", 2).integer("POLTAR", 5).integer("CIRINP", 9);
    play(log);
    input_path_mode(0, 0);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(mc().path_open, 1);
    EXPECT_EQ(mc().path_type, -1);
    EXPECT_EQ(mc().circle_input, 2);
    EXPECT_EQ(mc().path_new, 1);
  }
  {
    test::StageLog log("MFMULTI");
    log.integer("OLDNEW", 3);
    play(log);
    input_path_mode(0, 12);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(mc().path_new, 0);
  }
  {
    mc().path_open = 1;
    mc().path_type = 0;
    test::StageLog log("MFMULTI");
    log.integer("POLTCI", 7).integer("CIRINP", 8);
    play(log);
    input_path_mode(1, 0);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(mc().path_type, 1);
    EXPECT_EQ(mc().circle_input, 1);
  }
}

}  // namespace
}  // namespace multi_calc_pages_test
}  // namespace quelm::ui
