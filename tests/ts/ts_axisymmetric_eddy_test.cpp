// Eddy currents of an axisymmetric (r-z) model in time against figures by hand: a thin copper
// tube in a long coil whose current is switched on, one backward step dt = tau from zero (tau =
// mu0 sigma d r / 2, the tube's screening time): inside the tube B_in = B0 dt / (dt + tau), and
// the tube carries the density sigma r B_in / (2 dt) that the flux change drives round it,
// whatever the iron length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/ec_density.h"
#include "model/mesh/element_geometry.h"
#include "calc/rz_conductor_models.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_circuit_data.h"
#include "io/files/model_file_state.h"
#include "model/windings/winding_tables.h"
#include "store/buffers/ts_work_buffer.h"
#include "support/result_rows.h"
#include "support/test_support.h"
#include "ts/ts_numbering.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"
#include "ts/ts_step_direct.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::ts {
namespace ts_axisymmetric_eddy_test {
namespace {

using magstat::test::RzRing;
using magstat::test::RzTube;

using WholeRun = Status (*)(const TsRunArgs&, float&, std::string&, int);

// The ring in r-z at two iron lengths, and its section in a plane model (a straight bar).
struct RingCase {
  int coords;
  float iron_mm;
};
constexpr RingCase kRingCases[] = {{kCoordRz, 1000.0f}, {kCoordRz, 250.0f},
                                   {kCoordCartesian, 250.0f}};

// Its resistance by hand: the ring's 2 pi / (sigma h ln(r2/r1)), the bar's l / (sigma S).
double ring_resistance(const RingCase& c) {
  const double area = (RzRing::kOuter - RzRing::kInner) * RzRing::kHeight;
  return c.coords == kCoordRz ? RzRing::resistance() : c.iron_mm / 1000.0 / (RzRing::kSigma * area);
}

// The ring of bar kind `bar` in the coordinates and iron length given, fed by the constant
// source `source` of `value` (A or V), run three steps by `run` in the folder entered (its
// files "ring.stv" and "ring.stc"); the run's status code, its message in `msg`.
int run_ring(int bar, int coords, float iron_mm, int source, double value, WholeRun run,
             std::string& msg) {
  reset_state();
  const RzRing g = magstat::test::rz_ring(bar);
  state().io.model_file->model_name = "ring";
  state().base.machine->arm_length = iron_mm;
  control().coord_system = coords;
  control().nonlin_flag = 0;
  control().direct_solver = 1;
  int status = 0;
  model::lua_def_ext_source(g.wb, model::kWaveConst, source, static_cast<float>(value), 0.0f,
                            0.0f, status, msg);
  constexpr float kDt = 1000.0f;
  const TsRunArgs a{0, 3 * kDt, 0.999f * kDt, kDt, kDt, 0.01f, 0.1f};
  float end = 0.0f;
  return run(a, end, msg, 80).code;
}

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
      model::ele_center(e, x, y);
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      const double j = RzTube::kSigma * x * b_in / (2.0 * dt);
      EXPECT_NEAR(std::fabs(jr), j, 0.03 * j) << e;
    }
  }
}

// The coil of the same model as copper wires (fill 0.5): its resistance in the direct step's
// circuit and in the current formulation is that of N turns round the axis, R = N^2 2 pi r_m /
// (sigma f S) with r_m the mean radius of its section; the iron length plays no part.
TEST(TsAxisymmetricEddy, ACoilsTurnsAreRingsRoundTheAxis) {
  constexpr double kFill = 0.5;
  const double w = RzTube::kCoilOuter - RzTube::kCoilInner;
  const double r_coil = RzTube::kTurns * RzTube::kTurns * 2.0 * M_PI *
                        (RzTube::kCoilInner + RzTube::kCoilOuter) / 2.0 /
                        (RzTube::kSigma * kFill * w * RzTube::kHeight);
  for (const float iron_mm : {1000.0f, 250.0f}) {
    SCOPED_TRACE(iron_mm);
    const RzTube t = magstat::test::rz_tube();
    auto& st = model::db().se_table;
    st.conduc[static_cast<std::size_t>(t.coil_se)] = static_cast<float>(RzTube::kSigma);
    st.fill_factor[static_cast<std::size_t>(t.coil_se)] = static_cast<float>(kFill);
    state().base.machine->arm_length = iron_mm;
    control().coord_system = kCoordRz;
    control().nonlin_flag = 0;
    control().direct_solver = 1;
    int status = 0;
    std::string msg;
    model::lua_def_ext_source(t.wb, model::kWaveConst, model::kExtSourceCurrent,
                              static_cast<float>(RzTube::kAmps), 0.0f, 0.0f, status, msg);
    ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
    EXPECT_NEAR(ts_system().wdg_resist[static_cast<std::size_t>(t.wb)], r_coil, 2e-3 * r_coil);
    EXPECT_NEAR(calc_wdg_resist(t.wb), r_coil, 2e-3 * r_coil);
  }
}

