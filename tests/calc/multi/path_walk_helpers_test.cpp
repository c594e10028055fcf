#include "calc/multi/path_walk_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "calc/grid_model.h"

namespace quelm::calc {
namespace {

class WalkHelpers : public testing::Test {
 protected:
  void SetUp() override {
    evals::test::Grid g;
    g.type = 2;  // quadrilaterals: edges 1 top, 2 left, 3 bottom, 4 right
    g.x1 = g.y1 = 0.04;
    m = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
  }
  int cell(int i, int j) { return m.cell_elements[{i, j}][0]; }
  evals::test::GridModel m;
};

TEST_F(WalkHelpers, PointsInsideAnElementAreWalkedAndRecordedOnce) {
  const std::vector<float> px = {0.002f, 0.005f, 0.008f, 0.012f, 0.015f};
  const std::vector<float> py = {0.005f, 0.005f, 0.005f, 0.005f, 0.005f};
  int ipt = 0;
  EleNodeSet e;
  WalkedPoints rec;
  EXPECT_EQ(path_pts_in_ele(px, py, cell(0, 0), ipt, e, &rec), 2) << "leaves on segment 2 -> 3";
  EXPECT_EQ(ipt, 3);
  EXPECT_EQ(e.nnod, 4);
  EXPECT_EQ(rec.x, (std::vector<float>{0.002f, 0.005f, 0.008f, 0.012f}));
  ipt = 4;
  EXPECT_EQ(path_pts_in_ele(px, py, cell(1, 0), ipt, e, &rec), 3) << "the last point, no test";
  EXPECT_EQ(rec.x.back(), 0.015f);
  EXPECT_EQ(rec.x.size(), 5u);
}

TEST_F(WalkHelpers, EdgeTowardsAPointOnlyWithinThreeEdgeLengths) {
  EXPECT_EQ(ele_edge_to_point(cell(1, 1), 0.015f, 0.025f), 1);
  EXPECT_EQ(ele_edge_to_point(cell(1, 1), 0.005f, 0.015f), 2);
  EXPECT_EQ(ele_edge_to_point(cell(1, 1), 0.0f, 0.0f), 2) << "through the corner: first edge in order";
  EXPECT_EQ(ele_edge_to_point(cell(1, 1), 0.1f, 0.015f), 0) << "too far";
  EXPECT_EQ(ele_edge_to_point(cell(1, 1), 0.016f, 0.014f), 0) << "inside: no edge crossed";
}

TEST_F(WalkHelpers, NextElementBehindTheExitEdge) {
  const std::vector<float> px = {0.005f, 0.013f}, py = {0.005f, 0.006f};
  EleNodeSet e;
  read_ele_node_set(cell(0, 0), e);
  NextElement n;
  path_next_ele(px, py, 1, 0, e, 2, n);
  EXPECT_EQ(n.status, 0);
  EXPECT_EQ(n.found, 1);
  EXPECT_EQ(n.edge_out, 4);
  EXPECT_EQ(n.next, cell(1, 0));
  EXPECT_EQ(n.edge_in_next, 2);
  // Q still inside: it is moved on until it leaves the element; the entry edge of the next
  // element is then not given.
  const std::vector<float> qx = {0.003f, 0.006f}, qy = {0.005f, 0.005f};
  path_next_ele(qx, qy, 1, 0, e, 2, n);
  EXPECT_EQ(n.edge_out, 4);
  EXPECT_EQ(n.next, cell(1, 0));
  EXPECT_EQ(n.edge_in_next, 0);
}

TEST_F(WalkHelpers, SegmentMissingTheElementFindsNoExit) {
  const std::vector<float> px = {0.012f, 0.018f}, py = {0.03f, 0.03f};
  EleNodeSet e;
  read_ele_node_set(cell(0, 0), e);
  NextElement n;
  path_next_ele(px, py, 1, 0, e, 0, n);
  EXPECT_EQ(n.status, 1);
  EXPECT_EQ(n.found, 0);
  EXPECT_EQ(n.next, 0);
}

TEST_F(WalkHelpers, SegmentAlongAnEdgeLeavesThroughTheCornerEdgeAhead) {
  // Along the bottom edge of cell (0, 0): the extended line meets the left and right edges at
  // the corners, and the walk goes on to the next cell along the edge.
  const std::vector<float> px = {0.002f, 0.008f}, py = {0.0f, 0.0f};
  EleNodeSet e;
  read_ele_node_set(cell(0, 0), e);
  NextElement n;
  path_next_ele(px, py, 1, 0, e, 0, n);
  EXPECT_EQ(n.edge_out, 4);
  EXPECT_EQ(n.next, cell(1, 0));
}

}  // namespace
}  // namespace quelm::calc
