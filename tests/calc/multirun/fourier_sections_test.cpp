// The Fourier sections of the result files against their gfortran reference, and the second
// amplitude table left scaled in the caller's array.
#include "calc/multirun/fourier_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace fourier_sections_test {
namespace {

class FourierSections : public ::testing::Test {
 protected:
  void SetUp() override { io::file_open(dir.file("four.txt"), io::kFormText, io::kModeNew, unit); }
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    return quelm::test::read_file(dir.file("four.txt"));
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
  // Order 2 (0.049 %) is left out, order 4 (0.061 %) is listed; order 6 is 0.
  std::array<float, 7> amp1{0.5f, 10.0f, 0.0049f, 2.5f, 0.0061f, 1.25f, 0.0f};
  std::array<float, 7> amp2{0.0f, 2.0f, 0.1f, 0.5f, 0.0f, 0.25f, 0.0f};
  std::array<float, 6> cosc{8.0f, 0.0f, -1.5f, 0.0f, 1.0f, 0.0f};
  std::array<float, 6> sinc{-6.0f, 0.0f, 2.0f, 0.0f, -0.5f, 0.0f};
};

TEST_F(FourierSections, TablesOfOneAndOfTwoQuantitiesAreThoseOfTheReference) {
  ASSERT_GT(unit, 0);
  file_multi_four_max2(unit, amp1, amp2, 7, "Voltage over positions", 3.0f, 1.0f,
                       "Flux [Vs/mm]", cosc, sinc, 3);
  EXPECT_FLOAT_EQ(amp2[1], 6.0f);  // scaled in place
  file_multi_four_max2(unit, amp1, amp2, 7, "Current", 0.0f, 80.0f,
                       "Current_wdg 1 [A]         the rest is not shown", cosc, sinc, 1);
  // fac2 = 0 clears the second table.
  EXPECT_EQ(amp2[1], 0.0f);
  std::array<float, 1> one{12.5f}, none{0.0f};
  file_multi_four(unit, one, none, 1, "Torque", 0.0f, 80.0f, "Torque [Nm]");
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("results/fourier_sections.txt")));
}

TEST_F(FourierSections, AllZeroAmplitudesWriteTheHeaderOnly) {
  std::array<float, 3> zero{}, second{};
  file_multi_four_max2(unit, zero, second, 3, "T", 1.0f, 80.0f, "L", {}, {}, 1);
  file_multi_four(unit, zero, second, 3, "T", 1500.0f, 0.5f, "L");
  const std::string text = written();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6 + 6);
  // The unit lines: "[V]" at 48..50 for a long machine, "[V/z]" at 33..37 per millimetre.
  EXPECT_NE(text.find("Order" + std::string(42, ' ') + "[V]"), std::string::npos);
  EXPECT_NE(text.find("Order" + std::string(27, ' ') + "[V/z]"), std::string::npos);
}

}  // namespace
}  // namespace fourier_sections_test
}  // namespace quelm::calc
