// The material record: defaults, presets of the material types, and the application of iron,
// air, conductors and permanent magnets of every orientation kind to superelements.
#include "model/db/db_record_change.h"
#include "model/materials/material_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "material_test_model.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_state.h"
#include "support/test_support.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using test::add_rect_se;
using test::build_material_model;
using test::centre_of;
using test::element_columns;
using test::first_element;
using test::kMidY;
using test::se_tuple;

// A record of the type as the material menu prepares it.
MatRecord prepared(int type, int& calc_mode) {
  MatRecord rec;
  // The defaults have to come first, since the preset then builds on that record. The key list is
  // empty because neither step touches a superelement. The mode is passed through and may be
  // changed by the preset.
  def_mat_data(kMatDefaults, type, calc_mode, rec, {});
  def_mat_data(kMatPreset, type, calc_mode, rec, {});
  return rec;
}

// The arguments are set after the preset, which fills remanence and permeability from the magnet
// defaults and would otherwise overwrite them. The return value is the status of the apply step.
int apply_magnet(int se, int kind, float br, float angle, float mu_r = 1.05f,
                 const MatApply& opt = {}) {
  int calc_mode = kCalcLinear;
  MatRecord rec = prepared(kMatTypeMagnet, calc_mode);
  rec.mag_kind = kind;
  rec.br = br;
  rec.angle = angle;
  rec.mu_r = mu_r;
  const std::int32_t keys[] = {se};
  return def_mat_data(kMatApply, kMatTypeMagnet, calc_mode, rec, keys, opt);
}

float polar_angle(float x, float y) { return std::atan2(y, x); }

// The element centre (0.055, 0.025) lies at phi = 24.4 degrees. Parallel kinds measure the magnet
// angle from the x axis, polar kinds from this radius, so angle 0 gives (1.2, 0) for the first and
// about (1.092, 0.497) for the second.
TEST(MaterialRecordTest, ParallelKindsAreCartesianPolarKindsRadial) {
  control().coord_system = kCoordPolar;
  const int se = add_rect_se(0.05f, 0.02f, 0.06f, 0.03f);
  const float phi = polar_angle(0.055f, 0.025f);
  struct Case {
    int kind;
    float angle;
    float m1, m2, nu_1, nu_2;
  };
  const float nu = 1.0f / 1.05f;
  // The polar kinds carry a negative nu_1 as their mark. The isotropic rows expect 1/1.05 as nu_2,
  // while the anisotropic ones expect the code value 1.01 there, not a reciprocal of the
  // permeability.
  const Case cases[] = {
      {kMagParallelIso, 90.0f, 0.0f, 1.2f, nu, nu},
      {kMagParallelAniso, 0.0f, 1.2f, 0.0f, nu, 1.01f},
      {kMagPolarIso, 0.0f, 1.2f * std::cos(phi), 1.2f * std::sin(phi), -nu, nu},
      {kMagPolarAniso, 90.0f, -1.2f * std::sin(phi), 1.2f * std::cos(phi), -nu, 1.01f},
      {kMagVertical, 0.0f, 1.2f, 0.0f, nu, nu},
  };
  // The cases are applied to the same superelement one after another, so each has to replace both
  // magnetisation components and both nu values of the one before.
  for (const Case& c : cases) {
    EXPECT_EQ(apply_magnet(se, c.kind, 1.2f, c.angle), 0);
    auto e = first_element(se);
    EXPECT_NEAR(e.m_1, c.m1, 1e-6f) << c.kind;
    EXPECT_NEAR(e.m_2, c.m2, 1e-6f) << c.kind;
    EXPECT_FLOAT_EQ(e.nu_1, c.nu_1) << c.kind;
    EXPECT_FLOAT_EQ(e.nu_2, c.nu_2) << c.kind;
  }
}

