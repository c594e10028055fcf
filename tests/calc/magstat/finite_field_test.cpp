// A source or a material whose products a field solution cannot hold (an infinite current
// density, an infinite reluctivity) gives node potentials that are not finite numbers. Before,
// the solution returned success with B = -nan and the model was saved with it; now every road
// of the field calculation fails with its status and message and takes the field out of the
// model, from which the next solution starts afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/finite_field.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "calc/ac_models.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace finite_field_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A 40 mm square of air with a 10 mm coil side in its middle.
test::Model square(float coil_density, float coil_nu) {
  const std::vector<double> lines = test::grid_lines({0.0, 0.015, 0.025, 0.04}, 0.005);
  return test::grid_model(lines, lines, {{1.0f}, {coil_nu, coil_density}},
                          [](double x, double y) {
                            return x > 0.015 && x < 0.025 && y > 0.015 && y < 0.025 ? 1 : 0;
                          });
}

int solve_static(int solver) { return test::solve_linear(kCoordCartesian, solver); }

bool every_potential_zero() {
  const model::NodTable& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nt.vp_re[u] != 0.0f || nt.vp_im[u] != 0.0f) return false;
  }
  return true;
}

TEST(FiniteField, ASolutionThatIsNotFiniteFailsOnEveryRoadAndLeavesNoField) {
  struct Case {
    const char* road;
    float density, nu;
    std::function<int()> solve;
  };
  const Case cases[] = {
      {"static, direct solver, infinite current density", kInf, 1.0f, [] { return solve_static(1); }},
      {"static, own solver, infinite current density", kInf, 1.0f, [] { return solve_static(0); }},
      {"static, direct solver, infinite reluctivity", 1e6f, kInf, [] { return solve_static(1); }},
      {"time-harmonic, infinite current density", kInf, 1.0f,
       [] { return test::solve_ac(2.0 * M_PI * 50.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    reset_state();
    test::AcMessages& messages = test::install_ac_messages();
    square(c.density, c.nu);
    EXPECT_EQ(c.solve(), calc::kStatusNotFinite);
    EXPECT_EQ(calc::non_finite_node(), 0);
    EXPECT_TRUE(every_potential_zero());
    bool named = false;
    for (const std::string& t : messages.texts)
      named = named || t.find("the field solution is not finite (") == 0;
    EXPECT_TRUE(named);
    // The element reluctivities the next solution starts from are finite again.
    const model::EleTable& et = model::db().ele_table;
    for (int k = 1; k <= et.hwm; ++k)
      EXPECT_TRUE(std::isfinite(et.reluc_1[static_cast<std::size_t>(k)])) << k;
  }
}

TEST(FiniteField, AFiniteSourceAfterAFailedSolutionSolvesAsOnAFreshModel) {
  reset_state();
  test::Model m = square(1e6f, 1.0f);
  ASSERT_EQ(solve_static(1), 0);
  std::vector<float> fresh(model::db().nod_table.vp_re.begin(),
                           model::db().nod_table.vp_re.end());
  const auto coil = static_cast<std::size_t>(m.se[1]);
  model::db().se_table.curd_re[coil] = kInf;
  ASSERT_EQ(solve_static(1), calc::kStatusNotFinite);
  model::db().se_table.curd_re[coil] = 1e6f;
  ASSERT_EQ(solve_static(1), 0);
  const model::NodTable& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k)
    EXPECT_EQ(nt.vp_re[static_cast<std::size_t>(k)], fresh[static_cast<std::size_t>(k)]) << k;
}

}  // namespace
}  // namespace finite_field_test
}  // namespace quelm::magstat
