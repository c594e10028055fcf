// The multi-position run with the windings rebuilt per phase: on a 24-slot, 4-pole surface
// magnet machine (STATOR_3, Magnet-Sector, Gen_winding, connect_models; one pole in the model,
// q = 2, linear iron) a short run keeps the rotor and moves the current pattern on by one slot
// per position. Its flux linkages are those of the run that turns the rotor by the same slot
// pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/position_eval_tables.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace phase_winding_mode_test {

constexpr double kPi = 3.14159265358979323846;

constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 0 m.b_max = 2.2 m.b_min = 0 m.calc_fe_loss = 0 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 1 m.perm_mode = 0 m.error_perm = 0.2 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0";
constexpr const char* kStator =
    "m.yoke_diam = 130 m.inside_diam = 70 m.slot_height = 20 m.slot_h1 = 2 m.slot_h2 = 4 "
    "m.slot_width = 3 m.slot_r1 = 0 m.slot_r2 = 0 m.wedge_width1 = 0 m.wedge_width2 = 0 "
    "m.nodedist = 2 m.middle_line = 0 m.tooth_width = 4.5 m.slot_top_sh = 0 m.airgap = 1 "
    "m.tot_num_sl = 24 m.num_sl_gen = 6 m.zeroangl = 0 m.mcvkey_yoke = 'dummy'";
constexpr const char* kRotor =
    "m.magn_rad = 33.5 m.yoke_rad = 12 m.magn_height = 5 m.magn_width = 80 m.airgap = 1 "
    "m.nodedist = 2 m.condshaft_r = 12 m.magn_num = 1 m.magn_perm = 28.5 m.magn_l = 100 "
    "m.magn_ori = 1 m.magn_type = 2 m.magn_shape = 0 m.br_height = 0 m.br_width = 0 "
    "m.num_poles = 4 m.npols_gen = 1 m.zeroangl = 0 m.cond_shaft = 0 m.mcvkey_mshaft = 'dummy' "
    "m.mcvkey_yoke = 'dummy'";
constexpr const char* kMagnets = "m.remanenc = 1.2 m.relperm = 1.05 m.magncond = 625000";
constexpr const char* kWinding =
    "m.tot_num_slot = 24 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 40 "
    "m.current = 0 m.coil_span = 6 m.num_slots = 6 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";

// Sine currents of three phases (no load: peak current 0).
constexpr const char* kPoc = "3\n1\n2\n3\n0\n120\n240\n180\nsin\n0\n0\n";

struct Linkages {
  std::vector<double> theta;             // degrees
  std::vector<std::vector<double>> psi;  // [winding][position], Vs
  int phase_mode = 0;
};

class PhaseWindingMode : public PreModelsFixture {
 protected:
  void build() {
    ASSERT_EQ(run(kFeContr), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    ASSERT_EQ(run(kStator), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(kRotor), "");
    ASSERT_EQ(pre_models("Magnet-Sector"), "");
    ASSERT_EQ(run(kMagnets), "");
    ASSERT_EQ(pre_models("Magnet-data"), "");
    ASSERT_EQ(run(kWinding), "");
    ASSERT_EQ(pre_models("Gen_winding"), "");
    ASSERT_EQ(pre_models("connect_models"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("m.pocfilename = '10p.poc' m.num_pol_pair = 2 m.arm_length = 100"), "");
    // The stator's coil sides, outside the air gap, as the phase windings of the drivers.
    ASSERT_EQ(model::def_phase_wdgs(0.035f), model::kPhaseDone);
    ASSERT_EQ(model::windings().phase_tabs.num_phases, 3);
  }
  Linkages run_multi(int steps, double end_deg) {
    EXPECT_EQ(run("multi = {peakcurrent = 0, movepos0 = 0, movepos1 = " + std::to_string(end_deg) +
                  ", movesteps = " + std::to_string(steps) + ", speed = 3000}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}\n"
                  "assert(calc_field_multi(100, 1, 0.2) == 0)"),
              "")
        << log();
    Linkages l;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    l.phase_mode = mc.phase_wdg_mode;
    l.psi.assign(3, {});
    for (int p = 1; p <= mc.num_move_pos; ++p) {
      l.theta.push_back(res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / kPi);
      for (int w = 1; w <= 3; ++w)
        l.psi[static_cast<std::size_t>(w - 1)].push_back(res.flux_grid.at(p, w, 1, 1));
    }
    return l;
  }
};

TEST_F(PhaseWindingMode, SixPositionsGiveTheLinkagesOfTheTurningRun) {
  build();
  const Linkages shifted = run_multi(6, 75.0);
  ASSERT_EQ(shifted.phase_mode, 1);
  ASSERT_EQ(shifted.theta.size(), 6u);
  EXPECT_NEAR(shifted.theta[5], 75.0, 1e-3);
  const Linkages turned = run_multi(13, 180.0);
  ASSERT_EQ(turned.phase_mode, 0);
  double peak = 0.0;
  for (const auto& w : turned.psi)
    for (double v : w) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0);
  // The pattern moves: half a pole pitch on, the first winding links another flux.
  EXPECT_GT(std::fabs(shifted.psi[0][3] - shifted.psi[0][0]), 0.1 * peak);
  for (std::size_t p = 0; p < shifted.theta.size(); ++p) {
    const auto at = std::find_if(turned.theta.begin(), turned.theta.end(),
                                 [&](double t) { return std::fabs(t - shifted.theta[p]) < 1e-3; });
    ASSERT_NE(at, turned.theta.end()) << shifted.theta[p];
    const auto q = static_cast<std::size_t>(at - turned.theta.begin());
    for (std::size_t w = 0; w < 3; ++w)
      EXPECT_NEAR(shifted.psi[w][p], turned.psi[w][q], 1e-4 * peak)
          << "winding " << w + 1 << " at " << shifted.theta[p];
  }
}

}  // namespace phase_winding_mode_test
}  // namespace quelm::qsl::test