// For this kind the angle argument is the number of pole pairs, and applying the magnet stores it
// in the machine data as well.
TEST(MaterialRecordTest, SinCosMagnetSetsThePolePairs) {
  control().coord_system = kCoordPolar;
  const int se = add_rect_se(0.05f, 0.02f, 0.06f, 0.03f);
  const float phi = polar_angle(0.055f, 0.025f);
  ASSERT_EQ(apply_magnet(se, kMagSinCos, 1.0f, 2.0f), 0);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
  auto e = first_element(se);
  // Radial and tangential parts are turned into x and y by the element's own angle. With two pole
  // pairs the sums reduce to sin(phi) = 0.414 for m_1 and cos(phi) = 0.910 for m_2.
  const float radial = std::sin(2.0f * phi), tangential = std::cos(2.0f * phi);
  EXPECT_NEAR(e.m_1, radial * std::cos(phi) - tangential * std::sin(phi), 1e-6f);
  EXPECT_NEAR(e.m_2, tangential * std::cos(phi) + radial * std::sin(phi), 1e-6f);
  EXPECT_FLOAT_EQ(e.nu_2, 1.02f);
}

// A remanence of 0.4 makes the preset propose a conductivity of 10 and also store it as the new
// default. The nonlinear mode passed in comes back as linear.
TEST(MaterialRecordTest, MagnetPresetProposesConductivityForWeakMagnets) {
  state().model.magnet->remanence = 0.4f;
  int calc_mode = kCalcNonlinear;
  MatRecord rec = prepared(kMatTypeMagnet, calc_mode);
  EXPECT_FLOAT_EQ(rec.conductivity, 10.0f);
  EXPECT_FLOAT_EQ(material_state().mat_defaults.magnet_conductivity, 10.0f);
  EXPECT_EQ(calc_mode, kCalcLinear);
  EXPECT_EQ(rec.colour, 1);
  EXPECT_FLOAT_EQ(rec.br, 0.4f);
  EXPECT_FLOAT_EQ(rec.mu_r, 1.05f);  // the magnet default

  state().model.magnet->remanence = 1.2f;
  // The first half left 10 in the shared defaults, so the value is set anew. At a remanence of 1.2
  // the preset has to take it over unchanged.
  material_state().mat_defaults.magnet_conductivity = 6.7e5f;
  rec = prepared(kMatTypeMagnet, calc_mode);
  EXPECT_FLOAT_EQ(rec.conductivity, 6.7e5f);
}

TEST(MaterialRecordTest, DefaultsAndPresetsOfTheOtherTypes) {
  int calc_mode = 0;
  MatRecord iron = prepared(kMatTypeIron, calc_mode);
  EXPECT_FLOAT_EQ(iron.mu_r, 1000.0f);
  EXPECT_EQ(iron.colour, 4);
  // The preset colour of iron is also kept outside the record, where iron_colour() reads it.
  EXPECT_EQ(iron_colour(), 4);
  EXPECT_EQ(calc_mode, kCalcLinear);

  MatRecord air = prepared(kMatTypeAir, calc_mode);
  EXPECT_FLOAT_EQ(air.mu_r, 1.0f);
  EXPECT_EQ(air.colour, grf::view().background_colour);

  MatRecord conductor = prepared(kMatTypeCurrentDensity, calc_mode);
  EXPECT_EQ(conductor.colour, 2);
  // The colour is held twice, as an integer and as a real number, and both have to agree after the
  // preset.
  EXPECT_FLOAT_EQ(conductor.colour_r, 2.0f);

  control().coord_system = kCoordPolar;
  MatRecord magnet;
  // Only the defaults step runs here, as it alone derives the magnet kind from the coordinate
  // system. The same record is used twice to show that the old kind is replaced.
  def_mat_data(kMatDefaults, kMatTypeMagnet, calc_mode, magnet, {});
  EXPECT_EQ(magnet.mag_kind, kMagPolarIso);
  control().coord_system = kCoordCartesian;
  def_mat_data(kMatDefaults, kMatTypeMagnet, calc_mode, magnet, {});
  EXPECT_EQ(magnet.mag_kind, kMagParallelIso);
}

// Applying a material writes the next colour proposal back into the caller's record: 4 becomes 5,
// but 15 becomes 1, so neither 16 nor 0 is proposed.
TEST(MaterialRecordTest, ColourProposalWrapsAfterFifteen) {
  auto m = build_material_model();
  const std::int32_t keys[] = {m.single};
  for (auto [before, after] : {std::pair{4.0f, 5.0f}, std::pair{15.0f, 1.0f}}) {
    int calc_mode = 0;
    MatRecord rec = prepared(kMatTypeAir, calc_mode);
    // Set after the preset, which fills in a colour of its own.
    rec.colour_r = before;
    def_mat_data(kMatApply, kMatTypeAir, calc_mode, rec, keys);
    EXPECT_FLOAT_EQ(rec.colour_r, after) << before;
  }
}

