/*
 * Carries the air-gap evaluation to Lua: a command reads its arguments from the stack, turns
 * lengths into metres, calls the evaluation and pushes the results with a status as the last
 * value. qsl_evalBNP_fourcoeff fills the coefficient set in agnp_state(), and the commands for
 * potential, induction, force density, force and torque read it from there, so it has to run
 * first. The three commands that record steps to files do not pass that set and return only a
 * status.
 */
#include "qsl/airgap/airgap_commands.h"

#include <initializer_list>
#include <string>

#include "calc/eval/point_flux.h"
#include "qsl/airgap/airgap_node_potentials.h"
#include "qsl/airgap/airgap_step_files.h"
#include "qsl/data/dev_access.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace airgap_commands {

// A length argument in metres (scaled in double precision, rounded once into the single
// precision the evaluation takes).
float length_arg(lua_State* L, int index) {
  return static_cast<float>(qsl_length_arg(L, index));
}
// The radius of an evaluation, above 0 (the field about the origin has no value at 0 or
// inside out), in metres.
float radius_arg(lua_State* L, int index) {
  return static_cast<float>(qsl_length(qsl_positive_arg(L, index)));
}
int push(lua_State* L, std::initializer_list<double> values) {
  for (double v : values) lua_pushnumber(L, v);
  return static_cast<int>(values.size());
}

}  // namespace airgap_commands

using namespace airgap_commands;

// The coefficients are built in a local set and copied to agnp_state() after both checks. The
// geometry is judged before the missing field, so an unsuitable band is reported first. The script
// gets m, one more than the highest order kept: 36 means orders 0 to 35.
int qsl_evalBNP_fourcoeff(lua_State* L) {
  const float x = length_arg(L, 1), y = length_arg(L, 2);
  AgnpCoefficients set;
  int m = 0;
  float r_outer = 0.0f, r_inner = 0.0f;
  std::string message;
  // After a run in time the potentials are those of the state the run left.
  const store::TsStateRead last_run;
  if (evalAGNP_fourcoeff(x, y, set, m, r_outer, r_inner, message) == 0) qsl_error(L, message);
  // The band of a model that holds no field would keep zeros as its air-gap field.
  if (!calc::field_solution_held())
    qsl_error(L, "evalBNP_fourcoeff(), " + std::string(calc::kNoFieldSolution));
  agnp_state() = set;
  return push(L, {static_cast<double>(m), 1.0});
}

// An order the set does not hold gives zeros and status 0 here rather than a script error, so the
// script has to look at the third value.
int qsl_evalBNP_Avecpot(lua_State* L) {
  const float r = radius_arg(L, 1);
  const int n = qsl_count_arg(L, 2);
  double amplitude = 0.0, phase = 0.0;
  const bool ok = evalAGNP_Avecpot(agnp_state(), r, n, amplitude, phase);
  return push(L, {amplitude, phase, ok ? 1.0 : 0.0});
}

int qsl_evalBNP_vecpot(lua_State* L) {
  const float r = radius_arg(L, 1);
  const auto theta = static_cast<float>(luaL_checknumber(L, 2));
  return push(L, {evalAGNP_vecpot(agnp_state(), r, theta), 1.0});
}

// Both amplitudes come before both phases, radial before tangential in each pair.
int qsl_evalBNP_Ainduc(lua_State* L) {
  const float r = radius_arg(L, 1);
  const int n = qsl_count_arg(L, 2);
  double br = 0.0, bt = 0.0, pr = 0.0, pt = 0.0;
  const bool ok = evalAGNP_Ainduc(agnp_state(), r, n, br, bt, pr, pt);
  return push(L, {br, bt, pr, pt, ok ? 1.0 : 0.0});
}

int qsl_evalBNP_induc(lua_State* L) {
  const float r = radius_arg(L, 1);
  const auto theta = static_cast<float>(luaL_checknumber(L, 2));
  double br = 0.0, bt = 0.0;
  evalAGNP_induc(agnp_state(), r, theta, br, bt);
  return push(L, {br, bt, 1.0});
}

// Only the normal force density is split into harmonics, so the second and fourth of the five
// values are constant zeros.
int qsl_evalBNP_Aforcedens(lua_State* L) {
  const float r = radius_arg(L, 1);
  const int n = qsl_count_arg(L, 2);
  double amplitude = 0.0, phase = 0.0;
  const bool ok = evalAGNP_Aforcedens(agnp_state(), r, n, amplitude, phase);
  return push(L, {amplitude, 0.0, phase, 0.0, ok ? 1.0 : 0.0});
}

int qsl_evalBNP_forcedens(lua_State* L) {
  const float r = radius_arg(L, 1);
  const auto theta = static_cast<float>(luaL_checknumber(L, 2));
  double fn = 0.0, ft = 0.0;
  evalAGNP_forcedens(agnp_state(), r, theta, fn, ft);
  return push(L, {fn, ft, 1.0});
}

// Torque comes first for the script, though the evaluation returns it last.
int qsl_evalBNP_forcetorq(lua_State* L) {
  double fx = 0.0, fy = 0.0, torque = 0.0;
  evalAGNP_forcetorq(agnp_state(), fx, fy, torque);
  const double unit = dev_unit();
  return push(L, {torque * unit, fx * unit, fy * unit, 1.0});
}

int qsl_evalBNP_init(lua_State* L) {
  if (lua_gettop(L) != 4) qsl_arg_error(L, "Four arguments expected");
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  const std::string name(text, length);
  const int method = qsl_int_arg(L, 2);
  const float x0 = length_arg(L, 3), y0 = length_arg(L, 4);
  return push(L, {static_cast<double>(evalAGNP_init(name, method, x0, y0))});
}

// A negative status becomes a script error with the message of the evaluation; zero and positive
// ones are returned to the script.
int qsl_evalBNP_step(lua_State* L) {
  if (lua_gettop(L) != 1) qsl_arg_error(L, "One argument expected");
  const auto x = static_cast<float>(luaL_checknumber(L, 1));
  std::string message;
  const int status = evalAGNP_step(x, message);
  if (status < 0) qsl_error(L, message);
  return push(L, {static_cast<double>(status)});
}

int qsl_evalBNP_close(lua_State* L) { return push(L, {static_cast<double>(evalAGNP_close())}); }

}  // namespace quelm::qsl
