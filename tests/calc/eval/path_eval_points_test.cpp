// Evaluation points of a path through the mesh: entry, middle and exit of each element crossed,
// with the local coordinates that map back onto them.
#include "calc/eval/path_eval_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/element_path_points.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/grid_mesh.h"
#include "model/db/model_db.h"

namespace quelm::io {
namespace {

struct Points {
  std::vector<std::array<float, 2>> xy, local;
  std::vector<std::int32_t> keys;
  int count = 42;
};

Points trace(const std::vector<float>& x, const std::vector<float>& y) {
  Points p;
  calc::trace_path_values(x, y, static_cast<int>(x.size()), p.xy, p.local, p.keys, p.count);
  return p;
}

// The model point of local coordinates (xi, eta) in the element.
std::array<float, 2> model_point(int ele, float xi, float eta) {
  model::EleNodes nodes{};
  int k = ele;
  const int n = model::read_ele_nd(2, k, nodes);
  float x[9] = {}, y[9] = {};
  for (int i = 0; i < n; ++i) model::node_xy(nodes[static_cast<std::size_t>(i)], x[i], y[i]);
  float px = 0.0f, py = 0.0f;
  calc::local_to_model(model::db().ele_table.type[static_cast<std::size_t>(ele)], x, y, xi, eta, px,
                       py);
  return {px, py};
}

class PathPoints : public testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    model::test::make_grid(4, 2, 0.03f, 0.01f);  // three cells of two triangles in a row
  }
};

TEST_F(PathPoints, StraightLineGivesThreePointsPerElementCrossed) {
  const Points p = trace({0.0005f, 0.0295f}, {0.002f, 0.002f});
  ASSERT_EQ(p.count, 18);
  ASSERT_EQ(p.keys.size(), 18u);
  for (std::size_t e = 0; e < 6; ++e) {
    const std::size_t i = 3 * e;
    EXPECT_EQ(p.keys[i], p.keys[i + 1]);
    EXPECT_EQ(p.keys[i], p.keys[i + 2]);
    EXPECT_NEAR(p.xy[i + 1][0], 0.5f * (p.xy[i][0] + p.xy[i + 2][0]), 1e-7f);
    EXPECT_NEAR(p.xy[i + 1][1], 0.5f * (p.xy[i][1] + p.xy[i + 2][1]), 1e-7f);
    if (e + 1 < 6) {
      EXPECT_EQ(p.xy[i + 2], p.xy[i + 3]);  // it leaves where the next element begins
    }
    if (e > 0) {
      // Crossings inside the mesh and the end point lie on the path, and their local
      // coordinates map onto them.
      for (std::size_t j : {i, i + 1, i + 2}) {
        EXPECT_NEAR(p.xy[j][1], 0.002f, 1e-6f) << e << " " << j;
        const auto back = model_point(p.keys[j], p.local[j][0], p.local[j][1]);
        EXPECT_NEAR(back[0], p.xy[j][0], 1e-6f) << e << " " << j;
        EXPECT_NEAR(back[1], p.xy[j][1], 1e-6f) << e << " " << j;
      }
    }
  }
}

TEST_F(PathPoints, PathFromBoundaryToBoundaryHasEveryPointOnIt) {
  const Points p = trace({0.0f, 0.03f}, {0.002f, 0.002f});
  ASSERT_EQ(p.count, 18);
  EXPECT_NEAR(p.xy.front()[0], 0.0f, 1e-7f);
  EXPECT_NEAR(p.xy.back()[0], 0.03f, 1e-7f);
  for (std::size_t j = 0; j < p.xy.size(); ++j) {
    EXPECT_NEAR(p.xy[j][1], 0.002f, 1e-6f) << j;
    const auto back = model_point(p.keys[j], p.local[j][0], p.local[j][1]);
    EXPECT_NEAR(back[0], p.xy[j][0], 1e-6f) << j;
    EXPECT_NEAR(back[1], p.xy[j][1], 1e-6f) << j;
  }
}

// The traced points of a path lie on it and their polyline is as long as the path: a closed
// circle, an open arc and a slanted line that begin and end inside elements, on a finer grid.
TEST(PathPointsLength, TracedPathFollowsTheLine) {
  control().coord_system = kCoordCartesian;
  model::test::make_grid(21, 21, 2.0f, 2.0f, 0, -1.0f, -1.0f);
  struct Case {
    double r, turn;  // an arc round the origin; r = 0: the straight line below
    double length;
  };
  const double line[4] = {-0.83, -0.61, 0.77, 0.52};
  const double line_length = std::hypot(line[2] - line[0], line[3] - line[1]);
  const Case cases[] = {{0.6, kTwoPiDouble, kTwoPiDouble * 0.6}, {0.45, 2.0, 0.9}, {0.0, 0.0, line_length}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.r);
    std::vector<float> x, y;
    const int n = t.r > 0.0 ? 240 : 2;
    for (int i = 0; i <= (t.r > 0.0 ? n : 1); ++i) {
      if (t.r > 0.0) {
        const double a = t.turn * i / n;
        x.push_back(static_cast<float>(t.r * std::cos(a)));
        y.push_back(static_cast<float>(t.r * std::sin(a)));
      } else {
        x.push_back(static_cast<float>(line[2 * i]));
        y.push_back(static_cast<float>(line[2 * i + 1]));
      }
    }
    const Points p = trace(x, y);
    ASSERT_GT(p.count, 30);
    double length = 0.0;
    for (std::size_t j = 0; j < p.xy.size(); ++j) {
      const double px = p.xy[j][0], py = p.xy[j][1];
      if (j > 0) length += std::hypot(px - p.xy[j - 1][0], py - p.xy[j - 1][1]);
      // Each point lies on the path (an element middle within the sagitta of its chord).
      const double off = t.r > 0.0 ? std::fabs(std::hypot(px, py) - t.r)
                                   : std::fabs((line[2] - line[0]) * (py - line[1]) -
                                               (line[3] - line[1]) * (px - line[0])) /
                                         line_length;
      EXPECT_LT(off, 5e-3) << j;
      const auto back = model_point(p.keys[j], p.local[j][0], p.local[j][1]);
      EXPECT_NEAR(back[0], px, 1e-5) << j;
      EXPECT_NEAR(back[1], py, 1e-5) << j;
    }
    EXPECT_NEAR(length, t.length, 2e-3 * t.length);
  }
}

