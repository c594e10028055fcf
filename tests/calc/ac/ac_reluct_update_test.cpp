// The reluctivity update of the nonlinear time-harmonic passes on single elements: a magnet
// keeps its reluctivity and turns its magnetisation into the real flux density (unless its
// second reluctivity marks it fixed); the knee values without a curve; iron read from the curve
// of its key.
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
namespace ac_reluct_update_test {
namespace {

// One magnet triangle of region `se` (curve key 5) in a real field B = (1 T, 0): the
// potential grows by 1 T x y.
int magnet_triangle(float nu2) {
  const int se = model::test::curve_region(5);
  model::ModelDb& d = model::db();
  const int e = d.ele_table.hwm;
  EXPECT_EQ(d.ele_table.sekey[static_cast<std::size_t>(e)], se);
  const auto E = static_cast<std::size_t>(e);
  d.ele_table.reluc_1[E] = 1.05f;
  d.ele_table.reluc_2[E] = nu2;
  d.ele_table.mag_1[E] = 0.0f;
  d.ele_table.mag_2[E] = 1.2f;
  for (int n = 1; n <= d.nod_table.hwm; ++n) {
    float x = 0, y = 0;
    model::node_xy(n, x, y);
    d.nod_table.vp_re[static_cast<std::size_t>(n)] = y;
    d.nod_table.vp_im[static_cast<std::size_t>(n)] = 0.0f;
  }
  return e;
}

// The iron curve of the field tests.
constexpr float kIronB[] = {0.0f, 0.5f, 1.0f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f};
constexpr float kIronH[] = {0.0f, 80.0f, 160.0f, 400.0f, 1500.0f, 6000.0f, 20000.0f, 60000.0f};

// A much softer curve: what the curve menus' working table (slot 0 of the spline store) holds
// under the same number, which the field solution must not read.
constexpr float kWorkingH[] = {0.0f, 8.0f, 16.0f, 40.0f, 150.0f, 600.0f, 2000.0f, 6000.0f};

// The reluctivity of curve key `key` as the field solutions read it (its first member).
float key_nu(int key, float b2) {
  float nu = 0.0f, dnu = 0.0f, spare = 0.0f;
  model::mc_nu(key, 1, b2, nu, dnu, spare);
  return nu;
}

// A fresh nonlinear time-harmonic model of one iron triangle at reluctivity 0.01 on the iron
// curve under `key` (of kind `kind` unless 0), built where the curve loader puts a key's curve,
// in the field of the potential A = (re_y y + re_x x) + j (im_y y + im_x x); another curve in
// the working table under the same number. Returns the element.
int iron_triangle(int key, int kind, float re_y, float re_x, float im_y, float im_x) {
  reset_state();
  control().nonlin_flag = 1;
  control().problem_type = kProblemMagnetodynamic;
  model::mc_spline_build(20, key, 1, 8, kIronB, kIronH, 1, 0.0f);
  model::mc_spline_build(20, 0, key, 8, kIronB, kWorkingH, 1, 0.0f);
  if (kind != 0) model::mc_key_curves().key(key)->kind = kind;
  model::test::curve_region(key);
  model::ModelDb& d = model::db();
  const int e = d.ele_table.hwm;
  const auto E = static_cast<std::size_t>(e);
  d.ele_table.reluc_1[E] = 0.01f;
  d.ele_table.reluc_2[E] = 0.01f;
  for (int n = 1; n <= d.nod_table.hwm; ++n) {
    float x = 0, y = 0;
    model::node_xy(n, x, y);
    d.nod_table.vp_re[static_cast<std::size_t>(n)] = re_y * y + re_x * x;
    d.nod_table.vp_im[static_cast<std::size_t>(n)] = im_y * y + im_x * x;
  }
  return e;
}

TEST(AcReluctUpdate, MagnetKeepsItsReluctivityAndTurnsIntoTheRealFieldUnlessFixed) {
  struct Case {
    float nu2;
    float mx, my;
  };
  for (const Case& k : {Case{1.0f, 1.2f, 0.0f}, Case{1.01f, 0.0f, 1.2f}}) {
    reset_state();
    control().nonlin_flag = 1;
    const int e = magnet_triangle(k.nu2);
    const std::vector<int> list{e};
    const float change = ac_update_reluctivities(list, 2, 0.5f, AcReluctRule::kKnee, true);
    const model::EleTable& et = model::db().ele_table;
    const auto E = static_cast<std::size_t>(e);
    EXPECT_FLOAT_EQ(et.reluc_1[E], 1.05f) << k.nu2;
    EXPECT_FLOAT_EQ(change, 0.0f) << k.nu2;
    EXPECT_NEAR(et.mag_1[E], k.mx, 1e-5f) << k.nu2;
    EXPECT_NEAR(et.mag_2[E], k.my, 1e-5f) << k.nu2;
    EXPECT_EQ(ele_dnu_db2(e), 0.0f) << k.nu2;
  }
}

TEST(AcReluctUpdate, MagnetWithoutRealFieldKeepsItsMagnetisation) {
  reset_state();
  control().nonlin_flag = 1;
  const int e = magnet_triangle(1.0f);
  for (int n = 1; n <= model::db().nod_table.hwm; ++n) {
    model::db().nod_table.vp_re[static_cast<std::size_t>(n)] = 0.0f;
  }
  const std::vector<int> list{e};
  ac_update_reluctivities(list, 2, 0.5f, AcReluctRule::kRelaxed, true);
  const auto E = static_cast<std::size_t>(e);
  EXPECT_EQ(model::db().ele_table.mag_1[E], 0.0f);
  EXPECT_EQ(model::db().ele_table.mag_2[E], 1.2f);
}

TEST(AcReluctUpdate, KneeValuesOfAKeyWithoutCurve) {
  reset_state();
  model::test::curve_region(0);
  const AcKnee k = ac_knee_values(0);
  EXPECT_FLOAT_EQ(k.b2, 0.3f);
  EXPECT_FLOAT_EQ(k.nu, 2.5e-4f);
}

// Two iron curves: the iron curve of the field tests, and the same curve at 1.3 times the flux
// density, whose knee lies higher.
constexpr float kLateB[] = {0.0f, 0.65f, 1.3f, 1.82f, 2.08f, 2.34f, 2.6f, 2.86f};
constexpr int kEarly = 2, kLate = 4;

// The knee rule applies to each element the knee of its own curve, whatever curve the other
// regions of the model carry and in whatever order they stand: an element below its own knee
// takes its curve's knee reluctivity, above it the curve's value at its flux density. The
// region after the element's carries another curve (or none), whose knee would give another
// value.
TEST(AcReluctUpdate, KneeRuleTakesTheKneeOfTheElementsOwnCurve) {
  struct Case {
    const char* name;
    int own, other;
    float b;  // T, along x
  };
  const Case cases[] = {
      {"above its own knee, below the other curve's", kEarly, kLate, 0.65f},
      {"below its own knee, beside a region without curve", kEarly, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().nonlin_flag = 1;
    control().problem_type = kProblemMagnetodynamic;
    model::mc_spline_build(20, kEarly, 1, 8, kIronB, kIronH, 1, 0.0f);
    model::mc_spline_build(20, kLate, 1, 8, kLateB, kIronH, 1, 0.0f);
    model::test::curve_region(c.own);
    model::ModelDb& d = model::db();
    const int e = d.ele_table.hwm;
    model::test::curve_region(c.other);
    const auto E = static_cast<std::size_t>(e);
    d.ele_table.reluc_1[E] = 0.01f;
    d.ele_table.reluc_2[E] = 0.01f;
    for (int n = 1; n <= d.nod_table.hwm; ++n) {
      float x = 0, y = 0;
      model::node_xy(n, x, y);
      d.nod_table.vp_re[static_cast<std::size_t>(n)] = c.b * y;
      d.nod_table.vp_im[static_cast<std::size_t>(n)] = 0.0f;
    }
    const float b2 = c.b * c.b;
    auto rule_value = [b2](const AcKnee& k, int key) { return b2 < k.b2 ? k.nu : key_nu(key, b2); };
    const float want = rule_value(ac_knee_values(c.own), c.own);
    const float by_other = rule_value(ac_knee_values(c.other), c.own);
    ASSERT_GT(std::fabs(want - by_other), 0.05f * want);  // the fixture tells the two apart
    const std::vector<int> list{e};
    ac_update_reluctivities(list, 2, 0.5f, AcReluctRule::kKnee, true);
    EXPECT_NEAR(d.ele_table.reluc_2[E], want, 1e-3f * want);
  }
  // The knees lie on either side of the first field.
  EXPECT_LT(ac_knee_values(kEarly).b2, 0.65f * 0.65f);
  EXPECT_GT(ac_knee_values(kLate).b2, 0.65f * 0.65f);
}

// The knee rule reads a curve at the larger crest value of the field, a curve recalculated for
// alternating fields (negative kind) at |Bx|^2 + |By|^2: in a circular field of 1.7 T these are
// 1.7^2 and twice that. The curve value is what the rule keeps as the second reluctivity.
TEST(AcReluctUpdate, KneeRuleReadsACurveRecalculatedForAcAtTheSumOfTheSquares) {
  const float b0 = 1.7f;
  struct Case {
    int kind;
    float b2;
  };
  for (const Case& k : {Case{model::kCurveSoftIron, b0 * b0}, Case{model::kCurveSoftIronAc, 2.0f * b0 * b0}}) {
    constexpr int kKey = 3;
    // A = B0 (y + j (-x)): Bx = B0 real, By = j B0.
    const int e = iron_triangle(kKey, k.kind, b0, 0.0f, 0.0f, -b0);
    model::ModelDb& d = model::db();
    const auto E = static_cast<std::size_t>(e);
    const float nu = key_nu(kKey, k.b2);
    ASSERT_GT(k.b2, ac_knee_values(kKey).b2);
    const std::vector<int> list{e};
    ac_update_reluctivities(list, 2, 0.5f, AcReluctRule::kKnee, true);
    EXPECT_NEAR(d.ele_table.reluc_2[E], nu, 1e-4f * nu) << k.kind;
  }
  EXPECT_GT(key_nu(3, 2.0f * b0 * b0), 1.5f * key_nu(3, b0 * b0));  // the two readings differ
}

// The relaxed rule reads the curve at the field when the larger of Bx and By passes its crest.
// A field along one axis reads at its own crest whatever its phase: along x with no By at all
// (no crest of By to take) or with a small By of any phase as much as along y.
TEST(AcReluctUpdate, RelaxedRuleReadsAFieldAlongOneAxisAtItsCrest) {
  const float b0 = 1.5f;
  struct Case {
    const char* name;
    float re_y, im_y, re_x, im_x;  // A = (re_y y + re_x x) + j (im_y y + im_x x)
  };
  const Case cases[] = {
      {"Bx real", b0, 0.0f, 0.0f, 0.0f},
      {"Bx imaginary", 0.0f, b0, 0.0f, 0.0f},
      {"Bx at 30 degrees", b0 * 0.8660254f, b0 * 0.5f, 0.0f, 0.0f},
      {"By real", 0.0f, 0.0f, -b0, 0.0f},
      // A By of a hundredth in quadrature: read at the crest of Bx, not at the crest of By
      // (nearly 0 T).
      {"Bx real, a small By in quadrature", b0, 0.0f, 0.0f, -0.01f * b0},
  };
  constexpr int kKey = 3;
  float want = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int e = iron_triangle(kKey, 0, c.re_y, c.re_x, c.im_y, c.im_x);
    want = key_nu(kKey, b0 * b0);
    model::ModelDb& d = model::db();
    const auto E = static_cast<std::size_t>(e);
    // Full relaxation: the new reluctivity is the curve value.
    const std::vector<int> list{e};
    ac_update_reluctivities(list, 2, 1.0f, AcReluctRule::kRelaxed, false);
    EXPECT_NEAR(d.ele_table.reluc_1[E], want, 1e-3f * want);
  }
  EXPECT_GT(want, 2.0f * key_nu(kKey, 0.0f));  // reading at 0 T would show
}

// Both rules read the iron of a field solution from the curve its key names, not from the curve
// menus' working table: in saturated iron (1.6 T, beyond the knee of both curves) the two
// differ tenfold, and the working table holds nothing at all in a run that never opened the
// curve menus, where a reading from it gives air (1).
TEST(AcReluctUpdate, BothRulesReadTheCurveOfTheElementsKey) {
  const float b0 = 1.6f;
  constexpr int kKey = 2;
  for (const AcReluctRule rule : {AcReluctRule::kRelaxed, AcReluctRule::kKnee}) {
    const int e = iron_triangle(kKey, 0, b0, 0.0f, 0.0f, 0.0f);  // Bx = 1.6 T, real
    const float want = key_nu(kKey, b0 * b0);
    float working = 0.0f, dnu = 0.0f, spare = 0.0f;
    model::mc_nu(0, kKey, b0 * b0, working, dnu, spare);
    ASSERT_GT(want, 5.0f * working);
    ASSERT_GT(b0 * b0, ac_knee_values(kKey).b2);
    const std::vector<int> list{e};
    ac_update_reluctivities(list, 2, 1.0f, rule, false);
    EXPECT_NEAR(model::db().ele_table.reluc_1[static_cast<std::size_t>(e)], want, 1e-3f * want)
        << (rule == AcReluctRule::kKnee ? "knee" : "relaxed");
  }
}

}  // namespace
}  // namespace ac_reluct_update_test
}  // namespace quelm::calc
