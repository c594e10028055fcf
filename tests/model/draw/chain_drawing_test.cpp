// The drawing of node chains, lines, nodes and boundary conditions, seen through the logging
// screen device: what is drawn where in which colour, and that drawing leaves the model as it is.
#include "model/draw/chain_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/drawing_fixture.h"

namespace quelm::model::chain_drawing_test {

using test::add_chain;
using test::add_element;
using test::add_line;
using test::add_node;
using test::add_se;

// One marker as the device saw it, with the colour and symbol current at that moment.
struct Mark {
  int colour = 0;
  int symbol = 0;
  float x = 0.0f;
  float y = 0.0f;
};

class ChainDrawing : public test::DrawingTest {
 protected:
  std::vector<Mark> marks() const {
    std::vector<Mark> out;
    int colour = 0, symbol = 0;
    for (const std::string& c : calls) {
      float a = 0, b = 0;
      if (std::sscanf(c.c_str(), "color %f", &a) == 1) colour = static_cast<int>(a);
      if (std::sscanf(c.c_str(), "symbol %f", &a) == 1) symbol = static_cast<int>(a);
      if (std::sscanf(c.c_str(), "marker %f %f", &a, &b) == 2) out.push_back({colour, symbol, a, b});
    }
    return out;
  }
  // The end points of the line strokes, in order.
  std::vector<std::pair<float, float>> draws() const {
    std::vector<std::pair<float, float>> out;
    for (const std::string& c : calls) {
      float a = 0, b = 0;
      if (std::sscanf(c.c_str(), "draw %f %f", &a, &b) == 2) out.emplace_back(a, b);
    }
    return out;
  }
};

int add_node_bc(float x, float y, int kind, int partner = 0) {
  int key = 0;
  nxt_nkey(key);
  writ_nod(key, 0, kind, partner, 0, x, y, 0.0f, 0.0f);
  return key;
}

void expect_mark(const Mark& got, const Mark& want, const std::string& what) {
  EXPECT_EQ(got.colour, want.colour) << what;
  EXPECT_EQ(got.symbol, want.symbol) << what;
  EXPECT_NEAR(got.x, want.x, 1e-6) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6) << what;
}

TEST_F(ChainDrawing, ChainThatLostAnEndNodeIsSkippedAndStaysInTheModel) {
  const int a = add_node(0.01f, 0.0f), b = add_node(0.02f, 0.0f);
  const int good = add_chain(a, b);
  const int broken = add_chain(b, 0);
  const NdchnTable before = db().ndchn_table;
  const int count = get_numnc();
  grf::colour_var(grf::kColourNodeChains) = 4;

  draw_ndchn(0);

  const NdchnTable& after = db().ndchn_table;
  EXPECT_EQ(get_numnc(), count);
  EXPECT_EQ(after.flag, before.flag);
  EXPECT_EQ(after.ncnod1, before.ncnod1);
  EXPECT_EQ(after.ncnod2, before.ncnod2);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.free_keys, before.free_keys);
  EXPECT_TRUE(after.in_use(broken));
  int next = 0;
  nxt_nckey(next);
  EXPECT_NE(next, broken);
  // Only the sound chain is drawn: markers at its two ends.
  const std::vector<Mark> m = marks();
  ASSERT_EQ(m.size(), 2u);
  expect_mark(m[0], {4, grf::kMarkerPlus, 0.01f, 0.0f}, "start");
  expect_mark(m[1], {4, grf::kMarkerPlus, 0.02f, 0.0f}, "end");
  (void)good;
}

TEST_F(ChainDrawing, ArcChainIsBentThroughItsMiddleNodeWithAMarkerAtItsStartOnly) {
  const float r = 0.05f, c45 = r * static_cast<float>(std::cos(0.25 * 3.14159265358979));
  const int a = add_node(r, 0.0f), m = add_node(c45, c45), b = add_node(0.0f, r);
  add_chain(-a, -b, m);

  draw_ndchn(0);

  const std::vector<Mark> marked = marks();
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_NEAR(marked[0].x, r, 1e-6);
  EXPECT_NEAR(marked[0].y, 0.0f, 1e-6);
  const auto d = draws();
  ASSERT_GT(d.size(), 4u);
  bool through_middle = false;
  for (const auto& [x, y] : d) {
    EXPECT_NEAR(std::hypot(x, y), r, 1e-5) << x << " " << y;
    through_middle = through_middle || (std::fabs(x - c45) < 1e-6f && std::fabs(y - c45) < 1e-6f);
  }
  EXPECT_TRUE(through_middle);
  EXPECT_NEAR(d.back().first, 0.0f, 1e-6);
  EXPECT_NEAR(d.back().second, r, 1e-6);
}

