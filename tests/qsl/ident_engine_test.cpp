// The flux-linkage identification run on the small linear four-pole PM sector: the stored phase
// flux linkages, taken to d/q here, are those of a PM machine (psi_d = psi_PM + Ld id,
// psi_q = Lq iq) and equal single field solutions at the same currents; grid points without
// current left unsolved with `skip_zero`; the number of positions from the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/ident/engine/ident_engine.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/source_excitation.h"
#include "calc/parallel/position_farm.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/materials/loss_data.h"
#include "model/materials/material_state.h"
#include "model/windings/phase_windings.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"
#include "qsl/data/elem_induc_steps.h"
#include "conducting_magnets.h"
#include "ident_run_fixture.h"
#include "air_space_messages.h"
#include "qsl_fixture.h"
#include "support/test_support.h"
#include "support/worker_count.h"

namespace quelm::qsl::test {
namespace ident_engine_test {

constexpr double kPi = 3.141592653589793;
// Windings A, C, B of the fixture (keys 1, 2, 3) and the electrical angles of their axes.
constexpr std::array<double, 3> kAxis = {0.0, 240.0, 120.0};

using Cx = std::complex<double>;

// The space vector (2/3) sum v_w e^{j axis_w} of three phase values.
Cx space_vector(const std::array<double, 3>& v) {
  Cx s = 0.0;
  for (std::size_t w = 0; w < 3; ++w) s += v[w] * std::polar(1.0, kAxis[w] * kPi / 180.0);
  return s * (2.0 / 3.0);
}

class IdentEngine : public IdentRunFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    build_ident_model("pm_poles(0, true)", 0.02625f);  // the circle through the middle of the gap
  }

  // The grid: current steps of `amps`, angle steps of `betas` (degrees).
  void grid(const std::vector<float>& amps, const std::vector<float>& betas) {
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.id_cur_index = static_cast<int>(amps.size());
    mc.num_id_steps = static_cast<int>(betas.size());
    calc::IdentGrid& g = *state().calc.ident_grid;
    for (std::size_t r = 0; r < betas.size(); ++r)
      for (std::size_t c = 0; c < amps.size(); ++c) {
        g.grid_amp[r][c] = amps[c];
        g.grid_angle[r][c] = betas[r];
      }
  }

  calc::IdentEngineArgs identify(int skip_zero = 0) {
    calc::IdentEngineArgs args;
    args.skip_zero = skip_zero;
    return identify(args);
  }
  calc::IdentEngineArgs identify(calc::IdentEngineArgs args,
                                 const calc::IdentEngineServices& services = {}) {
    EXPECT_EQ(call([&] { calc::calc_field_multi_3(args, services); }), "");
    return args;
  }

  // Force integration path 1 on the circle of radius r (metres) over the sector.
  static void force_path_at(float r) {
    calc::PathSpec spec;
    spec.x1 = r;
    std::vector<float> xs, ys;
    calc::def_move_path(spec, xs, ys);
    EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, xs, ys), 0);
  }

  // The fundamental (electrical period of half a turn) of a curve over the positions
  // 0, step, ... below half a turn: its amplitude.
  static double fundamental(const std::vector<double>& degrees, const std::vector<double>& v) {
    Cx s = 0.0;
    int n = 0;
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (degrees[k] >= 180.0 - 1e-3) break;
      s += v[k] * std::polar(1.0, -2.0 * degrees[k] * kPi / 180.0);
      ++n;
    }
    return n > 0 ? 2.0 * std::abs(s) / n : 0.0;
  }

  // The linear mover of the air-gap fixtures with two coil sides in the stator slots, the force
  // path the polygon round the mover (its lower side in the middle of the mover's gap band),
  // a translation of `nmove` moves over one pole pitch (12 mm) and the two coil sides as the
  // excited and observed windings, by their keys in this model.
  static constexpr const char* kMoverCoils =
      "def_new_wdg(3, 7.5, 'yellow', 'A', 100, 0, 'wi')\n"
      "def_new_wdg(9, 7.5, 'yellow', 'B', 100, 0, 'wi')\n";
  void find_mover_coils(std::array<int, 2>& keys) {
    EXPECT_EQ(call([&] {
                for (std::size_t w = 0; w < 2; ++w) {
                  int status = 0;
                  model::find_wb_at_xy(0.003f + 0.006f * static_cast<float>(w), 0.0075f, keys[w],
                                       status);
                  EXPECT_EQ(status, 0);
                }
              }),
              "");
  }
  void linear_mover_run(int nmove, std::array<int, 2>& keys) {
    ASSERT_EQ(run(std::string("linear_mover(1.5, 2)\n") + kMoverCoils), "");
    state().base.machine->move_period = 24.0f;
    for (int slot = 1; slot <= calc::kPathSlots; ++slot) calc::path_slot(slot).count = 0;
    const std::vector<float> x{-0.01f, 0.04f, 0.04f, -0.01f, -0.01f};
    const std::vector<float> y{0.0115f, 0.0115f, 0.03f, 0.03f, 0.0115f};
    EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, x, y), 0);
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = calc::kMoveLinear;
    mc.nmove = nmove;
    mc.range_phi = 12.0f;
    mc.pos_wdg_count = mc.num_windings = 2;
    mc.force_eval = 0;
    find_mover_coils(keys);
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    t.key_count = t.count_pos = 2;
    t.shape.code = model::kShapeCon;
    for (std::size_t w = 0; w < 2; ++w) {
      t.keys[w] = t.flux_key[w] = keys[w];
      t.kind[w] = t.flux_kind[w] = calc::kSrcWinding;
      t.amplitude[w] = t.phases[w] = 0.0f;
    }
    state().calc.solver->maxit = 1;  // the steel is linear
    control().ctrl_word_block.set_logical(kWordMoveFlag, true);
  }

  const calc::PosResultTables& res() const { return state().calc.multi_pos->results; }
  std::array<double, 3> fluxes(int k, int c, int r) const {
    return {res().flux_grid.at(k, 1, c, r), res().flux_grid.at(k, 2, c, r),
            res().flux_grid.at(k, 3, c, r)};
  }
  std::array<double, 3> currents(int k, int c, int r) const {
    return {res().curr_grid.at(k, 1, c, r), res().curr_grid.at(k, 2, c, r),
            res().curr_grid.at(k, 3, c, r)};
  }

  // The phase flux linkages of one field calculation of the model with the given currents.
  std::array<double, 3> single_solve(const std::array<double, 3>& i) {
    std::array<double, 3> psi{};
    EXPECT_EQ(call([&] {
                std::array<float, 3> cur{};
                for (std::size_t w = 0; w < 3; ++w) cur[w] = static_cast<float>(i[w]);
                int n = 3;
                calc::set_wdg_currents(n, cur, 1.0f);
                int status = 0;
                status = calc::calc_field_mag().code;
                EXPECT_EQ(status, 0);
                const float lf = calc::side_length_factor().length_factor;
                for (std::size_t w = 0; w < 3; ++w) {
                  int kind = calc::kSrcWinding;
                  float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
                  calc::calc_flux_wdg(kind, static_cast<int>(w) + 1, fr, fi, cr, ci, turns);
                  psi[w] = fr * 0.001 * lf;
                }
              }),
              "");
    return psi;
  }

  // M330 steel in the stator and the rotor iron, loaded for the solutions.
  void nonlinear_steel() {
    const std::string steel = std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC";
    ASSERT_EQ(run("local x, y = pd2c(14, 45)\n"
                  "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n"
                  "x, y = pd2c(43, 45)\n"
                  "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)"),
              "");
    EXPECT_EQ(call([] {
                int status = 0;
                std::string curves, check;
                status = calc::load_mc_for_calc(curves, check).code;
                EXPECT_EQ(status, 0) << curves << check;
              }),
              "");
    state().calc.solver->maxit = 300;
    control().nonlin_flag = 1;
    state().calc.fe_contr->error_perm = 0.05f;
  }
};

