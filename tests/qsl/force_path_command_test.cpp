// force_torque on a straight path of a cartesian model: the slab of air with the uniform
// field Bx = 0.2 T. The Maxwell stress on a path is Bx^2 / (2 mu0) per unit of its length,
// along its normal (across a path that crosses the field lines, along x; across a path along
// them, along y). Short paths count their own length, as long ones do.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "base/program_state.h"
#include "qsl/macros/slab_model.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace force_path_command_test {

constexpr double kArmLength = 100.0;  // mm
const double kStress = kSlabBx * kSlabBx / (2.0 * kMu0);  // N/m^2

class ForcePathCommand : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('f', 'force on a path')"), "");
    ASSERT_EQ(run(slab_model(false)), "");
    ASSERT_EQ(run("set_dev_data('arm_length', " + std::to_string(kArmLength) + ")"), "");
    ASSERT_EQ(run("calc_field_single()"), "") << log();
  }
  // Fx and Fy (N) of force_torque on the path (mm); false with the log in `error` on failure.
  bool force(double x1, double y1, double x2, double y2, double& fx, double& fy,
             std::string& error) {
    std::ostringstream code;
    code << "fx, fy = force_torque(" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ")";
    if (!run(code.str()).empty()) {
      error = log();
      return false;
    }
    fx = std::stod(eval("fx"));
    fy = std::stod(eval("fy"));
    return true;
  }
};

// The pointer road dropped a second point within the pick distance of the first one (half the
// pick tolerance of the window, tens of millimetres in a script run), so the path held one
// point and the command failed with "No elements are crossed along the calculation path.";
// and the stress was taken from edge to edge of every element crossed, so a path inside a few
// elements counted their width instead of its own length.
TEST_F(ForcePathCommand, StraightPathsOfAnyLengthGiveTheMaxwellStressTimesTheirLength) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;  // mm
  };
  const Case cases[] = {
      {"1 mm across the field", 20.0, 9.5, 20.0, 10.5},
      {"0.2 mm across the field", 20.0, 9.9, 20.0, 10.1},
      {"12 mm across the field", 20.0, 4.0, 20.0, 16.0},
  };
  double per_length = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double fx = 0.0, fy = 0.0;
    std::string error;
    ASSERT_TRUE(force(c.x1, c.y1, c.x2, c.y2, fx, fy, error)) << error;
    const double length = std::hypot(c.x2 - c.x1, c.y2 - c.y1) * 1e-3;
    const double expected = kStress * length * kArmLength * 1e-3;
    EXPECT_NEAR(std::fabs(fx), expected, 0.01 * expected);
    EXPECT_NEAR(fy, 0.0, 0.01 * expected);
    if (per_length == 0.0) per_length = fx / length;
    EXPECT_NEAR(fx / length, per_length, 0.01 * std::fabs(per_length));
  }
  // The same short path along the field: the force is across it, of the same magnitude.
  double fx = 0.0, fy = 0.0;
  std::string error;
  ASSERT_TRUE(force(19.5, 10.0, 20.5, 10.0, fx, fy, error)) << error;
  const double expected = kStress * 1e-3 * kArmLength * 1e-3;
  EXPECT_NEAR(fx, 0.0, 0.01 * expected);
  EXPECT_NEAR(std::fabs(fy), expected, 0.01 * expected);
}

TEST_F(ForcePathCommand, APathOfNoLengthCrossesNoElement) {
  double fx = 0.0, fy = 0.0;
  std::string error;
  EXPECT_FALSE(force(20.0, 10.0, 20.0, 10.0, fx, fy, error));
  EXPECT_NE(error.find("No elements are crossed along the calculation path."), std::string::npos)
      << error;
}

}  // namespace force_path_command_test
}  // namespace quelm::qsl::test
