// The material description of a region and its line in the text bar: the magnet kinds the
// reluctivities encode, the remanence and angle of a magnet, the curve-name cut of the bar.
#include "ui/material_info_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "../calc/losses/loss_fixture.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/materials/se_material_info.h"

namespace quelm::ui {
namespace material_info_bar_test {
namespace {

TEST(MaterialInfoBar, TheCurveNameIsCutForTheBar) {
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"/home/x/M800-50A.MCV", "/x/M800-50A"},
      {"M330-35A.MC", "M330-35A.MC"},
      {"/data/steel/M330-50A.MC", "...teel/M330-50A.MC"},
      {"abcdefghijklmnop", "...abcdefghijklmnop"},
      {"abcdefghijklmno", "abcdefghijklmno"},
  };
  for (const Case& c : cases) EXPECT_EQ(info_bar_curve_name(c.name), c.shown) << c.name;
}

TEST(MaterialInfo, TheMagnetKindFromTheReluctivities) {
  struct Case {
    float r1, r2;
    int kind;
  } cases[] = {{-0.9f, 1.01f, 4}, {-0.9f, 1.0f, 6}, {0.9f, 1.01f, 3}, {0.9f, 1.02f, 7},
               {0.9f, 1.021f, 8}, {0.9f, 1.022f, 9}, {0.9f, 0.9f, 5}, {0.0f, 1.02f, 7}};
  for (const Case& c : cases) EXPECT_EQ(model::magnet_kind_of(c.r1, c.r2), c.kind) << c.r1 << " " << c.r2;
}

class MaterialInfoRegion : public testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    control().ctrl_word_block.set_real(kWordMagnCond, -1.0f);  // no comparison
  }
  model::EleTable& elements() { return model::db().ele_table; }
};

TEST_F(MaterialInfoRegion, AParallelMagnetReportsItsRemanenceAndAngle) {
  calc::test::RegionSpec spec;
  spec.nu = 1.0f / 1.05f;
  spec.mx = 0.6f;
  spec.my = 0.8f;
  const calc::test::Region r = calc::test::add_region(spec, calc::test::uniform_field(0, 0));
  const int e = r.elements.front();
  elements().reluc_2[static_cast<std::size_t>(e)] = 0.9f;  // parall-iso
  model::SeMaterialInfo info;
  model::get_se_mater_info(e, info, 0, 40);
  EXPECT_EQ(info.category, model::kMatMagnet);
  EXPECT_EQ(info.codes[1], 5);
  EXPECT_NEAR(info.values[2], 1.0f, 1e-5f);
  EXPECT_NEAR(info.values[3], 53.13f, 0.01f);
  EXPECT_NEAR(info.values[4], 1.05f, 1e-5f);
  EXPECT_NEAR(info.values[13], 4.0f, 1e-4f) << "the 2 m square";
  const std::vector<std::string> cells = material_info_cells(info, 1, 0);
  ASSERT_GE(cells.size(), 13u);
  EXPECT_EQ(cells[1].substr(0, 2), "SE");
  EXPECT_EQ(cells[6].substr(0, 4), ";Mr ");
  EXPECT_EQ(cells[11].substr(0, 5), "PAR_I");
  EXPECT_EQ(cells[13].find_first_not_of(' '), 0u) << "the area after ;Ar";
  EXPECT_EQ(cells[14].substr(0, 8), "mm2; len");
}

TEST_F(MaterialInfoRegion, AZeroReluctivityIsReadAsAirAndStoredAsOne) {
  calc::test::RegionSpec spec;
  spec.nu = 0.0f;
  const calc::test::Region r = calc::test::add_region(spec, calc::test::uniform_field(0, 0));
  const int e = r.elements.front();
  model::SeMaterialInfo info;
  model::get_se_mater_info(e, info, 0, 40);
  EXPECT_EQ(elements().reluc_1[static_cast<std::size_t>(e)], 1.0f);
  EXPECT_EQ(info.values[4], 1.0f);
  EXPECT_EQ(info.mode, 1);
  EXPECT_EQ(info.category, model::kMatAir) << "no iron, current or conductivity: air";
  const std::vector<std::string> cells = material_info_cells(info, 2, 0);
  EXPECT_EQ(cells[3].substr(0, 6), "linear");
  EXPECT_EQ(cells[1].substr(0, 2), "SR");
  EXPECT_EQ(cells[7].find_first_not_of(' '), 0u);
  EXPECT_EQ(cells[8].substr(0, 10), "[mm2];len:");
}

