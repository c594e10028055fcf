#include "grf/view_state.h"
#include "qsl/runtime/qsl_context.h"

#include <cmath>
#include <lua.hpp>
#include <string>

#include "base/text_helpers.h"
#include "base/version.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "model/chains/chain_limits.h"
#include "msk/terminal_services.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_debug.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_loader.h"
#include "qsl/runtime/vdm_module.h"
#include "base/numbers.h"

namespace quelm::qsl {

namespace {

struct Constant {
  const char* name;
  double value;
};

// The predefined constants: every one a floating number.
constexpr Constant kConstants[] = {
    // script switches
    {"exit_on_error", 0}, {"exit_on_end", 0}, {"verbosity", 2},
    // numbers and lengths
    {"pi", kPiDouble}, {"cm", 0.01}, {"mm", 0.001},
    // save modes
    {"close", 1}, {"cont", 0},
    // magnetisation kinds
    {"mparallel", 1}, {"mradial", 2}, {"mhalbach", 3}, {"mcartiso", 5}, {"mpoliso", 6},
    {"mcartaniso", 3}, {"mpolaniso", 4},
    // colours
    {"red", 1}, {"green", 2}, {"yellow", 3}, {"blue", 4}, {"magenta", 5}, {"cyan", 6},
    {"white", 7}, {"black", 8}, {"darkblue", 9}, {"darkred", 10}, {"darkgreen", 11},
    {"darkyellow", 12}, {"mediumblue", 13}, {"violet", 14}, {"skyblue", 15}, {"lightgrey", 16},
    // state selectors
    {"actual", 0}, {"restored", 1}, {"restore", 1}, {"reset", 1},
    // winding directions and connections
    {"wi", -1}, {"wo", 1}, {"wser", 2}, {"wpar", 1}, {"wsamekey", -1},
    // coordinate systems
    {"cartes", 0}, {"cylind", 1}, {"polar", 2},
    // region kinds
    {"tot", 12}, {"sr", 13}, {"se", 14}, {"el", 15}, {"wbr", 16}, {"nd", 17},
    // field quantities
    {"Babs", 1}, {"demag", 2}, {"ecurr", 2}, {"ecloss", 3}, {"Pvfe", 3}, {"feloss", 3},
    {"ur", 4}, {"Br", 5}, {"Bx", 5}, {"Bt", 6}, {"By", 6}, {"Habs", 7}, {"Hr", 8}, {"Hx", 8},
    {"Ht", 9}, {"Hy", 9}, {"Hterr", 10}, {"Bterr", 11}, {"Wm", 12}, {"Bdev", 13},
    {"Mrdev", 14}, {"Rem", 15}, {"Vpot", 16},
    // mechanical quantities
    {"Displ", 20}, {"Sigma_x", 21}, {"Sigma_y", 22}, {"Tau_x_y", 23}, {"Sigma_r", 24},
    {"Sigma_phi", 25}, {"Tau_r_phi", 26}, {"Von_Mises", 27}, {"Tresca", 28}, {"Rankin", 29},
    // thermal quantities
    {"Temp", 30}, {"Losses", 31}, {"Heat_flow_density", 33},
    // region side
    {"outside", 0}, {"inside", 1},
    // movement and current modes
    {"absolute", 0}, {"increment", 1}, {"savecon", 3}, {"resetcon", 2},
    // temperature modes
    {"temp_reset", 0}, {"temp_set", 1}, {"temp_load", 2},
    // switches
    {"off", 0}, {"on", 1},
    // breakpoint positions
    {"here", 0}, {"none", -1},
};

struct DefaultTable {
  const char* name;
  std::initializer_list<Constant> fields;
};

const DefaultTable kDefaultTables[] = {
    {"mesh", {{"con1", 0}}},
    {"m",
     {{"parallel", 1}, {"radial", 2}, {"halbach", 3}, {"cartiso", 5}, {"poliso", 6},
      {"cartaniso", 3}, {"polaniso", 4}}},
    {"model",
     {{"poles", 2}, {"simpoles", 2}, {"stacklength", 1}, {"parwindings", 1}, {"skew", 0},
      {"skewsteps", 0}, {"airgapdiameter", 0}}},
    {"multi",
     {{"peakcurrent", 1}, {"movepos0", 0}, {"movepos1", 360}, {"movesteps", 49}, {"speed", 1000}}},
};

// The functions of the older language level, defined in the script language itself, and their
// names. Each hands its work to the function of today's library; a fault is the script's, at
// the line of the call and under the function's own name (not a line of this chunk, not the
// name of the library function; no tail call, so that the call's line stays on the stack).
// Their arguments are checked as a command's are, "bad argument #2 to 'math.pow' (number
// expected, got no value)", not left to the library function, which would name its own local
// ('y') or take a missing value for its default (math.atan's x of 1). `printf` takes any number
// of values.
constexpr const char* kCompatibilityNames[] = {"printf", "math.pow", "math.atan2", "table.getn",
                                               "string.gfind"};
constexpr const char* kCompatibilityFunctions = R"lua(
local function call(name, f, ...)
  local result = table.pack(pcall(f, ...))
  if not result[1] then
    local text = string.gsub(tostring(result[2]), '^%[string "line"%]:%d+: ', '')
    text = string.gsub(text, "^bad argument #(%d+) to '[^']*'", "bad argument #%1 to '" .. name .. "'")
    error(text, 3)
  end
  return table.unpack(result, 2, result.n)
end
local function check(name, count, kind, ...)
  local given = select('#', ...)
  for n = 1, count do
    local v = select(n, ...)
    if not (type(v) == kind or (kind == "number" and tonumber(v) ~= nil)) then
      local got = n > given and "no value" or type(v)
      error(string.format("bad argument #%d to '%s' (%s expected, got %s)", n, name, kind, got), 3)
    end
  end
end
function printf(fmt, ...) print(call("printf", string.format, fmt, ...)) end
function math.pow(...)
  check("math.pow", 2, "number", ...)
  local x, y = ...
  return (call("math.pow", function(x, y) return x ^ y end, x, y))
end
function math.atan2(...)
  check("math.atan2", 2, "number", ...)
  local y, x = ...
  return (call("math.atan2", math.atan, y, x))
end
function table.getn(...)
  check("table.getn", 1, "table", ...)
  local list = ...
  return (call("table.getn", function(list) return #list end, list))
end
function string.gfind(s, p) return (call("string.gfind", string.gmatch, s, p)) end
)lua";

void reset_runtime_state() {
  QslState& s = qsl_state();
  s.print_switch = 255;
  s.error_summary.clear();
  s.error_flag = 0;
  s.unit_of_length = 0.001;
  s.exit_request = 0;
  s.node_distance = 1.0;
  s.model_open = 0;
  s.current_winding_key = 0;
  s.output_flags = kOutLog | (s.output_flags & kOutConsole);
}

void define_constants(lua_State* L) {
  for (const Constant& c : kConstants) {
    lua_pushnumber(L, c.value);
    lua_setglobal(L, c.name);
  }
  for (const DefaultTable& t : kDefaultTables) {
    lua_createtable(L, 0, static_cast<int>(t.fields.size()));
    for (const Constant& f : t.fields) {
      lua_pushnumber(L, f.value);
      lua_setfield(L, -2, f.name);
    }
    lua_setglobal(L, t.name);
  }
}

// The table `debug`: the standard library's, or a new one when there is none, with the four
// entries of the script debugging: qsl (debug mode: stop at the next line), sleep, stop and
// break (`set_break`).
struct DebugEntry {
  const char* field;
  const char* name;  // for the texts of the argument checks
  lua_CFunction function;
};
constexpr DebugEntry kDebugEntries[] = {
    {"qsl", "debug.qsl", qsl_guarded<qsl_debug_enter>},
    {"sleep", "debug.sleep", qsl_guarded<qsl_sleep>},
    {"stop", "debug.stop", qsl_guarded<qsl_stop>},
    {"break", "debug.break", qsl_guarded<qsl_set_break>},
};

void extend_debug_table(lua_State* L) {
  lua_getglobal(L, "debug");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
  }
  for (const DebugEntry& e : kDebugEntries) {
    lua_pushstring(L, e.name);
    lua_pushcclosure(L, e.function, 1);
    lua_setfield(L, -2, e.field);
  }
  lua_setglobal(L, "debug");
}

// The modules compiled into the program, made available to `require` through the preload
// table: `vdm`.
void preload_modules(lua_State* L) {
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, qsl_vdm_loader);
  lua_setfield(L, -2, "vdm");
  lua_pop(L, 1);
}

}  // namespace