// The area comes from the mesh: 5 mm by 10 mm is 5e-5 m^2, so 100 ampere-turns become 100 / 5e-5 =
// 2e6 A/m^2. The area is also returned in the record.
TEST(MaterialRecordTest, AmpereTurnsBecomeACurrentDensity) {
  control().coord_system = kCoordCartesian;
  const int se = add_rect_se(0.0f, 0.0f, 0.005f, 0.01f);  // 50 mm^2
  const std::int32_t keys[] = {se};
  for (int type : {kMatTypeAmpereTurns, kMatTypeReplace}) {
    int calc_mode = 0;
    // Both passes prepare an ampere-turns record. Only the type handed to the apply step differs,
    // so a difference in the result comes from that step.
    MatRecord rec = prepared(kMatTypeAmpereTurns, calc_mode);
    rec.ni_re = 100.0f;
    rec.ni_im = 0.0f;
    rec.conductivity = 3.0f;
    ASSERT_EQ(def_mat_data(kMatApply, type, calc_mode, rec, keys), 0);
    EXPECT_NEAR(read_se_fields(se).curd_re, 100.0f / 5e-5f, 1.0f) << type;
    EXPECT_NEAR(rec.area, 5e-5f, 1e-10f) << type;
    // Ampere-turns make a pure conductor; replace keeps the conductivity.
    EXPECT_FLOAT_EQ(read_se_fields(se).conduc, type == kMatTypeReplace ? 3.0f : 0.0f) << type;
  }
}

// One superelement goes through oriented iron, linear iron, conductor and air in turn. The order
// matters, because the later checks look for values that the earlier materials left behind.
TEST(MaterialRecordTest, IronAirAndCurrentDensityAreWrittenWithTheirAreas) {
  auto m = build_material_model();
  const std::int32_t keys[] = {m.single};
  int calc_mode = 0;

  MatRecord iron = prepared(kMatTypeIron, calc_mode);
  // Must follow the preparation, since the iron preset sets the mode back to linear.
  calc_mode = kCalcOriented;
  iron.curve_key = 2;
  iron.angle = 30.0f;
  iron.colour = 6;
  ASSERT_EQ(def_mat_data(kMatApply, kMatTypeIron, calc_mode, iron, keys), 0);
  EXPECT_EQ(read_se_fields(m.single).mcv_typ, 2);
  EXPECT_EQ(control().nonlin_flag, 1);
  EXPECT_EQ(iron_colour(), 6);
  EXPECT_FLOAT_EQ(first_element(m.single).nu_1, 0.001f);
  EXPECT_FLOAT_EQ(first_element(m.single).m_2, 30.0f);  // the orientation of oriented iron
  EXPECT_NEAR(iron.area, 1e-4f, 1e-9f);

  calc_mode = kCalcLinear;  // a linear iron drops the curve, the model stays nonlinear
  ASSERT_EQ(def_mat_data(kMatApply, kMatTypeIron, calc_mode, iron, keys), 0);
  EXPECT_EQ(read_se_fields(m.single).mcv_typ, 0);
  EXPECT_EQ(control().nonlin_flag, 1);

  // The apply step works out the ampere-turns from density times area: 2e6 * 1e-4 = 200 for the
  // real part and -1e6 * 1e-4 = -100 for the imaginary part.
  MatRecord conductor = prepared(kMatTypeCurrentDensity, calc_mode);
  conductor.cd_re = 2e6f;
  conductor.cd_im = -1e6f;
  ASSERT_EQ(def_mat_data(kMatApply, kMatTypeCurrentDensity, calc_mode, conductor, keys), 0);
  EXPECT_FLOAT_EQ(read_se_fields(m.single).curd_re, 2e6f);
  EXPECT_FLOAT_EQ(read_se_fields(m.single).curd_im, -1e6f);
  EXPECT_NEAR(conductor.ni_re, 200.0f, 1e-3f);
  EXPECT_NEAR(conductor.ni_im, -100.0f, 1e-3f);

  // Air has to clear the current of the conductor before it, and its returned ampere-turns drop to
  // 0 with it.
  MatRecord air = prepared(kMatTypeAir, calc_mode);
  ASSERT_EQ(def_mat_data(kMatApply, kMatTypeAir, calc_mode, air, keys), 0);
  SeFields f = read_se_fields(m.single);
  EXPECT_EQ(f.curd_re, 0.0f);
  EXPECT_EQ(f.vel_sys, -1);
  EXPECT_FLOAT_EQ(f.rlength, 1.0f);
  EXPECT_FLOAT_EQ(first_element(m.single).nu_1, 1.0f);
  EXPECT_EQ(air.ni_re, 0.0f);
}

