// The field of a linear motor's magnet row under its slotted stator, solved linearly: the
// stator strip of four cells, the row of four poles as long as it (slot pitch = pole pitch),
// the ends coupled periodically. Along the air gap the normal flux density repeats after two
// pole pitches and changes sign after one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/m_sector_lin_template.h"
#include "model/templates/stator_linear_template.h"
#include "model/templates/template_fixture.h"

namespace quelm::magstat {
namespace m_sector_lin_field_test {

constexpr double kPitch = 0.012;  // pole pitch = slot pitch
constexpr int kPoles = 4;
constexpr double kR = 0.0015;  // 2/3 of the air gap
// The middle of the band, between the magnet tops (1.5 R below the stator) and the stator.
constexpr double kGapY = -0.75 * kR;

// The normal flux density (T) of the element at x in the middle of the gap.
double normal_b(double x) {
  int key = 0, status = 0;
  model::find_ele_at_xy(static_cast<float>(x), static_cast<float>(kGapY), key, status);
  EXPECT_GT(key, 0) << x;
  if (key <= 0) return 0.0;
  float bx = 0.0f, by = 0.0f;
  calc::ele_induc(key, bx, by);
  return by;
}

class MSectorLinField : public model::test::TemplateFixture {
 protected:
  MSectorLinField() : TemplateFixture("linfield.I7") {}
};

TEST_F(MSectorLinField, NormalFluxDensityHasThePeriodOfTwoPolePitches) {
  control().ndchn_with_nodes = 1;
  control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
  //                XO    YO    H     H1    H2    SW    HJ    R1    R2    BZ     TW    rel
  model::TplPar sp{0.0f, 0.0f, 8.0f, 1.0f, 2.0f, 3.0f, 6.0f, 0.0f, 0.0f, 12.0f, 6.0f, 1.0f,
                   //  code gap   centre line
                   1.0f, 1.5f, 1.0f};
  model::TplGpar sg{};
  model::TplIpar si{kPoles, kPoles};
  int ierr = 0;
  model::nodechain_slinear(sp, sg, si, ierr);
  ASSERT_EQ(ierr, 0);
  //                XO    YO    HM    BM     TP     HJ    LM      Br    gap   ori   D     type
  model::TplPar rp{0.0f, 0.0f, 3.0f, 80.0f, 12.0f, 6.0f, 100.0f, 1.2f, 0.0f, 0.0f, 0.0f, 1.0f,
                   //  code k    airgap
                   1.0f, 1.0f, 0.0f};
  model::TplGpar rg{};
  model::TplIpar ri{kPoles, kPoles};
  model::nodechain_m_sect_linear(rp, rg, ri, ierr);
  ASSERT_EQ(ierr, 0) << (messages.empty() ? "" : messages.back());
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);

  // Over the first two pitches, every sixth of a pitch, against the same place one and two
  // pitches on.
  double peak = 0.0;
  for (int i = 0; i < 12; ++i) peak = std::max(peak, std::fabs(normal_b((i + 0.5) * kPitch / 6)));
  ASSERT_GT(peak, 0.3);
  for (int i = 0; i < 12; ++i) {
    const double x = (i + 0.5) * kPitch / 6;
    SCOPED_TRACE(x);
    const double b = normal_b(x);
    EXPECT_NEAR(normal_b(x + kPitch), -b, 0.02 * peak);
    EXPECT_NEAR(normal_b(x + 2 * kPitch), b, 0.02 * peak);
  }
  // The pole centres: the magnets' direction, first group up.
  EXPECT_GT(normal_b(0.5 * kPitch), 0.3);
  EXPECT_LT(normal_b(1.5 * kPitch), -0.3);
}

}  // namespace m_sector_lin_field_test
}  // namespace quelm::magstat
