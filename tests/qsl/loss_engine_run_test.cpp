// The loss engine on its own services: the magnet machine of the fixtures turned along its
// move path over one electrical period (180 degrees) for four operating points in two groups.
// Every position of every point must be the field of a single solve of the model turned there
// with the point's currents; the mean torque, the conductor loss from the stator windings and
// the iron losses follow from those fields. And the two force paths of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/machine_param.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/path_trace.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multiloss/loss_engine.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/multirun/force_step.h"
#include "calc/multirun/gap_force_circles.h"
#include "calc/multirun/source_excitation.h"
#include "calc/parallel/position_farm.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "msk/mask_library.h"
#include "conducting_magnets.h"
#include "qsl_fixture.h"
#include "support/test_support.h"
#include "support/worker_count.h"

namespace quelm::qsl::test {
namespace loss_engine_run_test {

// Windings A, C, B of the pole pitch (keys 1, 2, 3), sine currents over two pole pitches.
constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";
constexpr float kMoveRadius = 26.25f;  // mm, the middle of the inner gap ring
constexpr double kPi = 3.141592653589793;

// What the engine solved at one position for one point.
struct Solved {
  double degrees = 0.0, torque = 0.0;
  std::array<float, 3> currents{};
  float cur_factor = 0.0f;
};

class LossEngineRun : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_poles(0, true)"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 180, movesteps = 7, "
                  "speed = 1500}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0, "
                  "airgapdiameter = " + std::to_string(2.0f * kMoveRadius) + "}"),
              "");
    // The multi-position run leaves the sources, their shape and the move path for the engine.
    ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
    // The period of the currents (two pole pitches), which the driver of the loss run sets.
    state().base.machine->move_period = 180.0f;
  }

  // The operating points (speed 1/min, current factor, beta degrees), one winding in parallel.
  void set_points(const std::vector<std::array<float, 3>>& points) {
    calc::OpTables& op = calc::multiloss_state().op;
    op.op_count = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      op.op_speed[i] = points[i][0];
      op.op_current[i] = points[i][1];
      op.op_beta[i] = points[i][2];
    }
    state().base.machine->num_par_wdgs = 1.0f;
  }

  // The loss run on `workers` workers, from the phase angles `phases`.
  calc::LossEngineArgs loss_run(int workers, const decltype(calc::MultiWdgTab::phases)& phases) {
    const quelm::test::WorkerCount count(workers);
    state().calc.multi_wdg->phases = phases;
    calc::LossEngineArgs args;
    args.phases = 3.0f;
    EXPECT_EQ(call([&] { calc::calc_field_multi_loss(args); }), "");
    EXPECT_EQ(args.status, 0) << args.message;
    return args;
  }

  // The torque (machine value) of a single solve of the model turned to `degrees` with the
  // given winding currents, integrated as the engine does on force integration path 1.
  double single_torque(const Solved& s) {
    EXPECT_EQ(run("rotate(" + std::to_string(kMoveRadius) + ", " + std::to_string(s.degrees) +
                  ", 'in', 'abs')"),
              "");
    EXPECT_EQ(call([&] {
                calc::MultiWdgTab& t = *state().calc.multi_wdg;
                for (std::size_t w = 0; w < 3; ++w) t.currents[w] = s.currents[w];
                int n = 3;
                calc::set_wdg_currents(n, t.currents, 1.0f);
              }),
              "");
    EXPECT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})"), "");
    double torque = 0.0;
    EXPECT_EQ(call([&] {
                const calc::PathSlot& p = calc::path_slot(calc::kSlotForcePath1);
                const std::vector<float> x(p.x.begin(), p.x.begin() + p.count);
                const std::vector<float> y(p.y.begin(), p.y.begin() + p.count);
                std::vector<std::array<std::int32_t, 2>> edges;
                std::vector<std::int32_t> trace;
                int air = 0;
                calc::trace_polyline_mesh(air, x, y, edges, trace);
                calc::StepForce f;
                int error = 0;
                if (s.cur_factor > 1.0f) {
                  // The Maxwell stress of a turn: the mean of the circles across the gap.
                  const std::vector<double> radii = calc::gap_circle_radii(x, y, trace);
                  calc::calc_gap_force_step(x, y, trace, edges, radii, f, error, 0);
                } else {
                  calc::calc_force_step(x, y, trace, edges, 0, f, error, 0);
                }
                EXPECT_EQ(error, 0);
                torque = f.torque * calc::multiloss_state().length_factor;
              }),
              "");
    return torque;
  }
};

