// The magnetic voltage of QDC_Calc_MagVoltage on a coil side of 1200 A in an air box (about
// 1400 nodes): a loop round the coil gives the enclosed current within the mesh error (0.3 %
// here), however many straight pieces it is cut into, and the pieces of one path add up to the
// voltage of the whole path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace mag_voltage_path_test {

constexpr double kCurrent = 100.0 * 12.0;  // 100 turns of 12 A, into the page

class MagVoltagePath : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('mv', 'coil side in air')"), "");
    ASSERT_EQ(run("global_unit('mm') cosys('cartesian') ndt(2) "
                  "nc_rec(-5, -20, 5, 20, '----', 0) nc_rec(-30, -40, 30, 40, '----', 0) "
                  "create_mesh() "
                  "def_new_wdg(0, 0, 'red', 'coil', 100, 12, 'wi') "
                  "def_bcond_vpo(-30, -40, 30, -40) def_bcond_vpo(30, -40, 30, 40) "
                  "def_bcond_vpo(30, 40, -30, 40) def_bcond_vpo(-30, 40, -30, -40) "
                  "calc_field_single()"),
              "")
        << log();
  }
  // The sum of QDC_Calc_MagVoltage over the straight pieces between the points (metres).
  double sum_of_pieces(const std::vector<std::pair<double, double>>& p) {
    std::string code = "u = 0\n";
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      code += "u = u + QDC_Calc_MagVoltage(" + std::to_string(p[i].first) + ", " +
              std::to_string(p[i].second) + ", " + std::to_string(p[i + 1].first) + ", " +
              std::to_string(p[i + 1].second) + ")\n";
    }
    EXPECT_EQ(run(code), "");
    return std::stod(eval("u"));
  }
};

// The loop (-15, -30) .. (15, 30) mm counter-clockwise, each side cut into n pieces.
std::vector<std::pair<double, double>> loop(int n) {
  const double cx[] = {-0.015, 0.015, 0.015, -0.015, -0.015};
  const double cy[] = {-0.030, -0.030, 0.030, 0.030, -0.030};
  std::vector<std::pair<double, double>> p;
  for (int side = 0; side < 4; ++side) {
    for (int k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / n;
      p.emplace_back(cx[side] + t * (cx[side + 1] - cx[side]),
                     cy[side] + t * (cy[side + 1] - cy[side]));
    }
  }
  p.emplace_back(cx[4], cy[4]);
  return p;
}

// Each piece used to be integrated over the whole chord of the element it starts or ends in,
// so the loop gave -1287, -1365, -1502 and -1776 A for 1, 2, 4 and 8 pieces a side.
TEST_F(MagVoltagePath, ALoopCutIntoPiecesGivesTheEnclosedCurrentWhateverThePieces) {
  double first = 0.0;
  for (const int n : {1, 2, 4, 8}) {
    const double u = sum_of_pieces(loop(n));
    EXPECT_NEAR(u, -kCurrent, 0.01 * kCurrent) << n << " pieces a side";
    if (n == 1) first = u;
    EXPECT_NEAR(u, first, 1e-4 * kCurrent) << n << " pieces a side";
  }
}

// A straight path from inside the coil to the air beyond it: the two halves add up to it.
TEST_F(MagVoltagePath, TwoHalvesOfAPathAddUpToTheWholePath) {
  const double whole = sum_of_pieces({{-0.002, 0.003}, {0.026, 0.031}});
  const double halves = sum_of_pieces({{-0.002, 0.003}, {0.012, 0.017}, {0.026, 0.031}});
  EXPECT_GT(std::fabs(whole), 1.0);
  EXPECT_NEAR(halves, whole, 1e-3 * std::fabs(whole));
}

}  // namespace mag_voltage_path_test
}  // namespace quelm::qsl::test
