// The force path of the Psid-Psiq identification of the motor menu, replayed from input logs on
// two square windings, the field solutions replaced by stand-ins that record what they were
// given: two circles picked inner first, a polyline too short for a path, a circle picked at
// the centre, the road after the no-load run by its status, a reluctance rotor (no no-load
// run), and a linear machine through to the tables with the no-load curves it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ident_dialog_fixture.h"
#include "../../calc/losses/loss_fixture.h"
#include "../stagemenus/stage_menu_log.h"
#include "recorded_screen.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dqgrid/calc_psid_psiq_grid.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/runs/position_eval_tables.h"
#include "calc/multirun/multi_run.h"
#include "grf/view_hooks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"
#include "ui/identdialog/psid_psiq_ident.h"

namespace quelm::ui {
namespace psid_psiq_force_path_test {
namespace {

using Dialogs = test::DialogAnswers;

constexpr int kNo = 1, kYes = 2;

// What the stand-ins saw.
struct Seen {
  int noload_runs = 0, grid_runs = 0, path_points = 0, second_points = 0;
  float path_r = 0.0f, second_r = 0.0f;
  int reluctance = -1;
  float omega = 0.0f, range = 0.0f;
  float run_speed = 0.0f;  // the speed the no-load run takes its voltages from
  int linear_flag = -1;    // the machine kind the grid run takes
};

class PsidPsiqForcePath : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    hooks.poc_file = test::two_winding_motor(dir);
    hooks.noload_run = [this](calc::MultiRunArgs& args) {
      ++seen.noload_runs;
      args.status = noload_status;
    };
    hooks.grid_run = [this](calc::PsidPsiqGridArgs& args) {
      const calc::PathSlot& one = calc::path_slot(calc::kSlotForcePath1);
      const calc::PathSlot& two = calc::path_slot(calc::kSlotForcePath2);
      ++seen.grid_runs;
      seen.reluctance = args.rotor_reluctance;
      seen.omega = state().calc.multi_ctrl->omega;
      seen.range = state().calc.multi_ctrl->range_phi;
      seen.linear_flag = state().calc.multi_ctrl->linear_flag;
      seen.path_points = one.count;
      seen.second_points = two.count;
      if (one.count > 0) seen.path_r = std::hypot(one.x[0], one.y[0]);
      if (two.count > 0) seen.second_r = std::hypot(two.x[0], two.y[0]);
    };
  }
  void TearDown() override { grf::install_view_hooks(nullptr); }

  // The operating data of a rotating machine: -20..0 A by 10, 0..20 A by 10, no skew, the
  // torque radius in mm (0: the circle is picked).
  static test::StageLog rotating(double radius_mm) {
    test::StageLog log("MFPM_ROT");
    const double v[15] = {0, -20, 20, 0, 10, 10, 0, 0, 20, 1, radius_mm, 100, 2, 4, 0};
    for (int k = 1; k <= 15; ++k) log.real("VAL_" + std::to_string(k), v[k - 1]);
    log.real("GENNUT", 1500);
    return log;
  }
  void run_dialog(const test::StageLog& log) {
    log.play(dir, "psid.MLO");
    app::install_app_view_hooks();  // the picks come from the log
    fem_psid_psiq_ident_with(hooks);
  }
  // The text of the dialogue's result file.
  std::string result_file() const {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension() == ".BCH") return quelm::test::read_file(e.path().string());
    return {};
  }
  // A magnet ring piece: the machine is not a reluctance machine.
  static void add_magnet() {
    calc::test::RegionSpec magnet;
    magnet.x0 = 0.02f;
    magnet.size = 0.005f;
    magnet.mx = 1.0f;
    calc::test::add_region(magnet, calc::test::uniform_field(0.0f, 0.0f));
  }
  // The linear machine of 2 m/s over a period of 20 mm with a magnet and the current shape
  // `shape` of its file, the force path a three-point polyline; the no-load run gives flux
  // linkages of amplitude kPsi, the second winding 120 degrees behind, over one period ending
  // at the period.
  static constexpr double kPsi = 0.2, kPeriod = 0.020;
  bool run_linear(const std::string& shape) {
    add_magnet();
    control().coord_system = 0;
    state().base.machine->speed = 2.0f;
    quelm::test::write_file(dir.file("motor.poc"), "2\n1\n2\n0\n120\n20\n" + shape + "\n");
    hooks.noload_run = [this](calc::MultiRunArgs& args) {
      ++seen.noload_runs;
      seen.run_speed = state().calc.multi_ctrl->calc_speed;
      const int n = state().calc.multi_ctrl->num_move_pos;
      calc::PosResultTables& r = state().calc.multi_pos->results;
      r.eval.latest_flux.assign(2 * calc::kMaxPositions, 0.0f);
      for (int k = 1; k <= n; ++k) {
        const double x = kPeriod * (k - 1) / (n - 1);
        r.pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(x);
        r.pos_torque.ref(k, 1, 1, 1) = 0.5f;
        for (int c = 1; c <= 2; ++c) {
          const double v = kPsi * std::sin(2.0 * 3.14159265358979 * x / kPeriod -
                                           (c - 1) * 2.0943951);
          r.eval.latest_flux[calc::PositionEvalTables::column_cell(c, k)] = static_cast<float>(v);
          r.flux_grid.ref(k, c, 1, 1) = static_cast<float>(v);
        }
      }
      args.status = 0;
    };
    dialogs->answers = {kYes, kNo};
    test::StageLog log("MFPM_LIN");
    const double v[15] = {0, -20, 20, 0, 10, 10, 0, 0, 20, 1, 110, 100, 1, 2, 20};
    for (int k = 1; k <= 12; ++k) log.real("VAL_" + std::to_string(k), v[k - 1]);
    log.real("VAL_15", 20.0).real("GENNUT", 2.0);
    log.pick(0.0, 0.2).pick(0.02, 0.2).pick(0.04, 0.2).stop();
    run_dialog(log);
    return log.all_read();
  }

