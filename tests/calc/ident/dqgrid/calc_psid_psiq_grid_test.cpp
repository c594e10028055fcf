// The psi-d/psi-q identification loop on a stand-in of the engine that fills the position
// tables as the engine does (by position, winding, current step and angle step) with the flux
// linkage of a machine psi_d = psi_m + Ld id, psi_q = Lq iq: the grid's [d step][q step] as the
// engine's angle and current steps, half-period runs completed, the frequency at standstill, the
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/calc_psid_psiq_grid.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {
namespace calc_psid_psiq_grid_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPsiM = 1e-3, kLd = 2e-5, kLq = 4e-5;  // Vs/mm, H/mm
constexpr double kArm = 100.0;                          // mm
constexpr double kPhaseNoload = 0.7;                    // rad

double torque_of(double id, double iq) { return 3.0 * (kPsiM * iq + (kLd - kLq) * id * iq); }

class PsidPsiqGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.move_period = 180.0f;
    mp.num_par_wdgs = 1.0f;
    mp.arm_length = static_cast<float>(kArm);
    MultiWdgTab& w = *state().calc.multi_wdg;
    w.key_count = w.count_pos = 3;
    w.shape.code = model::kShapeSin;
    for (std::size_t k = 0; k < 3; ++k) {
      w.keys[k] = static_cast<int>(k) + 1;
      w.amplitude[k] = 5.0f;
      w.phases[k] = -120.0f * static_cast<float>(k);
    }
    state().calc.multi_ctrl->pos_wdg_count = 3;
    IdentGrid& g = *state().calc.ident_grid;
    g.psi_noload = static_cast<float>(kPsiM);
    g.phase_noload = static_cast<float>(kPhaseNoload);
  }

  // The grid of d currents (the rows) by q currents (the columns).
  void grid(const std::vector<double>& id, const std::vector<double>& iq) {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.num_id_steps = static_cast<int>(id.size());
    mc.id_cur_index = static_cast<int>(iq.size());
    IdentGrid& g = *state().calc.ident_grid;
    for (std::size_t i = 0; i < id.size(); ++i)
      for (std::size_t j = 0; j < iq.size(); ++j) {
        g.grid_amp[i][j] = static_cast<float>(std::hypot(id[i], iq[j]));
        g.grid_angle[i][j] = static_cast<float>(std::atan2(id[i], iq[j]) * 180.0 / kPi);
      }
  }

  // The stand-in run: positions 0, step, ... (degrees, n of them) and, for every angle step r
  // and current step c, the first winding's flux linkage of the machine at the point's currents
  // and a torque with a sixth-order ripple.
  PsidPsiqGridArgs::Engine engine(int n, double step_deg) {
    return [this, n, step_deg](IdentEngineArgs& run) {
      ++engine_calls;
      MultiCtrl& mc = *state().calc.multi_ctrl;
      const IdentGrid& g = *state().calc.ident_grid;
      PosResultTables& res = state().calc.multi_pos->results;
      mc.num_move_pos = n;
      for (int k = 1; k <= n; ++k)
        res.pos_value[static_cast<std::size_t>(k - 1)] =
            static_cast<float>((k - 1) * step_deg * kPi / 180.0);
      for (int r = 1; r <= mc.num_id_steps; ++r)
        for (int c = 1; c <= mc.id_cur_index; ++c) {
          const auto ri = static_cast<std::size_t>(r - 1), ci = static_cast<std::size_t>(c - 1);
          const double amp = g.grid_amp[ri][ci];
          const double beta = g.grid_angle[ri][ci] * kPi / 180.0;
          const double id = amp * std::sin(beta), iq = amp * std::cos(beta);
          const double pd = kPsiM + kLd * id, pq = kLq * iq;
          const double ph = kPhaseNoload + std::atan2(pq, pd);
          for (int k = 1; k <= n; ++k) {
            const double theta = 2.0 * kPi * (k - 1) * step_deg / 180.0;
            res.flux_grid.ref(k, 1, c, r) =
                static_cast<float>(kArm * std::hypot(pd, pq) * std::sin(theta + ph));
            res.pos_torque.ref(k, 1, c, r) =
                static_cast<float>(torque_of(id, iq) + 0.01 * std::cos(6.0 * theta));
          }
        }
      run.status = 0;
    };
  }

  PsidPsiqGridArgs identify(int n, double step_deg, float speed = 3000.0f) {
    PsidPsiqGridArgs a;
    a.speed = speed;
    a.engine = engine(n, step_deg);
    calc_psid_psiq_grid(a);
    return a;
  }

  int engine_calls = 0;
};

