// A superelement shown by its place in the table, and the colour of a superelement.
#include "model/draw/se_show_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/grid_mesh.h"
#include "model/db/db_superelements.h"

namespace quelm::model {
namespace se_show_fill_test {

const auto numbers_after_name = grf::test::logged_numbers;

void set_colour(int se, int colour) {
  SeFields f;
  int key = se;
  read_se(kByKey, key, f);
  f.col = colour;
  rewr_se(se, f);
}

std::vector<std::string> fill_calls(const std::vector<std::string>& calls) {
  return grf::test::logged_calls(calls, "fill");
}

// Two superelements side by side: columns 0..1 (key se[0]) and 1..2 (se[1]) of a 3 x 2 grid
// of 0.01 m cells; superelement edges in colour 4 on a black background.
class SeShowFill : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("P");
    grf::g_window(-0.1f, 0.1f, -0.1f, 0.1f);
    grf::view().graphics_on = 1;
    grf::view().background_colour = 8;
    grf::colour_var(grf::kColourSeDefault) = 4;
    grid = test::make_grid(3, 2, 0.02f, 0.01f, 1);
    calls.clear();
  }
  test::GridMesh grid;
};

TEST_F(SeShowFill, FillsTheSuperelementAtItsPlaceInItsOwnColour) {
  struct Case {
    int p, colour, background;
    int edge, fill;
  };
  const Case cases[] = {
      {2, 2, 8, 4, 2},    // edges in the superelement edge colour
      {1, 1, 8, 8, 1},    // red, white, light blue and light grey are edged in black
      {2, 15, 8, 8, 15},
      {2, 16, 8, 8, 16},
      {2, 3, 3, 7, 3},    // a superelement in the background colour is edged in white
      {2, 7, 7, 8, 7},    // ... unless it is white itself
      {2, 20, 8, 4, 1},   // beyond the 16 fill colours: the first entry of the fill maps
  };
  for (const Case& c : cases) {
    set_colour(grid.se[static_cast<std::size_t>(c.p - 1)], c.colour);
    grf::view().background_colour = c.background;
    calls.clear();
    fill_se_by_index(c.p);
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "lwidth 0");
    EXPECT_EQ(calls[2], "color " + std::to_string(c.edge)) << c.colour;
    EXPECT_EQ(calls[3], "polygattr 0 1 " + std::to_string(c.fill)) << c.colour;
    ASSERT_EQ(fill_calls(calls).size(), 1u);
  }
  // The fill colour goes through the fill colour map.
  grf::view().colour_table[1] = 12;
  set_colour(grid.se[1], 2);
  grf::view().background_colour = 8;
  calls.clear();
  fill_se_by_index(2);
  EXPECT_EQ(calls[3], "polygattr 0 1 12");
}

TEST_F(SeShowFill, TheBoundaryIsTheClosedPolygonOfItsNodeChains) {
  fill_se_by_index(2);
  ASSERT_EQ(fill_calls(calls).size(), 1u);
  const std::vector<float> corners = numbers_after_name(fill_calls(calls)[0]);
  // Clockwise from (0.01, 0); each corner once, the last point closes the polygon.
  const std::vector<float> expected = {0.01f, 0.0f, 0.01f, 0.01f, 0.02f, 0.01f,
                                       0.02f, 0.0f, 0.01f, 0.0f};
  ASSERT_EQ(corners.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(corners[i], expected[i], 1e-6f) << i;
}

TEST_F(SeShowFill, ANodeChainMarkedAsAnArcIsFollowedAlongTheCircle) {
  using test::add_chain;
  using test::add_element;
  using test::add_node;
  using test::add_se;
  const int o = add_node(0.0f, 0.0f), a = add_node(0.01f, 0.0f), b = add_node(0.0f, 0.01f);
  const int c1 = add_chain(o, a), arc = add_chain(-a, -b), c3 = add_chain(b, o);
  const int se = add_se(5);
  add_element(1, se, {o, a, b});
  const std::vector<std::int32_t> boundary = {c1, arc, c3};
  writ_se_ndchn(se, boundary);
  fill_se_by_index(3);
  ASSERT_EQ(fill_calls(calls).size(), 1u);
  const std::vector<float> p = numbers_after_name(fill_calls(calls)[0]);
  // The origin, the arc from a to b in ten points, the origin again.
  ASSERT_EQ(p.size(), 2u * 12u);
  EXPECT_NEAR(p[2], 0.01f, 1e-6f);
  EXPECT_NEAR(p[20], 0.0f, 1e-6f);
  EXPECT_NEAR(p[21], 0.01f, 1e-6f);
  for (std::size_t i = 2; i <= 20; i += 2)
    EXPECT_NEAR(std::hypot(p[i], p[i + 1]), 0.01f, 1e-5f) << i / 2;
}

TEST_F(SeShowFill, NothingIsFilledWithoutASuperelementToShow) {
  // A third superelement with a boundary but no element.
  const int empty = test::add_se(3);
  std::vector<std::int32_t> chains;
  int key = grid.se[1];
  const int n = read_se_ndchn(kByKey, key, chains);
  chains.resize(static_cast<std::size_t>(n));
  writ_se_ndchn(empty, chains);
  struct Case {
    int p;
    int graphics_on;
  };
  const Case cases[] = {{0, 1}, {-1, 1}, {3, 1}, {4, 1}, {40, 1}, {1, 0}};
  for (const Case& c : cases) {
    grf::view().graphics_on = c.graphics_on;
    calls.clear();
    testing::internal::CaptureStdout();
    fill_se_by_index(c.p);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.p;  // no database complaint
    EXPECT_TRUE(fill_calls(calls).empty()) << c.p;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(SeShowFill, TheColourOfASuperelementIsItsColourWord) {
  set_colour(grid.se[1], 11);
  int colour = -5;
  get_se_colour(grid.se[1], colour);
  EXPECT_EQ(colour, 11);
  colour = -5;
  get_se_colour(0, colour);  // no superelement: the caller's value stays
  EXPECT_EQ(colour, -5);
  get_se_colour(-2, colour);
  EXPECT_EQ(colour, -5);
}

}  // namespace se_show_fill_test
}  // namespace quelm::model
