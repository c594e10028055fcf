// Branch inductances over the rotor positions: the renumbering of a sub-winding pair, the
// Fourier coefficients of sampled curves, the listing against gfortran's, and the sub-winding
// items (superelements, centres).
#include "calc/eval/winding_branch_inductance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calc/eval/smx_matrix.h"
#include "calc/eval/sub_winding_items.h"
#include "io/files/file_units.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_branches.h"
#include "model/windings/ring_model.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace winding_branch_inductance_test {
namespace {

TEST(ShiftSwPairTest, RenumbersTheStatorWithinItsLayer) {
  struct Case {
    int a, b, k, a_out, b_out;
  };
  const Case cases[] = {
      {11, 20, 4, 2, 23},  // 14 wraps to 2; 23 stays in the second layer
      {22, 30, 4, 13, 30},  // 25 wraps to 13; the rotor number stays
      {30, 22, 4, 13, 30},  // the input pair is ordered first
      {5, 17, 1, 5, 17},    // position 1 changes nothing
      {12, 1, 2, 1, 2},     // 13 wraps to 1, then the pair is ordered
  };
  for (const Case& c : cases) {
    int a = c.a, b = c.b;
    shift_sw_pair(a, b, c.k, 2, 12);
    EXPECT_EQ(a, c.a_out) << c.a << " " << c.b;
    EXPECT_EQ(b, c.b_out) << c.a << " " << c.b;
  }
}

TEST(FourierCoeffTest, ConstantAndCosineSamples) {
  FourierCoeffs co{};
  int count = 0;
  std::vector<float> flat(12, 2.5f);
  calc_fourier_coeff(12, flat, count, co);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(flat.size(), 13u);
  EXPECT_NEAR(co[0], 5.0f, 1e-5f);
  for (int i = 1; i < count; ++i) {
    EXPECT_NEAR(co[static_cast<std::size_t>(i)], 0.0f, 1e-5f);
    EXPECT_NEAR(co[static_cast<std::size_t>(kFourierB + i)], 0.0f, 1e-5f);
  }
  // Samples of cos(2 theta): the piecewise-linear curve has a_2 = sinc^2 (h) of the sampling.
  const int n = 24;
  std::vector<float> wave;
  for (int m = 0; m < n; ++m) wave.push_back(std::cos(2.0f * m * 6.2831853f / n));
  calc_fourier_coeff(n, wave, count, co);
  const double half = 2.0 * 3.14159265358979 / n;  // half the step times the order 2
  const double sinc = std::sin(half) / half;
  EXPECT_NEAR(co[2], sinc * sinc, 1e-5);
  EXPECT_NEAR(co[0], 0.0f, 1e-5f);
  EXPECT_NEAR(co[1], 0.0f, 1e-5f);
  EXPECT_NEAR(co[kFourierB + 2], 0.0f, 1e-5f);
  // One sample gives the mean only, two the first harmonic too.
  std::vector<float> one{3.0f};
  calc_fourier_coeff(1, one, count, co);
  EXPECT_EQ(count, 1);
  std::vector<float> two{1.0f, 3.0f};
  calc_fourier_coeff(2, two, count, co);
  EXPECT_EQ(count, 2);
  EXPECT_NEAR(co[0], 4.0f, 1e-5f);
  std::vector<float> too_many(500, 1.0f);
  calc_fourier_coeff(500, too_many, count, co);
  EXPECT_EQ(count, 0);
}

// A constant curve has no harmonics: every coefficient above the mean vanishes to the rounding
// of double precision. Before, the period of the samples was 6.283186 in place of 2 pi and the
// sums ran in single precision: a constant 1000 gave a_1 of about 2.2e-4.
TEST(FourierCoeffTest, AConstantCurveHasNoHarmonics) {
  for (const int n : {12, 24, 25, 360}) {
    SCOPED_TRACE(n);
    std::vector<float> flat(static_cast<std::size_t>(n), 1000.0f);
    FourierCoeffs co{};
    int count = 0;
    calc_fourier_coeff(n, flat, count, co);
    ASSERT_EQ(count, n / 2 + 1);
    EXPECT_FLOAT_EQ(co[0], 2000.0f);
    for (int i = 1; i < count; ++i) {
      EXPECT_NEAR(co[static_cast<std::size_t>(i)], 0.0, 1e-9) << i;
      EXPECT_NEAR(co[static_cast<std::size_t>(kFourierB + i)], 0.0, 1e-9) << i;
    }
  }
}

// Two branches on a stator of 4 slots with one rotor sub-winding (5); M(p, q) = 0.01 (p + 2 q).
class FftListing : public testing::Test {
 protected:
  void SetUp() override {
    matrix.assign(static_cast<std::size_t>(kMaxSubWindings) * kMaxSubWindings, 0.0f);
    for (int p = 1; p <= 5; ++p) {
      for (int q = p; q <= 5; ++q) {
        matrix[static_cast<std::size_t>((p - 1) * kMaxSubWindings + (q - 1))] =
            0.01f * static_cast<float>(p + 2 * q);
      }
    }
    model::writ_wn(1, 2, "A", 2.0f);
    model::add_sw_to_wn(1, 1, 1);
    model::add_sw_to_wn(1, 3, -1);
    model::writ_wn(2, 3, "B", 1.5f);
    model::add_sw_to_wn(2, 2, 1);
    model::add_sw_to_wn(2, 5, 1);
  }

