// The machine data and machine parameter blocks of the result files against their gfortran
// references, the run quantities the machine data block sets, and the winding section.
#include "calc/eval/machine_data_block.h"
#include "calc/eval/machine_param_block.h"
#include "calc/eval/induction_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "calc/losses/loss_state.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "calc/grid_model.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "model/db/db_curves.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_prepare.h"
#include "model/templates/template_state.h"
#include "model/windings/write_windings_bch.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace result_blocks_test {
namespace {

// Index of the integer control word that the tests set to 1 for a model that is moved and to 0 for
// the time simulation.
constexpr std::size_t kMoveFlagWord = 13;

// A test fills the global state, lets a routine write to the open unit, and compares the text with
// a stored reference or looks for single lines in it. The file lies in a scratch folder of the
// test's own.
class ResultBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    io::file_open(dir.file("block.txt"), io::kFormText, io::kModeNew, unit);
    run_report().calc_flag = 1;
  }
  // Closes the unit before reading so that buffered text is in the file; the routine under test
  // must have finished writing, and a text needed twice is kept in a variable.
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    return quelm::test::read_file(dir.file("block.txt"));
  }
  static std::string reference(const std::string& name) {
    return quelm::test::read_file(quelm::test::fixture("results/" + name));
  }
  // A magnet cell (remanence 1.2 T along x) beside an iron cell (mu_r 1000) of curve 1
  // "M330.MC" with 2.3 W/kg and curves up to 2.1 T.
  void magnet_and_iron() {
    evals::test::Grid g;
    g.type = 2;
    g.nx = 2;
    g.ny = 1;
    g.cell_se = [](int i, int) { return i; };
    const evals::test::GridModel m = evals::test::make_grid(g);
    const int magnet = m.cell_elements.at({0, 0}).front();
    const int iron = m.cell_elements.at({1, 0}).front();
    // Rewriting an element needs its type, so it is read first and the type passed on unchanged;
    // the other values read are replaced. The copy k keeps key as given whatever the read does to
    // its argument.
    auto rewrite = [](int key, int se, float nu, float mx) {
      int k = key, type = 0, s = 0;
      float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
      model::read_ele(model::kByKey, k, type, s, r1, r2, m1, m2);
      model::rewr_ele(key, type, se, nu, nu, mx, 0.0f);
    };
    rewrite(magnet, m.se_keys[0], 1.0f, 1.2f);
    rewrite(iron, m.se_keys[1], 0.001f, 0.0f);
    model::writ_mc(1, "M330.MC", "M330", "");
    model::add_mc_to_cf(1);
    // The superelement is read in full, given curve 1 and written back, so its other fields
    // survive.
    model::SeFields f;
    int se = m.se_keys[1];
    model::read_se(model::kByKey, se, f);
    f.mcv_typ = 1;
    model::rewr_se(se, f);
    steel_file();
  }
  // The file of curve 1 in the folder of the curve files: a steel saturated at 2.1 T, with
  // 1.5 W/kg of hysteresis and 0.8 W/kg of eddy-current loss.
  void steel_file() {
    model::McCurveData& d = model::mc_curve_data();
    // The curve data start empty here, so a second curve has to be added after magnet_and_iron(),
    // as the test of the unused curve does.
    d = model::McCurveData{};
    const float h[] = {0, 60, 120, 300, 1500, 8000, 30000, 100000};
    const float b[] = {0, 0.5f, 1.0f, 1.3f, 1.6f, 1.85f, 2.0f, 2.1f};
    for (std::size_t i = 0; i < std::size(h); ++i) {
      d.mc_h[0][i] = h[i];
      d.mc_b[0][i] = b[i];
    }
    // Curve 1 lies in column 0. Both point counts and the losses (1.5 + 0.8 = 2.3 W/kg) are in
    // place before the curves are prepared and written to the file.
    d.mc_npts[0] = d.mc_npts0[0] = static_cast<int>(std::size(h));
    d.mc_ch = 1.5f;
    d.mc_cw = 0.8f;
    model::prepare_mc_curves();
    int curve_unit = -1;
    io::file_open(dir.file("M330.MC"), io::kFormBinary, io::kModeNew, curve_unit);
    ASSERT_EQ(model::manage_mc_data(model::kMcWrite, curve_unit, model::kMcFormBinary), 0);
    std::string name;
    io::file_close(curve_unit, name, 1, io::kModeNew);
    std::string in_dir, out_dir;
    // The folders are fetched first because the store takes both: the input folder is replaced,
    // the output folder goes back as it was.
    io::file_dirs(io::kDirsFetch, io::kKindCurves, in_dir, out_dir);
    in_dir = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindCurves, in_dir, out_dir);
  }
  static void magnet_data() {
    CtrlWordBlock& w = control().ctrl_word_block;
    w.set_real(kWordMagnTemp, 20.0f);
    w.set_real(kWordMagnCond, -625000.0f);
    w.set_real(kWordMagnLength, 0.05f);
    w.set_real(kWordMagnLossFactor, 1.0f);
    model::MagnetDefaults& md = *state().model.magnet;
    md.temcoefbr = -0.1f;
    md.temcoefhc = -0.5f;
    md.seg_width = 0.01f;
    // The frequency in the magnets as the last magnet-loss evaluation left it.
    loss_state().magnet_freq = 50.0f;
  }

  quelm::test::ScratchDir dir;
  // 0 stands for no open file: written() closes positive units alone, and machine_data(0) changes
  // nothing.
  int unit = 0;
};

