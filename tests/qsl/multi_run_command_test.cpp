// The multi-position run through the script command `calc_field_multi`: every position is the
// solution of the model turned there by `rotate`, the model comes back as it was, and the run
// refuses what it cannot carry without touching the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <concepts>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fe/element_flux.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/eval/path_trace.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/gap_force_circles.h"
#include "calc/multirun/multi_run.h"
#include "calc/multirun/skew_slices.h"
#include "base/machine_param.h"
#include "calc/multirun/source_excitation.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_settings.h"
#include "model/materials/loss_data.h"
#include "model/db_test_helpers.h"
#include "model/db/point_search.h"
#include "qsl/backends/fast_run_entries.h"
#include "io/files/file_units.h"
#include "io/files/file_dirs.h"
#include "model/draw/dxf_entities.h"
#include "model/draw/grx_file.h"
#include "model/transform/rotor_move.h"
#include "grf/view_state.h"
#include "qsl/data/elem_induc_steps.h"
#include "calc/multi/loss_arrays.h"
#include "calc/losses/loss_state.h"
#include "calc/multiloss/loss_engine.h"
#include "calc/multiloss/multiloss_state.h"
#include "model/mesh/element_geometry.h"
#include "qsl/commands/field_calc_commands.h"
#include "air_space_messages.h"
#include "meshing_once.h"
#include "qsl_fixture.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_image.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "support/worker_count.h"

namespace quelm::qsl::test {
namespace multi_run_command_test {

// Three windings A, C, B of the fixture's pole pitch (keys 1, 2, 3) with sine currents 120
// electrical degrees apart over two pole pitches (180 degrees).
constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";
constexpr float kMoveRadius = 26.25f;  // mm, the middle of the inner gap ring

// The run's force paths: circles at `first_mm` (the move radius unless given) and at
// `second_mm`, no other path, the forces evaluated.
void two_force_circles(float second_mm, float first_mm = kMoveRadius) {
  for (int slot = 1; slot <= calc::kPathSlots; ++slot) calc::path_slot(slot).count = 0;
  for (const auto& [slot, radius] : {std::pair{calc::kSlotForcePath1, first_mm},
                                     std::pair{calc::kSlotForcePath2, second_mm}}) {
    calc::PathSpec spec;
    spec.x1 = radius / 1000.0f;
    std::vector<float> x, y;
    calc::def_move_path(spec, x, y);
    EXPECT_EQ(calc::set_path_slot(slot, x, y), 0);
  }
  state().calc.multi_ctrl->force_eval = 1;
}

class MultiRunCommand : public QslFixture {
 protected:
  // Runs the script text of a build with create_mesh meshing each drawing once a process
  // (meshing_once.h).
  std::string run_build(const std::string& code) {
    return meshing_once(L, [&] { return run(code); });
  }
  // The four-pole machine's antiperiodic pole pitch, its current-waveform file and the run's
  // script tables: one slot pitch (30 degrees, or `end` degrees) in `steps` positions.
  void build(int steps, float skew = 0.0f, int skew_steps = 0, float end = 30.0f) {
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run_build("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_poles(0, true)"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("multi = {peakcurrent = 10, movepos0 = 0, movepos1 = " + std::to_string(end) +
                  ", movesteps = " + std::to_string(steps) + ", speed = 1500}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = " +
                  std::to_string(skew) + ", skewsteps = " + std::to_string(skew_steps) +
                  ", airgapdiameter = " + std::to_string(2.0f * kMoveRadius) + "}"),
              "");
  }
  // The windings given the currents the run gave position p ("" when done, else the error).
  std::string feed_position_currents(const calc::PosResultTables& res, int p) {
    return call([&] {
      calc::MultiWdgTab& t = *state().calc.multi_wdg;
      for (int w = 1; w <= 3; ++w)
        t.currents[static_cast<std::size_t>(w - 1)] = res.pos_wdg_current.at(p, w, 1, 1);
      int n = 3;
      calc::set_wdg_currents(n, t.currents, 1.0f);
    });
  }
  // The torque of a single solve with the rotor turned to `degrees` by `rotate` and the
  // windings carrying the currents the run gave position p.
  double single_solve_torque(double degrees, const calc::PosResultTables& res, int p) {
    EXPECT_EQ(run("rotate(" + std::to_string(kMoveRadius) + ", " + std::to_string(degrees) +
                  ", 'in', 'abs')"),
              "");
    EXPECT_EQ(feed_position_currents(res, p), "");
    EXPECT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})\n"
                  "local _, _, t = force_torque()\nsingle_torque = t"),
              "");
    // A turning run takes the torque as the mean of the circles across the gap: the torque of
    // force_torque() times the ratio of that mean to the stress on force path 1.
    double ratio = 1.0;
    EXPECT_EQ(call([&] {
                const calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
                const std::vector<float> x(p1.x.begin(), p1.x.begin() + p1.count);
                const std::vector<float> y(p1.y.begin(), p1.y.begin() + p1.count);
                std::vector<std::array<std::int32_t, 2>> edges;
                std::vector<std::int32_t> trace;
                int air = 0;
                calc::trace_polyline_mesh(air, x, y, edges, trace);
                calc::StepForce path, gap;
                int error = 0;
                calc::calc_force_step(x, y, trace, edges, 1, path, error, 0);
                EXPECT_EQ(error, 0);
                const std::vector<double> radii = calc::gap_circle_radii(x, y, trace);
                EXPECT_FALSE(radii.empty());
                calc::calc_gap_force_step(x, y, trace, edges, radii, gap, error, 0);
                EXPECT_EQ(error, 0);
                if (path.torque != 0.0f) ratio = static_cast<double>(gap.torque) / path.torque;
              }),
              "");
    return std::stod(eval("single_torque")) * ratio;
  }
  // One extra line through the points (x, y), with its force density, not fixed to a part.
  static void set_one_extra_line(calc::MultiCtrl& mc, const std::vector<float>& x,
                                 const std::vector<float>& y) {
    mc.extra_line_count = 1;
    mc.force_dens_eval = 1;
    mc.eval.line_use[0] = 0;
    mc.eval.line_fixed[0] = 0;
    mc.eval.line_x[0] = x;
    mc.eval.line_y[0] = y;
    mc.extra_line_points[0] = static_cast<int>(x.size());
  }
  // The force along the polyline (x, y) in the model as it stands (joined at the nodes it meets
  // where `join`, as the run joins an extra line).
  calc::StepForce polyline_force(const std::vector<float>& x, const std::vector<float>& y,
                                 bool join, int path = 1) {
    calc::StepForce f;
    EXPECT_EQ(call([&] {
                std::vector<std::array<std::int32_t, 2>> edges;
                std::vector<std::int32_t> elements;
                int air = 0;
                calc::trace_polyline_mesh(air, x, y, edges, elements);
                if (join) calc::join_path_at_nodes(elements, edges, false);
                int error = 0;
                calc::calc_force_step(x, y, elements, edges, path, f, error, 0);
                EXPECT_EQ(error, 0);
              }),
              "");
    return f;
  }
  // The bytes of the model-file records of a database (written from a copy, so that the
  // writer's cursor moves do not reach the model).
  std::string image(const model::ModelDb& d) const {
    const std::unique_ptr<model::ModelDb> current = model::db().clone();
    model::db().assign(d);
    const std::string name = file("db_image.I7");
    store::write_model_file_old_version(name);
    model::db().assign(*current);
    return quelm::test::read_file(name);
  }
  // Whether the database is the copy taken before; the offset of the first difference if not.
  // The copy is the model at the run's call: whatever reads the mesh between the copy and the
  // call moves the cursors of the tables it reads (a move path defined on the mesh searches its
  // elements: the element table's and the element-node pool's cursors, bytes 68 and 80 of the
  // image), and the run puts back the cursors it found.
  testing::AssertionResult unchanged_since(const model::ModelDb& before) const {
    const std::string got = image(model::db()), want = image(before);
    if (got == want) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return testing::AssertionFailure() << "the database differs from byte " << at << " on ("
                                       << got.size() << " and " << want.size() << " bytes)";
  }
  // The same apart from the field of a solution: the node potentials and the element
  // reluctivities (a completed run ends with the field of the model it put back).
  testing::AssertionResult unchanged_but_the_field_since(const model::ModelDb& before) const {
    const std::unique_ptr<model::ModelDb> with_field = before.clone();
    const model::ModelDb& now = model::db();
    with_field->nod_table.vp_re = now.nod_table.vp_re;
    with_field->nod_table.vp_im = now.nod_table.vp_im;
    with_field->ele_table.reluc_1 = now.ele_table.reluc_1;
    with_field->ele_table.reluc_2 = now.ele_table.reluc_2;
    return unchanged_since(*with_field);
  }
  // The linear mover of the air-gap fixtures (one pole pitch of 12 mm with antiperiodic sides, or
  // two with periodic ones) run over `range` mm along x in `steps` steps: the run's tables as a
  // fast driver leaves them, the polygon round the mover as force path 1 (the move path its copy).
  void linear_mover_run(int pitches, float range, int steps) {
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run_build("exit_on_error = true\nif not linear_mover then dofile(\"" + fixture +
                  "\") end\nlinear_mover(1.5, " + std::to_string(pitches) + ")"),
              "");
    ASSERT_EQ(call([&] {
                calc::MultiCtrl& mc = *state().calc.multi_ctrl;
                mc.move_action = calc::kMoveLinear;
                mc.nmove = steps;
                mc.range_phi = range;
                mc.phi_start = 0.0f;
                mc.force_eval = -1;
                control().ctrl_word_block.set_logical(kWordMoveFlag, true);
                const std::vector<float> x{-0.01f, 0.04f, 0.04f, -0.01f, -0.01f};
                const std::vector<float> y{0.0115f, 0.0115f, 0.03f, 0.03f, 0.0115f};
                for (int slot = 1; slot <= calc::kPathSlots; ++slot) calc::path_slot(slot).count = 0;
                EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, x, y), 0);
              }),
              "");
  }

  // The linear mover built anew and shifted by `shift` mm with `displace`, solved: the model as a
  // run stands at a position where its move left the mover `shift` mm on (or, with `region`
  // "out", the part outside the mover's path, the stator).
  void displaced_mover(int pitches, double shift, const std::string& region = "in") {
    ASSERT_EQ(run_build("linear_mover(1.5, " + std::to_string(pitches) + ")\n"
                    "displace({x = " + std::to_string(shift) +
                    ", y = 0, ppx = mover_path_x, ppy = mover_path_y, region = '" + region +
                    "', mode = 'abs'})\n"
                    "solve()"),
              "");
  }
  // The bar of two_gap_mover shifted 0, 2.5 and 5 mm by the multi-position run, the force on
  // it along the polygons (x1, y1) and (x2, y2) (metres); `args` holds the run's status.
  void shift_two_gap_bar(const std::vector<float>& x1, const std::vector<float>& y1,
                         const std::vector<float>& x2, const std::vector<float>& y2,
                         calc::MultiRunArgs& args) {
    ASSERT_EQ(call([&] {
                calc::MultiCtrl& mc = *state().calc.multi_ctrl;
                mc.move_action = calc::kMoveLinear;
                mc.nmove = 3;
                mc.keep_positions = 1;
                mc.range_phi = 5.0f;
                mc.phi_start = 0.0f;
                mc.pos_wdg_count = 1;
                mc.force_eval = 1;
                control().ctrl_word_block.set_logical(kWordMoveFlag, true);
                for (int slot = 1; slot <= calc::kPathSlots; ++slot)
                  calc::path_slot(slot).count = 0;
                EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, x1, y1), 0);
                EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath2, x2, y2), 0);
                calc::calc_field_multi(args);
              }),
              "");
  }
};

