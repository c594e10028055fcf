// Element routines that read their data from the model database: flux density, point values,
// potential integrals, velocity, permeability and the front node order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/fe/ele_integration.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/element_velocity.h"
#include "calc/solver/node_front_order.h"
#include "calc/mesh_fixture.h"
#include "model/db_test_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {
namespace stored_element_test {
namespace {

using model::test::add_element;
using model::test::add_se;

// A node with a potential.
int node(float x, float y, float vp = 0.0f) {
  // Reserves the next free key and then writes the node under it. The imaginary part of the
  // potential can't be given here; the gather test sets it in the node table.
  int key;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, 0, 0, 0, x, y, vp, 0.0f);
  return key;
}

// The superelement key is used directly as index into the table columns.
int se_with_length(float len) {
  const int se = add_se();
  model::db().se_table.rlength[static_cast<std::size_t>(se)] = len;
  return se;
}

TEST(StoredElementFlux, UniformFieldOfATriangleAndTheRelativeLength) {
  control().coord_system = kCoordCartesian;
  const float b0 = 0.8f;
  for (const float len : {1.0f, 0.5f}) {
    reset_state();
    // Set again after reset_state, so that the case doesn't depend on what the reset leaves in the
    // control data.
    control().coord_system = kCoordCartesian;
    const int se = se_with_length(len);
    const int e = add_element(1, se, {node(0.1f, 0.0f, 0.1f * b0), node(0.4f, 0.1f, 0.4f * b0),
                                      node(0.2f, 0.3f, 0.2f * b0)});
    float b1 = 9, b2 = 9;
    ele_induc(e, b1, b2);
    EXPECT_NEAR(b1, 0.0f, 1e-6f);
    // The potential is b0 * x, so the second component is -dA/dx = -b0, and it is divided by the
    // relative length: -0.8 for length 1 and -1.6 for length 0.5.
    EXPECT_NEAR(b2, -b0 / len, 1e-5f);
  }
}

TEST(StoredElementFlux, PolarComponentsDoNotDependOnTheElementsPosition) {
  // The same uniform field seen by an element on the x axis and by the element turned by 90
  // degrees together with the field: equal (Br, Bphi).
  control().coord_system = kCoordPolar;
  const int se = se_with_length(1.0f);
  const float b0 = 1.1f;
  const int e1 = add_element(1, se, {node(1.0f, -0.05f, 1.0f * b0), node(1.1f, 0.0f, 1.1f * b0),
                                     node(1.0f, 0.05f, 1.0f * b0)});
  // Turned by 90 degrees: (x, y) -> (-y, x), A = x' B0 turns into A = y B0.
  const int e2 = add_element(1, se, {node(0.05f, 1.0f, 1.0f * b0), node(0.0f, 1.1f, 1.1f * b0),
                                     node(-0.05f, 1.0f, 1.0f * b0)});
  // For the first element By = -b0 at angle 0, which is Bphi. For the turned one Bx = b0 at 90
  // degrees, and Bphi = -Bx gives the same -b0, while Br is zero in both.
  float r1, p1, r2, p2;
  ele_induc(e1, r1, p1);
  ele_induc(e2, r2, p2);
  EXPECT_NEAR(r1, 0.0f, 1e-5f);
  EXPECT_NEAR(p1, -b0, 1e-5f);
  EXPECT_NEAR(r2, r1, 1e-5f);
  EXPECT_NEAR(p2, p1, 1e-5f);
  EXPECT_EQ(control().coord_system, kCoordPolar);  // restored
}

TEST(StoredElementFlux, AxisymmetricElementWithANodeOnTheAxisGivesZero) {
  control().coord_system = kCoordRz;
  const int se = se_with_length(1.0f);
  const int e = add_element(1, se, {node(0.0f, 0.0f, 1.0f), node(0.1f, 0.0f, 2.0f), node(0.0f, 0.1f, 3.0f)});
  // The nines show that both results are really written. With differing potentials and two nodes
  // at radius 0, the answer is still exactly zero instead of an infinite or undefined value.
  float b1 = 9, b2 = 9;
  ele_induc(e, b1, b2);
  EXPECT_EQ(b1, 0.0f);
  EXPECT_EQ(b2, 0.0f);
}

TEST(StoredElementFlux, MissingElementIsReportedOnStandardOutput) {
  float b1 = 9, b2 = 9;
  // The message goes to standard output and not to the message sink, so it has to be captured
  // there. The comparison is exact, including the leading space and the line end.
  testing::internal::CaptureStdout();
  ele_induc(17, b1, b2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " F-ERROR  element not found: ELE_INDUC\n");
  EXPECT_EQ(b1, 0.0f);
  ele_induc(0, b1, b2);  // key 0: nothing, no message
}

TEST(StoredElementFlux, ElementAroundTheOriginGivesCartesianPointValues) {
  // Polar model: the point evaluation of an element around the origin is cartesian, the
  // element value is polar at the element's mean angle (90 degrees here).
  control().coord_system = kCoordPolar;
  const int se = se_with_length(1.0f);
  const float b0 = 0.5f;
  const int e = add_element(1, se, {node(1.0f, 0.0f, 1.0f * b0), node(-0.5f, 1.0f, -0.5f * b0),
                                    node(-0.5f, -0.5f, -0.5f * b0)});
  // The centroid is (0, 1/6), hence the mean angle of 90 degrees. There Br equals By = -b0 and
  // Bphi equals -Bx = 0, so the same field shows up in different components of the two calls.
  float bx, by, br, bphi;
  ele_bxy_at(e, 0.3f, 0.3f, bx, by);
  EXPECT_NEAR(bx, 0.0f, 1e-6f);
  EXPECT_NEAR(by, -b0, 1e-6f);
  ele_induc(e, br, bphi);
  EXPECT_NEAR(br, -b0, 1e-6f);
  EXPECT_NEAR(bphi, 0.0f, 1e-6f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST(StoredElementPoint, PotentialAtTheFirstNodeOfAQuadrilateral) {
  control().coord_system = kCoordCartesian;
  const int se = se_with_length(1.0f);
  const int e = add_element(2, se, {node(1, 1, 5), node(0, 1, 1), node(0, 0, 2), node(1, 0, 3)});
  float a = 0;
  field_at_point(e, 1.0f, 1.0f, a);
  EXPECT_FLOAT_EQ(a, 5.0f);
  // The arguments are reference coordinates, not model ones. (0, 0) is the centre, with the mean
  // (5 + 1 + 2 + 3) / 4 = 2.75, whereas the node placed at model point (0, 0) has potential 2.
  field_at_point(e, 0.0f, 0.0f, a);
  EXPECT_FLOAT_EQ(a, 2.75f);
}

TEST(StoredElementIntegral, TriangleInEveryCoordinateSystemAndFolded) {
  struct Case {
    int coord;
    float integral, area;
  };
  // The potential is 1 + x + 2y with mean 2, so the cartesian integral is 2 * 0.5 = 1. In r-z the
  // integrand carries the factor r, which gives 1/6 + 1/12 + 1/12 = 1/3, but the returned area
  // stays the plain 0.5.
  for (const Case c : {Case{kCoordCartesian, 1.0f, 0.5f}, Case{kCoordRz, 1.0f / 3.0f, 0.5f}}) {
    reset_state();
    control().coord_system = c.coord;
    const int se = se_with_length(1.0f);
    const int e = add_element(1, se, {node(0, 0, 1), node(1, 0, 2), node(0, 1, 3)});
    float integral = -1, area = -1;
    calc_ele_int_vp(e, 1, integral, area);
    EXPECT_NEAR(integral, c.integral, 1e-6f) << c.coord;
    EXPECT_NEAR(area, c.area, 1e-6f) << c.coord;
    // The same three points with the last two exchanged, each keeping its potential, so only the
    // orientation differs. A clockwise element must give zero for both results, not negative
    // values.
    const int cw = add_element(1, se, {node(0, 0, 1), node(0, 1, 3), node(1, 0, 2)});
    calc_ele_int_vp(cw, 1, integral, area);
    EXPECT_EQ(integral, 0.0f);
    EXPECT_EQ(area, 0.0f);
    // The type is passed separately from the stored record. Asking for type 6 on the same valid
    // triangle yields no area.
    calc_ele_int_vp(e, 6, integral, area);
    EXPECT_EQ(area, 0.0f);
  }
}

TEST(StoredElementIntegral, PolarMeasureGivesTheCartesianAreaFarFromTheOrigin) {
  // The sides from the first corner are (0.2, 0.05) and (0.1, 0.2), so the area is 0.5 * 0.035 =
  // 0.0175.
  const float xs[] = {10.0f, 10.2f, 10.1f}, ys[] = {1.0f, 1.05f, 1.2f};
  float areas[2];
  for (int coord : {kCoordCartesian, kCoordPolar}) {
    reset_state();
    control().coord_system = coord;
    const int se = se_with_length(1.0f);
    const int e = add_element(3, se, {node(xs[0], ys[0]), node(0.5f * (xs[0] + xs[1]), 0.5f * (ys[0] + ys[1])),
                                      node(xs[1], ys[1]), node(0.5f * (xs[1] + xs[2]), 0.5f * (ys[1] + ys[2])),
                                      node(xs[2], ys[2]), node(0.5f * (xs[2] + xs[0]), 0.5f * (ys[2] + ys[0]))});
    float integral;
    calc_ele_int_vp(e, 3, integral, areas[coord == kCoordPolar ? 1 : 0]);
  }
  EXPECT_NEAR(areas[0], 0.5f * (0.2f * 0.2f - 0.1f * 0.05f), 1e-6f);
  // The polar result is only close, within a thousandth: the six nodes are converted to radius and
  // angle, and the shape functions interpolate between them there, so straight sides are no longer
  // followed exactly.
  EXPECT_NEAR(areas[1], areas[0], 1e-3f * areas[0]);
}

TEST(StoredElementGeometry, CentreOfAnElementWithoutNodesIsTheOrigin) {
  int key;
  model::nxt_ekey(key);
  // Only the element record is written, without a node list. The centre must then be set to zero
  // and not be computed by dividing by a node count of zero.
  model::writ_ele(key, 1, 0, 1.0f, 1.0f, 0.0f, 0.0f);
  float cx = 5, cy = 5;
  model::ele_center(key, cx, cy);
  EXPECT_EQ(cx, 0.0f);
  EXPECT_EQ(cy, 0.0f);
}

TEST(StoredElementGather, RecordSuperelementAndNodesOfOneElement) {
  const int se = se_with_length(0.5f);
  auto& st = model::db().se_table;
  st.mcv_typ[static_cast<std::size_t>(se)] = -3;
  st.curd_re[static_cast<std::size_t>(se)] = 2.5e6f;
  st.curd_im[static_cast<std::size_t>(se)] = -1.5e6f;
  const int n1 = node(0.1f, 0.2f, 0.01f), n2 = node(0.4f, 0.1f, 0.02f), n3 = node(0.2f, 0.5f);
  // Written straight into the table, since node() stores no imaginary part.
  model::db().nod_table.vp_im[static_cast<std::size_t>(n2)] = -0.03f;
  const int e = add_element(1, se, {n1, n2, n3}, -2.0f, 0.3f, -0.4f);

  EleData d;
  ASSERT_TRUE(gather_element(e, d));
  EXPECT_EQ(d.key, e);
  EXPECT_EQ(d.type, 1);
  EXPECT_EQ(d.se, se);
  EXPECT_EQ(d.nu1, -2.0f);
  // The stored relative reluctivity keeps its sign in nu1, while nu() works with its magnitude: -2
  // becomes 2 * kNu0.
  EXPECT_EQ(d.nu(), 2.0f * kNu0);
  EXPECT_EQ(d.m1, 0.3f);
  EXPECT_EQ(d.m2, -0.4f);
  EXPECT_EQ(d.curve, -3);
  EXPECT_EQ(d.cur_dens, 2.5e6f);
  EXPECT_EQ(d.cur_dens_im, -1.5e6f);
  EXPECT_EQ(d.len, 0.5f);
  ASSERT_EQ(d.nodes.n, 3);
  EXPECT_EQ(d.nodes.keys[1], n2);
  EXPECT_EQ(d.nodes.x[1], 0.4f);
  EXPECT_EQ(d.nodes.y[2], 0.5f);
  EXPECT_EQ(d.nodes.vp[0], 0.01f);
  EXPECT_EQ(d.nodes.vp_im[1], -0.03f);

  // A superelement no longer in use gives the element neither curve nor current.
  model::del_se(se);
  ASSERT_TRUE(gather_element(e, d));
  EXPECT_EQ(d.curve, 0);
  EXPECT_EQ(d.cur_dens, 0.0f);
  EXPECT_EQ(d.cur_dens_im, 0.0f);

  // The structure still holds the previous element here. A failed gather has to clear it, so that
  // reusing one EleData in a loop can't carry over old nodes.
  EXPECT_FALSE(gather_element(e + 1, d));
  EXPECT_EQ(d.type, 0);
  EXPECT_EQ(d.nodes.n, 0);
}

TEST(StoredElementGather, ModelCoordinatesAreThoseOfTheElementNodeReader) {
  // Elements on the positive x axis and across the negative one, where the angles of a polar
  // model must stay on one branch.
  struct Case {
    int coord;
    float x[3], y[3];
  };
  // In the second case the angles are about pi - 0.05, -pi + 0.017 and -pi + 0.09. Taken as they
  // are, they would span almost a full turn, so they must be brought onto one branch. The third
  // case has the same nodes without any conversion.
  const Case cases[] = {
      {kCoordPolar, {1.0f, 1.2f, 1.1f}, {-0.05f, 0.0f, 0.1f}},
      {kCoordPolar, {-1.0f, -1.2f, -1.1f}, {0.05f, -0.02f, -0.1f}},
      {kCoordCartesian, {-1.0f, -1.2f, -1.1f}, {0.05f, -0.02f, -0.1f}},
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord;
    const int se = se_with_length(1.0f);
    const int e = add_element(1, se, {node(c.x[0], c.y[0], 0.1f), node(c.x[1], c.y[1], 0.2f),
                                      node(c.x[2], c.y[2], 0.3f)});
    EleData d;
    ASSERT_TRUE(gather_element(e, d));
    // gather_element delivers the coordinates as stored, and this step converts them in place. The
    // results are compared for exact equality, so both ways must do the same arithmetic.
    to_model_coords(d.nodes);
    model::EleCoords x{}, y{}, a{}, a_im{};
    int k = e;
    ASSERT_EQ(model::read_ele_nd_vp(2, k, x, y, a, a_im), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d.nodes.x[i], x[i]) << c.coord << " node " << i;
      EXPECT_EQ(d.nodes.y[i], y[i]) << c.coord << " node " << i;
      EXPECT_EQ(d.nodes.vp[i], a[i]);
    }
  }
}

TEST(ElementPermeability, InverseReluctivityOrMinusOne) {
  const int se = se_with_length(1.0f);
  const int e = add_element(1, se, {node(0, 0), node(1, 0), node(0, 1)}, -0.5f);
  float mu = 0;
  model::get_ele_muer(0, e, mu);
  EXPECT_FLOAT_EQ(mu, 2.0f);  // a polar-oriented magnet's negative reluctivity
  // Key 0, a negative key and a key past the last element all give -1, which can't be mistaken for
  // a permeability.
  for (int key : {0, -3, e + 1}) {
    model::get_ele_muer(0, key, mu);
    EXPECT_EQ(mu, -1.0f) << key;
  }
  // A reluctivity of zero has no inverse; the result is then 1 and not infinity.
  model::db().ele_table.reluc_1[static_cast<std::size_t>(e)] = 0.0f;
  model::get_ele_muer(0, e, mu);
  EXPECT_EQ(mu, 1.0f);
}

TEST(ElementVelocity, SystemsAndConversions) {
  const int se = se_with_length(1.0f);
  // Centre at (0, 2): r = 2, phi = 90 degrees.
  const int e = add_element(1, se, {node(-0.1f, 1.9f), node(0.1f, 1.9f), node(0.0f, 2.2f)});
  struct Case {
    int coord, s;
    float w1, w2;
    float u1, u2;
  };
  // The centre is (0, 2). Rotation at 5 in a cartesian model gives -5 * 2 = -10 along x. A linear
  // motion (3, 4) in a polar model gives the angular rate (4 * 0 - 3 * 1) / 2 = -1.5, and the
  // first component is returned as 0.
  const Case cases[] = {
      {kCoordCartesian, -1, 3.0f, 4.0f, 0.0f, 0.0f},  // no motion
      {kCoordPolar, 2, 3.0f, 4.0f, 3.0f, 4.0f},       // rotation in a polar computation
      {kCoordRz, 0, 3.0f, 4.0f, 3.0f, 4.0f},          // r-z counts as x-y
      {kCoordCartesian, 2, 0.0f, 5.0f, -10.0f, 0.0f}, // omega r, tangential at the centre
      {kCoordPolar, 0, 3.0f, 4.0f, 0.0f, -1.5f},      // (w2 cos phi - w1 sin phi) / r
      {kCoordRz, 1, 3.0f, 4.0f, 0.0f, -1.5f},         // system 1 converted like a linear one
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord;
    int type = -1;
    float u1 = 9, u2 = 9;
    calc_velocity_xy(e, type, c.s, c.w1, c.w2, u1, u2);
    EXPECT_NEAR(u1, c.u1, 1e-5f) << c.coord << " " << c.s;
    EXPECT_NEAR(u2, c.u2, 1e-5f) << c.coord << " " << c.s;
  }
}

// A mesh of the fixture written with free nodes, scaled in x.
std::vector<int> write_free_mesh(const test::TestMesh& mesh, float sx, float dx = 0.0f) {
  // The mesh numbers its nodes from 0, so keys translates these numbers into database keys. Each
  // call creates its own nodes and superelement, so two written meshes share nothing. Links are
  // stored both from element to nodes and from node to elements.
  const int se = se_with_length(1.0f);
  std::vector<int> keys;
  for (std::size_t k = 0; k < mesh.x.size(); ++k) keys.push_back(node(dx + sx * mesh.x[k], mesh.y[k]));
  for (const auto& el : mesh.elements) {
    int key;
    model::nxt_ekey(key);
    model::writ_ele(key, mesh.type, se, 1.0f, 1.0f, 0.0f, 0.0f);
    std::vector<std::int32_t> list;
    for (int i : el) list.push_back(keys[static_cast<std::size_t>(i)]);
    model::writ_ele_nd(key, list);
    for (int n : list) model::add_el_to_nd(n, key);
    model::add_el_to_se(se, key);
  }
  return keys;
}

TEST(FrontOrder, LongRectangleIsNumberedFromOneEndToTheOther) {
  control().coord_system = kCoordCartesian;
  const test::TestMesh mesh = test::make_square_mesh(1, 12, false);
  write_free_mesh(mesh, 10.0f);  // 20 x 2
  int count = 0;
  std::vector<int> order;
  std::vector<float> p;
  order_nodes_front(count, order, p);
  ASSERT_EQ(count, static_cast<int>(mesh.x.size()));
  // The projected coordinate grows along the order band by band: no node comes more than a
  // band width (2 m of 20) behind the largest one before it.
  float reached = p[static_cast<std::size_t>(order[0])];
  for (int i = 1; i < count; ++i) {
    const float v = p[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    EXPECT_GT(v, reached - 2.0f - 1e-3f) << i;
    reached = std::max(reached, v);
  }
  // The last node must lie near the far end, 20 away from the first, with one band width of
  // tolerance.
  EXPECT_NEAR(std::fabs(p[static_cast<std::size_t>(order.back())] - p[static_cast<std::size_t>(order[0])]), 20.0f, 2.0f);
  EXPECT_EQ(control().coord_system, kCoordCartesian);
}

TEST(FrontOrder, RegionsJoinedByNoElementAreNotReached) {
  control().coord_system = kCoordRz;
  const test::TestMesh mesh = test::make_square_mesh(1, 3, false);
  write_free_mesh(mesh, 1.0f);
  write_free_mesh(mesh, 1.0f, 5.0f);
  node(20.0f, 20.0f);  // a node of no element
  int count = 0;
  std::vector<int> order;
  std::vector<float> p;
  order_nodes_front(count, order, p);
  // The front spreads from its starting node through shared elements. It therefore covers just one
  // of the two meshes, and neither the shifted copy nor the lone node is counted, which a caller
  // has to check against the node total.
  EXPECT_EQ(count, static_cast<int>(mesh.x.size()));
  EXPECT_LT(count, model::get_numnd());
  EXPECT_EQ(control().coord_system, kCoordRz);  // left as it was
}

TEST(FrontOrder, PolarModelStartsAtTheSmallestAngle) {
  // A ring sector from -0.1 to 0.5 rad: -0.1 counts as 2 pi - 0.1, so the start lies at 0.
  control().coord_system = kCoordPolar;
  const int se = se_with_length(1.0f);
  std::vector<int> inner, outer;
  for (int i = 0; i <= 6; ++i) {
    // Seven angles in steps of 0.1, so index 1 lies at exactly 0 and index 0 at -0.1.
    const float phi = -0.1f + 0.1f * static_cast<float>(i);
    inner.push_back(node(std::cos(phi), std::sin(phi)));
    outer.push_back(node(2.0f * std::cos(phi), 2.0f * std::sin(phi)));
  }
  for (int i = 0; i < 6; ++i) {
    // Each cell between two angles is split along the diagonal from inner i to outer i + 1.
    // Neighbouring cells share a radial side, so the sector is connected throughout.
    add_element(1, se, {inner[static_cast<std::size_t>(i)], outer[static_cast<std::size_t>(i + 1)], outer[static_cast<std::size_t>(i)]});
    add_element(1, se, {inner[static_cast<std::size_t>(i)], inner[static_cast<std::size_t>(i + 1)], outer[static_cast<std::size_t>(i + 1)]});
  }
  int count = 0;
  std::vector<int> order;
  std::vector<float> p;
  order_nodes_front(count, order, p);
  // All 2 * 7 nodes are reached. The two at -0.1 have the largest projected value, about 6.183,
  // yet the front still gets to them through the elements next to the start.
  EXPECT_EQ(count, 14);
  EXPECT_NEAR(p[static_cast<std::size_t>(inner[0])], 6.2831853f - 0.1f, 1e-5f);
  EXPECT_NEAR(p[static_cast<std::size_t>(order[0])], 0.0f, 1e-5f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

}  // namespace
}  // namespace stored_element_test
}  // namespace quelm::calc
