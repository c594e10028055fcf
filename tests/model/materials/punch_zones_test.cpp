// The punching-zone table: the zone of each distance, the table kept by a smaller second
// computation, the release; the table of an iron square by the depth of each cell (a periodic
// side, a magnet, mid-side nodes, no iron, no edge), and its picture in the zone colours.
#include "model/materials/punch_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/grid_model.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace punch_zones_test {

std::vector<float>& table() { return state().model.punch_zones->distance; }

TEST(PunchZones, ZoneOfEachDistanceWithTheBoundsInTheHigherZone) {
  struct Case {
    float distance;
    int zone;
  };
  const Case cases[] = {{0.0005f, 1},  {0.00099f, 1}, {0.001f, 2},   {0.00275f, 3},
                        {0.0045f, 4},  {9.0e9f, 4},   {1.0e12f, 4},
                        {std::numeric_limits<float>::quiet_NaN(), 4}};
  alloc_punch_dist(static_cast<int>(std::size(cases)));
  for (std::size_t k = 0; k < std::size(cases); ++k) table()[k + 1] = cases[k].distance;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const int key = static_cast<int>(k) + 1;
    EXPECT_EQ(punch_zone_class(key), cases[k].zone) << cases[k].distance;
    if (!std::isnan(cases[k].distance)) {
      EXPECT_EQ(get_punch_dist(key), cases[k].distance);
    }
  }
  EXPECT_EQ(punch_zone_class(static_cast<int>(std::size(cases)) + 1), 0) << "beyond the table";
  EXPECT_EQ(get_punch_dist(99), 0.0f);
}

TEST(PunchZones, SmallerSecondTableKeepsItsSizeAndReleaseLeavesNothing) {
  alloc_punch_dist(10);
  table()[10] = 0.002f;
  alloc_punch_dist(4);
  EXPECT_EQ(get_punch_dist(10), 9.0e9f) << "the larger table is kept, reset to not iron";
  EXPECT_EQ(punch_zone_class(10), 4);
  free_punch_zones();
  EXPECT_EQ(punch_zone_class(1), 0);
  EXPECT_EQ(get_punch_dist(1), 0.0f);
  draw_punch_zones();  // nothing to draw, no failure
}

// A square of 12 x 12 cells of 1 mm, two triangles a cell, all iron; cell (i, j) lies
// i mm from the left side and j mm from the bottom.
evals::test::GridModel iron_square(int type = 1, int n = 12) {
  evals::test::Grid g;
  g.type = type;
  g.nx = g.ny = n;
  g.x1 = g.y1 = 0.001 * n;
  evals::test::GridModel m = evals::test::make_grid(g);
  evals::test::set_material(m.se_keys[0], 0.001f);
  return m;
}

// The zones of both triangles of a cell.
std::vector<int> cell_zones(const evals::test::GridModel& m, int i, int j) {
  std::vector<int> z;
  for (int e : m.cell_elements.at({i, j})) z.push_back(punch_zone_class(e));
  return z;
}

void set_periodic_where(const std::function<bool(float x)>& on_side) {
  NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k) && on_side(t.x[static_cast<std::size_t>(k)])) t.per_nd[static_cast<std::size_t>(k)] = 1;
}

