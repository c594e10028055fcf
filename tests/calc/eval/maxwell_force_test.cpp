#include "calc/eval/maxwell_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "calc/fe/field_constants.h"
#include "calc/eval/force_polyline.h"
#include "calc/grid_model.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"

namespace quelm::calc {
namespace {

TEST(MstSegment, CartesianStressOfAFieldAlongTheSegmentNormal) {
  control().coord_system = kCoordCartesian;
  const float b[2] = {1.0f, 0.0f}, p1[2] = {0.0f, 0.0f}, p2[2] = {0.0f, 1.0f};
  double f[2];
  mst_segment_force(b, b, p1, p2, f);
  EXPECT_DOUBLE_EQ(f[0], 0.5);
  EXPECT_DOUBLE_EQ(f[1], 0.0);
  double t = 9.0;
  const float mid[2] = {0.0f, 0.5f};
  mst_segment_torque(mid, p1, p2, f, t);
  EXPECT_DOUBLE_EQ(t, 0.0);
  const float origin[2] = {0.0f, 0.0f};
  mst_segment_torque(origin, p1, p2, f, t);
  EXPECT_DOUBLE_EQ(t, -0.25);
}

TEST(MstSegment, AxisymmetricStepsCarryOnlyAnAxialForceWithTwoPiR) {
  control().coord_system = kCoordRz;
  const float b[2] = {0.0f, 1.0f}, p1[2] = {0.1f, 0.0f}, p2[2] = {0.2f, 0.0f};
  double f[2];
  mst_segment_force(b, b, p1, p2, f);
  EXPECT_EQ(f[0], 0.0);
  // S = -1/2, P = 0: pi (r1 S dr + r2 S dr).
  EXPECT_NEAR(f[1], 3.1415927 * (0.1 + 0.2) * (-0.5) * 0.1, 1e-8);
}

TEST(MstSegment, PolarRadialStepAgreesWithTheCartesianForm) {
  // A radial step at phi = 0.3 and the same step in x-y.
  const float b_xy[2] = {0.4f, 0.9f};
  const float phi = 0.3f, c = std::cos(phi), s = std::sin(phi);
  const float b_rp[2] = {c * b_xy[0] + s * b_xy[1], -s * b_xy[0] + c * b_xy[1]};
  const float p1[2] = {0.1f, phi}, p2[2] = {0.12f, phi};
  const float q1[2] = {0.1f * c, 0.1f * s}, q2[2] = {0.12f * c, 0.12f * s};
  double fp[2], fc[2];
  control().coord_system = kCoordPolar;
  mst_segment_force(b_rp, b_rp, p1, p2, fp);
  control().coord_system = kCoordCartesian;
  mst_segment_force(b_xy, b_xy, q1, q2, fc);
  EXPECT_NEAR(fp[0], fc[0], 1e-6);
  EXPECT_NEAR(fp[1], fc[1], 1e-6);
}

TEST(MstSegment, TimeHarmonicWithoutImaginaryPartsPulsatesLikeTheMean) {
  control().coord_system = kCoordCartesian;
  const float re[2] = {0.3f, 0.7f}, zero[2] = {0.0f, 0.0f};
  const float p1[2] = {0.0f, 0.0f}, p2[2] = {0.01f, 0.02f};
  double f[2], f2[2], fs[2];
  mst_seg_force_com(re, zero, re, zero, p1, p2, f, f2);
  mst_segment_force(re, re, p1, p2, fs);
  EXPECT_DOUBLE_EQ(f[0], fs[0]);
  EXPECT_DOUBLE_EQ(f[1], fs[1]);
  EXPECT_DOUBLE_EQ(f2[0], f[0]);
  EXPECT_DOUBLE_EQ(f2[1], f[1]);
  // A purely imaginary field: the same mean, the opposite pulsation.
  mst_seg_force_com(zero, re, zero, re, p1, p2, f, f2);
  EXPECT_DOUBLE_EQ(f[0], fs[0]);
  EXPECT_DOUBLE_EQ(f2[0], -fs[0]);
}

class ElementPath : public testing::Test {
 protected:
  void SetUp() override {
    evals::test::Grid g;
    g.type = 1;
    g.nx = g.ny = 2;
    g.x1 = g.y1 = 0.02;
    m = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    evals::test::set_potential([](double, double y) { return 0.5 * y; });
    key = m.cell_elements[{0, 0}][0];  // lower triangle {a, b, e}: edges 1 bottom, 2 right, 3 diagonal
  }
  evals::test::GridModel m;
  int key = 0;
  const float ref[2] = {0.0f, 0.0f};
};

TEST_F(ElementPath, InvalidEdgesLeaveTheOutputsAsTheyWere) {
  struct Case {
    int in, out;
  } cases[] = {{1, 1}, {0, 2}, {11, 2}, {2, 0}, {1, 11}};
  for (const Case& c : cases) {
    double f[2] = {7, 7}, f2[2] = {7, 7}, t = 7, t2 = 7;
    int error = 0;
    calc_force_path_mst(key, c.in, c.out, 4, ref, f, f2, t, t2, 0, error);
    EXPECT_EQ(f[0], 7.0) << c.in << " " << c.out;
    EXPECT_EQ(t2, 7.0);
  }
}

TEST_F(ElementPath, UniformFieldGivesTheStressOnTheSubPathForAnyStepCount) {
  // Sub-path from the middle of edge 1 (0.005, 0) via the centre to the middle of edge 2
  // (0.01, 0.005): the stress of the uniform field along the chord between them.
  const float b[2] = {0.5f, 0.0f}, p1[2] = {0.005f, 0.0f}, p2[2] = {0.01f, 0.005f};
  double expected[2];
  mst_segment_force(b, b, p1, p2, expected);
  for (int n : {1, 2, 7}) {
    double f[2], f2[2], t, t2;
    int error = 0;
    calc_force_path_mst(key, 1, 2, n, ref, f, f2, t, t2, 0, error);
    EXPECT_NEAR(f[0], expected[0], 1e-9) << n;
    EXPECT_NEAR(f[1], expected[1], 1e-9) << n;
    EXPECT_EQ(f2[0], 0.0) << "static field";
    EXPECT_EQ(t2, 0.0);
    EXPECT_EQ(error, 0);
  }
  double f[2] = {5, 5}, f2[2] = {5, 5}, t = 5, t2 = 5;
  int error = 0;
  calc_force_path_mst(key, 1, 2, 0, ref, f, f2, t, t2, 1, error);
  EXPECT_EQ(f[0], 0.0) << "no steps";
  EXPECT_EQ(t, 0.0);
}

TEST_F(ElementPath, PolarElementAtTheOriginIsEvaluatedInXy) {
  double fc[2], f2[2], tc, t2;
  int error = 0;
  calc_force_path_mst(key, 1, 2, 3, ref, fc, f2, tc, t2, 0, error);
  control().coord_system = kCoordPolar;  // node a of the element lies at the origin
  double fp[2], tp;
  calc_force_path_mst(key, 1, 2, 3, ref, fp, f2, tp, t2, 0, error);
  EXPECT_NEAR(fp[0], fc[0], 1e-9);
  EXPECT_NEAR(fp[1], fc[1], 1e-9);
  EXPECT_NEAR(tp, tc, 1e-11);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST_F(ElementPath, ElementsThatAreNotAirAreRefused) {
  model::EleTable& t = model::db().ele_table;
  const auto k = static_cast<std::size_t>(key);
  struct Case {
    float nu, m1;
    int curve;
  } cases[] = {{0.001f, 0.0f, 0}, {1.0f, 1.1f, 0}, {1.0f, 0.0f, 3}};
  for (const Case& c : cases) {
    t.reluc_1[k] = c.nu;
    t.mag_1[k] = c.m1;
    model::db().se_table.mcv_typ[static_cast<std::size_t>(m.se_keys[0])] =
        static_cast<std::int16_t>(c.curve);
    double f[2] = {3, 3}, f2[2], tq, tq2;
    int error = 0;
    testing::internal::CaptureStderr();
    calc_force_path_mst(key, 1, 2, 2, ref, f, f2, tq, tq2, 0, error);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  " The polyline for force calculation goes out of air space!"),
              std::string::npos);
    EXPECT_EQ(error, 1) << c.nu << " " << c.m1 << " " << c.curve;
    EXPECT_EQ(f[0], 0.0);
  }
}

TEST(ForcePathRomberg, SkippedPairsGiveZeroTotalsAndHugeMinima) {
  control().coord_system = kCoordCartesian;
  const float c[2] = {0.0f, 0.0f};
  const std::array<std::int32_t, 2> pairs[] = {{-1, 2}, {3, -1}};
  const std::int32_t keys[] = {1, 2};
  RombergForce out;
  int ierr = 0;
  force_path_romberg(c, pairs, keys, 2, ierr, 0, out);
  EXPECT_EQ(out.fx, 0.0f);
  EXPECT_EQ(out.tq, 0.0f);
  EXPECT_FLOAT_EQ(out.fx_min, static_cast<float>(1e20 * kNu0));
  EXPECT_EQ(out.fx_max, 0.0f);
  force_path_romberg(c, pairs, keys, 0, ierr, 0, out);
  EXPECT_FLOAT_EQ(out.t_min, static_cast<float>(1e20 * kNu0));
}

TEST_F(ElementPath, RombergSumOfAnExactElementHasNoCorrection) {
  const std::array<std::int32_t, 2> pairs[] = {{1, 2}};
  const std::int32_t keys[] = {key};
  RombergForce out;
  int ierr = 0;
  force_path_romberg(ref, pairs, keys, 1, ierr, 0, out);
  double f[2], f2[2], t, t2;
  int error = 0;
  calc_force_path_mst(key, 1, 2, 1, ref, f, f2, t, t2, 0, error);
  EXPECT_NEAR(out.fx, kNu0 * f[0], 1e-4 * std::fabs(kNu0 * f[0]));
  EXPECT_NEAR(out.fy, kNu0 * f[1], 1e-4 * std::fabs(kNu0 * f[1]) + 1e-6);
  EXPECT_EQ(out.fx_err, 0.0f);
  EXPECT_EQ(out.fx_min, out.fx_max) << "one element";
}

TEST(ForcePathRomberg, TorqueIsTheOneOfTheLastSubdivision) {
  // A quadratic triangle in a field of linearly varying flux density: the stress along the
  // straight halves of the path is quadratic, so the force is settled once the extrapolation
  // has the third call (4 steps per half) and its correction vanishes. The torque is the one
  // of that call, not an extrapolation of the torques of the three calls.
  evals::test::Grid g;
  g.type = 3;
  g.nx = g.ny = 2;
  g.x1 = g.y1 = 0.02;
  evals::test::GridModel m = evals::test::make_grid(g);
  control().coord_system = kCoordCartesian;
  const int key = m.cell_elements[{0, 0}][0];  // {a, ab, b, be, e, ea}: edge 1 bottom, 3 right
  evals::test::set_potential([](double x, double y) { return 50.0 * x * x + 30.0 * y * y + 0.5 * y; });
  const float c[2] = {0.0f, 0.0f};
  double f[3][2], t[3], f2[2], dummy;
  for (int i = 0; i < 3; ++i) {
    int error = 0;
    calc_force_path_mst(key, 1, 3, 1 << i, c, f[i], f2, t[i], dummy, 0, error);
  }
  // The field is as said: the first extrapolation of the force still moves, the second not.
  for (int j = 0; j < 2; ++j) {
    const double s1 = (4.0 * f[1][j] - f[0][j]) / 3.0, s2 = (4.0 * f[2][j] - f[1][j]) / 3.0;
    ASSERT_GT(std::fabs(s1 - f[1][j]), 1e-4 * std::fabs(s1)) << j;
    ASSERT_LT(std::fabs(s2 - s1), 1e-7 * std::fabs(s1)) << j;
  }
  ASSERT_GT(std::fabs(t[2] - t[1]), 1e-3 * std::fabs(t[2])) << "the torque still moves";

  const std::array<std::int32_t, 2> pairs[] = {{1, 3}};
  const std::int32_t keys[] = {key};
  RombergForce out;
  int ierr = 0;
  force_path_romberg(c, pairs, keys, 1, ierr, 0, out);
  const double tq = kNu0 * t[2];
  EXPECT_NEAR(out.tq, tq, 1e-6 * std::fabs(tq));
  EXPECT_NEAR(out.t_max, std::fabs(tq), 1e-6 * std::fabs(tq));
  EXPECT_NEAR(out.t_min, std::fabs(tq), 1e-6 * std::fabs(tq));
}

TEST_F(ElementPath, TimeHarmonicSumsGiveTheMeanAndTheExtremes) {
  const std::array<std::int32_t, 2> edges[] = {{1, 2}};
  const std::int32_t keys[] = {key};
  PathForce stat, ac;
  int status = 0;
  sum_force_elements(0.0f, 0.0f, keys, edges, stat, status);
  control().problem_type = kProblemMagnetodynamic;
  // A real field only: mean and pulsation are each half the static force.
  sum_force_elements(0.0f, 0.0f, keys, edges, ac, status);
  const float tol = 1e-4f * stat.magnitude;
  EXPECT_NEAR(ac.force[0], 0.5f * stat.force[0], tol);
  EXPECT_NEAR(ac.force_max[0], stat.force[0], tol);
  EXPECT_NEAR(ac.force_max[1], stat.force[1], tol);
  EXPECT_NEAR(ac.magnitude_min, 0.0f, tol);
  EXPECT_NEAR(ac.torque_max, stat.torque, 1e-4f * std::fabs(stat.torque) + 1e-6f);
  EXPECT_NEAR(ac.torque_min, 0.0f, 1e-4f * std::fabs(stat.torque) + 1e-6f);
  // Equal real and imaginary parts: the mean of both, and no pulsating part in this form.
  evals::test::set_potential([](double, double y) { return 0.5 * y; },
                             [](double, double y) { return 0.5 * y; });
  sum_force_elements(0.0f, 0.0f, keys, edges, ac, status);
  EXPECT_NEAR(ac.force[0], stat.force[0], tol);
  EXPECT_NEAR(ac.force_max[0], ac.force[0], tol);
  EXPECT_NEAR(ac.force_min[0], ac.force[0], tol);
}

}  // namespace
}  // namespace quelm::calc
