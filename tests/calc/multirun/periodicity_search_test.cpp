// The period search of two sampled curves: curves that close over their range, a range just
// beyond one period cut in place, the end of the first period found among the later samples;
// and the order field and threshold of the result-file Fourier table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multirun/fourier_sections.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace periodicity_search_test {
namespace {

constexpr double kPi = 3.141592653589793;

struct Curves {
  std::vector<float> x, y1, y2;
};

// n + 1 samples over `range` degrees of curves of period 90 degrees.
Curves sampled(int n, double range) {
  Curves c;
  for (int k = 0; k <= n; ++k) {
    const double x = range * k / n;
    const double t = 2.0 * kPi * x / 90.0;
    c.x.push_back(static_cast<float>(x));
    c.y1.push_back(static_cast<float>(std::cos(t) + 0.2 * std::cos(3.0 * t)));
    c.y2.push_back(static_cast<float>(0.5 + std::sin(t)));
  }
  return c;
}

class PeriodSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    state().base.machine->move_period = 90.0f;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  }
};

TEST_F(PeriodSearch, CurvesThatCloseOverOnePeriodKeepTheirSamples) {
  Curves c = sampled(72, 90.0);
  const int n = static_cast<int>(c.x.size());
  EXPECT_EQ(ident_periodicity_y2(c.x, c.y1, c.y2, n, 1), n);
  EXPECT_EQ(loss_state().period_count, 1);
}

TEST_F(PeriodSearch, ARangeJustBeyondOnePeriodIsCutThere) {
  Curves c = sampled(102, 92.0);  // 1.022 periods
  const int n = static_cast<int>(c.x.size());
  const int m = ident_periodicity_y2(c.x, c.y1, c.y2, n, 1);
  EXPECT_EQ(m, 101);  // sample 101 (90.2 degrees) moved onto the period
  EXPECT_FLOAT_EQ(c.x[100], 90.0f);
  EXPECT_NEAR(c.y1[100], c.y1[0], 0.01f);
  EXPECT_NEAR(c.y2[100], c.y2[0], 0.01f);
}

TEST_F(PeriodSearch, TheEndOfTheFirstPeriodIsFoundAmongTheLaterSamples) {
  // 1.4 periods (two periods by the nearest integer) that do not close: the best candidate is
  // the sample one period on.
  Curves c = sampled(140, 126.0);
  const int n = static_cast<int>(c.x.size());
  EXPECT_EQ(ident_periodicity_y2(c.x, c.y1, c.y2, n, 1), 101);
  EXPECT_EQ(loss_state().period_count, 1);
}

TEST(FourierTableMax2, OrderNinetyNineInATwoColumnFieldAndTheThreshold) {
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("f.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  // Order 99 (at 0.06 %) listed, order 98 at exactly 0.05 % left out.
  std::vector<float> amp1(100, 0.0f), amp2(100, 0.0f), cosc(99, 0.0f), sinc(99, 0.0f);
  amp1[1] = 100.0f;
  amp1[98] = 0.05f;
  amp1[99] = 0.06f;
  file_multi_four_max2(unit, amp1, amp2, 100, "T", 0.0f, 80.0f, "L", cosc, sinc, 1);
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  const std::string text = quelm::test::read_file(dir.file("f.txt"));
  EXPECT_NE(text.find("\n99 \t"), std::string::npos);
  EXPECT_EQ(text.find("\n98 \t"), std::string::npos);
}

}  // namespace
}  // namespace periodicity_search_test
}  // namespace quelm::calc
