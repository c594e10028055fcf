// The outline of groups of superelements (the model contour's segments): chains shared inside a
// group dropped, borders between groups drawn once, arcs cut into at most 23 segments, the
// DXF capture, and nothing while graphics are off.
#include "model/draw/field_plot_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/draw/drawing_work.h"
#include "model/draw/dxf_entities.h"
#include "model/db_test_helpers.h"
#include "model/grid_mesh.h"
#include "model/model_drawing_fixture.h"

namespace quelm::model::drawing_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::GridMesh;
using test::make_grid;

// How many contour segments lie on the vertical line x = 0.05 (the split column of the grid).
int on_split_column() {
  int n = 0;
  // Both ends must lie on the line, so a horizontal segment that only touches the column with one
  // end is not counted.
  for (const ContourSegment& s : contour_segments().segments)
    if (std::fabs(s.x1 - 0.05f) < 1e-6f && std::fabs(s.x2 - 0.05f) < 1e-6f) ++n;
  return n;
}

bool has_duplicates() {
  const auto& s = contour_segments().segments;
  for (std::size_t i = 0; i < s.size(); ++i) {
    for (std::size_t j = i + 1; j < s.size(); ++j) {
      // Exact comparison of the coordinates is enough here, because two copies of a border would
      // start from the same nodes; the reversed form catches a border drawn once from each side.
      const bool same = s[i] == s[j];
      const bool reversed = s[i].x1 == s[j].x2 && s[i].y1 == s[j].y2 && s[i].x2 == s[j].x1 &&
                            s[i].y2 == s[j].y1;
      if (same || reversed) return true;
    }
  }
  return false;
}

using GroupOutline = ModelDrawingTest;

