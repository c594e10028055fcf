// run_models("ld_lq_fast") on the slotless two-pole machine of examples/airgap_rotate.qsl:
// linear iron and a diametrically magnetised magnet ring make an isotropic rotor, so Ld = Lq
// and both are the same at every grid point (superposition); the torque of the field solution
// is the two-axis torque m p psi_m Iq; the induced voltage without current is that of a
// no-load run of the same machine (run_models("cogg_calc")).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "support/result_rows.h"

namespace quelm::qsl::test {
namespace fast_ld_lq_physics_test {

// The machine of slotless_magnet_machine.h with the current-shape file of the runs, on the
// coarser meshes of the identification tests (gap 1.0 mm, iron 3.0 mm): the isotropy of the
// rotor, the superposition of the linear iron and the two-axis torque hold on any mesh, and
// the no-load run solves on the same one.
const std::string kSlotlessMachine = coarse_slotless_machine("1.0", "3.0") + R"(
local poc = assert(io.open('ldlq.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n120\n240\n360\nsin\n0\n0\n")
poc:close()
)";

// The identification: 20 A peak in 2 steps, beta 0, -45, -90 degrees, 12 positions over the
// period of the pole pair, the torque circle r = 26.25 in the inner gap ring.
constexpr const char* kLdLqRun = R"(
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 1  m.npols_gen = 2
m.speed = 3000        m.skew_angle = 0      m.nu_skew_steps = 0
m.current = 20        m.num_par_wdgs = 1    m.magn_temp = 20    m.fc_radius = 26.25
m.num_cur_steps = 2   m.nu_beta_steps = 3   m.beta_max = 0      m.beta_min = -90
m.nu_move_steps = 12  m.range_phi = 360     m.phi_start = 0     m.pm_eff_aktiv = 0
m.calc_fe_loss = 0    m.pocfilename = 'ldlq.poc'
st_ldlq = run_models('ld_lq_fast')
)";

// The no-load run of the same machine over the same positions.
constexpr const char* kNoLoadRun = R"(
m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 1 m.npols_gen = 2 m.skew_angle = 0
m.nu_skew_steps = 0 m.eval_force1 = 0 m.nu_force_pat = 0 m.magn_temp = 20 m.speed = 3000
m.num_par_wdgs = 1 m.nu_move_steps = 12 m.range_phi = 360 m.phi_start = 0
m.fc_mult_move_type = 0 m.fc_radius1 = 26.25 m.fc_radius2 = 0 m.pocfilename = 'ldlq.poc'
st_noload = run_models('cogg_calc')
)";

class FastLdLqPhysics : public QslFixture {
 protected:
  // The first result file of the model (the identification's).
  std::string result_file() const {
    std::filesystem::path last;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH" && (last.empty() || e.path() < last)) last = e.path();
    return last.empty() ? "" : quelm::test::read_file(last.string());
  }
};

TEST_F(FastLdLqPhysics, AnIsotropicLinearMachineHasEqualConstantInductances) {
  ASSERT_EQ(run(kSlotlessMachine), "") << log();
  ASSERT_EQ(run(kLdLqRun), "") << log();
  ASSERT_GE(std::stoi(eval("st_ldlq")), 0) << log();
  const std::string bch = result_file();
  ASSERT_NE(bch.find("***** Fast LD-LQ-Identification ***"), std::string::npos) << bch;

  // Current, beta, Ld, Lq, Psi_magn, Psi_d, Psi_q, torque: 3 currents by 3 angles.
  const auto ind =
      quelm::test::section_rows(bch, "Function: Ld-Lq-Identification RMS-values", 8);
  ASSERT_EQ(ind.size(), 9u) << bch;
  const double l = ind[0][2];
  ASSERT_GT(l, 0.0) << bch;
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_NEAR(ind[k][3], ind[k][2], 0.01 * ind[k][2]) << "Ld = Lq, row " << k;
    EXPECT_NEAR(ind[k][2], l, 0.005 * l) << "Ld, row " << k;
    EXPECT_NEAR(ind[k][3], l, 0.005 * l) << "Lq, row " << k;
  }