// A peak current whose current densities a position's field cannot hold: before, every
// position solved to potentials that were not numbers and the run gave its results; now the
// first position fails the run with its reason.
TEST_F(MultiRunCommand, APositionWhoseFieldIsNotFiniteFailsTheRunWithItsReason) {
  build(3);
  ASSERT_EQ(run("multi.peakcurrent = 1e34"), "");
  const std::string error = run("calc_field_multi(300, 1, 0.05)");
  EXPECT_TRUE(command_error(error)) << error;
  EXPECT_NE(error.find("Field calculation failed, status 316: the field solution is not finite"),
            std::string::npos)
      << error;
  // The protocol shows where the run stopped (the run of the records a sound run left, with
  // the same current).
  ASSERT_EQ(run("multi.peakcurrent = 10"), "");
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  std::vector<std::string> lines;
  calc::MultiRunServices services;
  services.protocol = [&](std::string_view line) { lines.emplace_back(trimmed(line)); };
  calc::MultiRunArgs args;
  ASSERT_EQ(call([&] {
              state().calc.multi_wdg->amplitude.fill(1e34f);
              calc::calc_field_multi(args, services);
            }),
            "");
  EXPECT_EQ(args.status, calc::kStatusNotFinite);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "error in CALC_VP_NEW"), lines.end());
}

// The protocol of the run opens its position loop with "Loop M-Pos:" in a field of 20, the
// start, the range and the step in degrees (0 to 30 in 15 degree steps), in a protocol line of
// 80 characters.
TEST_F(MultiRunCommand, TheProtocolOpensThePositionLoopWithItsStartRangeAndStep) {
  build(3);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  std::vector<std::string> lines;
  calc::MultiRunServices services;
  services.protocol = [&](std::string_view line) { lines.emplace_back(line); };
  calc::MultiRunArgs args;
  ASSERT_EQ(call([&] { calc::calc_field_multi(args, services); }), "");
  ASSERT_EQ(args.status, 0) << args.message;
  const std::string want = blank_pad(" Loop M-Pos:           0.00  30.00  15.00", 80);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), want), 1);
}

TEST_F(MultiRunCommand, EachPositionIsTheSolveOfTheModelTurnedThereAndTheModelComesBack) {
  build(4);
  calc::SolverControl& sc = *state().calc.solver;
  calc::FeContrData& fe = *state().calc.fe_contr;
  const int maxit = sc.maxit, permode = sc.permode;
  const float iterations = fe.num_nonl_it, error_perm = fe.error_perm;
  const std::unique_ptr<model::ModelDb> before = model::db().clone();
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  EXPECT_TRUE(unchanged_but_the_field_since(*before));
  // The iteration settings of the call are put back.
  EXPECT_EQ(sc.maxit, maxit);
  EXPECT_EQ(sc.permode, permode);
  EXPECT_EQ(fe.num_nonl_it, iterations);
  EXPECT_EQ(fe.error_perm, error_perm);

  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::PosResultTables res = state().calc.multi_pos->results;
  // The run alone, on the records the command left, puts the model back as well.
  ASSERT_EQ(call([&] {
              const std::unique_ptr<model::ModelDb> at_run = model::db().clone();
              calc::MultiRunArgs args;
              calc::calc_field_multi(args);
              EXPECT_EQ(args.status, 0) << args.message;
              EXPECT_TRUE(unchanged_but_the_field_since(*at_run));
            }),
            "");
  ASSERT_EQ(mc.num_move_pos, 4);
  double peak = 0.0;
  for (int p = 1; p <= 4; ++p) peak = std::max(peak, std::fabs(double(res.pos_torque.at(p, 1, 1, 1))));
  ASSERT_GT(peak, 1.0);
  for (int p = 1; p <= 4; ++p) {
    const double degrees = res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / 3.141592653589793;
    SCOPED_TRACE(degrees);
    EXPECT_NEAR(degrees, 10.0 * (p - 1), 1e-4);
    EXPECT_NEAR(single_solve_torque(degrees, res, p), res.pos_torque.at(p, 1, 1, 1), 1e-4 * peak);
  }
}

// A turning machine whose pole pairs are unset (0) runs as one of one pole pair: its machine
// factor is 2 x 100 mm x 1 / 1 = 200 mm, the torque of every position that of the model per mm
// times it, and the loss frequency that of one pole pair at its speed. It counted 0 pole pairs
// for them, the factor 0: the torque of every position and the fluxes read 0.
TEST_F(MultiRunCommand, ATurningMachineWithoutPolePairsRunsWithOne) {
  build(4);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  ASSERT_FLOAT_EQ(mc.machine_factor, 400.0f);  // 2 x 100 mm x 2 / 1
  const calc::PosResultTables given = state().calc.multi_pos->results;
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 0;
  ASSERT_EQ(call([&] {
              calc::MultiRunArgs args;
              calc::calc_field_multi(args);
              EXPECT_EQ(args.status, 0) << args.message;
            }),
            "");
  ASSERT_EQ(mc.num_move_pos, 4);
  EXPECT_EQ(mp.num_pol_pair, 1);
  EXPECT_FLOAT_EQ(mc.machine_factor, 200.0f);
  EXPECT_NEAR(state().model.fe_loss->loss_frequency, mc.calc_speed / 60.0f, 1e-4f);
  const calc::PosResultTables& unset = state().calc.multi_pos->results;
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    const double torque = given.pos_torque.at(p, 1, 1, 1);
    ASSERT_GT(std::fabs(torque), 1.0);
    EXPECT_NEAR(unset.pos_torque.at(p, 1, 1, 1), torque / 2.0, 1e-4 * std::fabs(torque));
  }
}

TEST_F(MultiRunCommand, ColumnFluxesAndAnInductionPointOfEachPositionAreThoseOfASingleSolve) {
  build(4);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  // A further column: the induction point in the magnet at 22.5 mm and 30 degrees, on the
  // rotor, so that it turns with it.
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  const int windings = mc.num_windings;
  ASSERT_GE(windings, 1);
  const int col = mc.pos_wdg_count + 1;
  const auto at = static_cast<std::size_t>(col - 1);
  const double a0 = 30.0 * 3.141592653589793 / 180.0, r0 = 0.0225;
  t.flux_kind[at] = calc::kSrcElement;
  t.flux_kind2[at] = calc::kObsInductionPoint;
  t.pt_x[at] = static_cast<float>(r0 * std::cos(a0));
  t.pt_y[at] = static_cast<float>(r0 * std::sin(a0));
  mc.pos_wdg_count = col;
  ASSERT_EQ(call([&] {
              calc::MultiRunArgs args;
              calc::calc_field_multi(args);
              EXPECT_EQ(args.status, 0) << args.message;
            }),
            "");
  const calc::PosResultTables res = state().calc.multi_pos->results;
  const float factor = mc.machine_factor;
  const float npar = std::max(state().base.machine->num_par_wdgs, 1.0f);
  for (int p = 1; p <= 4; ++p) {
    const double degrees = res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / 3.141592653589793;
    SCOPED_TRACE(degrees);
    single_solve_torque(degrees, res, p);
    double peak = 0.0;
    for (int w = 1; w <= windings; ++w) {
      int kind = calc::kSrcWinding;
      float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
      calc::calc_flux_wdg(kind, t.keys[static_cast<std::size_t>(w - 1)], fr, fi, cr, ci, turns);
      const double want = fr * 0.001 * factor / npar;
      peak = std::max(peak, std::fabs(want));
      EXPECT_NEAR(res.flux_grid.at(p, w, 1, 1), want, 1e-4 * std::fabs(want) + 1e-9) << w;
    }
    EXPECT_GT(peak, 0.0);
    // The point where the rotor has taken it.
    const double a = a0 + degrees * 3.141592653589793 / 180.0;
    int element = 0, status = 1;
    model::find_ele_at_xy(static_cast<float>(r0 * std::cos(a)), static_cast<float>(r0 * std::sin(a)),
                          element, status);
    ASSERT_EQ(status, 0);
    float b1 = 0.0f, b2 = 0.0f;
    calc::ele_induc(element, b1, b2);
    ASSERT_GT(std::hypot(b1, b2), 0.1f);
    EXPECT_NEAR(res.pos_ind_b1.at(p, col, 1, 1), b1, 1e-4);
    EXPECT_NEAR(res.pos_ind_b2.at(p, col, 1, 1), b2, 1e-4);
    const float nu = std::fabs(model::db().ele_table.reluc_1[static_cast<std::size_t>(element)]);
    EXPECT_NEAR(res.pos_mue_r.at(p, col, 1, 1), 1.0f / nu, 1e-4f / nu);
    // An induction point carries no flux.
    EXPECT_EQ(res.flux_grid.at(p, col, 1, 1), 0.0f);
  }
}

// A run over more than one pole pitch (0 to 150 degrees of the antiperiodic 90-degree sector):
// the moving part stands at each position turned by the angle within the pitch, its field
// reversed after an odd number of pitches. An induction point on the moving part (the rotor, or
// the stator when the outer part moves) gives the flux density of the model as it stands there,
// at the point where that part has taken it, with that reversal; a point on the standing part
// stays where it is. Before, the point was turned by the whole angle (and only inside force path
// 1, whichever part moved): 30 + 112.5 degrees lies outside the sector and the run ended with
// "No evaluation element at red point".
TEST_F(MultiRunCommand, AnInductionPointFollowsTheMovingPartWithinThePolePitch) {
  constexpr double kPi = 3.141592653589793;
  struct Case {
    bool outer_moves;
    // Radius (m) and angle (degrees) of a point on the moving part and of one on the
    // standing part: in the rotor magnet at 22.5 mm, 30 degrees, and in the stator at 30 mm,
    // 34 degrees (off the edges of the stator's elements).
    std::array<double, 2> moving, standing;
  };
  build(5, 0.0f, 0, 150.0f);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  const int moving_col = mc.pos_wdg_count + 1, standing_col = moving_col + 1;
  constexpr std::array<double, 2> kRotor{0.0225, 30.0}, kStator{0.0300, 34.0};
  for (const Case k : {Case{false, kRotor, kStator}, Case{true, kStator, kRotor}}) {
    SCOPED_TRACE(k.outer_moves ? "the outer part moves" : "the inner part moves");
    // The model at its start again (the single solves below turn it).
    ASSERT_EQ(run("rotate(" + std::to_string(kMoveRadius) + ", 0, 'in', 'abs')"), "");
    for (const auto& [col, point] : {std::pair{moving_col, k.moving}, std::pair{standing_col, k.standing}}) {
      const auto at = static_cast<std::size_t>(col - 1);
      const double r = point[0], a0 = point[1] * kPi / 180.0;
      t.flux_kind[at] = calc::kSrcElement;
      t.flux_kind2[at] = calc::kObsInductionPoint;
      t.pt_x[at] = static_cast<float>(r * std::cos(a0));
      t.pt_y[at] = static_cast<float>(r * std::sin(a0));
    }
    mc.pos_wdg_count = standing_col;
    ASSERT_EQ(call([&] {
                model::set_move_outer_region(k.outer_moves ? 1 : 0);
                calc::MultiRunArgs args;
                calc::calc_field_multi(args);
                ASSERT_EQ(args.status, 0) << args.message;
              }),
              "");
    ASSERT_EQ(mc.num_move_pos, 5);
    const calc::PosResultTables res = state().calc.multi_pos->results;
    for (int p = 1; p <= 5; ++p) {
      const double degrees = res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / kPi;
      SCOPED_TRACE(degrees);
      ASSERT_NEAR(degrees, 37.5 * (p - 1), 1e-4);
      // Within the pitch of 90 degrees; 0.98 of a pitch counts as a whole one.
      double within = degrees;
      float sign = 1.0f;
      while (within >= 0.98 * 90.0) {
        within -= 90.0;
        sign = -sign;
      }
      // The model as it stands at the position: the moving part turned by the angle within
      // the pitch, solved with the run's currents.
      ASSERT_EQ(run("rotate(" + std::to_string(kMoveRadius) + ", " + std::to_string(degrees) +
                    (k.outer_moves ? ", 'out', 'abs')" : ", 'in', 'abs')")),
                "");
      ASSERT_EQ(feed_position_currents(res, p), "");
      ASSERT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})"), "");
      for (const auto& [col, point, turns] : {std::tuple{moving_col, k.moving, true},
                                              std::tuple{standing_col, k.standing, false}}) {
        SCOPED_TRACE(col);
        const double r = point[0], a = (point[1] + (turns ? within : 0.0)) * kPi / 180.0;
        int element = 0, status = 1;
        model::find_ele_at_xy(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
                              element, status);
        ASSERT_EQ(status, 0);
        float b1 = 0.0f, b2 = 0.0f;
        calc::ele_induc(element, b1, b2);
        ASSERT_GT(std::hypot(b1, b2), 0.05f);
        const float s = turns ? sign : 1.0f;
        EXPECT_NEAR(res.pos_ind_b1.at(p, col, 1, 1), s * b1, 2e-4);
        EXPECT_NEAR(res.pos_ind_b2.at(p, col, 1, 1), s * b2, 2e-4);
      }
    }
  }
}

