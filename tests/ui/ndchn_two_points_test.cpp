// Two picked points of the node-chain menu: too close to make a chain, and an arc about the
// origin or a full circle in polar models.
#include "ui/ndchn_two_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace ndchn_two_points_test {

class TwoPoints : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    grf::grf_state().zoom_window = {-1.0f, 1.0f, -1.0f, 1.0f};  // w 1.6, h 2
    state().grf.view->max_dist = 0.01f;
  }
};

TEST_F(TwoPoints, PicksCloserThanThePickDistanceMakeNoChain) {
  control().coord_system = kCoordCartesian;
  float x1 = 0.0f, y1 = 0.0f, r1 = 0, phi1 = 0;
  int status = -1;
  def_ndchn_2pts_geom(x1, y1, 0.2f * 0.01f * 1.6f, 0.0f, 1, r1, 0, phi1, 0, status);
  EXPECT_EQ(status, kPointsTooClose);
  EXPECT_EQ(x1, 0.0f);
}

// A pair the store refuses (here beyond the model's extent of 100 m) reports the store's status:
// the menu learns that nothing was laid.
TEST_F(TwoPoints, APairTheStoreRefusesReportsItsStatus) {
  control().coord_system = kCoordCartesian;
  float x1 = 0.0f, y1 = 0.0f, r1 = 0, phi1 = 0;
  int status = 0;
  def_ndchn_2pts_geom(x1, y1, 150.0f, 0.0f, 1, r1, 0, phi1, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(model::get_numnc(), 0);
}

TEST_F(TwoPoints, PolarPicksFormArcsOrAFullCircle) {
  control().coord_system = kCoordPolar;
  struct Case {
    float x1, y1, x2, y2;
    int arc;
    float span;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 0.0f, 0.5f, 1, 1.5707964f},     // a quarter about the origin
      {0.5f, 0.0f, 0.6f, 0.3f, 0, 0.4636476f},     // radii too different
      {0.5f, 0.003f, 0.5f, -0.003f, 0, 6.2831855f},  // one point: a full circle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2, r1 = 0, r2 = 0, p1 = 0, p2 = 0, span = 0;
    int arc = -1;
    ndchn_arc_check(x1, y1, x2, y2, r1, r2, p1, p2, arc, span);
    EXPECT_EQ(arc, c.arc);
    EXPECT_NEAR(span, c.span, 1e-5f);
  }
}

TEST_F(TwoPoints, ThePolylineModesReportTheBuildersStatus) {
  control().coord_system = kCoordCartesian;
  NdchnMenuData data;
  data.n = 1;
  std::string message;
  int status = 0;
  float x = 0, y = 0;
  ndchn_polyline_mode(4, x, y, data, status, message);  // fewer than 2 nodes
  EXPECT_EQ(status, 24);
  EXPECT_EQ(message, " Number of nodes must be greater than 1 !! ");
  ndchn_polyline_mode(1, x, y, data, status, message);  // no geometry: no outline
  EXPECT_NE(status, 0);
  EXPECT_EQ(message, " Closed polyline can not be found !!");
  ndchn_polyline_mode(3, x, y, data, status, message);  // no outline to pick from
  EXPECT_EQ(status, 23);
  EXPECT_EQ(message, " Illegal position !!");
}

// The outline a square of four lines (vertex k joins line k - 1 to line k), a node in the middle
// of line 2 and none elsewhere. A pick at a vertex takes that vertex; a pick at the node takes
// the vertex at the end of the line the node lies on; a pick on no point and no node is
// refused.
TEST_F(TwoPoints, APickOnTheOutlineFindsItsVertex) {
  control().coord_system = kCoordCartesian;
  const float corner[4][2] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}};
  NdchnMenuData data;
  for (int k = 1; k <= 4; ++k) {
    model::writ_pnt(k, corner[k - 1][0], corner[k - 1][1]);
    model::writ_lin(k, k, k % 4 + 1);
    data.vertices.push_back({k, 1});
    data.lines.push_back(k);
  }
  data.nvert = 4;
  model::writ_nod_test(1, 2.0f, 1.0f);
  struct Case {
    float x, y;
    int status, vertex;
  };
  const Case cases[] = {
      {2.001f, 1.999f, 0, 3},  // beside the third corner
      {1.999f, 1.001f, 0, 3},  // at the node on line 2, which ends at vertex 3
      {1.0f, 1.0f, 23, 0},     // inside, far from points and nodes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    float x = c.x, y = c.y;
    int status = -1, point = 0, index = 0;
    ndchn_pick_polyline(x, y, 0, data, status, point, index, 1);
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(index, c.vertex);
      EXPECT_EQ(point, c.vertex);
      EXPECT_EQ(x, corner[c.vertex - 1][0]);
      EXPECT_EQ(y, corner[c.vertex - 1][1]);
    }
  }
}

