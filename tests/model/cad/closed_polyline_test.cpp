// The outline around a picked point: a square walked counter-clockwise from the nearest line,
// the triangle of a square split by its diagonal, a point outside every outline, a dead end.
#include "model/cad/closed_polyline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "support/test_support.h"

namespace quelm::model {
namespace closed_polyline_test {

// Points by coordinates, lines by the points' indices (1-based): the keys in order.
void geometry(const std::vector<std::array<float, 2>>& points,
              const std::vector<std::array<int, 2>>& lines) {
  std::vector<int> keys;
  for (const auto& p : points) {
    int k = 0;
    nxt_ptkey(k);
    writ_pnt(k, p[0], p[1]);
    keys.push_back(k);
  }
  for (const auto& l : lines) {
    int k = 0;
    nxt_lnkey(k);
    writ_lin(k, keys[static_cast<std::size_t>(l[0] - 1)], keys[static_cast<std::size_t>(l[1] - 1)]);
  }
}

class Outline : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    grf::grf_state().zoom_window = {-1.0f, 2.0f, -1.0f, 2.0f};
  }
};

const std::vector<std::array<float, 2>> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST_F(Outline, TheWalkTakesTheSharpestLeftTurnFromTheNearestLine) {
  struct Case {
    std::vector<std::array<int, 2>> lines;
    float x, y;
    int status;
    std::vector<int> keys, codes, line_keys;
  };
  const Case cases[] = {
      // The square, picked inside near its bottom: counter-clockwise, corners everywhere.
      {{{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 0.5f, 0.2f, kOutlineFound, {1, 2, 3, 4}, {1, 1, 1, 1}, {1, 2, 3, 4}},
      // The square split by its diagonal: the lower triangle, branches at the diagonal's ends.
      {{{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}}, 0.7f, 0.2f, kOutlineFound, {1, 2, 3}, {2, 1, 2}, {1, 2, 5}},
      // Outside, near the right side: the walk closes around the square the other way.
      {{{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 1.5f, 0.5f, kOutlineNotAround, {3, 2, 1, 4}, {1, 1, 1, 1}, {2, 1, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    reset_state();
    grf::grf_state().zoom_window = {-1.0f, 2.0f, -1.0f, 2.0f};
    geometry(kSquare, c.lines);
    std::vector<PolylineVertex> vertices;
    std::vector<std::int32_t> lines;
    int n = 0, status = -1;
    find_closed_polyline(c.x, c.y, vertices, lines, n, status);
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(n, static_cast<int>(c.keys.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(vertices[static_cast<std::size_t>(i)].key, c.keys[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(vertices[static_cast<std::size_t>(i)].code, c.codes[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(lines[static_cast<std::size_t>(i)], c.line_keys[static_cast<std::size_t>(i)]) << i;
    }
  }
}

TEST_F(Outline, NoLineADeadEndOrAPickOffEveryLineFindNothing) {
  std::vector<PolylineVertex> vertices;
  std::vector<std::int32_t> lines;
  int n = 0, status = 0;
  find_closed_polyline(0.5f, 0.5f, vertices, lines, n, status);  // no geometry
  EXPECT_EQ(status, kOutlineNone);
  geometry(kSquare, {{1, 2}, {2, 3}, {3, 4}});  // open on the left
  find_closed_polyline(0.5f, 0.2f, vertices, lines, n, status);
  EXPECT_EQ(status, kOutlineNone);
  find_closed_polyline(1.5f, 1.5f, vertices, lines, n, status);  // no foot within a line
  EXPECT_EQ(status, kOutlineNone);
}

// What the outline draws takes its colours from the drawing settings: a found region is filled
// in the mapped colours of the fill maps' entries 8 (drawing) and 6 (polygon), the vertex where
// a walk gives up is marked in the colour of the geometry drawing.
TEST_F(Outline, TheDrawingTakesItsColoursFromTheSettings) {
  struct Case {
    std::vector<std::array<int, 2>> lines;
    int status;
    std::vector<std::string> drawn;  // the colour and polygon calls, in order
  };
  const Case cases[] = {
      {{{1, 2}, {2, 3}, {3, 4}, {4, 1}}, kOutlineFound,
       {"color 13", "polygattr 0 1 11", "color 13", "color 13", "color 13", "color 13"}},
      {{{1, 2}, {2, 3}, {3, 4}}, kOutlineNone, {"color 4"}},
  };
  std::vector<std::string> calls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    reset_state();
    grf::grf_state().zoom_window = {-1.0f, 2.0f, -1.0f, 2.0f};
    grf::view().graphics_on = 1;
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
    grf::view().colour_table[7] = 13;
    grf::view().colour_table[5] = 11;
    grf::colour_var(grf::kColourGeometry) = 4;
    geometry(kSquare, c.lines);
    std::vector<PolylineVertex> vertices;
    std::vector<std::int32_t> lines;
    int n = 0, status = -1;
    calls.clear();
    find_closed_polyline(0.5f, 0.2f, vertices, lines, n, status);
    EXPECT_EQ(status, c.status);
    std::vector<std::string> drawn;
    for (const std::string& call : calls)
      if (call.rfind("color ", 0) == 0 || call.rfind("polygattr ", 0) == 0) drawn.push_back(call);
    EXPECT_EQ(drawn, c.drawn);
  }
  grf::gd_install(nullptr);
}

}  // namespace closed_polyline_test
}  // namespace quelm::model