TEST_F(LossEngineRun, EveryPositionIsASingleSolveAndTheLossesFollowFromThem) {
  // As a script run (-b): the air-gap band of every run and turn is meshed without drawing it.
  msk::msk_set_mode(msk::kRunBatch);
  calc::OpTables& op = calc::multiloss_state().op;
  // No load at two speeds, 20 A peak (first group), 10 A at 45 degrees (second group).
  set_points({{{1500.0f, 0.0f, 0.0f}, {3000.0f, 0.0f, 0.0f}, {1500.0f, 2.0f, 0.0f},
               {1500.0f, 1.0f, 45.0f}}});

  std::map<std::pair<int, int>, Solved> solved;  // (point, position)
  calc::LossEngineArgs args;
  args.phases = 3.0f;
  calc::LossEngineServices sv;
  sv.after_solve = [&](int first, int n, int k) {
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    Solved s;
    s.degrees = res.pos_value[static_cast<std::size_t>(n - 1)] * 180.0 / kPi;
    s.torque = res.pos_torque.at(n, 1, k, 1);
    for (int w = 1; w <= 3; ++w) s.currents[w - 1] = res.pos_wdg_current.at(n, w, k, 1);
    s.cur_factor = op.op_current[static_cast<std::size_t>(first + k - 2)];
    solved[{first + k - 1, n}] = s;
  };
  ASSERT_EQ(call([&] { calc::calc_field_multi_loss(args, sv); }), "");
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(args.path_found, 1);

  // The positions: whole widths of the band elements, the last one at the end of the travel.
  const int positions = state().calc.multi_ctrl->num_move_pos;
  ASSERT_GE(positions, 3);
  ASSERT_EQ(solved.size(), 4u * static_cast<std::size_t>(positions));
  EXPECT_NEAR(solved[std::make_pair(1, 1)].degrees, 0.0, 1e-6);
  EXPECT_NEAR(solved[std::make_pair(1, positions)].degrees, 180.0, 1e-3);

  double peak = 0.0;
  for (const auto& [key, s] : solved) {
    peak = std::max(peak, std::fabs(s.torque));
  }
  ASSERT_GT(peak, 0.1);
  for (int i = 1; i <= 4; ++i) {
    double sum = 0.0;
    for (int n = 1; n <= positions; ++n) {
      const Solved& s = solved[{i, n}];
      SCOPED_TRACE(testing::Message() << "point " << i << " at " << s.degrees << " degrees");
      sum += s.torque;
      if (i == 1) {
        for (float c : s.currents) EXPECT_EQ(c, 0.0f);
      }
      EXPECT_NEAR(single_torque(s), s.torque, 1e-4 * peak);
    }
    EXPECT_NEAR(op.op_torque[static_cast<std::size_t>(i - 1)], sum / positions, 1e-4 * peak) << i;
  }
  // The loaded points differ from the cogging torque.
  EXPECT_GT(std::fabs(op.op_torque[2] - op.op_torque[0]), 0.05 * peak);

  // The final curve is the last point's over the positions; its maximum is kept.
  ASSERT_EQ(args.final_curve.size(), static_cast<std::size_t>(positions));
  EXPECT_FLOAT_EQ(state().calc.results->curve_max_tab[0][0],
                  *std::max_element(args.final_curve.begin(), args.final_curve.end()));

  // The phase resistance from the stator windings at the first loaded point, and the
  // conductor losses m R I^2 / 2 of the points.
  EXPECT_GT(args.resistance, 0.0f);
  EXPECT_EQ(op.op_cu_loss[0], 0.0f);
  EXPECT_NEAR(op.op_cu_loss[2], 3.0f * args.resistance * 4.0f / 2.0f, 1e-5f * op.op_cu_loss[2]);
  EXPECT_NEAR(op.op_cu_loss[3], op.op_cu_loss[2] / 4.0f, 1e-5f * op.op_cu_loss[2]);

  // The same no-load field at twice the speed: each loss term grows by 2 to the power of its
  // frequency exponent. One iron region per side.
  const model::FeLossInEffect used = state().model.fe_loss->in_effect[0];
  const double lo = std::pow(2.0, std::min(used.coeffs.hyscoef, used.coeffs.edycoef));
  const double hi = std::pow(2.0, std::max(used.coeffs.hyscoef, used.coeffs.edycoef));
  ASSERT_GT(op.op_fe_loss_s1[0], 0.0f);
  const double ratio = op.op_fe_loss_s1[1] / op.op_fe_loss_s1[0];
  EXPECT_GE(ratio, lo * 0.999);
  EXPECT_LE(ratio, hi * 1.001);
  EXPECT_EQ(op.op_fe_loss_s2[0], -1.0f);
  EXPECT_EQ(op.op_fe_loss_r2[0], -1.0f);
}

