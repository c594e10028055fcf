#include "model/materials/loss_scans.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/windings/machine_data.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace {

int make_subregion(int se, int wb, int curdir = 1) {
  int sr = 0;
  nxt_srkey(sr);
  SrFields f;
  f.type = 1;
  f.wbkey = wb;
  f.curdir = curdir;
  writ_sr(sr, f);
  add_se_to_sr(sr, se);
  SeFields s;
  read_se(2, se, s);
  s.srkey = sr;
  rewr_se(se, s);
  if (wb != 0) add_sr_to_wb(wb, sr);
  return sr;
}

int make_winding(float turns, float cur_re, float cur_im) {
  int wb = 0;
  nxt_wbkey(wb);
  WbFields f;
  f.nturns = turns;
  f.cur_re = cur_re;
  f.cur_im = cur_im;
  writ_wb(wb, f);
  return wb;
}

class LossScans : public testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
  // 40 mm x 30 mm, split at x = 20 mm; 12 triangles on each side.
  test::GridMesh g = test::make_grid(5, 4, 0.04f, 0.03f, 2);
  // The region up to x = 20.5 mm: the left half inside, the last column wholly outside.
  std::vector<float> px{-0.001f, 0.0205f, 0.0205f, -0.001f, -0.001f};
  std::vector<float> py{-0.001f, -0.001f, 0.031f, 0.031f, -0.001f};
};

TEST_F(LossScans, ModelWithoutWindingsListsItsElements) {
  LossScan s;
  se_total_scan(s);
  EXPECT_EQ(s.elements.size(), 24u);
  EXPECT_TRUE(s.windings.empty());
  EXPECT_EQ(s.real_flag, 0);
  EXPECT_EQ(s.winding_factor, 1.0f);
}

TEST_F(LossScans, RegionTakesElementsWhollyInsideOrWhollyOutside) {
  LossScan s;
  se_region_scan(px, py, 0, s);
  EXPECT_EQ(s.elements.size(), 12u);
  for (auto e : s.elements) {
    EXPECT_EQ(db().ele_table.sekey[static_cast<std::size_t>(e)], g.se[0]);
  }
  se_region_scan(px, py, 1, s);
  // Only the last column of cells (x from 30 to 40 mm); the column across x = 20.5 mm is in
  // neither selection.
  EXPECT_EQ(s.elements.size(), 6u);
}

TEST_F(LossScans, TwoSubregionsOfOneWindingGiveOneEntry) {
  const int wb = make_winding(10.0f, 2.0f, 1.0f);
  make_subregion(g.se[0], wb);
  make_subregion(g.se[1], wb, -1);
  SeFields f;
  read_se(2, g.se[1], f);
  f.curd_re = 5.0f;
  f.mcv_typ = -3;
  rewr_se(g.se[1], f);
  LossScan s;
  se_total_scan(s);
  ASSERT_EQ(s.windings.size(), 1u);
  EXPECT_EQ(s.windings[0].key, wb);
  EXPECT_EQ(s.windings[0].value_1, 2.0f);
  EXPECT_EQ(s.windings[0].value_2, 1.0f);
  // The last subregion (right, direction -1, 600 mm^2) gives the current density.
  EXPECT_NEAR(s.windings[0].scan_1, -10.0f * 2.0f / 600e-6f * 1e-6f, 1e-4f);
  EXPECT_NEAR(s.windings[0].scan_2, -10.0f * 1.0f / 600e-6f * 1e-6f, 1e-4f);
  EXPECT_EQ(s.real_flag, 1);
  EXPECT_EQ(s.se_word, 3);
  // The last subregion did not supply the first winding.
  EXPECT_EQ(s.winding_factor, 1.0f);
}

TEST_F(LossScans, WindingFactorComesFromTheFirstWindingWhenItsSubregionIsLast) {
  const int wb = make_winding(12.0f, 1.0f, 0.0f);
  make_subregion(g.se[0], wb);
  LossScan s;
  se_region_scan(px, py, 0, s);
  ASSERT_EQ(s.windings.size(), 1u);
  EXPECT_EQ(s.winding_factor, 12.0f);
}

// The curve word the loss evaluation edits is the one of the elements it takes, never that of
// an element outside the selection.
TEST_F(LossScans, CurveWordIsThatOfTheLastElementTaken) {
  for (int k = 0; k < 2; ++k) {
    SeFields f;
    read_se(2, g.se[static_cast<std::size_t>(k)], f);
    f.mcv_typ = k == 0 ? -5 : 3;
    rewr_se(g.se[static_cast<std::size_t>(k)], f);
  }
  const std::vector<float> away_x{0.1f, 0.2f, 0.2f, 0.1f, 0.1f};
  const std::vector<float> away_y{0.1f, 0.1f, 0.2f, 0.2f, 0.1f};
  struct Case {
    const char* what;
    const std::vector<float>&x, &y;
    int outside;
    int se_word;
  } cases[] = {
      {"the left half inside", px, py, 0, 5},
      {"the last column outside", px, py, 1, 3},
      {"a polygon beside the model", away_x, away_y, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LossScan s;
    se_region_scan(c.x, c.y, c.outside, s);
    EXPECT_EQ(s.se_word, c.se_word);
  }
}

TEST(WindingCurrentDensity, SubregionTurnsReplaceTheWindingTurns) {
  control().coord_system = kCoordCartesian;
  test::GridMesh g = test::make_grid(3, 2, 0.02f, 0.01f, 1);
  // Subregions of 4 and 6 turns of their own: in a winding of 10 turns they carry 10, in a
  // winding of individual turns (0) their own. The last subregion gives the density.
  struct Case {
    float wdg_turns, carried;
  } cases[] = {{10.0f, 10.0f}, {0.0f, 6.0f}};
  float j_re = 0, j_im = 0;
  for (const Case& c : cases) {
    const int wb = make_winding(c.wdg_turns, 3.0f, 0.0f);
    int sr1 = make_subregion(g.se[0], wb);
    int sr2 = make_subregion(g.se[1], wb);
    SrFields f;
    read_sr(2, sr1, f);
    f.nturns = 4;
    rewr_sr(sr1, f);
    read_sr(2, sr2, f);
    f.nturns = 6;
    rewr_sr(sr2, f);
    winding_element_scan(wb, j_re, j_im);
    // The carried turns x 3 A over 100 mm^2.
    EXPECT_NEAR(j_re, c.carried * 3.0f / 100e-6f, 1.0f) << c.wdg_turns;
  }
  EXPECT_EQ(j_im, 0.0f);
  winding_element_scan(0, j_re, j_im);
  EXPECT_EQ(j_re, 0.0f);
}

}  // namespace
}  // namespace quelm::model
