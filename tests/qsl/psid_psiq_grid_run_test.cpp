// The psi-d/psi-q identification loop on the identification engine: the four-pole PM sector of
// the air-gap fixtures (linear iron) turned over one electrical period with sinusoidal phase
// currents, solved on a grid of 3 d currents by 4 q currents. In linear iron the flux linkage
// is affine in the currents, so every table of the grid is the sum of its row and its column;
// a grid read across (d and q steps exchanged) is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/calc_psid_psiq_grid.h"
#include "ident_run_fixture.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/poc_file.h"

namespace quelm::qsl::test {
namespace psid_psiq_grid_run_test {

constexpr double kPi = 3.141592653589793;

class PsidPsiqGridRun : public IdentRunFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    build_ident_model("pm_poles(0, true)", 0.02625f);
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = 7;  // 30 degree steps over one electrical period (180 degrees)
    mc.range_phi = 180.0f;
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    t.shape.code = model::kShapeSin;
    for (std::size_t w = 0; w < 3; ++w) t.amplitude[w] = 1.0f;
  }

  void grid(const std::vector<double>& id, const std::vector<double>& iq) {
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.num_id_steps = static_cast<int>(id.size());
    mc.id_cur_index = static_cast<int>(iq.size());
    calc::IdentGrid& g = *state().calc.ident_grid;
    for (std::size_t i = 0; i < id.size(); ++i)
      for (std::size_t j = 0; j < iq.size(); ++j) {
        g.grid_amp[i][j] = static_cast<float>(std::hypot(id[i], iq[j]));
        g.grid_angle[i][j] = static_cast<float>(std::atan2(id[i], iq[j]) * 180.0 / kPi);
      }
  }

  calc::PsidPsiqGridArgs identify() {
    calc::PsidPsiqGridArgs a;
    a.speed = 1500.0f;
    a.file_flag = 0;
    EXPECT_EQ(call([&] { calc::calc_psid_psiq_grid(a); }), "");
    return a;
  }
};

TEST_F(PsidPsiqGridRun, EveryTableIsTheSumOfItsDRowAndItsQColumn) {
  const std::vector<double> id = {-20, -10, -5}, iq = {5, 10, 15, 20};
  grid(id, iq);
  const calc::PsidPsiqGridArgs a = identify();
  ASSERT_EQ(a.status, 0) << a.message;
  ASSERT_EQ(a.samples, 7);
  const calc::IdentGrid& g = *state().calc.ident_grid;
  double scale = 0.0;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      scale = std::max<double>(scale, std::hypot(g.grid_psi_d[i][j], g.grid_psi_q[i][j]));
  ASSERT_GT(scale, 0.0);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 4; ++j) {
      SCOPED_TRACE("d step " + std::to_string(i + 1) + " q step " + std::to_string(j + 1));
      EXPECT_NEAR(g.grid_id[i][j], id[i], 1e-4);
      EXPECT_NEAR(g.grid_iq[i][j], iq[j], 1e-4);
      for (const auto* t : {&g.grid_psi_d, &g.grid_psi_q}) {
        const double affine = (*t)[i][0] + (*t)[0][j] - (*t)[0][0];
        EXPECT_NEAR((*t)[i][j], affine, 2e-3 * scale);
      }
    }
  // The flux linkage changes along both axes.
  EXPECT_GT(std::fabs(g.grid_psi_d[2][0] - g.grid_psi_d[0][0]) +
                std::fabs(g.grid_psi_q[2][0] - g.grid_psi_q[0][0]),
            1e-3 * scale);
  EXPECT_GT(std::fabs(g.grid_psi_d[0][3] - g.grid_psi_d[0][0]) +
                std::fabs(g.grid_psi_q[0][3] - g.grid_psi_q[0][0]),
            1e-3 * scale);
}

}  // namespace psid_psiq_grid_run_test
}  // namespace quelm::qsl::test