// An extra line on the rotor side of the gap goes with the rotor as far as the move turned it:
// at 150 degrees of the 90-degree sector the rotor stands at 60 degrees, and the force along the
// line is that of the line turned by 60 degrees in the model as it stands there. Before, the
// line was turned by 150 degrees, out of the model.
TEST_F(MultiRunCommand, AnExtraLineOnTheRotorGoesWithItWithinThePolePitch) {
  constexpr double kPi = 3.141592653589793;
  build(5, 0.0f, 0, 150.0f);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // An arc in the gap at 26 mm (inside the move path), from 20 to 40 degrees.
  constexpr double kRadius = 0.026;
  const std::array<double, 3> angles{20.0 * kPi / 180.0, 30.0 * kPi / 180.0, 40.0 * kPi / 180.0};
  std::vector<float> line_x, line_y;
  for (const double a : angles) {
    line_x.push_back(static_cast<float>(kRadius * std::cos(a)));
    line_y.push_back(static_cast<float>(kRadius * std::sin(a)));
  }
  set_one_extra_line(mc, line_x, line_y);
  calc::MultiRunArgs args;
  ASSERT_EQ(call([&] { calc::calc_field_multi(args); }), "");
  ASSERT_EQ(args.status, 0) << args.message;
  const calc::PosResultTables res = state().calc.multi_pos->results;
  const double run_force = std::hypot(res.eval.line_force_n[0], res.eval.line_force_t[0]);

  // The model at the last position: the rotor at 150 - 90 degrees.
  ASSERT_EQ(run("rotate(" + std::to_string(kMoveRadius) + ", 150, 'in', 'abs')"), "");
  ASSERT_EQ(feed_position_currents(res, 5), "");
  ASSERT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})"), "");
  std::vector<float> x, y;
  for (const double a : angles) {
    x.push_back(static_cast<float>(kRadius * std::cos(a + 60.0 * kPi / 180.0)));
    y.push_back(static_cast<float>(kRadius * std::sin(a + 60.0 * kPi / 180.0)));
  }
  const calc::StepForce f = polyline_force(x, y, true);
  const double want = std::hypot(f.fx, f.fy);
  ASSERT_GT(want, 1e-3);
  EXPECT_NEAR(run_force, want, 1e-3 * want);
}

TEST_F(MultiRunCommand, MaxwellStressAndVirtualWorkTorqueAgreeAtEveryPosition) {
  build(4);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  const calc::PosResultTables maxwell = state().calc.multi_pos->results;
  state().calc.multi_ctrl->eval.force_method = 2;
  ASSERT_EQ(call([&] {
              calc::MultiRunArgs args;
              calc::calc_field_multi(args);
              EXPECT_EQ(args.status, 0) << args.message;
            }),
            "");
  const calc::PosResultTables& work = state().calc.multi_pos->results;
  double peak = 0.0;
  for (int p = 1; p <= 4; ++p) peak = std::max(peak, std::fabs(double(maxwell.pos_torque.at(p, 1, 1, 1))));
  ASSERT_GT(peak, 1.0);
  for (int p = 1; p <= 4; ++p)
    EXPECT_NEAR(work.pos_torque.at(p, 1, 1, 1), maxwell.pos_torque.at(p, 1, 1, 1), 0.03 * peak) << p;
}

TEST_F(MultiRunCommand, ARunOverOneMovementPeriodEndsWithItsFirstPosition) {
  build(4);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  // The range of 30 degrees as one period, and as 0.97 and 1.05 of one.
  struct Case {
    float period;
    bool closed;
  };
  for (const Case c : {Case{30.0f, true}, Case{30.0f / 0.97f, false}, Case{30.0f / 1.05f, false}}) {
    SCOPED_TRACE(c.period);
    state().base.machine->move_period = c.period;
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    const float first = res.flux_grid.at(1, 1, 1, 1), last = res.flux_grid.at(4, 1, 1, 1);
    ASSERT_NE(first, 0.0f);
    if (c.closed) {
      EXPECT_EQ(last, first);
      EXPECT_EQ(res.pos_torque.at(4, 1, 1, 1), res.pos_torque.at(1, 1, 1, 1));
    } else {
      // Winding A a sixth of its period on: its flux is another.
      EXPECT_GT(std::fabs(last - first), 0.02f * std::fabs(first));
    }
    EXPECT_NEAR(res.pos_value[3] * 180.0 / 3.141592653589793, 30.0, 1e-4);
  }
}

TEST_F(MultiRunCommand, AirgapHarmonicsOfSixElementsStoreTwoOrders) {
  build(1);
  ASSERT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})"), "");
  // Six elements of the outer gap ring, 10 degrees apart.
  std::vector<std::int32_t> elements;
  for (int i = 0; i < 6; ++i) {
    const double a = (5.0 + 10.0 * i) * 3.141592653589793 / 180.0;
    int key = 0, status = 1;
    model::find_ele_at_xy(static_cast<float>(0.02875 * std::cos(a)),
                          static_cast<float>(0.02875 * std::sin(a)), key, status);
    ASSERT_EQ(status, 0);
    elements.push_back(key);
  }
  calc::PositionEvalTables& t = state().calc.multi_pos->results.eval;
  t.ag_harm_an.fill(0.0f);
  t.ag_harm_bn.fill(0.0f);
  int count = 6;
  std::vector<float> angles;
  calc::calc_airgap_harm(elements, count, angles, 2, 3, 90.0f);
  // nint(2.5) = 3 orders: 1 and 3 are stored, 5 and 7 are not.
  EXPECT_EQ(t.ag_harm_count, 2);
  using T = calc::PositionEvalTables;
  EXPECT_GT(std::hypot(t.ag_harm_an[T::ag_cell(1, 2, 3)], t.ag_harm_bn[T::ag_cell(1, 2, 3)]), 0.1f);
  for (const int slot : {3, 4}) {
    EXPECT_EQ(t.ag_harm_an[T::ag_cell(slot, 2, 3)], 0.0f);
    EXPECT_EQ(t.ag_harm_bn[T::ag_cell(slot, 2, 3)], 0.0f);
  }
  // The elements, the five points between them and the two ends; 60 degrees of the 90 of the
  // period are continued antiperiodically into twice the points.
  EXPECT_EQ(angles.size(), 13u);
  EXPECT_EQ(count, 26);
}

TEST_F(MultiRunCommand, ASkewedPositionIsTheMeanOfTheSolvesAcrossTheSkew) {
  // 4 degrees in 3 steps: slices at +2, 0 and -2 degrees, and one unskewed.
  build(2, 4.0f, 3);
  const std::unique_ptr<model::ModelDb> before = model::db().clone();
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  // Two positions: the rotor goes back all the same.
  EXPECT_TRUE(unchanged_since(*before));
  const calc::PosResultTables res = state().calc.multi_pos->results;
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 2);
  EXPECT_EQ(state().calc.multi_ctrl->pos_counter, 8);
  for (int p = 1; p <= 2; ++p) {
    const double degrees = 30.0 * (p - 1);
    SCOPED_TRACE(degrees);
    double sum = 0.0;
    for (const double shift : {2.0, 0.0, -2.0}) sum += single_solve_torque(degrees + shift, res, p);
    EXPECT_NEAR(res.pos_torque.at(p, 1, 1, 1), sum / 3.0, 1e-4 * std::fabs(sum));
  }
}

// The texts written at a place of the screen, with their row and attribute.
class ScreenTexts : public MessageSink {
 public:
  void write_mess_at(int row, int, int attribute, std::string_view text) override {
    texts.push_back(std::to_string(row) + "/" + std::to_string(attribute) + ":" +
                    std::string(text));
  }
  std::vector<std::string> texts;
};

TEST_F(MultiRunCommand, ASkewThatDoesNotFitThePositionStepIsSaidAgainAtTheEndOfTheRun) {
  // 4 degrees in 3 steps over positions 10 degrees apart: half the skew is no whole number of
  // position steps.
  build(3, 4.0f, 3);
  auto sink = std::make_unique<ScreenTexts>();
  const ScreenTexts& screen = *sink;
  state().base.messages = std::move(sink);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  const std::string said =
      "23/9:" + blank_pad("skew angle: 4.00 delta_skew angle does not fit to mesh size in air gap",
                          80);
  // Once when the run sets its slices up, once more when it has ended (the positions' lines
  // have covered it since).
  EXPECT_EQ(std::count(screen.texts.begin(), screen.texts.end(), said), 2);
  ASSERT_FALSE(screen.texts.empty());
  EXPECT_EQ(screen.texts.back(), said);
}

TEST_F(MultiRunCommand, WithoutADiameterThePathRunsInTheMiddleOfTheInnerGapRing) {
  build(4);
  // The gap from the magnets (25 mm) to the coils (30 mm) is split at 27.5 mm.
  EXPECT_NEAR(airgap_path_radius(), kMoveRadius / 1000.0f, 1e-6f);
}

// The extra force paths of the fast driver: regenerated from their definitions in a script run
// and integrated by the run at every position; an interactive input that fails ends the driver
// before the run.
TEST_F(MultiRunCommand, TheFastDriverGivesTheRunItsExtraForcePaths) {
  build(2);
  auto fast_run = [&](int& status, std::string& message) {
    FastMultiInput in;
    in.current = 10.0f;
    in.range_phi = 30.0f;
    in.move_steps = 2;
    in.speed = 1500.0f;
    in.pole_pairs = 2.0f;
    in.model_poles = 1.0f;
    in.arm_length = 100.0f;
    in.radius1 = kMoveRadius;
    in.force_paths = 1.0f;
    in.maxit = 300;
    in.du_u0 = 0.05f;
    status = calc_field_multi_direct(in, message);
  };
  calc::ForcePath& p = state().calc.force_paths->paths[0];
  p = {};
  p.defined = 1;
  p.type = 1;
  p.def_count = 1;
  p.def_x[0] = 0.028f;  // a circle in the gap, outside path 1
  int status = -1;
  std::string message;
  control().batch_mode = 1;
  ASSERT_EQ(call([&] { fast_run(status, message); }), "");
  ASSERT_EQ(status, 0) << message;
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  EXPECT_EQ(mc.eval_force, 1);
  ASSERT_EQ(mc.extra_line_count, 1);
  const int n = mc.extra_line_points[0];
  ASSERT_GT(n, 45);
  for (int k = 0; k < n; ++k)
    EXPECT_NEAR(std::hypot(mc.eval.line_x[0][static_cast<std::size_t>(k)],
                           mc.eval.line_y[0][static_cast<std::size_t>(k)]),
                0.028, 1e-5);
  const calc::PositionEvalTables& t = state().calc.multi_pos->results.eval;
  EXPECT_GT(std::fabs(t.line_force_n[0]) + std::fabs(t.line_force_t[0]), 0.0f);

  // At a terminal the path is asked for: a full stop before any point fails the driver.
  control().batch_mode = 0;
  auto owned = std::make_unique<grf::test::ReplayedPicks>();
  owned->pick(0.0f, 0.0f, 46);
  grf::test::ReplayedPicks& picks = *owned;
  grf::install_view_hooks(std::move(owned));
  auto screen = quelm::test::install_fake_terminal();
  screen->type("\r\r\r");
  ASSERT_EQ(call([&] { fast_run(status, message); }), "");
  EXPECT_TRUE(picks.pending.empty());
  grf::install_view_hooks(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("Error in move or force path input"), std::string::npos) << message;
}