TEST_F(ChainDrawing, StraightChainWithAMiddleNodeGetsThreeMarkersWhiteOnWhiteTurnsBlack) {
  const int a = add_node(0.01f, 0.01f), m = add_node(0.02f, 0.01f), b = add_node(0.03f, 0.01f);
  add_chain(a, b, m);
  grf::colour_var(grf::kColourNodeChains) = 7;
  grf::view().background_colour = 7;

  draw_ndchn(0);

  const std::vector<Mark> marked = marks();
  ASSERT_EQ(marked.size(), 3u);
  expect_mark(marked[0], {8, grf::kMarkerPlus, 0.01f, 0.01f}, "start");
  expect_mark(marked[1], {8, grf::kMarkerPlus, 0.02f, 0.01f}, "middle");
  expect_mark(marked[2], {8, grf::kMarkerPlus, 0.03f, 0.01f}, "end");
  const auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FLOAT_EQ(d[0].first, 0.02f);
  EXPECT_FLOAT_EQ(d[1].first, 0.03f);
  EXPECT_EQ(grf::colour_var(grf::kColourNodeChains), 8);
}

TEST_F(ChainDrawing, SingleChainIsDrawnStraightEvenWhenMarkedAsAnArc) {
  const float r = 0.05f;
  const int a = add_node(r, 0.0f), m = add_node(0.03f, 0.03f), b = add_node(0.0f, r);
  const int chain = add_chain(-a, -b, m);

  draw_ndchn_ends(2, chain, -4);

  const std::vector<Mark> marked = marks();
  ASSERT_EQ(marked.size(), 3u);
  for (const Mark& k : marked) EXPECT_EQ(k.colour, 4);
  EXPECT_EQ(draws().size(), 2u);
}

TEST_F(ChainDrawing, LineMarkedAsAnArcIsBentAndLeavesTheLineColour) {
  struct Case {
    bool arc;
    std::size_t strokes;  // 0: more than two
  };
  const Case cases[] = {{true, 0}, {false, 1}};
  grf::colour_var(grf::kColourGeometry) = 6;
  for (const Case& c : cases) {
    calls.clear();
    const int line = add_line(0.05f, 0.0f, 0.0f, 0.05f, c.arc);

    draw_lin(kByKey, line, 3);

    const auto d = draws();
    if (c.strokes == 0) {
      EXPECT_GT(d.size(), 2u) << c.arc;
    } else {
      EXPECT_EQ(d.size(), c.strokes) << c.arc;
    }
    EXPECT_EQ(calls.front(), "symbol 1") << c.arc;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "color 3"), calls.end()) << c.arc;
    EXPECT_EQ(marks().size(), 0u) << c.arc;
    int current = 0;
    grf::g_get_color(current);
    EXPECT_EQ(current, 6) << c.arc;
  }
}

TEST_F(ChainDrawing, NodeColourByArgumentBackgroundAndCondition) {
  struct Case {
    int colour;
    int kind;
    int drawn;
  };
  grf::view().background_colour = 7;
  grf::colour_var(grf::kColourBoundary) = 5;
  const Case cases[] = {
      {7, 0, 8},    // a positive colour equal to the background is drawn black
      {-7, 0, 7},   // a negative one is drawn as it is
      {3, 0, 3},
      {3, 2, 5},    // a node with a condition takes the condition colour
      {3, -1, 3},   // kinds below 1 do not
  };
  for (const Case& c : cases) {
    calls.clear();
    const int node = add_node_bc(0.01f, 0.02f, c.kind);
    draw_node(kByKey, node, c.colour);
    const std::vector<Mark> m = marks();
    ASSERT_EQ(m.size(), 1u) << c.colour << " " << c.kind;
    expect_mark(m[0], {c.drawn, grf::kMarkerAsterisk, 0.01f, 0.02f},
                std::to_string(c.colour) + " " + std::to_string(c.kind));
  }
}