  // Current, beta, torque FE, torque sim, voltage FE, voltage sim, angle, ripple, order.
  const auto values = quelm::test::section_rows(bch, "Quelm-Values:", 9);
  ASSERT_EQ(values.size(), 9u) << bch;
  double largest = 0.0;
  for (const auto& v : values) largest = std::max(largest, std::fabs(v[2]));
  ASSERT_GT(largest, 0.1) << bch;  // N m
  for (std::size_t k = 0; k < 9; ++k) {
    // Where beta is -90 degrees (no q current) both torques vanish next to the largest.
    const double tolerance = std::max(0.02 * std::fabs(values[k][2]), 0.01 * largest);
    EXPECT_NEAR(values[k][3], values[k][2], tolerance) << "torque, row " << k;
  }

  // The induced voltage without current against the no-load run, which gives it anew.
  state().calc.result_values->noload_voltage = 0.0f;
  ASSERT_EQ(run(kNoLoadRun), "") << log();
  ASSERT_GE(std::stoi(eval("st_noload")), 0) << log();
  const double noload = std::stod(eval("getval('noload_voltage')"));
  ASSERT_GT(noload, 0.0) << log();
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_EQ(values[k][0], 0.0);
    EXPECT_NEAR(values[k][4], noload, 0.01 * noload) << "zero-current row " << k;
  }
}

// An interior-magnet machine of 72 slots and 8 poles (one pole pitch, the 2004 Prius rotor's V
// magnets on a stator of three slots per pole and phase, linear iron, a coarse mesh) whose
// air gap is laid in steps of 0.22 degrees: no position step of the runs below (7.5 and 6
// degrees over the period of 90) is a whole number of them.
constexpr const char* kVMagnetMachine = R"(
new_model_force('ldlq_ipm', 'V-magnet machine, 72 slots, 8 poles')
m.hc_min = 0        m.con_hdcopy = 0    m.b_max = 2.2       m.b_min = 0
m.calc_fe_loss = 0  m.eval_force = 0    m.allow_draw = 0    m.fline_dens = 2
m.num_flines = 20   m.name_bch_log = 0  m.st_size_move = 0  m.num_nonl_it = 60
m.perm_mode = 0     m.error_perm = 0.2  m.allow_demagn = 0  m.maenergy = 0
m.el_order_ag = 1   m.export_scrpt = 0  m.intern_bndc = 0
pre_models("FE-contr-data")
m.yoke_diam = 269     m.inside_diam = 161.9 m.slot_height = 30.9 m.slot_h1 = 1
m.slot_h2 = 1.6       m.slot_width = 1.5    m.slot_r1 = 0       m.slot_r2 = 0
m.wedge_width1 = 0    m.wedge_width2 = 0    m.nodedist = 4      m.middle_line = 0
m.tooth_width = 5     m.slot_top_sh = 0     m.airgap = 0.5      m.tot_num_sl = 72
m.num_sl_gen = 9      m.zeroangl = 0        m.delta_angle_ndchn = 0.22
m.mcvkey_yoke = 'dummy'
pre_models("STATOR_3")
m.rotor_rad = 80.2    m.yoke_rad = 55.5     m.magn_height = 6.5 m.magn_width = 17.88
m.magn_angle = 145    m.iron_hs = 2         m.iron_height = 1.5 m.gap_ma_iron = 0.2
m.air_triangle = 1    m.iron_shape = 80.2   m.magn_num = 2      m.magn_rem = 1.23
m.nodedist = 4        m.shaft_rad = 55.5    m.airgap = 0.5
m.num_poles = 8       m.npols_gen = 1       m.zeroangl = 0
m.mcvkey_yoke = 'dummy'
pre_models("Magnet Iron V")
m.remanenc = 1.23  m.relperm = 1.05  m.magncond = 0  m.temcoefbr = -0.12 m.temcoefhc = -0.12
pre_models("Magnet-data")
m.tot_num_slot = 72   m.num_poles = 8       m.num_phases = 3    m.num_layers = 1
m.num_wires = 9       m.current = 0         m.coil_span = 9     m.num_slots = 9
m.mat_type = 1        m.wind_type = 1       m.win_asym = 1      m.wdg_location = 1
m.curr_inp = 0        m.dq_offset = 0
pre_models("Gen_winding")
pre_models("connect_models")
local poc = assert(io.open('ipm.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n120\n240\n90\nsin\n0\n0\n")
poc:close()
)";

// The identification of the machine: 50 and 100 A peak, beta 0, -45, -90 (the d axis) and -135
// (braking) degrees, `positions` positions over the period.
std::string v_magnet_run(int positions) {
  return R"(
m.move_action = 0     m.arm_length = 83.6   m.num_pol_pair = 4  m.npols_gen = 1
m.speed = 1000        m.skew_angle = 0      m.nu_skew_steps = 0
m.current = 100       m.num_par_wdgs = 1    m.magn_temp = 20    m.fc_radius = 80.575
m.num_cur_steps = 2   m.nu_beta_steps = 4   m.beta_max = 0      m.beta_min = -135
m.nu_move_steps = )" + std::to_string(positions) + R"(  m.range_phi = 90  m.phi_start = 0
m.pm_eff_aktiv = 0    m.pocfilename = 'ipm.poc'
st_ldlq = run_models('ld_lq_fast')
)";
}