// The strip of the fixture (three cells of two triangles, 0.03 by 0.01) of second-order
// triangles of `type`: type 3 lists corner, side middle, corner, ...; type 5 the three corners
// first, then the middles of the sides 1-2, 2-3 and 3-1.
void make_quadratic_strip(int type) {
  const int nx = 4;
  const float dx = 0.01f, dy = 0.01f;
  std::vector<int> corner;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < nx; ++i) corner.push_back(model::test::add_node(dx * i, dy * j));
  const auto at = [&](int i, int j) { return corner[static_cast<std::size_t>(j * nx + i)]; };
  std::map<std::pair<int, int>, int> middles;
  const auto middle = [&](int a, int b) {
    const auto key = std::minmax(a, b);
    if (const auto it = middles.find(key); it != middles.end()) return it->second;
    float ax, ay, bx, by;
    model::node_xy(a, ax, ay);
    model::node_xy(b, bx, by);
    return middles[key] = model::test::add_node(0.5f * (ax + bx), 0.5f * (ay + by));
  };
  std::vector<int> loop;
  for (int i = 0; i < nx - 1; ++i) loop.push_back(at(i, 0));
  loop.push_back(at(nx - 1, 0));
  for (int i = nx - 1; i > 0; --i) loop.push_back(at(i, 1));
  loop.push_back(at(0, 1));
  for (std::size_t k = 0; k < loop.size(); ++k)
    model::test::add_chain(loop[k], loop[(k + 1) % loop.size()]);
  const int se = model::test::add_se(1);
  for (int i = 0; i < nx - 1; ++i) {
    const int a = at(i, 0), b = at(i + 1, 0), c = at(i + 1, 1), d = at(i, 1);
    for (const auto& [p, q, r] : {std::tuple{a, b, c}, std::tuple{a, c, d}}) {
      if (type == 3) {
        model::test::add_element(3, se, {p, middle(p, q), q, middle(q, r), r, middle(r, p)});
      } else {
        model::test::add_element(5, se, {p, q, r, middle(p, q), middle(q, r), middle(r, p)});
      }
    }
  }
  std::vector<int> clockwise(loop.rbegin(), loop.rend());
  model::writ_se_ndchn(se, model::test::chains_along(clockwise));
}

// Each edge of a second-order triangle runs from a corner to the next corner, whichever order
// the type lists its nodes in: the points of a straight line lie on it and map back onto
// themselves.
TEST(PathPointsQuadratic, CrossingsLieOnTheEdgesOfEveryTriangleType) {
  for (const int type : {3, 5}) {
    SCOPED_TRACE(type);
    reset_state();
    control().coord_system = kCoordCartesian;
    make_quadratic_strip(type);
    const Points p = trace({0.0005f, 0.0295f}, {0.002f, 0.002f});
    ASSERT_EQ(p.count, 18);
    for (std::size_t j = 0; j < p.xy.size(); ++j) {
      EXPECT_NEAR(p.xy[j][1], 0.002f, 1e-6f) << j;
      const auto back = model_point(p.keys[j], p.local[j][0], p.local[j][1]);
      EXPECT_NEAR(back[0], p.xy[j][0], 1e-6f) << j;
      EXPECT_NEAR(back[1], p.xy[j][1], 1e-6f) << j;
    }
    EXPECT_NEAR(p.xy.front()[0], 0.0005f, 1e-6f);
    EXPECT_NEAR(p.xy.back()[0], 0.0295f, 1e-6f);
  }
}

TEST_F(PathPoints, PathOutsideTheMeshLeavesTheOutputs) {
  const Points p = trace({0.1f, 0.2f}, {0.1f, 0.1f});
  EXPECT_EQ(p.count, 42);
  EXPECT_TRUE(p.xy.empty());
}

TEST_F(PathPoints, FewerThanTwoPointsAreRefused) {
  testing::internal::CaptureStderr();
  const Points p = trace({0.01f}, {0.002f});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Number of points too small !!"),
            std::string::npos);
  EXPECT_EQ(p.count, 0);
}

TEST_F(PathPoints, MoreThanTenThousandPointsAreRefused) {
  std::vector<float> x(10001), y(10001, 0.002f);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = 0.0005f + 0.029f * static_cast<float>(i) / 10000.0f;
  testing::internal::CaptureStderr();
  const Points p = trace(x, y);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Number of points too large !!"),
            std::string::npos);
  EXPECT_EQ(p.count, 42);
}

}  // namespace
}  // namespace quelm::io
