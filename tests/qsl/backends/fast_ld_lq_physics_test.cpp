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

}  // namespace fast_ld_lq_physics_test
}  // namespace quelm::qsl::test
