// A four-pole surface-magnet machine with twelve open slots, on a mesh symmetric to every node
// line. At the positions where a magnet axis meets a tooth or a slot axis the machine is
// symmetric and its torque zero; in between it has a cogging torque, on which the Maxwell
// stress in the air gap and the virtual work of the rotor agree.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "magnet_machine.h"

namespace quelm::magstat {
namespace {

struct Torques {
  double maxwell = 0.0;
  double virtual_work = 0.0;
};

Torques solve_at(double degrees) {
  reset_state();
  test::MagnetMachine mm;
  mm.rotor_angle = degrees * M_PI / 180.0;
  const test::Model m = test::magnet_machine(mm);
  test::set_linear_magnetostatic(kCoordCartesian);
  int status = -1;
  calc::calc_field_mag(status);
  EXPECT_EQ(status, 0) << degrees;
  const test::GapTorques g = test::gap_torques(m);
  EXPECT_EQ(g.maxwell_error, 0);
  EXPECT_EQ(g.virtual_work_error, 0);
  return {g.maxwell, g.virtual_work};
}

TEST(MagnetMachineTorque, SymmetricPositionsHaveNoTorqueAndBothMethodsAgreeOnCogging) {
  const Torques cogging = solve_at(7.5);  // between a symmetric position and the next
  ASSERT_GT(std::fabs(cogging.maxwell), 1e-3);
  EXPECT_NEAR(cogging.virtual_work, cogging.maxwell, 0.01 * std::fabs(cogging.maxwell));
  // magnet axis on a tooth axis (0 degrees) and on a slot axis (15 degrees)
  for (double degrees : {0.0, 15.0}) {
    const Torques t = solve_at(degrees);
    EXPECT_LT(std::fabs(t.maxwell), 1e-3 * std::fabs(cogging.maxwell)) << degrees;
    EXPECT_LT(std::fabs(t.virtual_work), 1e-3 * std::fabs(cogging.maxwell)) << degrees;
  }
}

}  // namespace
}  // namespace quelm::magstat
