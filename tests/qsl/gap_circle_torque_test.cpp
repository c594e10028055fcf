// The torque on circles through the free-meshed air gap of the four-pole, twelve-slot machine
// of bench/models/spm4_12_gap.qsl: a closed circle, started anywhere, and the arcs of the
// script command that make it up give one torque; and the machine's cogging torque against an
// independent solution of the same machine (polar_grid_machine.h).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "calc/eval/maxwell_force.h"
#include "polar_grid_machine.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace gap_circle_torque_test {

constexpr double kDeg = std::numbers::pi / 180.0;

class GapCircleTorque : public QslFixture {
 protected:
  // The machine at 7.5 degrees, node distances scaled by `scale`; `setup` runs first.
  void build(const std::string& scale, const std::string& setup = "") {
    const std::string model =
        std::string(quelm::test::source_dir()) + "/bench/models/spm4_12_gap.qsl";
    ASSERT_EQ(run(setup + "\narg = {[0] = '" + model + "', '" + scale +
                  "', '7.5'}\ndofile(arg[0])\nlay_chains()\nmesh()\nsolve()"),
              "")
        << log();
  }
  // The torque (N m per metre) on the closed polyline of 720 chords round the circle of radius
  // r (mm), starting at angle a0 (degrees).
  static double closed_circle(double r, double a0) {
    std::vector<float> x, y;
    for (int k = 0; k < 720; ++k) {
      const double a = (a0 + 0.5 * k) * kDeg;
      x.push_back(static_cast<float>(r * 1e-3 * std::cos(a)));
      y.push_back(static_cast<float>(r * 1e-3 * std::sin(a)));
    }
    x.push_back(x.front());
    y.push_back(y.front());
    calc::PathForce f;
    std::vector<std::int32_t> elements;
    std::vector<std::array<std::int32_t, 2>> edges;
    int error = 0;
    calc::calc_force_torque_path(0.0f, 0.0f, x, y, f, elements, edges, error);
    EXPECT_EQ(error, 0);
    return f.torque;
  }
  // The sum of `arcs` arcs of force_torque(x1, y1, x2, y2) round the circle of radius r (mm)
  // from angle a0 (degrees).
  double script_arcs(double r, double a0, int arcs) {
    const std::string code = "local r, a0, n = " + std::to_string(r) + ", " +
                             std::to_string(a0) + ", " + std::to_string(arcs) + R"(
      arc_sum = 0
      for k = 0, n - 1 do
        local x1, y1 = pd2c(r, a0 + 360 / n * k)
        local x2, y2 = pd2c(r, a0 + 360 / n * (k + 1))
        local _, _, t = force_torque(x1, y1, x2, y2)
        arc_sum = arc_sum + t
      end)";
    EXPECT_EQ(run(code), "") << log();
    return std::stod(eval("arc_sum"));
  }
  // post_models("force_torque") on the circle through the point at radius r (mm).
  double post_circle(double r) {
    EXPECT_EQ(run("m = {}\nm.coord_x1, m.coord_y1 = pd2c(" + std::to_string(r) +
                  ", 0)\npost_models('force_torque', 'b')"),
              "")
        << log();
    return std::stod(eval("b[3]"));
  }
};

// The arcs of force_torque between two points on one radius were laid in chords of a hundredth
// of the model's diagonal (2.7 degrees here): in a 1 mm gap such a chord leaves the circle by
// 8 micrometres and crosses the rows of the free mesh elsewhere than the circle does, so three
// arcs of 120 degrees at 29.5 mm gave 15.69 to 15.84 N m/m by their start angle against 15.84
// of the circle (and 30 chords per arc 14.34 to 15.50).
TEST_F(GapCircleTorque, ClosedCircleStartedAnywhereIsTheSumOfItsArcs) {
  build("1.5");
  for (double r : {29.25, 29.5, 29.75}) {
    const double circle = closed_circle(r, 0.0);
    const double tolerance = 1e-4 * std::fabs(circle);
    ASSERT_GT(std::fabs(circle), 10.0) << r;
    for (double a0 : {-0.23, 3.0, 13.0, 29.9, 45.0})
      EXPECT_NEAR(closed_circle(r, a0), circle, tolerance) << r << " mm from " << a0;
    EXPECT_NEAR(post_circle(r), circle, tolerance) << r;
    for (double a0 : {0.0, 7.0, 13.0, 29.9})
      EXPECT_NEAR(script_arcs(r, a0, 3), circle, tolerance) << r << " mm from " << a0;
    EXPECT_NEAR(script_arcs(r, 3.0, 2), circle, tolerance) << r;
    EXPECT_NEAR(script_arcs(r, 3.0, 5), circle, tolerance) << r;
  }
}

// The machine with linear iron (relative permeability 1000) against the independent solution
// of the same machine on a structured grid (polar_grid_machine.h, about 53,000 nodes; its
// value at 7.5 degrees goes from -5.24 to -5.05 and -4.98 N m/m as the grid is halved twice,
// with slot openings of 8 degrees; its band integral agrees with the energy's derivative).
// The field of both agrees along the gap within about 1 per cent away from the slot openings;
// the cogging torque of the free mesh of about 5,000 nodes (mean of the nine circles) is
// -5.9 N m/m, that of 16,000 nodes -5.6 (with the sides of the slot openings meshed as finely
// as the gap, -5.08 at 5,400 and -5.05 at 12,000 nodes). With the openings of
// 4 degrees of the benchmark the linear machine has almost no cogging torque (the independent
// solution 0.14 to 0.25 N m/m): the 17 N m/m of the M330 machine come from its saturated
// stator (1.9 T in the yoke, 1.6 to 1.8 T in the teeth).
TEST_F(GapCircleTorque, LinearMachineAgreesWithAnIndependentSolution) {
  PolarGridMachine pm;
  pm.open_half = 4.0;
  const double wide = polar_grid_torque(pm);
  pm.open_half = 2.0;
  const double narrow = polar_grid_torque(pm);
  EXPECT_NEAR(wide, -5.24, 0.01);
  EXPECT_LT(std::fabs(narrow), 0.05 * std::fabs(wide));
  build("1.25", "linear_iron_mu = 1000\nslot_open_half = 4");
  ASSERT_EQ(run("mean_torque = evaluate()"), "") << log();
  const double quelm = std::stod(eval("mean_torque"));
  EXPECT_NEAR(quelm, wide, 0.2 * std::fabs(wide));
}

}  // namespace gap_circle_torque_test
}  // namespace quelm::qsl::test
