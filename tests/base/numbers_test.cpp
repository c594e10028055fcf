// The degree conversions of base/numbers.h give, bit for bit, the written-out expressions they
// stand for, awkward values included.
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace quelm {
namespace {

constexpr float kDegreesF[] = {0.0f, 0.1f, 1.0f, 45.0f, -45.0f, 90.0f, 180.0f, 359.9f, 1e-7f,
                               -1e-7f, 1234.567f, -720.25f};
constexpr float kRadiansF[] = {0.0f, 0.1f, 1e-7f, -1e-7f, 1.5707964f, 3.1415927f, -2.5f,
                               6.2831855f, 12.34567f};
constexpr double kDegrees[] = {0.0, 0.1, 1.0, 45.0, -45.0, 90.0, 180.0, 359.9, 1e-7, -1e-7,
                               1234.567, 0.1f, 359.9f};
constexpr double kRadians[] = {0.0, 0.1, 1e-7, -1e-7, 1.5707963267948966, 3.141592653589793,
                               -2.5, 1.5707964f, 12.34567};

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(DegreeConversions, SinglePrecisionFormsKeepTheirBits) {
  for (float x : kDegreesF) {
    EXPECT_EQ(bits(deg_to_rad_f(x)), bits(x * kPi / 180.0f)) << x;
    for (float n : {1.0f, 3.0f, 7.0f, 0.5f}) {
      EXPECT_EQ(bits(n_deg_to_rad_f(n, x)), bits(n * kPi * x / 180.0f)) << n << " " << x;
      for (float m : {1.0f, 2.0f, 149.0f})
        EXPECT_EQ(bits(n_deg_to_rad_over_f(n, x, m)), bits(n * kPi * x / (m * 180.0f)))
            << n << " " << x << " " << m;
    }
  }
  for (float x : kRadiansF) EXPECT_EQ(bits(rad_to_deg_f(x)), bits(x * 180.0f / kPi)) << x;
}

TEST(DegreeConversions, DoublePrecisionFormsKeepTheirBits) {
  for (double x : kDegrees) {
    EXPECT_EQ(bits(deg_to_rad_dbl(x)), bits(x * kPiDouble / 180.0)) << x;
    EXPECT_EQ(bits(deg_to_rad_div_first(x)), bits(x / 180.0 * kPiDouble)) << x;
    EXPECT_EQ(bits(deg_to_rad_pid(x)), bits(x * kPiD / 180.0)) << x;
  }
  for (double x : kRadians) {
    EXPECT_EQ(bits(rad_to_deg_dbl(x)), bits(x * 180.0 / kPiDouble)) << x;
    EXPECT_EQ(bits(rad_to_deg_pid(x)), bits(x * 180.0 / kPiD)) << x;
  }
}

// The forms differ in the last bit for some angles, which is why each keeps its own routine.
TEST(DegreeConversions, TheWrittenFormsAreNotInterchangeable) {
  bool order_matters = false, factor_differs = false;
  for (int i = 1; i <= 3600; ++i) {
    const double x = i * 0.1;
    if (bits(deg_to_rad_dbl(x)) != bits(deg_to_rad_div_first(x))) order_matters = true;
    if (bits(deg_to_rad_dbl(x)) != bits(x * kDegToRad)) factor_differs = true;
  }
  EXPECT_TRUE(order_matters);
  EXPECT_TRUE(factor_differs);
}

TEST(DegreeConversions, NamedTurnsAndCutPi) {
  EXPECT_EQ(kHalfTurnDegF, 180.0f);
  EXPECT_EQ(kHalfTurnDeg, 180.0);
  EXPECT_EQ(bits(kPiCutF), bits(3.1415f));
  EXPECT_EQ(bits(kTwoPiCutF), bits(6.28f));
  EXPECT_EQ(bits(kHalfPi), bits(1.5707964f));
}

}  // namespace
}  // namespace quelm
