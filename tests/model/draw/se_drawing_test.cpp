// Drawing of the model's regions: the model picture (one filled polygon per superelement in its
// colour, the edge colour rules, arcs along marked chains), single superelements in the three
// styles, subregions and windings, and what is not drawn; read back from the logged device
// calls and from the rendered SVG file.
#include "model/draw/se_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/grid_mesh.h"
#include "model/mesh_model_helpers.h"
#include "model/model_drawing_fixture.h"

namespace quelm::model::drawing_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::clockwise_loop;
using test::GridMesh;
using test::make_grid;

// The corners of a superelement's boundary in grid order (columns i0..i1), closed.
std::vector<Pt> boundary_of(const GridMesh& g, int i0, int i1) {
  std::vector<Pt> p;
  for (int node : clockwise_loop(g, i0, i1)) {
    const auto& t = db().nod_table;
    p.push_back({t.x[static_cast<std::size_t>(node)], t.y[static_cast<std::size_t>(node)]});
  }
  p.push_back(p.front());
  return p;
}

std::vector<std::int32_t> boundary_chains(int se) {
  std::vector<std::int32_t> chains;
  int key = se;
  read_se_ndchn(kByKey, key, chains);
  return chains;
}

void expect_polygon(const Call& fill, const std::vector<Pt>& want, const std::string& what) {
  const std::vector<Pt> got = points_of(fill);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(near(got[i], want[i])) << what << " point " << i;
}

using SeDrawing = ModelDrawingTest;

