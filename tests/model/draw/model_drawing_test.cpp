// Drawing of elements: the mesh (one closed outline per element of a superelement), shrunk
// polygons, outlines along arcs in the polar co-system, element fills (straight-edged, the
// co-system left as it was) and fills in the superelement's colour; read back from the logged
// device calls and from the rendered SVG file.
#include "model/draw/model_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/db/db_nodes.h"
#include "model/db_test_helpers.h"
#include "model/draw/field_plot_shapes.h"
#include "model/grid_mesh.h"
#include "model/model_drawing_fixture.h"

namespace quelm::model::drawing_test {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;
using test::GridMesh;
using test::make_grid;

// Reads the position back from the model, so the expected points need no arithmetic on the grid
// spacing.
Pt node_at(int node) {
  Pt p;
  node_xy(node, p.x, p.y);
  return p;
}

// A triangle whose first edge lies on the circle of radius 0.05 and spans 20 degrees.
struct ArcTriangle {
  int se = 0, element = 0;
};
// The span is turned into radians, 20 degrees being about 0.349. The third node lies at a radius
// of about 0.0355, so neither of the other two edges stays on one radius.
ArcTriangle arc_triangle(float span_deg = 20.0f) {
  const float a = span_deg * 3.14159265f / 180.0f;
  ArcTriangle t;
  t.se = add_se(3);
  t.element = add_element(1, t.se,
                          {add_node(0.05f, 0.0f), add_node(0.05f * std::cos(a), 0.05f * std::sin(a)),
                           add_node(0.035f, 0.006f)});
  return t;
}

using ElementDrawing = ModelDrawingTest;

TEST_F(ElementDrawing, MeshIsOneClosedOutlinePerElementOfASuperelement) {
  const GridMesh g = make_grid(3, 3, 0.05f, 0.05f);
  // It belongs to superelement 0 and is not in the grid's element list, so drawing it would upset
  // the counts below.
  add_element(1, 0, {g.node(0, 0), g.node(1, 0), g.node(1, 1)});  // a free element
  draw_mesh();
  const std::vector<Call> all = logged();
  std::size_t element = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Each move starts a new outline, so the moves are matched one to one with the grid's
    // elements, in order.
    if (all[i].name != "move") continue;
    ASSERT_LT(element, g.elements.size());
    const std::vector<std::int32_t> nodes = test::element_nodes(g.elements[element]);
    // The pen is set down at the last node, so three draws to nodes 0, 1 and 2 close the triangle
    // without a further call.
    EXPECT_TRUE(near(points_of(all[i]).at(0), node_at(nodes.back()))) << element;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      ASSERT_LT(i + 1 + k, all.size());
      EXPECT_EQ(all[i + 1 + k].name, "draw");
      EXPECT_TRUE(near(points_of(all[i + 1 + k]).at(0), node_at(nodes[k]))) << element << " " << k;
    }
    ++element;
  }
  // Catches outlines that are missing; the assertion in the loop catches those that are too many.
  // The 3 by 3 nodes give 4 cells of two triangles, so 8 outlines and 24 draws.
  EXPECT_EQ(element, g.elements.size());
  EXPECT_EQ(logged("draw").size(), 3 * g.elements.size());
  EXPECT_EQ(colour_before("move"), kEleEdge);
  EXPECT_EQ(grf::colour_var(grf::kColourCtrlWord), kEleEdge);  // the mesh colour word

  const std::string svg = render_svg("mesh.svg");
  // An edge shared by two elements counts twice, because each outline is drawn in full.
  EXPECT_EQ(occurrences(svg, "<line"), static_cast<int>(3 * g.elements.size()));
}