TEST_F(ChainDrawing, BoundaryConditionMarkersByKind) {
  struct NodeCase {
    float x, y;
    int kind;
    int partner;  // index into the table + 1, 0 = none
  };
  // Partner keys are the table indices + 1, as the nodes are written in a fresh model.
  const NodeCase nodes[] = {
      {0.01f, 0.0f, 6, 0},   // 1: asterisk in colour 4
      {0.02f, 0.0f, 2, 0},   // 2: cross in the condition colour, not in 4
      {0.03f, 0.0f, -3, 0},  // 3: no marker
      {0.04f, 0.0f, -1, 0},  // 4: circle
      {0.05f, 0.0f, 3, 6},   // 5: periodic, asterisk here and a dot at node 6
      {0.06f, 0.0f, 0, 5},   // 6: the partner itself has no condition
      {0.07f, 0.0f, 8, 8},   // 7: circle in 4, a circle in 1 beside node 8
      {0.08f, 0.0f, 0, 0},   // 8
      {0.09f, 0.0f, 7, 0},   // 9: kind 7 has no marker
  };
  for (const NodeCase& n : nodes) add_node_bc(n.x, n.y, n.kind, n.partner);
  const float beside = 0.4f * 0.012f * 0.8f * 0.2f;

  draw_bcond_nodes(5);

  const Mark want[] = {
      {4, grf::kMarkerAsterisk, 0.01f, 0.0f}, {5, grf::kMarkerCross, 0.02f, 0.0f},
      {5, grf::kMarkerCircle, 0.04f, 0.0f},   {5, grf::kMarkerAsterisk, 0.05f, 0.0f},
      {5, grf::kMarkerDot, 0.06f, 0.0f},      {4, grf::kMarkerCircle, 0.07f, 0.0f},
      {1, grf::kMarkerCircle, 0.08f + beside, 0.0f},
  };
  const std::vector<Mark> got = marks();
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) expect_mark(got[i], want[i], std::to_string(i));
  EXPECT_EQ(grf::colour_var(grf::kColourBoundary), 5);
}

TEST_F(ChainDrawing, InfiniteLayerCornersGetTwoMarkersEach) {
  const int a = add_node(0.0f, 0.0f), b = add_node(0.02f, 0.0f), c = add_node(0.0f, 0.02f);
  const int se = add_se();
  add_element(1, -se, {a, b, c});
  const std::vector<std::int32_t> chains{add_chain(a, b), add_chain(b, c), add_chain(c, a)};
  writ_se_ndchn(se, chains);
  grf::colour_var(grf::kColourBoundary) = 2;

  draw_se_cond_nodes();

  const float h = 0.15f * 0.025f * 0.2f;
  const Mark want[] = {{2, grf::kMarkerCircle, -h, 0.0f},       {2, grf::kMarkerCircle, h, 0.0f},
                       {2, grf::kMarkerCircle, 0.02f - h, 0.0f}, {2, grf::kMarkerCircle, 0.02f + h, 0.0f},
                       {2, grf::kMarkerCircle, -h, 0.02f},       {2, grf::kMarkerCircle, h, 0.02f}};
  const std::vector<Mark> got = marks();
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) expect_mark(got[i], want[i], std::to_string(i));
}

// Two squares side by side share their middle edge: drawn as one group the edge is left out,
// each square alone keeps all four.
TEST_F(ChainDrawing, AGroupOfSuperelementsDropsTheChainTheyShare) {
  const int n1 = add_node(0.0f, 0.0f), n2 = add_node(0.01f, 0.0f), n3 = add_node(0.02f, 0.0f);
  const int n4 = add_node(0.02f, 0.01f), n5 = add_node(0.01f, 0.01f), n6 = add_node(0.0f, 0.01f);
  const int shared = add_chain(n2, n5);
  const int left = add_se(), right = add_se();
  writ_se_ndchn(left, std::vector<std::int32_t>{add_chain(n1, n2), shared, add_chain(n5, n6), add_chain(n6, n1)});
  writ_se_ndchn(right, std::vector<std::int32_t>{add_chain(n2, n3), add_chain(n3, n4), add_chain(n5, n4), -shared});
  auto strokes_ending_at = [&](float x, float y) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      float a = 0, b = 0;
      return std::sscanf(c.c_str(), "draw %f %f", &a, &b) == 2 && std::fabs(a - x) < 1e-6f &&
             std::fabs(b - y) < 1e-6f;
    });
  };
  draw_se_boundary(std::vector<std::int32_t>{left, right}, 1);
  EXPECT_EQ(draws().size(), 6u);
  EXPECT_EQ(strokes_ending_at(0.01f, 0.01f), 0) << "the shared edge n2-n5 is not drawn";
  calls.clear();
  draw_se_boundary(std::vector<std::int32_t>{left}, 1);
  EXPECT_EQ(draws().size(), 4u);
  EXPECT_EQ(strokes_ending_at(0.01f, 0.01f), 1);
}

