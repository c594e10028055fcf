// The Ld-Lq identification over current and angle on the four-pole PM sector with its air-gap
// winding (a slotless surface-magnet machine with linear steel, so Ld and Lq are nearly equal
// and the same at every current): the whole run with the no-load stage and the identification
// engine, what it leaves in the grid and the consistency of its tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/calc_ldlq.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "io/files/file_units.h"
#include "ident_run_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace ldlq_ident_run_test {

class LdlqIdentRun : public IdentRunFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    build_ident_model("pm_poles(0, true)", 0.02625f);
  }
};

TEST_F(LdlqIdentRun, TheSlotlessPmSectorGivesEqualAxisInductancesAndConsistentTorque) {
  quelm::test::ScratchDir dir;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nsteps = 2;  // 0, 10, 20 A peak
  mc.n_beta = 3;  // 0, -45, -90 degrees
  mc.first_beta = -90.0f;
  mc.last_beta = 0.0f;
  mc.nmove = mc.num_move_pos = 18;
  state().base.machine->speed = 1500.0f;
  int unit = -1;
  io::file_open(dir.file("ldlq.BCH"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->result_unit = unit;
  calc::LdlqRun run;
  run.current = 20.0f;
  // The magnets as the winding geometry finds them (the services leave them open).
  ASSERT_EQ(call([&] { calc::calc_ldlq(run); }), "");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(state().io.file_units->result_unit, 0);

  const calc::IdentGrid& g = *state().calc.ident_grid;
  EXPECT_TRUE(g.identified);
  ASSERT_EQ(mc.n_cur, 3);
  ASSERT_EQ(mc.n_beta, 3);
  EXPECT_EQ(g.angles[1], -45.0f);
  EXPECT_GT(g.psi_noload, 0.0f);
  const float l = g.ld[2][1];
  ASSERT_GT(l, 0.0f);
  // Every point of the grid, the zero point with its filled entries: one inductance within
  // 0.5 %.
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_NEAR(g.ld[i][j], l, 0.005f * l) << i << " " << j;
      EXPECT_NEAR(g.lq[i][j], l, 0.005f * l) << i << " " << j;
    }
  // The mean torque at beta 0 is that of the two-axis model: m p Iq psi_m / sqrt(2) * length
  // with the rms current.
  const MachineParam& mp = *state().base.machine;
  for (std::size_t i = 1; i < 3; ++i) {
    const double model = 3.0 * mp.num_pol_pair * g.currents[i] * g.magnet_flux[i] / std::sqrt(2.0) *
                         mp.arm_length;
    EXPECT_NEAR(std::fabs(g.ldlq_torque[0][i]), model, 0.02 * model) << i;
  }
  const std::string text = quelm::test::read_file(dir.file("ldlq.BCH"));
  EXPECT_NE(text.find("Magnets:                Br[T] :"), std::string::npos);
  EXPECT_NE(text.find("Current Angles defined from no-load test :"), std::string::npos);
  EXPECT_NE(text.find("Quelm-Values:"), std::string::npos);
  EXPECT_NE(text.find("Lho = (Ld + Lq)/3"), std::string::npos);
}

}  // namespace ldlq_ident_run_test
}  // namespace quelm::qsl::test