TEST_F(ElementDrawing, ShrinkPullsEveryNodeTowardsTheCentroid) {
  const GridMesh g = make_grid(2, 2, 0.04f, 0.02f);
  const int element = g.elements[0];
  const std::vector<std::int32_t> nodes = test::element_nodes(element);
  // The centroid is the mean of the three corners, each adding a third of its coordinates.
  Pt c;
  for (int n : nodes) {
    c.x += node_at(n).x / 3.0f;
    c.y += node_at(n).y / 3.0f;
  }
  struct Case {
    float shrink, factor;
  };
  // A factor of 0.9995 is treated as no shrinking, while 0.999 is already applied.
  for (const Case& s : std::vector<Case>{{1.0f, 1.0f}, {0.9995f, 1.0f}, {0.999f, 0.999f}, {0.9f, 0.9f}}) {
    grf::view().draw_param.shrink = s.shrink;
    EleCoords x{}, y{};
    int n = -1;
    get_ele_polygon(element, x, y, n);
    ASSERT_EQ(n, 3) << s.shrink;
    calls.clear();
    draw_ele_outline(kByKey, element, 2);
    const std::vector<Call> draws = logged("draw");
    ASSERT_EQ(draws.size(), 3u) << s.shrink;
    for (std::size_t k = 0; k < 3; ++k) {
      const Pt p = node_at(nodes[k]);
      // With 0.9, a corner 0.010 from the centroid moves to 0.009 from it, in the same direction.
      const Pt want{c.x + s.factor * (p.x - c.x), c.y + s.factor * (p.y - c.y)};
      // The polygon handed back and the outline drawn must agree corner by corner. Draw k ends at
      // node k because the outline starts from the last node.
      EXPECT_TRUE(near({x[k], y[k]}, want, 1e-7f)) << s.shrink << " " << k;
      EXPECT_TRUE(near(points_of(draws[k]).at(0), want)) << s.shrink << " " << k;
    }
    EXPECT_EQ(colour_before("draw"), 2);
  }
}

TEST_F(ElementDrawing, ElementFillIsStraightInAPolarModelAndKeepsTheCoSystem) {
  control().coord_system = kCoordPolar;
  const ArcTriangle t = arc_triangle();
  draw_ele_fill(kByKey, t.element, 4, 0);
  // The fill uses straight cartesian edges, yet the polar setting must still be in force for the
  // drawing that follows.
  EXPECT_EQ(control().coord_system, kCoordPolar);
  ASSERT_EQ(logged("fill").size(), 1u);
  const std::vector<Pt> straight = points_of(logged("fill")[0]);
  ASSERT_EQ(straight.size(), 3u);
  EXPECT_TRUE(near(straight[0], {0.05f, 0.0f}));  // cartesian corners

  // Filled in the colour of its superelement the arc edge is bent: 8 points along the arc and
  // both ends of each straight edge.
  calls.clear();
  draw_ele_fill_se(kByKey, t.element);
  // The last attribute is the colour, here the 3 given to the superelement by arc_triangle.
  EXPECT_EQ(logged("polygattr").at(0).v, (std::vector<float>{0, 1, 3}));
  const std::vector<Pt> bent = points_of(logged("fill").at(0));
  // 8 points on the arc and 2 for each of the two straight edges make 12.
  ASSERT_EQ(bent.size(), 12u);
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_NEAR(std::hypot(bent[i].x, bent[i].y), 0.05f, 1e-6f) << i;

  // In a polar model this routine returns radius and angle, unlike the cartesian corners of the
  // fill: the second node has an angle of about 0.349.
  EleCoords r{}, phi{};
  int n = 0;
  ele_polygon(t.element, r, phi, n);
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(r[0], 0.05f, 1e-7f);
  EXPECT_NEAR(phi[1], 20.0f * 3.14159265f / 180.0f, 1e-6f);
}