TEST_F(GroupOutline, SharedChainsInsideAGroupAreDroppedAndBordersDrawnOnce) {
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);  // 12 outer chains, 2 on the split column
  const int a = g.se[0], b = g.se[1];
  struct Case {
    const char* what;
    std::vector<std::int32_t> keys, groups;
    int group_count, segments, split;
  };
  // Each half of the grid has 8 chains. Together that is 16, and dropping both copies of the 2
  // shared chains leaves 12. With two groups one copy of each stays, which gives 14. Three copies
  // of a chain leave one, two copies leave none, so what counts is not simply whether a chain is
  // repeated.
  const std::vector<Case> cases = {
      {"one group: the outline of the union", {a, b}, {1, 1}, 1, 12, 0},
      {"two groups: their border once", {a, b}, {1, 2}, 2, 14, 2},
      {"a group outside 1..m takes no part", {a, b}, {1, 3}, 2, 8, 2},
      {"a chain met three times stays", {a, a, a}, {1, 1, 1}, 1, 8, 2},
      {"every chain met twice: nothing", {a, a}, {1, 1}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Only the device calls are cleared between the cases. The segment list is not, so the counts
    // below also show that each outline starts its list afresh.
    calls.clear();
    draw_se_group_outline(c.keys, c.groups, c.group_count);
    EXPECT_EQ(contour_segments().count(), c.segments) << c.what;
    EXPECT_EQ(on_split_column(), c.split) << c.what;
    EXPECT_FALSE(has_duplicates()) << c.what;
    EXPECT_EQ(logged("draw").size(), static_cast<std::size_t>(c.segments)) << c.what;
    // The last case draws nothing, so there is no stroke whose colour could be looked up.
    if (c.segments > 0) {
      EXPECT_EQ(colour_before("draw"), 8) << c.what;
    }
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(GroupOutline, ArcChainsBecomeAtMost23SegmentsAndOthersOneSegment) {
  // Quarter discs from the origin: out along x, along the chain to (0, r), back.
  struct Case {
    const char* what;
    float r_end;
    bool marked;
    int middle;  // a middle node off the chord
    int segments;
  };
  // The two straight sides give 2 segments, and the chain between them gives 23 as an arc or 1 as
  // a straight line. An arc needs both the mark and equal end radii: 0.05 against 0.06 falls back
  // to one segment even when marked.
  const std::vector<Case> cases = {
      {"arc on one radius", 0.05f, true, 0, 2 + 23},
      {"ends on different radii", 0.06f, true, 0, 3},
      {"chain not marked", 0.05f, false, 0, 3},
      {"straight chain with a middle node", 0.05f, false, 1, 3},
  };
  for (const Case& c : cases) {
    const int o = add_node(0.0f, 0.0f), a = add_node(0.05f, 0.0f), b = add_node(0.0f, c.r_end);
    const int middle = c.middle != 0 ? add_node(0.04f, 0.04f) : 0;
    const int se = add_se(3);
    // A negative end node marks the chain as an arc. The middle node is passed separately and does
    // not mark it.
    writ_se_ndchn(se, std::vector<std::int32_t>{add_chain(o, a), add_chain(a, c.marked ? -b : b, middle),
                                                add_chain(b, o)});
    add_element(1, se, {o, a, b});
    draw_se_group_outline(std::vector<std::int32_t>{se}, std::vector<std::int32_t>{1}, 1);
    const auto& s = contour_segments().segments;
    // The checks below index into the list by this count, so a wrong count must end the test here.
    ASSERT_EQ(contour_segments().count(), c.segments) << c.what;
    // Segment 0 is the side from the origin, so the chain starts at index 1 and ends at count - 2;
    // for a straight chain both are the same segment. The ends are compared exactly, since they
    // must meet the neighbouring sides at the nodes.
    EXPECT_TRUE(s[1].x1 == 0.05f && s[1].y1 == 0.0f) << c.what;
    EXPECT_TRUE(s[static_cast<std::size_t>(c.segments - 2)].x2 == 0.0f &&
                s[static_cast<std::size_t>(c.segments - 2)].y2 == c.r_end)
        << c.what;
    // The last segment is left out because it ends at the origin. For the end radius 0.06 the
    // wider tolerance of 0.011 admits its distance of 0.01 from 0.05.
    for (int i = 1; i + 1 < c.segments; ++i)
      EXPECT_NEAR(std::hypot(s[static_cast<std::size_t>(i)].x2, s[static_cast<std::size_t>(i)].y2),
                  0.05f, c.r_end == 0.05f ? 1e-6f : 0.011f)
          << c.what;
  }
}

TEST_F(GroupOutline, ASingleSegmentIsNotDrawn) {
  const int a = add_node(0.0f, 0.0f), b = add_node(0.05f, 0.0f), d = add_node(0.0f, 0.05f);
  const int kept = add_chain(a, b), twice = add_chain(b, d);
  const int se = add_se(3);
  // The second chain appears once in each direction. The sign does not keep the two apart, so they
  // cancel and only `kept` remains.
  writ_se_ndchn(se, std::vector<std::int32_t>{kept, twice, -twice});
  add_element(1, se, {a, b, d});
  draw_se_group_outline(std::vector<std::int32_t>{se}, std::vector<std::int32_t>{1}, 1);
  // The lone segment is still recorded in the list, although no stroke reaches the device.
  EXPECT_EQ(contour_segments().count(), 1);
  EXPECT_TRUE(logged("draw").empty());
}

TEST_F(GroupOutline, CapturedForDxfWhileACaptureIsOpenAndNothingWhileGraphicsAreOff) {
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);
  dxf_capture().dxf_capture_on = 1;
  dxf_capture().capacity = model::kMaxDxfEntities;
  draw_se_group_outline(g.se, std::vector<std::int32_t>{1, 2}, 2);
  EXPECT_EQ(dxf_capture().entities.size(), 14u);
  EXPECT_TRUE(logged("draw").empty());

  // The capture stays switched on, so the second half shows that graphics off also stops the
  // capture. Both lists are emptied first, or the entries of the first outline would hide the
  // result.
  dxf_capture().entities.clear();
  grf::view().graphics_on = 0;
  contour_segments().segments.clear();
  draw_se_group_outline(g.se, std::vector<std::int32_t>{1, 2}, 2);
  EXPECT_TRUE(dxf_capture().entities.empty());
  EXPECT_EQ(contour_segments().count(), 0);
  // The calls are not cleared within this test, so this covers the captured outline too: it sent
  // no colour or move either.
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace quelm::model::drawing_test
