// A four-pole surface-magnet machine with twelve open slots, on a mesh symmetric to every node
// line. At the positions where a magnet axis meets a tooth or a slot axis the machine is
// symmetric and its torque zero; in between it has a cogging torque, on which the Maxwell
// stress in the air gap and the virtual work of the rotor agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magnet_machine.h"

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
  status = calc::calc_field_mag().code;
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

// The torque on the gap circle given as arcs that meet end to end: each arc begins and ends
// inside an element, and the arcs together are the circle, so their torques add up to the
// circle's. (An arc that took its end elements whole counted each element where two arcs meet
// twice, and a circle of three arcs carried a torque of its own at every position.)
double arc_torque(double from, double to) {
  std::vector<float> x, y;
  constexpr int kSteps = 240;
  for (int k = 0; k <= kSteps; ++k) {
    const double a = from + (to - from) * k / kSteps;
    x.push_back(static_cast<float>(test::kMmGapPath * std::cos(a)));
    y.push_back(static_cast<float>(test::kMmGapPath * std::sin(a)));
  }
  calc::PathForce f;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int error = 0;
  calc::calc_force_torque_path(0.0f, 0.0f, x, y, f, elements, edges, error);
  EXPECT_EQ(error, 0);
  return f.torque;
}

TEST(MagnetMachineTorque, ArcsThatMakeUpTheGapCircleGiveItsTorque) {
  for (double degrees : {0.0, 7.5}) {
    reset_state();
    test::MagnetMachine mm;
    mm.mirror = false;  // no symmetry that could hide a fault
    mm.rotor_angle = degrees * M_PI / 180.0;
    const test::Model m = test::magnet_machine(mm);
    test::set_linear_magnetostatic(kCoordCartesian);
    int status = -1;
    status = calc::calc_field_mag().code;
    ASSERT_EQ(status, 0);
    const double circle = test::gap_torques(m).maxwell;
    for (int arcs : {2, 3, 7}) {
      double sum = 0.0;
      for (int k = 0; k < arcs; ++k) {
        const double a = 0.3 + 2.0 * M_PI * k / arcs;
        sum += arc_torque(a, a + 2.0 * M_PI / arcs);
      }
      EXPECT_NEAR(sum, circle, 1e-3 * std::max(1.0, std::fabs(circle)))
          << degrees << " degrees, " << arcs << " arcs";
    }
  }
}

}  // namespace
}  // namespace quelm::magstat
