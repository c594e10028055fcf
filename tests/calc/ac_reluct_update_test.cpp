// The reluctivity update of the nonlinear time-harmonic passes on single elements: a magnet
// keeps its reluctivity and turns its magnetisation into the real flux density (unless its
// second reluctivity marks it fixed); the knee values without a curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/ac/ac_reluct_update.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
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

TEST(AcReluctUpdate, KneeValuesWithoutSuperelementsOrWithoutACurveOnTheLast) {
  reset_state();
  AcKnee k = ac_knee_values();
  EXPECT_EQ(k.b2, 0.0f);
  EXPECT_EQ(k.nu, 0.0f);
  model::test::curve_region(0);
  k = ac_knee_values();
  EXPECT_FLOAT_EQ(k.b2, 0.3f);
  EXPECT_FLOAT_EQ(k.nu, 2.5e-4f);
}

}  // namespace
}  // namespace ac_reluct_update_test
}  // namespace quelm::calc
