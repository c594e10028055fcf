/*
 * Checks how sel_moving_region sorts the elements, nodes, subregions and windings of a model by a
 * closed move path. Each test fills the global model through small helpers, runs the selection
 * with a path, and then reads the result from move_region_sets(), so the model has to be complete
 * before the call. The centre and the side number come back through reference arguments instead.
 * Tests that loop over cases reset the global state first in each round, because keys left from an
 * earlier case would turn up in the sets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_order.h"
#include "model/transform/rotor_move.h"

namespace quelm::model {
namespace moving_region_test {

using Keys = std::vector<std::int32_t>;

// The square move path (-1, -1)..(1, 1), closed by its first point again.
constexpr std::array<float, 5> kSquareX{-1.0f, 1.0f, 1.0f, -1.0f, -1.0f};
// Four corners and the repeated first one make the five points that are passed as the count. A
// path with one point fewer is not tested against the elements at all, as the four-point test
// shows.
constexpr std::array<float, 5> kSquareY{-1.0f, -1.0f, 1.0f, 1.0f, -1.0f};

void select_square(float& cx, float& cy, int& side) {
  sel_moving_region(5, kSquareX, kSquareY, 0, {}, {}, cx, cy, side);
}
void select_square() {
  float cx = 0.0f, cy = 0.0f;
  int side = 0;
  select_square(cx, cy, side);
}

// A triangle of three new nodes in a new superelement (an iron triangle unless told otherwise).
int triangle(std::array<float, 6> xy, int se = 0, float reluc = 0.001f, float mx = 0.0f) {
  if (se == 0) se = test::add_se();
  // The nodes are added anew on each call, also where nodes already lie, so triangles at equal
  // coordinates do not share them.
  const int a = test::add_node(xy[0], xy[1]);
  const int b = test::add_node(xy[2], xy[3]);
  const int c = test::add_node(xy[4], xy[5]);
  return test::add_element(kEleTri3, se, {a, b, c}, reluc, mx, 0.0f);
}

// A subregion holding the superelement, with the winding key given (0: none).
int subregion_of(int se, int winding = 0) {
  int sr = 0;
  nxt_srkey(sr);
  SrFields f;
  f.wbkey = winding;
  writ_sr(sr, f);
  // The membership is written in both directions: the superelement goes into the subregion's list,
  // and its own srkey names the subregion.
  add_se_to_sr(sr, se);
  change_se(se, [&](SeFields& s) { s.srkey = sr; });
  return sr;
}

TEST(MovingRegion, ElementsAreSortedByTheirNodesOnAndBeyondThePath) {
  struct Case {
    const char* name;
    std::array<float, 6> xy;
    bool inside;
  };
  // The right side of the square is x = 1. With two nodes on it the third node decides: at x = 0.5
  // the triangle counts as inside, at x = 2 as outside. Nodes on the path alone do not put an
  // element outside.
  const Case cases[] = {
      {"all nodes inside", {0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f}, true},
      {"one node on the path", {0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.8f}, true},
      {"two nodes on the path", {1.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.2f}, true},
      {"two on the path, one beyond", {1.0f, 0.0f, 1.0f, 0.5f, 2.0f, 0.2f}, false},
      {"all nodes beyond", {2.0f, 2.0f, 3.0f, 2.0f, 2.0f, 3.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const int e = triangle(c.xy);
    select_square();
    const MoveRegionSets& sets = move_region_sets();
    EXPECT_EQ(sets.inside, c.inside ? Keys{e} : Keys{});
    EXPECT_EQ(sets.outside, c.inside ? Keys{} : Keys{e});
  }
}

TEST(MovingRegion, APathOfFourPointsPutsEveryElementInsideUntested) {
  const int near = triangle({0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f});
  // This triangle lies wholly beyond the path, which ends at x = 1 and y = 1, yet it is expected
  // inside because no test is made.
  const int far = triangle({5.0f, 5.0f, 6.0f, 5.0f, 5.0f, 6.0f});
  // A closed triangle: three vertices, too few for the element test.
  const std::array<float, 4> x{-1.0f, 1.0f, 0.0f, -1.0f}, y{-1.0f, -1.0f, 1.0f, -1.0f};
  // Start values that no expected result equals, so the checks below show that the call wrote all
  // three outputs.
  float cx = -9.0f, cy = -9.0f;
  int side = -9;
  sel_moving_region(4, x, y, 0, {}, {}, cx, cy, side);
  const MoveRegionSets& sets = move_region_sets();
  EXPECT_EQ(sets.inside, (Keys{near, far}));
  EXPECT_TRUE(sets.outside.empty());
  // The centre is still the mean of the element centres.
  EXPECT_NEAR(cx, (1.0f / 6.0f + 16.0f / 3.0f) / 2.0f, 1e-5f);
  // Near has its centre at (0 + 0 + 0.5) / 3 = 1/6 and far at (5 + 5 + 6) / 3 = 16/3, in x as in
  // y; their mean is 2.75.
  EXPECT_NEAR(cy, (1.0f / 6.0f + 16.0f / 3.0f) / 2.0f, 1e-5f);
  // Neither triangle has a winding, so the side is set to 0.
  EXPECT_EQ(side, 0);
}

TEST(MovingRegion, NodesOnThePathMoveWithTheOuterRegionOnly) {
  struct Case {
    const char* name;
    int outer;
    std::array<bool, 3> moves;  // inside, on the path, outside
  };
  const Case cases[] = {
      {"inner region moves", 0, {true, false, false}},
      {"outer region moves", 1, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    set_move_outer_region(c.outer);
    // These nodes belong to no element, so their own coordinates decide: x = 0.2 is inside, 1.0 on
    // the path and 1.5 outside.
    const std::array<int, 3> nodes{test::add_node(0.2f, 0.3f), test::add_node(1.0f, 0.3f),
                                   test::add_node(1.5f, 0.3f)};
    select_square();
    Keys expected;
    for (std::size_t i = 0; i < 3; ++i)
      if (c.moves[i]) expected.push_back(nodes[i]);
    EXPECT_EQ(move_region_sets().nodes, expected);
  }
}

TEST(MovingRegion, KeepsTheFirst200MagnetSuperelements) {
  Keys first;
  for (int i = 0; i < kMaxMagnetSe + 1; ++i) {
    const int se = test::add_se();
    // The loop makes one superelement more than the limit; the last one is left out of the
    // expected list.
    if (i < kMaxMagnetSe) first.push_back(se);
    triangle({0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.1f}, se, 1.0f, 0.9f);
  }
  select_square();
  const MoveRegionSets& sets = move_region_sets();
  EXPECT_EQ(sets.magnet_se, first);
  // The limit cuts the list of magnet superelements but not the element set, which still holds the
  // surplus element. inside_magnets is a flag: it is 1 here, not the number of magnets.
  EXPECT_EQ(sets.inside.size(), static_cast<std::size_t>(kMaxMagnetSe + 1));
  EXPECT_EQ(sets.inside_magnets, 1);
  EXPECT_EQ(sets.outside_magnets, 0);
}

TEST(MovingRegion, FlagsMarkersAndFreeElementsOfEachSide) {
  const int magnet = triangle({0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f}, 0, 1.0f, 0.9f);
  const int outer_magnet = triangle({2.0f, 2.0f, 3.0f, 2.0f, 2.0f, 3.0f}, 0, 1.0f, 0.9f);
  const int iron = triangle({-0.5f, 0.0f, -0.2f, 0.0f, -0.5f, 0.5f}, 0, 0.5f);
  // Outside: a conductor of air with a current density and no winding.
  const int se = test::add_se();
  change_se(se, [](SeFields& f) {
    f.conduc = 5e7f;
    f.curd_re = 1e6f;
  });
  const int conductor = triangle({4.0f, 4.0f, 5.0f, 4.0f, 4.0f, 5.0f}, se, 1.0f);
  select_square();
  const MoveRegionSets& sets = move_region_sets();
  EXPECT_EQ(sets.inside, (Keys{magnet, iron}));
  EXPECT_EQ(sets.outside, (Keys{outer_magnet, conductor}));
  // Without subregions every active element is a free one.
  EXPECT_EQ(sets.inside_free, (Keys{magnet, iron}));
  EXPECT_EQ(sets.outside_free, (Keys{outer_magnet, conductor}));
  EXPECT_EQ(sets.inside_iron, 1);
  EXPECT_EQ(sets.outside_iron, 0);
  EXPECT_EQ(sets.inside_conductor, 0);
  EXPECT_EQ(sets.outside_conductor, 1);
  // The one conductor outside raises two flags there, for being a conductor and for carrying
  // current without a winding.
  EXPECT_EQ(sets.inside_unwound_source, 0);
  EXPECT_EQ(sets.outside_unwound_source, 1);
  // The marker is indexed by element key and set for the magnet inside; the one outside stays at
  // 0.
  EXPECT_EQ(sets.magnet_marker[static_cast<std::size_t>(magnet)], 1);
  EXPECT_EQ(sets.magnet_marker[static_cast<std::size_t>(outer_magnet)], 0);
  EXPECT_EQ(sets.magnet_marker[static_cast<std::size_t>(iron)], 0);
}

TEST(MovingRegion, SubregionSetsAreOrderedAndDroppedWhenTheyMatch) {
  struct Case {
    const char* name;
    bool shared;  // the first outside subregion is also the last inside one
  };
  for (const Case& c : {Case{"distinct subregions", false}, Case{"one shared", true}}) {
    SCOPED_TRACE(c.name);
    reset_state();
    Keys in, out;
    for (int i = 0; i < 3; ++i) {
      const int se = test::add_se();
      in.push_back(subregion_of(se));
      triangle({0.1f * i, 0.0f, 0.1f * i + 0.05f, 0.0f, 0.1f * i, 0.05f}, se);
    }
    for (int i = 0; i < 2; ++i) {
      const int se = test::add_se();
      if (c.shared && i == 0) {
        // The superelement outside joins the third inside subregion, with the same two writes as
        // in subregion_of, so one key occurs on both sides of the path.
        add_se_to_sr(in[2], se);
        change_se(se, [&](SeFields& f) { f.srkey = in[2]; });
        out.push_back(in[2]);
      } else {
        out.push_back(subregion_of(se));
      }
      triangle({3.0f + i, 3.0f, 3.5f + i, 3.0f, 3.0f + i, 3.5f}, se);
    }
    select_square();
    const MoveRegionSets& sets = move_region_sets();
    if (c.shared) {
      // Inside s1, s3, s2 and outside t, s3 (inserted s3, t): s3 meets s3 at position 2.
      EXPECT_TRUE(sets.inside_subregions.empty());
      EXPECT_TRUE(sets.outside_subregions.empty());
    } else {
      // The sets are not in order of creation: the third inside subregion stands before the
      // second, and the second outside one before the first.
      EXPECT_EQ(sets.inside_subregions, (Keys{in[0], in[2], in[1]}));
      EXPECT_EQ(sets.outside_subregions, (Keys{out[1], out[0]}));
    }
    // Every element here lies in a subregion, so none is free, even when the subregion sets were
    // dropped.
    EXPECT_TRUE(sets.inside_free.empty());
  }
}

TEST(MovingRegion, WindingSetsDecideWhichSideHasFewer) {
  struct Case {
    const char* name;
    int inside_windings, outside_windings;
    int inside_fewer, outside_fewer, side;
  };
  // A "fewer" flag needs windings on both sides: 2 against 0 raises neither. The side is 1 when
  // the last element with a winding lies outside and 2 when it lies inside. Outside elements are
  // created last, so the case without any gives 2.
  const Case cases[] = {
      {"fewer inside", 1, 3, 1, 0, 1},
      {"fewer outside", 2, 1, 0, 1, 1},
      {"equal", 2, 2, 0, 0, 1},
      {"none outside", 2, 0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    // The counter runs on through both loops, so no winding key repeats and the set sizes equal
    // the case's counts. It is raised before use because key 0 means no winding.
    int winding = 0;
    for (int i = 0; i < c.inside_windings; ++i) {
      const int se = test::add_se();
      subregion_of(se, ++winding);
      triangle({0.1f * i, 0.0f, 0.1f * i + 0.05f, 0.0f, 0.1f * i, 0.05f}, se, 1.0f);
    }
    for (int i = 0; i < c.outside_windings; ++i) {
      const int se = test::add_se();
      subregion_of(se, ++winding);
      triangle({3.0f + i, 3.0f, 3.5f + i, 3.0f, 3.0f + i, 3.5f}, se, 1.0f);
    }
    float cx = 0.0f, cy = 0.0f;
    int side = 0;
    select_square(cx, cy, side);
    const MoveRegionSets& sets = move_region_sets();
    EXPECT_EQ(static_cast<int>(sets.inside_windings.size()), c.inside_windings);
    EXPECT_EQ(static_cast<int>(sets.outside_windings.size()), c.outside_windings);
    EXPECT_EQ(sets.inside_fewer_windings, c.inside_fewer);
    EXPECT_EQ(sets.outside_fewer_windings, c.outside_fewer);
    EXPECT_EQ(side, c.side);  // the last element with a winding decides
  }
}

}  // namespace moving_region_test
}  // namespace quelm::model
