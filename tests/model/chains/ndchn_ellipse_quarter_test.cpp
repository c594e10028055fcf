// The quarter ellipses of the cage bar's roundings as node chains.
#include "model/chains/ndchn_ellipse_quarter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "base/program_state.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace ndchn_ellipse_quarter_test {

using test::Xy;

// The nodes of the one chain laid, from its start.
std::vector<Xy> laid() {
  std::vector<Xy> nodes;
  for (const test::Chain& c : test::chains()) {
    const int from = std::abs(c.start), to = std::abs(c.end);
    const NodTable& t = db().nod_table;
    if (nodes.empty())
      nodes.push_back({t.x[static_cast<std::size_t>(from)], t.y[static_cast<std::size_t>(from)]});
    nodes.push_back({t.x[static_cast<std::size_t>(to)], t.y[static_cast<std::size_t>(to)]});
  }
  return nodes;
}

class EllipseQuarter : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
};

TEST_F(EllipseQuarter, LateralAxisSampledFromTheBarShoulder) {
  ndchn_ellipse_quarter(0.0475f, -0.0015f, 0.0005f, 0.001f, 0.0475f, -0.002f, 0.0485f, -0.0015f,
                        0.0f, kHalfPi, 32);
  const std::vector<Xy> n = laid();
  ASSERT_EQ(n.size(), 9u);
  EXPECT_FLOAT_EQ(n[0].x, 0.0475f);
  EXPECT_FLOAT_EQ(n[0].y, -0.002f);
  EXPECT_NEAR(n[1].x, 0.047984f, 1e-6f);
  EXPECT_NEAR(n[1].y, -0.0019375f, 1e-7f);
  for (std::size_t i = 1; i < n.size(); ++i) EXPECT_NEAR(n[i].y - n[i - 1].y, 0.0000625f, 1e-7f);
  EXPECT_FLOAT_EQ(n.back().x, 0.0485f);
  EXPECT_FLOAT_EQ(n.back().y, -0.0015f);
}

TEST_F(EllipseQuarter, RadialAxisSampledAtTheBarBottom) {
  ndchn_ellipse_quarter(0.0295f, 0.0f, 0.001f, 0.00075f, 0.0285f, 0.0f, 0.0295f, -0.00075f, 0.0f,
                        0.0f, 12);
  const std::vector<Xy> n = laid();
  ASSERT_EQ(n.size(), 4u);
  const float dx[] = {-0.001f, -0.000667f, -0.000333f, 0.0f};
  const float dy[] = {0.0f, -0.000559f, -0.000707f, -0.00075f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(n[i].x - 0.0295f, dx[i], 1e-6f) << i;
    EXPECT_NEAR(n[i].y, dy[i], 1e-6f) << i;
  }
}

TEST_F(EllipseQuarter, ReversedEndsNegativeAxisAndTheTurn) {
  // From the v axis to the u axis: the same quarter the other way round.
  ndchn_ellipse_quarter(0.0295f, 0.0f, 0.001f, 0.00075f, 0.0295f, -0.00075f, 0.0285f, 0.0f, 0.0f,
                        0.0f, 12);
  std::vector<Xy> back = laid();
  reset_state();
  ndchn_ellipse_quarter(0.0295f, 0.0f, -0.001f, 0.00075f, 0.0285f, 0.0f, 0.0295f, -0.00075f,
                        0.0f, 0.0f, 12);
  const std::vector<Xy> forward = laid();
  ASSERT_EQ(back.size(), forward.size());
  // The inner nodes of the reversed chain lie on the same ellipse: ((x - c) / a)^2 + (y / b)^2 = 1.
  for (const Xy& p : back) {
    const double u = (p.x - 0.0295) / 0.001, v = p.y / 0.00075;
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-4);
    EXPECT_LE(p.y, 0.0f);
  }
  EXPECT_NEAR(forward[1].x - 0.0295f, -0.000667f, 1e-6f);  // |a| taken

  // A turn by 90 degrees about the origin.
  reset_state();
  ndchn_ellipse_quarter(0.0295f, 0.0f, 0.001f, 0.00075f, 0.0285f, 0.0f, 0.0295f, -0.00075f,
                        kHalfPi, 0.0f, 12);
  const std::vector<Xy> turned = laid();
  ASSERT_EQ(turned.size(), forward.size());
  for (std::size_t i = 0; i < turned.size(); ++i) {
    EXPECT_NEAR(turned[i].x, -forward[i].y, 1e-6f);
    EXPECT_NEAR(turned[i].y, forward[i].x, 1e-6f);
  }
}

TEST_F(EllipseQuarter, ZeroSampledAxisIsAStraightChain) {
  ndchn_ellipse_quarter(0.0295f, 0.0f, 0.0f, 0.00075f, 0.0295f, 0.0f, 0.0295f, -0.00075f, 0.0f,
                        0.0f, 12);
  EXPECT_EQ(laid().size(), 2u);
}

}  // namespace ndchn_ellipse_quarter_test
}  // namespace quelm::model
