// The identifications on the slotless two-pole machine with a current-waveform file whose
// phase angles are fixed (its last line T): the runs take the file's angles as they stand, and
// the file is the same after the run as before it. The magnets' no-load flux puts the windings
// elsewhere than 0, 120, 240 degrees, so a run that corrects the angles rewrites the file.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "model/runs/multi_wdg_tab.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace fixed_phase_angles_test {

constexpr const char* kFixedPoc = "3\n1\n2\n3\n0\n120\n240\n360\nsin\n0\n0\nT\n";

// The run settings both identifications share: 100 mm, one pole pair, 8 positions over the
// period, the torque circle in the inner gap ring.
constexpr const char* kCommon = R"(
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 1  m.npols_gen = 2
m.speed = 3000        m.skew_angle = 0      m.nu_skew_steps = 0 m.num_par_wdgs = 1
m.magn_temp = 20      m.fc_radius = 26.25   m.nu_move_steps = 8 m.range_phi = 360
m.phi_start = 0       m.pm_eff_aktiv = 0    m.calc_fe_loss = 0  m.pocfilename = 'fixed.poc'
)";

class FixedPhaseAngles : public QslFixture {};

TEST_F(FixedPhaseAngles, IdentificationsKeepTheFilesAngles) {
  struct Case {
    const char* name;
    const char* run;
  };
  const Case cases[] = {
      {"Ld-Lq", R"(
m.current = 20  m.num_cur_steps = 1  m.nu_beta_steps = 1  m.beta_max = 0  m.beta_min = -90
st = run_models('ld_lq_fast')
)"},
      {"psi-d psi-q", R"(
m.maxid = 0  m.minid = -20  m.delta_id = 0  m.maxiq = 20  m.miniq = 0  m.delta_iq = 0
st = run_models('psd_psq_fast')
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(coarse_slotless_machine("1.0", "3.0")), "") << log();
    const std::string poc = file("fixed.poc");
    quelm::test::write_file(poc, kFixedPoc);
    ASSERT_EQ(run(std::string(kCommon) + c.run), "") << log();
    ASSERT_GE(std::stoi(eval("st")), 0) << log();
    EXPECT_EQ(quelm::test::read_file(poc), kFixedPoc);
    const calc::MultiWdgTab& t = *state().calc.multi_wdg;
    EXPECT_EQ(t.phases[0], 0.0f);
    EXPECT_EQ(t.phases[1], 120.0f);
    EXPECT_EQ(t.phases[2], 240.0f);
    ASSERT_EQ(run("save_model('close')"), "") << log();
  }
}

}  // namespace fixed_phase_angles_test
}  // namespace quelm::qsl::test