// The velocity decides whether a system is stored. At speed 3 the real number 2.0 becomes the
// polar system. At speed 0 the result is -1, although velo_cosys still holds 2, and the model-wide
// velocity flag is cleared too.
TEST(MaterialRecordTest, VelocityGivesTheVelocitySystem) {
  auto m = build_material_model();
  const std::int32_t keys[] = {m.single};
  int calc_mode = 0;
  MatRecord iron = prepared(kMatTypeIron, calc_mode);
  iron.velo_1 = 3.0f;
  iron.velo_cosys = 2.0f;
  def_mat_data(kMatApply, kMatTypeIron, calc_mode, iron, keys);
  EXPECT_EQ(read_se_fields(m.single).vel_sys, kCoordPolar);
  EXPECT_EQ(material_state().mat_velo_flag, 1);
  iron.velo_1 = 0.0f;
  def_mat_data(kMatApply, kMatTypeIron, calc_mode, iron, keys);
  EXPECT_EQ(read_se_fields(m.single).vel_sys, -1);
  EXPECT_EQ(material_state().mat_velo_flag, 0);
}

TEST(MaterialRecordTest, WindingRegionStopsTheMagnetAndKeepsEarlierOnes) {
  auto m = build_material_model();
  auto coil_before = se_tuple(m.coil_1);
  auto sub_before = se_tuple(m.sub_a);
  int calc_mode = kCalcLinear;
  MatRecord rec = prepared(kMatTypeMagnet, calc_mode);
  rec.mag_kind = kMagParallelIso;
  // The winding stands in the middle on purpose: the entry before it shows what has already been
  // written when the loop stops, the one after it that nothing follows.
  const std::int32_t keys[] = {m.single, m.coil_1, m.sub_a};
  testing::internal::CaptureStderr();
  // The winding has its own status 1001, apart from the 1 returned for a refused permeability.
  // Earlier entries are not rolled back.
  EXPECT_EQ(def_mat_data(kMatApply, kMatTypeMagnet, calc_mode, rec, keys), 1001);
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("Windings here! - Changes only in \"Windings\""),
      std::string::npos);
  EXPECT_EQ(read_se_fields(m.single).col, 1);  // handled before the winding
  EXPECT_EQ(se_tuple(m.coil_1), coil_before);
  EXPECT_EQ(se_tuple(m.sub_a), sub_before);
}

TEST(MaterialRecordTest, KeepDirectionScalesAndFactorMultipliesTheOldMagnetisation) {
  control().coord_system = kCoordCartesian;
  const int se = add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  ASSERT_EQ(apply_magnet(se, kMagParallelIso, 1.0f, 0.0f), 0);  // (1, 0)
  // The new direction of 90 degrees would give (0, 2). Keeping the old direction (1, 0) and taking
  // only the new remanence gives (2, 0).
  MatApply keep;
  keep.keep_direction = 1;
  ASSERT_EQ(apply_magnet(se, kMagParallelIso, 2.0f, 90.0f, 1.05f, keep), 0);
  EXPECT_NEAR(first_element(se).m_1, 2.0f, 1e-6f);
  EXPECT_NEAR(first_element(se).m_2, 0.0f, 1e-6f);
  // A fresh option record, so that keep_direction is not carried over. The factor works on the
  // stored (2, 0) and gives (1, 0), while the remanence 9 and the angle 90 are ignored.
  MatApply scale;
  scale.factor = 0.5f;
  ASSERT_EQ(apply_magnet(se, kMagParallelIso, 9.0f, 90.0f, 1.05f, scale), 0);
  EXPECT_NEAR(first_element(se).m_1, 1.0f, 1e-6f);
  EXPECT_NEAR(first_element(se).m_2, 0.0f, 1e-6f);
}

