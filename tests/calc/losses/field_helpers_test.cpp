// The energy of the whole model at a solution and the test of an entity's key.
#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/losses/field_helpers.h"
#include "loss_fixture.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"

namespace quelm::calc::test {
namespace field_helpers_test {

class FieldHelpers : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
};

// nu/2 B^2 A in kJ per metre.
double field_energy(double nu_r, double b, double area) {
  return 0.5 * nu_r * kNu0D * b * b * area / 1000.0;
}

TEST_F(FieldHelpers, EnergyOfAirIsTheAirEnergyInKilojoules) {
  add_region(RegionSpec{}, uniform_field(1.0f, 0.5f));
  EXPECT_NEAR(magn_energy_all(), field_energy(1.0, std::hypot(1.0, 0.5), 4.0), 0.05);
}

TEST_F(FieldHelpers, EnergyOfIronMagnetsAndAirAdds) {
  // Linear iron of mu_r 1000 at 1.5 T, a magnet of 1.2 T in 1.0 T along and 0.3 T across it,
  // air at 0.2 T.
  RegionSpec iron;
  iron.nu = 0.001f;
  add_region(iron, uniform_field(1.5f, 0.0f));
  RegionSpec magnet;
  magnet.x0 = 10.0f;
  magnet.nu = 1.0f / 1.05f;
  magnet.mx = 1.2f;
  add_region(magnet, uniform_field(1.0f, 0.3f));
  RegionSpec air;
  air.x0 = 20.0f;
  add_region(air, uniform_field(0.0f, 0.2f));
  const double magnet_part = 0.5 * (1.0 / 1.05) * kNu0D / 1000.0 * 4.0 * (0.2 * 0.2 + 0.3 * 0.3);
  const double want = field_energy(0.001, 1.5, 4.0) + magnet_part + field_energy(1.0, 0.2, 4.0);
  EXPECT_NEAR(magn_energy_all(), want, 1e-4 * want);

  // At 80 degrees C with -0.1 %/K the magnet's remanence is 1.2 x 0.94.
  state().model.magnet->temp_factor = 0.94f;
  const double br = 1.2 * 0.94;
  const double hot = field_energy(0.001, 1.5, 4.0) + field_energy(1.0, 0.2, 4.0) +
                     0.5 * (1.0 / 1.05) * kNu0D / 1000.0 * 4.0 *
                         ((1.0 - br) * (1.0 - br) + 0.3 * 0.3);
  EXPECT_NEAR(magn_energy_all(), hot, 1e-4 * hot);
  // A polar model gives the same and stays polar.
  state().model.magnet->temp_factor = 1.0f;
  control().coord_system = kCoordPolar;
  EXPECT_NEAR(magn_energy_all(), want, 1e-4 * want);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST_F(FieldHelpers, IronWithACurveTakesTheEnergyDensityOfItsCurve) {
  // Curve 3: a straight curve of mu_r 1000 up to 1.8 T, whose energy density at B is
  // B² / (2 mu0 mu_r), 880 J/m³ at the 31st sample of its table (B² = 30 x 1.8² / 44, B = 1.486
  // T); its iron-loss table (100 W/kg at 1 T, 300 at 2 T, so 197 at that B) is no energy and
  // must not be taken for one.
  const float b = 1.8f * std::sqrt(30.0001f / 44.0f);
  model::McKeyCurves& c = *state().model.mc_key_curves;
  c.mck_nind[3] = 2;
  c.mck_nfreq[3] = 1;
  c.mck_loss_ind[3][0] = 1.0f;
  c.mck_loss_ind[3][1] = 2.0f;
  c.mck_loss[3][0][0] = 100.0f;
  c.mck_loss[3][1][0] = 300.0f;
  model::test::set_linear_energy_row(3, 1000.0, 1.8f);
  RegionSpec iron;
  iron.nu = 0.001f;
  iron.se.mcv_typ = 3;
  add_region(iron, uniform_field(b, 0.0f));
  const double curve_energy = field_energy(0.001, b, 4.0);
  EXPECT_NEAR(magn_energy_all(), curve_energy, 1e-3 * curve_energy);
  // A negative curve word takes the element's own reluctivity.
  RegionSpec excluded = iron;
  excluded.x0 = 10.0f;
  excluded.se.mcv_typ = -3;
  excluded.nu = 0.002f;
  add_region(excluded, uniform_field(b, 0.0f));
  const double both = curve_energy + field_energy(0.002, b, 4.0);
  EXPECT_NEAR(magn_energy_all(), both, 1e-3 * both);
}

TEST_F(FieldHelpers, EntityKeysByKind) {
  const Region r = add_region(RegionSpec{}, uniform_field(0.0f, 0.0f));
  struct Case {
    const char* name;
    int key, kind, missing;
  };
  const Case cases[] = {
      {"node", r.nodes[0], kEntNode, 0},
      {"element", r.elements[0], kEntElement, 0},
      {"superelement", r.se, kEntSuperelement, 0},
      {"no subregion", 1, kEntSubregion, 1},
      {"no winding", 1, kEntWinding, 1},
      {"free element key", r.elements.back() + 1, kEntElement, 1},
      {"key 0", 0, kEntNode, 1},
      {"beyond the capacity", model::kMaxElements + 1, kEntElement, 1},
      {"negative key", -1, kEntSuperelement, 1},
      {"kind 2 whatever the key", r.nodes[0], 2, 1},
      {"kind 3", r.nodes[0], 3, 1},
      {"kind 8", 1, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_ent_key(c.key, c.kind), c.missing);
  }
}

}  // namespace field_helpers_test
}  // namespace quelm::calc::test