TEST_F(MultiRunCommand, RefusedRunsLeaveTheModelAsItWas) {
  build(7);
  struct Case {
    const char* name;
    float radius_mm;  // force path 1, a circle about the origin; 0 none
    bool move;        // the moving part moves
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"no path and no result column", 0.0f, true, calc::kRunRefused, "No force or move path defined"},
      {"nothing to move inside the path", 5.0f, true, calc::kRunRefused, "Rotor has no iron"},
      {"path through the magnets", 22.5f, true, calc::kRunRefused,
       "elements along force/move path not in air"},
      {"path outside the mesh", 60.0f, false, calc::kRunNoMesh,
       "No mesh along force integration path 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calc::MultiRunArgs args;
    std::unique_ptr<model::ModelDb> before;
    ASSERT_EQ(call([&] {
                calc::MultiCtrl& mc = *state().calc.multi_ctrl;
                mc.nmove = 7;
                mc.pos_wdg_count = 0;
                mc.range_phi = 30.0f;
                control().ctrl_word_block.set_logical(kWordMoveFlag, c.move);
                for (int slot = 1; slot <= calc::kPathSlots; ++slot) calc::path_slot(slot).count = 0;
                if (c.radius_mm > 0.0f) {
                  calc::PathSpec spec;
                  spec.x1 = c.radius_mm / 1000.0f;
                  std::vector<float> x, y;
                  calc::def_move_path(spec, x, y);
                  EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, x, y), 0);
                }
                before = model::db().clone();
                calc::calc_field_multi(args);
              }),
              "");
    EXPECT_EQ(args.status, c.status);
    EXPECT_NE(args.message.find(c.message), std::string::npos) << args.message;
    EXPECT_TRUE(unchanged_since(*before));
  }
}