int qsl_context_create(QslContext& context) {
  reset_runtime_state();
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_atpanic(L, qsl_panic);
  context.L = L;
  context.saved_pick_distance = grf::view().max_dist;
  qsl_register_commands(L);
  extend_debug_table(L);
  define_constants(L);
  preload_modules(L);
  qsl_bound_script_loaders(L);
  qsl_do_string(L, kCompatibilityFunctions);
  // Ctrl-D in a menu asks for debug mode while a script drives the masks.
  msk::msk_set_debugger(qsl_debug_enter_mask);
  qsl_banner();
  context.created = true;
  return 0;
}

std::vector<std::string> qsl_compatibility_names() {
  return {std::begin(kCompatibilityNames), std::end(kCompatibilityNames)};
}

int qsl_context_init(QslContext* context) {
  if (context == nullptr) return -1;
  if (context->created) return 1;
  return qsl_context_create(*context);
}

void qsl_context_destroy(QslContext* context) {
  if (context == nullptr) return;
  if (context->saved_pick_distance != 0.0f) grf::view().max_dist = context->saved_pick_distance;
  if (context->L != nullptr) lua_close(context->L);
  context->L = nullptr;
  context->created = false;
}

int qsl_panic(lua_State* L) {
  qsl_fatal("Lua panic, halt!\n");
  // A report that lets the user continue still ends the program.
  qsl_close_log_files();
  throw ProgramExit(kExitAbnormal);
}

