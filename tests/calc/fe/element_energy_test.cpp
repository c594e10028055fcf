#include "calc/fe/element_energy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "calc/fe/field_constants.h"

namespace quelm::calc {
namespace {

constexpr float kTriX[3] = {0.0f, 0.02f, 0.0f};
constexpr float kTriY[3] = {0.0f, 0.0f, 0.01f};

TEST(Induc, LinearPotentialGivesItsCurlForRealAndImaginaryParts) {
  control().coord_system = kCoordCartesian;
  // A_re = 2 x + 3 y, A_im = -x: B_re = (3, -2), B_im = (0, 1).
  float are[3], aim[3];
  for (int i = 0; i < 3; ++i) {
    are[i] = 2.0f * kTriX[i] + 3.0f * kTriY[i];
    aim[i] = -kTriX[i];
  }
  float b1r = 9, b1i = 9, b2r = 9, b2i = 9;
  induc(3, kTriX, kTriY, are, aim, 1, 0, 0.2f, 0.3f, b1r, b1i, b2r, b2i, 1.0f);
  EXPECT_NEAR(b1r, 3.0f, 1e-4f);
  EXPECT_NEAR(b2r, -2.0f, 1e-4f);
  EXPECT_NEAR(b1i, 0.0f, 1e-4f);
  EXPECT_NEAR(b2i, 1.0f, 1e-4f);
  induc(3, kTriX, kTriY, are, aim, 1, 0, 0.2f, 0.3f, b1r, b1i, b2r, b2i, 2.0f);
  EXPECT_NEAR(b1r, 1.5f, 1e-4f) << "the divisor halves every component";
  EXPECT_NEAR(b2i, 0.5f, 1e-4f);
}

TEST(Induc, UniformPotentialHasNoFluxExceptTheAxisymmetricAOverR) {
  const float a[3] = {0.5f, 0.5f, 0.5f};
  const float zero[3] = {};
  // An element away from the axis: nodes at r = 1 .. 1.02.
  const float r[3] = {1.0f, 1.02f, 1.0f};
  for (int coord : {kCoordCartesian, kCoordPolar, kCoordRz}) {
    control().coord_system = coord;
    float b1r, b1i, b2r, b2i;
    induc(3, r, kTriY, a, zero, 1, 0, 1.0f / 3.0f, 1.0f / 3.0f, b1r, b1i, b2r, b2i, 1.0f);
    EXPECT_NEAR(b1r, 0.0f, 1e-5f) << coord;
    const float rc = (1.0f + 1.02f + 1.0f) / 3.0f;
    EXPECT_NEAR(b2r, coord == kCoordRz ? 0.5f / rc : 0.0f, 1e-5f) << coord;
    EXPECT_EQ(b1i, 0.0f);
    EXPECT_EQ(b2i, 0.0f);
  }
}

// The outputs are zeros, not the values a caller's loop kept from its previous point.
TEST(Induc, ClockwiseElementIsReportedAndGivesZeros) {
  control().coord_system = kCoordCartesian;
  const float x[3] = {0.0f, 0.0f, 0.02f};  // clockwise
  const float y[3] = {0.0f, 0.01f, 0.0f};
  const float a[3] = {0.0f, 1.0f, 2.0f};
  float b1r = 7, b1i = 7, b2r = 7, b2i = 7;
  testing::internal::CaptureStderr();
  induc(3, x, y, a, a, 1, 0, 0.2f, 0.2f, b1r, b1i, b2r, b2i, 1.0f);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                " Negative determ. in \"INDUC\". Check mesh for errors"),
            std::string::npos);
  EXPECT_EQ(b1r, 0.0f);
  EXPECT_EQ(b1i, 0.0f);
  EXPECT_EQ(b2r, 0.0f);
  EXPECT_EQ(b2i, 0.0f);
}