  std::string listing(int mode, int& count) {
    const std::string path = dir.file("fft.txt");
    int unit = -1;
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    fft_mtx(unit, mode, 4, 1, count, matrix);
    std::string name;
    io::file_close(unit, name, 1, 1);
    return test::read_file(path);
  }

  test::ScratchDir dir;
  std::vector<float> matrix;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> numbers_of(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

TEST_F(FftListing, ValuesAndCoefficientsAsGfortranWritesThem) {
  int count = 0;
  EXPECT_EQ(listing(0, count), test::read_file(test::fixture("windings/fft_values.txt")));
  EXPECT_EQ(count, 3);
  // The coefficients line by line in the same columns; a harmonic that vanishes up to the
  // rounding of single precision has no phase to compare.
  const std::vector<std::string> got = lines_of(listing(1, count));
  const std::vector<std::string> want =
      lines_of(test::read_file(test::fixture("windings/fft_coeffs.txt")));
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size()) << got[i];
    const std::vector<double> g = numbers_of(got[i]), w = numbers_of(want[i]);
    ASSERT_EQ(g.size(), w.size()) << got[i];
    const bool pair_line = g.size() == 3 && got[i].compare(0, 10, want[i], 0, 10) == 0 &&
                           i % 3 == 0;
    for (std::size_t k = 0; k < g.size(); ++k) {
      const bool phase = !pair_line && k == 2;
      if (phase && std::fabs(w[1]) < 1e-6) continue;
      EXPECT_NEAR(g[k], w[k], phase ? 1e-3 : 1e-6 + 1e-6 * std::fabs(w[k])) << got[i];
    }
  }
}

TEST_F(FftListing, OneSubWindingEachGivesTheNegatedEntryTimesBothTurns) {
  std::vector<float> v = branch_pair_inductance(1, 2, 4, 1, matrix);
  ASSERT_EQ(v.size(), 4u);
  model::del_wn(1);
  model::del_wn(2);
  model::writ_wn(1, 2, "A", 2.0f);
  model::add_sw_to_wn(1, 1, 1);
  model::writ_wn(2, 3, "B", 3.0f);
  model::add_sw_to_wn(2, 2, -1);
  v = branch_pair_inductance(1, 2, 4, 1, matrix);
  EXPECT_FLOAT_EQ(v[0], -6.0f * 0.01f * 5.0f);
}

// Terms of very different size that cancel: 1 + 1e-8 - 1 is 1e-8 (the sum in double precision).
// Before, the sum ran in single precision, where 1 + 1e-8 is 1: every position gave 0.
TEST_F(FftListing, CancellingTermsKeepTheirSmallSum) {
  model::del_wn(1);
  model::del_wn(2);
  // Rotor sub-windings 5, 6, 7 against 8: they keep their numbers at every position.
  model::writ_wn(1, 2, "A", 1.0f);
  model::add_sw_to_wn(1, 5, 1);
  model::add_sw_to_wn(1, 6, 1);
  model::add_sw_to_wn(1, 7, -1);
  model::writ_wn(2, 3, "B", 1.0f);
  model::add_sw_to_wn(2, 8, 1);
  auto at = [&](int p, int q) -> float& {
    return matrix[static_cast<std::size_t>((p - 1) * kMaxSubWindings + (q - 1))];
  };
  at(5, 8) = 1.0f;
  at(6, 8) = 1e-8f;
  at(7, 8) = 1.0f;
  const std::vector<float> v = branch_pair_inductance(1, 2, 4, 1, matrix);
  ASSERT_EQ(v.size(), 4u);
  for (const float value : v) EXPECT_FLOAT_EQ(value, 1e-8f);
}

TEST_F(FftListing, MoreThanFourHundredNinetyNinePositionsAreRefused) {
  int count = 5;
  testing::internal::CaptureStderr();
  fft_mtx(0, 1, 500, 1, count, matrix);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " More than 499 rotor positions: no listing\n");
  EXPECT_EQ(count, 0);
}

