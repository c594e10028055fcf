// Reluctivity start values of nonlinear regions and the lookups of magnet curves.
#include "model/materials/mc_reluct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_curves.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_key_curves.h"
#include "model/mesh/mesh_delete.h"
#include "model/mc_test_helpers.h"
#include "model/materials/pm_curve.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

// Magnet tables of curve key 1: two members (remanence 1.1 and 1.2 T), five entries each with
// a step of 0.1 T; C(i) = 0.9 + 0.01 i, A(i) = 0.1 i.
void magnet_key(float last_intercept = 0.6f) {
  McKeyCurves& c = mc_key_curves();
  c.keys[(1) - 1].ncurv = 2;
  for (std::size_t m = 0; m < 2; ++m) {
    c.keys[(1) - 1].curves[m].npts = 10;
    c.keys[(1) - 1].curves[m].ntab = 5;
    c.keys[(1) - 1].curves[m].dtab = 0.1f;
    c.keys[(1) - 1].curves[m].par = 1.1f + 0.1f * static_cast<float>(m);
    for (int i = 1; i <= 5; ++i) {
      c.keys[(1) - 1].curves[m].nua[static_cast<std::size_t>(i - 1)] =
          0.9f + 0.01f * static_cast<float>(i);
      c.keys[(1) - 1].curves[m].nub[static_cast<std::size_t>(i - 1)] = 0.1f * static_cast<float>(i);
    }
    c.keys[(1) - 1].curves[m].nua[3] = last_intercept;  // C(n - 1)
  }
}

struct Lookup {
  float nu = 0.0f, dnu = -1.0f, b = 0.0f;
  int member = 0, status = -1;
};

Lookup pm_nu(int key, int member, float b) {
  Lookup r;
  r.member = member;
  r.b = b;
  pm_curve_nu(key, r.member, r.b, r.nu, r.dnu, r.status);
  return r;
}

TEST(MagnetCurve, ReluctivityOnEveryPartOfTheTable) {
  magnet_key();
  // Inside the table: B 0.9 T of member 1 (Br 1.1): h = -0.2, i = -2 + 5 = 3.
  Lookup r = pm_nu(1, 1, 0.9f);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.nu, -0.2f * 0.3f + 0.93f, 1e-6);
  EXPECT_FLOAT_EQ(r.b, 1.1f);  // the member's remanence comes back
  EXPECT_EQ(r.dnu, 0.0f);
  // Below the table: h = -0.55 rounds to i = -6 + 5 = -1: nu = A(5)/h + C(5).
  r = pm_nu(1, 1, 0.55f);
  EXPECT_NEAR(r.nu, 0.5f / -0.55f + 0.95f, 1e-6);
  // Far above: the intercept of the last interval.
  r = pm_nu(1, 1, 3.0f);
  EXPECT_FLOAT_EQ(r.nu, 0.6f);
}

TEST(MagnetCurve, ValueAboveTheTableIsLimited) {
  for (auto [intercept, expected] : {std::pair{1.3f, 0.98f}, {0.05f, 0.98f}, {0.6f, 0.6f}}) {
    reset_state();
    magnet_key(intercept);
    EXPECT_FLOAT_EQ(pm_nu(1, 1, 3.0f).nu, expected) << intercept;
  }
}

TEST(MagnetCurve, FluxDensitiesFarOutsideTheTableTakeTheirSideOfIt) {
  // A table index beyond every integer still lies above (or below) the table: far above, the
  // intercept of the last interval; far below, the hyperbola of the last entry, which tends to
  // C(5) = 0.95.
  magnet_key();
  for (auto [b, expected] : {std::pair{3.0f, 0.6f}, {1e19f, 0.6f}, {1e25f, 0.6f}, {3e38f, 0.6f},
                             {-1e19f, 0.95f}, {-1e25f, 0.95f}, {-3e38f, 0.95f}}) {
    const Lookup r = pm_nu(1, 1, b);
    EXPECT_EQ(r.status, 0) << b;
    EXPECT_FLOAT_EQ(r.nu, expected) << b;
    EXPECT_FLOAT_EQ(r.b, 1.1f) << b;
  }
  magnet_key(1.2f);
  int member = 1, error = -1;
  float h = 0.0f, nu = 0.0f, dnu = -1.0f;
  pm_curve_h(1, member, 1e25f, h, nu, dnu, error);
  EXPECT_FLOAT_EQ(nu, 0.98f);
}