TEST_F(IdentEngine, LinearPmMachineGivesPsiPmPlusLdIdAndLqIq) {
  // Three current angles at 20 A, and the no-load points.
  grid({0.0f, 20.0f}, {0.0f, 90.0f, 45.0f});
  const calc::IdentEngineArgs args = identify();
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(args.done_flag, 1);
  EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 1);
  EXPECT_EQ(args.solves, 6);

  // The no-load point fixes the d axis.
  const Cx psi0 = space_vector(fluxes(1, 1, 1));
  const double psi_pm = std::abs(psi0);
  ASSERT_GT(psi_pm, 1e-4);
  const Cx to_dq = std::conj(psi0) / psi_pm;
  struct Dq {
    double id, iq, psid, psiq;
  };
  auto dq = [&](int r) {
    const Cx i = space_vector(currents(1, 2, r)) * to_dq;
    const Cx p = space_vector(fluxes(1, 2, r)) * to_dq;
    return Dq{i.real(), i.imag(), p.real(), p.imag()};
  };
  // Every angle step carries the full current, at its own angle.
  for (int r = 1; r <= 3; ++r) EXPECT_NEAR(std::hypot(dq(r).id, dq(r).iq), 20.0, 1e-3) << r;
  EXPECT_NEAR(std::arg(Cx(dq(2).id, dq(2).iq) / Cx(dq(1).id, dq(1).iq)), kPi / 2, 1e-4);
  // Ld and Lq of the first angle step describe the others.
  const Dq first = dq(1);
  ASSERT_GT(std::fabs(first.id), 1.0);
  ASSERT_GT(std::fabs(first.iq), 1.0);
  const double ld = (first.psid - psi_pm) / first.id, lq = first.psiq / first.iq;
  EXPECT_GT(ld, 0.0);
  EXPECT_GT(lq, 0.0);
  for (int r = 2; r <= 3; ++r) {
    const Dq p = dq(r);
    EXPECT_NEAR(p.psid, psi_pm + ld * p.id, 1e-3 * psi_pm) << r;
    EXPECT_NEAR(p.psiq, lq * p.iq, 1e-3 * psi_pm) << r;
  }

  // Single field solutions at the stored currents give the stored flux linkages.
  for (int r : {1, 2}) {
    const std::array<double, 3> single = single_solve(currents(1, 2, r));
    const std::array<double, 3> stored = fluxes(1, 2, r);
    for (std::size_t w = 0; w < 3; ++w)
      EXPECT_NEAR(stored[w], single[w], 2e-3 * psi_pm) << "angle step " << r << " winding " << w;
  }
}

TEST_F(IdentEngine, SkipZeroLeavesPointsWithoutCurrentUnsolved) {
  grid({0.0f, 20.0f}, {0.0f, 90.0f});
  calc::IdentEngineArgs args = identify(1);
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(args.solves, 2);  // the two points with current only
  for (int r = 1; r <= 2; ++r) {
    for (int e = 1; e <= 3; ++e) {
      EXPECT_EQ(res().flux_grid.at(1, e, 1, r), 0.0f) << r << " " << e;
      EXPECT_NE(res().flux_grid.at(1, e, 2, r), 0.0f) << r << " " << e;
    }
    EXPECT_EQ(res().pos_torque.at(1, 1, 1, r), 0.0f);
  }
  // Solved, the same points hold the magnet's flux.
  args = identify(0);
  EXPECT_EQ(args.solves, 4);
  EXPECT_NE(res().flux_grid.at(1, 1, 1, 1), 0.0f);
}