// A point at a current angle turns the sources' phases while it is solved; the run ends with
// the phases as at its call, so a second run starts where the first did.
TEST_F(LossEngineRun, TheRunPutsThePhaseAnglesBack) {
  set_points({{{1500.0f, 2.0f, 30.0f}}});
  const auto phases = state().calc.multi_wdg->phases;
  for (int run = 0; run < 2; ++run) {
    calc::LossEngineArgs args;
    args.phases = 3.0f;
    EXPECT_EQ(call([&] { calc::calc_field_multi_loss(args); }), "");
    EXPECT_EQ(args.status, 0) << args.message;
    EXPECT_EQ(state().calc.multi_wdg->phases, phases) << "after run " << run + 1;
  }
}

// The positions of each group on workers, from the initial reluctivities: the tables of the
// serial run, value for value.
TEST_F(LossEngineRun, PositionsOnWorkersGiveTheSerialTables) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  set_points({{{1500.0f, 0.0f, 0.0f}, {1500.0f, 2.0f, 30.0f}}});
  // Each run starts from the same phase angles.
  const auto phases = state().calc.multi_wdg->phases;
  // The first run after the set-up starts from the field of the set-up's multi-position run,
  // every later one from that of the run before: the serial run to compare with is a later one.
  (void)loss_run(1, phases);
  const calc::LossEngineArgs serial = loss_run(1, phases);
  const calc::MultiLossRecords serial_losses = calc::multiloss_state();
  const calc::RunGrid serial_torque = state().calc.multi_pos->results.pos_torque;
  const calc::LossEngineArgs farmed = loss_run(3, phases);
  EXPECT_EQ(calc::parallel_state().last.workers, quelm::test::expected_workers(3));
  EXPECT_GT(calc::parallel_state().last.taken, 0);
  EXPECT_EQ(calc::parallel_state().last.solved_here, 0);
  EXPECT_TRUE(calc::multiloss_state() == serial_losses);
  EXPECT_TRUE(state().calc.multi_pos->results.pos_torque == serial_torque);
  EXPECT_EQ(farmed.final_curve, serial.final_curve);
  EXPECT_EQ(farmed.resistance, serial.resistance);
  EXPECT_GT(serial_losses.op.op_fe_loss_s1[1], 0.0f);
}

// The same on M330 steel, each position from the reluctivities it finds (permeability mode 0):
// each position starts from the solution of the one before, the first of each chain of
// positions from the reluctivities of the pass's start, in the serial run as on the workers,
// and the tables are the serial run's to the last digit.
TEST_F(LossEngineRun, NonlinearPositionsOnWorkersGiveTheSerialTables) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  const std::string steel = quelm::test::fixture("curves/M330.MC");
  ASSERT_EQ(run("for _, r in ipairs({14, 43}) do\n"
                "  local x, y = pd2c(r, 45)\n"
                "  def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n"
                "end"),
            "");
  ASSERT_EQ(call([] {
              int status = 0;
              std::string curves, check;
              status = calc::load_mc_for_calc(curves, check).code;
              EXPECT_EQ(status, 0) << curves << check;
            }),
            "");
  control().nonlin_flag = 1;
  state().calc.solver->maxit = 300;
  state().calc.solver->permode = 0;
  state().calc.fe_contr->error_perm = 0.05f;
  set_points({{{1500.0f, 2.0f, 30.0f}}});
  const auto phases = state().calc.multi_wdg->phases;
  (void)loss_run(1, phases);
  (void)loss_run(1, phases);
  const calc::MultiLossRecords serial_losses = calc::multiloss_state();
  const calc::RunGrid serial_torque = state().calc.multi_pos->results.pos_torque;
  (void)loss_run(3, phases);
  // The seven positions and the end of the travel: two chains.
  EXPECT_EQ(calc::parallel_state().last.workers, quelm::test::expected_workers(2));
  EXPECT_GT(calc::parallel_state().last.taken, 0);
  EXPECT_EQ(calc::parallel_state().last.solved_here, 0);
  EXPECT_TRUE(calc::multiloss_state() == serial_losses);
  EXPECT_TRUE(state().calc.multi_pos->results.pos_torque == serial_torque);
  EXPECT_GT(serial_losses.op.op_fe_loss_s1[0], 0.0f);
}

