// The loss engine over operating points: the positions from the request, the groups of three
// points with the model put back for every group and position, the RMS current of a point,
// the conductor loss and phase resistance, the mean torque over the positions solved with the
// skew factor, and the statuses of the runs that end early.
#include "calc/multiloss/loss_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "../losses/loss_fixture.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/region_iron_losses.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multiloss/multiloss_state.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/diagram/diagram_frame.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::calc::test {
namespace loss_engine_test {
namespace {

TEST(LossRunPositions, RequestToPositions) {
  struct Case {
    int nmove, stored, count;
  };
  const Case cases[] = {{900, 799, 799}, {801, 799, 799}, {800, 800, 800},
                        {0, 0, 1},       {-5, 5, 5},      {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nmove);
    const LossPositions p = loss_run_positions(c.nmove);
    EXPECT_EQ(p.num_move_pos, c.stored);
    EXPECT_EQ(p.count, c.count);
  }
}

TEST(OpGroups, ThreeConsecutivePointsEach) {
  const std::vector<OpGroup> g = op_groups(7);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(std::tie(g[0].first, g[0].size), std::make_tuple(1, 3));
  EXPECT_EQ(std::tie(g[1].first, g[1].size), std::make_tuple(4, 3));
  EXPECT_EQ(std::tie(g[2].first, g[2].size), std::make_tuple(7, 1));
  EXPECT_TRUE(op_groups(0).empty());
  const std::vector<OpGroup> cut = op_groups(150);  // cut to 100 points
  ASSERT_EQ(cut.size(), 34u);
  EXPECT_EQ(std::tie(cut.back().first, cut.back().size), std::make_tuple(100, 1));
}

TEST(LossStepIrms, ByShape) {
  const float pi = 3.14159265f;
  // Three balanced phase currents of amplitude 1 at an arbitrary angle.
  const float t = 0.4f;
  const std::vector<float> three = {std::cos(t), std::cos(t - 2 * pi / 3),
                                    std::cos(t + 2 * pi / 3)};
  struct Case {
    const char* what;
    int shape;
    std::vector<float> cur;
    float amp, factor, npar, want;
  };
  const Case cases[] = {
      {"block shape: 10 A, factor 2, 2 parallel", 1, {0.3f}, 10.0f, 2.0f, 2.0f, 32.6596f},
      {"sine, three phases: the space vector", 2, three, 99.0f, 10.0f, 1.0f, 7.07107f},
      {"sine, one source: the amplitude", 2, {0.3f}, 10.0f, 1.0f, 1.0f, 7.07107f},
      {"table shape: the present current", 9, {0.3f}, 10.0f, 2.0f, 3.0f, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(loss_step_irms(c.shape, c.cur, c.amp, c.factor, c.npar), c.want, 1e-3f);
  }
  // Shapes 5 to 7: the amplitude times the RMS of the normalised shape.
  EXPECT_FLOAT_EQ(loss_step_irms(5, std::vector<float>{0.3f}, 10.0f, 1.0f, 1.0f,
                                 [] { return 0.5f; }),
                  5.0f);
}

TEST(LossConductor, LossAndResistance) {
  EXPECT_FLOAT_EQ(op_conductor_loss(0.1f, 3.0f, 100.0f), 1500.0f);
  // 300 W of the sector, length factor 2, three sources at 10 A RMS: 2 Ohm at 20 deg C; at
  // 120 deg C the resistance is referred back to 20 by 1.387.
  EXPECT_FLOAT_EQ(phase_resistance_from_loss(300.0f, 2.0f, 3, 10.0f, false, 20.0f), 2.0f);
  EXPECT_NEAR(phase_resistance_from_loss(300.0f, 2.0f, 3, 10.0f, false, 120.0f), 2.0f / 1.387f,
              1e-5f);
  EXPECT_FLOAT_EQ(phase_resistance_from_loss(300.0f, 2.0f, 3, 10.0f, true, 20.0f), 6.0f);
  EXPECT_FLOAT_EQ(phase_resistance_from_loss(300.0f, 2.0f, 3, 0.0f, false, 20.0f), 0.0f);
}

TEST(LossTorqueSkew, StepsContinuousAndNone) {
  // Rotation, 2 pole pairs, 90 degrees of skew: x = pi / 2.
  EXPECT_NEAR(loss_torque_skew_factor(0, 90.0f, 0.0f, 2, false), 2.0f / 3.14159265f, 1e-6f);
  // Linear, skew of half the period.
  EXPECT_NEAR(loss_torque_skew_factor(0, 5.0f, 10.0f, 1, true), 2.0f / 3.14159265f, 1e-6f);
  EXPECT_FLOAT_EQ(loss_torque_skew_factor(0, 0.0f, 10.0f, 2, false), 1.0f);
  EXPECT_FLOAT_EQ(loss_torque_skew_factor(0, 5.0f, 0.0f, 1, true), 1.0f);
  EXPECT_FLOAT_EQ(loss_mean_torque({}), 0.0f);
}

TEST(LossDiagramTitles, ByMotionLengthAndEvaluation) {
  struct Case {
    const char* what;
    LossDiagramCase c;
    const char *x, *value, *cogging, *legend;
  };
  const Case cases[] = {
      {"rotation per mm", {false, false, 1.0f, 1, kCoordPolar}, "position [Dgr]",
       " Torque [Nm/mm]", " Cogging Torque [Nm/mm]", "without skew"},
      {"rotation, whole machine", {false, false, 100.0f, 1, kCoordPolar}, "position [Dgr]",
       " Torque [Nm]", " Cogging Torque [Nm]", "without skew"},
      {"linear per mm", {true, false, 1.0f, 1, kCoordCartesian}, "position [mm]",
       " Force [N/mm]", " Cogging Force [N/mm]", "without skew"},
      {"linear, r-z model", {true, true, 1.0f, 1, kCoordRz}, "position [mm]", " Force Fz [N]",
       " Cogging Force [N]", ""},
      {"flux per mm, linear", {true, false, 1.0f, 0, kCoordCartesian}, "position [mm]",
       " Flux 1 [Vs/mm]", " Cogging Force [N/mm]", "without skew"},
      {"flux of a rotation", {false, false, 1.0f, 0, kCoordPolar}, "position [Dgr]",
       " Flux 1 [Vs]", " Cogging Torque [Nm/mm]", "without skew"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LossDiagramTitles t = loss_diagram_titles(c.c);
    for (const std::string* s : {&t.x_title, &t.value, &t.cogging, &t.legend, &t.currents})
      EXPECT_EQ(s->size(), 40u);
    EXPECT_EQ(t.x_title.substr(0, std::string(c.x).size()), c.x);
    EXPECT_EQ(t.value.substr(0, std::string(c.value).size()), c.value);
    EXPECT_EQ(t.value[std::string(c.value).size()], ' ');
    EXPECT_EQ(t.cogging.substr(0, std::string(c.cogging).size()), c.cogging);
    EXPECT_EQ(t.legend.substr(0, std::string(c.legend).size()), c.legend);
    EXPECT_EQ(t.legend.find_first_not_of(' ') == std::string::npos, *c.legend == '\0');
    EXPECT_EQ(t.currents.substr(0, 20), "Winding Currents [A]");
  }
}

// The fake move adds a node to the model.
void add_node() {
  int key = 0;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, 0, 0, 0, 5.0f, 5.0f, 0.0f, 0.0f);
}

// A run on a one-region model with faked position services: four positions over 30 degrees.
TEST(LossRunCurve, TheTorqueDiagramTakesItsOwnFrame) {
  std::vector<std::string> calls;
  std::unique_ptr<grf::GdDevice> kept =
      grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  const float x[] = {0.0f, 10.0f, 20.0f}, y[] = {1.0f, 3.0f, 2.0f};
  draw_run_curve(x, y, 3, " Torque [Nm]", "position [Dgr]", "without skewing");
  const model::FrameBox b = model::plot_frame_box();
  EXPECT_EQ(b.left, -0.45f);
  EXPECT_EQ(b.right, 0.8f);
  EXPECT_EQ(b.bottom, -0.6f);
  EXPECT_EQ(b.top, 0.65f);
  grf::view().graphics_on = 0;
  grf::gd_install(std::move(kept));
}

class LossEngineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    add_region(RegionSpec{}, uniform_field(0.0f, 0.0f));
    control().coord_system = kCoordCartesian;
    MachineParam& m = *state().base.machine;
    m.num_pol_pair = 1;
    m.npols_gen = 2;
    m.arm_length = 2.0f;  // length factor 2
    m.num_par_wdgs = 1.0f;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = 0;
    mc.nmove = 4;
    mc.range_phi = 30.0f;
    mc.phi_start = 0.0f;
    state().calc.solver->maxit = 1;
    OpTables& op = multiloss_state().op;
    op.op_count = 7;
    for (int i = 0; i < 7; ++i) {
      op.op_speed[i] = 1000.0f;
      op.op_current[i] = 100.0f;
      op.op_beta[i] = 0.0f;
    }
    nodes0 = model::get_numnd();
    sv.move = [this](double, double, double a, int&) {
      // Every position starts from the model at the call.
      EXPECT_EQ(model::get_numnd(), nodes0);
      add_node();
      angles.push_back(a);
      return 0;
    };
    sv.solve = [] { return 0; };
    sv.force = [this](float) {
      LossForce f;
      f.torque = static_cast<double>(angles.size());  // the running count of the moves
      return f;
    };
    sv.after_solve = [this](int g, int n, int k) { solves.emplace_back(g, n, k); };
    sv.group_losses = [this](int i, int k, float) { evaluated.emplace_back(i, k); };
    args.resistance = 0.1f;
    args.phases = 3.0f;
  }
  LossEngineArgs args;
  LossEngineServices sv;
  int nodes0 = 0;
  std::vector<double> angles;
  std::vector<std::tuple<int, int, int>> solves;
  std::vector<std::pair<int, int>> evaluated;
};

TEST_F(LossEngineRun, GroupsOfThreeEachOnePassWithTheModelRestored) {
  int restores = 0;
  std::unique_ptr<model::ModelDb> copy = model::db().clone();
  sv.restore_model = [&] {
    ++restores;
    model::db().assign(*copy);
  };
  sv.save_model = [] {};
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, 0);
  // Groups 1-3, 4-6 and 7, each over the four positions 0, 10, 20, 30 degrees.
  ASSERT_EQ(angles.size(), 12u);
  for (int p = 0; p < 4; ++p) EXPECT_NEAR(angles[p], p * 10.0 * 3.14159265 / 180.0, 1e-6);
  EXPECT_EQ(solves.size(), 4u * 3 + 4u * 3 + 4u * 1);
  EXPECT_EQ(solves.front(), std::make_tuple(1, 1, 1));
  EXPECT_EQ(solves[12], std::make_tuple(4, 1, 1));
  EXPECT_EQ(solves.back(), std::make_tuple(7, 4, 1));
  EXPECT_EQ(restores, 3 * (1 + 4));  // at every group and every position
  const std::vector<std::pair<int, int>> want = {{1, 1}, {2, 2}, {3, 3}, {4, 1},
                                                 {5, 2}, {6, 3}, {7, 1}};
  EXPECT_EQ(evaluated, want);
  EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 4);
  // The mean over the four positions solved (moves 1-4, 5-8, 9-12 of the run), times the
  // length factor 2.
  const OpTables& op = multiloss_state().op;
  for (int i : {0, 1, 2}) EXPECT_NEAR(op.op_torque[i], 2.0f * 2.5f, 1e-4f);
  EXPECT_NEAR(op.op_torque[3], 2.0f * 6.5f, 1e-4f);
  EXPECT_NEAR(op.op_torque[6], 2.0f * 10.5f, 1e-4f);
  // The conductor loss with the given phase resistance.
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(op.op_cu_loss[i], 1500.0f);
}