// The same coil without the tube switched on in the direct step (steps of dt = L / R, L its
// inductance psi / I by hand): fed by current, half of kAmps in a first step from zero and kAmps
// in the next, its voltage word is R I + (psi(I) - psi(I / 2)) / dt, the flux change of its
// turns round the axis; fed by no voltage in a first step and by R kAmps in the next, its current
// is then U / (R + L / dt), half of kAmps. Both took the iron length for 2 pi.
TEST(TsAxisymmetricEddy, ACoilsFluxLinkageIsThatOfItsRings) {
  constexpr double kFill = 0.5;
  const double w = RzTube::kCoilOuter - RzTube::kCoilInner;
  const double r_coil = RzTube::kTurns * RzTube::kTurns * 2.0 * M_PI *
                        (RzTube::kCoilInner + RzTube::kCoilOuter) / 2.0 /
                        (RzTube::kSigma * kFill * w * RzTube::kHeight);
  const double l_coil = magstat::test::coil_flux() / RzTube::kAmps;
  const double dt = l_coil / r_coil;
  for (const int kind : {model::kWdgWiresCurrent, model::kWdgWiresVoltage}) {
    for (const float iron_mm : {1000.0f, 250.0f}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << iron_mm << " mm");
      const RzTube t = magstat::test::rz_tube(kind);
      auto& st = model::db().se_table;
      st.conduc[static_cast<std::size_t>(t.tube_se)] = 0.0f;
      st.conduc[static_cast<std::size_t>(t.coil_se)] = static_cast<float>(RzTube::kSigma);
      st.fill_factor[static_cast<std::size_t>(t.coil_se)] = static_cast<float>(kFill);
      state().base.machine->arm_length = iron_mm;
      control().coord_system = kCoordRz;
      control().nonlin_flag = 0;
      control().direct_solver = 1;
      const bool by_current = kind == model::kWdgWiresCurrent;
      const double u0 = r_coil * RzTube::kAmps;
      int status = 0;
      std::string msg;
      model::lua_def_ext_source(t.wb, model::kWaveConst,
                                by_current ? model::kExtSourceCurrent : model::kExtSourceVoltage,
                                static_cast<float>(by_current ? RzTube::kAmps : u0), 0.0f, 0.0f,
                                status, msg);
      ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
      TsState& ts = ts_state();
      ts.dt = static_cast<float>(dt);
      auto& wt = model::db().wb_table;
      const auto W = static_cast<std::size_t>(t.wb);
      int not_init = 1;
      for (int k = 0; k < 2; ++k) {
        if (by_current) {
          wt.cur_re[W] = static_cast<float>(RzTube::kAmps * (k == 0 ? 0.5 : 1.0));
        } else {
          wt.volt_re[W] = static_cast<float>(k == 0 ? 0.0 : u0);
        }
        TsStepResult r;
        ASSERT_EQ(calc_vp_ts_dvp(k, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1e30f}, 0.0,
                                 not_init, r, msg),
                  0)
            << msg;
      }
      if (by_current) {
        const double expected = r_coil * RzTube::kAmps + 0.5 * l_coil * RzTube::kAmps / dt;
        EXPECT_NEAR(std::fabs(wt.volt_re[W]), expected, 0.01 * expected);
      } else {
        EXPECT_NEAR(std::fabs(wt.cur_re[W]), 0.5 * RzTube::kAmps, 0.01 * RzTube::kAmps);
      }
    }
  }
}