TEST_F(PsidPsiqGrid, DStepsAreRowsAndQStepsColumnsOfEveryTable) {
  const std::vector<double> id = {-20, -10, 0}, iq = {0, 5, 10, 15};
  grid(id, iq);
  const PsidPsiqGridArgs a = identify(37, 5.0);
  ASSERT_EQ(a.status, 0) << a.message;
  EXPECT_EQ(a.samples, 37);
  const IdentGrid& g = *state().calc.ident_grid;
  for (std::size_t i = 0; i < id.size(); ++i)
    for (std::size_t j = 0; j < iq.size(); ++j) {
      SCOPED_TRACE("id " + std::to_string(id[i]) + " iq " + std::to_string(iq[j]));
      EXPECT_NEAR(g.grid_id[i][j], id[i], 1e-4);
      EXPECT_NEAR(g.grid_iq[i][j], iq[j], 1e-4);
      const double pd = i == 2 && j == 0 ? kPsiM : kPsiM + kLd * id[i];
      EXPECT_NEAR(g.grid_psi_d[i][j], pd, 5e-3 * kPsiM);
      EXPECT_NEAR(g.grid_psi_q[i][j], kLq * iq[j], 5e-3 * kPsiM);
      EXPECT_NEAR(g.grid_torque[i][j], torque_of(id[i], iq[j]), 1e-6);
      if (i != 2 || j != 0) {
        // Six samples a ripple period: the broken line's integral takes a few per cent off.
        EXPECT_NEAR(g.grid_ripple[i][j], 0.01, 1e-3);
        EXPECT_EQ(g.grid_ripple_order[i][j], 6);
      }
    }
  // The kept positions: degrees, the last one the period.
  const MultiPosTab& tab = *state().calc.multi_pos;
  EXPECT_FLOAT_EQ(tab.x_values[1], 5.0f);
  EXPECT_FLOAT_EQ(tab.x_values[36], 180.0f);
  EXPECT_EQ(tab.load_pos_count, 37);
}

TEST_F(PsidPsiqGrid, ExactAnglesGiveExactZeroCurrentsAndPsiQ) {
  grid({-20, 0}, {0, 10});  // beta -90 (id -20, iq 0) and beta 0 (id 0, iq 10)
  ASSERT_EQ(identify(37, 5.0).status, 0);
  const IdentGrid& g = *state().calc.ident_grid;
  EXPECT_EQ(g.grid_iq[0][0], 0.0f);
  EXPECT_EQ(g.grid_psi_q[0][0], 0.0f);
  EXPECT_EQ(g.grid_id[1][1], 0.0f);
  // The point without current: the no-load flux on the d axis, no torque.
  EXPECT_EQ(g.grid_psi_d[1][0], static_cast<float>(kPsiM));
  EXPECT_EQ(g.grid_torque[1][0], 0.0f);
}

TEST_F(PsidPsiqGrid, HalfAPeriodIsCompletedToTheWholePeriod) {
  grid({-10, 0}, {5, 10});
  const PsidPsiqGridArgs a = identify(8, 90.0 / 7.0);
  ASSERT_EQ(a.status, 0) << a.message;
  EXPECT_EQ(a.samples, 15);
  const MultiPosTab& tab = *state().calc.multi_pos;
  EXPECT_FLOAT_EQ(tab.x_values[14], 180.0f);
  EXPECT_NEAR(tab.x_values[8], 90.0 + 90.0 / 7.0, 1e-4);
  // The second half is the first negated.
  const RunGrid& flux = tab.results.flux_grid;
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(flux.at(7 + m, 1, 2, 1), -flux.at(m, 1, 2, 1)) << m;
  const IdentGrid& g = *state().calc.ident_grid;
  // Fifteen samples a period: the fundamental within 1.5 %.
  EXPECT_NEAR(g.grid_psi_d[0][1], kPsiM - 10 * kLd, 1.5e-2 * kPsiM);
  EXPECT_NEAR(g.grid_psi_q[0][1], 10 * kLq, 1.5e-2 * kPsiM);
  EXPECT_NEAR(g.grid_torque[0][1], torque_of(-10, 10), 1e-4);
}

TEST_F(PsidPsiqGrid, AtStandstillTheFrequencyIsMinusThePolePairs) {
  grid({0}, {10, 20});
  const PsidPsiqGridArgs a = identify(37, 5.0, 0.0f);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.elec_omega, -2.0);
  const IdentGrid& g = *state().calc.ident_grid;
  const double flux_amp = kArm * std::hypot(kPsiM, 10 * kLq);
  EXPECT_NEAR(g.grid_voltage[0][0], 2.0 * flux_amp, 5e-3 * flux_amp);
  EXPECT_NEAR(g.grid_psi[0][0], flux_amp / kArm, 5e-3 * flux_amp / kArm);
}

TEST_F(PsidPsiqGrid, AWindingWithoutAmplitudeIsRefusedByName) {
  grid({0}, {10});
  state().calc.multi_wdg->amplitude[1] = 0.0f;
  state().calc.multi_wdg->keys[1] = 7;
  const PsidPsiqGridArgs a = identify(37, 5.0);
  EXPECT_EQ(a.status, kPsiGridNoAmplitude);
  EXPECT_NE(a.message.find("Winding 2 (key 7)"), std::string::npos) << a.message;
  EXPECT_EQ(engine_calls, 0);
  // Nothing was changed: the winding before it keeps its amplitude.
  EXPECT_EQ(state().calc.multi_wdg->amplitude[0], 5.0f);
}

TEST_F(PsidPsiqGrid, AHalfPeriodRunOfMoreThan400PositionsIsRefused) {
  grid({0}, {10});
  state().calc.ident_grid->grid_psi_d[0][0] = 42.0f;
  const PsidPsiqGridArgs a = identify(401, 0.2);
  EXPECT_EQ(a.status, kPsiGridTooManyHalf);
  EXPECT_NE(a.message.find("400"), std::string::npos);
  EXPECT_EQ(state().calc.ident_grid->grid_psi_d[0][0], 42.0f);
  // 400 positions fit.
  EXPECT_EQ(identify(400, 0.2).status, 0);
}

}  // namespace
}  // namespace calc_psid_psiq_grid_test
}  // namespace quelm::calc