TEST_F(ResultBlocks, RotatingMovedModelWithoutSkewMagnetsOrCurrentFile) {
  MachineParam& mp = *state().base.machine;
  mp.speed = 1500.0f;
  mp.arm_length = 50.0f;
  mp.num_par_wdgs = 1.0f;
  mp.num_pol_pair = 2;
  mp.npols_gen = 2;
  mp.move_period = 180.0f;
  mp.tot_num_slot = 36;
  mp.num_coil_sides = 36;
  control().coord_system = kCoordPolar;
  control().ctrl_word_block.set_integer(kMoveFlagWord, 1);
  state().calc.solver->maxit = 1;
  state().calc.multi_ctrl->num_move_pos = 10;
  RunReport& r = run_report();
  r.wdg_connection = kConnectionStar;
  r.move_end = 90.0f;
  machine_data(unit);
  EXPECT_EQ(quelm::test::file_difference(written(), reference("machine_data_rot.txt")), "");
  EXPECT_FLOAT_EQ(r.run_speed, 1500.0f);
  // 1500 rpm are 25 turns per second; with 2 pole pairs that makes 50 Hz, or 314.16 rad/s.
  EXPECT_NEAR(r.el_ang_freq, 1500.0 * 2.0 * M_PI * 2.0 / 60.0, 1e-3);
  EXPECT_EQ(state().calc.multi_ctrl->nsteps, 1) << "at least one current step";
}

TEST_F(ResultBlocks, TimeSimulationWithCurvesMagnetsTextFileAndAnInfiniteShape) {
  magnet_and_iron();
  magnet_data();
  MachineParam& mp = *state().base.machine;
  mp.speed = 50.0f;
  mp.arm_length = 50.0f;
  mp.num_par_wdgs = 2.0f;
  mp.skew_angle = 10.0f;
  mp.nskew = 0;
  mp.num_pol_pair = 2;
  mp.npols_gen = 4;
  control().coord_system = kCoordPolar;
  control().ctrl_word_block.set_integer(kMoveFlagWord, 0);
  state().calc.solver->maxit = 300;
  FeContrData& fe = *state().calc.fe_contr;
  fe.num_nonl_it = 300.0f;
  fe.error_perm = 0.01f;
  fe.perm_mode = 1.0f;
  fe.allow_demagn = 1.0f;
  // Four current steps and no number of positions: machine_data fills in one position, the reverse
  // of the moved model above.
  state().calc.multi_ctrl->nsteps = 4;
  state().model.templates->result_file = "motor.poc";
  RunReport& r = run_report();
  r.wdg_connection = kConnectionDelta;
  r.angle_i_vp = 12.5f;
  r.move_end = 360.0f;
  r.demag_limit = -100.0f;
  r.txt_files = {"/data/losses.txt"};
  r.curr_shape_code = 10;  // "inf" of the current-waveform reader
  r.phase_angle = 30.0f;
  machine_data(unit);
  EXPECT_EQ(quelm::test::file_difference(written(), reference("machine_data_time.txt")), "");
  EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 1) << "one position for the current steps";
}