TEST_F(LossEngineRun, KeptModelCopyPutBackAtEveryPosition) {
  // The engine's own copy of the model: the move check in the fixture fails without it.
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, 0);
  EXPECT_EQ(angles.size(), 12u);
}

TEST_F(LossEngineRun, SinglePositionRequests) {
  for (int nmove : {0, 1}) {
    SCOPED_TRACE(nmove);
    angles.clear();
    nodes0 = model::get_numnd();  // the run leaves the model at its last position
    state().calc.multi_ctrl->nmove = nmove;
    multiloss_state().op.op_count = 1;
    calc_field_multi_loss(args, sv);
    EXPECT_EQ(args.status, 0);
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0], 0.0);
  }
}

// A run of a single position has no flux density over time to take the rotating field from:
// the iron losses of its points take the form factor of a rotating field, 1.8, for both loss
// sets, as every run over positions with losses does; a run over positions takes the loss
// data's own. Either way the loss data keep their factors after the run. The iron square of
// 20 mm at 1.5 T, at the frequency of the point (1000 1/min, one pole pair: 16.67 Hz), with
// ch 4 and cw 2 W/kg at 50 Hz and 1.5 T and 7.6 g/cm3, loses (4 r + 2 r^2) 7600 kf 4e-4 W per
// metre at r = 1/3: 0.004729 kf W/mm (0.008512 W/mm at 1.8, 0.006148 at 1.3).
TEST_F(LossEngineRun, TheIronLossesOfASinglePositionTakeTheFormFactorOfARotatingField) {
  RegionSpec spec;
  spec.x0 = 3.0f;
  spec.size = 0.02f;
  spec.nu = 0.001f;
  const Region iron = add_region(spec, uniform_field(1.5f, 0.0f));
  const std::vector<std::int32_t> elements(iron.elements.begin(), iron.elements.end());
  calc::test::set_test_iron_loss_data();
  auto& form = state().model.mc_key_curves->mck_fillf;
  std::vector<float> iron_losses;
  sv.group_losses = [&](int, int, float) {
    iron_losses.push_back(fe_losses_el(elements, 1, 1, 1, 1).p_fe);
  };
  struct Case {
    int nmove;
    float form_factor;  // of the run's iron losses
  };
  const Case cases[] = {{0, 1.8f}, {1, 1.8f}, {4, 1.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nmove);
    form[1] = 1.3f;
    form[2] = 1.2f;
    iron_losses.clear();
    nodes0 = model::get_numnd();
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = c.nmove;
    mc.nsteps = 1;
    mc.pos_loss_switch = 0;  // the points' iron losses from the field at hand
    multiloss_state().op.op_count = 1;
    calc_field_multi_loss(args, sv);
    ASSERT_EQ(args.status, 0);
    ASSERT_EQ(iron_losses.size(), 1u);
    const float r = 1.0f / 3.0f;
    const float want = (4.0f * r + 2.0f * r * r) * 7600.0f * c.form_factor * 4e-4f * 0.001f;
    EXPECT_NEAR(iron_losses[0], want, 5e-4f * want);
    EXPECT_FLOAT_EQ(form[1], 1.3f);
    EXPECT_FLOAT_EQ(form[2], 1.2f);
  }
}

