// A magnet that also carries a current density, on the surface-magnet motor of the templates
// with linear iron: the field is the sum of the magnet's field and the current's, so the flux
// linkages of the stator windings add up. The current's source is not scaled with the magnet's
// reluctivity (once it came out a million times too large).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/runs/multi_wdg_tab.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace magnet_current_density_test {

class MagnetCurrentDensity : public SmMotorFixture {
 protected:
  std::array<double, 3> solved_fluxes() {
    EXPECT_EQ(run("calc_field_single()"), "") << log();
    std::array<double, 3> psi{};
    for (int w = 1; w <= 3; ++w) {
      int kind = calc::kSrcWinding;
      float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
      EXPECT_EQ(call([&] { calc::calc_flux_wdg(kind, w, fr, fi, cr, ci, turns); }), "");
      psi[static_cast<std::size_t>(w - 1)] = fr;
    }
    return psi;
  }
};

TEST_F(MagnetCurrentDensity, TheFieldsOfTheMagnetAndOfItsCurrentAddUp) {
  build_sm_motor({});
  const std::array<double, 3> magnet = solved_fluxes();

  // 5 A/mm^2 in the magnet of the pole (28.5..33.5 mm, the pole axis at 45 degrees).
  const float at = 31.0f * std::sqrt(0.5f);
  const std::string xy = std::to_string(at) + ", " + std::to_string(at);
  ASSERT_EQ(run("def_currdens_se(" + xy + ", 5)"), "") << log();
  const std::array<double, 3> both = solved_fluxes();

  // The same region without its magnetisation: the current's field alone.
  int se = 0, status = 1;
  model::find_se_at_xy(at * 1e-3f, at * 1e-3f, se, status);
  ASSERT_EQ(status, 0);
  std::vector<std::int32_t> elements;
  int owner = se;
  model::get_se_ele(model::kByKey, owner, elements);
  ASSERT_FALSE(elements.empty());
  for (std::int32_t e : elements) {
    model::db().ele_table.mag_1[static_cast<std::size_t>(e)] = 0.0f;
    model::db().ele_table.mag_2[static_cast<std::size_t>(e)] = 0.0f;
  }
  const std::array<double, 3> current = solved_fluxes();

  double scale = 0.0;
  for (double v : magnet) scale = std::max(scale, std::fabs(v));
  ASSERT_GT(scale, 0.1);
  double current_scale = 0.0;
  for (double v : current) current_scale = std::max(current_scale, std::fabs(v));
  ASSERT_GT(current_scale, 0.01 * scale);  // the current links a flux of its own
  for (std::size_t w = 0; w < 3; ++w)
    EXPECT_NEAR(both[w], magnet[w] + current[w], 1e-3 * scale) << "winding " << w + 1;
}

}  // namespace magnet_current_density_test
}  // namespace quelm::qsl::test