TEST_F(SeDrawing, ModelIsOneFilledPolygonPerSuperelementInItsColour) {
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);  // superelements of colours 1 and 2
  draw_model();
  const std::vector<Call> fills = logged("fill");
  ASSERT_EQ(fills.size(), 2u);
  expect_polygon(fills[0], boundary_of(g, 0, 2), "left region");
  expect_polygon(fills[1], boundary_of(g, 2, 4), "right region");
  const std::vector<Call> attributes = logged("polygattr");
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].v, (std::vector<float>{0, 1, 1}));
  EXPECT_EQ(attributes[1].v, (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(colour_before("fill", 0), kSeEdge);
  EXPECT_EQ(logged().front().name, "lwidth");

  const std::string svg = render_svg("model.svg");
  EXPECT_EQ(occurrences(svg, "<polygon"), 2);
  for (int colour : {1, 2})
    EXPECT_EQ(occurrences(svg, "stroke:black;fill:" + grf::svg_color_name(colour) + ";"), 1) << colour;
  EXPECT_TRUE(messages.empty());
}

TEST_F(SeDrawing, EdgeAndFillColourRulesOfTheModelPicture) {
  const GridMesh g = make_grid(3, 3, 0.05f, 0.05f);
  struct Case {
    int colour, background, edge, fill;
  };
  const std::vector<Case> cases = {
      {7, 7, 8, 7},        // white on white: edged black
      {3, 3, 7, 3},        // on a background of its own colour: edged white
      {15, 7, 8, 15},      // sky blue: edged black
      {16, 7, 8, 16},      // light grey: edged black
      {7, 3, 8, 7},        // the black edge of white wins over the background rule
      {2, 7, kSeEdge, 2},  // any other colour: the superelement edge colour
      {0, 7, kSeEdge, 1},  // outside 1..16: colour table entry 1
      {20, 7, kSeEdge, 1},
  };
  for (const Case& c : cases) {
    change_se_fields(g.se[0], [&](SeFields& f) { f.col = c.colour; });
    grf::view().background_colour = c.background;
    calls.clear();
    draw_model();
    const std::vector<Call> attributes = logged("polygattr");
    ASSERT_EQ(attributes.size(), 1u) << c.colour;
    EXPECT_EQ(attributes[0].v, (std::vector<float>{0, 1, static_cast<float>(c.fill)})) << c.colour;
    EXPECT_EQ(colour_before("polygattr"), c.edge) << c.colour << " on " << c.background;
  }
  // The fill goes through the colour table.
  grf::view().colour_table[1] = 11;
  change_se_fields(g.se[0], [](SeFields& f) { f.col = 2; });
  calls.clear();
  draw_model();
  EXPECT_EQ(logged("polygattr").at(0).v.at(2), 11.0f);
}

TEST_F(SeDrawing, ChainMarkedAsArcGivesItsInnerPointsWhenBothEndsLieOnOneRadius) {
  // A quarter disc: a straight chain out along x, a chain from (0.05, 0) to (0, r) and a
  // straight chain back to the origin.
  struct Case {
    const char* what;
    float r_end, tolerance;
    bool marked;
    std::size_t points;
  };
  const std::vector<Case> cases = {
      {"arc at radius 0.05", 0.05f, 0.01f, true, 12},
      // |0.05 - 0.051| = 0.001 lies below 0.01 x 0.101: the rule bends it.
      {"radii 0.05 and 0.051, tolerance 0.01", 0.051f, 0.01f, true, 12},
      {"radii 0.05 and 0.051, tolerance 0.009", 0.051f, 0.009f, true, 4},
      // Within the wider test of arc_points, but not within the tolerance of the polygon.
      {"radii 0.05 and 0.0515, tolerance 0.01", 0.0515f, 0.01f, true, 4},
      {"chain not marked as an arc", 0.05f, 0.01f, false, 4},
  };
  for (const Case& c : cases) {
    grf::view().draw_param.arc_tolerance = c.tolerance;
    const int o = add_node(0.0f, 0.0f), a = add_node(0.05f, 0.0f), b = add_node(0.0f, c.r_end);
    const int se = add_se(3);
    writ_se_ndchn(se, std::vector<std::int32_t>{add_chain(o, a), add_chain(a, c.marked ? -b : b),
                                                add_chain(b, o)});
    add_element(1, se, {o, a, b});
    calls.clear();
    draw_model();
    const std::vector<Pt> p = points_of(logged("fill").back());
    ASSERT_EQ(p.size(), c.points) << c.what;
    EXPECT_TRUE(near(p[0], {0, 0}) && near(p[1], {0.05f, 0}) && near(p.back(), {0, 0})) << c.what;
    EXPECT_TRUE(near(p[p.size() - 2], {0, c.r_end})) << c.what;
    float previous = 0.0f;
    for (std::size_t i = 2; i + 2 < p.size(); ++i) {
      const float r = std::hypot(p[i].x, p[i].y), angle = std::atan2(p[i].y, p[i].x);
      EXPECT_GE(r, 0.05f - 1e-6f) << c.what;
      EXPECT_LE(r, c.r_end + 1e-6f) << c.what;
      EXPECT_GT(angle, previous) << c.what;
      EXPECT_LT(angle, std::numbers::pi_v<float> / 2) << c.what;
      previous = angle;
    }
  }
}

TEST_F(SeDrawing, SingleSuperelementInTheThreeStyles) {
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);
  struct Case {
    int style;
    std::vector<float> attributes;  // no edge, filled, colour
    std::string svg;
  };
  const std::string colour = grf::svg_color_name(5);
  const std::vector<Case> cases = {
      {0, {0, 1, 5}, "stroke:black;fill:" + colour + ";"},
      {-1, {0, 0, 5}, "stroke:" + colour + ";fill:none"},
      {1, {1, 1, 5}, "style=\"fill:" + colour + "\""},
  };
  for (const Case& c : cases) {
    calls.clear();
    draw_se_fill(kByKey, g.se[1], 5, c.style);
    ASSERT_EQ(logged("polygattr").size(), 1u) << c.style;
    EXPECT_EQ(logged("polygattr")[0].v, c.attributes) << c.style;
    EXPECT_EQ(colour_before("polygattr"), kSeOutline) << c.style;
    expect_polygon(logged("fill").at(0), boundary_of(g, 2, 4), "style " + std::to_string(c.style));
  }
  const std::string svg = render_svg("styles.svg");
  for (const Case& c : cases) EXPECT_EQ(occurrences(svg, c.svg), 1) << c.style;
}

