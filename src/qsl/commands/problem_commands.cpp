/*
 * Connects script commands on the whole problem to the back-end routines, with plain-value forms
 * beside several of them for callers in C++. A script command reads its arguments from the Lua
 * stack, calls the routine and pushes results or raises an error; the direct forms return the
 * status and hand the text back through qsl_direct_text. Problem type and meshing switch live in
 * the shared control state, so a change made here lasts beyond the call.
 */
#include "qsl/commands/problem_commands.h"

#include <cmath>
#include <lua.hpp>

#include "base/text_helpers.h"
#include "base/control_state.h"
#include "qsl/backends/lua_field_values.h"
#include "qsl/backends/lua_getval.h"
#include "qsl/backends/lua_small_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// The position in this list is the type number, so the order must stay: index 0 is mag_static and
// 5 is therm_static. kProblemTypes must equal the number of names, since it bounds both the index
// check and the name search.
constexpr const char* kProblemNames[] = {"mag_static",    "ele_static",  "mag_dynamic",
                                         "mag_transient", "mech_static", "therm_static"};
constexpr int kProblemTypes = 6;
constexpr std::size_t kGetvalNameLength = 60;


}  // namespace

// Reads and writes through one reference, so the return value is the stored type. Only a store
// marks the type as chosen; a query with -1 leaves the mark alone. No upper limit is tested here,
// the script command checks 0 to 5 before it stores.
int qsl_problem_state(int type) {
  int& problem = control().problem_type;
  if (type >= 0) {
    problem = type;
    qsl_state().problem_type_chosen = 1;
  }
  return problem;
}

void meshing_direct(int flag) { control().ndchn_with_nodes = flag; }

int force_torque_direct(bool with_points, TPoint p1, TPoint p2, std::array<float, 5>& values,
                        int& count, std::string& message) {
  // Both points are converted even for the radius path; with_points alone selects which path the
  // routine is asked for.
  std::array<float, 2> x{static_cast<float>(qsl_length(p1.x)),
                         static_cast<float>(qsl_length(p2.x))},
      y{static_cast<float>(qsl_length(p1.y)), static_cast<float>(qsl_length(p2.y))};
  int status = 0;
  std::string text;
  lua_force_torque(x, y, with_points ? kForcePathLine : kForcePathRadius, values, count, status,
                   text);
  return qsl_direct_text(status, text, message);
}

int induc_xy_direct(TPoint p, float& bx, float& by, std::string& message) {
  int status = 0;
  std::string text;
  lua_induc_xy(qsl_length(p.x), qsl_length(p.y), bx, by, status, text);
  return qsl_direct_text(status, text, message);
}

int getval_direct(std::string_view identifier, float& value, std::string& message) {
  int status = 0;
  std::string text;
  lua_getval(blank_pad(identifier, kGetvalNameLength), value, status, text);
  return qsl_direct_text(status, text, message);
}

int calc_symm_direct(std::string& message) {
  int status = 0;
  std::string text;
  lua_calc_symm(status, text);
  return qsl_direct_text(status, text, message);
}

int del_nc_single_direct(int key, std::string& message) {
  int status = 0;
  std::string text;
  lua_del_nc_single(key, status, text);
  return qsl_direct_text(status, text, message);
}

int qsl_state_of_problem(lua_State* L) {
  int args = lua_gettop(L);
  if (args > 1) qsl_error(L, "state_of_problem(), wrong number of arguments");
  if (args == 0) {
    int type = qsl_problem_state(-1);
    // The stored type may lie outside the table, so it is tested before it indexes kProblemNames.
    if (type < 0 || type >= kProblemTypes)
      qsl_error(L, "state_of_problem(), no valid problem type specified (" +
                       std::to_string(type) + ")");
    if (qsl_trace_on(L)) qsl_printf("State of problem is \"%s\"\n", kProblemNames[type]);
    lua_pushinteger(L, type);
    return 1;
  }
  int type = -1;
  // Only a real Lua number takes this branch. The string "2" goes to the name search, matches
  // nothing, leaves type at -1 and is refused.
  if (lua_type(L, 1) == LUA_TNUMBER) {
    type = qsl_int_arg(L, 1);
    if (type < 0 || type >= kProblemTypes)
      qsl_error(L, "state_of_problem(), no valid problem type number specified (0-5)");
  } else {
    std::string name = luaL_checkstring(L, 1);
    for (int i = 0; i < kProblemTypes; ++i) {
      if (name == kProblemNames[i]) type = i;
    }
    if (type < 0) qsl_error(L, "state_of_problem(), no valid problem type string specified");
  }
  qsl_problem_state(type);
  if (qsl_trace_on(L)) qsl_printf("Set problem state to \"%s\"\n", kProblemNames[type]);
  lua_pushinteger(L, type);
  return 1;
}

