// The script commands of the transient runs: the defaults of the whole-run arguments, the
// error texts of the runs, of a step before the initialisation and of the start currents, and
// the settings of `set_calc_mode` and `set_ext_torque`.
#include "qsl/commands/ts_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "qsl/macros/pre_models_fixture.h"
#include "qsl/qsl_fixture.h"
#include "ts/slide_interface.h"
#include "ts/ts_ring_mesh.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_model.h"

namespace quelm::qsl::test {
namespace {

class TsCommands : public QslFixture {};

TEST_F(TsCommands, WholeRunArgumentsTakeTheirDefaults) {
  struct Case {
    std::vector<double> given;
    ts::TsRunArgs want;
  };
  const Case cases[] = {
      {{0, 0.02, 0.001}, {0, 0.02f, 0.001f, 1e-6f, 0.01f, 0.01f, 0.1f}},
      {{2.9, 0.02, 0.001, 1e-4, 1e-3}, {2, 0.02f, 0.001f, 1e-4f, 1e-3f, 0.01f, 0.1f}},
      {{1, 0.5, 0.01, 1e-5, 2e-3, 0.02, 0.2}, {1, 0.5f, 0.01f, 1e-5f, 2e-3f, 0.02f, 0.2f}},
  };
  for (const Case& c : cases) {
    lua_settop(L, 0);
    for (double v : c.given) lua_pushnumber(L, v);
    const ts::TsRunArgs a = ts_run_args(L);
    EXPECT_EQ(a.mode, c.want.mode);
    EXPECT_FLOAT_EQ(a.duration, c.want.duration);
    EXPECT_FLOAT_EQ(a.out_interval, c.want.out_interval);
    EXPECT_FLOAT_EQ(a.dt_min, c.want.dt_min) << c.given.size();
    EXPECT_FLOAT_EQ(a.dt_max, c.want.dt_max);
    EXPECT_FLOAT_EQ(a.err_min, c.want.err_min);
    EXPECT_FLOAT_EQ(a.err_max, c.want.err_max);
  }
  lua_settop(L, 0);
}

TEST_F(TsCommands, RunFailuresAndAStepBeforeTheInitialisationAreScriptErrors) {
  struct Case {
    const char* code;
    const char* error;
  };
  // Without a step solver built in the runs report its name.
  const Case cases[] = {
      {"calc_field_ts_dcur(0, 0.01, 0.001)", "\ncalc_field_ts(),\ncalc_vp_ts is not available"},
      {"calc_field_ts_dvp(0, 0.01, 0.001)", "\ncalc_field_ts(),\ncalc_vp_ts_dvp is not available"},
      {"calc_field_ts(0, 0.01, 0.001)", "\ncalc_field_ts(),\ncalc_vp_ts_dvp is not available"},
      {"calc_field_ts_step(0, 1e-5, 1e-3)", "\ncalc_field_ts_step(),\nCalculation not initialized"},
      {"calc_start_currents(0.01, 0.01)", "\ncalc_start_currents(),\nt_to must be greater then t_from"},
      {"calc_start_currents(0.0, 0.01, 3)", "\ncalc_start_currents(),\nt_from to small (no simulation data)"},
  };
  ts::ts_state().services.step_dvp = nullptr;
  ts::ts_state().services.step_dcur = nullptr;
  for (const Case& c : cases) {
    const std::string e = run(c.code);
    EXPECT_TRUE(command_error(e)) << c.code << ": " << e;
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.code << ": " << e;
  }
  EXPECT_FALSE(run("calc_field_ts(0, 0.01)").empty());
  EXPECT_EQ(run("calc_field_ts_finish(1, 2)"), "");
}

// The stepwise start and the start currents have no value of their own: the script gets back
// the last argument it gave, as it gave it.
TEST_F(TsCommands, StartAndStartCurrentsGiveBackTheirLastArgument) {
  ts::test::RingSpec spec;
  spec.radii = {0.02f, 0.025f, 0.03f};
  ts::test::make_ring_mesh(spec);
  ts::test::add_wire(1, 0.1f, 2.0f);
  // A step that takes every step as it is proposed, doubling the next up to the largest.
  ts::TsServices& sv = ts::ts_state().services;
  sv.step_dvp = [](int, float& new_dt, float& dt_used, int& repeat, float, float, float,
                   float dt_max, float) -> Status {
    ts::TsState& s = ts::ts_state();
    dt_used = s.dt;
    repeat = 0;
    new_dt = std::min(2.0f * s.dt, dt_max);
    s.not_init = 0;
    return {};
  };
  sv.step_dvp_it = sv.step_dvp;
  struct Case {
    const char* code;
    const char* result;
  };
  const Case cases[] = {
      {"r = calc_field_ts_init(1e-4, 1e-3)", "0.001"},
      {"r = calc_field_ts_init(1e-4, 1e-3, 0.02, 0.2)", "0.2"},
      {"r = calc_field_ts_init(1e-4, 1e-3, '0.02')", "0.02"},
      {"calc_field_ts_finish() r = calc_field_ts(0, 0.02, 0.001, 1e-3, 1e-3) "
       "r = calc_start_currents(0.005, 0.015)",
       "0.015"},
      {"r = calc_start_currents(0.005, 0.015, 'avg')", "avg"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string("r = nil ") + c.code), "") << c.code;
    EXPECT_EQ(eval("r"), c.result) << c.code;
  }
  ts::calc_field_ts_finish();
  sv.step_dvp = nullptr;
  sv.step_dvp_it = nullptr;
}

TEST_F(TsCommands, SettingsAreStoredAsGiven) {
  ASSERT_EQ(run("set_calc_mode(2, 15, -30)\nset_ext_torque(0.01, -0.5, 0.1, 0.2, 0.3, 9)"), "");
  const ts::TsState& s = ts::ts_state();
  EXPECT_EQ(s.calc_mode, 2);
  EXPECT_FLOAT_EQ(s.rotor_angle0, 15.0f);
  EXPECT_FLOAT_EQ(s.source_angle, -30.0f);
  EXPECT_FLOAT_EQ(s.inertia, 0.01f);
  EXPECT_EQ(s.load_coef, (std::array<float, 5>{-0.5f, 0.1f, 0.2f, 0.3f, 9.0f}));
  EXPECT_FALSE(run("set_ext_torque(1, 2, 3, 4, 5)").empty());
  EXPECT_FLOAT_EQ(s.inertia, 0.01f);
}

// The script command and its direct function refuse a negative inertia with the same words and
// keep the settings before; an inertia of 0 (a prescribed speed) stands on both.
TEST_F(TsCommands, ANegativeInertiaIsRefusedOnBothRoads) {
  ASSERT_EQ(run("set_ext_torque(0.01, 1, 0, 0, 0, 0)"), "");
  const ts::TsState& s = ts::ts_state();
  const std::string e = run("set_ext_torque(-0.5, 2, 0, 0, 0, 0)");
  EXPECT_NE(e.find("set_ext_torque(), argument 1 must not be negative (-0.5)"), std::string::npos)
      << e;
  std::string message;
  EXPECT_EQ(set_ext_torque_direct(-0.5f, {2, 0, 0, 0, 0}, message), 1);
  EXPECT_EQ(message, "argument 1 must not be negative (-0.5)");
  EXPECT_FLOAT_EQ(s.inertia, 0.01f);
  EXPECT_FLOAT_EQ(s.load_coef[0], 1.0f);
  EXPECT_EQ(set_ext_torque_direct(0.0f, {3, 0, 0, 0, 0}, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_FLOAT_EQ(s.inertia, 0.0f);
  EXPECT_FLOAT_EQ(s.load_coef[0], 3.0f);
}

// A sliding radius the script sets but never hands over to the machine data (the runs read that
// one) is refused before a run, naming both radii; the same radius in both passes the check.
TEST_F(TsCommands, ASlidingRadiusTheMachineDataLacksIsRefused) {
  ts::ts_state().services.step_dvp = nullptr;
  ts::ts_state().services.step_dcur = nullptr;
  const std::string refused =
      "m.sl_radius = 44.55 mm is not the sliding radius of the machine data (0 mm): "
      "pre_models(\"basic_modpar\") hands it over";
  ASSERT_EQ(run("m = m or {}\nm.sl_radius = 44.55"), "");
  for (const char* code : {"calc_field_ts(0, 0.01, 0.001)", "calc_field_ts_dcur(0, 0.01, 0.001)",
                           "calc_field_ts_init(1e-4, 1e-3)"}) {
    const std::string e = run(code);
    EXPECT_NE(e.find(refused), std::string::npos) << code << ": " << e;
  }
  state().base.machine->sl_radius = 0.04455f;
  const std::string e = run("calc_field_ts(0, 0.01, 0.001)");
  EXPECT_EQ(e.find("m.sl_radius"), std::string::npos) << e;
}

// The script gives the sliding radius in mm; the program keeps it in metres, and the cut takes
// the elements that cross that circle: the rotor-side nodes copied are those of the ring just
// inside it. One model (the fixture's) for each radius.
struct SlideRadiusCase {
  const char* radius_mm;
  float ring;  // m, radius of the copied nodes
};

class TsSlideRadius : public PreModelsFixture,
                      public ::testing::WithParamInterface<SlideRadiusCase> {};

TEST_P(TsSlideRadius, TheScriptRadiusInMillimetresCutsAtThatCircle) {
  const SlideRadiusCase& c = GetParam();
  ts::test::RingSpec spec;
  spec.radii = {0.020f, 0.025f, 0.030f, 0.035f};
  spec.slide = 0.0255f;
  spec.full = true;
  spec.sectors = 12;
  ts::test::make_ring_mesh(spec);
  ASSERT_EQ(run(std::string("m.num_poles = 2 m.npols_gen = 2 m.tot_num_slot = 12 "
                            "m.num_slots = 12 m.arm_length = 100 m.fc_radius = 0 "
                            "m.skew_angle = 0 m.nu_skew_steps = 0 m.num_par_wdgs = 1 "
                            "m.sl_radius = ") + c.radius_mm),
            "");
  ASSERT_EQ(pre_models("basic_modpar"), "");
  EXPECT_FLOAT_EQ(state().base.machine->sl_radius, std::stof(c.radius_mm) / 1000.0f);
  std::string msg;
  ASSERT_EQ(ts::def_slide_interface_ts(msg), 0) << msg;
  const ts::SlideInterface& si = ts::ts_system().slide;
  ASSERT_EQ(si.copies, spec.sectors);
  const auto& nt = model::db().nod_table;
  for (int k : si.rotor_node) {
    const auto i = static_cast<std::size_t>(k);
    EXPECT_NEAR(std::hypot(nt.x[i], nt.y[i]), c.ring, 1e-6f) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Radii, TsSlideRadius,
                         ::testing::Values(SlideRadiusCase{"25.5", 0.025f},
                                           SlideRadiusCase{"30.5", 0.030f}));

}  // namespace
}  // namespace quelm::qsl::test