void qsl_banner() {
  std::string version(trimmed(get_version_string(60)));
  qsl_box_line(1, 69);
  qsl_box_line(2, 69);
  qsl_printf(" **** QSL ****                   QUELM %27s ", version.c_str());
  qsl_box_line(3, 69);
  qsl_box_line(2, 69);
  qsl_printf(" Script Language Interpreter                                       ");
  qsl_box_line(3, 69);
  qsl_box_line(4, 69);
}

int qsl_set_unit(double value) {
  qsl_state().unit_of_length = value;
  return -1;
}

int qsl_do_string(lua_State* L, std::string_view text) {
  int rc = luaL_loadbuffer(L, text.data(), text.size(), "line");
  if (rc == LUA_OK) rc = lua_pcall(L, 0, 0, 0);
  if (rc == LUA_OK) return 0;
  const char* message = lua_tostring(L, -1);
  // A command's script error has made its report already; it is not printed again.
  if (message == nullptr || !qsl_error_was_reported(message))
    qsl_printf("%s\n", message != nullptr ? message : "(error object is not a string)");
  lua_pop(L, 1);
  return 1;
}

int qsl_global_unit(lua_State* L) {
  QslState& s = qsl_state();
  if (lua_isnumber(L, 1)) {
    s.unit_of_length = qsl_positive_arg(L, 1);
    if (qsl_hints_on(L))
      qsl_warning_print("global_unit(), please prefer a string as argument (\"m\", \"cm\", \"mm\")");
  } else if (lua_type(L, 1) == LUA_TSTRING) {
    s.unit_of_length = qsl_parse_unit(L, 1);
  } else {
    qsl_error(L, "global_unit(), unit of length expected (\"m\", \"cm\", \"mm\")");
  }
  if (qsl_trace_on(L)) qsl_printf("Global unit of length is %g m\n", s.unit_of_length);
  return 0;
}

int qsl_ndt(lua_State* L) {
  double distance = qsl_positive_arg(L, 1);
  // A distance beyond the model's extent lays every chain with its fewest nodes: no mesh is
  // meant by it.
  if (!(std::fabs(qsl_length(distance)) <= model::kModelExtent))
    qsl_error(L, "ndt(), argument 1 lies beyond the model's extent (100 m): " +
                     number_text(distance));
  qsl_state().node_distance = distance;
  if (qsl_trace_on(L)) qsl_printf("Reference node distance is %g\n", distance);
  return 0;
}

}  // namespace quelm::qsl
