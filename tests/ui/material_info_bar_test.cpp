// The material description of a region and its line in the text bar: the magnet kinds the
// reluctivities encode, the remanence and angle of a magnet, the curve-name cut of the bar.
#include "ui/material_info_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "../calc/losses/loss_fixture.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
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
  EXPECT_EQ(info.category, model::kMatCurrent) << "air falls to the ampere-turns test";
  const std::vector<std::string> cells = material_info_cells(info, 2, 0);
  EXPECT_EQ(cells[3].substr(0, 6), "linear");
  EXPECT_EQ(cells[1].substr(0, 2), "SR");
  EXPECT_EQ(cells[7].find_first_not_of(' '), 0u);
  EXPECT_EQ(cells[8].substr(0, 10), "[mm2];len:");
}

}  // namespace
}  // namespace material_info_bar_test
}  // namespace quelm::ui