TEST_F(IdentEngine, PositionsFromTheRequest) {
  grid({10.0f}, {0.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.range_phi = 30.0f;
  struct Run {
    int positions = 0;
    std::vector<float> values;
  };
  auto positions = [&](int nmove) {
    mc.nmove = nmove;
    const calc::IdentEngineArgs args = identify();
    EXPECT_EQ(args.status, 0) << args.message;
    Run run;
    run.positions = mc.num_move_pos;
    for (int k = 0; k < run.positions; ++k)
      run.values.push_back(res().pos_value[static_cast<std::size_t>(k)]);
    return run;
  };
  // No request: one position, at the start.
  const Run none = positions(0);
  EXPECT_EQ(none.positions, 1);
  EXPECT_EQ(none.values.front(), 0.0f);
  // A negative request runs like its magnitude, over the range.
  const Run plus = positions(5), minus = positions(-5);
  EXPECT_GT(plus.positions, 1);
  EXPECT_EQ(minus.positions, plus.positions);
  EXPECT_EQ(minus.values, plus.values);
  EXPECT_NEAR(plus.values.back(), 30.0 * kPi / 180.0, 1e-5);
  // The model is put back after every run: the request word itself is left as it was.
  EXPECT_EQ(mc.nmove, -5);
}

// The positions on workers, each grid point of the linear machine solved from the initial
// reluctivities: the tables of the serial run, value for value.
TEST_F(IdentEngine, PositionsOnWorkersGiveTheSerialTables) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  grid({0.0f, 20.0f}, {0.0f, 90.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.range_phi = 30.0f;
  mc.nmove = 3;
  calc::PosResultTables serial;
  {
    const quelm::test::WorkerCount one(1);
    ASSERT_EQ(identify().status, 0);
    serial = res();
  }
  const int positions = mc.num_move_pos;
  ASSERT_GE(positions, 3);
  const quelm::test::WorkerCount three(3);
  const calc::IdentEngineArgs args = identify();
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(calc::parallel_state().last.workers, quelm::test::expected_workers(3));
  EXPECT_EQ(calc::parallel_state().last.taken, args.solves);
  EXPECT_EQ(calc::parallel_state().last.solved_here, 0);
  EXPECT_TRUE(res().flux_grid == serial.flux_grid);
  EXPECT_TRUE(res().curr_grid == serial.curr_grid);
  EXPECT_TRUE(res().pos_torque == serial.pos_torque);
  EXPECT_NE(res().flux_grid.at(positions, 1, 2, 2), 0.0f);
}

// A short request keeps its step and solves a few positions of its provisional 13: the
// workers are planned for the positions the loop reaches (a plan over 13 left them all to the
// first workers' blocks and forked workers that solved nothing).
TEST_F(IdentEngine, WorkersArePlannedForThePositionsTheLoopReaches) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  grid({0.0f, 20.0f}, {0.0f, 90.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.range_phi = 30.0f;
  mc.nmove = 3;
  const quelm::test::WorkerCount eight(8);
  const calc::IdentEngineArgs args = identify();
  ASSERT_EQ(args.status, 0) << args.message;
  // The positions solved (the one past the range end included), four grid points each.
  const int solved = args.solves / 4;
  ASSERT_EQ(solved * 4, args.solves);
  ASSERT_GE(solved, 3);
  ASSERT_LT(solved, 8);
  EXPECT_EQ(calc::parallel_state().last.workers, quelm::test::expected_workers(solved));
  EXPECT_EQ(calc::parallel_state().last.taken, args.solves);
  EXPECT_EQ(calc::parallel_state().last.solved_here, 0);
}

TEST_F(IdentEngine, SkewSectionsSolvedPerGridPoint) {
  grid({20.0f}, {0.0f});
  MachineParam& mp = *state().base.machine;
  struct Case {
    float skew;
    int nskew;
    int solves;  // per grid point: the sections and the unskewed pass, or S passes in place
  };
  std::vector<float> unskewed;
  for (const Case& c : {Case{5.0f, 1, 1}, Case{5.0f, 3, 4}, Case{0.0f, 4, 4}}) {
    mp.skew_angle = c.skew;
    mp.nskew = c.nskew;
    const calc::IdentEngineArgs args = identify();
    ASSERT_EQ(args.status, 0) << args.message;
    EXPECT_EQ(args.solves, c.solves) << c.skew << "/" << c.nskew;
    // The skew settings come back as they were.
    EXPECT_EQ(mp.skew_angle, c.skew);
    EXPECT_EQ(mp.nskew, c.nskew);
    std::vector<float> flux;
    for (int e = 1; e <= 3; ++e) flux.push_back(res().flux_grid.at(1, e, 1, 1));
    if (c.nskew == 1) unskewed = flux;
    const double scale = std::max({std::fabs(unskewed[0]), std::fabs(unskewed[1]),
                                   std::fabs(unskewed[2])});
    ASSERT_GT(scale, 0.0);
    double change = 0.0;
    for (std::size_t e = 0; e < 3; ++e) {
      change = std::max(change, std::fabs(double(flux[e]) - unskewed[e]));
      // Four solutions in place are the one solution; sections over 10 electrical degrees
      // change the flux a little.
      EXPECT_NEAR(flux[e], unskewed[e], (c.skew == 0.0f ? 1e-5 : 0.1) * scale) << e;
    }
    if (c.nskew == 3) {
      EXPECT_GT(change, 1e-4 * scale);
    }
  }
}

// Observed entities given by points: a winding picked at a point of its coil side gives the
// flux linkage of the winding at every position; a point on the moving part is carried with
// it, so that the element picked at the last position is the one under the point at the
// start; a point off the mesh ends the run with its message.
TEST_F(IdentEngine, PointEntitiesArePickedWhereTheModelStands) {
  grid({20.0f}, {0.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 5;
  mc.range_phi = 30.0f;
  mc.pos_wdg_count = 5;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  auto point_entity = [&](std::size_t at, int kind, double r_mm, double deg) {
    t.flux_kind[at] = kind;
    t.flux_key[at] = 0;
    t.flux_kind2[at] = 20;  // no second point
    t.flux_key2[at] = 0;
    t.pt_x[at] = static_cast<float>(r_mm / 1000.0 * std::cos(deg * kPi / 180.0));
    t.pt_y[at] = static_cast<float>(r_mm / 1000.0 * std::sin(deg * kPi / 180.0));
  };
  point_entity(3, calc::kSrcWinding, 33.0, 15.0);  // in the coil side of winding A
  point_entity(4, 1, 14.0, 30.0);                  // an element of the rotor iron
  int element_at_start = 0;
  EXPECT_EQ(call([&] {
              const calc::RegionPick p = calc::pick_region_at_point(t.pt_x[4], t.pt_y[4], 0, 1);
              ASSERT_EQ(p.error, 0);
              element_at_start = p.key;
            }),
            "");
  ASSERT_GT(element_at_start, 0);
  const calc::IdentEngineArgs args = identify();
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_GT(mc.num_move_pos, 2);
  const double psi_scale = std::fabs(res().flux_grid.at(1, 1, 1, 1));
  ASSERT_GT(psi_scale, 1e-4);
  for (int k = 1; k <= mc.num_move_pos; ++k) {
    EXPECT_NEAR(res().flux_grid.at(k, 4, 1, 1), res().flux_grid.at(k, 1, 1, 1), 1e-5 * psi_scale)
        << k;
    EXPECT_NE(res().flux_grid.at(k, 5, 1, 1), 0.0f) << k;
  }
  EXPECT_EQ(t.flux_key[3], 1);  // winding A
  EXPECT_EQ(t.flux_key[4], element_at_start);

  // The same entity off the mesh, given by its point alone as at the first run (the element
  // that run picked would put the observed entities inside the force path, where the model has
  // no coil sides to define the phase windings from).
  point_entity(4, 1, 70.0, 0.0);
  calc::path_slot(calc::kSlotMovePath).count = 0;
  const calc::IdentEngineArgs off = identify();
  EXPECT_EQ(off.status, calc::kIdentFailed);
  EXPECT_EQ(off.message, "No evaluation element at red point ");
  EXPECT_EQ(off.solves, 1);
}

// A translation: the mover of the linear machine shifted over one pole pitch (12 mm) past two
// coil sides in the stator slots. The positions are displacements in metres, the flux linkage
// at the end of the pitch is that of the start reversed, and at a position in between it is
// that of the machine built with its mover there.
TEST_F(IdentEngine, TranslationShiftsTheMoverOverThePitch) {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  std::array<int, 2> keys{};
  linear_mover_run(13, keys);  // beyond the requests that define the phase windings anew
  // The caller defined the two coil sides as the phase windings before.
  model::windings().phase_tabs.num_phases = 2;
  grid({0.0f}, {0.0f});
  const calc::IdentEngineArgs args = identify();
  ASSERT_EQ(args.status, 0) << args.message;
  const int n = mc.num_move_pos;
  ASSERT_GE(n, 7);
  for (int k = 2; k <= n; ++k)
    EXPECT_GT(res().pos_value[static_cast<std::size_t>(k - 1)],
              res().pos_value[static_cast<std::size_t>(k - 2)]) << k;
  EXPECT_NEAR(res().pos_value[static_cast<std::size_t>(n - 1)], 0.012, 1e-6);
  const double peak = std::fabs(res().flux_grid.at(1, 1, 1, 1));
  ASSERT_GT(peak, 1e-3);
  for (int e = 1; e <= 2; ++e)
    EXPECT_NEAR(res().flux_grid.at(n, e, 1, 1), -res().flux_grid.at(1, e, 1, 1), 5e-3 * peak);

  const int k = n / 2;
  const double d_mm = res().pos_value[static_cast<std::size_t>(k - 1)] * 1000.0;
  ASSERT_GT(d_mm, 3.0);
  const std::array<float, 2> run_flux{res().flux_grid.at(k, 1, 1, 1), res().flux_grid.at(k, 2, 1, 1)};
  const float lf = calc::side_length_factor().length_factor;  // of the run: 100 mm of stack
  EXPECT_FLOAT_EQ(lf, 100.0f);
  ASSERT_EQ(run("linear_mover(" + std::to_string(1.5 + d_mm) + ", 2)\n" + kMoverCoils), "");
  find_mover_coils(keys);
  EXPECT_EQ(call([&] {
              int status = 0;
              status = calc::calc_field_mag().code;
              EXPECT_EQ(status, 0);
              for (int w = 1; w <= 2; ++w) {
                int kind = calc::kSrcWinding;
                float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
                calc::calc_flux_wdg(kind, keys[static_cast<std::size_t>(w - 1)], fr, fi, cr, ci,
                                    turns);
                EXPECT_NEAR(run_flux[static_cast<std::size_t>(w - 1)], fr * 0.001 * lf, 0.01 * peak)
                    << w;
              }
            }),
            "");
}

// A skewed mover of the linear machine modelled by sections: the sections lie along the travel
// (x) alone, half the skew ahead to half behind the position, so that the flux linkage of a
// position is the mean of the unskewed run's at the section positions; the mover keeps its
// place across the travel.
TEST_F(IdentEngine, SkewSectionsOfATranslationLieAlongTheTravel) {
  std::array<int, 2> keys{};
  linear_mover_run(13, keys);
  model::windings().phase_tabs.num_phases = 2;
  grid({0.0f}, {0.0f});
  MachineParam& mp = *state().base.machine;
  ASSERT_EQ(identify().status, 0);
  std::vector<std::array<double, 2>> unskewed;
  for (int k = 1; k <= state().calc.multi_ctrl->num_move_pos; ++k)
    unskewed.push_back({res().flux_grid.at(k, 1, 1, 1), res().flux_grid.at(k, 2, 1, 1)});
  ASSERT_GE(unskewed.size(), 12u);
  const double peak = std::fabs(unskewed[0][0]);
  ASSERT_GT(peak, 1e-3);

  // Sections two steps ahead, at the position and two steps behind (the skew in mm).
  const double step = res().pos_value[1] - res().pos_value[0];
  ASSERT_GT(step, 0.0);
  mp.skew_angle = static_cast<float>(4.0 * step * 1000.0);
  mp.nskew = 3;
  const calc::IdentEngineArgs args = identify();
  ASSERT_EQ(args.status, 0) << args.message;
  for (int k = 3; k <= 10; ++k)
    for (std::size_t e = 0; e < 2; ++e) {
      const auto at = static_cast<std::size_t>(k - 1);
      const double mean = (unskewed[at - 2][e] + unskewed[at][e] + unskewed[at + 2][e]) / 3.0;
      EXPECT_NEAR(res().flux_grid.at(k, static_cast<int>(e) + 1, 1, 1), mean, 0.01 * peak)
          << k << " " << e;
    }
}

// Conducting magnets on the rotor: the eddy-current losses of every grid point come from the
// potentials stored at the magnet elements over the positions, and below the skin limit they
// grow with the square of the speed (and so of the frequency).
TEST_F(IdentEngine, ConductingMagnetsHaveEddyLossesPerGridPoint) {
  ASSERT_FALSE(make_magnets_conducting(1e5f).empty());  // S/m, a bonded magnet
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 7;  // 30 degree steps over one electrical period
  mc.range_phi = 180.0f;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  const std::vector<float> amps{0.0f, 20.0f}, betas{0.0f, 90.0f};
  using Table = std::vector<std::vector<float>>;  // [current step][angle step]
  auto run_at = [&](float rpm) {
    grid(amps, betas);
    MachineParam& mp = *state().base.machine;
    mp.speed = rpm;
    state().model.fe_loss->loss_frequency = rpm * static_cast<float>(mp.num_pol_pair) / 60.0f;
    calc::IdentEngineArgs in;
    in.loss_flag = 1;
    const calc::IdentEngineArgs args = identify(in);
    EXPECT_EQ(args.status, 0) << args.message;
    const calc::GridLosses& g = calc::loss_state().grid;
    Table t(amps.size(), std::vector<float>(betas.size(), 0.0f));
    EXPECT_EQ(g.ma_loss_r.ni(), static_cast<int>(amps.size()));
    EXPECT_EQ(g.ma_loss_r.nj(), static_cast<int>(betas.size()));
    for (int i = 1; i <= std::min(g.ma_loss_r.ni(), static_cast<int>(amps.size())); ++i)
      for (int j = 1; j <= std::min(g.ma_loss_r.nj(), static_cast<int>(betas.size())); ++j) {
        t[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = g.ma_loss_r.at(i, j);
        // The stator holds no magnets: the machine's magnet loss is the rotor's alone.
        EXPECT_EQ(g.ma_loss_s.at(i, j), 0.0f) << i << " " << j;
      }
    return t;
  };
  const Table slow = run_at(1500.0f);
  const Table fast = run_at(3000.0f);
  for (std::size_t c = 0; c < amps.size(); ++c) {
    for (std::size_t r = 0; r < betas.size(); ++r) {
      ASSERT_GT(slow[c][r], 0.0f) << c << " " << r;
      EXPECT_NEAR(fast[c][r] / slow[c][r], 4.0, 0.02) << c << " " << r;
    }
  }
  // The stator current adds its own field to the magnets' change.
  EXPECT_NE(slow[1][1], slow[0][1]);
}

// A short translation request defines the phase windings itself: the two stator coil sides,
// told apart from the mover across the direction of motion, become the phases in their order
// along the machine, and the run gives the flux linkages of the long request at the positions
// both share.
TEST_F(IdentEngine, ShortTranslationDefinesThePhaseWindingsOfTheLinearMachine) {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  std::array<int, 2> keys{};
  linear_mover_run(13, keys);
  model::windings().phase_tabs.num_phases = 2;  // long requests take the caller's windings
  grid({0.0f}, {0.0f});
  ASSERT_EQ(identify().status, 0);
  std::map<long, std::array<float, 2>> long_run;  // by the position in micrometres
  for (int k = 1; k <= mc.num_move_pos; ++k)
    long_run[std::lround(res().pos_value[static_cast<std::size_t>(k - 1)] * 1e6)] = {
        res().flux_grid.at(k, 1, 1, 1), res().flux_grid.at(k, 2, 1, 1)};
  const double peak = std::fabs(long_run.begin()->second[0]);
  ASSERT_GT(peak, 1e-3);

  linear_mover_run(6, keys);
  model::windings().phase_tabs.num_phases = 0;
  // The phase tables the run solves with (its end puts those of the call back).
  model::PhaseTabs pt;
  calc::IdentEngineServices services;
  services.after_solve = [&pt](int k, int, int, int) {
    if (k == 1) pt = model::windings().phase_tabs;
  };
  const calc::IdentEngineArgs args = identify({}, services);
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(model::windings().phase_tabs.num_phases, 0);
  ASSERT_EQ(pt.num_phases, 2);
  ASSERT_EQ(pt.num_positions, 2);
  EXPECT_EQ(pt.wkey[0][0], keys[0]);  // x = 3 mm first
  EXPECT_EQ(pt.wkey[1][1], keys[1]);
  int shared = 0;
  for (int k = 1; k <= mc.num_move_pos; ++k) {
    const auto at = long_run.find(std::lround(res().pos_value[static_cast<std::size_t>(k - 1)] * 1e6));
    if (at == long_run.end()) continue;
    ++shared;
    for (int e = 1; e <= 2; ++e)
      EXPECT_NEAR(res().flux_grid.at(k, e, 1, 1), at->second[static_cast<std::size_t>(e - 1)],
                  1e-4 * peak) << k << " " << e;
  }
  EXPECT_GE(shared, 3);
}


// With nonlinear steel every grid point starts from the reluctivities of the point solved
// before it (the second row from those of the first point's second row, every position from
// its first point at the position before, within a chain of five positions): a warm-started
// point gives the flux linkages of the same point solved alone from the start, within the
// stopping rule, in fewer passes.
TEST_F(IdentEngine, NonlinearWarmStartsSaveNotChangeTheSolution) {
  nonlinear_steel();
  // The passes of every solution of a run, by position and angle step.
  std::map<std::array<int, 3>, int> passes;  // (k, c, r)
  calc::IdentEngineServices sv;
  sv.after_solve = [&](int k, int c, int r, int) {
    passes[{k, c, r}] = state().calc.nonlin->pass;
  };
  auto run_grid = [&](const std::vector<float>& amps, const std::vector<float>& betas) {
    passes.clear();
    grid(amps, betas);
    const calc::IdentEngineArgs args = identify(calc::IdentEngineArgs{}, sv);
    EXPECT_EQ(args.status, 0) << args.message;
  };

  // One position: the second current step starts from the first.
  run_grid({60.0f, 61.0f}, {0.0f});
  const std::map<std::array<int, 3>, int> warm = passes;
  const std::array<double, 3> warm_flux = fluxes(1, 2, 1);
  run_grid({61.0f}, {0.0f});
  const int cold = passes[{1, 1, 1}];
  const std::array<double, 3> cold_flux = fluxes(1, 1, 1);
  EXPECT_GE(cold, 6);
  EXPECT_LT(warm.at({1, 2, 1}), cold);
  const double scale = std::max({std::fabs(cold_flux[0]), std::fabs(cold_flux[1]),
                                 std::fabs(cold_flux[2])});
  ASSERT_GT(scale, 1e-3);
  for (std::size_t w = 0; w < 3; ++w)
    EXPECT_NEAR(warm_flux[w], cold_flux[w], 5e-4 * scale) << w;

  // Three positions 2 degrees apart: each grid point starts from the same point at the
  // position before, the second angle step of the first position from the start.
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 2;
  mc.range_phi = 2.0f;
  run_grid({60.0f}, {0.0f, 10.0f});
  ASSERT_EQ(passes.size(), 6u);
  EXPECT_GE(passes.at({1, 1, 2}), cold - 2);
  for (int k = 2; k <= 3; ++k)
    for (int r = 1; r <= 2; ++r) EXPECT_LT(passes.at({k, 1, r}), passes.at({1, 1, r})) << k << r;
}

// The nonlinear positions of a run start each from the solution of the position before, the
// first of each chain of five positions from the reluctivities of the loop's start, whoever
// solves it: the run on three workers gives the serial run's tables to the last digit, every
// solution taken over.
TEST_F(IdentEngine, NonlinearPositionsOnWorkersGiveTheSerialTables) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  nonlinear_steel();
  grid({60.0f}, {0.0f, 10.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.range_phi = 12.0f;
  mc.nmove = 7;
  calc::PosResultTables serial;
  int solves = 0;
  {
    const quelm::test::WorkerCount one(1);
    const calc::IdentEngineArgs args = identify();
    ASSERT_EQ(args.status, 0) << args.message;
    serial = res();
    solves = args.solves;
  }
  // Two chains at least: the second starts at the sixth position.
  ASSERT_GE(solves, 2 * (calc::PositionFarm::kChainPositions + 1));
  const quelm::test::WorkerCount three(3);
  const calc::IdentEngineArgs args = identify();
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(args.solves, solves);
  EXPECT_EQ(calc::parallel_state().last.workers, quelm::test::expected_workers(2));
  EXPECT_EQ(calc::parallel_state().last.taken, args.solves);
  EXPECT_EQ(calc::parallel_state().last.solved_here, 0);
  EXPECT_TRUE(res().flux_grid == serial.flux_grid);
  EXPECT_TRUE(res().pos_torque == serial.pos_torque);
  EXPECT_NE(res().flux_grid.at(6, 1, 1, 2), 0.0f);
}

// The set-up refuses a run it cannot make: nothing is solved, the done word is set, the move
// path cleared and the model is as it was.
TEST_F(IdentEngine, SetUpRefusals) {
  grid({10.0f}, {0.0f});
  struct Case {
    const char* name;
    int nmove;
    float range;
    bool paths;
    int entities;
    const char* message;
  };
  const Case cases[] = {
      {"no path, nothing observed", 0, 0.0f, false, 0, "No force or move path defined"},
      {"several positions over no range", 5, 0.0f, true, 3,
       "Move range is 0 for more than one position: nothing to step over"},
  };
  const int nodes = model::get_numnd();
  const auto fx = calc::path_slot(calc::kSlotForcePath1).x;
  const auto fy = calc::path_slot(calc::kSlotForcePath1).y;
  const int fcount = calc::path_slot(calc::kSlotForcePath1).count;
  for (const Case& c : cases) {
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.ident_word = 0;
    mc.nmove = c.nmove;
    mc.range_phi = c.range;
    mc.pos_wdg_count = c.entities;
    EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, fx, fy), 0);
    calc::path_slot(calc::kSlotForcePath1).count = c.paths ? fcount : 0;
    calc::path_slot(calc::kSlotMovePath).count = c.paths ? fcount : 0;
    const calc::IdentEngineArgs args = identify();
    EXPECT_EQ(args.status, calc::kIdentFailed) << c.name;
    EXPECT_EQ(args.message, c.message) << c.name;
    EXPECT_EQ(args.solves, 0) << c.name;
    EXPECT_EQ(mc.ident_word, 1) << c.name;
    EXPECT_EQ(calc::path_slot(calc::kSlotMovePath).count, 0) << c.name;
    EXPECT_EQ(model::get_numnd(), nodes) << c.name;
  }
}

// A short run whose phase preparation finds no coil side on its side ends with "No winding
// defined! " before any solution, the model and the tables of the earlier preparation as they
// were. The run asks for the inner side (the force circle's radius negated) when the last
// observed entity lies inside the force path: an element of the magnets inside the path's arc
// and chord, or a winding inside a path round the whole model; the coil sides lie outside the
// force circle. The run used to go on with the phase rows the earlier preparation had left: 6
// solutions reported as done, or the path's own error.
TEST_F(IdentEngine, APreparationWithoutCoilSidesEndsTheRun) {
  grid({20.0f}, {0.0f});
  struct Case {
    const char* name;
    float path_radius;  // m: of force path 1 (the move path stays in the gap)
    bool magnet_element;  // observed after the windings
  };
  const Case cases[] = {
      {"an element of the magnets observed", 0.02625f, true},
      {"a path round the whole model", 0.5f, false},
  };
  const calc::PathSlot gap = calc::path_slot(calc::kSlotForcePath1);
  const float r = state().base.machine->fc_radius;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(call([&] { ASSERT_EQ(model::def_phase_wdgs(r), model::kPhaseDone); }), "");
    calc::path_slot(calc::kSlotMovePath) = gap;
    force_path_at(c.path_radius);
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = 5;
    mc.range_phi = 30.0f;
    mc.pos_wdg_count = c.magnet_element ? 4 : 3;
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    if (c.magnet_element) {
      // The element at 22.5 mm, 45 degrees.
      const float at = static_cast<float>(0.0225 / std::sqrt(2.0));
      EXPECT_EQ(call([&] {
                  const calc::RegionPick p = calc::pick_region_at_point(at, at, 0, 1);
                  ASSERT_EQ(p.error, 0);
                  t.flux_key[3] = p.key;
                }),
                "");
      t.flux_kind[3] = 1;
      t.flux_kind2[3] = 20;
      t.flux_key2[3] = 0;
    }
    const model::WindingState tables = model::windings();
    const int nodes = model::get_numnd(), subregions = model::get_numsr();
    const calc::IdentEngineArgs args = identify();
    EXPECT_EQ(args.status, calc::kIdentFailed);
    EXPECT_EQ(args.message, "No winding defined! ");
    EXPECT_EQ(args.solves, 0);
    EXPECT_TRUE(model::windings() == tables);
    EXPECT_EQ(model::get_numnd(), nodes);
    EXPECT_EQ(model::get_numsr(), subregions);
  }
}

// A force path that leaves the air space, or crosses no mesh, ends the run with status 1 and
// its message; the model is put back.
TEST_F(IdentEngine, ForcePathErrorsEndTheRun) {
  grid({10.0f}, {0.0f});
  struct Case {
    const char* name;
    float radius;  // m: of force path 1 (the move path stays in the gap)
    const char* message;
    int solves;
  };
  const Case cases[] = {
      {"through the rotor iron", 0.015f,
       " The polyline for force calculation goes out of air space !", 1},
      {"outside the model", 0.5f, "No mesh along force integration path 1", 0},
  };
  const calc::PathSlot gap = calc::path_slot(calc::kSlotForcePath1);
  const int nodes = model::get_numnd();
  for (const Case& c : cases) {
    calc::path_slot(calc::kSlotMovePath) = gap;
    // The force circle on the path: the run defines the phase windings of the side of the
    // path that holds them (inside a path round the whole model, where the inner side of the
    // circle takes them) and reaches the path's error.
    state().base.machine->fc_radius = c.radius;
    force_path_at(c.radius);
    const calc::IdentEngineArgs args = identify();
    EXPECT_EQ(args.status, calc::kIdentFailed) << c.name;
    EXPECT_EQ(args.message, c.message) << c.name;
    EXPECT_EQ(args.solves, c.solves) << c.name;
    EXPECT_EQ(calc::path_slot(calc::kSlotMovePath).count, 0) << c.name;
    EXPECT_EQ(model::get_numnd(), nodes) << c.name;
  }
}

// The protocol of the run opens its position loop with the line the multi-position run writes
// there: "Loop M-Pos:" in a field of 20, the start, the range and the step in degrees (0 to 180
// in 30 degree steps), as long as the engine's protocol lines (90 characters).
TEST_F(IdentEngine, TheProtocolOpensThePositionLoopWithItsRangeAndStep) {
  grid({20.0f}, {0.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 7;
  mc.range_phi = 180.0f;
  std::vector<std::string> lines;
  calc::IdentEngineServices sv;
  sv.protocol = [&](std::string_view line) { lines.emplace_back(line); };
  const calc::IdentEngineArgs args = identify(calc::IdentEngineArgs{}, sv);
  ASSERT_EQ(args.status, 0) << args.message;
  const std::string want = blank_pad(" Loop M-Pos:           0.00 180.00  30.00", 90);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), want), 1);
}

// A force path through the rotor iron: the message line, which the log of a script holds, says
// so once, as the stress integral found it; the run shows its own text on the screen row 23
// under the mask and ends with it as its reason.
TEST_F(IdentEngine, AForcePathOutOfTheAirIsSaidOnceOnTheMessageLineAndByTheRun) {
  grid({10.0f}, {0.0f});
  calc::path_slot(calc::kSlotMovePath) = calc::path_slot(calc::kSlotForcePath1);
  force_path_at(0.015f);
  AirSpaceMessages said;
  const calc::IdentEngineArgs args = identify();
  said.put_back();
  const std::vector<std::string>& line = said.line();
  const std::vector<std::string>& screen = said.screen();
  EXPECT_EQ(args.status, calc::kIdentFailed);
  EXPECT_EQ(args.message, calc::kPathOutOfAir);
  EXPECT_EQ(line, std::vector<std::string>{std::string(calc::kElementOutOfAir)});
  EXPECT_EQ(screen, std::vector<std::string>{"23:" + std::string(calc::kPathOutOfAir)});
}

// A skewed rotor without skew sections: the result file is written of the unskewed curves,
// then the curves are averaged over the skew and written again. The averaging takes the
// fundamental of the flux linkages and the mean torque down by sin(h)/h, h half the electrical
// skew angle.
TEST_F(IdentEngine, SkewAveragingAfterTheRunAndTheResultFile) {
  grid({20.0f}, {0.0f});
  MachineParam& mp = *state().base.machine;
  mp.skew_angle = 30.0f;
  mp.nskew = 0;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 7;  // 30 degree steps: 0 to 180 degrees
  mc.range_phi = 180.0f;
  std::vector<bool> files;
  std::vector<double> degrees, flux_before, torque_before;
  auto curve = [&](const calc::RunGrid& t, int e) {
    std::vector<double> v;
    for (int k = 1; k <= mc.num_move_pos; ++k) v.push_back(t.at(k, e, 1, 1));
    return v;
  };
  calc::IdentEngineServices sv;
  sv.result_file = [&](bool unskewed) {
    files.push_back(unskewed);
    if (!unskewed) return;
    EXPECT_EQ(mp.skew_angle, 0.0f);  // the unskewed file is written without skew
    degrees.clear();
    for (int k = 1; k <= mc.num_move_pos; ++k)
      degrees.push_back(res().pos_value[static_cast<std::size_t>(k - 1)] * 180.0 / kPi);
    flux_before = curve(res().flux_grid, 1);
    torque_before = curve(res().pos_torque, 1);
  };
  calc::IdentEngineArgs in;
  in.file_flag = 1;
  const calc::IdentEngineArgs args = identify(in, sv);
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(files, (std::vector<bool>{true, false}));
  ASSERT_GE(degrees.size(), 7u);
  EXPECT_NEAR(degrees[1], 30.0, 1e-3);
  EXPECT_EQ(mp.skew_angle, 30.0f);
  EXPECT_EQ(mp.nskew, 0);

  const double h = 2.0 * kPi * 30.0 / 180.0 * 0.5, f = std::sin(h) / h;
  const double before = fundamental(degrees, flux_before);
  const double after = fundamental(degrees, curve(res().flux_grid, 1));
  ASSERT_GT(before, 1e-4);
  // Seven positions over the period: the resynthesis is near the factor, not on it.
  EXPECT_NEAR(after / before, f, 0.1);
  EXPECT_LT(after / before, 0.98);
  double mean_before = 0.0, mean_after = 0.0;
  const std::vector<double> torque_after = curve(res().pos_torque, 1);
  for (std::size_t k = 0; k < torque_before.size(); ++k) {
    mean_before += torque_before[k];
    mean_after += torque_after[k];
  }
  ASSERT_GT(std::fabs(mean_before), 1e-3 * torque_before.size());
  EXPECT_NEAR(mean_after / mean_before, f, 0.1);
}

// The continuous skew after a run over one slot pitch of the 12-slot stator (30 degrees, less
// than 0.8 of the electrical period, so that the torque is mirrored about its last position to
// 60 degrees): each harmonic of that series gets the factor sin x / x of the harmonic it is of
// the machine, x = k 6 alpha pi / 360 for order k of the 60 degrees, as skew slices would
// give it; not the factor of order k of the pole pairs (0.98 instead of 0.83 for order 1).
TEST_F(IdentEngine, AContinuousSkewGivesEachTorqueHarmonicItsOwnFactor) {
  grid({20.0f}, {0.0f});
  MachineParam& mp = *state().base.machine;
  constexpr float kSkew = 20.0f;
  mp.skew_angle = kSkew;
  mp.nskew = 0;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 7;  // 5 degree steps: 0 to 30 degrees
  mc.range_phi = 30.0f;
  std::vector<double> degrees, before;
  calc::IdentEngineServices sv;
  sv.result_file = [&](bool unskewed) {
    if (!unskewed) return;
    for (int k = 1; k <= mc.num_move_pos; ++k) {
      degrees.push_back(res().pos_value[static_cast<std::size_t>(k - 1)] * 180.0 / kPi);
      before.push_back(res().pos_torque.at(k, 1, 1, 1));
    }
  };
  calc::IdentEngineArgs in;
  in.file_flag = 1;
  const calc::IdentEngineArgs args = identify(in, sv);
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(degrees.size(), 7u);
  ASSERT_NEAR(degrees.back(), 30.0, 1e-3);
  std::vector<double> after;
  for (int k = 1; k <= 7; ++k) after.push_back(res().pos_torque.at(k, 1, 1, 1));
  // Order k of the series mirrored about 30 degrees: 12 distinct positions over 60 degrees.
  const auto harmonic = [](const std::vector<double>& v, int k) {
    std::vector<double> m(v);
    for (std::size_t j = 1; j + 1 < v.size(); ++j) m.push_back(v[v.size() - 1 - j]);
    Cx s = 0.0;
    for (std::size_t j = 0; j < m.size(); ++j)
      s += m[j] * std::polar(1.0, -2.0 * kPi * k * static_cast<double>(j) /
                                      static_cast<double>(m.size()));
    return 2.0 * std::abs(s) / static_cast<double>(m.size());
  };
  // The ripple of the slots (order 1: six per revolution); the higher orders are too small.
  const double x = 6 * kSkew * kPi / 360.0;
  ASSERT_GT(harmonic(before, 1), 1e-3 * std::fabs(before[0]));
  EXPECT_NEAR(harmonic(after, 1) / harmonic(before, 1), std::sin(x) / x, 0.02);
}

// With losses asked for, a complete run over more than two positions gives the loss arrays of
// every grid point: Nc by Nr.
TEST_F(IdentEngine, LossesPerGridPoint) {
  grid({0.0f, 20.0f}, {0.0f, 90.0f, 45.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 3;
  mc.range_phi = 30.0f;
  state().model.fe_loss->loss_frequency = 50.0f;
  state().model.fe_loss->override_on = 1;  // iron loss coefficients for every iron region
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);  // a moving run, not a time series
  calc::IdentEngineArgs in;
  in.loss_flag = 1;
  const calc::IdentEngineArgs args = identify(in);
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_GT(mc.num_move_pos, 2);
  const calc::GridLosses& g = calc::loss_state().grid;
  ASSERT_TRUE(g.fe_loss_sy_ch.held());
  EXPECT_EQ(g.fe_loss_sy_ch.ni(), 2);
  EXPECT_EQ(g.fe_loss_sy_ch.nj(), 3);
  EXPECT_EQ(g.ma_loss_r.ni(), 2);
  EXPECT_EQ(g.ma_loss_r.nj(), 3);
}

// The loss routines and the element data command read the positions the run reports, as
// after a multi-position run: from the start to the range end. 10 positions over 120 degrees
// reach the range end with their 10th and solve one beyond it, which the run drops; 11
// positions accumulate their 10 steps to just above the range, so that the 11th is the one
// that passes it and the run stores nothing after it.
TEST_F(IdentEngine, LossSamplesAreThePositionsOfTheRun) {
  grid({20.0f}, {0.0f});
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  state().model.fe_loss->loss_frequency = 50.0f;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);  // a moving run, not a time series
  for (const int positions : {10, 11}) {
    SCOPED_TRACE(positions);
    mc.nmove = positions;
    mc.range_phi = 120.0f;
    calc::IdentEngineArgs in;
    in.loss_flag = 1;
    const calc::IdentEngineArgs args = identify(in);
    ASSERT_EQ(args.status, 0) << args.message;
    ASSERT_EQ(mc.num_move_pos, positions);
    const calc::RunSamples run = calc::run_samples();
    EXPECT_EQ(run.steps + 1, positions);
    const calc::LossLists& lists = *state().calc.loss_lists;
    ASSERT_GT(lists.sta_ele_count, 0);
    float before = -1.0f;
    for (int step = 1; step <= run.steps + 1; ++step) {
      // The flux density of the stator elements at the step: the magnets' field is everywhere.
      double sum = 0.0;
      float position = 0.0f;
      for (int e = 0; e < lists.sta_ele_count; ++e) {
        float b1 = 0.0f, b2 = 0.0f;
        int status = 1;
        elem_induc_at_step(lists.sta_ele_list[static_cast<std::size_t>(e)], step, 1, position,
                           b1, b2, status);
        ASSERT_EQ(status, 0) << step;
        sum += std::hypot(b1, b2);
      }
      EXPECT_GT(sum, 0.0) << "step " << step << " of " << run.steps + 1;
      EXPECT_GT(position, before) << "step " << step;
      before = position;
    }
    EXPECT_NEAR(before, 120.0f, 1e-3f);
  }
}

// The iron losses of every grid point, from the flux densities stored per position over one
// electrical period (half a turn of the four-pole rotor): the stator yoke sees the magnet field
// turn, the rotor only the armature field, so its losses grow with the current. Doubling the
// loss frequency multiplies the hysteresis part by 2^alpha_h and the eddy part by 2^alpha_w,
// and a grid point's losses are those of a run of that point alone.
TEST_F(IdentEngine, IronLossesPerGridPointFollowTheLossLaw) {
  const std::vector<float> amps{0.0f, 20.0f}, betas{0.0f, 90.0f};
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 7;  // 30 degree steps
  mc.range_phi = 180.0f;
  // The frequency exponents of both loss sets (the iron has no curve of its own).
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  for (int set : {1, 2}) {
    fe.hyscoef[static_cast<std::size_t>(set)] = 1.3f;
    fe.edycoef[static_cast<std::size_t>(set)] = 1.8f;
  }
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);  // a moving run, not a time series
  struct Losses {
    float yoke_h, yoke_e, rotor_h, rotor_e;
  };
  using Table = std::vector<std::vector<Losses>>;  // [current step][angle step]
  auto run_at = [&](float frequency, const std::vector<float>& a, const std::vector<float>& b) {
    grid(a, b);
    fe.loss_frequency = frequency;
    calc::IdentEngineArgs in;
    in.loss_flag = 1;
    const calc::IdentEngineArgs args = identify(in);
    EXPECT_EQ(args.status, 0) << args.message;
    const calc::GridLosses& g = calc::loss_state().grid;
    EXPECT_EQ(g.fe_loss_sy_ch.ni(), static_cast<int>(a.size()));
    EXPECT_EQ(g.fe_loss_sy_ch.nj(), static_cast<int>(b.size()));
    Table t(a.size(), std::vector<Losses>(b.size()));
    for (int i = 1; i <= g.fe_loss_sy_ch.ni(); ++i)
      for (int j = 1; j <= g.fe_loss_sy_ch.nj(); ++j)
        t[i - 1][j - 1] = {g.fe_loss_sy_ch.at(i, j), g.fe_loss_sy_cw.at(i, j),
                           g.fe_loss_r_ch.at(i, j), g.fe_loss_r_cw.at(i, j)};
    return t;
  };
  const Table at50 = run_at(50.0f, amps, betas);
  ASSERT_EQ(mc.num_move_pos, 7);
  const Table at100 = run_at(100.0f, amps, betas);
  const double kh = std::pow(2.0, 1.3), ke = std::pow(2.0, 1.8);
  for (std::size_t c = 0; c < amps.size(); ++c) {
    for (std::size_t r = 0; r < betas.size(); ++r) {
      const Losses& l = at50[c][r];
      const Losses& h = at100[c][r];
      EXPECT_GT(l.yoke_h, 0.0f) << c << " " << r;
      EXPECT_GT(l.yoke_e, 0.0f) << c << " " << r;
      EXPECT_NEAR(h.yoke_h / l.yoke_h, kh, 1e-3 * kh) << c << " " << r;
      EXPECT_NEAR(h.yoke_e / l.yoke_e, ke, 1e-3 * ke) << c << " " << r;
      EXPECT_GT(at50[1][r].rotor_h, 10.0f * at50[0][r].rotor_h) << r;
      if (c == 1) {
        ASSERT_GT(l.rotor_e, 0.0f) << r;
        EXPECT_NEAR(h.rotor_e / l.rotor_e, ke, 1e-3 * ke) << r;
      }
    }
  }
  // The point at 20 A, 0 degrees solved alone.
  const Table alone = run_at(50.0f, {20.0f}, {0.0f});
  const Losses& in_grid = at50[1][0];
  EXPECT_NEAR(alone[0][0].yoke_h, in_grid.yoke_h, 1e-4 * in_grid.yoke_h);
  EXPECT_NEAR(alone[0][0].yoke_e, in_grid.yoke_e, 1e-4 * in_grid.yoke_e);
  EXPECT_NEAR(alone[0][0].rotor_h, in_grid.rotor_h, 1e-4 * in_grid.rotor_h);
}

// The run switches the graphics off for itself; the air-gap mesher of the rotor move switches
// them on again outside batch runs, and from then on the run draws its diagrams: the torque and
// the winding currents of the positions so far, and at the end the skew-averaged torque. At
// its end the caller's graphics word is back.
TEST_F(IdentEngine, DiagramsOfTheRun) {
  grid({20.0f}, {0.0f});
  state().base.machine->skew_angle = 30.0f;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 5;
  mc.range_phi = 30.0f;
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  const int before = grf::view().graphics_on;
  int at_first_solve = -1;
  calc::IdentEngineServices sv;
  sv.after_solve = [&](int k, int, int, int) {
    if (k == 1) at_first_solve = grf::view().graphics_on;
  };
  const calc::IdentEngineArgs args = identify(calc::IdentEngineArgs{}, sv);
  const int after = grf::view().graphics_on;
  grf::view().graphics_on = 0;
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_GT(mc.num_move_pos, 2);
  EXPECT_EQ(after, before);
  EXPECT_EQ(at_first_solve, 0);
  std::vector<std::string> texts;
  for (const grf::test::LoggedText& t : grf::test::logged_texts(calls)) {
    const std::size_t end = t.text.find_last_not_of(' ');
    texts.push_back(end == std::string::npos ? "" : t.text.substr(0, end + 1));
  }
  auto last = [&](std::string_view prefix) {
    int at = -1;
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i].rfind(prefix, 0) == 0) at = static_cast<int>(i);
    return at;
  };
  EXPECT_GE(last("Winding Currents [A]"), 0);
  EXPECT_GE(last("Angle I vs Up:      0.0"), 0);
  EXPECT_GE(last("position [Dgr]"), 0);
  // The skew diagram is the last one.
  EXPECT_GT(last("skew-angle:"), last("Winding Currents [A]"));
  EXPECT_GT(last("skew-angle:"), last("Angle I vs Up:"));
}

}  // namespace ident_engine_test
}  // namespace quelm::qsl::test