TEST_F(LossEngineRun, NegativeRequestLikeItsMagnitude) {
  multiloss_state().op.op_count = 1;
  state().calc.multi_ctrl->nmove = -4;
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, 0);
  ASSERT_EQ(angles.size(), 4u);
  EXPECT_NEAR(angles[3], 30.0 * 3.14159265 / 180.0, 1e-6);
}

TEST_F(LossEngineRun, EarlyEndsReportTheirStatus) {
  // No field sources: the run says so and keeps the groups already evaluated.
  int calls = 0;
  sv.solve = [&] { return ++calls > 12 ? kLossStatusNoSources : 0; };
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, kLossStatusNoSources);
  EXPECT_NE(args.message.find("no field sources"), std::string::npos);
  EXPECT_EQ(evaluated.size(), 3u);

  // A failed solve, a move status that ends the run, a force path out of the air.
  std::vector<std::string> lines;
  sv.protocol = [&](std::string_view l) { lines.emplace_back(l); };
  sv.solve = [] { return 303; };
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, 303);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "error in CALC_VP_NEW");

  sv.solve = [] { return 0; };
  sv.move = [](double, double, double, int&) { return 31; };
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, 31);

  sv.move = [](double, double, double, int&) { return 0; };
  sv.force = [](float) {
    LossForce f;
    f.status = 1;
    return f;
  };
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, 1);
}