  bool said(const std::string& text) const {
    for (const std::string& m : dialogs->messages)
      if (m == text) return true;
    return false;
  }

  Dialogs* dialogs = nullptr;
  quelm::test::ScratchDir dir;
  PsidPsiqHooks hooks;
  Seen seen;
  int noload_status = 0;
};

// The inner circle picked first, the outer one in the second air gap: the outer one becomes
// the force path.
TEST_F(PsidPsiqForcePath, TwoCirclesPickedInnerFirstAreExchanged) {
  dialogs->answers = {kYes, kNo, kYes};  // continue, no more changes, a second air gap
  test::StageLog log = rotating(0.0);
  log.integer("POLTCI", 7).integer("CIRINP", 8);  // circle, by pointer
  log.pick(0.030, 0.0).pick(0.050, 0.0);
  run_dialog(log);
  EXPECT_TRUE(log.all_read());
  ASSERT_EQ(seen.grid_runs, 1);
  EXPECT_NE(std::find(dialogs->questions.begin(), dialogs->questions.end(),
                      " Define F-path in second air gap ( No/Yes )"),
            dialogs->questions.end());
  EXPECT_GT(seen.path_points, 2);
  EXPECT_GT(seen.second_points, 2);
  EXPECT_NEAR(seen.path_r, 0.050, 1e-3);
  EXPECT_NEAR(seen.second_r, 0.030, 1e-3);
}

// The torque circle is picked on the model, not on the current preview.
TEST_F(PsidPsiqForcePath, TheModelIsDrawnAgainBeforeTheCircleIsPicked) {
  test::RecordedScreen screen;
  dialogs->answers = {kYes, kNo, kNo};  // continue, no more changes, no second air gap
  test::StageLog log = rotating(0.0);
  log.integer("POLTCI", 7).integer("CIRINP", 8);
  log.pick(0.050, 0.0);
  run_dialog(log);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(seen.grid_runs, 1);
  EXPECT_TRUE(screen.model_drawn_between("Coil currents", "Put pointer in airgap"));
}

// A linear machine whose polyline has two points: no path, the dialogue ends before the
// no-load run without a message of its own.
TEST_F(PsidPsiqForcePath, ATwoPointPolylineEndsTheDialogue) {
  control().coord_system = 0;
  state().base.machine->speed = 2.0f;
  quelm::test::write_file(dir.file("motor.poc"), "2\n1\n2\n0\n120\n20\nsin\n");
  dialogs->answers = {kYes, kNo};
  test::StageLog log("MFPM_LIN");
  const double v[15] = {0, -20, 20, 0, 10, 10, 0, 0, 20, 1, 110, 100, 1, 2, 20};
  for (int k = 1; k <= 12; ++k) log.real("VAL_" + std::to_string(k), v[k - 1]);
  log.real("VAL_15", 20.0).real("GENNUT", 2.0);
  log.pick(0.0, 0.2).pick(0.02, 0.2).stop();
  run_dialog(log);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(calc::path_slot(calc::kSlotForcePath1).count, 2);
  EXPECT_EQ(seen.noload_runs, 0);
  EXPECT_EQ(seen.grid_runs, 0);
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
}