// Conducting magnets on the rotor: the rotor table holds the eddy-current losses of the magnets
// of every operating point, from the potentials stored at the magnet elements over the
// positions; below the skin limit they grow with the square of the speed. The stator holds no
// magnets, and the iron losses are those of the run with insulating magnets (run before it on
// the same tables, which its no-load points must leave as they were).
TEST_F(LossEngineRun, ConductingMagnetsHaveEddyLossesInTheRotorTable) {
  calc::OpTables& op = calc::multiloss_state().op;
  // No load at two speeds and 20 A peak: one group of three points.
  set_points({{{1500.0f, 0.0f, 0.0f}, {3000.0f, 0.0f, 0.0f}, {1500.0f, 2.0f, 0.0f}}});
  struct Result {
    std::array<float, 3> rotor_magnets{}, stator_magnets{}, stator_iron{}, rotor_iron{};
  };
  auto run_engine = [&] {
    Result r;
    calc::LossEngineArgs args;
    args.phases = 3.0f;
    const calc::LossEngineServices sv;
    const auto amplitudes = state().calc.multi_wdg->amplitude;
    EXPECT_EQ(call([&] { calc::calc_field_multi_loss(args, sv); }), "");
    EXPECT_EQ(args.status, 0) << args.message;
    // The losses of the no-load points leave the source amplitudes of the next run alone.
    EXPECT_EQ(state().calc.multi_wdg->amplitude, amplitudes);
    const calc::MultiLossRecords& rec = calc::multiloss_state();
    for (std::size_t k = 0; k < 3; ++k) {
      r.rotor_magnets[k] = rec.rotor.magn_loss[k];
      r.stator_magnets[k] = rec.stator.magn_loss[k];
      r.stator_iron[k] = op.op_fe_loss_s1[k];
      r.rotor_iron[k] = op.op_fe_loss_r1[k];
    }
    return r;
  };
  const Result insulating = run_engine();
  ASSERT_FALSE(make_magnets_conducting(1e5f).empty());  // S/m, a bonded magnet
  const Result conducting = run_engine();
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(insulating.rotor_magnets[k], 0.0f);
    EXPECT_GT(conducting.rotor_magnets[k], 0.0f);
    EXPECT_EQ(conducting.stator_magnets[k], 0.0f);
    EXPECT_GT(conducting.stator_iron[k], 0.0f);
    EXPECT_NEAR(conducting.stator_iron[k], insulating.stator_iron[k],
                1e-4 * insulating.stator_iron[k]);
    EXPECT_NEAR(conducting.rotor_iron[k], insulating.rotor_iron[k],
                1e-4 * insulating.stator_iron[k]);
  }
  EXPECT_NEAR(conducting.rotor_magnets[1] / conducting.rotor_magnets[0], 4.0, 0.02);
  // The stator current adds its own field to the magnets' change.
  EXPECT_NE(conducting.rotor_magnets[2], conducting.rotor_magnets[0]);
}