// The copper ring (r 75 .. 85 mm, 10 mm high) as a bar of one turn fed by a constant 1 kA, run
// by both formulations in three steps of 1000 s (its field settled): its voltage over its
// current is the ring's resistance 2 pi / (sigma h ln(r2 / r1)), 8.6552e-5 ohm, whatever the
// iron length, and the current formulation's field is that of the vector-potential one, whose
// ring carries sigma U / (2 pi r). The same section in a plane model is a straight bar of the
// iron length l, l / (sigma S). The current formulation spread the ring's current uniformly
// (8.6665e-5 ohm, the mean turn's 2 pi r_m / (sigma S)) and drove its eddy currents by u / l.
TEST(TsAxisymmetricEddy, ACurrentFedRingsVoltageIsItsResistanceTimesItsCurrent) {
  constexpr double kAmps = 1000.0;
  for (const RingCase& c : kRingCases) {
    const double r = ring_resistance(c);
    std::vector<float> field[2];
    for (const int f : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (c.coords == kCoordRz ? "r-z, " : "plane, ")
                                      << c.iron_mm << " mm, "
                                      << (f == 0 ? "calc_field_ts" : "calc_field_ts_dcur"));
      const WholeRun run = f == 0 ? calc_field_ts : calc_field_ts_dcur;
      quelm::test::ScratchDir scratch;
      scratch.enter();
      std::string msg;
      ASSERT_EQ(run_ring(model::kWdgBarCurrent, c.coords, c.iron_mm, model::kExtSourceCurrent,
                         kAmps, run, msg),
                0)
          << msg;
      // The voltage the run wrote for its last step (time and voltage on each line).
      const std::string stv = quelm::test::read_file("ring.stv");
      const auto rows = quelm::test::section_rows(stv, "Time [s]", 2);
      ASSERT_FALSE(rows.empty()) << stv;
      EXPECT_NEAR(std::fabs(rows.back()[1]) / kAmps, r, 3e-4 * r);
      control().problem_type = kProblemTransient;
      const store::TsBufferView last_step;
      const auto& nt = model::db().nod_table;
      for (int k = 1; k <= nt.hwm; ++k) field[f].push_back(nt.vp_re[static_cast<std::size_t>(k)]);
    }
    ASSERT_EQ(field[0].size(), field[1].size());
    float peak = 0.0f, apart = 0.0f;
    for (std::size_t k = 0; k < field[0].size(); ++k) {
      peak = std::max(peak, std::fabs(field[0][k]));
      apart = std::max(apart, std::fabs(field[1][k] - field[0][k]));
    }
    EXPECT_LT(apart, 2e-5f * peak) << "largest potential " << peak;
  }
}

// The ring as a bar fed by the constant voltage R x 1 kA (R its resistance by hand), run the
// same way: the voltage word each formulation records for its last step is the ring's
// voltage, whatever the iron length, and the ring carries 1 kA. The same section in a plane
// model is a straight bar of the iron length, R = l / (sigma S). The current formulation's
// strands (one a conductor element) recorded the mean of their field u / (2 pi r), 0.1722 V
// for 0.0866 V, and each took the mean turn's resistance R_W S / a instead of its own ring's,
// carrying 998.69 A.
TEST(TsAxisymmetricEddy, AVoltageFedRingRecordsItsVoltageAndCarriesItsCurrent) {
  constexpr double kAmps = 1000.0;
  for (const RingCase& c : kRingCases) {
    const double r = ring_resistance(c);
    const double u0 = r * kAmps;
    for (const int f : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (c.coords == kCoordRz ? "r-z, " : "plane, ")
                                      << c.iron_mm << " mm, "
                                      << (f == 0 ? "calc_field_ts" : "calc_field_ts_dcur"));
      const WholeRun run = f == 0 ? calc_field_ts : calc_field_ts_dcur;
      quelm::test::ScratchDir scratch;
      scratch.enter();
      std::string msg;
      ASSERT_EQ(run_ring(model::kWdgBarVoltage, c.coords, c.iron_mm, model::kExtSourceVoltage, u0,
                         run, msg),
                0)
          << msg;
      const std::string stv = quelm::test::read_file("ring.stv");
      const auto rows = quelm::test::section_rows(stv, "Time [s]", 2);
      ASSERT_FALSE(rows.empty()) << stv;
      EXPECT_NEAR(std::fabs(rows.back()[1]), u0, 3e-4 * u0);
      // The current the run wrote for its last step.
      const std::string stc = quelm::test::read_file("ring.stc");
      const auto amps = quelm::test::section_rows(stc, "Time [s]", 2);
      ASSERT_FALSE(amps.empty()) << stc;
      EXPECT_NEAR(std::fabs(amps.back()[1]), kAmps, 3e-4 * kAmps);
    }
  }
}

}  // namespace
}  // namespace ts_axisymmetric_eddy_test
}  // namespace quelm::ts