TEST(MaterialRecordTest, LengthOnlyChangesLengthAndColour) {
  control().coord_system = kCoordCartesian;
  const int se = add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  ASSERT_EQ(apply_magnet(se, kMagParallelIso, 1.0f, 0.0f), 0);
  int calc_mode = kCalcLinear;
  MatRecord rec = prepared(kMatTypeMagnet, calc_mode);
  rec.length = 0.6f;
  rec.colour = 9;
  // A remanence that differs from the stored 1, so that a magnetisation written despite
  // length_only would show up as 5.
  rec.br = 5.0f;
  MatApply opt;
  opt.length_only = 1;
  const std::int32_t keys[] = {se};
  ASSERT_EQ(def_mat_data(kMatApply, kMatTypeMagnet, calc_mode, rec, keys, opt), 0);
  EXPECT_FLOAT_EQ(read_se_fields(se).rlength, 0.6f);
  EXPECT_EQ(read_se_fields(se).col, 9);
  EXPECT_NEAR(first_element(se).m_1, 1.0f, 1e-6f);
}

// The permeability is checked before anything is written, for magnets as well as for iron, and
// both return status 1 with record and elements unchanged.
TEST(MaterialRecordTest, ZeroPermeabilityIsRefused) {
  control().coord_system = kCoordCartesian;
  const int se = add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  auto before = se_tuple(se);
  testing::internal::CaptureStderr();
  EXPECT_EQ(apply_magnet(se, kMagParallelIso, 1.0f, 0.0f, 0.0f), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Relative permeability must be above 0"),
            std::string::npos);
  EXPECT_EQ(se_tuple(se), before);
  EXPECT_FLOAT_EQ(first_element(se).nu_1, 1.0f);

  const std::int32_t keys[] = {se};
  int calc_mode = 0;
  MatRecord iron = prepared(kMatTypeIron, calc_mode);
  iron.mu_r = -5.0f;
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_mat_data(kMatApply, kMatTypeIron, calc_mode, iron, keys), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(se_tuple(se), before);
  MatRecord air = prepared(kMatTypeAir, calc_mode);
  air.mu_r = 0.0f;  // air is written with 1 whatever the record holds
  EXPECT_EQ(def_mat_data(kMatApply, kMatTypeAir, calc_mode, air, keys), 0);
  EXPECT_FLOAT_EQ(first_element(se).nu_1, 1.0f);
}