// A group is filled superelement by superelement in the caller's colour, then outlined in the
// contour colour: each chain from its from-node as its sign says, in one stroke along the loop.
TEST_F(ChainDrawing, AGroupIsFilledInItsColourAndOutlinedInTheContourColour) {
  const int n1 = add_node(0.0f, 0.0f), n2 = add_node(0.01f, 0.0f), n3 = add_node(0.02f, 0.0f);
  const int n4 = add_node(0.02f, 0.01f), n5 = add_node(0.01f, 0.01f), n6 = add_node(0.0f, 0.01f);
  const int shared = add_chain(n2, n5);
  const int left = add_se(), right = add_se();
  // The left loop n1 n2 n5 n6 with its third chain stored the other way round.
  writ_se_ndchn(left, std::vector<std::int32_t>{add_chain(n1, n2), shared, -add_chain(n6, n5), add_chain(n6, n1)});
  writ_se_ndchn(right, std::vector<std::int32_t>{add_chain(n2, n3), add_chain(n3, n4), -add_chain(n5, n4), -shared});
  add_element(1, left, {n1, n2, n5});
  add_element(1, right, {n2, n3, n4});
  grf::se_colour() = 4;  // the contour colour

  draw_se_boundary(std::vector<std::int32_t>{left, right}, 6);

  const std::vector<std::string> fills = grf::test::logged_calls(calls, "fill");
  EXPECT_EQ(fills.size(), 2u) << "one fill per superelement";
  EXPECT_EQ(count("polygattr 1 1 6"), 2) << "filled without edge in the group's colour";
  const auto outline = std::find(calls.begin(), calls.end(), "color 4");
  ASSERT_NE(outline, calls.end());
  EXPECT_EQ(std::count_if(calls.begin(), outline, [](const std::string& c) { return c.starts_with("draw"); }), 0)
      << "the outline follows the fills";
  EXPECT_EQ(std::count_if(outline, calls.end(), [](const std::string& c) { return c.starts_with("fill"); }), 0);
  // The left loop in one stroke from n1 (the shared chain lifts the pen at n2), then the
  // right one from n2.
  std::vector<std::string> strokes;
  for (auto it = outline; it != calls.end(); ++it)
    if (it->starts_with("move") || it->starts_with("draw")) strokes.push_back(*it);
  const std::vector<std::string> want{"move 0 0",       "draw 0.01 0",    "move 0.01 0.01",
                                      "draw 0 0.01",    "draw 0 0",       "move 0.01 0",
                                      "draw 0.02 0",    "draw 0.02 0.01", "draw 0.01 0.01"};
  EXPECT_EQ(strokes, want);
}

TEST_F(ChainDrawing, NothingIsDrawnWhileGraphicsAreOff) {
  const int a = add_node_bc(0.01f, 0.0f, 1), b = add_node_bc(0.02f, 0.0f, 2);
  const int chain = add_chain(a, b);
  const int se = add_se();
  writ_se_ndchn(se, std::vector<std::int32_t>{chain, add_chain(b, a)});
  const int line = add_line(0.0f, 0.0f, 0.01f, 0.0f);
  grf::view().graphics_on = 0;
  grf::colour_var(grf::kColourBoundary) = 3;
  const std::vector<std::int32_t> ses{se};
  const std::function<void()> routines[] = {
      [] { draw_ndchn(0); },
      [&] { draw_ndchn_ends(2, chain, 1); },
      [&] { draw_lin(kByKey, line, 1); },
      [&] { draw_node(kByKey, a, 1); },
      [] { draw_nodes_marked(); },
      [] { draw_bcond_nodes(6); },
      [&] { draw_se_boundary(ses, 1); },
  };
  for (const auto& draw : routines) draw();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(grf::colour_var(grf::kColourBoundary), 3);
}

}  // namespace quelm::model::chain_drawing_test
