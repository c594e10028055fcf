#include "qsl/commands/macro_commands.h"

#include <lua.hpp>
#include <string>

#include "base/text_helpers.h"
#include "qsl/macros/pre_models.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

int qsl_pre_models(lua_State* L) {
  const std::string name = blank_pad(luaL_checkstring(L, 1), 20);
  int status = 0;
  std::string message;
  lua_pre_models(name, status, message);
  const std::string text = "pre_models(), " + std::string(trimmed(message));
  if (status > 0) qsl_error(L, text);
  if (status == -3) {
    qsl_print("DXF Export done.\n");
  } else if (status < 0) {
    qsl_warning(L, text);
  }
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
