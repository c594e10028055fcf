// Paths of air elements along the surface of the non-air region: the air test, the walk from a
// point, both path methods, the contact nodes in angular order, and the marking of one layer.
#include "qsl/airgap/air_element_paths.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "base/errors.h"
#include "calc/grid_model.h"
#include "model/db/model_db.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl {
namespace air_element_paths_test {

using Keys = std::vector<std::int32_t>;

// Cells of 10 mm from x = 10 mm; superelement 0 air, 1 iron (relative reluctivity 0.01).
class AirPaths : public test::QslFixture {
 protected:
  void make(int nx, int ny, std::function<bool(int, int)> iron) {
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.nx = nx;
    g.ny = ny;
    g.x0 = 0.01;
    g.x1 = 0.01 + 0.01 * nx;
    g.y0 = 0.0;
    g.y1 = 0.01 * ny;
    g.cell_se = [iron](int i, int j) { return iron(i, j) ? 1 : 0; };
    grid = evals::test::make_grid(g);
    if (grid.se_keys.size() > 1) evals::test::set_material(grid.se_keys[1], 0.01f);
  }
  // The element of cell (i, j): 0 the lower right triangle (a, b, e), 1 the upper left (a, e, d).
  int el(int i, int j, int which) const { return grid.cell_elements.at({i, j})[static_cast<std::size_t>(which)]; }
  evals::test::GridModel grid;
};

TEST_F(AirPaths, OnlyIsotropicElementsOfUnitReluctivityAreAir) {
  make(1, 1, [](int, int) { return false; });
  const int e = el(0, 0, 0);
  struct Case {
    float nu1, nu2;
    bool air;
  };
  // 0.999999f lies just below 0.999999: the bounds are compared in double precision.
  const Case cases[] = {{1.0f, 1.0f, true},           {0.9999995f, 0.9999995f, true},
                        {1.0000005f, 1.0000005f, true}, {0.999999f, 0.999999f, false},
                        {0.99999f, 0.99999f, false},    {1.00001f, 1.00001f, false},
                        {1.0f, 0.9999995f, false}};
  for (const Case& c : cases) {
    model::db().ele_table.reluc_1[static_cast<std::size_t>(e)] = c.nu1;
    model::db().ele_table.reluc_2[static_cast<std::size_t>(e)] = c.nu2;
    EXPECT_EQ(is_air_element(e), c.air) << c.nu1 << " " << c.nu2;
  }
}

TEST_F(AirPaths, TheWalkMovesOutwardThroughAirAndStopsBeforeIron) {
  // One row of cells along the x axis: further right is a larger radius and a smaller angle.
  make(4, 1, [](int, int) { return false; });
  EXPECT_EQ(walk_air_elems_xy(0.012f, 0.008f), el(3, 0, 0));
  reset_state();
  make(4, 1, [](int i, int) { return i == 3; });
  EXPECT_EQ(walk_air_elems_xy(0.012f, 0.008f), el(2, 0, 0));
  EXPECT_EQ(walk_air_elems_xy(0.5f, 0.5f), 0);  // in no element
}

TEST_F(AirPaths, MethodTwoFollowsTheElementsTouchingIronAlongAnEdge) {
  // Iron in row 0, air above: the lower right triangles of row 1 touch it by an edge, the upper
  // left ones by a corner only. Among several candidates an edge wins; a single candidate is
  // taken whatever it touches by, so at the end the path comes back over the corner ones.
  make(4, 3, [](int, int j) { return j == 0; });
  Keys path;
  air_path_at_boundary(2, el(0, 1, 0), path);
  EXPECT_EQ(path, (Keys{el(0, 1, 0), el(1, 1, 0), el(2, 1, 0), el(3, 1, 0), el(3, 1, 1),
                        el(2, 1, 1), el(1, 1, 1), el(0, 1, 1)}));
  // Started in the middle the path goes one way and never turns back into itself.
  path.clear();
  air_path_at_boundary(2, el(2, 1, 0), path);
  EXPECT_EQ(path, (Keys{el(2, 1, 0), el(1, 1, 0), el(0, 1, 0)}));
  // Far from the iron the path is the start element alone.
  path.clear();
  air_path_at_boundary(2, el(0, 2, 1), path);
  EXPECT_EQ(path, Keys{el(0, 2, 1)});
}

TEST_F(AirPaths, MethodOneTakesTheWholeLayerTouchingIron) {
  make(3, 3, [](int, int j) { return j == 0; });
  Keys path;
  air_path_at_boundary(1, el(0, 1, 0), path);
  // Every air element with a node on the iron surface, each once.
  Keys expected;
  for (int i = 0; i < 3; ++i)
    for (int w = 0; w < 2; ++w) expected.push_back(el(i, 1, w));
  Keys sorted = path;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(path.front(), el(0, 1, 0));
  testing::internal::CaptureStdout();
  path.clear();
  EXPECT_THROW(air_path_at_boundary(3, el(0, 1, 0), path), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("method unknown"), std::string::npos);
}

TEST_F(AirPaths, ContactNodesComeInOrderOfIncreasingPolarAngle) {
  make(3, 2, [](int, int j) { return j == 0; });
  // The lower right triangle of cell (1, 1) touches the iron by (1,1) and (2,1); (2,1) has the
  // smaller polar angle.
  EXPECT_EQ(boundary_contact_nodes(el(1, 1, 0)), (Keys{grid.node(2, 1), grid.node(1, 1)}));
  EXPECT_EQ(boundary_contact_nodes(el(1, 1, 1)), Keys{grid.node(1, 1)});
  Keys three{grid.node(0, 1), grid.node(2, 1), grid.node(1, 1)};
  sort_nodes(three);
  EXPECT_EQ(three, (Keys{grid.node(2, 1), grid.node(1, 1), grid.node(0, 1)}));
  Keys none;
  testing::internal::CaptureStdout();
  EXPECT_THROW(sort_nodes(none), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("sort_nodes: no nodes given"),
            std::string::npos);
  EXPECT_TRUE(none.empty());
}

TEST_F(AirPaths, AMarkedLayerPushesTheNextPathOneLayerOut) {
  // Iron in row 0; the walk from a point in the right cell of row 1 steps up and comes back
  // to that cell, whose score is the best.
  make(3, 4, [](int, int j) { return j == 0; });
  const int start = walk_air_elems_xy(0.035f, 0.012f);
  ASSERT_EQ(start, el(2, 1, 0));
  Keys first;
  air_path_at_boundary(2, start, first);
  EXPECT_EQ(first, (Keys{el(2, 1, 0), el(1, 1, 0), el(0, 1, 0)}));
  mark_air_layer(0.035f, 0.012f);
  for (int i = 0; i < 3; ++i)
    for (int w = 0; w < 2; ++w) {
      EXPECT_FALSE(is_air_element(el(i, 1, w))) << i << w;
      EXPECT_EQ(model::db().ele_table.reluc_1[static_cast<std::size_t>(el(i, 1, w))], 0.99999f);
      EXPECT_TRUE(is_air_element(el(i, 2, w))) << i << w;
    }
  // Row 2's lower triangles now touch the marked layer by an edge.
  Keys second;
  air_path_at_boundary(2, el(0, 2, 0), second);
  EXPECT_EQ(second, (Keys{el(0, 2, 0), el(1, 2, 0), el(2, 2, 0), el(2, 2, 1), el(1, 2, 1),
                          el(0, 2, 1)}));
}

}  // namespace air_element_paths_test
}  // namespace quelm::qsl
