// The hand-over of an identification to the PM-Syn macro: the d-axis angle step the values
// are taken from, and the inductance of an empty place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "ui/cadmenus/ldlq_menu_values.h"

namespace quelm::ui {
namespace ldlq_hand_over_test {
namespace {

TEST(LdLqHandOver, TheDAxisStepIsTheFirstAngleAtZeroOrHalfATurn) {
  struct Case {
    std::vector<float> betas;
    int step;
  } cases[] = {{{180, 90, 60, 30}, 1}, {{90, 60, 30}, 1}, {{90, 45, 0}, 3},
               {{90, -180, 0}, 2}, {{}, 1}};
  calc::IdentGrid& g = *state().calc.ident_grid;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  control().coord_system = kCoordPolar;
  for (const Case& c : cases) {
    g = calc::IdentGrid{};
    mc.n_beta = static_cast<int>(c.betas.size());
    mc.n_cur = 1;
    for (std::size_t j = 0; j < c.betas.size(); ++j) {
      g.angles[j] = c.betas[j];
      g.ld[0][j] = 1e-3f * static_cast<float>(j + 1);  // the step shows in Ld
      g.lq[0][j] = 2e-3f;
    }
    g.ld[0][0] = std::max(g.ld[0][0], 1e-3f);
    const LdLqMenuValues v = prepare_ldlq_menu_values(kLdLqTables);
    EXPECT_FLOAT_EQ(v.par[4], 1e-3f * static_cast<float>(c.step)) << c.betas.size();
  }
}

TEST(LdLqHandOver, AnEmptyInductanceIsTheFirstOfItsTable) {
  calc::IdentGrid& g = *state().calc.ident_grid;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  control().coord_system = kCoordPolar;
  g = calc::IdentGrid{};
  mc.n_beta = 2;
  mc.n_cur = 2;
  g.angles[0] = 0.0f;
  g.angles[1] = 30.0f;
  g.ld[0][0] = 4e-3f;
  g.lq[0][0] = 5e-3f;
  g.magnet_flux[1] = 0.2f;
  const LdLqMenuValues v = prepare_ldlq_menu_values(kLdLqTables);
  EXPECT_FLOAT_EQ(v.par[4], 4e-3f) << "Ld 0 at (current 2, d axis)";
  EXPECT_FLOAT_EQ(v.par[5], 5e-3f);
  EXPECT_FLOAT_EQ(v.par[13], v.par[9] / 4e-3f) << "the field-weakening current from it";
}

}  // namespace
}  // namespace ldlq_hand_over_test
}  // namespace quelm::ui
