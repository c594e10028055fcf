// The frozen-permeability Ld/Lq on the slotless two-pole machine of examples/airgap_rotate.qsl
// (coarser gap mesh): linear iron and a diametrically magnetised magnet ring make an isotropic
// linear machine, so Ld = Lq; Ld equals Laa - Lab of the flux linkages of one phase's unit
// current; and the air-gap ring separates stator from rotor, so Ld is the leakage with the
// ring at zero plus the main inductances of the field orders (superposition), of which the
// odd orders up to 15 carry nearly all. The template identification's sweep finds the same
// Ld and Lq.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/ident/rotor/ld_lq_frozen.h"
#include "calc/ident/rotor/rotid_daxis.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_sweep.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace ld_lq_frozen_physics_test {

class LdLqFrozenPhysics : public qsl::test::QslFixture {
 protected:
  // The machine of examples/airgap_rotate.qsl, the gap meshed at 1 mm, with the rotor
  // identification's orders p, 3p, .., 15p, one position and one current of 10 A at the
  // current angle 90 degrees; the result file "rotid_iso.res" is open on args.unit.
  void build_machine(LdLqFrozenArgs& args) {
    ASSERT_EQ(run(qsl::test::coarse_slotless_machine("1.0", "2.5")), "") << log();
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
    mp.tot_num_slot = 6;
    mp.fc_radius = 0.02625f;  // the middle of the inner gap ring, where the chains cut it
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = 1;
    mc.first_beta = 90.0f;
    mc.last_beta = 90.0f;
    state().calc.solver->maxit = 1;

    RotidState& rs = rotid();
    rs.n_orders = 8;
    for (int h = 0; h < 8; ++h) rs.nu_order[static_cast<std::size_t>(h)] = 2 * h + 1;
    rs.prog_total = 1;

    all_wdg_keys(args.phase_keys);
    ASSERT_EQ(args.phase_keys.size(), 3u);
    for (const std::int32_t key : args.phase_keys) {
      float axis = 0.0f;
      args.phase_axes.push_back(calc_wdg_axis(key, axis));
    }
    int order = 0, n_el = 0;
    calc_airgap_divisions(order, n_el);
    ASSERT_GT(n_el, 0);
    args.n_gap = n_el;
    args.theta_d = 0.0f;  // the magnets point along 0 degrees
    args.i_max = 10.0f;
    args.n_cur = 1;
    args.n_positions = 1;
    io::file_open("rotid_iso.res", io::kFormText, io::kModeNew, args.unit);
    ASSERT_GT(args.unit, 0);
  }
};

TEST_F(LdLqFrozenPhysics, IsotropicMachineSumsItsOrdersAndMatchesItsFluxLinkages) {
  LdLqFrozenArgs args;
  build_machine(args);
  if (HasFatalFailure()) return;
  RotidState& rs = rotid();

  ASSERT_EQ(store::save_wrkbuf_fast(), 0);
  ASSERT_EQ(calc_ld_lq_t(args), 0);
  io::file_close_keep(args.unit);
  const std::string report = quelm::test::read_file("rotid_iso.res");

  const std::size_t x = RotidState::at(1, 1);
  const double ld = rs.Ld[x], lq = rs.Lq[x];
  ASSERT_GT(ld, 0.0) << report;
  EXPECT_NEAR(lq, ld, 0.01 * ld) << report;

  double sum = rs.Lsd1[x];
  for (int h = 1; h <= 8; ++h) sum += rs.Lhd[RotidState::at(1, 1, h)];
  EXPECT_NEAR(sum, ld, 0.03 * ld) << report;
  EXPECT_GT(rs.Lhd[RotidState::at(1, 1, 1)], 0.5 * ld) << "the main field carries most";

  // Laa - Lab from one phase's unit current with the magnets off, per mm (F = 0.001).
  ASSERT_EQ(store::rest_wrkbuf_fast(), 0);
  MagnetSave magnets;
  switch_magnets(kMagnetsOff, magnets);
  for (std::size_t k = 0; k < 3; ++k) set_wdg_curr_rec(k == 0 ? 1.0f : 0.0f, args.phase_keys[k]);
  int status = 0;
  status = calc_field_mag().code;
  ASSERT_EQ(status, 0);
  float psi[2] = {0.0f, 0.0f};
  for (std::size_t k = 0; k < 2; ++k) {
    int kind = 7;
    float im = 0.0f, cur = 0.0f, cur_im = 0.0f, turns = 0.0f;
    calc_flux_wdg(kind, args.phase_keys[k], psi[k], im, cur, cur_im, turns);
  }
  const double from_linkages = 0.001 * (psi[0] - psi[1]);
  EXPECT_NEAR(ld, from_linkages, 0.01 * std::fabs(from_linkages)) << report;

  // The d axis from the rotor's own field: the magnets point along 0 degrees.
  ASSERT_EQ(store::rest_wrkbuf_fast(), 0);
  const int count = rs.prog_count;
  float phi_d = -1.0f, phi_q = -1.0f;
  ASSERT_EQ(search_d_axis_t(phi_d, phi_q, args.phase_keys), 0);
  // Within 3 degrees on this coarse mesh.
  EXPECT_LT(std::min(phi_d, 6.2831855f - phi_d), 0.05f) << phi_d;
  EXPECT_FLOAT_EQ(phi_q, phi_d - 1.5707964f);
  EXPECT_EQ(rs.prog_count, count + 1);
}

// The template identification's sweep on the same machine, point and currents (the d axis
// where the magnets point, the main inductances of the fundamental alone) gives the Ld and Lq
// of the rotor identification.
TEST_F(LdLqFrozenPhysics, IsotropicMachineGivesTheLdAndLqOfTheSweep) {
  LdLqFrozenArgs args;
  build_machine(args);
  if (HasFatalFailure()) return;
  ASSERT_EQ(store::save_wrkbuf_fast(), 0);
  ASSERT_EQ(calc_ld_lq_t(args), 0);
  io::file_close_keep(args.unit);
  const std::size_t x = RotidState::at(1, 1);
  const double ld = rotid().Ld[x], lq = rotid().Lq[x];
  ASSERT_GT(ld, 0.0) << quelm::test::read_file("rotid_iso.res");

  ASSERT_EQ(store::rest_wrkbuf_fast(), 0);
  LdLqSweepSettings s;
  s.wdg_keys = args.phase_keys;
  s.wdg_axes = args.phase_axes;
  s.phi_d = args.theta_d;
  s.imax = args.i_max;
  s.ncur = 1;
  s.nrho = 1;
  s.n_el = args.n_gap;
  s.n_harm = 1;
  io::file_open("sweep_iso.PFR", io::kFormText, io::kModeNew, s.unit);
  ASSERT_GT(s.unit, 0);
  ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  LdLqSweep sweep;
  const int status = calc_ld_lq(s, sweep);
  io::file_close_keep(s.unit);
  ASSERT_EQ(status, 0) << log();
  const double sweep_ld = sweep.layers.at(kLayerLd, 1, 1, 1);
  const double sweep_lq = sweep.layers.at(kLayerLq, 1, 1, 1);
  EXPECT_NEAR(ld, sweep_ld, 0.01 * sweep_ld) << quelm::test::read_file("sweep_iso.PFR");
  EXPECT_NEAR(lq, sweep_lq, 0.01 * sweep_lq) << quelm::test::read_file("sweep_iso.PFR");
}

}  // namespace ld_lq_frozen_physics_test
}  // namespace quelm::calc::test