int qsl_meshing(lua_State* L) {
  // Only the boolean true switches meshing on; false, nil and every number (1 included)
  // switch it off.
  const bool on = lua_type(L, 1) == LUA_TBOOLEAN && lua_toboolean(L, 1) != 0;
  meshing_direct(on ? 1 : 0);
  if (qsl_trace_on(L)) qsl_print(on ? "Meshing on\n" : "Meshing off\n");
  // Switched off, the command gives no result; switched on, it hands back its own true.
  if (!on) return 0;
  lua_pushvalue(L, 1);
  return 1;
}

int qsl_force_torque(lua_State* L) {
  int args = lua_gettop(L);
  if (args != 0 && args != 4) qsl_error(L, "force_torque(), wrong number of arguments");
  std::array<float, 2> x{}, y{};
  if (args == 4) {
    // Arguments come as x1, y1, x2, y2 but the routine wants them by axis: 1, 2, 3, 4 gives x from
    // 1 and 3 and y from 2 and 4. Without arguments both arrays stay zero and the radius path is
    // chosen.
    x = {static_cast<float>(qsl_length_arg(L, 1)), static_cast<float>(qsl_length_arg(L, 3))};
    y = {static_cast<float>(qsl_length_arg(L, 2)), static_cast<float>(qsl_length_arg(L, 4))};
  }
  if (qsl_trace_on(L)) qsl_print("Force and torque calculation...\n");
  std::array<float, 5> values{};
  int count = 0, status = 0;
  std::string text;
  lua_force_torque(x, y, args == 4 ? kForcePathLine : kForcePathRadius, values, count, status,
                   text);
  qsl_raise_on_status(L, "force_torque", status, text);
  for (float v : values) lua_pushnumber(L, v);
  return 5;
}

int qsl_induc_xy(lua_State* L) {
  double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  if (qsl_trace_on(L)) qsl_printf("Calculating induction at %g, %g\n", sx, sy);
  float bx = 0.0f, by = 0.0f;
  int status = 0;
  std::string text;
  lua_induc_xy(qsl_length(sx), qsl_length(sy), bx, by, status, text);
  qsl_raise_on_status(L, "induc_xy", status, text);
  // Squares are formed in double from the float components. The magnitude comes first, then the
  // components: bx 0.3 and by 0.4 give about 0.5, 0.3, 0.4.
  lua_pushnumber(L, std::sqrt(static_cast<double>(bx) * bx + static_cast<double>(by) * by));
  lua_pushnumber(L, bx);
  lua_pushnumber(L, by);
  return 3;
}

int qsl_getval(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  if (qsl_trace_on(L)) qsl_printf("Getting value of '%s'\n", name.c_str());
  float value = 0.0f;
  int status = 0;
  std::string text;
  lua_getval(blank_pad(name, kGetvalNameLength), value, status, text);
  // The message may carry the list of identifiers on further lines: it is not cut.
  if (status != 0) qsl_error(L, "getval(), " + std::string(trimmed(text)));
  lua_pushnumber(L, value);
  return 1;
}

int qsl_calc_symm(lua_State* L) {
  if (qsl_trace_on(L)) qsl_print("Calculating symmetries\n");
  int status = 0;
  std::string text;
  lua_calc_symm(status, text);
  qsl_raise_on_status(L, "calc_symm", status, text);
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_calc_noLoadCrv(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  if (qsl_trace_on(L)) qsl_print("Calculating no load curve\n");
  int status = 0;
  std::string text;
  lua_calc_noLoadCrv(status, name, text);
  qsl_raise_on_status(L, "calc_noLoadCrv", status, text);
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_del_nc_single(lua_State* L) {
  int key = qsl_int_arg(L, 1);
  int status = 0;
  std::string text;
  lua_del_nc_single(key, status, text);
  qsl_raise_on_status(L, "del_nc_single", status, text);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