TEST_F(SeDrawing, NothingIsFilledWithoutARegionOfElements) {
  const GridMesh g = make_grid(3, 3, 0.05f, 0.05f);
  const int empty = add_se(4);
  writ_se_ndchn(empty, boundary_chains(g.se[0]));
  const int free_first = add_se(4);
  writ_se_ndchn(free_first, boundary_chains(g.se[0]));
  const int free_element = add_element(1, 0, {g.node(0, 0), g.node(1, 0), g.node(1, 1)});
  add_el_to_se(free_first, free_element);
  struct Case {
    const char* what;
    int se;
  };
  const std::vector<Case> cases = {
      {"key 0", 0}, {"no such superelement", 99}, {"no elements", empty},
      {"first element in no superelement", free_first}};
  for (const Case& c : cases) {
    calls.clear();
    draw_se_fill(kByKey, c.se, 3, 0);
    draw_se_hatch(c.se);
    EXPECT_TRUE(logged("fill").empty()) << c.what;
  }
  draw_sr_fill(5, 3);
  draw_wdg_fill(7, 3);
  EXPECT_TRUE(logged("fill").empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(SeDrawing, HatchUsesTheOwnColourAndClosesThePolygon) {
  const GridMesh g = make_grid(3, 3, 0.05f, 0.05f);
  struct Case {
    int colour, fill;
  };
  for (const Case& c : std::vector<Case>{{9, 9}, {20, 1}}) {
    change_se_fields(g.se[0], [&](SeFields& f) { f.col = c.colour; });
    calls.clear();
    draw_se_hatch(g.se[0]);
    EXPECT_EQ(logged("polygattr").at(0).v, (std::vector<float>{0, 1, static_cast<float>(c.fill)}));
    EXPECT_EQ(colour_before("polygattr"), kSeOutline);
    std::vector<Pt> want = boundary_of(g, 0, 2);
    want.push_back(want.front());
    expect_polygon(logged("fill").at(0), want, "hatch");
  }
}

TEST_F(SeDrawing, SubregionAndWindingFillEachOfTheirSuperelementsWithoutEdge) {
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);
  int sr = 0, wb = 0;
  nxt_srkey(sr);
  writ_sr(sr, SrFields{});
  for (int se : g.se) add_se_to_sr(sr, se);
  nxt_wbkey(wb);
  writ_wb(wb, WbFields{});
  add_sr_to_wb(wb, sr);
  draw_sr_fill(sr, 6);
  draw_wdg_fill(wb, 7);
  const std::vector<Call> attributes = logged("polygattr");
  ASSERT_EQ(attributes.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(attributes[i].v, (std::vector<float>{1, 1, i < 2 ? 6.0f : 7.0f})) << i;
  EXPECT_EQ(logged("fill").size(), 4u);
}

TEST_F(SeDrawing, DrawingLeavesTheModelAsItWas) {
  control().coord_system = kCoordPolar;
  make_grid(5, 3, 0.1f, 0.05f, 2, 0.02f, 0.01f);
  const test::ModelPrint before = test::model_print();
  draw_model();
  draw_se_fill(kByKey, 1, 3, 0);
  draw_se_hatch(2);
  draw_sr_fill(1, 3);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST_F(SeDrawing, NothingIsDrawnWhileGraphicsAreOff) {
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);
  grf::view().graphics_on = 0;
  draw_model();
  draw_se_fill(kByKey, g.se[0], 3, 0);
  draw_se_hatch(g.se[0]);
  draw_sr_fill(1, 3);
  draw_wdg_fill(1, 3);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SeDrawing, BoundaryBeyondThePolygonArraysIsCut) {
  // One chain along a 57-degree arc run back and forth 9000 times: 9 new points per run, more
  // than the 80000 corners of the boundary array.
  const int a = add_node(0.05f, 0.0f);
  const int b = add_node(0.05f * std::cos(1.0f), 0.05f * std::sin(1.0f));
  const int chain = add_chain(a, -b);
  std::vector<std::int32_t> boundary;
  for (int i = 0; i < 9000; ++i) boundary.push_back(i % 2 == 0 ? chain : -chain);
  const int se = add_se(3);
  writ_se_ndchn(se, boundary);
  add_element(1, se, {a, b, add_node(0.0f, 0.0f)});
  draw_model();
  draw_se_hatch(se);
  const std::vector<Call> fills = logged("fill");
  ASSERT_EQ(fills.size(), 2u);
  for (const Call& f : fills) EXPECT_EQ(points_of(f).size(), 10000u);  // the fill's own cut
}

}  // namespace
}  // namespace quelm::model::drawing_test
