// The flux-linkage identification run on the small linear four-pole PM sector: the stored phase
// flux linkages, taken to d/q here, are those of a PM machine (psi_d = psi_PM + Ld id,
// psi_q = Lq iq) and equal single field solutions at the same currents; grid points without
// current left unsolved with `skip_zero`; the number of positions from the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fluxident/ident_engine.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/source_excitation.h"
#include "calc/solver/solver_control.h"
#include "model/windings/poc_file.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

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

class IdentEngine : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_poles(0, true)\n"
                  "solve()"),
              "");
    MachineParam& mp = *state().base.machine;
    mp.num_par_wdgs = 1.0f;
    mp.num_pol_pair = 2;
    mp.npols_gen = 1;
    mp.arm_length = 100.0f;
    mp.skew_angle = 0.0f;
    mp.nskew = 0;
    mp.move_period = 180.0f;
    mp.fc_radius = 0.02625f;
    calc::SolverControl& sc = *state().calc.solver;
    sc.maxit = 1;
    control().nonlin_flag = 0;

    // Force integration path 1: the circle through the middle of the gap.
    calc::PathSpec spec;
    spec.x1 = mp.fc_radius;
    std::vector<float> xs, ys;
    calc::def_move_path(spec, xs, ys);
    calc::set_path_slot(calc::kSlotForcePath1, xs, ys);
    calc::path_slot(calc::kSlotMovePath).count = 0;
    calc::path_slot(calc::kSlotForcePath2).count = 0;

    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = 0;
    mc.move_action = 0;
    mc.range_phi = 0.0f;
    mc.phi_start = 0.0f;
    mc.nsteps = 1;
    mc.pos_wdg_count = 3;
    mc.num_windings = 3;
    mc.current_source = 3;
    mc.exc_kind = 1;
    mc.force_eval = 1;
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    t.key_count = t.count_pos = 3;
    t.shape.code = model::kShapeCon;  // amplitude times cos(phase): the same at every position
    for (std::size_t w = 0; w < 3; ++w) {
      t.keys[w] = static_cast<int>(w) + 1;
      t.kind[w] = calc::kSrcWinding;
      t.amplitude[w] = 0.0f;
      t.phases[w] = static_cast<float>(-kAxis[w]);
      t.flux_kind[w] = calc::kSrcWinding;
      t.flux_key[w] = static_cast<int>(w) + 1;
    }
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
    EXPECT_EQ(call([&] { calc::calc_field_multi_3(args); }), "");
    return args;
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
                calc::calc_field_mag(status);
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

}  // namespace ident_engine_test
}  // namespace quelm::qsl::test