// The status line of every solved point names the machine's value: a turning machine's torque
// (a polar model, also when the run leaves it standing and shifts only its currents in time),
// a linear machine's force along its travel (30 mm in x here: Fx 5 N/m times the length
// factor 2; an r-z ring's whole 5 N). Before, the turning machine whose currents were shifted
// read "Force [N]" over its torque, and the linear machine "Force [N]" over the torque about
// the origin. The position of the last point is the end of the 30 (degrees or mm) of the
// range, and the diagrams drawn speak as the status line: the turning machine whose currents
// were shifted read 1.7 degrees in its status line, and its torque diagram "position [mm]" and
// " Force [N]". An r-z model's flux is whole: "[Vs]", not "[N]".
TEST_F(LossEngineRun, TheStatusLineNamesTheTorqueOfATurningMachineAndTheForceOfALinearOne) {
  struct Case {
    const char* what;
    int coord, move_action;
    const char* label;
    const char* unit;
    bool torque;  // the value is the point's torque, else the force along the travel
    const char* pos_unit;
    const char* x_title;
    const char* value_title;
  };
  const Case cases[] = {
      {"turning", kCoordPolar, kMoveRotation, "Torque", "[Nm]  ", true, "[Dgr] ",
       "position [Dgr]", "Torque [Nm]"},
      {"turning, currents shifted in time", kCoordPolar, kMoveTime, "Torque", "[Nm]  ", true,
       "[Dgr] ", "position [Dgr]", "Torque [Nm]"},
      {"linear", kCoordCartesian, kMoveLinear, "Force ", "[N]   ", false, " [mm] ",
       "position [mm]", "Force [N]"},
      {"linear, currents shifted in time", kCoordCartesian, kMoveTime, "Force ", "[N]   ", false,
       " [mm] ", "position [mm]", "Force [N]"},
      {"r-z model along its axis", kCoordRz, kMoveLinear, "Force ", "[N]   ", false, " [mm] ",
       "position [mm]", "Force Fz [N]"},
      {"r-z model, currents shifted in time", kCoordRz, kMoveTime, "Force ", "[N]   ", false,
       " [mm] ", "position [mm]", "Force Fz [N]"},
  };
  sv.force = [](float) {
    LossForce f;
    f.torque = 3.0;
    f.fx = 5.0;
    f.fy = 7.0;
    return f;
  };
  std::vector<std::string> lines;
  sv.protocol = [&](std::string_view l) { lines.emplace_back(l); };
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  const auto drawn = [&](std::string_view text) {
    for (const grf::test::LoggedText& t : grf::test::logged_texts(calls))
      if (t.text.find(text) != std::string::npos) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control().coord_system = c.coord;
    state().calc.multi_ctrl->move_action = c.move_action;
    multiloss_state().op.op_count = 1;
    lines.clear();
    calls.clear();
    nodes0 = model::get_numnd();
    calc_field_multi_loss(args, sv);
    ASSERT_EQ(args.status, 0) << args.message;
    // An r-z ring's force is whole: no length factor.
    const float length = c.coord == kCoordRz ? 1.0f : 2.0f;
    const float want =
        c.torque ? static_cast<float>(3.0 * multiloss_state().length_factor) : length * 5.0f;
    std::vector<std::string> status;
    for (const std::string& l : lines)
      if (l.find("beta:") != std::string::npos) status.push_back(l);
    ASSERT_FALSE(status.empty());
    for (const std::string& l : status) {
      ASSERT_EQ(l.size(), 80u) << l;
      EXPECT_EQ(l.substr(48, 6), c.pos_unit) << l;
      EXPECT_EQ(l.substr(55, 6), c.label) << l;
      EXPECT_EQ(l.substr(74, 6), c.unit) << l;
      EXPECT_NEAR(std::stof(l.substr(61, 12)), want, 0.01f * want) << l;
    }
    EXPECT_NEAR(std::stof(status.back().substr(42, 6)), 30.0f, 0.05f) << status.back();
    EXPECT_TRUE(drawn(c.x_title));
    EXPECT_TRUE(drawn(c.value_title)) << c.value_title;
  }
  grf::view().graphics_on = 0;
}

