/*
 * Runs the rotor identification routine for a script, gives 0 on success and turns a non-zero
 * status into a script error with the trimmed message after the command's name.
 */
#include "qsl/commands/rotid_command.h"

#include <lua.hpp>
#include <string>

#include "base/text_helpers.h"
#include "qsl/backends/lua_rotor_identification.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

int qsl_rotor_identification(lua_State* L) {
  if (qsl_trace_on(L)) qsl_print("Rotor identification routine\n");
  int status = 0;
  std::string message;
  lua_rotor_identification(status, message);
  if (status != 0) qsl_error(L, "rotor_identification(), " + std::string(trimmed(message)));
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
