// One material written into a list of superelements, and the current density of a coil side
// from its winding.
#include "model/db/db_record_change.h"
#include "model/materials/se_material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "material_test_model.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/sr_current_density.h"

namespace quelm::model {
namespace {

using test::build_material_model;
using test::element_columns;
using test::se_tuple;

// Colour 4 doubles as the mark of a written record: the tests below look for it to tell which
// superelements took the material. The linear kind carries curve key 0, the other kinds key 1.
SeMaterial iron(float mu_r, int kind = kMatCurve) {
  SeMaterial m;
  m.curve_key = kind == kMatLinear ? 0 : 1;
  m.mu_r = mu_r;
  m.colour = 4;
  m.kind = kind;
  m.rlength = 0.9f;
  return m;
}

TEST(SeMaterial, WritesRecordAndReluctivityOfEveryElement) {
  const test::MaterialModel mm = build_material_model();
  std::vector<std::int32_t> elements;
  int key = mm.single;
  get_se_ele(2, key, elements);
  // Without this seed the check for m_1 = 0 on the single superelement could pass on elements that
  // had no magnetisation to clear.
  db().ele_table.mag_1[static_cast<std::size_t>(elements[0])] = 0.7f;  // a former magnet
  const std::vector<std::int32_t> keys{mm.single, mm.sub_a};
  EXPECT_EQ(def_se_mater(iron(1.0f, kMatLinear), keys), 0);
  const SeFields f = read_se_fields(mm.single);
  EXPECT_EQ(f.col, 4);
  EXPECT_EQ(f.mcv_typ, 0);
  EXPECT_FLOAT_EQ(f.rlength, 0.9f);
  for (int se : {mm.single, mm.sub_a}) {
    for (const test::EleColumns& c : element_columns(se)) {
      EXPECT_EQ(c.nu_1, 1.0f);
      EXPECT_EQ(c.nu_2, 1.0f);
      EXPECT_EQ(c.m_1, 0.0f);  // unmagnetised air
      EXPECT_EQ(c.m_2, 0.0f);
    }
  }
  EXPECT_EQ(read_se_fields(mm.sub_a).srkey, mm.sr);  // the subregion stays
}

// The reluctivity is the reciprocal of mu_r, so 0.5 gives 2.0. The first component 0.3 stays for
// both kinds. The second stays 0.5 for the curve kind, while the oriented kind replaces it with
// the material's extra value, 0.25.
TEST(SeMaterial, PermeabilityBelowOneKeepsTheMagnetisation) {
  struct Case {
    int kind;
    float m2;
  };
  for (const Case c : {Case{kMatCurve, 0.5f}, Case{kMatOriented, 0.25f}}) {
    // Each kind starts from a fresh model, so nothing written for the first case can satisfy the
    // second.
    reset_state();
    const test::MaterialModel mm = build_material_model();
    std::vector<std::int32_t> elements;
    int key = mm.single;
    get_se_ele(2, key, elements);
    db().ele_table.mag_1[static_cast<std::size_t>(elements[0])] = 0.3f;
    db().ele_table.mag_2[static_cast<std::size_t>(elements[0])] = 0.5f;
    SeMaterial m = iron(0.5f, c.kind);
    m.extra = 0.25f;
    EXPECT_EQ(def_se_mater(m, std::vector<std::int32_t>{mm.single}), 0);
    const test::EleColumns e = element_columns(mm.single)[0];
    EXPECT_FLOAT_EQ(e.nu_1, 2.0f);
    EXPECT_EQ(e.m_1, 0.3f);
    EXPECT_EQ(e.m_2, c.m2);
  }
}

TEST(SeMaterial, WindingRegionRefusesACurrentAndNothingChanges) {
  const test::MaterialModel mm = build_material_model();
  SeMaterial m = iron(1000.0f);
  m.curd_re = 1e6f;
  const auto single_before = se_tuple(mm.single);
  const auto coil_before = se_tuple(mm.coil_1);
  // The winding region stands in the middle, so the checks cover a superelement listed before it
  // and one listed after it. A refusal has to come before the first write, or the single
  // superelement would already be changed.
  const std::vector<std::int32_t> keys{mm.single, mm.coil_1, mm.sub_a};
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_se_mater(m, keys), kStatusWindingRegion);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Windings here! - Changes only in \"Windings\""), std::string::npos) << err;
  EXPECT_EQ(se_tuple(mm.single), single_before);  // before the winding region in the list
  EXPECT_EQ(se_tuple(mm.coil_1), coil_before);
  EXPECT_NE(read_se_fields(mm.sub_a).col, 4);
  // Without a current the winding region takes the material.
  m.curd_re = 0.0f;
  EXPECT_EQ(def_se_mater(m, std::vector<std::int32_t>{mm.coil_1}), 0);
  EXPECT_EQ(read_se_fields(mm.coil_1).mcv_typ, 1);
}