TEST(MagnetCurve, MemberAboveTheFamilyIsTheLastOne) {
  magnet_key();
  const Lookup r = pm_nu(1, 7, 1.0f);
  EXPECT_EQ(r.member, 2);
  EXPECT_FLOAT_EQ(r.b, 1.2f);
}

TEST(MagnetCurve, ReluctivityOutsideZeroToOneBecomesOne) {
  magnet_key();
  // h = -0.35 rounds to i = -4 + 5 = 1: nu = -0.35 * 0.1 + 0.91 = 0.875; at 0.2 T below the
  // table, A(5)/h + C(5) = 0.5/-0.9 + 0.95 = 0.39; push it above 1 with a large slope.
  mc_key_curves().keys[(1) - 1].curves[0].nub[0] = -1.0f;
  EXPECT_FLOAT_EQ(pm_nu(1, 1, 0.75f).nu, 1.0f);
}

TEST(MagnetCurve, MissingCurveGivesOneWithItsMessage) {
  testing::internal::CaptureStderr();
  const Lookup r = pm_nu(3, 1, 0.7f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Magnetic curve B(H) does not exist\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.nu, 1.0f);
  EXPECT_EQ(r.dnu, 0.0f);
  EXPECT_FLOAT_EQ(r.b, 0.7f);
}

TEST(MagnetCurve, FieldStrengthFromTheTable) {
  magnet_key(1.2f);
  int member = 1, error = -1;
  float h = 0.0f, nu = 0.0f, dnu = -1.0f;
  pm_curve_h(1, member, 3.0f, h, nu, dnu, error);
  EXPECT_EQ(error, 0);
  EXPECT_FLOAT_EQ(nu, 0.98f);
  EXPECT_NEAR(h, 779859.188f * (3.0f - 1.1f), 1.0f);
  pm_curve_h(1, member, 0.9f, h, nu, dnu, error);
  EXPECT_NEAR(h, (-0.2f * 0.3f + 0.93f) * 795774.688f * -0.2f, 0.5f);
  member = 5;
  pm_curve_h(1, member, 0.9f, h, nu, dnu, error);
  EXPECT_EQ(member, 2);
  testing::internal::CaptureStderr();
  h = 123.0f;
  pm_curve_h(9, member, 0.9f, h, nu, dnu, error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Magnetic curve B(H) does not exist\n");
  EXPECT_EQ(error, 1);
  EXPECT_EQ(nu, 1.0f);
  EXPECT_EQ(h, 123.0f);
}

TEST(MagnetCurve, StoreLookupOfTheFamilyAndAMissingCurve) {
  ASSERT_EQ(test::load_curve_file(quelm::test::fixture("curves/PMFAM.MC"), kMcFormBinary), 0);
  int curve = 3, status = -1;
  float nu = 0.0f, dnu = -1.0f;
  reluc_one_pm(curve, 1.0f, nu, dnu, status);
  EXPECT_EQ(status, 0);
  EXPECT_GT(nu, 0.1f);
  EXPECT_LE(nu, 1.0f);
  // A curve number above the family is looked up on the last curve (and reported, as that
  // number has no table of its own).
  const float last = nu;
  curve = 9;
  testing::internal::CaptureStdout();
  reluc_one_pm(curve, 1.0f, nu, dnu, status);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(curve, 3);
  EXPECT_EQ(nu, last);
  mc_curve_data().mc_ntab[1] = 0;
  curve = 2;
  testing::internal::CaptureStdout();
  reluc_one_pm(curve, 1.0f, nu, dnu, status);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Magnetic curve does not exist in \"RELUC_ONE_PM\" !\n");
  EXPECT_EQ(status, 1);
}

// ---- Start values ---------------------------------------------------------------------------

struct Model {
  int iron = 0, magnet = 0, air = 0;
};

