// The rotor of the antiperiodic pole pitch of the four-pole machine of
// tests/fixtures/airgap/airgap_machines.qsl turned with its mesh by transf_ndchn_mesh (the
// range: from the origin out to the middle of the inner gap ring): its torque, the mean over
// four circles of the outer gap ring, is that of the machine built at the angle. A turn past
// the pole pitch is reduced by it and reverses every magnet, which reverses the torque.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "model/transform/range_transform.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

class RangeTurnTorque : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("exit_on_error = true\ndofile('" +
                  quelm::test::fixture("airgap/airgap_machines.qsl") + "')"),
              "");
  }
  // Solves the machine and returns the torque that poles_report prints for the label.
  double solved_torque(const std::string& label) {
    EXPECT_EQ(run("solve()\npoles_report('" + label + "', true)"), "") << log();
    const std::string text = log();
    const std::string key = label + " torque ";
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << text;
    if (at == std::string::npos) return 0.0;
    return std::strtod(text.c_str() + at + key.size(), nullptr);
  }
};

TEST_F(RangeTurnTorque, TheTurnedRotorHasTheTorqueOfTheMachineBuiltAtTheAngle) {
  ASSERT_EQ(run("pm_poles(50, true)"), "") << log();
  const double built = solved_torque("built50");
  ASSERT_GT(std::fabs(built), 1.0);

  struct Case {
    double deg;
    double sign;  // of the torque against the machine built at 50 degrees
  };
  for (const Case c : {Case{50.0, 1.0}, Case{140.0, -1.0}}) {
    SCOPED_TRACE(c.deg);
    ASSERT_EQ(run("pm_poles(0, true)"), "") << log();
    std::vector<float> xs{0.0f}, ys{0.0f};
    const double r = 0.02625;  // the middle of the inner gap ring
    // Odd degrees: no corner of the range lies on the radial chains at 0 and 90 degrees.
    for (int deg = -9; deg <= 99; deg += 2) {
      xs.push_back(static_cast<float>(r * std::cos(deg * std::numbers::pi / 180.0)));
      ys.push_back(static_cast<float>(r * std::sin(deg * std::numbers::pi / 180.0)));
    }
    model::set_transf_dialog_mode(2);
    model::TransfRangeLists lists;
    model::TransfResult result;
    float dx = 0.0f, dy = 0.0f;
    int status = -1;
    model::transf_ndchn_mesh(static_cast<int>(xs.size()), xs, ys, dx, dy,
                             static_cast<float>(c.deg * std::numbers::pi / 180.0), 1, 0, status, 0,
                             1, lists, result);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(result.sign, static_cast<int>(c.sign));
    EXPECT_NEAR(result.work_angle, 50.0 * std::numbers::pi / 180.0, 1e-6);
    const double turned = solved_torque("turned" + std::to_string(static_cast<int>(c.deg)));
    EXPECT_NEAR(turned, c.sign * built, 0.01 * std::fabs(built)) << log();
  }
}

TEST_F(RangeTurnTorque, TheLinearMoverShiftedWithItsMeshStandsOnePolePitchOn) {
  ASSERT_EQ(run("linear_mover(1.5, 2)"), "") << log();
  // The range: the mover above the middle of the gap (mm in the script, m here).
  const std::vector<float> xs{-0.010f, 0.040f, 0.040f, -0.010f},
      ys{0.0115f, 0.0115f, 0.030f, 0.030f};
  model::set_transf_dialog_mode(2);
  model::TransfRangeLists lists;
  model::TransfResult result;
  float dx = 0.012f, dy = 0.0f;
  int status = -1;
  model::transf_ndchn_mesh(4, xs, ys, dx, dy, 0.0f, 0, 1, status, 0, 1, lists, result);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(result.period, 0.024, 1e-6);
  EXPECT_NEAR(dx, 0.012, 1e-7);
  EXPECT_EQ(result.sign, 1);
  ASSERT_EQ(run(R"(
local function node_near(label, x, y)
  local nx, ny = get_node_data("xy", x, y)
  printf("%s %.4f %.4f", label, nx, ny)
end
node_near("magnet corner", 13.5, 15)
node_near("slot corner", 1.5, 5)
)"),
            "")
      << log();
  // The corner where two magnets met at x = 1.5 stands 12 mm on; the slot below stays.
  EXPECT_NE(log().find("magnet corner 13.5000 15.0000"), std::string::npos) << log();
  EXPECT_NE(log().find("slot corner 1.5000 5.0000"), std::string::npos) << log();
}

}  // namespace
}  // namespace quelm::qsl::test