TEST(SeMaterial, EmptyListAndListEndDoNothingFurther) {
  const test::MaterialModel mm = build_material_model();
  EXPECT_EQ(def_se_mater(iron(100.0f), {}), 0);
  const auto sub_b = se_tuple(mm.sub_b);
  // A key of 0 ends the list: sub_a before it is written, sub_b behind it is not, and the status
  // is still 0.
  EXPECT_EQ(def_se_mater(iron(100.0f), std::vector<std::int32_t>{mm.sub_a, 0, mm.sub_b}), 0);
  EXPECT_EQ(read_se_fields(mm.sub_a).col, 4);
  EXPECT_EQ(se_tuple(mm.sub_b), sub_b);
}

TEST(SeMaterial, NonPositivePermeabilityIsRefused) {
  const test::MaterialModel mm = build_material_model();
  const auto before = se_tuple(mm.single);
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_se_mater(iron(0.0f), std::vector<std::int32_t>{mm.single}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Relative permeability must be above 0"),
            std::string::npos);
  EXPECT_EQ(se_tuple(mm.single), before);
}

// The winding gives 10 turns x 2 A x direction -1 = -20 A over 4e-4 m^2 in total, so both parts
// get the same density, -50000 A/m^2. The small one then carries 5 A and the large one 15 A of the
// 20.
TEST(SubregionCurrentDensity, TwoSuperelementsShareTheCurrentByTheirArea) {
  control().coord_system = kCoordCartesian;
  // Areas 1e-4 and 3e-4 m^2.
  const int small = test::add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  const int large = test::add_rect_se(0.02f, 0.0f, 0.05f, 0.01f);
  const int sr = test::make_subregion({small, large});
  int wb = 0;
  nxt_wbkey(wb);
  WbFields w;
  w.nturns = 10.0f;
  w.cur_re = 2.0f;
  // A non-zero imaginary current makes the later check meaningful: the superelement's own curd_im
  // of 3 has to survive although the winding holds 7.
  w.cur_im = 7.0f;
  writ_wb(wb, w);
  add_sr_to_wb(wb, sr);
  SrFields s;
  // The key is passed through a copy that is set again before each read, so sr and wb stay usable
  // whatever a call leaves in it.
  int key = sr;
  read_sr(2, key, s);
  s.type = 1;
  s.curdir = -1;
  s.wbkey = wb;
  // The density is computed from the stored records, so changes to the subregion or winding must
  // be written back before set_sr_curd is called.
  rewr_sr(sr, s);
  SeFields f = read_se_fields(small);
  f.curd_im = 3.0f;
  rewr_se(small, f);
  set_sr_curd(sr);
  EXPECT_FLOAT_EQ(read_se_fields(small).curd_re, -20.0f / 4e-4f);
  EXPECT_FLOAT_EQ(read_se_fields(large).curd_re, -20.0f / 4e-4f);
  EXPECT_EQ(read_se_fields(small).curd_im, 3.0f);  // only the real part follows the winding

  // Turns 0 (individual turns per coil side): the coil side's own 4 turns, and none without.
  key = wb;
  read_wb(2, key, w);
  // With 0 turns in the winding the subregion's 4 count: 4 x 2 A x -1 = -8 A, or -20000 A/m^2 over
  // the same area.
  w.nturns = 0.0f;
  rewr_wb(wb, w);
  key = sr;
  read_sr(2, key, s);
  s.nturns = 4;
  rewr_sr(sr, s);
  set_sr_curd(sr);
  EXPECT_FLOAT_EQ(read_se_fields(large).curd_re, -8.0f / 4e-4f);
  key = sr;
  read_sr(2, key, s);
  // Both turn counts are now 0, so the density must be overwritten with 0 and not left at the
  // value of the step before.
  s.nturns = 0;
  rewr_sr(sr, s);
  set_sr_curd(sr);
  EXPECT_EQ(read_se_fields(large).curd_re, 0.0f);
}

}  // namespace
}  // namespace quelm::model
