// The field of magnets of finite axial length, summed from the charge sheets of their element
// edges, against the closed-form field of a rectangular magnet block on its axis.
#include "calc/pmsim/calc_pm_field_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db_test_helpers.h"

namespace quelm::calc::test {
namespace calc_pm_field_3d_test {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

constexpr double kBr = 1.2;    // T, along +y
constexpr double kA = 0.010;   // m, width along x
constexpr double kT = 0.005;   // m, thickness along y (the magnetisation)

// The block -a/2 .. a/2 by 0 .. t meshed as `type` elements: 1 two triangles, 2 one
// quadrilateral, 3 two six-node triangles, 4 one eight-node quadrilateral; the last as a
// mirrored (clockwise) node list when `clockwise`.
void add_block(int type, bool clockwise = false) {
  const int se = add_se();
  const float x0 = static_cast<float>(-kA / 2), x1 = static_cast<float>(kA / 2);
  const float y0 = 0.0f, y1 = static_cast<float>(kT);
  const float xm = 0.0f, ym = static_cast<float>(kT / 2);
  const auto br = static_cast<float>(kBr);
  const int a = add_node(x0, y0), b = add_node(x1, y0), c = add_node(x1, y1), d = add_node(x0, y1);
  switch (type) {
    case 1:
      add_element(1, se, {a, b, c}, 1.0f, 0.0f, br);
      if (clockwise) add_element(1, se, {a, d, c}, 1.0f, 0.0f, br);
      else add_element(1, se, {a, c, d}, 1.0f, 0.0f, br);
      break;
    case 2: add_element(2, se, {a, b, c, d}, 1.0f, 0.0f, br); break;
    case 3: {
      const int ab = add_node(xm, y0), bc = add_node(x1, ym), ca = add_node(xm, ym);
      const int cd = add_node(xm, y1), da = add_node(x0, ym);
      add_element(3, se, {a, ab, b, bc, c, ca}, 1.0f, 0.0f, br);
      add_element(3, se, {a, ca, c, cd, d, da}, 1.0f, 0.0f, br);
      break;
    }
    default: {
      const int ab = add_node(xm, y0), bc = add_node(x1, ym), cd = add_node(xm, y1);
      const int da = add_node(x0, ym);
      add_element(4, se, {a, ab, b, bc, c, cd, d, da}, 1.0f, 0.0f, br);
      break;
    }
  }
}

// On the axis of a block of width a, length b, thickness t, at d from its face.
double block_axis_field(double b, double d) {
  auto term = [&](double e) {
    return std::atan(kA * b / (2.0 * e * std::sqrt(4.0 * e * e + kA * kA + b * b)));
  };
  return kBr / kPiDouble * (term(d) - term(d + kT));
}

class PmField3d : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
};

TEST_F(PmField3d, TheFieldOnTheBlockAxisIsTheClosedFormOfTheBlock) {
  constexpr double kD = 0.002;
  // Length 0 is the infinitely long magnet: the 2-D field (Br/pi)(atan(a/2d) - atan(a/2(d+t))).
  const double two_d = kBr / kPiDouble * (std::atan(kA / (2 * kD)) - std::atan(kA / (2 * (kD + kT))));
  EXPECT_NEAR(two_d, 0.2177, 5e-5);
  struct Case {
    double length_mm;
    double expected;
  } cases[] = {{5.0, block_axis_field(0.005, kD)}, {20.0, block_axis_field(0.020, kD)}, {0.0, two_d}};
  for (int type : {1, 2, 3, 4}) {
    reset_state();
    add_block(type);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", length " << c.length_mm);
      const Field3d b = calc_pm_field_3d(0.0, kT + kD, 0.0, magnet_half_length(c.length_mm));
      EXPECT_NEAR(b.by, c.expected, 0.01 * c.expected);
      EXPECT_NEAR(b.bx, 0.0, 1e-9);
      EXPECT_EQ(b.bz, 0.0);
    }
  }
}

TEST_F(PmField3d, OneEdgeSheetBelowItsEdge) {
  Field3d sum;
  calc_edge_sheet_field({0.0, 0.0, 0.01, 0.0, 0.0, 1.2}, 0.02, 0.005, -0.004, 0.01, sum);
  EXPECT_NEAR(sum.bx, 0.0, 1e-9);
  EXPECT_NEAR(sum.by, 0.324, 5e-4);
  EXPECT_NEAR(sum.bz, -0.0543, 5e-4);
}