// "Torque FE" of every grid point is the mean of the torques the grid solved at its positions,
// with their sign (0 on the d axis, negative where the machine brakes, whatever the ripple), and
// off the d axis within 2 % of the two-axis torque ("Torque sim"); the grid runs over the
// positions of the no-load run, in equal steps of the period. Before, the row held the mean of
// the torques' magnitudes and the grid took whole steps of the air-gap elements (7.48 degrees
// and a 14th position interpolated onto the end).
TEST_F(FastLdLqPhysics, TorqueFeIsTheMeanTorqueOverTheNoLoadPositions) {
  for (const int positions : {13, 16}) {
    SCOPED_TRACE(positions);
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH") std::filesystem::remove(e.path());
    ASSERT_EQ(run(kVMagnetMachine), "") << log();
    ASSERT_EQ(run(v_magnet_run(positions)), "") << log();
    ASSERT_GE(std::stoi(eval("st_ldlq")), 0) << log();
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    ASSERT_EQ(state().calc.multi_pos->load_pos_count, positions);
    for (int k = 0; k < positions; ++k)
      EXPECT_NEAR(res.pos_value[static_cast<std::size_t>(k)] * 180.0 / M_PI,
                  90.0 * k / (positions - 1), 1e-3)
          << "position " << k + 1;
    const std::string bch = result_file();
    ASSERT_EQ(run("save_model('close')"), "") << log();
    // Current, beta, torque FE, torque sim, ...: 3 currents (0, 50, 100 A peak) by 4 angles.
    const auto rows = quelm::test::section_rows(bch, "Quelm-Values:", 9);
    ASSERT_EQ(rows.size(), 12u) << bch;
    for (int c = 2; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r) {
        const auto& row = rows[static_cast<std::size_t>(4 * (c - 1) + r - 1)];
        SCOPED_TRACE(testing::Message() << row[0] << " A, beta " << row[1]);
        // The mean of the period's positions (the last repeats the first).
        double mean = 0.0, largest = 0.0;
        for (int k = 1; k < positions; ++k) {
          const double t = res.pos_torque.at(k, 1, c, r);
          mean += t / (positions - 1);
          largest = std::max(largest, std::fabs(t));
        }
        ASSERT_GT(largest, 0.1);  // N m
        EXPECT_NEAR(row[2], mean, 1e-3 * largest);
        if (row[1] == -90.0) continue;
        EXPECT_NEAR(row[2], row[3], 0.02 * std::fabs(row[3]));
        EXPECT_EQ(row[2] < 0.0, row[1] < -90.0);
      }
    // The air-gap induction per point: the zero-current rows hold the field of the magnets
    // (0.08 T through the unsaturated bridges of the linear iron), which a q-axis current (beta
    // 0) of the linear machine leaves unchanged along the magnets' axis (BN(1)); before, they
    // were all 0.
    const auto four = quelm::test::section_rows(bch, "Fourier Analysis: Airgap Induction Br [T]", 10);
    ASSERT_GE(four.size(), 12u) << bch;
    for (int r = 0; r < 4; ++r) {
      EXPECT_GT(std::fabs(four[static_cast<std::size_t>(r)][3]), 0.05) << "zero current, angle " << r;
      for (std::size_t v = 2; v < 10; ++v)
        EXPECT_EQ(four[static_cast<std::size_t>(r)][v], four[0][v]) << "zero current, angle " << r;
    }
    for (const std::size_t q : {4u, 8u})
      EXPECT_NEAR(four[q][3], four[0][3], 0.01 * std::fabs(four[0][3])) << four[q][0] << " A";
  }
}

}  // namespace fast_ld_lq_physics_test
}  // namespace quelm::qsl::test
