// The list of curves in use for the result reports: one entry per curve name among the
// superelements, with the loss of its file and the flux-density range of its splines.
#include "model/materials/max_induct.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "model/db/db_curves.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_spline.h"
#include "model/materials/punch_zones.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace curves_in_use_test {
namespace {

using quelm::test::ScratchDir;

// A further curve record under an existing file name.
int record_named(const std::string& path) {
  int key = 0, error = 0;
  nxt_mckey(key, error);
  nxt_mcptr(key);
  writ_mc(key, path, "again", "");
  add_mc_to_cf(key);
  return key;
}

// The values of the file's first curve as the curve store reads them.
struct FileValues {
  float loss = 0.0f, b_first = 0.0f, b_last = 0.0f;
};
FileValues file_values(const std::string& path) {
  EXPECT_EQ(test::load_curve_file(path, kMcFormBinary), 0);
  const McCurveData& d = mc_curve_data();
  FileValues v;
  v.loss = d.mc_ch + d.mc_cw;
  v.b_last = d.mc_b[0][static_cast<std::size_t>(d.mc_npts[0] - 1)];
  for (int i = 0; i < d.mc_npts[0]; ++i) {
    if (d.mc_b[0][static_cast<std::size_t>(i)] > 0.0f) {
      v.b_first = d.mc_b[0][static_cast<std::size_t>(i)];
      break;
    }
  }
  return v;
}

TEST(CurvesInUse, WithoutCurveRecordsTheListIsEmpty) {
  test::curve_region(0);
  EXPECT_TRUE(get_max_induct().empty());
}

TEST(CurvesInUse, EachCurveNameOnceInTheOrderOfTheRegions) {
  ScratchDir dir;
  const std::string steel = dir.file("M330.MC"), magnet = dir.file("PMFAM.MC");
  quelm::test::write_file(steel, test::curve_fixture("M330.MC"));
  quelm::test::write_file(magnet, test::curve_fixture("PMFAM.MC"));
  const FileValues steel_file = file_values(steel);
  const int k_steel = test::attach_curve(steel, kExpectSoftIron);
  const int k_magnet = test::attach_curve(magnet, kExpectMagnetFamily);
  const int k_again = record_named(steel);  // another key, the same curve name
  test::curve_region(0);
  test::curve_region(k_magnet);
  test::curve_region(-k_steel);  // a constant permeability names no curve
  test::curve_region(k_again);
  test::curve_region(k_steel);
  test::curve_region(k_magnet);

  const std::vector<CurveInUse> list = get_max_induct();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].key, k_magnet);
  EXPECT_EQ(list[0].name, magnet.substr(0, 80));
  EXPECT_EQ(list[1].key, k_again) << "the first region of the name decides";
  EXPECT_EQ(list[1].name, steel.substr(0, 80));
  EXPECT_FLOAT_EQ(list[1].loss, steel_file.loss);
  EXPECT_GT(steel_file.loss, 0.0f);
  // The splines span the curve from its first positive point up to its last one at least.
  EXPECT_LE(list[1].low, steel_file.b_first);
  EXPECT_GE(list[1].high, steel_file.b_last);
  EXPECT_LT(list[0].low, list[0].high);
}

TEST(CurvesInUse, SoftIronFamilyComputesThePunchingZones) {
  ScratchDir dir;
  const std::string single = dir.file("M330.MC"), family = dir.file("M330FAM.MC");
  quelm::test::write_file(single, test::curve_fixture("M330.MC"));
  // The steel curve twice in one file of the family layout.
  ASSERT_EQ(test::load_curve_file(single, kMcFormBinary), 0);
  McCurveData& d = mc_curve_data();
  d.mc_layout = 1;
  d.mc_ncurv = 2;
  d.mc_npts[1] = d.mc_npts[0];
  d.mc_ntab[1] = d.mc_ntab[0];
  d.mc_b[1] = d.mc_b[0];
  d.mc_h[1] = d.mc_h[0];
  d.mc_xtab[1] = d.mc_xtab[0];
  d.mc_nur[1] = d.mc_nur[0];
  d.mc_nua[1] = d.mc_nua[0];
  d.mc_nub[1] = d.mc_nub[0];
  d.mc_dtab[1] = d.mc_dtab[0];
  d.mc_par[1] = 1.0f;
  ASSERT_EQ(test::save_curve_file(family, kMcFormBinary), 0);

  for (const std::string* path : {&single, &family}) {
    SCOPED_TRACE(*path);
    quelm::reset_state();
    free_punch_zones();
    const int key = test::attach_curve(*path, kExpectSoftIron);
    test::curve_region(key);
    ASSERT_EQ(get_max_induct().size(), 1u);
    EXPECT_EQ(punch_zone_class(1) != 0, path == &family);
  }
}

}  // namespace
}  // namespace curves_in_use_test
}  // namespace quelm::model
