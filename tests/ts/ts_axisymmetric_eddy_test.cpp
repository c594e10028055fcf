// Eddy currents of an axisymmetric (r-z) model in time against figures by hand: a thin copper
// tube in a long coil whose current is switched on, one backward step dt = tau from zero (tau =
// mu0 sigma d r / 2, the tube's screening time): inside the tube B_in = B0 dt / (dt + tau), and
// the tube carries the density sigma r B_in / (2 dt) that the flux change drives round it,
// whatever the iron length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/ec_density.h"
#include "calc/fe/ele_integration.h"
#include "calc/rz_conductor_models.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_circuit_data.h"
#include "ts/ts_numbering.h"
#include "ts/ts_state.h"
#include "ts/ts_step_direct.h"

namespace quelm::ts {
namespace ts_axisymmetric_eddy_test {
namespace {

using magstat::test::RzTube;

TEST(TsAxisymmetricEddy, ATubeScreensTheFieldOfASwitchedCoilWithItsTimeConstant) {
  for (const float iron_mm : {1000.0f, 250.0f}) {
    SCOPED_TRACE(iron_mm);
    const RzTube t = magstat::test::rz_tube();
    state().base.machine->arm_length = iron_mm;
    control().coord_system = kCoordRz;
    control().nonlin_flag = 0;
    control().direct_solver = 1;
    int status = 0;
    std::string msg;
    model::lua_def_ext_source(t.wb, model::kWaveConst, model::kExtSourceCurrent,
                              static_cast<float>(RzTube::kAmps), 0.0f, 0.0f, status, msg);
    ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
    TsState& ts = ts_state();
    const double dt = RzTube::tau();
    ts.dt = static_cast<float>(dt);
    model::db().wb_table.cur_re[static_cast<std::size_t>(t.wb)] = static_cast<float>(RzTube::kAmps);
    int not_init = 1;
    TsStepResult r;
    ASSERT_EQ(calc_vp_ts_dvp(0, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1e30f}, 0.0, not_init,
                             r, msg),
              0)
        << msg;
    const double b_in = std::fabs(t.b_inside());
    EXPECT_NEAR(b_in / RzTube::b0(), 0.5, 0.01);
    control().problem_type = kProblemTransient;
    for (const int e : model::se_element_keys(t.tube_se)) {
      float x = 0.0f, y = 0.0f;
      calc::ele_center(e, x, y);
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      const double j = RzTube::kSigma * x * b_in / (2.0 * dt);
      EXPECT_NEAR(std::fabs(jr), j, 0.03 * j) << e;
    }
  }
}

}  // namespace
}  // namespace ts_axisymmetric_eddy_test
}  // namespace quelm::ts