TEST_F(LossEngineRun, SecondForcePathOnTheMovePathIsDroppedForTheRunOnly) {
  calc::OpTables& op = calc::multiloss_state().op;
  op.op_count = 1;
  op.op_speed[0] = 1500.0f;
  op.op_current[0] = 0.0f;
  state().calc.multi_ctrl->nmove = 1;
  // Path 2: the points of path 1, its start 0.5 mm nearer the axis (the move path stays the
  // outer one).
  calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
  calc::PathSlot p2 = p1;
  p2.x[0] -= 0.0005f;
  calc::path_slot(calc::kSlotForcePath2) = p2;
  std::vector<int> during;
  calc::LossEngineArgs args;
  calc::LossEngineServices sv;
  sv.after_solve = [&](int, int, int) {
    during.push_back(calc::path_slot(calc::kSlotForcePath2).count);
  };
  ASSERT_EQ(call([&] { calc::calc_field_multi_loss(args, sv); }), "");
  EXPECT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0], 0);
  EXPECT_EQ(calc::path_slot(calc::kSlotForcePath2), p2);
}

TEST_F(LossEngineRun, RotationMovesAlongTheOuterOfTheTwoPaths) {
  calc::OpTables& op = calc::multiloss_state().op;
  op.op_count = 1;
  op.op_speed[0] = 1500.0f;
  state().calc.multi_ctrl->nmove = 1;
  const calc::PathSlot inner = calc::path_slot(calc::kSlotForcePath1);
  // Path 2 in the outer gap ring, from 1 to 89 degrees at 29 mm.
  std::vector<float> xs, ys;
  for (int k = 0; k <= 8; ++k) {
    const double a = (1.0 + 11.0 * k) * kPi / 180.0;
    xs.push_back(static_cast<float>(0.029 * std::cos(a)));
    ys.push_back(static_cast<float>(0.029 * std::sin(a)));
  }
  ASSERT_EQ(calc::set_path_slot(calc::kSlotForcePath2, xs, ys), 0);
  calc::LossEngineArgs args;
  ASSERT_EQ(call([&] { calc::calc_field_multi_loss(args); }), "");
  // The outer path is the move path now; the inner one is the second force path.
  const calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
  ASSERT_EQ(p1.count, 9);
  EXPECT_NEAR(std::hypot(p1.x[0], p1.y[0]), 0.029, 1e-6);
  EXPECT_EQ(calc::path_slot(calc::kSlotForcePath2), inner);
}

// With graphics on, the run draws the torque of the positions solved so far before every point,
// the winding currents of the first point of the group, and at the end the final curve: the
// no-load point solved last takes the cogging ordinate, and the final curve keeps it.
TEST_F(LossEngineRun, DiagramsOfTheRun) {
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  calc::OpTables& op = calc::multiloss_state().op;
  op.op_count = 2;
  for (std::size_t i = 0; i < 2; ++i) {
    op.op_speed[i] = 1500.0f;
    op.op_beta[i] = 30.0f;
  }
  op.op_current[0] = 2.0f;
  op.op_current[1] = 0.0f;
  calc::LossEngineArgs args;
  args.resistance = 0.1f;
  const std::string error = call([&] { calc::calc_field_multi_loss(args); });
  grf::view().graphics_on = 0;
  ASSERT_EQ(error, "");
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_GT(state().calc.multi_ctrl->num_move_pos, 2);

  std::vector<std::string> texts;
  for (const grf::test::LoggedText& t : grf::test::logged_texts(calls)) {
    const std::size_t end = t.text.find_last_not_of(' ');
    texts.push_back(end == std::string::npos ? "" : t.text.substr(0, end + 1));
  }
  auto count = [&](const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
  };
  auto last = [&](const std::string& text) {
    const auto it = std::find(texts.rbegin(), texts.rend(), text);
    return it == texts.rend() ? -1 : static_cast<int>(texts.rend() - it) - 1;
  };
  // An iron length of 100 mm: the machine's torque.
  EXPECT_GT(count(" Torque [Nm]"), 0);
  EXPECT_GT(count(" Cogging Torque [Nm]"), 0);
  EXPECT_GT(count("position [Dgr]"), 0);
  EXPECT_GT(count("Winding Currents [A]"), 0);
  EXPECT_GT(count("Angle I vs Up:   30.0"), 0);
  // The final curve comes last, with the cogging ordinate of the last point solved.
  ASSERT_EQ(count("without skew"), 1);
  EXPECT_GT(last("without skew"), last("without skewing"));
  EXPECT_GT(last("without skew"), last("Winding Currents [A]"));
  EXPECT_GT(last(" Cogging Torque [Nm]"), last(" Torque [Nm]"));
}

}  // namespace loss_engine_run_test
}  // namespace quelm::qsl::test