// The POLYLINE pick of the node-chain menu picks a line: the outline (0,0) (1,0) (2,0) (2,2)
// (0,2), its bottom side two lines with the straight vertex (1,0) unflagged, and a line at x = 4
// outside it. A pick in the middle of a line takes the flagged vertex at or before the line's
// begin; a pick on no line of the outline finds no polyline. The 2 POINTS pick (first 1) still
// wants a vertex.
TEST_F(TwoPoints, APolylinePickOnALineTakesTheFlaggedVertexBeforeIt) {
  control().coord_system = kCoordCartesian;
  const float corner[5][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}};
  NdchnMenuData data;
  for (int k = 1; k <= 5; ++k) {
    model::writ_pnt(k, corner[k - 1][0], corner[k - 1][1]);
    model::writ_lin(k, k, k % 5 + 1);
    data.vertices.push_back({k, k == 2 ? 0 : 1});
    data.lines.push_back(k);
  }
  data.nvert = 5;
  model::writ_pnt(6, 4.0f, 0.0f);
  model::writ_pnt(7, 4.0f, 2.0f);
  model::writ_lin(6, 6, 7);
  struct Case {
    float x, y;
    int first, status, vertex;
  };
  const Case cases[] = {
      {1.5f, 0.001f, 2, 0, 1},   // second line of the bottom: back past the straight vertex
      {0.5f, -0.001f, 2, 0, 1},  // first line of the bottom: its own begin
      {2.001f, 1.0f, 2, 0, 3},   // the right side begins at the corner (2,0)
      {1.0f, 2.0f, 2, 0, 4},     // the top runs from (2,2)
      {2.001f, 1.999f, 2, 0, 3}, // near a corner: the line there, the right side
      {4.0f, 1.0f, 2, 231, 0},   // a line, but not of the outline
      {9.0f, 9.0f, 2, 231, 0},   // no line
      {1.5f, 0.001f, 1, 23, 0},  // a point pick in the middle of a line
      {2.001f, 1.999f, 1, 0, 4}, // a point pick at a corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " first " << c.first);
    float x = c.x, y = c.y;
    int status = -1, point = 0, index = 0;
    ndchn_pick_polyline(x, y, c.first, data, status, point, index, 1);
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(index, c.vertex);
      EXPECT_EQ(point, c.vertex);
      EXPECT_EQ(x, corner[c.vertex - 1][0]);
      EXPECT_EQ(y, corner[c.vertex - 1][1]);
    }
  }
  // Through the menu's mode 2: the POLYLINE pick mode makes the pick a line pick; the following
  // mode 3 then ends the stretch at the next flagged vertex.
  data.merge = 2;
  std::string message;
  int status = -1;
  float x = 1.5f, y = 0.001f;
  ndchn_polyline_mode(2, x, y, data, status, message);
  EXPECT_EQ(status, 0) << message;
  EXPECT_EQ(data.last_index, 1);
  ndchn_polyline_mode(3, x, y, data, status, message);
  EXPECT_EQ(status, 0) << message;
  EXPECT_EQ(data.last_index, 3);
  x = 9.0f;
  y = 9.0f;
  ndchn_polyline_mode(2, x, y, data, status, message);
  EXPECT_EQ(status, 231);
  EXPECT_EQ(message, "Polyline not found for the geometry area defined!!");
  // No flagged vertex, and no outline at all, find no polyline either.
  for (model::PolylineVertex& v : data.vertices) v.code = 0;
  x = 1.5f;
  y = 0.001f;
  ndchn_polyline_mode(2, x, y, data, status, message);
  EXPECT_EQ(status, 231);
  data.vertices.clear();
  data.lines.clear();
  data.nvert = 0;
  ndchn_polyline_mode(2, x, y, data, status, message);
  EXPECT_EQ(status, 231);
}

}  // namespace ndchn_two_points_test
}  // namespace quelm::ui
