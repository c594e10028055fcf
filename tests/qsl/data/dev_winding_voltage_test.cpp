// The winding reader's voltage of a time-harmonic solution against its flux linkage: a coil of
// one turn of wires over the section of the copper ring (r 75 .. 85 mm, 10 mm high) fed by
// 1 kA at 50 Hz, in an r-z model and as a straight coil of a plane one, with the script's unit
// of length m and mm. The plane coil's voltage is per unit of length (a thousandth of the
// figure per metre for mm, w times its flux linkage per mm); the ring's voltage and flux
// linkage are the whole ring's (V and Wb) whatever the unit, the voltage w times the flux
// linkage. The ring's voltage read 1 / (2 pi) of that times the unit (1.32e-5 V for 0.0832 V
// with mm) and its flux linkage a thousandth with m.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/rz_conductor_models.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "qsl/commands/field_calc_commands.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_sreg_data.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {
namespace dev_winding_voltage_test {
namespace {

std::complex<double> wdg_item(int key, std::string_view name) {
  DevData data;
  EXPECT_TRUE(dev_read_wdg_data(kAccKey, key, name, data)) << data.message;
  const double re = data.reals.empty() ? 0.0 : data.reals[0];
  const double im = data.reals.size() > 1 ? data.reals[1] : 0.0;
  return {re, im};
}

TEST(DevWindingVoltage, AWindingsVoltageIsOmegaTimesItsFluxLinkageInItsUnits) {
  constexpr double kFreq = 50.0, kAmps = 1000.0;
  const double w = 2.0 * M_PI * kFreq;
  for (const int coords : {kCoordCartesian, kCoordRz}) {
    const bool rz = coords == kCoordRz;
    std::complex<double> volt[2], flux[2];  // with the unit m, then mm
    for (const int u : {0, 1}) {
      const double unit = u == 0 ? 1.0 : 1e-3;
      SCOPED_TRACE(testing::Message() << (rz ? "r-z" : "plane") << ", unit " << unit << " m");
      reset_state();
      const magstat::test::RzRing g = magstat::test::rz_ring(model::kWdgWiresCurrent);
      control().coord_system = coords;
      state().base.machine->arm_length = 1000.0f;
      auto& d = model::db();
      d.wb_table.cur_re[static_cast<std::size_t>(g.wb)] = static_cast<float>(kAmps);
      d.sr_table.cur_re[static_cast<std::size_t>(g.sr)] = static_cast<float>(kAmps);
      model::set_wdg_curdens(g.wb, 0);
      control().problem_type = kProblemMagnetodynamic;
      control().nonlin_flag = 0;
      set_solver_flag(1);
      state().calc.fe_contr->num_nonl_it = 1.0f;
      qsl_state().unit_of_length = unit;
      std::string message;
      ASSERT_GE(calc_field_single_direct(1, 1, 0.001f, 2, static_cast<float>(w), message), 0)
          << message;
      flux[u] = wdg_item(g.wb, "flux");
      volt[u] = wdg_item(g.wb, "volt");
      ASSERT_GT(std::abs(flux[u]), 0.0);
    }
    SCOPED_TRACE(rz ? "r-z" : "plane");
    // The voltage per unit of length of the plane coil, a thousandth per mm; the ring's whole.
    const double ratio = rz ? 1.0 : 1e-3;
    EXPECT_NEAR(std::abs(volt[1]), ratio * std::abs(volt[0]), 1e-4 * std::abs(volt[1]));
    // With the unit mm the flux linkage is per mm, or the ring's; the voltage is w times it.
    EXPECT_NEAR(std::abs(volt[1]), w * std::abs(flux[1]), 1e-4 * std::abs(volt[1]));
    if (rz) {
      EXPECT_NEAR(std::abs(flux[0]), std::abs(flux[1]), 1e-4 * std::abs(flux[1]));
      EXPECT_NEAR(std::abs(volt[0]), w * std::abs(flux[0]), 1e-4 * std::abs(volt[0]));
    }
  }
}

}  // namespace
}  // namespace dev_winding_voltage_test
}  // namespace quelm::qsl
