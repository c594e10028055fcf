#include "qsl/commands/turbo_commands.h"

#include <lua.hpp>
#include <string>
#include <string_view>

#include "qsl/backends/lua_turbo.h"
#include "qsl/runtime/qsl_conventions.h"

namespace quelm::qsl {

namespace {

// A command of the turbogenerator part: its routine, a failure raised as "name(), message"
// (the whole message: a key file's path may take it beyond 60 characters), else 0.
int turbo_command(lua_State* L, std::string_view name, void (*routine)(int&, std::string&)) {
  CallStatus call(0);
  routine(call.status, call.message);
  if (call.status != 0) qsl_raise_status(L, name, call, ErrorForm::A);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace

int qsl_turbo_dat(lua_State* L) { return turbo_command(L, "turbo_dat", lua_turbo_dat); }

int qsl_turbo_model(lua_State* L) { return turbo_command(L, "turbo_model", lua_turbo_model); }

int qsl_turbo_start(lua_State* L) { return turbo_command(L, "turbo_start", lua_turbo_start); }

}  // namespace quelm::qsl