// Each extra evaluation line is told whether its first segment crosses the elements of the
// traced move path (the circle of force path 1 in the inner gap ring).
TEST_F(MultiRunCommand, ExtraLinesKnowWhetherTheyCrossTheTracedMovePath) {
  build(2);
  struct Line {
    const char* name;
    std::vector<float> r_mm;  // radii of the points along the ray at 10 degrees
    int crossing;
  };
  const Line lines[] = {
      {"radial across the gap ring", {24.0f, 29.0f, 30.0f}, 1},
      {"inside the rotor", {10.0f, 12.0f}, 0},
      {"a single point on the path", {kMoveRadius}, 0},
  };
  calc::MultiRunArgs args;
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  ASSERT_EQ(call([&] {
              calc::MultiCtrl& mc = *state().calc.multi_ctrl;
              mc.extra_line_count = 3;
              mc.force_dens_eval = 0;
              const double angle = 10.0 * 3.141592653589793 / 180.0;
              for (std::size_t l = 0; l < 3; ++l) {
                mc.eval.line_x[l].clear();
                mc.eval.line_y[l].clear();
                for (const float r : lines[l].r_mm) {
                  mc.eval.line_x[l].push_back(static_cast<float>(r / 1000.0 * std::cos(angle)));
                  mc.eval.line_y[l].push_back(static_cast<float>(r / 1000.0 * std::sin(angle)));
                }
                mc.extra_line_points[l] = static_cast<int>(lines[l].r_mm.size());
                mc.extra_line_crossing[l] = -1;
              }
              calc::calc_field_multi(args);
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  for (std::size_t l = 0; l < 3; ++l) {
    SCOPED_TRACE(lines[l].name);
    EXPECT_EQ(state().calc.multi_ctrl->extra_line_crossing[l], lines[l].crossing);
  }
}

TEST_F(MultiRunCommand, ALinearRunShiftsTheMoverAndPutsItBack) {
  const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\nlinear_mover(1.5, 2)"), "");
  calc::MultiRunArgs args;
  std::unique_ptr<model::ModelDb> before;
  ASSERT_EQ(call([&] {
              calc::MultiCtrl& mc = *state().calc.multi_ctrl;
              mc.move_action = calc::kMoveLinear;
              mc.nmove = 3;
              mc.range_phi = 12.0f;  // mm along x: one pole pitch
              mc.phi_start = 0.0f;
              mc.pos_wdg_count = 1;  // a result column: the run goes on without forces
              mc.force_eval = -1;
              control().ctrl_word_block.set_logical(kWordMoveFlag, true);
              // The polygon round the mover, closed, its lower side in the middle of the
              // mover's gap band; the move path is left empty and becomes its copy. (The
              // evaluation of this build integrates along that path, which after a shift runs
              // along the sides of the band's new elements: the run computes no forces.)
              const std::vector<float> x{-0.01f, 0.04f, 0.04f, -0.01f, -0.01f};
              const std::vector<float> y{0.0115f, 0.0115f, 0.03f, 0.03f, 0.0115f};
              for (int slot = 1; slot <= calc::kPathSlots; ++slot) calc::path_slot(slot).count = 0;
              EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, x, y), 0);
              before = model::db().clone();
              calc::calc_field_multi(args);
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  // The count mode of a translation: the range in three steps, two positions more.
  ASSERT_EQ(mc.num_move_pos, 5);
  for (int p = 1; p <= 5; ++p)
    EXPECT_NEAR(res.pos_value[static_cast<std::size_t>(p - 1)], 0.004 * (p - 1), 1e-6) << p;
  EXPECT_EQ(mc.pos_counter, 5);  // one solve per position
  EXPECT_TRUE(unchanged_but_the_field_since(*before));
  EXPECT_EQ(control().coord_system, kCoordCartesian);
}

// The shift (mm) at which a mover shifted by `offset` mm stands in a model of period `period` mm
// (less than a period on the side of the offset), and the reversal of its field: +1, or -1 after
// an odd number of antiperiodic periods.
std::pair<double, float> within_period(double offset, double period, bool antiperiodic) {
  float sign = 1.0f;
  while (std::fabs(offset) >= period - 1e-6) {
    offset -= std::copysign(period, offset);
    if (antiperiodic) sign = -sign;
  }
  return {offset, sign};
}

// A linear run over more than one period (0 to 30 mm in steps of 5 mm, over the mover of one
// antiperiodic pitch of 12 mm and over that of two periodic pitches, 24 mm; and backwards to
// -30 mm): the mover stands at each position shifted by the offset within the period, its field
// reversed after an odd number of antiperiodic periods. An induction point in a magnet of the
// mover gives the flux density where the mover has taken it, with that reversal undone; a point
// in a stator tooth stays and gives the field as it is. Before, the point was shifted by the
// whole offset: at 15 mm it stood beyond the end of the model and the run ended with "No
// evaluation element at red point".
TEST_F(MultiRunCommand, AnInductionPointFollowsTheMoverWithinThePeriod) {
  struct Case {
    int pitches;
    double period;
    bool antiperiodic;
    float range;  // mm
  };
  // Points (mm): in the first magnet of the mover and in the stator tooth beside the first slot.
  constexpr std::array<double, 2> kMover{3.0, 13.5}, kStator{5.25, 7.5};
  for (const Case k :
       {Case{1, 12.0, true, 25.0f}, Case{2, 24.0, false, 25.0f}, Case{1, 12.0, true, -25.0f}}) {
    SCOPED_TRACE(std::to_string(k.pitches) + " pitches to " + std::to_string(k.range) + " mm");
    linear_mover_run(k.pitches, k.range, 5);
    calc::MultiRunArgs args;
    ASSERT_EQ(call([&] {
                calc::MultiWdgTab& t = *state().calc.multi_wdg;
                for (const auto& [col, point] : {std::pair{1, kMover}, std::pair{2, kStator}}) {
                  const auto at = static_cast<std::size_t>(col - 1);
                  t.flux_kind[at] = calc::kSrcElement;
                  t.flux_kind2[at] = calc::kObsInductionPoint;
                  t.pt_x[at] = static_cast<float>(point[0] / 1000.0);
                  t.pt_y[at] = static_cast<float>(point[1] / 1000.0);
                }
                state().calc.multi_ctrl->pos_wdg_count = 2;
                calc::calc_field_multi(args);
              }),
              "");
    ASSERT_EQ(args.status, 0) << args.message;
    ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 7);
    const calc::PosResultTables res = state().calc.multi_pos->results;
    for (int p = 1; p <= 7; ++p) {
      const double offset = k.range / 5.0 * (p - 1);
      SCOPED_TRACE(offset);
      ASSERT_NEAR(res.pos_value[static_cast<std::size_t>(p - 1)] * 1000.0, offset, 1e-3);
      const auto [shift, sign] = within_period(offset, k.period, k.antiperiodic);
      displaced_mover(k.pitches, shift);
      for (const auto& [col, point, moves] :
           {std::tuple{1, kMover, true}, std::tuple{2, kStator, false}}) {
        SCOPED_TRACE(col);
        int element = 0, status = 1;
        model::find_ele_at_xy(static_cast<float>((point[0] + (moves ? shift : 0.0)) / 1000.0),
                              static_cast<float>(point[1] / 1000.0), element, status);
        ASSERT_EQ(status, 0);
        float b1 = 0.0f, b2 = 0.0f;
        calc::ele_induc(element, b1, b2);
        ASSERT_GT(std::hypot(b1, b2), 0.05f);
        // The solve above has the mover's magnets as built; the run's model has them reversed
        // after an odd number of antiperiodic periods, which a point on the mover undoes.
        const float s = moves ? 1.0f : sign;
        EXPECT_NEAR(res.pos_ind_b1.at(p, col, 1, 1), s * b1, 2e-4);
        EXPECT_NEAR(res.pos_ind_b2.at(p, col, 1, 1), s * b2, 2e-4);
      }
    }
  }
}

// A linear run draws force integration path 1 where each move put it, a line per segment (so a
// DXF capture armed with the meshing on keeps it): at every position the polygon round the mover,
// shifted along x as far as the move shifted the mover (0 at the start, less than the pitch of
// 12 mm, and not the same at every position). Before, the path was not drawn in the loop.
TEST_F(MultiRunCommand, ALinearRunDrawsTheForcePathWhereTheMovePutIt) {
  linear_mover_run(1, 25.0f, 5);
  calc::MultiRunArgs args;
  std::vector<model::DxfEntity> lines;
  ASSERT_EQ(call([&] {
              model::DxfCaptureState& c = model::dxf_capture();
              c.dxf_capture_on = 1;
              c.capacity = model::kMaxDxfEntities;
              calc::calc_field_multi(args);
              lines = c.entities;
              c = model::DxfCaptureState{};
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  const int positions = state().calc.multi_ctrl->num_move_pos;
  ASSERT_EQ(positions, 7);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(4 * positions));
  const std::array<float, 5> x{-0.01f, 0.04f, 0.04f, -0.01f, -0.01f};
  const std::array<float, 5> y{0.0115f, 0.0115f, 0.03f, 0.03f, 0.0115f};
  std::vector<double> shifts;
  for (int p = 0; p < positions; ++p) {
    SCOPED_TRACE("position " + std::to_string(p + 1));
    const double shift = lines[static_cast<std::size_t>(4 * p)].v[0] - x[0];
    EXPECT_GE(shift, -1e-6);
    EXPECT_LT(shift, 0.012);
    for (std::size_t i = 0; i < 4; ++i) {
      const model::DxfEntity& e = lines[static_cast<std::size_t>(4 * p) + i];
      EXPECT_EQ(e.kind, 'L');
      EXPECT_NEAR(e.v[0], x[i] + shift, 1e-6);
      EXPECT_NEAR(e.v[1], y[i], 1e-6);
      EXPECT_NEAR(e.v[2], x[i + 1] + shift, 1e-6);
      EXPECT_NEAR(e.v[3], y[i + 1], 1e-6);
    }
    shifts.push_back(shift);
  }
  EXPECT_NEAR(shifts.front(), 0.0, 1e-6);
  EXPECT_GT(*std::max_element(shifts.begin(), shifts.end()), 0.001);
}

// An extra line in the gap band of the mover (inside the move path) goes with the mover as far
// as the move shifted it: at 30 mm on the antiperiodic pitch of 12 mm the mover stands 6 mm on,
// and the force along the line is that of the line 6 mm on in the model as it stands there.
// Before, the line was shifted by 30 mm, beyond the end of the model, and its force was 0.
TEST_F(MultiRunCommand, AnExtraLineOnTheMoverGoesWithItWithinThePeriod) {
  // Along y = 11.75 mm from x = 1 to 5 mm.
  const std::array<double, 3> xs{0.001, 0.003, 0.005};
  constexpr double kY = 0.01175;
  linear_mover_run(1, 25.0f, 5);
  calc::MultiRunArgs args;
  ASSERT_EQ(call([&] {
              calc::MultiCtrl& mc = *state().calc.multi_ctrl;
              mc.pos_wdg_count = 1;
              std::vector<float> line_x, line_y;
              for (const double x : xs) {
                line_x.push_back(static_cast<float>(x));
                line_y.push_back(static_cast<float>(kY));
              }
              set_one_extra_line(mc, line_x, line_y);
              calc::calc_field_multi(args);
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 7);
  const calc::PosResultTables res = state().calc.multi_pos->results;
  const double run_force = std::hypot(res.eval.line_force_n[0], res.eval.line_force_t[0]);

  // The model at the last position, 30 mm: the mover 6 mm on.
  displaced_mover(1, 6.0);
  std::vector<float> x, y;
  for (const double v : xs) {
    x.push_back(static_cast<float>(v + 0.006));
    y.push_back(static_cast<float>(kY));
  }
  const calc::StepForce f = polyline_force(x, y, true);
  const double want = std::hypot(f.fx, f.fy);
  ASSERT_GT(want, 1e-3);
  EXPECT_NEAR(run_force, want, 1e-3 * want);
}

// With the outer part moving (the stator, outside the mover's path) an extra line goes with the
// side that moves: a line in the stator's gap band is shifted as far as the move shifted the
// stator, a line in the mover's gap band (inside the path) stays. Before, a linear run shifted
// the line inside the path and left the other: the stator's line stood beyond the end of the
// model (force 0) and the mover's went with the stator.
TEST_F(MultiRunCommand, AnExtraLineGoesWithTheStatorWhenTheOuterPartMoves) {
  struct Case {
    const char* name;
    double y;  // m
    bool moves;
  };
  // Along y from x = 1 to 5 mm.
  const std::array<double, 3> xs{0.001, 0.003, 0.005};
  for (const Case k : {Case{"in the stator's gap band", 0.0105, true},
                       Case{"in the mover's gap band", 0.01175, false}}) {
    SCOPED_TRACE(k.name);
    linear_mover_run(1, 25.0f, 5);
    calc::MultiRunArgs args;
    ASSERT_EQ(call([&] {
                calc::MultiCtrl& mc = *state().calc.multi_ctrl;
                mc.pos_wdg_count = 1;
                std::vector<float> line_x, line_y;
                for (const double x : xs) {
                  line_x.push_back(static_cast<float>(x));
                  line_y.push_back(static_cast<float>(k.y));
                }
                set_one_extra_line(mc, line_x, line_y);
                model::set_move_outer_region(1);
                calc::calc_field_multi(args);
              }),
              "");
    ASSERT_EQ(args.status, 0) << args.message;
    const calc::PosResultTables res = state().calc.multi_pos->results;
    // The model at the last position, 30 mm: the stator 6 mm on.
    displaced_mover(1, 6.0, "out");
    std::vector<float> x, y;
    for (const double v : xs) {
      x.push_back(static_cast<float>(v + (k.moves ? 0.006 : 0.0)));
      y.push_back(static_cast<float>(k.y));
    }
    const calc::StepForce f = polyline_force(x, y, true);
    const double want = std::hypot(f.fx, f.fy);
    ASSERT_GT(want, 1e-2);
    EXPECT_NEAR(res.eval.line_force_n[0], f.fx, 1e-3 * want);
    EXPECT_NEAR(res.eval.line_force_t[0], f.fy, 1e-3 * want);
  }
}

// The force on the mover of a linear run over more than one period (0 to 28 mm in steps of 7 mm
// on the antiperiodic pitch of 12 mm): force path 1, the polygon round the mover, goes with the
// mover as far as the move shifted it, and the force at every position is that along the
// polygon so shifted in the model displaced there. Before, the path went by the whole offset:
// at 14 mm, where the mover stands 2 mm on, its side crossed the mover and the run ended with
// " The polyline for force calculation goes out of air space !".
TEST_F(MultiRunCommand, TheForceOnTheMoverIsThatOfTheModelAsItStandsBeyondThePeriod) {
  // Round the mover, its lower side in the mover's gap band, off the element sides there.
  const std::vector<float> xs{-0.0093f, 0.0407f, 0.0407f, -0.0093f, -0.0093f};
  const std::vector<float> ys{0.0113f, 0.0113f, 0.03f, 0.03f, 0.0113f};
  linear_mover_run(1, 21.0f, 3);
  calc::MultiRunArgs args;
  ASSERT_EQ(call([&] {
              calc::MultiCtrl& mc = *state().calc.multi_ctrl;
              mc.pos_wdg_count = 1;
              mc.force_eval = 1;
              EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, xs, ys), 0);
              calc::calc_field_multi(args);
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 5);
  const calc::PosResultTables res = state().calc.multi_pos->results;
  // The run's forces are those of the whole machine: its factor from the first position, where
  // nothing moved.
  double factor = 0.0;
  for (int p = 1; p <= 5; ++p) {
    const double offset = 7.0 * (p - 1);
    SCOPED_TRACE(offset);
    const double shift = within_period(offset, 12.0, true).first;
    displaced_mover(1, shift);
    std::vector<float> x = xs;
    for (float& v : x) v = static_cast<float>(v + shift / 1000.0);
    const calc::StepForce f = polyline_force(x, ys, false);
    ASSERT_GT(std::fabs(f.fy), 0.5f);
    if (p == 1) factor = res.force2_grid.at(1, 1, 1, 1) / f.fy;
    ASSERT_GT(factor, 0.0);
    EXPECT_NEAR(res.force1_grid.at(p, 1, 1, 1) / factor, f.fx, 1e-3 * std::fabs(f.fy));
    EXPECT_NEAR(res.force2_grid.at(p, 1, 1, 1) / factor, f.fy, 1e-3 * std::fabs(f.fy));
  }
}

// A linear run of the mover of two periodic pitches (24 mm) over many heights of its 1 mm gap
// band, 0 to 15 mm in steps of 2.5 mm, cut off along its own half of the gap and its force path
// along the stator's half: the force on the mover at each position, along the move and across
// it, is that of the mover built there, to 1.5 % of the attraction (about 200 N; the models
// built at positions a slot pitch apart differ by up to 1.4 N along the move). The part of the
// mover's gap surface shifted past the periodic side is laid again at the other side, and the
// band is closed by short side chains. Before, the band was closed by chains from the moved
// corners of the surface to the stator's, 10 mm along a band of 1 mm at a shift of 10 mm, and
// the run ended there with "No mesh along force integration path 1".
TEST_F(MultiRunCommand, AMoverShiftedFarAlongItsGapHasTheForceOfTheMoverBuiltThere) {
  const std::vector<float> xs{-0.0153f, 0.0393f, 0.0393f, -0.0153f, -0.0153f};
  const std::vector<float> ys{0.0103f, 0.0103f, 0.03f, 0.03f, 0.0103f};
  linear_mover_run(2, 12.5f, 5);
  calc::MultiRunArgs args;
  ASSERT_EQ(call([&] {
              calc::MultiCtrl& mc = *state().calc.multi_ctrl;
              mc.pos_wdg_count = 1;
              mc.force_eval = 1;
              // The mover cut off along its own half of the gap, as linear_mover_run set it.
              const std::vector<float> mx{-0.01f, 0.04f, 0.04f, -0.01f, -0.01f};
              const std::vector<float> my{0.0115f, 0.0115f, 0.03f, 0.03f, 0.0115f};
              EXPECT_EQ(calc::set_path_slot(calc::kSlotMovePath, mx, my), 0);
              EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, xs, ys), 0);
              calc::calc_field_multi(args);
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 7);
  const calc::PosResultTables res = state().calc.multi_pos->results;
  double factor = 0.0;
  for (int p = 1; p <= 7; ++p) {
    const double offset = 2.5 * (p - 1);
    SCOPED_TRACE(offset);
    ASSERT_NEAR(res.pos_value[static_cast<std::size_t>(p - 1)] * 1000.0, offset, 1e-3);
    ASSERT_EQ(run("linear_mover(" + std::to_string(1.5 + offset) + ", 2)\nsolve()\n" +
                  "fx, fy = force_torque(0, 10.3, 24, 10.3)"),
              "");
    const double fx = std::stod(eval("fx")), fy = std::stod(eval("fy"));
    ASSERT_GT(std::fabs(fy), 10.0);
    if (p == 1) factor = res.force2_grid.at(1, 1, 1, 1) / fy;
    ASSERT_GT(factor, 0.0);
    const double run_fx = res.force1_grid.at(p, 1, 1, 1) / factor;
    const double run_fy = res.force2_grid.at(p, 1, 1, 1) / factor;
    EXPECT_NEAR(run_fx, fx, 0.015 * std::fabs(fy));
    EXPECT_NEAR(run_fy, fy, 0.015 * std::fabs(fy));
  }
}

// A bar shifted by a linear run between two stators (0 to 5 mm in steps of 2.5 mm, five
// elements of its gaps a step), its force paths in both gaps: the bar alone moves, cut off from
// both stators along the two paths, and both gaps are joined again. The force on the bar at each
// position (that of path 1 less that of path 2) is that of the model built with the bar there,
// to 1.5 % of the attraction of one stator (about 110 N): the gap bands are meshed anew. Before,
// the second gap was neither cut nor joined but drawn out by the shift: at 2.5 mm the run gave
// -87.2 N along the move and -366.8 N across it, against -3.3 N and 1.9 N.
TEST_F(MultiRunCommand, ABarShiftedBetweenTwoGapsHasTheForceOfTheBarBuiltThere) {
  const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\ntwo_gap_mover(1.5)"), "");
  const auto polygon = [&](const std::string& name) {
    std::vector<float> v;
    for (int i = 1; i <= 4; ++i)
      v.push_back(static_cast<float>(std::stod(eval(name + "[" + std::to_string(i) + "]")) /
                                     1000.0));
    v.push_back(v.front());
    return v;
  };
  calc::MultiRunArgs args;
  ASSERT_NO_FATAL_FAILURE(shift_two_gap_bar(polygon("two_gap_path1_x"), polygon("two_gap_path1_y"),
                                            polygon("two_gap_path2_x"), polygon("two_gap_path2_y"),
                                            args));
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 3);
  const calc::PosResultTables res = state().calc.multi_pos->results;
  for (int p = 1; p <= 3; ++p) {
    const double offset = 2.5 * (p - 1);
    SCOPED_TRACE(offset);
    ASSERT_NEAR(res.pos_value[static_cast<std::size_t>(p - 1)] * 1000.0, offset, 1e-3);
    ASSERT_EQ(run("two_gap_mover(" + std::to_string(1.5 + offset) + ")\nsolve()\n" +
                  "fx, fy, attraction = two_gap_force()"),
              "");
    const double fx = std::stod(eval("fx")), fy = std::stod(eval("fy"));
    const double scale = std::fabs(std::stod(eval("attraction")));
    ASSERT_GT(scale, 50.0);
    // Where nothing moved the run solves the model as built.
    const double tolerance = (p == 1 ? 1e-4 : 0.015) * scale;
    EXPECT_NEAR(res.force1_grid.at(p, 1, 1, 1), fx, tolerance);
    EXPECT_NEAR(res.force2_grid.at(p, 1, 1, 1), fy, tolerance);
  }
}

// The same run with the force paths' lower edges on node rows of the gaps (12 mm in the lower
// gap, 23 mm in the upper one): the paths run along element sides where the mesh stands and
// enter and leave the shifted gap bands through nodes of their slanted sides. The force on the
// bar at each position is that of the model built with the bar there, to 1.5 % of the
// attraction of one stator, as for paths off the nodes. Before, the stress of a path leaving
// a band through a node began and ended on different sides of the node at the two slanted
// sides: at 2.5 mm the run gave 3.74 N across the move against 1.83 N. The paths enter the
// mesh at chain nodes, off them by the rounding of the coordinates; before the walk took them
// in there, the run ended with "No mesh along force integration path 1" at 2.5 mm.
TEST_F(MultiRunCommand, ForcePathsOnNodeRowsOfTheGapsHaveTheForceOfTheBarBuiltThere) {
  const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\ntwo_gap_mover(1.5)"), "");
  const std::vector<float> xs{-0.03f, 0.054f, 0.054f, -0.03f, -0.03f};
  const std::vector<float> y1{0.012f, 0.012f, 0.05f, 0.05f, 0.012f};
  const std::vector<float> y2{0.023f, 0.023f, 0.05f, 0.05f, 0.023f};
  calc::MultiRunArgs args;
  ASSERT_NO_FATAL_FAILURE(shift_two_gap_bar(xs, y1, xs, y2, args));
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 3);
  const calc::PosResultTables res = state().calc.multi_pos->results;
  for (int p = 1; p <= 3; ++p) {
    const double offset = 2.5 * (p - 1);
    SCOPED_TRACE(offset);
    ASSERT_EQ(run("two_gap_path1_y = {12}\ntwo_gap_path2_y = {23}\ntwo_gap_mover(" +
                  std::to_string(1.5 + offset) + ")\nsolve()\n" +
                  "fx, fy, attraction = two_gap_force()"),
              "");
    const double fx = std::stod(eval("fx")), fy = std::stod(eval("fy"));
    const double scale = std::fabs(std::stod(eval("attraction")));
    ASSERT_GT(scale, 50.0);
    EXPECT_NEAR(res.force1_grid.at(p, 1, 1, 1), fx, 0.015 * scale);
    EXPECT_NEAR(res.force2_grid.at(p, 1, 1, 1), fy, 0.015 * scale);
  }
}

// The loss run on the linear mover (one antiperiodic pitch of 12 mm) from 0 to 21 mm in two
// steps: the move brings a shift that passes the period less 0.35 of a step back by whole
// periods, so the mover stands 1.5 mm back at 10.5 mm (reversed) and 3 mm back at 21 mm, its
// end beyond the model's side. The force path, the polygon round the mover 1.3 mm off the
// model's sides (the move path too, along which the mover was cut off), goes with the mover as far as
// the move shifted it, and the force of every position is that along the polygon so shifted in
// the model displaced there, on one worker as on three. Before, the force was taken along the
// polygon where it stood at the call: at 10.5 mm its side crossed the mover, and the run ended
// with " The polyline for force calculation goes out of air space !".
TEST_F(MultiRunCommand, TheLossRunTakesTheForceOnTheMoverAsItStands) {
  const std::vector<float> xs{-0.0013f, 0.0133f, 0.0133f, -0.0013f, -0.0013f};
  const std::vector<float> ys{0.0113f, 0.0113f, 0.03f, 0.03f, 0.0113f};
  struct Position {
    double offset, shift;  // mm
  };
  const Position positions[] = {{0.0, 0.0}, {10.5, -1.5}, {21.0, -3.0}};
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    linear_mover_run(1, 21.0f, 3);
    std::vector<std::pair<double, double>> solved;  // (offset mm, torque per unit length)
    calc::LossEngineArgs args;
    ASSERT_EQ(call([&] {
                EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, xs, ys), 0);
                calc::OpTables& op = calc::multiloss_state().op;
                op.op_count = 1;
                op.op_speed[0] = 1.0f;
                op.op_current[0] = 0.0f;
                op.op_beta[0] = 0.0f;
                state().base.machine->move_period = 12.0f;
                state().base.machine->num_par_wdgs = 1.0f;
                calc::LossEngineServices sv;
                sv.after_solve = [&](int, int n, int k) {
                  const calc::PosResultTables& res = state().calc.multi_pos->results;
                  solved.emplace_back(res.pos_value[static_cast<std::size_t>(n - 1)] * 1000.0,
                                      res.pos_torque.at(n, 1, k, 1) /
                                          calc::multiloss_state().length_factor);
                };
                const quelm::test::WorkerCount count(workers);
                calc::calc_field_multi_loss(args, sv);
              }),
              "");
    ASSERT_EQ(args.status, 0) << args.message;
    ASSERT_EQ(solved.size(), std::size(positions));
    for (std::size_t p = 0; p < solved.size(); ++p) {
      const Position& at = positions[p];
      SCOPED_TRACE(at.offset);
      ASSERT_NEAR(solved[p].first, at.offset, 1e-4);
      displaced_mover(1, at.shift);
      std::vector<float> x = xs;
      for (float& v : x) v = static_cast<float>(v + at.shift / 1000.0);
      const calc::StepForce f = polyline_force(x, ys, false, 0);
      ASSERT_GT(std::fabs(f.torque), 1e-3f);
      EXPECT_NEAR(solved[p].second, f.torque, 1e-3 * std::fabs(f.torque));
    }
  }
}

// The iron losses of an operating point of a linear run are those of the frequency of its
// speed over the movement period, 1000 v / period (2.5 m/s over 12 mm: 208.3 Hz), as every
// other run of a linear machine takes it. Before, the loss run took p v / 60 of a turning
// machine (0.083 Hz for two pole pairs), as if the speed were in revolutions a minute.
TEST_F(MultiRunCommand, TheLossRunOfALinearMoverTakesTheFrequencyOfItsSpeedOverThePeriod) {
  linear_mover_run(1, 21.0f, 3);
  calc::LossEngineArgs args;
  float frequency = -1.0f;
  ASSERT_EQ(call([&] {
              calc::OpTables& op = calc::multiloss_state().op;
              op.op_count = 1;
              op.op_speed[0] = 2.5f;
              op.op_current[0] = 0.0f;
              op.op_beta[0] = 0.0f;
              state().base.machine->move_period = 12.0f;
              state().base.machine->num_par_wdgs = 1.0f;
              state().base.machine->num_pol_pair = 2;
              calc::LossEngineServices sv;
              sv.group_losses = [&](int, int, float) {
                frequency = state().model.fe_loss->loss_frequency;
              };
              calc::calc_field_multi_loss(args, sv);
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_NEAR(frequency, 1000.0 * 2.5 / 12.0, 1e-3);
}

// A run whose join of the air gap at a position the node table has no room for ends there,
// the table named and the model as it was: the linear mover, whose side chains across the gap
// grow longer with the shift. Before, the join took node keys without asking and the program
// ended with the integrity stop of NXT_NKEY.
TEST_F(MultiRunCommand, AJoinTheNodeTableHasNoRoomForEndsTheRunWithTheTableNamed) {
  const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\nlinear_mover(1.5, 2)"), "");
  calc::MultiRunArgs args;
  std::unique_ptr<model::ModelDb> before;
  ASSERT_EQ(call([&] {
              calc::MultiCtrl& mc = *state().calc.multi_ctrl;
              mc.move_action = calc::kMoveLinear;
              mc.nmove = 3;
              mc.range_phi = 12.0f;
              mc.phi_start = 0.0f;
              mc.pos_wdg_count = 1;
              mc.force_eval = -1;
              control().ctrl_word_block.set_logical(kWordMoveFlag, true);
              const std::vector<float> x{-0.01f, 0.04f, 0.04f, -0.01f, -0.01f};
              const std::vector<float> y{0.0115f, 0.0115f, 0.03f, 0.03f, 0.0115f};
              for (int slot = 1; slot <= calc::kPathSlots; ++slot) calc::path_slot(slot).count = 0;
              EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, x, y), 0);
              // The table filled up with lone nodes of zero potential, which the solve passes
              // over.
              const int first = model::db().nod_table.hwm + 1;
              model::test::fill_nodes(0, -0.5f, -0.9f);
              model::NodTable& t = model::db().nod_table;
              for (int k = first; k <= t.hwm; ++k) t.bc[static_cast<std::size_t>(k)] = 1;
              before = model::db().clone();
              calc::calc_field_multi(args);
            }),
            "");
  EXPECT_EQ(args.status, model::kStatusModelLimit) << args.message;
  EXPECT_EQ(args.message,
            "The moving part could not be joined to the fixed part at position 2: Model limit "
            "reached: nodes (80000 at most, 80000 in use)");
  EXPECT_TRUE(unchanged_but_the_field_since(*before));
}

// A magnet ring turning between two stators: with a second force path in the inner gap the run
// gives the force on the ring, that of the outer path less that of the inner one, whichever of
// the two paths is handed over first; each path alone gives the torque of a single solve.
TEST_F(MultiRunCommand, TheTorqueOnARingBetweenTwoGapsIsTheOuterPathLessTheInnerOne) {
  constexpr float kOuter = 23.0f, kInner = 13.25f;  // mm, in the outer and the inner gap
  const std::string fixture = quelm::test::fixture("airgap/double_gap_ring.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\ndouble_gap(30)"), "");
  quelm::test::write_file(file("10p.poc"), kPoc);
  ASSERT_EQ(run("multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 1, "
                "speed = 1500}\n"
                "model = {poles = 2, simpoles = 2, stacklength = 100, airgapdiameter = " +
                std::to_string(2.0f * kOuter) + "}\n"
                "assert(calc_field_multi(300, 1, 0.05) == 0)"),
            "");
  const calc::PosResultTables outer_run = state().calc.multi_pos->results;

  // The run's torque at its first position with force paths of the given radii (0: none).
  auto run_torque = [&](float first_mm, float second_mm) {
    calc::MultiRunArgs args;
    EXPECT_EQ(call([&] {
                for (int slot = 1; slot <= calc::kPathSlots; ++slot) calc::path_slot(slot).count = 0;
                for (const auto& [slot, radius] : {std::pair{calc::kSlotForcePath1, first_mm},
                                                   std::pair{calc::kSlotForcePath2, second_mm}}) {
                  if (radius <= 0.0f) continue;
                  calc::PathSpec spec;
                  spec.x1 = radius / 1000.0f;
                  std::vector<float> x, y;
                  calc::def_move_path(spec, x, y);
                  EXPECT_EQ(calc::set_path_slot(slot, x, y), 0);
                }
                calc::calc_field_multi(args);
              }),
              "");
    EXPECT_EQ(args.status, 0) << args.message;
    return double(state().calc.multi_pos->results.pos_torque.at(1, 1, 1, 1));
  };
  const double outer_only = outer_run.pos_torque.at(1, 1, 1, 1);
  const double inner_only = run_torque(kInner, 0.0f);  // the inner stator as the moving part
  const double outer_first = run_torque(kOuter, kInner), inner_first = run_torque(kInner, kOuter);

  // A single solve of the run's position: the model at its start with the run's currents.
  EXPECT_EQ(feed_position_currents(outer_run, 1), "");
  ASSERT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})\n"
                "t_outer = double_gap_torque(" + std::to_string(kOuter) + ")\n"
                "t_inner = double_gap_torque(" + std::to_string(kInner) + ")"),
            "");
  const double outer = std::stod(eval("t_outer")), inner = std::stod(eval("t_inner"));
  // The fixed inner magnets pull on the ring: the inner path carries most of the torque.
  const double scale = std::max(std::fabs(outer), std::fabs(inner));
  ASSERT_GT(std::fabs(inner), 0.5 * scale);
  EXPECT_NEAR(outer_only, outer, 0.02 * scale);
  EXPECT_NEAR(inner_only, inner, 0.02 * scale);
  EXPECT_NEAR(outer_first, outer_only - inner_only, 1e-5 * scale);
  EXPECT_NEAR(inner_first, outer_only - inner_only, 1e-5 * scale);
}