TEST(PunchZones, CellsOfAnIronSquareTakeTheZoneOfTheirDepth) {
  const evals::test::GridModel m = iron_square();
  // A magnet cell inside is no iron; it makes no edge round it.
  for (int e : m.cell_elements.at({6, 5})) db().ele_table.mag_1[static_cast<std::size_t>(e)] = 1.0f;
  calc_punch_zones();
  struct Case {
    int i;
    std::vector<int> zones;
  };
  // Row 6: the centres of cell i lie about i + 1/3 and i + 2/3 mm from the left side.
  for (const Case& c : {Case{0, {1, 1}}, Case{1, {2, 2}}, Case{3, {3, 3}}, Case{5, {4, 4}}})
    EXPECT_EQ(cell_zones(m, c.i, 6), c.zones) << "cell " << c.i;
  for (int e : m.cell_elements.at({0, 6})) EXPECT_EQ(get_punch_dist(e), 0.0005f);
  // The triangle (1,6) (2,7) (1,7) has its centre 1.374 mm from the edge node (0, 7).
  EXPECT_NEAR(get_punch_dist(m.cell_elements.at({1, 6})[1]), std::hypot(4.0 / 3.0, 1.0 / 3.0) * 1e-3, 1e-7);
  for (int e : m.cell_elements.at({6, 5})) EXPECT_EQ(get_punch_dist(e), 9.0e9f);
  EXPECT_EQ(cell_zones(m, 5, 5), (std::vector<int>{4, 4})) << "no edge next to the magnet";

  // A model without superelements leaves the table; a second computation on fewer elements
  // keeps its size, the rest "not iron".
  const int last = m.cell_elements.at({11, 11}).back();
  state().model.db = std::make_unique<ModelDb>();
  calc_punch_zones();
  EXPECT_EQ(get_punch_dist(m.cell_elements.at({0, 6})[0]), 0.0005f);
  iron_square(1, 4);
  calc_punch_zones();
  EXPECT_EQ(get_punch_dist(last), 9.0e9f);
  EXPECT_EQ(punch_zone_class(last), 4);
}

TEST(PunchZones, APeriodicSideIsNoEdge) {
  const evals::test::GridModel m = iron_square();
  set_periodic_where([](float x) { return x == 0.0f; });
  calc_punch_zones();
  // Cell (0, 6) touches only the periodic side: its nearest edge nodes are those of the top
  // side, more than 5 mm away.
  for (int e : m.cell_elements.at({0, 6})) EXPECT_GT(get_punch_dist(e), 0.005f);
  EXPECT_EQ(cell_zones(m, 0, 6), (std::vector<int>{4, 4}));
  EXPECT_EQ(cell_zones(m, 11, 6), (std::vector<int>{1, 1})) << "the other side still is";
}

TEST(PunchZones, TablesWithoutEdgesMidSideNodesAndNoIron) {
  struct Case {
    const char* what;
    int type;
    bool air, periodic;
    float entry;  // of every element
  };
  const Case cases[] = {
      {"mid-side nodes: the diagonal's middle lies in two elements only", 3, false, false, 0.0005f},
      {"every node periodic: no edge node", 1, false, true, 1.0e12f},
      {"no iron", 1, true, false, 9.0e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().model.db = std::make_unique<ModelDb>();
    const evals::test::GridModel m = iron_square(c.type, 4);
    if (c.air) evals::test::set_material(m.se_keys[0], 1.0f);
    if (c.periodic) set_periodic_where([](float) { return true; });
    calc_punch_zones();
    for (const auto& [cell, elements] : m.cell_elements)
      for (int e : elements) EXPECT_EQ(get_punch_dist(e), c.entry) << e;
  }
}

class PunchZonePicture : public grf::test::KernelTest {};

TEST_F(PunchZonePicture, EveryElementIsFilledInTheColourOfItsZone) {
  const evals::test::GridModel m = iron_square();
  for (int e : m.cell_elements.at({9, 9})) db().ele_table.mag_1[static_cast<std::size_t>(e)] = 1.0f;
  calc_punch_zones();
  grf::view().graphics_on = 1;
  grf::g_window(0.0f, 0.012f, 0.0f, 0.012f);
  calls.clear();
  draw_punch_zones();
  // The fill colour of each filled polygon, counted.
  std::map<int, int> fills;
  int colour = -1;
  for (const std::string& line : calls) {
    if (line.rfind("polygattr ", 0) == 0) colour = static_cast<int>(grf::test::logged_numbers(line).at(2));
    if (line.rfind("fill ", 0) == 0) ++fills[colour];
  }
  std::map<int, int> want;
  for (const auto& [cell, elements] : m.cell_elements)
    for (int e : elements) {
      static constexpr int kColour[5] = {0, 8, 14, 13, 4};
      ++want[grf::fill_colour(kColour[punch_zone_class(e)])];
    }
  EXPECT_EQ(fills, want);
  // 44 cells along the edge, two triangles each, in colour 8; the magnet cell in colour 4.
  EXPECT_EQ(fills[grf::fill_colour(8)], 88);
  EXPECT_GT(fills[grf::fill_colour(14)], 0);
  EXPECT_GT(fills[grf::fill_colour(13)], 0);
}

}  // namespace punch_zones_test
}  // namespace quelm::model
