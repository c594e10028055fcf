// The rotor identification's conductor points from the salient-pole rotor data.
#include "calc/ident/rotor/rotor_identification.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/program_state.h"
#include "model/templates/sp_rotor_common.h"

namespace quelm::calc {
namespace rotor_identification_test {
namespace {

std::vector<model::SpPoint> numbered(int n, float offset) {
  std::vector<model::SpPoint> p(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)].x = offset + static_cast<float>(i);
  return p;
}

}  // namespace

TEST(RotidConductorPoints, BarsOfThePolesInTheModelOrTwentyPoleFacePointsAPole) {
  auto kept = std::move(state().model.sp_rotor);
  state().model.sp_rotor = std::make_unique<model::SpRotorCommon>();
  model::SpRotorCommon& sp = *state().model.sp_rotor;
  sp.sp_bar_seeds = numbered(12, 0.0f);
  sp.sp_sector_seeds = numbered(40, 100.0f);
  std::vector<float> xc, yc;
  const struct {
    int n3, poles, pole_pairs;
    std::size_t count;
    float first;
  } cases[] = {
      {24, 2, 2, 12, 0.0f},    // 24 bars on 4 poles, 2 modelled: half of (2 x 24) div 2
      {24, 1, 2, 6, 0.0f},     // half of (1 x 24) div 2
      {7, 1, 2, 2, 0.0f},      // (1 x 7) div 2 = 3 (integers first), nint(1.5) = 2
      {0, 2, 2, 40, 100.0f},   // solid poles: 20 a pole
      {-1, 1, 2, 20, 100.0f},
      {100, 2, 1, 12, 0.0f},   // never more than the seeds there are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n3);
    rotid_conductor_points(c.n3, c.poles, c.pole_pairs, xc, yc);
    ASSERT_EQ(xc.size(), c.count);
    EXPECT_EQ(yc.size(), c.count);
    EXPECT_EQ(xc.front(), c.first);
  }
  state().model.sp_rotor.reset();
  rotid_conductor_points(24, 2, 2, xc, yc);
  EXPECT_TRUE(xc.empty());
  state().model.sp_rotor = std::move(kept);
}

}  // namespace rotor_identification_test
}  // namespace quelm::calc