Model three_regions() {
  Model m;
  auto region = [](int key, float mx, float my) {
    const int se = test::add_se();
    const int a = test::add_node(0.0f, 0.0f), b = test::add_node(1.0f, 0.0f),
              c = test::add_node(0.0f, 1.0f);
    test::add_element(1, se, {a, b, c}, 0.7f, mx, my);
    int s = se;
    SeFields f;
    read_se(2, s, f);
    f.mcv_typ = key;
    rewr_se(se, f);
    return se;
  };
  m.iron = region(1, 0.005f, 0.005f);  // below the magnet mark
  m.magnet = region(1, 0.005f, 0.02f);
  m.air = region(0, 0.0f, 0.0f);
  return m;
}

std::pair<float, float> reluct_of(int se) {
  int s = se;
  std::vector<std::int32_t> e;
  get_se_ele(2, s, e);
  const auto k = static_cast<std::size_t>(e.at(0));
  return {db().ele_table.reluc_1[k], db().ele_table.reluc_2[k]};
}

TEST(StartReluctivity, NonlinearRegionsGetTheirStartValues) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("M330.MC");
  quelm::test::write_file(path, test::curve_fixture("M330.MC"));
  int key = 0, error = 0;
  nxt_mckey(key, error);
  writ_mc(key, path, "M330", "");
  add_mc_to_cf(key);
  const Model m = three_regions();
  float result = -1.0f;
  upd_ele_reluct(0, result);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(reluct_of(m.iron), std::make_pair(0.0005f, 0.0005f));
  EXPECT_EQ(reluct_of(m.magnet), std::make_pair(1.05f, 0.7f));
  EXPECT_EQ(reluct_of(m.air), std::make_pair(0.7f, 0.7f));
}

TEST(StartReluctivity, NothingChangesWithoutAttachedCurves) {
  const Model m = three_regions();
  float result = -1.0f;
  upd_ele_reluct(1, result);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(reluct_of(m.iron), std::make_pair(0.7f, 0.7f));
}

TEST(StartReluctivity, FastVariantPutsTheGivenIronValueInTheFirstColumn) {
  const Model m = three_regions();
  set_mc_loaded_flag(0);
  upd_ele_reluct_fast(0, 0.05f);
  EXPECT_EQ(reluct_of(m.iron), std::make_pair(0.05f, 0.7f));
  EXPECT_EQ(reluct_of(m.magnet), std::make_pair(1.05f, 0.7f));
  EXPECT_EQ(reluct_of(m.air), std::make_pair(0.7f, 0.7f));
  EXPECT_EQ(mc_loaded_flag(), 1);
}

// The elements of an infinite layer carry the negative key of their superelement; setting the
// start values or detaching the curves must not lose that mark.
TEST(StartReluctivity, InfiniteLayerMarkSurvivesStartValuesAndDetaching) {
  const Model m = three_regions();
  int s = m.iron;
  std::vector<std::int32_t> e;
  get_se_ele(2, s, e);
  const auto k = static_cast<std::size_t>(e.at(0));
  db().ele_table.sekey[k] = static_cast<std::int16_t>(-m.iron);
  int layer = 0;
  upd_ele_reluct_fast(0, 0.05f);
  EXPECT_EQ(db().ele_table.sekey[k], -m.iron);
  detach_all_mc();
  EXPECT_EQ(db().ele_table.sekey[k], -m.iron);
  ASSERT_TRUE(find_inf_layer_se(layer));
  EXPECT_EQ(layer, m.iron);
}

TEST(StartReluctivity, SaturationOfRegionsReportsRegionsWithoutCurves) {
  const Model m = three_regions();
  const std::vector<std::int32_t> regions{m.air, m.iron};
  float bsat = 0.0f, mursat = 0.0f;
  int status = 0;
  testing::internal::CaptureStderr();
  get_se_bsat(regions, bsat, mursat, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Region can not be magnetized: No magnetic curve !!\n"
            " No magnetic curve !! Attach magnetic curves first!!\n");
  EXPECT_EQ(status, 13005);
}

}  // namespace
}  // namespace quelm::model