TEST_F(LossEngineRun, RefusedRuns) {
  // Nonlinear without loaded magnetisation curves.
  state().calc.solver->maxit = 5;
  control().nonlin_flag = 1;
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, kLossNoMesh);
  EXPECT_NE(args.message.find("attach magnetic curves"), std::string::npos);
  EXPECT_TRUE(angles.empty());
}

TEST_F(LossEngineRun, ModelWithoutSourcesEndsTheRun) {
  // The field solution itself finds that the model has neither currents nor magnets.
  sv.solve = nullptr;
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, kLossStatusNoSources);
  EXPECT_TRUE(evaluated.empty());
}

TEST(LossStatusLine, ColumnsOfTheScreenAndProtocolForms) {
  LossStatusFields f;
  f.current = 32.66f;
  f.speed = 1500.0f;
  f.beta = 45.0f;
  f.position = 10.0f;
  f.value = 12.5f;
  const LossStatusLine s = loss_status_line(f);
  ASSERT_EQ(s.screen.size(), 80u);
  ASSERT_EQ(s.protocol.size(), 80u);
  // Columns 1-based as on the screen: (first, text).
  const std::vector<std::pair<std::size_t, std::string>> screen = {
      {1, "    32.7 A  1500.01/min beta:  45.0 posit:  10.0[Dgr]  Torque"}, {74, " [Nm]  "}};
  for (const auto& [col, text] : screen) EXPECT_EQ(s.screen.substr(col - 1, text.size()), text);
  EXPECT_EQ(s.protocol.substr(0, 61),
            "    32.7[A]  1500.01/minbeta:  45.0[Degr]   10.0[Dgr]  Torque");
  EXPECT_EQ(s.screen.substr(61, 12), s.protocol.substr(61, 12));
  EXPECT_NE(s.screen.substr(61, 12).find("12."), std::string::npos);

  // The label and the units by the kind of the run (columns 43-80).
  struct Case {
    const char* what;
    bool linear, rz, per_mm, tesla;
    int force_eval;
    const char* pos_unit;
    const char* label;
    const char* unit;
  };
  const Case cases[] = {
      {"rotation per mm", false, false, true, false, 1, "[Dgr] ", "Torque", "[Nm/mm"},
      {"linear", true, false, false, false, 1, " [mm] ", "Force ", "[N]   "},
      {"linear per mm", true, false, true, false, 1, " [mm] ", "Force ", "[N/mm]"},
      {"flux shown", false, false, false, false, 0, "[Dgr] ", "Flux  ", "[Vs]  "},
      {"r-z model", true, true, true, false, 1, " [mm] ", "Force ", "[N]   "},
      {"r-z model, flux shown", true, true, true, false, 0, " [mm] ", "Flux  ", "[Vs]  "},
      {"r-z model, flux shown, long iron", true, true, false, false, 0, " [mm] ", "Flux  ",
       "[Vs]  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LossStatusFields g = f;
    g.linear = c.linear;
    g.axisymmetric = c.rz;
    g.per_mm = c.per_mm;
    g.force_eval = c.force_eval;
    const LossStatusLine t = loss_status_line(g);
    EXPECT_EQ(t.screen.substr(48, 6), c.pos_unit);
    EXPECT_EQ(t.screen.substr(55, 6), c.label);
    EXPECT_EQ(t.screen.substr(74, 6), c.unit);
  }
  f.tesla = true;
  EXPECT_EQ(loss_status_line(f).protocol.substr(8, 3), "[T]");
}

TEST(LossFinalCurve, ACurveAboutZeroIsTakenAboutItsMean) {
  const LossFinalCurve one_sign = loss_final_curve(std::vector<float>{1.0f, 2.0f, 3.0f});
  EXPECT_EQ(one_sign.values, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_FLOAT_EQ(one_sign.maximum, 3.0f);
  const LossFinalCurve cogging = loss_final_curve(std::vector<float>{-1.0f, 3.0f, 1.0f});
  EXPECT_EQ(cogging.values, (std::vector<float>{-2.0f, 2.0f, 0.0f}));
  EXPECT_FLOAT_EQ(cogging.maximum, 2.0f);
  EXPECT_FLOAT_EQ(loss_final_curve({}).maximum, 0.0f);
}

TEST_F(LossEngineRun, OwnMoveNeedsAMovePath) {
  // Without a move path of its own the engine cannot move anything; a second force path alone
  // is kept in its copy.
  sv.move = nullptr;
  const std::vector<float> xs = {0.01f, 0.02f}, ys = {0.0f, 0.0f};
  ASSERT_EQ(set_path_slot(kSlotForcePath2, xs, ys), 0);
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, kLossNoMesh);
  EXPECT_EQ(args.message, "No force or move path defined");
  EXPECT_EQ(path_slot(kSlotForce2Copy).count, 2);
  EXPECT_TRUE(angles.empty());
}

TEST_F(LossEngineRun, MagnetTemperatureFactorsAndMaxcop) {
  state().model.magnet->temcoefbr = -0.1f;
  state().model.magnet->temcoefhc = -0.5f;
  control().ctrl_word_block.set_real(kWordMagnTemp, 120.0f);
  state().calc.fe_contr->error_perm = 0.0f;  // below 1e-6 %: the engine's 2e-5
  calc_field_multi_loss(args, sv);
  EXPECT_FLOAT_EQ(args.magnet_factor_1, 0.9f);
  EXPECT_FLOAT_EQ(args.magnet_factor_2, 0.5f);
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 2e-5f);
  state().calc.fe_contr->error_perm = 0.5f;
  nodes0 = model::get_numnd();  // the run leaves the model at its last position
  calc_field_multi_loss(args, sv);
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 0.005f);
}

TEST_F(LossEngineRun, EverySolutionRelaxesByPointThreeWhateverAnEarlierRunLeft) {
  state().calc.solver->relax_fact = 0.7f;  // as another calculation left it
  std::vector<float> seen;
  sv.solve = [&] {
    seen.push_back(state().calc.solver->relax_fact);
    return 0;
  };
  calc_field_multi_loss(args, sv);
  EXPECT_EQ(args.status, 0);
  ASSERT_EQ(seen.size(), 4u * 7);
  for (float r : seen) EXPECT_FLOAT_EQ(r, 0.3f);
}

TEST(LossEngine, NoSuperelementsRefused) {
  LossEngineArgs args;
  calc_field_multi_loss(args);
  EXPECT_EQ(args.status, kLossNoMesh);
  EXPECT_NE(args.message.find("no superelements"), std::string::npos);
}

}  // namespace
}  // namespace loss_engine_test
}  // namespace quelm::calc::test
