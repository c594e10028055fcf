// A two-pole machine with smooth iron rotor and stator: coil sides in the stator make a field
// along x, coil sides in the rotor (centred at the rotor angle) one across it. The torque by the
// Maxwell stress on two circles in the air gap agrees, equals the derivative of the field energy
// by the rotor angle, and vanishes when the two fields lie along each other.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/eval/maxwell_force.h"
#include "calc/solver/solver_control.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/field_constants.h"
#include "calc/field_models.h"
#include "model/mesh/element_geometry.h"

namespace quelm::magstat {
namespace torque_test {
namespace {

constexpr double kRotorSlot = 0.016, kRotor = 0.02, kGapOut = 0.024, kSlot = 0.028;
constexpr double kStator = 0.04;
constexpr float kJ = 4e6f;

enum { kAir, kIron, kStatorPlus, kStatorMinus, kRotorPlus, kRotorMinus };

double angle_to(double a, double b) {  // |a - b| folded onto [0, pi]
  double d = std::fmod(std::fabs(a - b), 2.0 * M_PI);
  return d > M_PI ? 2.0 * M_PI - d : d;
}

// The rotor angle is a whole number of the 5 degree sectors, so that turning the rotor turns
// its part of the mesh with it.
test::Model build_machine(double rotor_angle, int coord) {
  const auto radii =
      test::ring_radii({{kRotorSlot, 8}, {kRotor, 2}, {kGapOut, 4}, {kSlot, 4}, {kStator, 4}});
  test::Model m = test::ring_model(
      radii, 72,
      {{1.0f}, {1.0f / 1000.0f}, {1.0f, kJ}, {1.0f, -kJ}, {1.0f, kJ}, {1.0f, -kJ}},
      [rotor_angle](double r, double phi) {
        if (r < kRotorSlot) return kIron;
        if (r < kRotor) {
          if (angle_to(phi, rotor_angle) < M_PI / 9) return kRotorPlus;
          if (angle_to(phi, rotor_angle + M_PI) < M_PI / 9) return kRotorMinus;
          return kIron;
        }
        if (r < kGapOut) return kAir;
        if (r < kSlot) {
          if (angle_to(phi, M_PI / 2) < M_PI / 9) return kStatorPlus;
          if (angle_to(phi, 3 * M_PI / 2) < M_PI / 9) return kStatorMinus;
        }
        return kIron;
      });
  test::set_linear_magnetostatic(coord);
  return m;
}

// Torque about the origin on a circle of radius r (N m per metre).
float torque_on_circle(double r) {
  std::vector<float> x, y;
  for (int k = 0; k <= 360; ++k) {
    const double a = 2.0 * M_PI * (k % 360) / 360.0 + 0.001;
    x.push_back(static_cast<float>(r * std::cos(a)));
    y.push_back(static_cast<float>(r * std::sin(a)));
  }
  calc::PathForce f;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int error = 0;
  calc::calc_force_torque_path(0.0f, 0.0f, x, y, f, elements, edges, error);
  EXPECT_EQ(error, 0);
  EXPECT_GT(elements.size(), 72u);
  return f.torque;
}

int solve() {
  int status = -1;
  status = calc::calc_field_mag().code;
  return status;
}

// Field energy per metre of the solved model.
double field_energy(const test::Model& m) {
  double w = 0.0;
  for (int key : m.elements) {
    float b1, b2;
    calc::ele_induc(key, b1, b2);
    const double nu = model::db().ele_table.reluc_1[static_cast<std::size_t>(key)] * kNu0;
    w += 0.5 * nu * (b1 * b1 + b2 * b2) * model::calc_ele_area(1, key);
  }
  return w;
}

TEST(MachineTorque, TwoAirGapPathsGiveTheSameTorque) {
  for (int coord : {kCoordCartesian, kCoordPolar}) {
    reset_state();
    build_machine(0.0, coord);
    ASSERT_EQ(solve(), 0);
    const float inner = torque_on_circle(kRotor + 0.0015);
    const float outer = torque_on_circle(kRotor + 0.0025);
    EXPECT_NEAR(inner, outer, 0.01 * std::fabs(outer)) << coord;
    // The rotor field across the stator field turns the rotor toward it: counter-clockwise.
    EXPECT_GT(outer, 0.1f) << coord;
    EXPECT_EQ(control().coord_system, coord);
  }
}

TEST(MachineTorque, TorqueIsTheDerivativeOfTheEnergyByTheRotorAngle) {
  const double step = 5.0 * M_PI / 180.0;
  double energy[2];
  for (int side = 0; side < 2; ++side) {
    reset_state();
    const test::Model m = build_machine(side == 0 ? -step : step, kCoordCartesian);
    ASSERT_EQ(solve(), 0);
    energy[side] = field_energy(m);
  }
  reset_state();
  build_machine(0.0, kCoordCartesian);
  ASSERT_EQ(solve(), 0);
  const double torque = torque_on_circle(kRotor + 0.002);
  // With the currents held, the torque is the derivative of the co-energy, which in a linear
  // model is the energy.
  EXPECT_NEAR(torque, (energy[1] - energy[0]) / (2.0 * step), 0.03 * std::fabs(torque));
}

TEST(MachineTorque, AlignedFieldsGiveNoTorque) {
  build_machine(0.0, kCoordCartesian);
  ASSERT_EQ(solve(), 0);
  const float across = torque_on_circle(kRotor + 0.002);
  reset_state();
  build_machine(M_PI / 2, kCoordCartesian);  // rotor coil sides under the stator's
  ASSERT_EQ(solve(), 0);
  EXPECT_NEAR(torque_on_circle(kRotor + 0.002), 0.0f, 0.02 * std::fabs(across));
}

}  // namespace
}  // namespace torque_test
}  // namespace quelm::magstat
