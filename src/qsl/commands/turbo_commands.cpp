#include "qsl/commands/turbo_commands.h"

#include <lua.hpp>
#include <string>

#include "base/text_helpers.h"
#include "qsl/backends/lua_turbo.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

int qsl_turbo_dat(lua_State* L) {
  int status = 0;
  std::string message;
  lua_turbo_dat(status, message);
  if (status != 0) qsl_error(L, std::string(trimmed(message)));
  return 0;
}

int qsl_turbo_model(lua_State* L) {
  int status = 0;
  std::string message;
  lua_turbo_model(status, message);
  if (status != 0) qsl_error(L, std::string(trimmed(message)));
  return 0;
}

int qsl_turbo_start(lua_State* L) {
  int status = 0;
  std::string message;
  lua_turbo_start(status, message);
  if (status != 0) qsl_error(L, std::string(trimmed(message)));
  return 0;
}

}  // namespace quelm::qsl