TEST(Induc, PotentialEqualToXAndTheAxisymmetricAxis) {
  struct Case {
    int coord;
    float k;
    float b1, b2;
  };
  // A = x: cartesian B = (dA/dy, -dA/dx) / k; on the axis of an r-z model (r = 0 at the point)
  // B2 = 2 dA/dr instead of dA/dr + A/r.
  const float x[3] = {0.0f, 0.02f, 0.0f}, y[3] = {0.0f, 0.0f, 0.01f};
  const float zero[3] = {};
  for (const Case c : {Case{kCoordCartesian, 1.0f, 0.0f, -1.0f},
                       Case{kCoordCartesian, 4.0f, 0.0f, -0.25f},
                       Case{kCoordRz, 1.0f, 0.0f, 2.0f}}) {
    SCOPED_TRACE(c.coord * 10 + static_cast<int>(c.k));
    control().coord_system = c.coord;
    float b1r = 9, b1i = 9, b2r = 9, b2i = 9;
    // Local (0, 0) is node 1 at the origin for the axis case; (0.2, 0.3) inside otherwise.
    const float xi = c.coord == kCoordRz ? 0.0f : 0.2f, eta = c.coord == kCoordRz ? 0.0f : 0.3f;
    induc(3, x, y, x, zero, 1, 0, xi, eta, b1r, b1i, b2r, b2i, c.k);
    EXPECT_NEAR(b1r, c.b1, 1e-4f);
    EXPECT_NEAR(b2r, c.b2, 1e-4f);
    EXPECT_EQ(b2i, 0.0f);
  }
}

TEST(EleEnergy, ConstantFluxOverATriangleGivesNuBSquaredAreaOverTwo) {
  control().coord_system = kCoordCartesian;
  float a[3], zero[3] = {};
  for (int i = 0; i < 3; ++i) a[i] = 1.2f * kTriY[i];  // Bx = 1.2 T
  float w = 0.0f;
  calc_ele_energy(1, 0, 3, kTriX, kTriY, a, zero, kNu0, w, 1.0f);
  const float area = 0.5f * 0.02f * 0.01f;
  EXPECT_NEAR(w, kNu0 * 1.44f * area / 2.0f, 1e-3f * w);
}

TEST(EleEnergy, AxisymmetricEnergyCarriesTwoPiR) {
  control().coord_system = kCoordRz;
  // A = 0.5 B r gives Bz = B everywhere.
  const float r[3] = {0.1f, 0.12f, 0.1f}, z[3] = {0.0f, 0.0f, 0.02f};
  float a[3], zero[3] = {};
  for (int i = 0; i < 3; ++i) a[i] = 0.5f * 0.8f * r[i];
  float w = 0.0f;
  calc_ele_energy(1, 0, 3, r, z, a, zero, kNu0, w, 1.0f);
  // ∫ r dA over the triangle = area * mean r of the corners.
  const double area = 0.5 * 0.02 * 0.02, rmean = (0.1 + 0.12 + 0.1) / 3.0;
  EXPECT_NEAR(w, kNu0 * 0.64 * M_PI * area * rmean, 1e-3 * w);
}

TEST(EleEnergy, QuadrilateralsUseTheirSixteenPointRule) {
  control().coord_system = kCoordCartesian;
  // Bilinear quadrilateral with node 1 at local (1, 1), counter-clockwise.
  const float x[4] = {0.02f, 0.0f, 0.0f, 0.02f}, y[4] = {0.01f, 0.01f, 0.0f, 0.0f};
  float a[4], zero[4] = {};
  for (int i = 0; i < 4; ++i) a[i] = -0.5f * x[i];  // By = 0.5 T
  float w = 0.0f;
  calc_ele_energy(2, 0, 4, x, y, a, zero, kNu0, w, 1.0f);
  EXPECT_NEAR(w, kNu0 * 0.25f * 0.0002f / 2.0f, 1e-3f * w);
}

TEST(EleEnergy, ImaginaryFluxCountsOutsideMagnetostatics) {
  control().coord_system = kCoordCartesian;
  float are[3], aim[3];
  for (int i = 0; i < 3; ++i) {
    are[i] = kTriY[i];
    aim[i] = kTriY[i];
  }
  float w_static = 0.0f, w_ac = 0.0f;
  calc_ele_energy(1, 0, 3, kTriX, kTriY, are, aim, kNu0, w_static, 1.0f);
  control().problem_type = kProblemMagnetodynamic;
  calc_ele_energy(1, 0, 3, kTriX, kTriY, are, aim, kNu0, w_ac, 1.0f);
  EXPECT_NEAR(w_ac, 2.0f * w_static, 1e-4f * w_ac);
}

}  // namespace
}  // namespace quelm::calc
