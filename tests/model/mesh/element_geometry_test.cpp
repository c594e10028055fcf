/*
 * Checks areas, centres, radial directions and integrals of mesh elements against values worked
 * out by hand. Nodes and elements are written into the model database first, and the keys that
 * come back go to the geometry functions. The order of the keys in a node list is part of the
 * input: counter-clockwise corners give a positive area, clockwise ones a negative area. Lists of
 * second-order elements alternate corner and middle node, beginning with a corner.
 */
#include "model/mesh/element_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/fe/ele_integration.h"
#include "model/geometry/coord_helpers.h"
#include "model/db_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;

TEST(ElementArea, IsSignedByNodeOrder) {
  int se = add_se();
  // Edge vectors (1, 0) and (0, 1) give a doubled area of 1, hence 0.5. Swapping b and c turns
  // only the sign.
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  int ccw = add_element(1, se, {a, b, c});
  int cw = add_element(1, se, {a, c, b});
  EXPECT_FLOAT_EQ(calc_ele_area(1, ccw), 0.5f);
  EXPECT_FLOAT_EQ(calc_ele_area(1, cw), -0.5f);
}

TEST(ElementArea, OfSecondOrderElementsIgnoresMiddleNodes) {
  int se = add_se();
  // m1 hangs 0.3 below the edge c1-c2. The corners alone still give 0.5, while the integrated area
  // in the curved element test below counts such a bulge.
  int c1 = add_node(0, 0), m1 = add_node(0.5f, -0.3f), c2 = add_node(1, 0);
  int m2 = add_node(0.5f, 0.5f), c3 = add_node(0, 1), m3 = add_node(0, 0.5f);
  int t6 = add_element(3, se, {c1, m1, c2, m2, c3, m3});
  EXPECT_FLOAT_EQ(calc_ele_area(3, t6), 0.5f);
  int d1 = add_node(1, 1), n1 = add_node(1, 0.5f), n2 = add_node(0.5f, 1);
  int q8 = add_element(4, se, {c1, m1, c2, n1, d1, n2, c3, m3});
  EXPECT_FLOAT_EQ(calc_ele_area(4, q8), 1.0f);
  int q4 = add_element(2, se, {c1, c2, d1, c3});
  EXPECT_FLOAT_EQ(calc_ele_area(2, q4), 1.0f);
}