// A circle picked at the centre has no radius: the dialogue refuses before the no-load run.
TEST_F(PsidPsiqForcePath, ACircleWithoutRadiusIsRefused) {
  dialogs->answers = {kYes, kNo, kNo};
  test::StageLog log = rotating(0.0);
  log.integer("POLTCI", 7).integer("CIRINP", 8);
  log.pick(0.0, 0.0);
  run_dialog(log);
  EXPECT_TRUE(said(" Error in PM-Syn-motor, Force radius zero"));
  EXPECT_EQ(seen.noload_runs, 0);
  EXPECT_EQ(seen.grid_runs, 0);
  EXPECT_EQ(state().base.machine->fc_radius, 0.0f);
}

// The status of the no-load run: 0 and the engine's condition 119 go on to the grid run,
// others end the dialogue with the error and the run's text.
TEST_F(PsidPsiqForcePath, TheNoLoadStatusDecidesTheRoad) {
  struct Case {
    int status;
    bool grid_run;
    const char* text;
  };
  const Case cases[] = {
      {0, true, nullptr},
      {119, true, nullptr},
      {11, false, " Problem with move path definition, co_system wrong"},
  };
  add_magnet();
  for (const Case& c : cases) {
    seen = Seen{};
    dialogs->messages.clear();
    dialogs->answers = {kYes, kNo, kNo};
    noload_status = c.status;
    calc::path_slot(calc::kSlotForcePath1).count = 0;
    calc::path_slot(calc::kSlotForcePath2).count = 0;
    test::StageLog log = rotating(28.0);  // the circle of the mask's radius
    run_dialog(log);
    EXPECT_EQ(seen.noload_runs, 1) << c.status;
    EXPECT_EQ(seen.grid_runs, c.grid_run ? 1 : 0) << c.status;
    EXPECT_EQ(said(" Error in PM-Syn-motor calc. "), !c.grid_run) << c.status;
    if (c.text != nullptr) {
      EXPECT_TRUE(said(c.text)) << c.status;
    }
    if (c.grid_run) {
      EXPECT_NEAR(seen.path_r, 0.028, 1e-4) << c.status;
    }
  }
}

// A circle of 50 mm kept from an earlier run: the radius entered in the mask, 28 mm, is the
// torque circle of this run, not the kept one.
TEST_F(PsidPsiqForcePath, TheMaskRadiusReplacesACircleKeptFromAnEarlierRun) {
  add_magnet();
  std::vector<float> xs, ys;
  for (int k = 0; k < 90; ++k) {
    const double a = 2.0 * 3.14159265358979 * k / 89;
    xs.push_back(static_cast<float>(0.05 * std::cos(a)));
    ys.push_back(static_cast<float>(0.05 * std::sin(a)));
  }
  ASSERT_EQ(calc::set_path_slot(calc::kSlotForcePath1, xs, ys), 0);
  state().base.machine->fc_radius = 0.05f;
  state().calc.multi_ctrl->fc_radius_old = 0.05f;
  state().calc.multi_ctrl->path_new = 0;
  dialogs->answers = {kYes, kNo, kNo};
  run_dialog(rotating(28.0));
  ASSERT_EQ(seen.grid_runs, 1);
  EXPECT_NEAR(seen.path_r, 0.028, 1e-4);
  EXPECT_NEAR(state().base.machine->fc_radius, 0.028, 1e-6);
}

