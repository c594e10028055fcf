// The kernel of the Fourier analyses against the exact integrals that Octave computed by
// quadrature over the same piecewise-linear curves.
#include "calc/fourier/segment_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "exact_integrals.h"

namespace quelm::calc {
namespace segment_integrals_test {
namespace {

using fourier_test::ExactCurve;
using fourier_test::exact_curve;

std::vector<double> angles_of(const ExactCurve& c) {
  std::vector<double> t;
  for (float x : c.x) t.push_back(kTwoPiD * x / c.period);
  return t;
}

TEST(SegmentIntegrals, HarmonicRowsOfManyAnglesAreEachAnglesRowToTheLastBit) {
  struct Case {
    std::size_t angles;
    int step;
    std::size_t orders;
  };
  // Fewer angles than a block of four, whole blocks and blocks with a rest; one order and many.
  const Case cases[] = {{1, 1, 7}, {3, 2, 5}, {4, 1, 1}, {9, 1, 50}, {17, 2, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angles) + " angles, step " + std::to_string(c.step));
    std::vector<double> theta;
    for (std::size_t j = 0; j < c.angles; ++j) theta.push_back(-2.0 + 0.731 * double(j));
    std::vector<double> cs(c.angles * c.orders, -9.0), sn(cs.size(), -9.0);
    harmonic_rows(theta, c.step, c.orders, cs, sn);
    std::vector<double> c1(c.orders), s1(c.orders);
    for (std::size_t j = 0; j < c.angles; ++j) {
      harmonic_row(theta[j], c.step, c1, s1);
      for (std::size_t i = 0; i < c.orders; ++i) {
        ASSERT_EQ(cs[j * c.orders + i], c1[i]) << "angle " << j << " order " << i;
        ASSERT_EQ(sn[j * c.orders + i], s1[i]) << "angle " << j << " order " << i;
      }
    }
  }
}

TEST(SegmentIntegrals, MatchTheQuadratureOfEveryFixtureCurve) {
  // Equal and unequal spacing, a repeated position and a segment that runs backwards (uneven12).
  for (const char* name : {"cosine9", "halfsine17", "harmonics65", "uneven12"}) {
    const ExactCurve c = exact_curve(name);
    std::vector<double> v(c.y.begin(), c.y.end());
    std::vector<double> a(static_cast<std::size_t>(c.orders)), b(a.size());
    add_segment_integrals(angles_of(c), v, c.orders, 1, 1.0, 0.0, a, b);
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_NEAR(a[k], c.a[k], 1e-11) << name << " a(" << k + 1 << ")";
      EXPECT_NEAR(b[k], c.b[k], 1e-11) << name << " b(" << k + 1 << ")";
    }
  }
}

TEST(SegmentIntegrals, OddOrdersOfAHalfWaveWithDoubledWeightsAreThoseOfTheWholeWave) {
  // The first 9 samples of the antiperiodic curve over the doubled period. The second half of
  // the fixture's curve is shifted by the 4-byte pi, not by pi: agreement to 1e-7.
  const ExactCurve c = exact_curve("halfsine17");
  std::vector<double> t = angles_of(c), v(c.y.begin(), c.y.end());
  t.resize(9);
  v.resize(9);
  std::vector<double> a(8, 0.0), b(8, 0.0);
  add_segment_integrals(t, v, 8, 2, 2.0, 0.0, a, b);
  for (std::size_t k = 0; k < 8; ++k) {
    if (k % 2 == 0) {
      EXPECT_NEAR(a[k], c.a[k], 2e-7) << k + 1;
      EXPECT_NEAR(b[k], c.b[k], 2e-7) << k + 1;
    } else {
      EXPECT_EQ(a[k], 0.0) << k + 1;
      EXPECT_EQ(b[k], 0.0) << k + 1;
    }
  }
}

TEST(SegmentIntegrals, SegmentsWithinTheSkipAddNothingAndOrdersStopAtTheArrays) {
  const std::vector<double> t = {0.0, 1.0, 1.0005, 3.0};
  const std::vector<double> v = {1.0, 2.0, 7.0, 0.5};
  std::vector<double> all(3, 0.0), all_b(3, 0.0), cut(3, 0.0), cut_b(3, 0.0);
  add_segment_integrals(t, v, 3, 1, 1.0, 0.0, all, all_b);
  add_segment_integrals(t, v, 3, 1, 1.0, 0.001, cut, cut_b);
  // Without the short segment the curve is the two outer segments alone.
  const std::vector<double> t1 = {0.0, 1.0}, v1 = {1.0, 2.0}, t2 = {1.0005, 3.0}, v2 = {7.0, 0.5};
  std::vector<double> want(3, 0.0), want_b(3, 0.0);
  add_segment_integrals(t1, v1, 3, 1, 1.0, 0.0, want, want_b);
  add_segment_integrals(t2, v2, 3, 1, 1.0, 0.0, want, want_b);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(cut[k], want[k]);
    EXPECT_DOUBLE_EQ(cut_b[k], want_b[k]);
  }
  EXPECT_GT(std::fabs(all[0] - cut[0]), 1e-4);
  // Two arrays of one order: nothing is written past them.
  std::vector<double> one(1, 0.0), one_b(1, 0.0);
  add_segment_integrals(t, v, 40, 1, 1.0, 0.0, one, one_b);
  EXPECT_DOUBLE_EQ(one[0], all[0]);
}

TEST(SegmentIntegrals, HarmonicRowsFollowTheDirectValues) {
  std::vector<double> c(1000), s(1000);
  harmonic_row(2.3, 1, c, s);
  for (int k : {1, 2, 17, 500, 1000}) {
    EXPECT_NEAR(c[static_cast<std::size_t>(k - 1)], std::cos(k * 2.3), 1e-12) << k;
    EXPECT_NEAR(s[static_cast<std::size_t>(k - 1)], std::sin(k * 2.3), 1e-12) << k;
  }
  harmonic_row(0.7, 2, c, s);  // orders 1, 3, 5, ...
  EXPECT_NEAR(c[2], std::cos(5 * 0.7), 1e-14);
  EXPECT_NEAR(s[2], std::sin(5 * 0.7), 1e-14);
}

}  // namespace
}  // namespace segment_integrals_test
}  // namespace quelm::calc
