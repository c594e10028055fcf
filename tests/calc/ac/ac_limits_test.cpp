// The limits of a time-harmonic solution: 1000 massive conductors, 70000 elements and 80000
// unknowns, those of the model database.
#include <gtest/gtest.h>

#include <vector>

#include "calc/ac_models.h"
#include "calc/ac/ac_system.h"
#include "calc/field_models.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/winding_tables.h"

namespace quelm::magstat {
namespace ac_limits_test {
namespace {

// A small coil model with `bars` subregions of bars fed by a current that own no
// superelement (each counts as a conductor).
void coil_with_bars(int bars) {
  const std::vector<double> xs = test::grid_lines({0.0, 0.03, 0.04, 0.06}, 0.01);
  const std::vector<double> ys = test::grid_lines({0.0, 0.02, 0.03, 0.05}, 0.01);
  test::grid_model(xs, ys, {{1.0f}, {1.0f, 1e6f}}, [](double x, double y) {
    return x > 0.03 && x < 0.04 && y > 0.02 && y < 0.03 ? 1 : 0;
  });
  for (int i = 0; i < bars; ++i) {
    int sr = 0;
    model::nxt_srkey(sr);
    model::SrFields s;
    s.type = model::kWdgBarCurrent;
    s.curdir = 1;
    model::writ_sr(sr, s);
  }
}

// The model database holds at most 1000 subregions, so a solution meets at most 1000
// conductors: all of them get their unknown and their index.
TEST(AcLimits, AThousandConductorsAreTheLimitAndAllGetTheirUnknown) {
  reset_state();
  coil_with_bars(calc::kAcMaxConductors);
  calc::AcSystem s;
  ASSERT_EQ(calc::c_number_eqs(s), 0);
  EXPECT_EQ(calc::get_cond_windings(s), 0);
  EXPECT_EQ(s.n_cond, calc::kAcMaxConductors);
  const auto& sr = model::db().sr_table;
  EXPECT_EQ(sr.word[static_cast<std::size_t>(s.conductors.back().sr)], calc::kAcMaxConductors);
  EXPECT_EQ(calc::kAcMaxConductors, model::kMaxSubregions);
  EXPECT_EQ(calc::kAcMaxElements, model::kMaxElements);
  EXPECT_EQ(calc::kAcMaxUnknowns, model::kMaxNodes);
}

}  // namespace
}  // namespace ac_limits_test
}  // namespace quelm::magstat