// The machine kind of the mask reaches the grid run, whatever an earlier calculation left: a
// rotating machine (no linear period in the mask) after a linear machine's run turns.
TEST_F(PsidPsiqForcePath, ARotatingMachineAfterALinearRunTurnsInTheGridRun) {
  add_magnet();
  state().calc.multi_ctrl->linear_flag = 1;  // left by a linear machine's run
  dialogs->answers = {kYes, kNo, kNo};
  run_dialog(rotating(28.0));
  ASSERT_EQ(seen.grid_runs, 1);
  EXPECT_EQ(seen.linear_flag, 0);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

// A rotor without magnets and without a field winding: the current angle is searched instead
// of a no-load run, the magnet flux is 0 and the d axis follows the first winding's angle.
TEST_F(PsidPsiqForcePath, AReluctanceRotorHasNoNoLoadRun) {
  dialogs->answers = {kYes, kNo, kNo};
  test::StageLog log = rotating(28.0);
  run_dialog(log);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(seen.noload_runs, 0);
  ASSERT_EQ(seen.grid_runs, 1);
  EXPECT_EQ(seen.reluctance, 1);
  const calc::IdentGrid& ig = *state().calc.ident_grid;
  EXPECT_EQ(ig.psi_noload, 0.0f);
  double phase = -(3.14159265358979 * state().calc.multi_wdg->phases[0] / 180.0);
  if (phase < 0.0) phase += 2.0 * 3.14159265358979;
  EXPECT_NEAR(ig.phase_noload, phase, 1e-5);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(ig.magnet_flux[static_cast<std::size_t>(j)], 0.0f) << j;
  const std::string bch = result_file();
  EXPECT_NE(bch.find("Optimization of angle I vs Up"), std::string::npos);
  EXPECT_NE(bch.find("Current Angles defined from no-load test :"), std::string::npos);
  EXPECT_NE(bch.find("Function: Ld-Lq-Identifikation aus PSID-Psiq-Identification"),
            std::string::npos);
}

// A linear machine (x-y model, 2 m/s over a period of 20 mm) with a magnet: the three-point
// polyline is the force path, the no-load run gives the magnet flux, its curves are kept in the
// no-load tables (800 values a curve), and whatever an earlier calculation left is gone.
TEST_F(PsidPsiqForcePath, ALinearMachineRunsToTheTables) {
  // What an earlier calculation left.
  calc::CalcResults& res = *state().calc.results;
  res.curve_max_tab[2][3] = 5.0f;
  res.block_a_row1[0] = 9.0f;
  res.characteristic[1][4] = 2.0f;
  calc::PosResultTables& pos = state().calc.multi_pos->results;
  pos.noload[calc::PosResultTables::kNoloadTorque][500] = 7.0f;
  state().calc.ident_grid->ld[5][5] = 3.0f;

  EXPECT_TRUE(run_linear("sin"));
  ASSERT_EQ(seen.noload_runs, 1);
  ASSERT_EQ(seen.grid_runs, 1) << (dialogs->messages.empty() ? "" : dialogs->messages.front());
  EXPECT_EQ(seen.reluctance, 0);
  EXPECT_EQ(seen.path_points, 3);
  EXPECT_NEAR(seen.omega, 628.3185, 1e-2) << "2 m/s over 20 mm";
  EXPECT_FLOAT_EQ(seen.run_speed, 2.0f);
  EXPECT_FLOAT_EQ(seen.range, 20.0f) << "the runs cover the period";
  EXPECT_EQ(state().calc.multi_ctrl->linear_flag, 1);

  const calc::IdentGrid& ig = *state().calc.ident_grid;
  const int n = state().calc.multi_ctrl->num_move_pos;
  ASSERT_EQ(n, 30);
  EXPECT_EQ(calc::ident_currents().noload_orders, 14) << "nint(30 / 2 - 1)";
  EXPECT_NEAR(ig.psi_noload, kPsi / 100.0, 0.01 * kPsi / 100.0) << "Vs/mm";

  // The no-load copies: positions, torque and every winding's curve, 800 values a curve.
  const calc::PosResultTables& r = state().calc.multi_pos->results;
  EXPECT_EQ(state().calc.multi_pos->noload_pos_count, n);
  EXPECT_FLOAT_EQ(r.noload[calc::PosResultTables::kNoloadPositions][static_cast<std::size_t>(n - 1)],
                  static_cast<float>(kPeriod));
  EXPECT_FLOAT_EQ(r.noload[calc::PosResultTables::kNoloadTorque][3], 0.5f);
  for (int k : {1, 8, 30}) {
    const std::size_t second = static_cast<std::size_t>(k - 1) + 800;
    EXPECT_FLOAT_EQ(r.q3[second], r.flux_grid.at(k, 2, 1, 1)) << k;
    EXPECT_NE(r.q3[second], r.q3[static_cast<std::size_t>(k - 1)]) << k;
  }

  // Nothing of the earlier calculation is left, but the characteristic table.
  EXPECT_EQ(r.noload[calc::PosResultTables::kNoloadTorque][500], 0.0f);
  EXPECT_EQ(res.curve_max_tab[2][3], 0.0f);
  EXPECT_EQ(res.block_a_row1[0], 0.0f);
  EXPECT_EQ(res.characteristic[1][4], 2.0f);
  EXPECT_EQ(ig.ld[5][5], 0.0f);
  const std::string bch = result_file();
  EXPECT_NE(bch.find("Function: PSID-Psiq-Identification"), std::string::npos) << bch;
  // The current angles of the no-load test as the reference writes them (gfortran): the
  // flux linkages a sine from 0 and 120 degrees behind give currents at 270 and 30 degrees.
  const std::string angles = quelm::test::read_file(
      quelm::test::fixture("identdialog/dialog_current_angles.txt"));
  const std::size_t at = bch.find("\n[********************************************************\n"
                                  "Current Angles");
  ASSERT_NE(at, std::string::npos);
  const std::size_t line = bch.rfind('\n', at - 1) + 1;  // the (1X) line before it
  EXPECT_EQ(bch.substr(line, angles.size()), angles);
}

}  // namespace
}  // namespace psid_psiq_force_path_test
}  // namespace quelm::ui
