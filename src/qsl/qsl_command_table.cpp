// The script commands of this build, registered as globals when the context is created.
// A command is listed here once its computational side exists; a function may be listed under
// two names.
#include <lua.hpp>

#include "qsl/chain_commands.h"
#include "qsl/dir_commands.h"
#include "qsl/mesh_sreg_commands.h"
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
    {"c2pr", qsl_guarded<qsl_c2pr>},
    {"c2pd", qsl_guarded<qsl_c2pd>},
    {"pr2c", qsl_guarded<qsl_pr2c>},
    {"pd2c", qsl_guarded<qsl_pd2c>},
    {"vlen", qsl_guarded<qsl_vlen>},
    {"cosys", qsl_guarded<qsl_cosys>},
    {"blow_up_wind", qsl_guarded<qsl_blow_up_wind>},
    // Node chains
    {"nc_line", qsl_guarded<qsl_nc_line>},
    {"nc_line_cont", qsl_guarded<qsl_nc_line_cont>},
    {"nc_rec", qsl_guarded<qsl_nc_rec>},
    {"nc_circle", qsl_guarded<qsl_nc_circle>},
    {"nc_circle_m", qsl_guarded<qsl_nc_circle_m>},
    // Mesh and subregions
    {"create_mesh_se", qsl_guarded<qsl_create_mesh_se>},
    {"create_mesh", qsl_guarded<qsl_create_mesh>},
    {"delete_mesh_se", qsl_guarded<qsl_delete_mesh_se>},
    {"delete_se_mesh", qsl_guarded<qsl_delete_mesh_se>},
    {"delete_sreg", qsl_guarded<qsl_delete_sreg>},
    {"def_new_subreg", qsl_guarded<qsl_def_new_subreg>},
    {"def_new_sreg", qsl_guarded<qsl_def_new_subreg>},
    {"add_to_subreg", qsl_guarded<qsl_add_to_subreg>},
    {"add_to_sreg", qsl_guarded<qsl_add_to_subreg>},
    // Model, files and macros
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
