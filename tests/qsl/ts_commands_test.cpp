// The script commands of the transient runs: the defaults of the whole-run arguments, the
// error texts of the runs, of a step before the initialisation and of the start currents, and
// the settings of `set_calc_mode` and `set_ext_torque`.
#include "qsl/commands/ts_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "qsl_fixture.h"
#include "ts/ts_state.h"

namespace quelm::qsl::test {
namespace {

// Checks the transient commands from two sides. The first test pushes numbers onto the Lua stack
// and calls the argument reader directly; the others go through run(), which returns an empty
// string on success and the error text otherwise. ts::ts_state() is shared with the commands, so a
// test can clear its step solvers before a run or read back what a script stored.
class TsCommands : public QslFixture {};

TEST_F(TsCommands, WholeRunArgumentsTakeTheirDefaults) {
  struct Case {
    std::vector<double> given;
    ts::TsRunArgs want;
  };
  // Trailing arguments may be left out: three given leave four defaults, five leave only err_min
  // 0.01 and err_max 0.1. The mode loses its fraction, so 2.9 becomes 2, not 3.
  const Case cases[] = {
      {{0, 0.02, 0.001}, {0, 0.02f, 0.001f, 1e-6f, 0.01f, 0.01f, 0.1f}},
      {{2.9, 0.02, 0.001, 1e-4, 1e-3}, {2, 0.02f, 0.001f, 1e-4f, 1e-3f, 0.01f, 0.1f}},
      {{1, 0.5, 0.01, 1e-5, 2e-3, 0.02, 0.2}, {1, 0.5f, 0.01f, 1e-5f, 2e-3f, 0.02f, 0.2f}},
  };
  for (const Case& c : cases) {
    // Values left from the previous row would be taken as arguments of this one.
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
    // rfind from position 0 matches only at the start, so the text must open with the command's
    // name, while more may follow it.
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.code << ": " << e;
  }
  EXPECT_FALSE(run("calc_field_ts(0, 0.01)").empty());
  EXPECT_EQ(run("calc_field_ts_finish(1, 2)"), "");
}

TEST_F(TsCommands, SettingsAreStoredAsGiven) {
  ASSERT_EQ(run("set_calc_mode(2, 15, -30)\nset_ext_torque(0.01, -0.5, 0.1, 0.2, 0.3, 9)"), "");
  const ts::TsState& s = ts::ts_state();
  EXPECT_EQ(s.calc_mode, 2);
  EXPECT_FLOAT_EQ(s.rotor_angle0, 15.0f);
  EXPECT_FLOAT_EQ(s.source_angle, -30.0f);
  EXPECT_FLOAT_EQ(s.inertia, 0.01f);
  EXPECT_EQ(s.load_coef, (std::array<float, 5>{-0.5f, 0.1f, 0.2f, 0.3f, 9.0f}));
  // One argument short, the call fails before it stores anything: inertia stays 0.01 and does not
  // become 1.
  EXPECT_FALSE(run("set_ext_torque(1, 2, 3, 4, 5)").empty());
  EXPECT_FLOAT_EQ(s.inertia, 0.01f);
}

}  // namespace
}  // namespace quelm::qsl::test
