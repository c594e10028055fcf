/*
 * Gives the transient field runs to Lua scripts and to direct callers in C++. Both roads call the
 * same routines in ts and differ in how they report: a script command raises a non-zero status as
 * an error with the routine's text, a direct function returns the status and passes the text
 * through qsl_direct_text. The stepwise run is begun by init, advanced by step and closed by
 * finish. Script commands that begin a run first compare the script's sliding radius with the
 * machine data; the direct functions leave that comparison out.
 */
#include "qsl/commands/ts_commands.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ts/ts_start_currents.h"
#include "ts/ts_state.h"

namespace quelm::qsl {

namespace {

// The message field of the commands: long enough for a reason that names a node or a winding,
// or the step that turns the rotor by whole pitches of the sliding interface.
constexpr int kTsCommandMessage = 400;
constexpr int kStartCurrentsMessage = 60;

using WholeRun = Status (*)(const ts::TsRunArgs&, float&, std::string&, int);

// A negative moment of inertia accelerates the rotor against its torque: the refusal of both
// roads of `set_ext_torque`, empty for an inertia that may stand.
std::string inertia_refusal(double inertia) {
  // Zero passes, and a NaN is refused along with the negative values, because NaN >= 0.0 is false.
  // Callers tell the outcomes apart by whether the text is empty.
  if (inertia >= 0.0) return {};
  return "argument 1 must not be negative (" + number_text(inertia) + ")";
}

// The result of the commands without a value of their own: the last argument the script gave
// them, as it stood (none without arguments).
int last_argument(lua_State* L, int given) {
  // The count must be the stack height on entry, since it also serves as the index of the last
  // argument: with 4 arguments the value at index 4 is copied to the top and becomes the one
  // result.
  if (given <= 0) return 0;
  lua_pushvalue(L, given);
  return 1;
}

// The fallback serves for an absent argument and for nil, so a script can skip a middle one: in a
// whole run, nil as argument 4 keeps 1e-6 while argument 5 is still read.
float opt_real(lua_State* L, int arg, double fallback) {
  return static_cast<float>(luaL_optnumber(L, arg, fallback));
}

// The routine writes end_time directly, so after a failure the caller should go by the status and
// not by that value.
int direct_run(WholeRun run, const ts::TsRunArgs& a, float& end_time, std::string& message) {
  std::string text;
  const int status = run(a, end_time, text, kTsCommandMessage).code;
  return qsl_direct_text(status, text, message);
}

// The sliding radius of the script beside the one of the machine data, which the runs read: a
// script that sets `m.sl_radius` (mm) without handing it over by pre_models("basic_modpar")
// would run without motion, or with another radius, without a word. Refused with both values.
void check_sliding_radius(lua_State* L, const char* command) {
  double script_mm = 0.0;
  if (qsl_get_number(L, "m.sl_radius", script_mm) == 0) return;
  const double machine_mm = 1000.0 * static_cast<double>(state().base.machine->sl_radius);
  // The tolerance is 1e-4 of the machine radius, with a floor of 1e-4 mm below 1 mm, and absorbs
  // the rounding of the single-precision machine value. At 50 mm it is 0.005 mm: 50.004 passes,
  // 50.01 is refused.
  if (std::fabs(script_mm - machine_mm) <= 1e-4 * std::max(1.0, machine_mm))
    return;
  char text[240];
  std::snprintf(text, sizeof text,
                "\n%s(),\nm.sl_radius = %g mm is not the sliding radius of the machine data "
                "(%g mm): pre_models(\"basic_modpar\") hands it over",
                command, script_mm, machine_mm);
  qsl_error(L, text);
}

// The three whole runs report under the one name "calc_field_ts()".
int whole_run_command(lua_State* L, WholeRun run) {
  // Arguments are read first, so a wrong argument is reported ahead of a radius mismatch, and both
  // before the run starts.
  const ts::TsRunArgs a = ts_run_args(L);
  check_sliding_radius(L, "calc_field_ts");
  float end_time = 0.0f;
  std::string text;
  if (run(a, end_time, text, kTsCommandMessage).code != 0) {
    if (qsl_trace_on(L)) qsl_print("\n");
    qsl_error(L, "\ncalc_field_ts(),\n" + std::string(trimmed(text)));
  }
  if (qsl_trace_on(L)) qsl_printf("\ncalc_field_ts(), end_time = %gs\n", static_cast<double>(end_time));
  lua_pushnumber(L, end_time);
  return 1;
}

}  // namespace

ts::TsRunArgs ts_run_args(lua_State* L) {
  ts::TsRunArgs a;
  a.mode = qsl_int_arg(L, 1);
  // A run goes forward in time.
  a.duration = static_cast<float>(qsl_nonnegative_arg(L, 2));
  // A negative output interval is refused like a negative duration; zero goes on to the run.
  a.out_interval = static_cast<float>(qsl_nonnegative_arg(L, 3));
  a.dt_min = opt_real(L, 4, 1e-6);
  a.dt_max = opt_real(L, 5, 0.01);
  a.err_min = opt_real(L, 6, 0.01);
  a.err_max = opt_real(L, 7, 0.1);
  return a;
}

int calc_field_ts_direct(const ts::TsRunArgs& a, float& end_time, std::string& message) {
  return direct_run(ts::calc_field_ts, a, end_time, message);
}
int calc_field_ts_dvp_direct(const ts::TsRunArgs& a, float& end_time, std::string& message) {
  return direct_run(ts::calc_field_ts_dvp, a, end_time, message);
}
int calc_field_ts_dcur_direct(const ts::TsRunArgs& a, float& end_time, std::string& message) {
  return direct_run(ts::calc_field_ts_dcur, a, end_time, message);
}

int calc_field_ts_init_direct(float dt_min, float dt_max, float err_min, float err_max,
                              std::string& message) {
  int status = 0;
  std::string text;
  status = ts::calc_field_ts_init(dt_min, dt_max, err_min, err_max, text, kTsCommandMessage).code;
  return qsl_direct_text(status, text, message);
}

int calc_field_ts_step_direct(int back, float dt_min, float dt_step, float err_min, float err_max,
                              int& n_sub, std::string& message) {
  int status = 0, count = 0;
  std::string text;
  status = ts::calc_field_ts_step(back, dt_min, dt_step, err_min, err_max, count, text,
                                  kTsCommandMessage)
               .code;
  if (status == 0) n_sub = count;
  return qsl_direct_text(status, text, message);
}

int calc_field_ts_finish_direct() {
  ts::calc_field_ts_finish();
  return 0;
}

int set_calc_mode_direct(int mode, float rotor_angle, float source_angle) {
  ts::lua_set_calc_mode(mode, rotor_angle, source_angle);
  return 0;
}

int set_ext_torque_direct(float inertia, const std::array<float, 5>& load,
                          std::string& message) {
  // The assignment also empties the message for an inertia that may stand, so text left from an
  // earlier call cannot pass for a failure.
  message = inertia_refusal(inertia);
  if (!message.empty()) return 1;
  ts::lua_set_ext_torque(inertia, load[0], load[1], load[2], load[3], load[4]);
  return 0;
}

int calc_start_currents_direct(float t_from, float t_to, int method, std::string& message) {
  int status = 0;
  std::string text;
  status = ts::lua_calc_start_currents(t_from, t_to, method, text).code;
  return qsl_direct_text(status, text, message);
}

// The three commands differ in the routine they hand over; argument order, defaults, checks and
// the returned end time are shared, so a change in whole_run_command reaches all of them.
int qsl_calc_field_ts(lua_State* L) { return whole_run_command(L, ts::calc_field_ts); }
int qsl_calc_field_ts_dvp(lua_State* L) { return whole_run_command(L, ts::calc_field_ts_dvp); }
int qsl_calc_field_ts_dcur(lua_State* L) { return whole_run_command(L, ts::calc_field_ts_dcur); }

int qsl_calc_field_ts_init(lua_State* L) {
  // The count is taken before the radius check, which reads a script variable and could use the
  // stack.
  const int given = lua_gettop(L);
  check_sliding_radius(L, "calc_field_ts_init");
  const float dt_min = static_cast<float>(luaL_checknumber(L, 1));
  const float dt_max = static_cast<float>(luaL_checknumber(L, 2));
  const float err_min = opt_real(L, 3, 0.01), err_max = opt_real(L, 4, 0.1);
  int status = 0;
  std::string text;
  status = ts::calc_field_ts_init(dt_min, dt_max, err_min, err_max, text, kTsCommandMessage).code;
  if (status != 0) {
    if (qsl_trace_on(L)) qsl_print("\n");
    qsl_error(L, "\ncalc_field_ts_init(),\n" + std::string(trimmed(text)));
  }
  return last_argument(L, given);
}

int qsl_calc_field_ts_step(lua_State* L) {
  const int back = qsl_int_arg(L, 1);
  const float dt_min = static_cast<float>(luaL_checknumber(L, 2));
  const float dt_step = static_cast<float>(luaL_checknumber(L, 3));
  // The error limits are not carried over from init: a script that gave its own there has to
  // repeat them for each step, or 0.01 and 0.1 are passed.
  const float err_min = opt_real(L, 4, 0.01), err_max = opt_real(L, 5, 0.1);
  int n_sub = 0, status = 0;
  std::string text;
  status = ts::calc_field_ts_step(back, dt_min, dt_step, err_min, err_max, n_sub, text,
                                  kTsCommandMessage)
               .code;
  if (status != 0) {
    if (qsl_trace_on(L)) qsl_print("\n");
    qsl_error(L, "\ncalc_field_ts_step(),\n" + std::string(trimmed(text)));
  }
  if (qsl_trace_on(L)) qsl_printf("\ncalc_field_ts_step(), num_steps = %gs\n", static_cast<double>(n_sub));
  lua_pushnumber(L, n_sub);
  return 1;
}

int qsl_calc_field_ts_finish(lua_State*) {
  ts::calc_field_ts_finish();
  return 0;
}

int qsl_set_calc_mode(lua_State* L) {
  const int mode = qsl_int_arg(L, 1);
  const float rotor = static_cast<float>(luaL_checknumber(L, 2));
  const float source = static_cast<float>(luaL_checknumber(L, 3));
  if (qsl_trace_on(L)) qsl_print("Set calculation control parameters\n");
  ts::lua_set_calc_mode(mode, rotor, source);
  return 0;
}

int qsl_set_ext_torque(lua_State* L) {
  std::array<float, 6> p{};
  // All six values are read before anything is set, so a missing or non-numeric one leaves the
  // former torque settings in place. Argument i + 1 fills p[i], which makes p[0] the inertia.
  for (int i = 0; i < 6; ++i) p[static_cast<std::size_t>(i)] = static_cast<float>(luaL_checknumber(L, i + 1));
  if (const std::string refusal = inertia_refusal(p[0]); !refusal.empty())
    qsl_error(L, "set_ext_torque(), " + refusal);
  if (qsl_trace_on(L)) qsl_print("Set external torque parameters\n");
  ts::lua_set_ext_torque(p[0], p[1], p[2], p[3], p[4], p[5]);
  return 0;
}

int qsl_calc_start_currents(lua_State* L) {
  const int given = lua_gettop(L);
  const float t_from = static_cast<float>(luaL_checknumber(L, 1));
  const float t_to = static_cast<float>(luaL_checknumber(L, 2));
  // A third argument has to be a string or a number, but the method passed below is 0 either way.
  // luaL_checkstring turns a number into a string in place, so last_argument then gives it back as
  // text.
  if (lua_gettop(L) == 3) luaL_checkstring(L, 3);
  if (qsl_trace_on(L)) qsl_print("\ncalc_start_currents(), calc start currents by average methode\n");
  int status = 0;
  std::string text;
  status = ts::lua_calc_start_currents(t_from, t_to, 0, text).code;
  if (status != 0) {
    if (qsl_trace_on(L)) qsl_print("\n");
    qsl_error(L, "\ncalc_start_currents(),\n" + std::string(trimmed(text)));
  }
  return last_argument(L, given);
}

}  // namespace quelm::qsl