// The same ring turned by the run: the ring alone moves, cut off from both stators along the
// two force paths, and the air gap is joined again at both. The torque on the ring at each
// position is that of the model built with the ring there, the outer path less the inner one.
TEST_F(MultiRunCommand, ARingTurnedBetweenTwoGapsHasTheTorqueOfTheRingBuiltThere) {
  constexpr float kOuter = 23.0f, kInner = 13.25f;  // mm, in the ring's halves of both gaps
  const std::string fixture = quelm::test::fixture("airgap/double_gap_ring.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\ndouble_gap(0, true)"), "");
  quelm::test::write_file(file("10p.poc"), kPoc);
  ASSERT_EQ(run("multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 3, "
                "speed = 1500}\n"
                "model = {poles = 2, simpoles = 2, stacklength = 100, airgapdiameter = " +
                std::to_string(2.0f * kOuter) + "}\n"
                "assert(calc_field_multi(300, 1, 0.05) == 0)"),
            "");
  // The same run, on the records the command left, with the second force path.
  calc::MultiRunArgs args;
  ASSERT_EQ(call([&] {
              two_force_circles(kInner, kOuter);
              calc::calc_field_multi(args);
            }),
            "");
  ASSERT_EQ(args.status, 0) << args.message;
  const calc::PosResultTables res = state().calc.multi_pos->results;
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 3);
  for (int p = 1; p <= 3; ++p) {
    const double degrees =
        res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / 3.141592653589793;
    SCOPED_TRACE(degrees);
    EXPECT_NEAR(degrees, 15.0 * (p - 1), 1e-4);
    ASSERT_EQ(run("double_gap(" + std::to_string(degrees) + ", true, 60)"), "");
    EXPECT_EQ(feed_position_currents(res, p), "");
    ASSERT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})\n"
                  "t_ring = double_gap_torque(" + std::to_string(kOuter) + ") - " +
                  "double_gap_torque(" + std::to_string(kInner) + ")"),
              "");
    const double built = std::stod(eval("t_ring"));
    const double turned = res.pos_torque.at(p, 1, 1, 1);
    EXPECT_NEAR(turned, built, 0.03 * std::fabs(built));
  }
}

