// Making the region at a point a coil side of a winding (script commands and templates).
#include "model/db/db_record_change.h"
#include "model/windings/wdg_at_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "grf/view_state.h"
#include "ring_model.h"

namespace quelm::model {
namespace {

using test::add_rect_se;

// Three squares of 1e-4 m^2 side by side at x = 0, 0.02, 0.04.
class RegionsAtPoints : public testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
    // The squares are 10 mm wide with gaps of 10 mm, and se[i] is the one that starts at x = 0.02
    // i.
    for (float x0 : {0.0f, 0.02f, 0.04f}) se.push_back(add_rect_se(x0, 0.0f, x0 + 0.01f, 0.01f));
  }
  // Aims at the centre of the square that starts at x0. The key goes in and out through wb: 0 asks
  // for a new winding, whose key comes back. Status starts at -1, so a call that left it unset
  // could not pass for success.
  int define(float x0, int& wb, int dir = 1, float current = 5.0f) {
    int status = -1;
    std::string text;
    def_wdg_se_xy(x0 + 0.005f, 0.005f, wb, 3, "PHASE", 10.0f, current, 1.0f, dir, status, text);
    return status;
  }
  std::vector<int> se;
};

TEST_F(RegionsAtPoints, KeyZeroTwiceMakesTwoWindingsTheKeyAgainAddsToOne) {
  int a = 0, b = 0;
  ASSERT_EQ(define(0.0f, a), 0);
  ASSERT_EQ(define(0.02f, b), 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(get_numwb(), 2);
  // The call gets a copy of the key, so that a still holds the old value and the check can show
  // that adding a side leaves the key as it was.
  int c = a;
  ASSERT_EQ(define(0.04f, c, -1), 0);
  EXPECT_EQ(c, a);
  std::vector<std::int32_t> srs;
  EXPECT_EQ(get_wb_sr(a, srs), 2);
  // The winding's first subregion is the one added last.
  EXPECT_EQ(read_wb_fields(a).first_srkey, read_se_fields(se[2]).srkey);
  EXPECT_EQ(read_wb_fields(a).name, "PHAS");
  EXPECT_EQ(grf::view().wdg_mark_once, 1);
}

TEST_F(RegionsAtPoints, ANewCoilSideGetsItsSubregionAndCurrentDensity) {
  int wb = 0;
  ASSERT_EQ(define(0.0f, wb, -1), 0);
  const int sr = read_se_fields(se[0]).srkey;
  ASSERT_NE(sr, 0);
  const SrFields s = read_sr_fields(sr);
  EXPECT_EQ(s.name, "    ");
  EXPECT_EQ(s.type, 1);
  EXPECT_EQ(s.curdir, -1);
  EXPECT_EQ(s.nturns, 10);
  EXPECT_EQ(s.wbkey, wb);
  EXPECT_FLOAT_EQ(s.area, 1e-4f);
  const SeFields f = read_se_fields(se[0]);
  EXPECT_EQ(f.cond_typ, 1);
  EXPECT_EQ(f.vel_sys, -1);
  EXPECT_EQ(f.col, 3);
  // The direction gives the density its sign: -1 * 10 turns * 5 A / 1e-4 m^2 = -5e5 A/m^2, and
  // -1e5 A/m^2 for the imaginary 1 A.
  EXPECT_FLOAT_EQ(f.curd_re, -10.0f * 5.0f / 1e-4f);
  EXPECT_FLOAT_EQ(f.curd_im, -10.0f * 1.0f / 1e-4f);
}

TEST_F(RegionsAtPoints, SuperelementsOfOneSubregionShareTheDensityOfTheirTotalArea) {
  int sr = 0;
  nxt_srkey(sr);
  SrFields s;
  s.name = "Coil";
  writ_sr(sr, s);
  // The link is made from both sides, by add_se_to_sr and by the superelement's own srkey. The
  // record is read after add_se_to_sr, so that rewr_se does not write back fields from before that
  // call.
  for (int k : {se[0], se[1]}) {
    add_se_to_sr(sr, k);
    SeFields f = read_se_fields(k);
    f.srkey = sr;
    rewr_se(k, f);
  }
  int wb = 0;
  // The point lies in the second square, yet the first gets the density too, because the whole
  // subregion becomes the coil side: 10 * 5 A / 2e-4 m^2 = 2.5e5 A/m^2.
  ASSERT_EQ(define(0.02f, wb), 0);
  EXPECT_FLOAT_EQ(read_se_fields(se[0]).curd_re, 50.0f / 2e-4f);
  EXPECT_FLOAT_EQ(read_se_fields(se[1]).curd_re, 50.0f / 2e-4f);
  EXPECT_EQ(read_sr_fields(sr).name, "Coil");
  int zero = 0;
  ASSERT_EQ(define(0.04f, zero, 1, 0.0f), 0);
  EXPECT_EQ(read_se_fields(se[2]).curd_re, 0.0f);
}

TEST_F(RegionsAtPoints, MeshWithoutSuperelementIsADataErrorAndChangesNothing) {
  db().ele_table.sekey[1] = 0;  // the element of the first square loses its superelement
  int wb = 0, status = -1;
  std::string text;
  def_wdg_se_xy(0.005f, 0.005f, wb, 3, "A", 1.0f, 1.0f, 0.0f, 1, status, text);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(text, kMeshDataError);
  EXPECT_EQ(wb, 0);
  EXPECT_EQ(get_numwb(), 0);
  EXPECT_EQ(get_numsr(), 0);
}

TEST_F(RegionsAtPoints, TemplateVariantShowsItsRefusalsInABox) {
  int wb = 0;
  def_wdg_at_xy(0.005f, 0.005f, wb, 2, 4.0f, 3.0f, 1);
  ASSERT_NE(wb, 0);
  const int sr = read_se_fields(se[0]).srkey;
  EXPECT_EQ(read_wb_fields(wb).name, "    ");
  EXPECT_EQ(read_wb_fields(wb).first_srkey, 0);  // left as it was
  EXPECT_FLOAT_EQ(read_se_fields(se[0]).curd_re, 12.0f / 1e-4f);
  EXPECT_EQ(read_sr_fields(sr).nturns, 4);

  // The region now belongs to the winding made above, so this call is refused and sets the key to
  // 0. The start value 7 makes that visible; the point outside the mesh further down leaves its
  // key at 7 instead.
  int again = 7;
  testing::internal::CaptureStderr();
  def_wdg_at_xy(0.005f, 0.005f, again, 2, 4.0f, 3.0f, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string(kRegionInWinding)),
            std::string::npos);
  EXPECT_EQ(again, 0);

  int outside = 7;
  testing::internal::CaptureStderr();
  def_wdg_at_xy(0.5f, 0.5f, outside, 2, 4.0f, 3.0f, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No mesh at pointer location"),
            std::string::npos);
  EXPECT_EQ(outside, 7);
  EXPECT_EQ(get_numwb(), 1);
}

}  // namespace
}  // namespace quelm::model