TEST_F(ResultBlocks, LinearMotorWithSkewSections) {
  MachineParam& mp = *state().base.machine;
  mp.speed = 2.0f;
  mp.arm_length = 80.0f;
  mp.num_par_wdgs = 1.0f;
  mp.skew_angle = 5.0f;
  mp.nskew = 3;
  mp.num_pol_pair = 1;
  mp.npols_gen = 2;
  mp.move_period = 60.0f;
  control().coord_system = kCoordCartesian;
  control().ctrl_word_block.set_integer(kMoveFlagWord, 1);
  state().calc.solver->maxit = 1;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 1;
  mc.num_move_pos = 20;
  state().model.templates->result_file = "linear.poc";
  RunReport& r = run_report();
  r.move_end = 60.0f;
  r.curr_shape_code = 2;
  machine_data(unit);
  EXPECT_EQ(quelm::test::file_difference(written(), reference("machine_data_lin.txt")), "");
  // 2 m/s along a period of 60 mm are 33.3 periods per second, or 209.4 rad/s. The factor 1000
  // turns metres into millimetres.
  EXPECT_NEAR(r.el_ang_freq, 2.0 * 2.0 * M_PI * 1000.0 / 60.0, 1e-2);
}

// The run quantities are set up whether the block is written or not.
TEST_F(ResultBlocks, TheRunIsPreparedEvenWhenNothingIsWritten) {
  struct Case {
    int coord, kind, positions, steps, calc_flag;
    int kind_after, positions_after, steps_after;
    bool written;
  };
  // A count of 0 becomes 1 once the other count is positive, but two zeros stay as they are.
  // Motion kind 0 outside the polar system turns into 1, while a kind of 1 is kept in the polar
  // system.
  const Case cases[] = {
      {kCoordPolar, 0, 0, 0, 1, 0, 0, 0, false},      // nothing to run: return early
      {kCoordPolar, 0, 0, 2, 1, 0, 1, 2, true},       // current steps only
      {kCoordCartesian, 0, 5, 0, 1, 1, 5, 1, true},   // rotation outside the polar system
      {kCoordCartesian, 0, 0, 3, 1, 1, 1, 3, true},
      {kCoordPolar, 0, 5, 0, 0, 0, 5, 1, false},      // no field calculation set up
      {kCoordPolar, 1, 0, 1, 1, 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    // A folder and file per row, so that an empty file means this row wrote nothing.
    quelm::test::ScratchDir here;
    int u = 0;
    io::file_open(here.file("b.txt"), io::kFormText, io::kModeNew, u);
    control().coord_system = c.coord;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = c.kind;
    mc.num_move_pos = c.positions;
    mc.nsteps = c.steps;
    run_report().calc_flag = c.calc_flag;
    state().base.machine->speed = 60.0f;
    state().base.machine->move_period = 0.0f;
    machine_data(u);
    std::string name;
    io::file_close(u, name, 1, io::kModeNew);
    EXPECT_EQ(mc.move_action, c.kind_after);
    EXPECT_EQ(mc.num_move_pos, c.positions_after);
    EXPECT_EQ(mc.nsteps, c.steps_after);
    EXPECT_EQ(!quelm::test::read_file(here.file("b.txt")).empty(), c.written);
    EXPECT_FLOAT_EQ(run_report().run_speed, 60.0f);
    // The condition looks at the kind put in, so it covers the last row: a linear motion with a
    // period of 0 gets the period 1.
    if (c.kind == 1) {
      EXPECT_FLOAT_EQ(state().base.machine->move_period, 1.0f);
    }
  }
  // A unit of 0 changes nothing.
  run_report().run_speed = -1.0f;
  // The machine speed is still 60 from the loop, so a call that did its work would overwrite the
  // -1.
  machine_data(0);
  EXPECT_FLOAT_EQ(run_report().run_speed, -1.0f);
}

TEST_F(ResultBlocks, TwoPartParametersInGramsWithThePenetrationDepth) {
  magnet_and_iron();
  magnet_data();
  state().base.machine->arm_length = 50.0f;
  control().coord_system = kCoordPolar;
  LossRegionTotals& t = run_report().loss_region_totals;
  t.iron_weight = {0.4f, 0.3f};
  t.conductor_weight = {0.2f, 0.0f};
  t.magnet_weight = {0.05f, 0.1f};
  t.iron_area = {2.5e-3f, 1.8e-3f};
  t.slot_area = {1.2e-3f, 0.0f};
  t.magnet_area = {0.0f, 4.0e-4f};
  t.inertia = {0.002f, 0.0005f};
  // Curve 1 is used by no magnet element and comes into the induction report.
  state().calc.multi_ctrl->max_passes = 12;
  print_machine_parameters(unit);
  const std::string text = written();
  const std::string want = reference("param_block_two.txt");
  // The induction report follows the block, so the comparison covers the length of the reference;
  // a shorter text fails before that.
  ASSERT_GE(text.size(), want.size());
  EXPECT_EQ(quelm::test::file_difference(text.substr(0, want.size()), want), "");
  EXPECT_NE(text.find("Magnetizing Curve Data and Induction Range:"), std::string::npos);
  // Printing also stores a magnet loss value in the control words, so the routine does more than
  // produce output.
  EXPECT_NEAR(control().ctrl_word_block.real(kWordMagnLossValue), 85.842, 1e-3);
}

TEST_F(ResultBlocks, OnePartAxisymmetricWithoutMagnets) {
  state().base.machine->arm_length = 0.0f;
  control().coord_system = kCoordRz;
  run_report().single_part_flag = 1;
  LossRegionTotals& t = run_report().loss_region_totals;
  t.iron_weight = {0.5f, 3.5f};
  t.conductor_weight = {1.5f, 1.25f};
  t.iron_area = {2.5e-3f, 1.8e-3f};
  t.slot_area = {1.2e-3f, 0.0f};
  t.magnet_area = {0.0f, 4.0e-4f};
  print_machine_parameters(unit);
  EXPECT_EQ(quelm::test::file_difference(written(), reference("param_block_one.txt")), "");
}

}  // namespace
}  // namespace result_blocks_test
}  // namespace quelm::calc