TEST_F(MultiRunCommand, CurvesThatCannotBeLoadedFailTheRun) {
  build(7);
  calc::MultiRunArgs args;
  const std::unique_ptr<model::ModelDb> before = model::db().clone();
  const float relax = state().calc.solver->relax_fact;
  ASSERT_EQ(call([&] {
              control().nonlin_flag = 1;
              state().calc.solver->maxit = 300;
              // A linear movement without moving: a kind of its own for the run only.
              state().calc.multi_ctrl->move_action = calc::kMoveLinear;
              control().ctrl_word_block.set_logical(kWordMoveFlag, false);
              calc::calc_field_multi(args);
            }),
            "");
  EXPECT_EQ(args.status, calc::kRunNoMesh);
  EXPECT_NE(args.message.find("attach magnetic curves"), std::string::npos);
  EXPECT_TRUE(unchanged_since(*before));
  // What the run set for itself is put back.
  EXPECT_EQ(state().calc.multi_ctrl->move_action, calc::kMoveLinear);
  EXPECT_EQ(state().calc.solver->relax_fact, relax);
}

TEST_F(MultiRunCommand, AModelWithoutSuperelementsIsNoRun) {
  ASSERT_EQ(run("new_model_force('empty', 'nothing')"), "");
  calc::MultiRunArgs args;
  const int colour = state().grf.plot->curve_colour;
  const float relax = state().calc.solver->relax_fact;
  ASSERT_EQ(call([&] { calc::calc_field_multi(args); }), "");
  EXPECT_EQ(args.status, calc::kRunNoMesh);
  // What the run changed for itself is put back.
  EXPECT_EQ(state().grf.plot->curve_colour, colour);
  EXPECT_EQ(state().calc.solver->relax_fact, relax);
}

// Without currents and magnets nothing drives the field: the run ends at its first solve as a
// model without field sources (status 1), not as a failed solver, and the model is as before.
TEST_F(MultiRunCommand, AModelWithoutFieldSourcesEndsTheRunAtItsFirstSolve) {
  build(2);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  calc::MultiRunArgs args;
  std::unique_ptr<model::ModelDb> before;
  ASSERT_EQ(call([&] {
              model::EleTable& et = model::db().ele_table;
              std::fill(et.mag_1.begin(), et.mag_1.end(), 0.0f);
              std::fill(et.mag_2.begin(), et.mag_2.end(), 0.0f);
              state().calc.multi_ctrl->currents.fill(0.0f);
              before = model::db().clone();
              calc::calc_field_multi(args);
            }),
            "");
  EXPECT_EQ(args.status, calc::kRunNoSources);
  EXPECT_NE(args.message.find("Model has no field sources: currents or magnetization"),
            std::string::npos)
      << args.message;
  EXPECT_TRUE(unchanged_since(*before));
}

TEST_F(MultiRunCommand, AMissingWaveformFileStopsTheScriptWithTheCommandsName) {
  build(7);
  std::remove(file("10p.poc").c_str());
  const std::size_t before = log().size();
  EXPECT_TRUE(command_error(run("calc_field_multi(300, 1, 0.05)")));
  const std::string added = log().substr(before);
  EXPECT_NE(added.find("ERROR: calc_field_multi(),\n No files or Error in read file xx.poc"),
            std::string::npos)
      << added;

}

// A result column whose entity is not found where its point stands ends the run with the
// column's message; the model comes back as it was.
TEST_F(MultiRunCommand, AColumnWithoutItsEntityEndsTheRun) {
  build(1);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  const calc::MultiCtrl mc_kept = mc;
  const calc::MultiWdgTab t_kept = t;
  const calc::PathSlot path_kept = calc::path_slot(calc::kSlotForcePath1);
  const std::unique_ptr<model::ModelDb> before = model::db().clone();
  struct Case {
    int kind1, kind2;
    bool deleted_winding;
    const char* message;
  };
  const Case cases[] = {
      // An induction point and an element column at a point off the mesh.
      {calc::kSrcElement, calc::kObsInductionPoint, false, "No evaluation element at red point"},
      {calc::kSrcElement, 20, false, "No evaluation element at red point"},
      // The first winding of the run no longer exists.
      {0, 0, true, "No elements found, deleted by mesh generation, force path wrong"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    mc = mc_kept;
    t = t_kept;
    calc::path_slot(calc::kSlotForcePath1) = path_kept;  // a failed run forgets path 1
    if (c.deleted_winding) {
      t.keys[0] = 999;
    } else {
      const auto at = static_cast<std::size_t>(mc.pos_wdg_count);
      t.flux_kind[at] = c.kind1;
      t.flux_kind2[at] = c.kind2;
      t.pt_x[at] = 0.5f;  // half a metre out: no mesh there
      t.pt_y[at] = 0.5f;
      mc.pos_wdg_count += 1;
    }
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, calc::kRunNoMesh);
                EXPECT_EQ(args.message, c.message);
              }),
              "");
    EXPECT_TRUE(unchanged_since(*before));
  }
}

// A run that a force path ends (the second path in the rotor's iron, or a path beyond the mesh
// refused at the set-up) says why on the message line, which the log of a script holds, and in
// the result file open for the run. Before, the second path's leaving the air was given to the
// script as " The polyline for force calculation goes out of air space !", the first path's
// text, and the result file held no word of either.
TEST_F(MultiRunCommand, AForcePathThatEndsTheRunIsNamedInTheMessagesAndTheResultFile) {
  class Said : public MessageSink {
   public:
    void write_mess(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
  };
  struct Case {
    float second_mm;  // the radius of force path 2 (path 1 in the gap)
    int status;
    const char* reason;
  };
  const Case cases[] = {
      {15.0f, calc::kRunNoMesh, "The polyline 2 for force calculation goes out of air space !"},
      {100.0f, calc::kRunRefused, "No elements along force/move path"},
  };
  build(3);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    calc::MultiRunArgs args;
    auto sink = std::make_unique<Said>();
    const Said* said = sink.get();
    std::unique_ptr<MessageSink> program = std::move(state().base.messages);
    state().base.messages = std::move(sink);
    const std::string error = call([&] {
      two_force_circles(c.second_mm);
      int unit = 0;
      io::file_open(file("refused.BCH"), io::kFormText, io::kModeNew, unit);
      state().io.file_units->result_unit = unit;
      args.write_file = 1;
      calc::calc_field_multi(args);
      std::string name;
      io::file_close(unit, name, 1, io::kModeNew);
      state().io.file_units->result_unit = 0;
    });
    const std::vector<std::string> texts = said->texts;
    state().base.messages = std::move(program);
    ASSERT_EQ(error, "");
    EXPECT_EQ(args.status, c.status);
    EXPECT_EQ(trimmed(args.message).substr(trimmed(args.message).find_first_not_of(' ')),
              c.reason);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return t.find(c.reason) != std::string::npos;
    }));
    const std::string written = quelm::test::read_file(file("refused.BCH"));
    EXPECT_NE(written.find(c.reason), std::string::npos) << written;
  }
}

// Force path 2 in the rotor iron (15 mm; path 1 in the gap at 26.25 mm) ends the run. The
// message line, which the log of a script holds, says it as the stress integral found it, once
// for the path, and the run says it again at its end in its own words, naming the second path;
// the screen row under the mask holds the run's text while it ends.
TEST_F(MultiRunCommand, AForcePathOutOfTheAirIsSaidOnceByTheIntegralAndOnceByTheRun) {
  build(3);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  AirSpaceMessages said;
  calc::MultiRunArgs args;
  const std::string error = call([&] {
    two_force_circles(15.0f);
    calc::calc_field_multi(args);
  });
  said.put_back();
  const std::vector<std::string>& line = said.line();
  const std::vector<std::string>& screen = said.screen();
  ASSERT_EQ(error, "");
  EXPECT_EQ(args.status, calc::kRunNoMesh);
  EXPECT_EQ(line, (std::vector<std::string>{std::string(calc::kElementOutOfAir),
                                            std::string(calc::kPath2OutOfAir)}));
  EXPECT_EQ(screen, std::vector<std::string>{"24:" + std::string(calc::kPathOutOfAir)});
}

// With losses, every position's flux density of a stator iron element is kept for the element
// data commands: the field of a single solve at that angle.
TEST_F(MultiRunCommand, TheStoredFluxDensityOfEachPositionIsThatOfASingleSolve) {
  build(3);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  ASSERT_EQ(call([&] {
              calc::MultiRunArgs args;
              args.losses = 1;
              calc::calc_field_multi(args);
              EXPECT_EQ(args.status, 0) << args.message;
            }),
            "");
  const calc::PosResultTables res = state().calc.multi_pos->results;
  const calc::LossLists& lists = *state().calc.loss_lists;
  ASSERT_GT(lists.sta_ele_count, 0);
  const int key = lists.sta_ele_list[0];
  std::vector<float> b1(3), b2(3), position(3);
  for (int p = 1; p <= 3; ++p) {
    int status = 1;
    const auto u = static_cast<std::size_t>(p - 1);
    elem_induc_at_step(key, p, 1, position[u], b1[u], b2[u], status);
    ASSERT_EQ(status, 0) << p;
  }
  // The positions beyond those stored are not available.
  {
    int status = 0;
    float a = 1, b = 1, c = 1;
    elem_induc_at_step(key, 9, 1, a, b, c, status);
    EXPECT_EQ(status, 1);
  }
  for (int p = 1; p <= 3; ++p) {
    const auto u = static_cast<std::size_t>(p - 1);
    const double degrees = res.pos_value[u] * 180.0 / 3.141592653589793;
    SCOPED_TRACE(degrees);
    EXPECT_NEAR(position[u], degrees, 1e-3);
    single_solve_torque(degrees, res, p);
    float x1 = 0.0f, x2 = 0.0f;
    calc::ele_induc(key, x1, x2);
    const double want = std::hypot(x1, x2);
    ASSERT_GT(want, 0.05);
    // Stored in whole millitesla per component.
    EXPECT_NEAR(std::hypot(b1[u], b2[u]), want, 1.5e-3);
  }
}

