// Current of a region spread as current density over its superelements, and the
// clearing of all current densities.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "calc/eval/smx_matrix.h"
#include "calc/field_models.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::magstat {
namespace region_current_test {
namespace {

using test::Material;

enum { kAir, kCoilIn, kCoilOut };

// A 4 cm square of air with two coil sides of 1 cm x 2 cm and 1 cm x 1 cm, in x and y.
test::Model coil_model() {
  control().coord_system = kCoordCartesian;
  return test::grid_model(test::grid_lines({0.0, 0.01, 0.02, 0.03, 0.04}, 0.005),
                          test::grid_lines({0.0, 0.01, 0.02, 0.03, 0.04}, 0.005),
                          {{1.0f}, {1.0f}, {1.0f}}, [](double x, double y) {
                            if (x > 0.01 && x < 0.02 && y > 0.01 && y < 0.03) return kCoilIn;
                            if (x > 0.02 && x < 0.03 && y > 0.01 && y < 0.02) return kCoilOut;
                            return kAir;
                          });
}

float density(int se) { return model::db().se_table.curd_re[static_cast<std::size_t>(se)]; }
float density_im(int se) { return model::db().se_table.curd_im[static_cast<std::size_t>(se)]; }

TEST(RegionCurrent, EachCoilSideOfAWindingGetsItsTurnsCurrentWithItsDirection) {
  const test::Model m = coil_model();
  const int wb = test::winding({{m.se[kCoilIn], 1}, {m.se[kCoilOut], -1}}, 20.0f);
  calc::set_region_current(1.0f, 0.5f, 7, wb, 20.0f);
  EXPECT_NEAR(density(m.se[kCoilIn]), 20.0f / 2e-4f, 1.0f);
  EXPECT_NEAR(density_im(m.se[kCoilIn]), 10.0f / 2e-4f, 1.0f);
  EXPECT_NEAR(density(m.se[kCoilOut]), -20.0f / 1e-4f, 1.0f);
  EXPECT_EQ(density(m.se[kAir]), 0.0f);
}

// A winding of individual turns (its own and the region's 0) carries the test current with the
// turns of each coil side: J = dir N_side I / area; a region factor of its own holds for all sides.
TEST(RegionCurrent, WindingOfIndividualTurnsTakesEachCoilSidesOwnTurns) {
  struct Case {
    float factor;
    float want_in, want_out;
  };
  for (const Case& c : {Case{0.0f, 10.0f / 2e-4f, -4.0f / 1e-4f},
                        Case{20.0f, 20.0f / 2e-4f, -20.0f / 1e-4f}}) {
    reset_state();
    const test::Model m = coil_model();
    const int wb = test::winding({{m.se[kCoilIn], 1}, {m.se[kCoilOut], -1}}, 0.0f);
    model::ModelDb& d = model::db();
    const std::int16_t own[] = {10, 4};
    for (int i : {0, 1}) {
      const int se = m.se[i == 0 ? kCoilIn : kCoilOut];
      d.sr_table.nturns[static_cast<std::size_t>(d.se_table.srkey[static_cast<std::size_t>(se)])] = own[i];
    }
    calc::set_region_current(1.0f, 0.0f, 7, wb, c.factor);
    EXPECT_NEAR(density(m.se[kCoilIn]), c.want_in, 1.0f) << "factor " << c.factor;
    EXPECT_NEAR(density(m.se[kCoilOut]), c.want_out, 1.0f) << "factor " << c.factor;
  }
}

TEST(RegionCurrent, SuperelementAndSubregionShareTheCurrentOverTheirArea) {
  struct Case {
    int kind;
    bool by_subregion;
    float want_in;
  };
  // The subregion of the winding holds the coil-in side alone.
  for (const Case& c :
       {Case{5, false, 3.0f / 2e-4f}, Case{6, true, 3.0f / 2e-4f}, Case{9, false, 0.0f}}) {
    reset_state();
    const test::Model m = coil_model();
    test::winding({{m.se[kCoilIn], 1}}, 1.0f);
    const int key = c.by_subregion
                        ? model::db().se_table.srkey[static_cast<std::size_t>(m.se[kCoilIn])]
                        : m.se[kCoilIn];
    calc::set_region_current(1.0f, 0.0f, c.kind, key, 3.0f);
    EXPECT_NEAR(density(m.se[kCoilIn]), c.want_in, 1.0f) << c.kind;
    EXPECT_EQ(density(m.se[kCoilOut]), 0.0f) << c.kind;
  }
}

TEST(RegionCurrent, ClearingRemovesEveryCurrentDensity) {
  const test::Model m = coil_model();
  const int wb = test::winding({{m.se[kCoilIn], 1}, {m.se[kCoilOut], -1}}, 20.0f);
  calc::set_region_current(1.0f, 1.0f, 7, wb, 20.0f);
  calc::set_region_current(1.0f, 0.0f, 5, m.se[kAir], 1.0f);
  calc::clear_se_currents();
  for (int se : m.se) {
    EXPECT_EQ(density(se), 0.0f);
    EXPECT_EQ(density_im(se), 0.0f);
  }
}

}  // namespace
}  // namespace region_current_test
}  // namespace quelm::magstat
