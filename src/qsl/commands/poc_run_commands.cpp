/*
 * Takes the arguments of two script commands from the Lua stack, hands them to the routines behind
 * them and passes the status to qsl_raise_on_status before any result is pushed. No state is kept
 * here between calls.
 */
#include "qsl/commands/poc_run_commands.h"

#include <lua.hpp>

#include "base/file_names.h"
#include "qsl/backends/lua_poc_run.h"
#include "qsl/runtime/qsl_conventions.h"

namespace quelm::qsl {

int qsl_read_poc_file(lua_State* L) {
  const std::string name = qsl_text_arg(L, 1, kMaxFileName);
  const int npos = qsl_int_arg(L, 2);
  // Current and angle may be left out or nil and then count as 0.0; any other value that Lua
  // cannot convert to a number stops the script before the file is read.
  const auto current = static_cast<float>(luaL_optnumber(L, 3, 0.0));
  const auto angle = static_cast<float>(luaL_optnumber(L, 4, 0.0));
  int status = 0;
  std::string text;
  lua_read_poc_file(name, npos, current, angle, status, text);
  qsl_raise_on_status(L, "read_poc_file", status, text);
  lua_pushinteger(L, 0);
  return 1;
}

int read_poc_file_direct(const std::string& name, int npos, float current, float angle,
                         std::string& message) {
  int status = 0;
  std::string text;
  lua_read_poc_file(name, npos, current, angle, status, text);
  return qsl_direct_text(status, text, message);
}

int qsl_update_curr_pos(lua_State* L) {
  const int n = qsl_int_arg(L, 1);
  const auto scale = static_cast<float>(luaL_optnumber(L, 2, 1.0));
  float position = 0.0f, step = 0.0f;
  int status = 0;
  std::string text;
  lua_update_curr_pos(n, scale, position, step, status, text);
  qsl_raise_on_status(L, "update_curr_pos", status, text);
  lua_pushnumber(L, static_cast<double>(position));
  lua_pushnumber(L, static_cast<double>(step));
  lua_pushinteger(L, status);
  return 3;
}

}  // namespace quelm::qsl