// A single position with losses stores its flux densities (those of a single solve) and, when
// conductor losses are asked for, the loss of the stator windings and their equivalent
// resistance: the loss grows with the square of the current, the resistance stays; no current
// leaves both at 0. The rotor carries magnets only: no rotor conductor loss.
TEST_F(MultiRunCommand, ASinglePositionGivesItsConductorLossAndEquivalentResistance) {
  build(1);
  // Winding A (the step's coil current) at its peak at the start.
  quelm::test::write_file(file("10p.poc"), "3\n1\n2\n3\n90\n330\n210\n180\nsin  \n0\n0\n");
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  // A run of one position stores into the loss arrays that an earlier run allocated.
  ASSERT_EQ(calc::alloc_loss_arrays(2, 1, 3), calc::kAllocDone);
  struct Case {
    float peak;
    float loss = 0.0f, resistance = 0.0f;
  };
  Case cases[] = {{10.0f}, {20.0f}, {0.0f}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.peak);
    ASSERT_EQ(run("multi.peakcurrent = " + std::to_string(c.peak) +
                  "\nassert(calc_field_multi(300, 1, 0.05) == 0)"),
              "");
    calc::CalcResults& r = *state().calc.results;
    r = calc::CalcResults{};
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                args.losses = 1;
                args.cu_losses = 1;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
    ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 1);
    const calc::PosResultTables res = state().calc.multi_pos->results;
    EXPECT_EQ(r.snapshot_current[0], res.step_irms[0]);
    EXPECT_EQ(r.cu_loss_rotor[0], 0.0f);
    EXPECT_EQ(r.equiv_resistance[1], 0.0f);
    c.loss = r.cu_loss_stator[0];
    c.resistance = r.equiv_resistance[0];
    // The stator list is the longer one: its resistance goes first.
    ASSERT_GT(state().calc.loss_lists->sta_ele_count, state().calc.loss_lists->rot_ele_count);
    EXPECT_EQ(r.equiv_resistance_ordered[0], c.resistance);
    if (c.peak == 0.0f) continue;
    // The stored flux density of a stator iron element is that of a single solve there.
    const calc::LossLists& lists = *state().calc.loss_lists;
    ASSERT_GT(lists.sta_ele_count, 0);
    const int key = lists.sta_ele_list[0];
    calc::LossArrays& a = *state().calc.loss_arrays;
    const float b1 = a.el_fe_induction_1.at(key, 1, 1, 1) / 1000.0f;
    const float b2 = a.el_fe_induction_2.at(key, 1, 1, 1) / 1000.0f;
    single_solve_torque(0.0, res, 1);
    float x1 = 0.0f, x2 = 0.0f;
    calc::ele_induc(key, x1, x2);
    ASSERT_GT(std::hypot(x1, x2), 0.05);
    EXPECT_NEAR(std::hypot(b1, b2), std::hypot(x1, x2), 1.5e-3);
  }
  ASSERT_GT(cases[0].loss, 0.0f);
  ASSERT_GT(cases[0].resistance, 0.0f);
  EXPECT_NEAR(cases[1].loss, 4.0f * cases[0].loss, 1e-3f * cases[1].loss);
  EXPECT_NEAR(cases[1].resistance, cases[0].resistance, 1e-3f * cases[0].resistance);
  EXPECT_EQ(cases[2].loss, 0.0f);
  EXPECT_EQ(cases[2].resistance, 0.0f);
}

// A single position with losses takes the iron losses of its own field, whatever run came
// before it: the stator's iron losses (the side tables, the losses the loss report of the
// result file prints, and the loss density of every element evaluated, which stays with the
// model put back) are those of the same position solved first in a fresh program, also after
// a run over a whole period with losses whose flux densities are still stored.
TEST_F(MultiRunCommand, ASinglePositionWithLossesTakesItsOwnFieldWhateverRunCameBefore) {
  build(1);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  const auto losses_run = [&] {
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                args.losses = 1;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
  };
  struct Seen {
    float stator = 0.0f;   // W, the stator's iron losses of the side tables
    float report = 0.0f;   // W, those of the loss report
    double density = 0.0;  // W/m^3 m^2: the loss densities over the element areas
  };
  const auto single = [&] {
    losses_run();
    EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 1);
    Seen s;
    const calc::SideLossTab& t = calc::multiloss_state().stator;
    for (int k = 1; k <= t.reg_count; ++k) s.stator += t.reg_loss(1, k);
    const calc::MoveLossResults& m = calc::loss_state().move;
    EXPECT_EQ(m.points.size(), 1u);
    if (!m.points.empty())
      for (float v : m.points[0].fe_stator) s.report += v;
    const model::ModelDb& d = model::db();
    for (int e = 1; e <= d.ele_table.hwm; ++e)
      if (d.ele_table.in_use(e))
        s.density += d.ele_table.loss_density[static_cast<std::size_t>(e)] *
                     std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(e)], e));
    return s;
  };
  const Seen first = single();
  ASSERT_GT(first.stator, 0.0f);
  ASSERT_GT(first.density, 0.0);
  // The period of the currents in 13 positions, with losses.
  ASSERT_EQ(run("multi.movepos1 = 180 multi.movesteps = 13\n"
                "assert(calc_field_multi(300, 1, 0.05) == 0)"),
            "");
  losses_run();
  ASSERT_GE(state().calc.loss_lists->loss_pos_count, 3);
  ASSERT_EQ(run("multi.movepos1 = 30 multi.movesteps = 1\n"
                "assert(calc_field_multi(300, 1, 0.05) == 0)"),
            "");
  const Seen again = single();
  EXPECT_NEAR(again.stator, first.stator, 1e-4f * first.stator);
  EXPECT_NEAR(first.report, first.stator, 1e-4f * first.stator);
  EXPECT_NEAR(again.report, first.stator, 1e-4f * first.stator);
  EXPECT_NEAR(again.density, first.density, 1e-4 * first.density);
  EXPECT_LE(state().calc.loss_lists->loss_pos_count, 1);
}

// A single position over several current steps computes its conductor losses at the last step
// only, into that step's cell; the losses of the loss report are those of that step, as its
// iron losses are (not a cell that the step never wrote, which holds an earlier run's loss).
TEST_F(MultiRunCommand, ASinglePositionReportsTheConductorLossOfItsLastCurrentStep) {
  build(1);
  // Winding A (the step's coil current) at its peak at the start.
  quelm::test::write_file(file("10p.poc"), "3\n1\n2\n3\n90\n330\n210\n180\nsin  \n0\n0\n");
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  struct Case {
    std::vector<float> factors;  // of the peak current, per current step
    float reported = 0.0f, stored = 0.0f;
  };
  Case cases[] = {{{1.0f}}, {{1.0f, 0.5f}}, {{0.5f, 1.0f, 0.5f}}, {{0.5f, 1.0f}}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.factors.size());
    ASSERT_EQ(call([&] {
                calc::MultiCtrl& mc = *state().calc.multi_ctrl;
                mc.nsteps = static_cast<int>(c.factors.size());
                std::copy(c.factors.begin(), c.factors.end(), mc.currents.begin());
                calc::MultiRunArgs args;
                args.losses = 1;
                args.cu_losses = 1;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
    ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 1);
    const calc::MoveLossResults& m = calc::loss_state().move;
    ASSERT_EQ(m.points.size(), 1u);
    c.reported = m.points[0].cu_stator;
    c.stored = state().calc.results->cu_loss_stator[c.factors.size() - 1];
    EXPECT_EQ(c.reported, c.stored);
  }
  const float full = cases[0].reported;
  ASSERT_GT(full, 0.0f);
  EXPECT_NEAR(cases[1].reported, 0.25f * full, 1e-3f * full);
  EXPECT_NEAR(cases[2].reported, 0.25f * full, 1e-3f * full);
  EXPECT_NEAR(cases[3].reported, full, 1e-3f * full);
}

// The line evaluation of path 1 at each position and the force-density file of a run: the
// samples carry the torque of the position (Maxwell stress r² B_N B_T/μ0 over the angle), and
// the file holds one block per position with the radius in millimetres (the samples keep metres).
TEST_F(MultiRunCommand, ThePathSamplesCarryTheTorqueAndGoToTheForceDensityFile) {
  build(2);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  state().calc.multi_ctrl->force_dens_eval = 1;
  int unit = 0;
  io::file_open(file("dens.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  ASSERT_EQ(call([&] {
              calc::MultiRunArgs args;
              args.path1_units[0] = unit;
              args.path1_units[1] = unit;
              args.path1_title = "Path one";
              calc::calc_field_multi(args);
              EXPECT_EQ(args.status, 0) << args.message;
            }),
            "");
  std::string name = "dens.txt";
  io::file_close(unit, name, 1, io::kModeNew);
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  const calc::LineSamples& s = res.eval.path1;  // those of the last position
  ASSERT_GT(s.count, 45);
  EXPECT_EQ(state().calc.multi_ctrl->eval.path1_samples, s.count);
  // r² FT integrated over the angle of the pole pitch, times the stack length and the 4 pitches.
  constexpr double kRad = 3.141592653589793 / 180.0;
  double torque = 0.0;
  for (int k = 1; k < s.count; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const double g0 = std::pow(s.radius[u - 1], 2) * s.ft[u - 1];
    const double g1 = std::pow(s.radius[u], 2) * s.ft[u];
    torque += 0.5 * (g0 + g1) * (s.x[u] - s.x[u - 1]) * kRad;
  }
  torque *= 0.1 * 4.0;
  const double run_torque = res.pos_torque.at(2, 1, 1, 1);
  ASSERT_GT(std::fabs(run_torque), 1.0);
  EXPECT_NEAR(std::fabs(torque), std::fabs(run_torque), 0.03 * std::fabs(run_torque));
  // One block per position, a row per sample, the radius in millimetres.
  const std::string text = quelm::test::read_file(file("dens.txt"));
  std::istringstream in(text);
  std::string line;
  int blocks = 0, rows = 0;
  while (std::getline(in, line)) {
    if (line.find("POSITION") != std::string::npos) {
      ++blocks;
      rows = 0;
    }
    int k = 0;
    double x = 0, fn = 0, ft = 0, r = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf", &k, &x, &fn, &ft, &r) == 5) {
      ++rows;
      EXPECT_NEAR(r, kMoveRadius, 0.01) << line;
    }
  }
  EXPECT_EQ(blocks, 2);
  EXPECT_EQ(rows, s.count);
}

// The picture of each position: with a plot mode the run writes a numbered hardcopy of it at
// every position; with plot mode 0 none.
TEST_F(MultiRunCommand, APlotModeWritesAHardcopyOfEachPosition) {
  build(2);
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  model::open_grx_file(file("motor.mod"));
  state().grf.view->graphics_on = 1;
  state().grf.hardcopy->device = grf::kHardcopySvg;
  std::string in, out = file("");
  io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
  auto hardcopies = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(file("")))
      if (e.path().extension() == ".svg") ++n;
    return n;
  };
  for (const int mode : {0, 1}) {
    state().calc.multi_ctrl->eval.plot_mode = mode;
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
    EXPECT_EQ(hardcopies(), mode == 0 ? 0 : 2) << mode;
  }
  model::close_graphics();
}

}  // namespace multi_run_command_test
}  // namespace quelm::qsl::test
