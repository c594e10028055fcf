// The flux-linkage torque sum i dpsi/dalpha: against the torque of a three-phase machine, its
// ends left 0 or continued, over positions that are not the stored ones, and the continuation
// of the ends where the neighbours coincide.
#include "calc/pmchar/idpsi_torque.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace quelm::calc {
namespace idpsi_torque_test {

constexpr double kPi = std::numbers::pi;
constexpr int kPolePairs = 2;
constexpr double kPsi = 0.3, kCurrent = 8.0;
constexpr double kLevel = 1.5 * kPolePairs * kPsi * kCurrent;

// A three-phase machine with sine flux linkages psi cos(p theta - k 120) and currents on the q
// axis over n positions of half a turn (current step `step`).
void fill_three_phases(PosResultTables& res, int n, int step = 1) {
  res.flux_grid.size_for(n, 3, step, 1);
  res.pos_wdg_current.size_for(n, 3, step, 1);
  for (int k = 1; k <= n; ++k) {
    const double theta = kPi * (k - 1) / (n - 1);
    res.pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(theta);
    for (int j = 1; j <= 3; ++j) {
      const double a = kPolePairs * theta - (j - 1) * 2.0 * kPi / 3.0;
      res.flux_grid.ref(k, j, step, 1) = static_cast<float>(kPsi * std::cos(a));
      res.pos_wdg_current.ref(k, j, step, 1) = static_cast<float>(-kCurrent * std::sin(a));
    }
  }
}

// Sum i dpsi/dalpha is 1.5 p psi I at every inner position; the ends stay 0 or are continued
// to the same level.
TEST(IdpsiTorque, ThreePhasesOnTheQAxisGiveOneAndAHalfPPsiI) {
  struct Case {
    IdpsiEnds ends;
    bool level_at_ends;
  };
  for (const Case c : {Case{IdpsiEnds::kZero, false}, Case{IdpsiEnds::kContinued, true}}) {
    PosResultTables res;
    constexpr int n = 37;
    fill_three_phases(res, n);
    calc_idpsi_torque(res, n, 1, 3, 1, c.ends);
    for (int k = 1; k <= n; ++k) {
      const bool end = k == 1 || k == n;
      const double expected = end && !c.level_at_ends ? 0.0 : kLevel;
      EXPECT_NEAR(res.idpsi_torque.at(k, 1, 1, 1), expected, 0.01 * kLevel)
          << k << " " << c.level_at_ends;
    }
  }
}

// A second call sizes the table afresh: a shorter run leaves nothing of the longer one.
TEST(IdpsiTorque, ASecondShorterRunLeavesNothingOfTheFirst) {
  PosResultTables res;
  fill_three_phases(res, 37, 2);
  calc_idpsi_torque(res, 37, 2, 3, 1, IdpsiEnds::kContinued);
  ASSERT_NE(res.idpsi_torque.at(30, 1, 2, 1), 0.0f);
  fill_three_phases(res, 25);
  calc_idpsi_torque(res, 25, 1, 3, 1, IdpsiEnds::kContinued);
  EXPECT_EQ(res.idpsi_torque.at(30, 1, 2, 1), 0.0f);
  EXPECT_EQ(res.idpsi_torque.at(26, 1, 1, 1), 0.0f);
  EXPECT_NEAR(res.idpsi_torque.at(10, 1, 1, 1), kLevel, 0.02 * kLevel);
}

// The curve over positions of the caller's own (the stored ones scaled by 2: half the slope)
// and of only the rows asked for; the cells past n stay 0.
TEST(IdpsiTorque, CurveTakesTheCallersPositionsAndRows) {
  PosResultTables res;
  constexpr int n = 37;
  fill_three_phases(res, n);
  std::array<float, 50> doubled{};
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
    doubled[k] = 2.0f * res.pos_value[k];
  std::array<float, 50> all{}, first{};
  all.fill(7.0f);
  idpsi_curve(res, doubled, n, 3, 1, 1, all);
  idpsi_curve(res, res.pos_value, n, 1, 1, 1, first);
  EXPECT_NEAR(all[10], 0.5 * kLevel, 0.01 * kLevel);
  for (std::size_t k = n; k < all.size(); ++k) EXPECT_EQ(all[k], 0.0f) << k;
  EXPECT_EQ(all[0], 0.0f);
  // One phase: psi p sin^2(p theta) I, 2/3 of the level where the phase peaks.
  const double theta = kPi * 9 / (n - 1);
  EXPECT_NEAR(first[9], kPsi * kPolePairs * kCurrent * std::pow(std::sin(kPolePairs * theta), 2),
              0.01 * kLevel);
}

// The ends continue the line through their neighbours; an end whose neighbours coincide keeps
// its value, and fewer than three points change nothing.
TEST(IdpsiTorque, EndsContinueTheLineOfTheirNeighboursUnlessTheyCoincide) {
  struct Case {
    std::vector<float> x;
    float first, last;  // expected ends of the curve 5 + 2 x (entered as -1 at the ends)
  };
  const Case cases[] = {
      {{0.0f, 1.0f, 3.0f, 4.0f, 7.0f}, 5.0f, 19.0f},
      {{0.0f, 1.0f, 1.0f, 4.0f, 7.0f}, -1.0f, 19.0f},
      {{0.0f, 1.0f, 3.0f, 3.0f, 7.0f}, 5.0f, -1.0f},
      {{0.0f, 1.0f}, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.x.size());
    std::vector<float> y(c.x.size());
    for (std::size_t k = 0; k < y.size(); ++k) y[k] = 5.0f + 2.0f * c.x[k];
    y.front() = -1.0f;
    y.back() = -1.0f;
    continue_idpsi_ends(c.x, n, y);
    EXPECT_FLOAT_EQ(y.front(), c.first) << n << " " << c.x[2 % c.x.size()];
    EXPECT_FLOAT_EQ(y.back(), c.last) << n;
  }
}

}  // namespace idpsi_torque_test
}  // namespace quelm::calc