TEST_F(PmField3d, AModelWithoutMagnetsHasNoField) {
  const int se = add_se();
  add_element(2, se, {add_node(0, 0), add_node(1, 0), add_node(1, 1), add_node(0, 1)});
  const Field3d b = calc_pm_field_3d(0.5, 0.5, 0.0, 0.01);
  EXPECT_EQ(b.bx, 0.0);
  EXPECT_EQ(b.by, 0.0);
  EXPECT_EQ(b.bz, 0.0);
}

TEST_F(PmField3d, InsideAMagnetTheRemanenceCountsOnlyWithinItsLength) {
  add_block(2);
  const double h = magnet_half_length(20.0);
  const Field3d in_plane = calc_pm_field_3d(0.0, kT / 2, 0.0, h);
  const Field3d beyond = calc_pm_field_3d(0.0, kT / 2, 1.5 * h, h);
  const Field3d just_in = calc_pm_field_3d(0.0, kT / 2, 0.999 * h, h);
  // In the middle, B = Br + mu0 H with the demagnetising field of the two poles; for the long
  // magnet Br - 2 (Br/pi) atan(a/t), less demagnetised when it is shorter.
  const double long_middle = kBr - 2.0 * kBr / kPiDouble * std::atan(kA / kT);
  EXPECT_NEAR(calc_pm_field_3d(0.0, kT / 2, 0.0, magnet_half_length(0.0)).by, long_middle,
              0.01 * long_middle);
  EXPECT_GT(in_plane.by, long_middle + 0.01);
  EXPECT_LT(in_plane.by, kBr);
  EXPECT_LT(std::fabs(beyond.by), 0.3 * kBr);
  EXPECT_GT(just_in.by, beyond.by + 0.5 * kBr);
  // The axial field is zero in the middle plane and antisymmetric about it, off the axis too.
  const Field3d off = calc_pm_field_3d(0.004, kT + 0.001, 0.0, h);
  EXPECT_EQ(off.bz, 0.0);
  const Field3d up = calc_pm_field_3d(0.004, kT + 0.001, 0.006, h);
  const Field3d down = calc_pm_field_3d(0.004, kT + 0.001, -0.006, h);
  EXPECT_NE(up.bz, 0.0);
  EXPECT_NEAR(up.bz, -down.bz, 1e-9);
}

TEST_F(PmField3d, APointOnTheLineOfAnEdgeIsEvaluatedWhereItIs) {
  // The top face's line, beside the magnet: the field is continuous there (no point moved).
  add_block(1);
  const double h = magnet_half_length(10.0);
  const Field3d on = calc_pm_field_3d(0.008, kT, 0.0, h);
  const Field3d near = calc_pm_field_3d(0.008, kT + 1e-7, 0.0, h);
  EXPECT_TRUE(std::isfinite(on.bx) && std::isfinite(on.by));
  EXPECT_NEAR(on.bx, near.bx, 1e-4);
  EXPECT_NEAR(on.by, near.by, 1e-4);
  EXPECT_GT(std::hypot(on.bx, on.by), 0.01);
}

TEST_F(PmField3d, TheNodeOrderOfAnElementDoesNotMatter) {
  add_block(1);
  const Field3d ccw = calc_pm_field_3d(0.002, 0.009, 0.001, 0.004);
  reset_state();
  add_block(1, true);
  const Field3d cw = calc_pm_field_3d(0.002, 0.009, 0.001, 0.004);
  EXPECT_NEAR(ccw.bx, cw.bx, 1e-12);
  EXPECT_NEAR(ccw.by, cw.by, 1e-12);
  EXPECT_NEAR(ccw.bz, cw.bz, 1e-12);
}

TEST_F(PmField3d, AFieldAboveTheLargestRemanenceIsDropped) {
  // At a corner of the face seen along the axis the logarithms diverge.
  MagnetSheets sheets;
  sheets.edges.push_back({0.0, 0.0, 0.01, 0.0, 0.0, 1.2});
  const Field3d b = magnet_field_3d(sheets, 0.01 + 1e-12, 1e-12, 0.005, 0.005);
  const double m = std::sqrt(b.bx * b.bx + b.by * b.by + b.bz * b.bz);
  EXPECT_LE(m, sheets.bound);
}

TEST_F(PmField3d, HalfLengthOfTheMagnet) {
  EXPECT_DOUBLE_EQ(magnet_half_length(20.0), 0.01);
  EXPECT_DOUBLE_EQ(magnet_half_length(0.0), 1000.0);
  EXPECT_DOUBLE_EQ(magnet_half_length(0.002), 1000.0);
}

}  // namespace calc_pm_field_3d_test
}  // namespace quelm::calc::test
