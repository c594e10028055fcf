// Superelements magnetised from the field of the present solution: the dialog's start values,
// the remanence along the field, the regions that are left as they are.
#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/remanence_from_field.h"
#include "loss_fixture.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::calc::test {
namespace remanence_from_field_test {

class RemanenceFromField : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordPolar; }
  Region region(float bx, float by, int curve = 1, int sr = 0) {
    RegionSpec spec;
    spec.nu = 0.01f;
    spec.se.mcv_typ = curve;
    spec.se.srkey = sr;
    spec.se.conduc = 6e5f;
    // The potentials are cartesian, as the field is evaluated meanwhile.
    return add_region(spec, uniform_field(bx, by));
  }
  const model::EleTable& elements() const { return model::db().ele_table; }
  int status = -1;
};

TEST_F(RemanenceFromField, DialogDefaultsFollowTheCoordinateSystem) {
  struct Case {
    int coord;
    int want_form;
  };
  for (const Case c : {Case{kCoordPolar, 2}, Case{kCoordCartesian, 1}}) {
    control().coord_system = c.coord;
    int mode = -1, form = -1;
    float angle = -1.0f;
    rem_dialog_defaults(mode, form, angle);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(form, c.want_form);
    EXPECT_EQ(angle, 0.0f);
  }
}

TEST_F(RemanenceFromField, ElementsTakeTheirRemanenceAlongTheirField) {
  const Region r = region(0.6f, 0.8f);
  model::RemanenceDialog dialog;
  dialog.br = 1.1f;
  dialog.limit1 = -1.1f;  // from B: the maximum remanence along the field
  const std::vector<std::int32_t> keys = {r.se};
  set_remanence_from_field(keys, 1.05f, dialog, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  for (int e : r.elements) {
    const auto k = static_cast<std::size_t>(e);
    EXPECT_NEAR(elements().mag_1[k], 1.1f * 0.6f, 1e-4f);
    EXPECT_NEAR(elements().mag_2[k], 1.1f * 0.8f, 1e-4f);
    EXPECT_NEAR(elements().reluc_1[k], 1.0f / 1.05f, 1e-6f);
  }
  int se = r.se;
  model::SeFields f;
  model::read_se(model::kByKey, se, f);
  EXPECT_EQ(f.mcv_typ, 0);
  EXPECT_EQ(f.vel_sys, -1);
  EXPECT_EQ(f.conduc, 0.0f);
}

TEST_F(RemanenceFromField, FromTheCurveTheRemanenceFollowsTheRecoilLine) {
  // A curve key without a spline has the reluctivity 1: below the knee (1 - mu1 nu) |w|,
  // bounded by the maximum remanence, signed by the field along the easy axis.
  struct Case {
    const char* what;
    int anisotropic;
    float bx, by, br;
    float want_x, want_y;
  };
  const Case cases[] = {
      {"isotropic, along B", 0, 0.6f, 0.8f, 1.1f, 0.3f, 0.4f},
      {"isotropic, bounded by the maximum", 0, 0.6f, 0.8f, 0.2f, 0.12f, 0.16f},
      {"easy axis x, field against it", 1, -0.6f, 0.8f, 1.1f, -0.3f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Region r = region(c.bx, c.by);
    model::RemanenceDialog dialog;
    dialog.direction_mode = c.anisotropic;
    dialog.coord_form = 1;
    dialog.br = c.br;
    dialog.limit1 = 2.0f;  // saturation of the curve
    dialog.limit2 = 1.5f;
    dialog.recoil_mu_r = 0.5f;
    const std::vector<std::int32_t> keys = {r.se};
    set_remanence_from_field(keys, 1.05f, dialog, status);
    EXPECT_EQ(status, 0);
    for (int e : r.elements) {
      const auto k = static_cast<std::size_t>(e);
      EXPECT_NEAR(elements().mag_1[k], c.want_x, 1e-4f);
      EXPECT_NEAR(elements().mag_2[k], c.want_y, 1e-4f);
    }
  }
}

TEST_F(RemanenceFromField, RegionsThatAreNotMagnetised) {
  struct Case {
    const char* what;
    float b;
    int curve;
    int sr;
    float limit1;
  };
  const Case cases[] = {
      {"a field below 0.01 T", 0.005f, 1, 0, 0.0f},
      {"a linear region while limit1 is positive", 0.8f, 0, 0, 1.0f},
      {"a region of a winding", 0.8f, 1, 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Region r = region(c.b, 0.0f, c.curve, c.sr);
    model::RemanenceDialog dialog;
    dialog.limit1 = c.limit1;
    const std::vector<std::int32_t> keys = {r.se};
    set_remanence_from_field(keys, 1.05f, dialog, status);
    EXPECT_EQ(status, kNoRemanenceSet);
    for (int e : r.elements) EXPECT_EQ(elements().mag_1[static_cast<std::size_t>(e)], 0.0f);
  }
}

}  // namespace remanence_from_field_test
}  // namespace quelm::calc::test