TEST(FftMtxTest, NoBranchesWriteNothing) {
  int count = 5;
  testing::internal::CaptureStderr();
  fft_mtx(0, 0, 4, 1, count, {});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Windings are not defined !!\n");
  EXPECT_EQ(count, 0);
}

TEST(SubWindingItemsTest, SuperelementsAndCentres) {
  model::test::RingSpec spec;
  const model::test::Ring ring = model::test::build_ring(spec);
  int wb = 0, status = 0;
  std::string text;
  const auto& l0 = ring.slot_label[0][0];
  const auto& l1 = ring.slot_label[1][0];
  model::def_wdg_se_xy(l0.first, l0.second, wb, 2, "W", 1.0f, 1.0f, 0.0f, 1, status, text);
  model::def_wdg_se_xy(l1.first, l1.second, wb, 2, "W", 1.0f, 1.0f, 0.0f, -1, status, text);
  const int se = ring.slot_se[0][0];
  SmxSubWinding a, b, c;
  a.kind = kItemSuperelement;
  a.key = se;
  b.kind = kItemWinding;
  b.key = wb;
  c.kind = 9;
  c.key = 1;
  smx().table = {a, b, c};
  EXPECT_EQ(get_num_wdg_mtx(), 3);
  std::vector<std::int32_t> ses;
  EXPECT_EQ(get_sw_se(1, ses), 1);
  EXPECT_EQ(ses, (std::vector<std::int32_t>{se}));
  EXPECT_EQ(get_sw_se(2, ses), 2);
  EXPECT_EQ(get_sw_se(3, ses), 0);
  EXPECT_EQ(get_sw_se(4, ses), 0);

  float r = 0.0f, phi = 0.0f;
  calc_region_centre(kItemSuperelement, se, r, phi);
  const double tau = 2.0 * 3.14159265358979 / 12.0;
  EXPECT_NEAR(phi, 0.5 * tau, 1e-5);
  EXPECT_GT(r, spec.r_in);
  EXPECT_LT(r, spec.r_out);
  calc_region_centre(kItemWinding, wb, r, phi);
  EXPECT_NEAR(phi, tau, 1e-5);
  // An item without elements has the centre (0, 0).
  r = phi = 9.0f;
  calc_region_centre(kItemSubregion, 999, r, phi);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(phi, 0.0f);
}

}  // namespace
}  // namespace winding_branch_inductance_test
}  // namespace quelm::calc