// A coil side: a wire winding with current excitation (subregion type 1) gives its current
// density from the winding's current and the turns the coil side carries (the winding's, or its
// own in a winding of individual turns) over the area and the slot fill factor; any other
// winding its flux or voltage magnitude. A winding region is refused on request (status 11), its
// description still filled.
TEST_F(MaterialInfoRegion, TheCoilSidesOfTheWindings) {
  struct Case {
    int sr_type, refuse, category, status;
    float wdg_turns;
    int side_turns;
    float turns, density;
  } cases[] = {
      {1, 0, model::kMatWireSide, 0, 10.0f, 0, 10.0f, 20.0f * 10.0f / 1e-4f / 0.4f},
      {2, 0, model::kMatCoilSide, 0, 10.0f, 0, 10.0f, 5.0f},
      {1, 1, model::kMatWireSide, model::kMatWindingRefused, 10.0f, 0, 10.0f,
       20.0f * 10.0f / 1e-4f / 0.4f},
      {1, 0, model::kMatWireSide, 0, 0.0f, 7, 7.0f, 20.0f * 7.0f / 1e-4f / 0.4f},  // individual
      {1, 0, model::kMatWireSide, 0, 10.0f, 7, 10.0f, 20.0f * 10.0f / 1e-4f / 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sr_type * 10 + c.refuse + 100 * c.side_turns);
    reset_state();
    SetUp();
    state().model.cu_loss->cufilfact[1] = 0.4f;
    state().model.cu_loss->culength[1] = 1.3f;
    const auto wb = static_cast<std::size_t>(calc::test::square_winding(20.0f, 0.0f));
    model::ModelDb& db = model::db();
    db.wb_table.volt_re[wb] = 3.0f;
    db.wb_table.volt_im[wb] = 4.0f;
    db.wb_table.nturns[wb] = c.wdg_turns;
    const int e = db.ele_table.hwm;
    const auto se = static_cast<std::size_t>(db.ele_table.sekey[static_cast<std::size_t>(e)]);
    db.se_table.cond_typ[se] = 1;
    const auto sr = static_cast<std::size_t>(db.se_table.srkey[se]);
    db.sr_table.type[sr] = static_cast<std::int16_t>(c.sr_type);
    db.sr_table.nturns[sr] = static_cast<std::int16_t>(c.side_turns);
    model::SeMaterialInfo info;
    model::get_se_mater_info(e, info, c.refuse, 40);
    EXPECT_EQ(info.category, c.category);
    EXPECT_EQ(info.status, c.status);
    EXPECT_NEAR(info.values[5], c.density, 1e-3f * c.density);
    EXPECT_EQ(info.values[16], c.turns) << "the turns";
    EXPECT_EQ(info.values[14], 1.3f) << "the conductor length factor";
    EXPECT_EQ(info.values[6], 0.0f);
    EXPECT_EQ(info.values[17], 20.0f) << "the current";
    EXPECT_EQ(info.values[19], c.sr_type == 1 ? 3.0f : 5.0f);
    EXPECT_EQ(info.values[21], c.sr_type == 1 ? 40.0f : 0.0f) << "the fill factor in per cent";
  }
}

// The bar itself: a show switch below 0 draws nothing, 0 clears the bar (no text), above 0
// shows the cells and, for a magnet, its magnetisation arrow (a move and five strokes at the
// element's centre, drawn only with graphics on).
class MaterialInfoBarDrawing : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    control().ctrl_word_block.set_real(kWordMagnCond, -1.0f);
    grf::g_create_picture("P");
    grf::g_window(0.0f, 200.0f, 0.0f, 100.0f);
    calls.clear();
  }
  bool has_text(const std::string& t) const {
    for (const grf::test::LoggedText& x : grf::test::logged_texts(calls))
      if (x.text.find(t) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MaterialInfoBarDrawing, TheShowSwitchAndTheMagnetArrow) {
  calc::test::RegionSpec spec;
  spec.nu = 1.0f / 1.05f;
  spec.mx = 0.6f;
  spec.my = 0.8f;
  const calc::test::Region r = calc::test::add_region(spec, calc::test::uniform_field(0, 0));
  const int e = r.elements.front();
  model::db().ele_table.reluc_2[static_cast<std::size_t>(e)] = 0.9f;  // parall-iso
  int kind = 0, mode = 0;
  std::string name;
  model::SeMatCodes codes{};
  model::SeMatValues values{};
  mat_info_bar(kind, name, mode, 1, e, codes, values, -1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(kind, 0);
  mat_info_bar(kind, name, mode, 1, e, codes, values, 0);
  EXPECT_FALSE(calls.empty());
  EXPECT_FALSE(has_text("Typ:"));
  EXPECT_EQ(kind, 0) << "clearing reads nothing";
  std::size_t strokes[2] = {0, 0};
  for (int on = 0; on < 2; ++on) {
    grf::view().graphics_on = on;
    calls.clear();
    mat_info_bar(kind, name, mode, 1, e, codes, values, 1);
    EXPECT_TRUE(has_text("Typ:"));
    EXPECT_TRUE(has_text("PAR_I"));
    EXPECT_EQ(kind, model::kMatMagnet);
    strokes[on] = grf::test::logged_calls(calls, "draw").size();
  }
  EXPECT_EQ(strokes[1], strokes[0] + 5) << "the arrow's shaft and head";
}

}  // namespace
}  // namespace material_info_bar_test
}  // namespace quelm::ui