// An element spans an area of its own only with distinct corners turning counter-clockwise
// round more than a sliver, wherever it lies (at the origin too, which the orientation test
// lets pass).
TEST(ElementArea, SoundOnlyWithDistinctCornersAndAPositiveArea) {
  int se = add_se();
  const int o = add_node(0, 0), a = add_node(1, 0), b = add_node(0, 1), c = add_node(2, 0);
  const int f = add_node(1, 1), m = add_node(0.5f, 0), n = add_node(0.5f, 0.5f);
  // Over the base o-c of length 2 this height gives a doubled area of about 2e-9. It is positive,
  // so the needle is refused for its size and not for its sign.
  const int p = add_node(1, 1e-9f);
  struct Case {
    const char* what;
    int type;
    std::vector<std::int32_t> nodes;
    bool sound;
  } cases[] = {
      {"a triangle", 1, {o, a, b}, true},
      {"turning clockwise", 1, {o, b, a}, false},
      {"a repeated corner", 1, {o, a, a}, false},
      {"three corners on a line", 1, {o, a, c}, false},
      {"a needle of a billionth", 1, {o, c, p}, false},
      {"a quadrilateral", 2, {o, a, f, b}, true},
      {"a quadrilateral with a corner twice", 2, {o, a, a, b}, false},
      {"a quadrilateral closed to a triangle at the origin", 2, {o, a, f, o}, true},
      {"a second-order triangle", 3, {o, m, a, n, b, m}, true},
      {"a second-order triangle on a line", 3, {o, m, a, m, c, m}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The key is drawn first, then the element record and its node list are written under it.
    int e = 0;
    nxt_ekey(e);
    writ_ele(e, k.type, se, 1, 1, 0, 0);
    writ_ele_nd(e, k.nodes);
    EXPECT_EQ(ele_area_sound(e, k.type), k.sound);
  }
}

TEST(ElementCentre, IsTheMeanOfAllNodesOfTheList) {
  int se = add_se();
  int c1 = add_node(0, 0), m1 = add_node(0.5f, 0), c2 = add_node(1, 0);
  int m2 = add_node(0.5f, 0.5f), c3 = add_node(0, 1), m3 = add_node(0, 0.5f);
  int e = add_element(3, se, {c1, m1, c2, m2, c3, m3});
  int type;
  float cx, cy;
  get_ele_centre(e, type, cx, cy);
  EXPECT_EQ(type, 3);
  // The x values 0, 0.5, 1, 0.5, 0 and 0 sum to 2. The corners alone would give 1/3 as well, so
  // this element cannot tell the two means apart; the next one can.
  EXPECT_FLOAT_EQ(cx, 2.0f / 6.0f);
  // A middle node off its edge moves the centre; the corners alone would not.
  writ_ele(e + 1, 3, se, 1, 1, 0, 0);
  int m4 = add_node(0.5f, 0.8f);
  writ_ele_nd(e + 1, std::vector<std::int32_t>{c1, m1, c2, m4, c3, m3});
  get_ele_centre(e + 1, type, cx, cy);
  // The mean of all six y values is 2.3 / 6, about 0.383, against 1/3 from the corners.
  EXPECT_FLOAT_EQ(cy, (0.8f + 1.0f + 0.5f) / 6.0f);
  float r, phi;
  get_ele_centre_pol(e + 1, type, r, phi);
  EXPECT_NEAR(phi, std::atan2(cy, cx), 1e-6f);
}

TEST(ElementCentre, OfAnElementWithoutNodesIsTheOrigin) {
  writ_ele(1, 1, 0, 1, 1, 0, 0);
  int type;
  // Starting at 5 shows that the function writes zeros itself when there is nothing to average.
  float cx = 5, cy = 5;
  get_ele_centre(1, type, cx, cy);
  EXPECT_EQ(cx, 0.0f);
  EXPECT_EQ(cy, 0.0f);
}

TEST(RadialDirection, RotatesByTheAngleOfTheElementCentre) {
  int se = add_se();
  // The x values cancel, so the centre lies on the y axis at an angle of 90 degrees. Argument 2
  // turns the vector forward by that angle, (1, 0) to (0, 1), and argument 0 turns it back, (1, 0)
  // to (0, -1).
  int e = add_element(1, se, {add_node(-0.1f, 1.0f), add_node(0.1f, 1.0f), add_node(0.0f, 1.1f)});
  float vx = 1, vy = 0;
  EXPECT_EQ(get_ele_radial_dir(e, 2, vx, vy), 1);
  EXPECT_NEAR(vx, 0.0f, 1e-6f);
  EXPECT_NEAR(vy, 1.0f, 1e-6f);
  vx = 1;
  vy = 0;
  get_ele_radial_dir(e, 0, vx, vy);
  EXPECT_NEAR(vx, 0.0f, 1e-6f);
  EXPECT_NEAR(vy, -1.0f, 1e-6f);
  vx = 0;
  vy = 1;
  get_ele_radial_dir(e, 0, vx, vy);
  EXPECT_NEAR(vx, 1.0f, 1e-6f);
  EXPECT_NEAR(vy, 0.0f, 1e-6f);
}

TEST(ShapeCheck, StatusIsAlwaysOneAndTheSignOfTheAreaDecides) {
  int se = add_se();
  int a = add_node(0.1f, 0), b = add_node(1, 0), c = add_node(0.1f, 1);
  int ccw = add_element(1, se, {a, b, c});
  int cw = add_element(1, se, {a, c, b});
  // The return value is 1 for both orientations, so a caller cannot read the orientation from it
  // and needs the sign of the doubled area.
  EXPECT_EQ(check_ele_shape(ccw, 1), 1);
  EXPECT_EQ(check_ele_shape(cw, 1), 1);
  EXPECT_GT(ele_doubled_area(1, ccw), 0.0);
  EXPECT_LT(ele_doubled_area(1, cw), 0.0);
}

TEST(AreaSum, AddsTheIntegratedAreasOfTheListedElements) {
  int se = add_se();
  int a = add_node(0, 0), b = add_node(2, 0), c = add_node(2, 1), d = add_node(0, 1);
  int lower = add_element(1, se, {a, b, c});
  int upper = add_element(1, se, {a, c, d});
  int quad = add_element(2, se, {a, b, c, d});
  EXPECT_FLOAT_EQ(calc_ele_area_sum(std::vector<std::int32_t>{lower, upper}, 0), 2.0f);
  EXPECT_FLOAT_EQ(calc_ele_area_sum(std::vector<std::int32_t>{quad}, 1), 2.0f);
  EXPECT_EQ(calc_ele_area_sum(std::vector<std::int32_t>{}, 0), 0.0f);
  // The superelement holds the 2 x 1 rectangle twice, as two triangles and as one quadrilateral: 1
  // + 1 + 2 = 4. The list below adds the single triangle of the other superelement.
  EXPECT_FLOAT_EQ(calc_se_area(se), 4.0f);
  int other = add_se();
  add_element(1, other, {a, b, c});
  EXPECT_FLOAT_EQ(calc_se_list_area(std::vector<std::int32_t>{se, other}), 5.0f);
  EXPECT_EQ(calc_se_list_area(std::vector<std::int32_t>{}), 0.0f);
}

TEST(AreaSum, CurvedSecondOrderElementIncludesTheParabolicSegment) {
  int se = add_se();
  // Edge 1-3 bulges by 0.3 below the chord: a parabolic segment of 4/3 x 0.5 x 1 x 0.3.
  int e = add_element(3, se,
                      {add_node(0, 0), add_node(0.5f, -0.3f), add_node(1, 0), add_node(0.5f, 0.5f),
                       add_node(0, 1), add_node(0, 0.5f)});
  // The two other edges have their middle nodes at the chord midpoints and add nothing to the 0.5
  // of the corners.
  EXPECT_NEAR(calc_ele_area_sum(std::vector<std::int32_t>{e}, 0), 0.5f + 0.2f, 1e-6f);
}

TEST(ElementIntegral, OfTheLinearPotentialIsItsMeanTimesTheArea) {
  int se = add_se();
  int n[3] = {add_node(0, 0), add_node(1, 0), add_node(0, 1)};
  for (int i = 0; i < 3; ++i) {
    int k = n[i], bc, per, sv;
    float x, y, vr, vi;
    // rewr_nod takes the whole record, so it is read first and the other fields go back unchanged.
    // The nodes get the potentials 1, 2 and 3: mean 2 times area 0.5 is the integral 1.
    read_nod(2, k, 0, bc, per, sv, x, y, vr, vi);
    rewr_nod(k, 0, bc, per, sv, x, y, static_cast<float>(i + 1), 0.0f);
  }
  int e = add_element(1, se, {n[0], n[1], n[2]});
  float integral, area;
  calc::calc_ele_int_vp(e, 1, integral, area);
  EXPECT_FLOAT_EQ(area, 0.5f);
  EXPECT_FLOAT_EQ(integral, 1.0f);
  // area still holds 0.5 from the call above, so the zero shows that it is reset for a type that
  // is not handled.
  calc::calc_ele_int_vp(e, 9, integral, area);
  EXPECT_EQ(area, 0.0f);
}

}  // namespace
}  // namespace quelm::model
