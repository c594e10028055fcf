// The preparation of the model for the rotor identification: the sector of the air gap and
// the element size of the conductors.
#include "calc/ident/rotor/rotid_model_prep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/windings/ring_model.h"

namespace quelm::calc {
namespace rotid_model_prep_test {

TEST(RotidModelPrep, SectorExtentWrapsRoundZeroAcrossItsWidestGap) {
  struct Case {
    const char* what;
    std::vector<float> angles;
    float start, end;
  } cases[] = {
      {"a sector inside", {0.3f, 0.1f, 0.5f, 0.3f}, 0.1f, 0.5f},
      {"across angle 0", {0.0f, 0.15f, 0.3f, 5.98f, 6.1f, 6.2f}, 5.98f - kTwoPi, 0.3f},
      {"one angle", {1.0f}, 1.0f, 1.0f},
      {"a step of exactly pi - 0.01 does not wrap", {0.0f, 3.1315927f}, 0.0f, 3.1315927f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float start = -9.0f, end = -9.0f;
    rotid_sector_extent(c.angles, start, end);
    EXPECT_NEAR(start, c.start, 1e-6f);
    EXPECT_NEAR(end, c.end, 1e-6f);
  }
}

TEST(RotidModelPrep, ConductorElementsFitAFifthOfTheSkinDepth) {
  EXPECT_EQ(rotid_conductor_size(0.0f, 1.0f, 1000.0f), kRotidNoSkinSize);
  EXPECT_EQ(rotid_conductor_size(5.7e7f, 1.0f, 0.0f), kRotidNoSkinSize);
  // Copper at 50 Hz: skin depth sqrt(2 / (omega mu0 sigma)) = 9.43 mm, a fifth 1.89 mm.
  const double depth = std::sqrt(2.0 / (2.0 * kPiDouble * 50.0 * kMu0 * 5.7e7));
  EXPECT_NEAR(rotid_conductor_size(5.7e7f, 1.0f, 50.0f), depth / 5.0, 1e-6);
}

// The stator iron is measured on a solved field only. A model without field sources (iron of
// mu_r 1000 beyond the air-gap circle, nothing exciting it) is not solved: nothing is measured
// (before, its permeability 1000 and bore 20 mm were taken from the reluctivities it was given,
// as if solved, and the identification went on with them).
TEST(RotidModelPrep, AFailedSolutionMeasuresNoStatorIron) {
  reset_state();
  control().coord_system = kCoordCartesian;
  state().base.machine->fc_radius = 0.01f;
  const int se = model::test::add_rect_se(0.02f, 0.0f, 0.03f, 0.01f, 1.0f / 1000.0f);
  model::db().se_table.mcv_typ[static_cast<std::size_t>(se)] = 1;
  float mu_stat = -1.0f, r_bore = -1.0f;
  EXPECT_NE(calc_stator_mu_bore(mu_stat, r_bore), 0);
  EXPECT_EQ(mu_stat, 0.0f);
  EXPECT_EQ(r_bore, kNoStatorBore);
  reset_state();
}

}  // namespace rotid_model_prep_test
}  // namespace quelm::calc
