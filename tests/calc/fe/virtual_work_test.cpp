/*
 * Checks the virtual-work force in two stages: first the coordinate changes of a node under
 * translation and rotation, then the force of one element for given node displacements. The
 * element tests compare that force with a numerical slope of the element energy, so the two
 * calculations check each other. The coordinate system is shared global state, which each test
 * sets before its calls because it changes the meaning of the two coordinates.
 */
#include "calc/fe/virtual_work.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/field_constants.h"

namespace quelm::calc {
namespace {

TEST(DcoDs, TranslationChangesCoordinatesByTheUnitDirection) {
  const float dir[2] = {3.0f, 4.0f};
  float d1 = 0, d2 = 0;
  control().coord_system = kCoordCartesian;
  // The direction need not be normalised: (3, 4) has length 5, which gives 3 / 5 and 4 / 5.
  dco_ds(dir, 0.5f, 0.7f, d1, d2);
  EXPECT_FLOAT_EQ(d1, 0.6f);
  EXPECT_FLOAT_EQ(d2, 0.8f);
  control().coord_system = kCoordPolar;
  // At angle 0 the radial part stays 0.6, while the tangential part 0.8 is divided by the radius 2
  // to give an angle change of 0.4.
  dco_ds(dir, 2.0f, 0.0f, d1, d2);
  EXPECT_FLOAT_EQ(d1, 0.6f);
  EXPECT_FLOAT_EQ(d2, 0.4f);
}

TEST(DcoDtheta, RotationMovesAlongTheCircle) {
  const float centre[2] = {0.0f, 0.0f};
  float d1 = 0, d2 = 0;
  control().coord_system = kCoordCartesian;
  dco_dtheta(centre, 1.0f, 0.0f, d1, d2);
  EXPECT_FLOAT_EQ(d1, 0.0f);
  EXPECT_FLOAT_EQ(d2, 1.0f);
  control().coord_system = kCoordPolar;
  // With the centre at the origin a rotation changes only the angle, one for one, whatever the
  // angle of the node.
  for (float phi : {0.0f, 1.0f, 2.5f}) {
    dco_dtheta(centre, 0.3f, phi, d1, d2);
    EXPECT_NEAR(d1, 0.0f, 1e-6f);
    EXPECT_NEAR(d2, 1.0f, 1e-6f);
  }
}

TEST(DcoDs, NodeOnTheAxisOfAPolarModelIsReportedAndLeftAlone) {
  control().coord_system = kCoordPolar;
  const float dir[2] = {1.0f, 0.0f}, centre[2] = {0.0f, 0.0f};
  struct Case {
    bool rotation;
    std::string text;
  } cases[] = {{false, "RADIUS EQ. ZERO IN DCO_DS"}, {true, "RADIUS EQ. ZERO IN DCO_DTHETA"}};
  for (const Case& c : cases) {
    // Values that no calculation would leave here, so that an untouched output can be recognised.
    float d1 = 5, d2 = 6;
    testing::internal::CaptureStderr();
    if (c.rotation) {
      dco_dtheta(centre, 0.0f, 1.0f, d1, d2);
    } else {
      dco_ds(dir, 0.0f, 1.0f, d1, d2);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.text), std::string::npos);
    EXPECT_EQ(d1, 5.0f);
    EXPECT_EQ(d2, 6.0f);
  }
}

// A triangle with a non-uniform field (quadratic potential on a six-node triangle).
struct Tri6 {
  float x[6] = {0.0f, 0.01f, 0.02f, 0.011f, 0.002f, 0.001f};
  float y[6] = {0.0f, -0.001f, 0.001f, 0.008f, 0.015f, 0.007f};
  float a[6];
  Tri6() {
    for (int i = 0; i < 6; ++i) a[i] = 0.8f * y[i] + 30.0f * x[i] * x[i] - 5.0f * x[i] * y[i];
  }
};

// -dW/ds by central differences of the element energy.
float energy_slope(const Tri6& t, const float* dx, const float* dy) {
  const float h = 1e-5f;
  float xp[6], yp[6], xm[6], ym[6], zero[6] = {};
  for (int i = 0; i < 6; ++i) {
    xp[i] = t.x[i] + h * dx[i];
    yp[i] = t.y[i] + h * dy[i];
    xm[i] = t.x[i] - h * dx[i];
    ym[i] = t.y[i] - h * dy[i];
  }
  float wp = 0, wm = 0;
  // The potentials stay fixed while the nodes move to both sides by h; at constant potential the
  // force is minus the energy slope.
  calc_ele_energy(3, 0, 6, xp, yp, t.a, zero, kNu0, wp, 1.0f);
  calc_ele_energy(3, 0, 6, xm, ym, t.a, zero, kNu0, wm, 1.0f);
  return -(wp - wm) / (2.0f * h);
}

TEST(VworkEle, ForceIsMinusTheEnergyChangeOfTheMovedNodes) {
  control().coord_system = kCoordCartesian;
  Tri6 t;
  // Corner 1 moves in x, its two sides follow by half.
  const float dx[6] = {1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f}, dy[6] = {};
  float f = 0.0f;
  vwork_ele(3, 0, 6, t.x, t.y, dx, dy, t.a, f, 1.0f);
  const float expected = energy_slope(t, dx, dy);
  EXPECT_NEAR(f, expected, 2e-3f * std::fabs(expected) + 1e-3f);
  // Without this, two zero results would also satisfy the comparison above.
  EXPECT_NE(f, 0.0f);
}

TEST(VworkEle, PolarModelFollowsTheEnergyOfItsMeasure) {
  control().coord_system = kCoordPolar;
  // Nodes as (r, phi).
  Tri6 t;
  for (int i = 0; i < 6; ++i) {
    // The shift keeps the radius between 0.05 and 0.07, clear of the axis. The potentials were set
    // in the constructor and keep their values.
    t.x[i] = 0.05f + t.x[i];
    t.y[i] = 0.3f + 10.0f * t.y[i];
  }
  // Corner 2 moves in radius and angle at once, and side nodes 1 and 3 follow by half.
  const float dx[6] = {0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f};
  const float dy[6] = {0.0f, 0.0f, 2.0f, 1.0f, 0.0f, 0.0f};
  float f = 0.0f;
  vwork_ele(3, 0, 6, t.x, t.y, dx, dy, t.a, f, 1.0f);
  const float expected = energy_slope(t, dx, dy);
  EXPECT_NEAR(f, expected, 2e-3f * std::fabs(expected) + 1e-3f);
}

TEST(VworkEle, NoMotionNoFieldOrRigidMotionGiveNoForce) {
  control().coord_system = kCoordCartesian;
  Tri6 t;
  const float none[6] = {}, all[6] = {1, 1, 1, 1, 1, 1};
  // Starting from 9 shows that the call sets the result rather than adding to it.
  float f = 9.0f;
  vwork_ele(3, 0, 6, t.x, t.y, none, none, t.a, f, 1.0f);
  EXPECT_EQ(f, 0.0f);
  const float flat[6] = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
  vwork_ele(3, 0, 6, t.x, t.y, all, none, flat, f, 1.0f);
  EXPECT_NEAR(f, 0.0f, 1e-9f);
  // Here the field is not zero, so the contributions cancel only to rounding and the tolerance is
  // wider than for the flat potential.
  vwork_ele(3, 0, 6, t.x, t.y, all, none, t.a, f, 1.0f);
  EXPECT_NEAR(f, 0.0f, 1e-3f);
}

TEST(VworkEle, FoldedElementIsReportedAndGivesNoResult) {
  control().coord_system = kCoordCartesian;
  const float x[3] = {0.0f, 0.0f, 0.02f}, y[3] = {0.0f, 0.01f, 0.0f};  // clockwise
  const float a[3] = {0.0f, 1.0f, 0.0f}, d[3] = {1.0f, 0.0f, 0.0f}, z[3] = {};
  float f = 42.0f;
  testing::internal::CaptureStderr();
  vwork_ele(1, 0, 3, x, y, d, z, a, f, 1.0f);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "NEG. DETERM OCCURED IN \"VWORK_ELE\".CHECK ELEMENT SHAPE"),
            std::string::npos);
  EXPECT_EQ(f, 42.0f);
}

}  // namespace
}  // namespace quelm::calc
