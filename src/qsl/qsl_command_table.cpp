// The script commands of this build, registered as globals when the context is created.
// A command is listed here once its computational side exists; a function may be listed under
// two names.
#include <lua.hpp>

#include "qsl/dir_commands.h"
#include "qsl/model_commands.h"
#include "qsl/mq_publisher.h"
#include "qsl/output_commands.h"
#include "qsl/qsl_commands.h"
#include "qsl/qsl_context.h"
#include "qsl/qsl_state.h"

namespace quelm::qsl {

namespace {

struct CommandEntry {
  const char* name;
  lua_CFunction function;
};

constexpr CommandEntry kCommands[] = {
    // Coordinates, units and picking
    {"global_unit", qsl_guarded<qsl_global_unit>},
    {"ndt", qsl_guarded<qsl_ndt>},
    {"pickdist", qsl_guarded<qsl_pickdist>},
    // Model, files and macros
    {"new_model", qsl_guarded<qsl_new_model>},
    {"new_model_force", qsl_guarded<qsl_new_model_force>},
    {"load_model", qsl_guarded<qsl_load_model>},
    {"save_model", qsl_guarded<qsl_save_model>},
    {"close_model", qsl_guarded<qsl_close_model>},
    {"search_mcv_file", qsl_guarded<qsl_search_mcv_file>},
    {"chdir", qsl_guarded<qsl_chdir>},
    {"set_dir", qsl_guarded<qsl_set_dir>},
    {"set_dir_by_type", qsl_guarded<qsl_set_dir_by_type>},
    // Output and control
    {"print", qsl_guarded<qsl_print_command>},
    {"publish", qsl_guarded<qsl_publish>},
    {"sandbox", qsl_guarded<qsl_sandbox>},
};

const char* const kHaltMarker = "QSL...halt";

}  // namespace

void qsl_register_commands(lua_State* L) {
  for (const CommandEntry& c : kCommands) {
    lua_pushcfunction(L, c.function);
    lua_setglobal(L, c.name);
  }
}

void qsl_defer_exception(lua_State* L, std::exception_ptr exception) {
  if (exception) qsl_state().pending_exception = exception;
  lua_pushstring(L, kHaltMarker);
  lua_error(L);
  std::terminate();  // lua_error does not return
}

bool qsl_exception_pending() { return static_cast<bool>(qsl_state().pending_exception); }

void qsl_raise_pending_exception() {
  std::exception_ptr e = qsl_state().pending_exception;
  if (!e) return;
  qsl_state().pending_exception = nullptr;
  std::rethrow_exception(e);
}

void qsl_clear_pending_exception() { qsl_state().pending_exception = nullptr; }

}  // namespace quelm::qsl
