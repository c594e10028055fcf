// The reluctivity update of the nonlinear passes of the motion solution (real potentials, the
// relaxed rule) on one soft-iron triangle in a uniform field: the weighted harmonic mean towards
// a curve value above the element's reluctivity, the weighted arithmetic mean towards one below,
// a result above the ceiling replaced by air, and the tangent term dropped after pass 25.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/ac/ac_reluct_update.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_spline.h"
#include "model/mc_test_helpers.h"

namespace quelm::calc {
namespace motion_reluct_relax_test {
namespace {

constexpr int kCurve = 3;
constexpr float kRelax = 0.2f;  // the relaxation of the first two passes
// A real field of 1.5 T with both components (Bx 0.9 T, By 1.2 T).
constexpr float kBx = 0.9f, kBy = 1.2f;

// A steel curve, one triangle of it with reluctivity `nu` (and the same previous value), in the
// field (kBx, kBy) of real potentials A = Bx y - By x; the element key. `m` gets the curve's
// reluctivity at the field.
int iron_triangle(float nu, float& m) {
  reset_state();
  control().nonlin_flag = 1;
  const float b[] = {0.0f, 0.5f, 1.0f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f};
  const float h[] = {0.0f, 80.0f, 160.0f, 400.0f, 1500.0f, 6000.0f, 20000.0f, 60000.0f};
  model::mc_spline_build(20, kCurve, 1, 8, b, h, 1, 0.0f);  // as the curve loader builds it
  model::test::curve_region(kCurve);
  model::ModelDb& d = model::db();
  const int e = d.ele_table.hwm;
  const auto E = static_cast<std::size_t>(e);
  d.ele_table.reluc_1[E] = nu;
  d.ele_table.reluc_2[E] = nu;
  for (int n = 1; n <= d.nod_table.hwm; ++n) {
    float x = 0, y = 0;
    model::node_xy(n, x, y);
    d.nod_table.vp_re[static_cast<std::size_t>(n)] = kBx * y - kBy * x;
    d.nod_table.vp_im[static_cast<std::size_t>(n)] = 0.0f;
  }
  float dnu = 0.0f, spare = 0.0f;
  model::mc_nu(kCurve, 1, kBx * kBx + kBy * kBy, m, dnu, spare);
  EXPECT_GT(dnu, 0.0f);  // the steel saturates there: a tangent term to keep or drop
  return e;
}

float updated(int e, int pass, bool dnu_term = true) {
  const std::vector<int> list{e};
  ac_update_reluctivities(list, pass, kRelax, AcReluctRule::kRelaxed, dnu_term);
  return model::db().ele_table.reluc_1[static_cast<std::size_t>(e)];
}

// With the element at half the curve value (0.001 against 0.002 in the example of the rule):
// 1 / (0.8 / L + 0.2 / m) = m / 1.8, that is 0.00111; at twice the curve value
// 0.8 L + 0.2 m = 1.8 m.
TEST(MotionReluctRelax, HarmonicMeanTowardsAHigherCurveValueArithmeticTowardsALowerOne) {
  float m = 0.0f;
  int e = iron_triangle(1.0f, m);  // the curve value alone first
  ASSERT_GT(m, 0.0f);
  ASSERT_LT(m, 0.4f);
  struct Case {
    float start;  // in units of the curve value
    float want;
  };
  for (const Case& k : {Case{0.5f, 1.0f / 1.8f}, Case{2.0f, 1.8f}}) {
    e = iron_triangle(k.start * m, m);
    EXPECT_NEAR(updated(e, 2), k.want * m, 1e-5f * m) << k.start;
  }
}

// A step that would end above the ceiling of 1.01 (here 1.05) leaves the element as air, 1.
TEST(MotionReluctRelax, AResultAboveTheCeilingBecomesAir) {
  float m = 0.0f;
  iron_triangle(1.0f, m);
  const int e = iron_triangle((1.05f - kRelax * m) / (1.0f - kRelax), m);
  EXPECT_FLOAT_EQ(updated(e, 2), 1.0f);
}

// The tangent term (the relaxed d nu / d(B^2)) is kept up to pass 25 and dropped from pass 26
// on, and in every pass without it.
TEST(MotionReluctRelax, TangentTermEndsAfterPass25) {
  struct Case {
    int pass;
    bool dnu_term;
    bool kept;
  };
  for (const Case& k : {Case{25, true, true}, Case{26, true, false}, Case{2, false, false}}) {
    float m = 0.0f;
    const int e = iron_triangle(0.5f, m);
    updated(e, k.pass, k.dnu_term);
    EXPECT_EQ(ele_dnu_db2(e) > 0.0f, k.kept) << k.pass << " " << k.dnu_term;
  }
}

}  // namespace
}  // namespace motion_reluct_relax_test
}  // namespace quelm::calc
