// The script commands of this build, registered as globals when the context is created.
// A command is listed here once its computational side exists; a function may be listed under
// two names.
#include <lua.hpp>

#include "qsl/dev_device_data.h"
#include "qsl/dev_drawing.h"
#include "qsl/dev_elem_data.h"
#include "qsl/dev_key_lists.h"
#include "qsl/dev_keys_at_point.h"
#include "qsl/dev_model_data.h"
#include "qsl/dev_node_data.h"
#include "qsl/dev_spel_data.h"
#include "qsl/dev_sreg_data.h"
#include "qsl/dir_commands.h"
#include "qsl/model_commands.h"
#include "qsl/mq_publisher.h"
#include "qsl/output_commands.h"
#include "qsl/qsl_commands.h"
#include "qsl/qsl_context.h"
#include "qsl/qsl_model_bridge.h"
#include "qsl/qsl_state.h"

namespace quelm::qsl {

namespace {

// Pairs the global name a script calls with the C function behind it. Both members are constants,
// so the whole table can be built at compile time.
struct CommandEntry {
  const char* name;
  lua_CFunction function;
};

// `qsl_guarded<f>` supplies the plain lua_CFunction that Lua calls for the command `f`. Names are
// case-sensitive, and the order of the rows matters only for a repeated name, where the later row
// would win.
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
    // Model data by key or location
    {"get_node_data", qsl_guarded<qsl_get_node_data>},
    {"set_node_data", qsl_guarded<qsl_set_node_data>},
    {"get_elem_data", qsl_guarded<qsl_get_elem_data>},
    {"set_elem_data", qsl_guarded<qsl_set_elem_data>},
    {"get_spel_data", qsl_guarded<qsl_get_spel_data>},
    {"set_spel_data", qsl_guarded<qsl_set_spel_data>},
    {"get_sreg_data", qsl_guarded<qsl_get_sreg_data>},
    {"set_sreg_data", qsl_guarded<qsl_set_sreg_data>},
    {"get_wdg_data", qsl_guarded<qsl_get_wdg_data>},
    {"get_dev_data", qsl_guarded<qsl_get_dev_data>},
    {"set_dev_data", qsl_guarded<qsl_set_dev_data>},
    {"get_mod_data", qsl_guarded<qsl_get_mod_data>},
    {"get_sim_data", qsl_guarded<qsl_get_sim_data>},
    {"set_sim_data", qsl_guarded<qsl_set_sim_data>},
    {"clear_fe_results", qsl_guarded<qsl_clear_fe_results>},
    // Keys at a point and key lists
    {"get_elem_key", qsl_guarded<qsl_get_elem_key>},
    {"get_spel_key", qsl_guarded<qsl_get_spel_key>},
    {"get_sreg_key", qsl_guarded<qsl_get_sreg_key>},
    {"get_wdg_key", qsl_guarded<qsl_get_wdg_key>},
    {"get_node_key", qsl_guarded<qsl_get_node_key>},
    {"get_elem_keys", qsl_guarded<qsl_get_elem_keys>},
    {"get_spel_keys", qsl_guarded<qsl_get_spel_keys>},
    {"get_sreg_keys", qsl_guarded<qsl_get_sreg_keys>},
    {"get_wdg_keys", qsl_guarded<qsl_get_wdg_keys>},
    {"get_node_keys", qsl_guarded<qsl_get_node_keys>},
    // Drawing of model entities
    {"draw_elem", qsl_guarded<qsl_draw_elem>},
    {"draw_spel", qsl_guarded<qsl_draw_spel>},
    {"draw_sreg", qsl_guarded<qsl_draw_sreg>},
    {"draw_wdg", qsl_guarded<qsl_draw_wdg>},
    // Output and control
    {"print", qsl_guarded<qsl_print_command>},
    {"publish", qsl_guarded<qsl_publish>},
    {"sandbox", qsl_guarded<qsl_sandbox>},
};

// The Lua error value that qsl_defer_exception raises. It carries no detail, since the real cause
// is kept in `pending_exception`.
const char* const kHaltMarker = "QSL...halt";

}  // namespace

// lua_setglobal pops the function just pushed, so each turn leaves the stack as it was. An
// existing global of the same name is replaced, which includes Lua's own `print` if the base
// library was opened earlier.
void qsl_register_commands(lua_State* L) {
  for (const CommandEntry& c : kCommands) {
    lua_pushcfunction(L, c.function);
    lua_setglobal(L, c.name);
  }
}

// Carries a C++ exception past the interpreter: it is parked in the shared state and a Lua error
// stops the script in its place, until qsl_raise_pending_exception throws it again. A null
// `exception` still stops the script but leaves one parked earlier as it is.
void qsl_defer_exception(lua_State* L, std::exception_ptr exception) {
  if (exception) qsl_state().pending_exception = exception;
  lua_pushstring(L, kHaltMarker);
  lua_error(L);
  std::terminate();  // lua_error does not return
}

bool qsl_exception_pending() { return static_cast<bool>(qsl_state().pending_exception); }

// Returns normally when nothing is parked, so it can be called after a run that went well.
void qsl_raise_pending_exception() {
  std::exception_ptr e = qsl_state().pending_exception;
  if (!e) return;
  // Emptied before the throw, because std::rethrow_exception does not return; the local copy keeps
  // the exception alive.
  qsl_state().pending_exception = nullptr;
  std::rethrow_exception(e);
}

void qsl_clear_pending_exception() { qsl_state().pending_exception = nullptr; }

}  // namespace quelm::qsl