namespace quelm::calc::result_blocks_test {
namespace {

// The iron cell of curve 1 reaches 1.87 T: the curve's largest flux density beside the model's,
// the iteration count in I4 after the tab.
TEST_F(ResultBlocks, InductionRangeOfTheCurveInUse) {
  magnet_and_iron();
  // A = 1.87 y has the field dA/dy = 1.87 T along x in every element, so the maximum does not
  // depend on the mesh.
  evals::test::set_potential([](double, double y) { return 1.87 * y; });
  write_induction_range(unit, 12);
  const std::string text = written();
  EXPECT_NE(text.find("Magnetizing Curve Data and Induction Range:\n\n"), std::string::npos);
  // The first number, 2.100, is the last point of the curve in steel_file(), the second the
  // model's maximum.
  EXPECT_NE(text.find("M330.MC     \t    2.100\t    1.870\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Max. Iterations       \t  12\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace quelm::calc::result_blocks_test

namespace quelm::calc::result_blocks_test {
namespace {

// A second curve, of a superelement without elements, that no element uses keeps the model maximum -1e12, which F9.3 cannot hold:
// its line ends in asterisks, while the curve in use keeps its value.
TEST_F(ResultBlocks, InductionRangeOfAnUnusedCurveShowsAsterisks) {
  // This has to come first, since steel_file() empties the curve data and would remove the second
  // curve.
  magnet_and_iron();
  model::writ_mc(2, "M800.MC", "M800", "");
  model::add_mc_to_cf(2);
  model::McCurveData& d = model::mc_curve_data();
  const float h[] = {0, 100, 1000, 10000};
  const float b[] = {0, 0.8f, 1.4f, 1.75f};
  for (std::size_t i = 0; i < std::size(h); ++i) {
    // Curve 2 takes column 1 beside the steel, and the curves are prepared again once its points
    // are in.
    d.mc_h[1][i] = h[i];
    d.mc_b[1][i] = b[i];
  }
  d.mc_npts[1] = d.mc_npts0[1] = static_cast<int>(std::size(h));
  model::prepare_mc_curves();
  // A superelement of curve 2 without elements.
  int empty = 0;
  model::nxt_sekey(empty);
  model::SeFields f;
  f.mcv_typ = 2;
  model::writ_se(empty, f);
  evals::test::set_potential([](double, double y) { return 1.87 * y; });
  write_induction_range(unit, 12);
  const std::string text = written();
  // The model column: the curve in use reaches 1.87 T, the unused one shows asterisks.
  const std::size_t used = text.find("M330.MC     \t"), unused = text.find("M800.MC     \t");
  ASSERT_NE(used, std::string::npos) << text;
  ASSERT_NE(unused, std::string::npos) << text;
  // The name takes 12 characters and a tab (13), the curve's maximum 9 and a tab (10), so the
  // model column starts at offset 23; its 10 characters are the 9 of F9.3 and the line end.
  EXPECT_EQ(text.substr(used + 13 + 10, 10), "    1.870\n") << text;
  // -1e12 with three decimals would need 18 characters, so by Fortran's rule the field is filled
  // with asterisks.
  EXPECT_EQ(text.substr(unused + 13 + 10, 10), "*********\n") << text;
}

}  // namespace
}  // namespace quelm::calc::result_blocks_test