TEST(MaterialRecordTest, ScriptAndTemplateMagnetsTakeTheirKinds) {
  auto m = build_material_model();
  // Kind 1 parallel: the whole subregion; a negative conductivity keeps the preset.
  lua_def_mat_pm(centre_of(0.02f), kMidY, 11, 1.1f, 1.1f, 0.0f, -1.0f, 0.9f, 1.0f);
  for (int se : {m.sub_a, m.sub_b}) {
    EXPECT_NEAR(first_element(se).m_1, 1.1f, 1e-6f);
    EXPECT_EQ(read_se_fields(se).col, 11);
    EXPECT_FLOAT_EQ(read_se_fields(se).rlength, 0.9f);
    EXPECT_FLOAT_EQ(read_se_fields(se).conduc, 0.0f);
  }
  // A conductivity of 0 or more would be a value to store; here 5e5 goes straight into the record,
  // in contrast to the -1 above.
  lua_def_mat_pm(centre_of(0.0f), kMidY, 11, 1.1f, 1.1f, 0.0f, 5e5f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(read_se_fields(m.single).conduc, 5e5f);

  // Orientation 2 of a template: polar isotropic.
  def_magnet_at(centre_of(0.0f), kMidY, 3, 1.0f, 1.05f, 0.0f, 1.0f, 2.0f);
  // The sign is enough as a check, because a negative nu_1 is the mark of the polar kinds.
  EXPECT_LT(first_element(m.single).nu_1, 0.0f);
}

TEST(MaterialRecordTest, RemanenceFunctionsOverTheAngle) {
  control().coord_system = kCoordPolar;
  const int se = add_rect_se(0.015f, -0.005f, 0.025f, 0.005f);  // centre on the x axis, 20 mm
  std::string message;
  ASSERT_EQ(lua_def_mat_pm_brfunc(0.02f, 0.0f, 1, 1.2f, 1.05f, 45.0f, -1.0f, 1.0f,
                                  quelm::test::fixture("material/pm_funct.mgn"), message),
            0)
      << message;
  auto e = first_element(se);
  EXPECT_NEAR(e.m_1, 0.5f * 1.2f * 0.75f, 1e-6f);  // d(45) br f_r(20 mm)
  EXPECT_NEAR(e.m_2, 0.5f * 1.2f * 0.75f, 1e-6f);  // q(45) br f_r(20 mm)
  EXPECT_FLOAT_EQ(e.nu_2, 1.021f);

  // Without the magnitude part the factor is 1; a d-axis behind the element turns q around.
  ASSERT_EQ(lua_def_mat_pm_brfunc(0.02f, 0.0f, 1, 1.2f, 1.05f, -45.0f, -1.0f, 1.0f,
                                  quelm::test::fixture("material/pm_no_radial.mgn"), message),
            0);
  // Has to be read again, since e still holds the columns from before the second call. The
  // expected values are 0.75 * 1.2 = 0.9 and -0.5 * 1.2 = -0.6.
  e = first_element(se);
  EXPECT_NEAR(e.m_1, 0.75f * 1.2f, 1e-6f);
  EXPECT_NEAR(e.m_2, -0.5f * 1.2f, 1e-6f);
}

// The file gives a single approximation where at least two are needed. It has to be rejected
// before the magnet is applied, so record and magnetisation stay as they were.
TEST(MaterialRecordTest, BadRemanenceFileLeavesTheMagnetAlone) {
  control().coord_system = kCoordPolar;
  const int se = add_rect_se(0.015f, -0.005f, 0.025f, 0.005f);
  auto before = se_tuple(se);
  std::string message;
  testing::internal::CaptureStderr();
  EXPECT_EQ(lua_def_mat_pm_brfunc(0.02f, 0.0f, 1, 1.2f, 1.05f, 45.0f, -1.0f, 1.0f,
                                  quelm::test::fixture("material/pm_short.mgn"), message),
            1);
  // Ends the capture and drops the printed text; the returned message is what counts.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, "Number of approximations    1<2, too small");
  EXPECT_EQ(se_tuple(se), before);
  EXPECT_EQ(first_element(se).m_1, 0.0f);
}

TEST(MaterialRecordTest, RemanenceFunctionsOverTheDistanceFromTheCentreLine) {
  control().coord_system = kCoordCartesian;
  // Two elements side by side, centres 5 mm left and right of the magnet's centre line x = 10
  // mm, at y = 20 mm.
  int a = test::add_node(0.0f, 0.015f), b = test::add_node(0.01f, 0.015f),
      c = test::add_node(0.02f, 0.015f), d = test::add_node(0.0f, 0.025f),
      e = test::add_node(0.01f, 0.025f), f = test::add_node(0.02f, 0.025f);
  // Both elements belong to one superelement, which puts the magnet's centre line at x = 10 mm,
  // between them. The elements share the nodes b and e.
  const int se = test::add_se(1);
  test::add_element(2, se, {a, b, e, d});
  test::add_element(2, se, {b, c, f, e});
  MagnetTables tables;
  std::string message;
  ASSERT_EQ(open_list_magn_file(quelm::test::fixture("material/pm_funct.mgn"), tables, message), 0);
  MatApply opt;
  // The options hold only a pointer, so the tables have to live until the apply call has returned.
  opt.tables = &tables;
  ASSERT_EQ(apply_magnet(se, kMagFunctCart, 1.2f, 90.0f, 1.05f, opt), 0);  // d-axis vertical
  auto cols = element_columns(se);
  // At 5 mm the d function has fallen from 1 to 0.944 and the q function has risen from 0 to
  // 0.056. With remanence 1.2 and magnitude 0.75 this gives 0.85 along the vertical d-axis and
  // 0.05 across it.
  const float d5 = 1.0f - 0.5f * 5.0f / 45.0f, q5 = 0.5f * 5.0f / 45.0f, f_r = 0.75f;
  EXPECT_NEAR(cols[0].m_2, d5 * 1.2f * f_r, 1e-5f);
  EXPECT_NEAR(cols[0].m_1, q5 * 1.2f * f_r, 1e-5f);   // left of the line: dx > 0
  // The cross component changes sign with the side of the centre line, while the part along the
  // d-axis depends on the distance alone.
  EXPECT_NEAR(cols[1].m_1, -q5 * 1.2f * f_r, 1e-5f);  // right of it
  // The Cartesian function kind is marked by 1.022, the polar one in the test above by 1.021.
  EXPECT_FLOAT_EQ(cols[0].nu_2, 1.022f);
}

}  // namespace
}  // namespace quelm::model