TEST_F(ElementDrawing, OutlineFollowsTheArcOfAnEdgeOnOneRadius) {
  struct Case {
    const char* what;
    int coord;
    float span_deg;
    std::size_t draws;
  };
  // The 10 draws are 8 along the arc and 1 for each straight edge. At 20 degrees the middle of the
  // chord is about 0.049 from the origin, at 95 degrees about 0.034.
  const std::vector<Case> cases = {
      {"polar, 20 degrees: 8 draws along the arc", kCoordPolar, 20.0f, 10},
      {"cartesian: straight", kCoordCartesian, 20.0f, 3},
      // A chord that passes near the origin is not bent.
      {"polar, 95 degrees: straight", kCoordPolar, 95.0f, 3},
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord;
    // Each pass adds another triangle to the same model; the outline is asked for by key, so the
    // earlier ones do not add draws.
    const ArcTriangle t = arc_triangle(c.span_deg);
    calls.clear();
    draw_ele_outline(kByKey, t.element, 1);
    const std::vector<Call> draws = logged("draw");
    ASSERT_EQ(draws.size(), c.draws) << c.what;
    if (c.draws > 3) {
      // Draw 0 is the straight edge back to the first node and draw 9 goes to the third, so draws
      // 1 to 8 are the ones that must keep the radius 0.05.
      for (std::size_t i = 1; i < 9; ++i) {
        const Pt p = points_of(draws[i]).at(0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.05f, 1e-6f) << c.what << " " << i;
      }
    }
  }
}

TEST_F(ElementDrawing, ElementFillStylesAndWhatIsNotFilled) {
  const GridMesh g = make_grid(2, 2, 0.04f, 0.02f);
  const int free_element = add_element(1, 0, {g.node(0, 0), g.node(1, 0), g.node(1, 1)});
  struct Case {
    const char* what;
    int element, colour, style;
    std::vector<float> attributes;  // empty: nothing set
    std::size_t fills;
  };
  // The first attribute follows the style and the last is the colour. Colour 0 stops before
  // anything is set, while a free or unknown element still gets its attributes set and then no
  // fill.
  const std::vector<Case> cases = {
      {"with edge", g.elements[0], 2, 0, {0, 1, 2}, 1},
      {"without edge", g.elements[1], 9, 1, {1, 1, 9}, 1},
      {"colour 0", g.elements[0], 0, 0, {}, 0},
      {"free element", free_element, 2, 0, {0, 1, 2}, 0},
      {"no such element", 999, 2, 0, {0, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    calls.clear();
    draw_ele_fill(kByKey, c.element, c.colour, c.style);
    const std::vector<Call> attributes = logged("polygattr");
    if (c.attributes.empty()) {
      EXPECT_TRUE(attributes.empty()) << c.what;
    } else {
      ASSERT_EQ(attributes.size(), 1u) << c.what;
      EXPECT_EQ(attributes[0].v, c.attributes) << c.what;
    }
    EXPECT_EQ(logged("fill").size(), c.fills) << c.what;
    // The edge colour is set even for the style without an edge; where nothing is filled there is
    // no call to look before.
    if (c.fills > 0) {
      EXPECT_EQ(colour_before("fill"), kEleEdge) << c.what;
    }
  }
  calls.clear();
  // A free or unknown element is passed over silently: no fill, no line and, as checked last, no
  // message.
  draw_ele_fill_se(kByKey, free_element);
  draw_ele_fill_se(kByKey, 999);
  draw_ele_outline(kByKey, 999, 3);
  EXPECT_TRUE(logged("fill").empty());
  EXPECT_TRUE(logged("draw").empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ElementDrawing, GraphicsOffLeavesOnlyTheOutlineColour) {
  const GridMesh g = make_grid(2, 2, 0.04f, 0.02f);
  grf::view().graphics_on = 0;
  draw_mesh();
  draw_ele_fill(kByKey, g.elements[0], 2, 0);
  draw_ele_fill_se(kByKey, g.elements[0]);
  EleCoords x{}, y{};
  // An impossible count, so that finding it unchanged shows that both polygon routines returned
  // without writing it.
  int n = -1;
  ele_polygon(g.elements[0], x, y, n);
  get_ele_polygon(g.elements[0], x, y, n);
  EXPECT_EQ(n, -1);
  EXPECT_TRUE(calls.empty());
  // The outline sets its colour before it looks at the graphics switch, so this one call is logged
  // and no line follows.
  draw_ele_outline(kByKey, g.elements[0], 3);
  EXPECT_EQ(calls, std::vector<std::string>{"color 3"});
}

}  // namespace
}  // namespace quelm::model::drawing_test
