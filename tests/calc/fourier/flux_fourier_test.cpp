// The flux-density transforms of the losses: discrete sums and segment integrals of one
// element quantity over the positions, the removal of minor orders, the extension modes and the
// protocol blocks (against lines made by a small gfortran program).
#include "calc/fourier/flux_fourier.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "exact_integrals.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace flux_fourier_test {
namespace {

using fourier_test::ExactCurve;
using fourier_test::exact_curve;

constexpr float kSentinel = 7.0f;
constexpr float kTwoPiF = 6.2831855f;

// Keeps the protocol lines.
class ProtocolLog : public MessageSink {
 public:
  explicit ProtocolLog(std::vector<std::string>& lines) : lines_(lines) {}
  void write_protocol_line(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

class FluxFourier : public ::testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<ProtocolLog>(protocol);
    a.fill(kSentinel);
    b.fill(kSentinel);
    amp.fill(kSentinel);
  }
  std::vector<std::string> protocol;
  std::array<float, 101> a, b, amp;
  float mean = kSentinel, largest = kSentinel;
};

// n samples of f over 0 .. 2 pi (radians).
template <class F>
void samples(int n, F f, std::vector<float>& x, std::vector<float>& y) {
  x.clear();
  y.clear();
  for (int i = 0; i < n; ++i) {
    x.push_back(kTwoPiF * static_cast<float>(i) / static_cast<float>(n - 1));
    y.push_back(static_cast<float>(f(static_cast<double>(x.back()))));
  }
}

TEST_F(FluxFourier, ASineAtNinePointsByBothTransforms) {
  std::vector<float> x, y;
  samples(9, [](double t) { return std::sin(t); }, x, y);
  four_trans_bas_no(9, 20, 0, x, y, mean, a, b, amp, largest, 1);
  EXPECT_NEAR(b[0], 1.0f, 1e-6f);
  EXPECT_NEAR(amp[1], 1.0f, 1e-6f);
  EXPECT_NEAR(largest, 1.0f, 1e-6f);
  for (int k = 2; k <= 4; ++k) EXPECT_LT(amp[static_cast<std::size_t>(k)], 1e-6f) << k;
  EXPECT_EQ(amp[5], kSentinel);  // 4 orders
  EXPECT_LT(mean, 1e-6f);

  int orders = 20;
  four_trans_bas_s1(9, orders, 0, x, y, mean, a, b, amp, 1);
  EXPECT_EQ(orders, 4);
  EXPECT_NEAR(b[0], 0.9496f, 5e-5f);
  EXPECT_NEAR(amp[1], 0.9496f, 5e-5f);
  EXPECT_EQ(amp[2], 0.0f);
  EXPECT_EQ(amp[3], 0.0f);
  EXPECT_EQ(a[2], 0.0f);
  EXPECT_LT(amp[4], 1e-6f);  // the highest order is left as computed
  EXPECT_TRUE(protocol.empty());
}

TEST_F(FluxFourier, FourHarmonicsOverSixtyFivePoints) {
  const ExactCurve c = exact_curve("harmonics65");
  four_trans_bas_no(65, 26, 0, c.x, c.y, mean, a, b, amp, largest, 1);
  const float want[] = {0.3f, 1.0f, 0.1f, 0.05f, 0.03f};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(amp[k], want[k], 1e-5f) << k;
  EXPECT_NEAR(mean, 0.3f, 1e-6f);

  int orders = 26;  // nint(0.4 n), as the per-element iron losses ask
  four_trans_bas_s1(65, orders, 0, c.x, c.y, mean, a, b, amp, 1);
  EXPECT_EQ(orders, 26);
  EXPECT_NEAR(mean, 0.3f, 1e-6f);
  EXPECT_NEAR(amp[0], 0.3f, 1e-6f);
  EXPECT_NEAR(amp[1], 0.9992f, 5e-5f);
  EXPECT_EQ(amp[2], 0.0f);  // other parity than order 1, below 0.2 R / 2
  EXPECT_NEAR(amp[3], 0.0496f, 5e-5f);  // same parity, above 0.02 R
  EXPECT_EQ(amp[4], 0.0f);  // below 0.2 R / 4
  // The kept orders are the exact integrals of the mean-free curve.
  for (int k : {1, 3}) {
    EXPECT_NEAR(a[k - 1], c.a[k - 1], 1e-6) << k;
    EXPECT_NEAR(b[k - 1], c.b[k - 1], 1e-6) << k;
  }
  for (int k = 5; k < 26; ++k) EXPECT_EQ(amp[static_cast<std::size_t>(k)], 0.0f) << k;
}

TEST_F(FluxFourier, ALargeMeanRaisesEveryThreshold) {
  // A third harmonic of 0.035 stays beside a fundamental of 1.5, but not beside a mean of 20
  // (R = 2, 0.02 R = 0.04).
  std::vector<float> x, y;
  for (float m0 : {0.0f, 20.0f}) {
    samples(65, [&](double t) { return m0 + 1.5 * std::sin(t) + 0.035 * std::sin(3 * t); }, x, y);
    int orders = 10;
    four_trans_bas_s1(65, orders, 0, x, y, mean, a, b, amp, 1);
    if (m0 == 0.0f) {
      EXPECT_GT(amp[3], 0.03f);
    } else {
      EXPECT_EQ(amp[3], 0.0f);
      EXPECT_NEAR(amp[0], 20.0f, 1e-4f);
    }
  }
}

TEST_F(FluxFourier, DegenerateCurvesGiveNoCoefficientsAndNoProtocol) {
  const std::vector<float> two_x = {0.0f, 1.0f}, two_y = {1.0f, 2.0f};
  const std::vector<float> flat_x = {1.0f, 2.0f, 3.0f, 1.0f}, flat_y = {1.0f, 2.0f, 3.0f, 4.0f};
  for (const auto& [x, y] : {std::pair{two_x, two_y}, std::pair{flat_x, flat_y}}) {
    const int n = static_cast<int>(x.size());
    int orders = 5;
    four_trans_bas_s1(n, orders, 0, x, y, mean, a, b, amp, 0);
    EXPECT_EQ(mean, 0.0f);
    if (orders > 0) {
      EXPECT_EQ(a[0], 0.0f);
    }
    four_trans_bas_no(n, 5, 0, x, y, mean, a, b, amp, largest, 0);
    EXPECT_EQ(mean, 0.0f);
    EXPECT_EQ(largest, kSentinel);
  }
  EXPECT_TRUE(protocol.empty());
  // A last position at 0: only the count.
  int orders = 5;
  mean = kSentinel;
  four_trans_bas_s1(5, orders, 0, std::vector<float>(5, 0.0f),
                    std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, mean, a, b, amp, 0);
  EXPECT_EQ(orders, 2);
  EXPECT_EQ(mean, kSentinel);
}

TEST_F(FluxFourier, TheAntiperiodicHalfWaveTurnsAboutTheMiddleOfItsEnds) {
  // A half wave from 0.2 to 0.4 continues as 0.6 - y and closes at 0.2: its mean over the whole
  // period is 0.3, and the discrete sums see the continued samples.
  const std::vector<float> x = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
  const std::vector<float> y = {0.2f, 0.5f, 0.9f, 0.7f, 0.4f};
  four_trans_bas_no(5, 5, 1, x, y, mean, a, b, amp, largest, 1);
  EXPECT_NEAR(mean, 0.3f, 1e-6f);
  int orders = 5;
  four_trans_bas_s1(5, orders, 1, x, y, mean, a, b, amp, 1);
  EXPECT_NEAR(mean, 0.3f, 1e-6f);
  // Mode 2 repeats the half wave raised by 0.2.
  four_trans_bas_no(5, 5, 2, x, y, mean, a, b, amp, largest, 1);
  // Samples 0.2 0.5 0.9 0.7 0.4 0.7 1.1 0.9 0.6: trapezoidal mean (0.4 + 5.2) / 8.
  EXPECT_NEAR(mean, 0.7f, 1e-6f);
}

TEST_F(FluxFourier, ProtocolBlocksAreTheLinesOfTheReferenceProgram) {
  // Both curves of tests/fixtures/fourier/protocol_blocks.f90.
  const float p = 3.1415927f;
  const std::vector<float> x1 = {0.0f, p / 8.0f, p / 4.0f, 3.0f * p / 8.0f, p / 2.0f};
  const std::vector<float> y1 = {0.2f, 0.5f, 0.9f, 0.7f, 0.4f};
  four_trans_bas_no(5, 5, 1, x1, y1, mean, a, b, amp, largest, 0);
  std::vector<float> x2, y2;
  for (int i = 0; i < 9; ++i) {
    x2.push_back(2.0f * p * static_cast<float>(i) / 8.0f);
    y2.push_back(0.3f + std::sin(x2.back()) + 0.2f * std::cos(2.0f * x2.back()));
  }
  int orders = 4;
  four_trans_bas_s1(9, orders, 0, x2, y2, mean, a, b, amp, 0);

  std::ifstream in(quelm::test::fixture("fourier/protocol_blocks.txt"));
  std::vector<std::string> want;
  for (std::string line; std::getline(in, line);) want.push_back(line);
  ASSERT_EQ(protocol.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(protocol[i].size(), 80u) << i;
    EXPECT_EQ(protocol[i], want[i]) << "line " << i + 1;
  }
}

TEST_F(FluxFourier, MoreSamplesThanTheWorkCopiesHoldAreRefused) {
  std::vector<float> x, y;
  samples(2001, [](double t) { return 1.0 + std::sin(t); }, x, y);
  int orders = 10;
  four_trans_bas_s1(2001, orders, 1, x, y, mean, a, b, amp, 0);  // 4001 after extension
  EXPECT_EQ(orders, 0);
  EXPECT_EQ(mean, 0.0f);
  four_trans_bas_no(2001, 10, 1, x, y, mean, a, b, amp, largest, 0);
  EXPECT_EQ(amp[1], 0.0f);
  EXPECT_EQ(largest, 0.0f);
  EXPECT_TRUE(protocol.empty());
  orders = 10;
  four_trans_bas_s1(2001, orders, 0, x, y, mean, a, b, amp, 1);  // 2001 without extension
  EXPECT_EQ(orders, 10);
  EXPECT_NEAR(amp[1], 1.0f, 1e-5f);
  samples(10001, [](double t) { return std::sin(t); }, x, y);
  mean = largest = kSentinel;
  four_trans_bas_no(10001, 10, 0, x, y, mean, a, b, amp, largest, 0);
  EXPECT_EQ(mean, kSentinel);  // beyond 10000: nothing written
}

}  // namespace
}  // namespace flux_fourier_test
}  // namespace quelm::calc
