// The skewed cogging-torque harmonics of the rotor identification's analytic calculation.
#include "calc/ident/rotor/rotid_skew.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace rotid_skew_test {

// The listing is compared byte for byte with the stored fixture. cns and phins start zero-filled
// over 500 places while cn and phin hold three, so an entry read after the third still has a
// defined value.
TEST(RotidSkew, ListHoldsOneEntryMoreThanComputed) {
  quelm::test::ScratchDir dir;
  MachineParam& mp = *state().base.machine;
  mp.skew_angle = 0.0f;
  mp.nskew = 0;
  const std::array<float, 3> cn{1.5f, 0.25f, 3.0f}, phin{0.1f, 0.2f, 0.3f};
  std::array<float, 500> cns{}, phins{};
  int unit = 0;
  io::file_open(dir.file("skew.txt"), io::kFormText, io::kModeNew, unit);
  calc_skew_vals_t(3, cn, phin, cns, phins, unit);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::read_file(dir.file("skew.txt")),
            quelm::test::read_file(quelm::test::fixture("rotid/skew_list.txt")));
}

TEST(RotidSkew, ContinuousAndSteppedSkew) {
  MachineParam& mp = *state().base.machine;
  std::array<float, 8> cn{}, phin{};
  cn.fill(2.0f);
  phin.fill(0.5f);
  std::array<float, 500> cns{}, phins{};
  // Continuous skew over c = 2 pi / 6: the sixth harmonic vanishes.
  mp.skew_angle = 60.0f;
  mp.nskew = 0;
  calc_skew_vals_t(8, cn, phin, cns, phins, 0);
  // The continuous factor is sin(i c / 2) / (i c / 2). For i = 6 the argument is pi, which leaves
  // float rounding; for i = 1 the result is 2 x 0.5 / 0.5236 = 1.910.
  EXPECT_NEAR(cns[5], 0.0f, 1e-6f);
  EXPECT_NEAR(cns[0], 2.0 * 2.0 * std::sin(std::numbers::pi / 6.0) / (std::numbers::pi / 3.0), 1e-5);
  EXPECT_FLOAT_EQ(phins[5], 0.5f);
  // Two sections: CN |cos(i c / 2)|.
  mp.skew_angle = 20.0f;
  // Two sections at 20 degrees: 2 x cos(10 deg) = 1.970 for i = 1, falling to 2 x cos(80 deg) =
  // 0.347 for i = 8.
  mp.nskew = 2;
  calc_skew_vals_t(8, cn, phin, cns, phins, 0);
  const double c = 20.0 * std::numbers::pi / 180.0;
  for (int i = 1; i <= 8; ++i)
    EXPECT_NEAR(cns[static_cast<std::size_t>(i - 1)], 2.0 * std::abs(std::cos(i * c / 2.0)), 1e-5) << i;
}

}  // namespace rotid_skew_test
}  // namespace quelm::calc
