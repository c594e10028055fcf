/*
 * Defines currents, voltages and current densities and manages winding groups, for scripts and for
 * the command line. The script commands read Lua arguments, call a backend and raise a reported
 * failure as a script error; the direct functions reach the same backends but return the status
 * and fill a message. The winding commands share one body and the density commands another, each
 * taking its backend as a function pointer. Some backends write their status through a reference,
 * while others return an object whose code is taken.
 */
#include "qsl/commands/excitation_commands.h"

#include <lua.hpp>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "model/windings/wdg_circuit_data.h"
#include "qsl/backends/lua_excitation.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/commands/winding_commands.h"
#include "ts/wdg_circuit.h"
#include "ts/wdg_groups.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kExcitationNameLength = 16;

using WindingRoutine = void (*)(int, float, float, int&, std::string&);
using DensityRoutine = void (*)(float, float, float, int&, std::string&);

// def_curr_wdg, def_volt_wdg, def_curr_wb: key and one value (imaginary part 0) or two values.
// `count_first`: the argument count is tested before anything is read.
int winding_value_command(lua_State* L, const char* command, const char* count_error,
                          bool count_first, const char* trace_one, const char* trace_two,
                          WindingRoutine routine) {
  int args = lua_gettop(L);
  // With count_first a wrong count is reported before a bad key or value. Without it, a call with
  // a key alone already fails on the missing number, so the count error appears only for four or
  // more arguments.
  if (count_first && args != 2 && args != 3) qsl_error(L, count_error);
  int key = qsl_key_arg(L, 1);
  double re = luaL_checknumber(L, 2);
  if (!count_first && args != 2 && args != 3) qsl_error(L, count_error);
  // An explicit nil in third place still counts as an argument, so it is refused as not being a
  // number instead of being read as 0.
  double im = args == 3 ? luaL_checknumber(L, 3) : 0.0;
  // From here on the key is the one that qsl_winding_key returns, so the trace and the backend see
  // the same key.
  key = qsl_winding_key(L, command, key);
  if (qsl_trace_on(L)) {
    if (args == 3) qsl_printf(trace_two, key, re, im);
    else qsl_printf(trace_one, key, re);
  }
  int status = 0;
  std::string text;
  routine(key, static_cast<float>(re), static_cast<float>(im), status, text);
  if (status != 0) qsl_error(L, std::string(command) + "(), " + std::string(trimmed(text)));
  lua_pushinteger(L, 0);
  return 1;
}

int density_command(lua_State* L, const char* command, const char* trace, DensityRoutine routine) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  // Read as a double so that the range test sees the value before it is narrowed: 4e32 A/mm2 would
  // itself fit a 4-byte real, but it becomes 4e38 A/m2, above the limit of about 3.4e38, and is
  // refused.
  double density = luaL_checknumber(L, 3);
  // The density is given in A/mm2 and kept in A/m2 as a 4-byte real.
  if (!fits_real4(density * 1e6))
    qsl_error(L, std::string(command) + "(), the current density " + number_text(density) +
                     " A/mm2 is " + number_text(density * 1e6) +
                     " A/m2, beyond the largest 4-byte real (" + number_text(kLargestReal4) + ")");
  if (qsl_trace_on(L)) qsl_printf(trace, density);
  int status = 0;
  std::string text;
  // The backend receives the density still in A/mm2; the product with 1e6 serves only the test
  // above and its message.
  routine(x, y, static_cast<float>(density), status, text);
  // The point is marked before the status is examined because a raised error leaves the function;
  // a refused point is therefore marked too.
  model::mark_command_point(x, y);
  qsl_raise_on_status(L, command, status, text);
  lua_pushinteger(L, status);
  return 1;
}

// Both ways of creating a group pad the name here, so a script and the command line hand the
// backend the same form of it.
std::string name16(std::string_view name) { return blank_pad(name, kExcitationNameLength); }

}  // namespace

int def_curr_wdg_direct(int key, float re, float im, std::string& message) {
  int status = 0;
  std::string text;
  lua_def_curr_wdg(key, re, im, status, text);
  return qsl_direct_text(status, text, message);
}

int def_volt_wdg_direct(int key, float re, float im, std::string& message) {
  int status = 0;
  std::string text;
  lua_def_volt_wdg(key, re, im, status, text);
  return qsl_direct_text(status, text, message);
}

int def_curr_wb_direct(int key, float re, float im, std::string& message) {
  int status = 0;
  std::string text;
  status = ts::lua_def_curr_wb(key, re, im, text).code;
  return qsl_direct_text(status, text, message);
}

// Kinds 0, 1 and 3 each select a backend. Any other kind, 2 included, gives status 1 with a
// message and calls none of them.
int def_currdens_direct(TPoint p, int kind, float density, std::string& message) {
  const float x = qsl_length(p.x), y = qsl_length(p.y);
  int status = 0;
  std::string text;
  switch (kind) {
    case 0: lua_def_currdens_se(x, y, density, status, text); break;
    case 1: lua_def_currdens_sr(x, y, density, status, text); break;
    case 3: lua_def_currdens(x, y, density, status, text); break;
    default: return qsl_direct_text(1, "def_currdens(), type not valid", message);
  }
  return qsl_direct_text(status, text, message);
}

// The group's key comes back through the reference while the return value is the status; the
// script command returns the key itself.
int def_new_grp_direct(std::string_view name, int type, int value, int& key, std::string& message) {
  int status = 0;
  std::string text;
  status = ts::lua_def_new_grp(name16(name), type, value, key, text).code;
  return qsl_direct_text(status, text, message);
}

int del_grp_direct(int key, std::string& message) {
  int status = 0;
  std::string text;
  model::lua_del_grp(key, status, text);
  return qsl_direct_text(status, text, message);
}

int del_all_grp_direct() {
  model::lua_del_all_grp();
  return 0;
}

int add_wdg_to_grp_direct(int group, int winding, std::string& message) {
  int status = 0;
  std::string text;
  status = ts::lua_add_wdg_to_grp(group, winding, text).code;
  return qsl_direct_text(status, text, message);
}

int qsl_def_curr_wdg(lua_State* L) {
  return winding_value_command(L, "def_curr_wdg", "def_curr_wdg(), wrong number of Arguments", true,
                               "Define current in winding: key=%d, curr=%g\n",
                               "Define current in winding: key=%d, curr_re=%g curr_im=%g\n",
                               lua_def_curr_wdg);
}

int qsl_def_volt_wdg(lua_State* L) {
  return winding_value_command(L, "def_volt_wdg", "def_volt_wdg(), wrong number of arguments",
                               false, "Define voltage on winding: key=%d, volt=%g\n",
                               "Define voltage on winding: key=%d, volt_re=%g volt_im=%g\n",
                               lua_def_volt_wdg);
}

int qsl_def_curr_wb(lua_State* L) {
  // This backend returns its status in an object, whereas WindingRoutine delivers it through a
  // reference, so a lambda bridges the two. It must stay without captures, since only then does it
  // convert to a plain function pointer.
  return winding_value_command(L, "def_curr_wb", "def_curr_wb(), wrong number of Arguments", true,
                               "Define current in winding: key=%d, curr=%g\n",
                               "Define current in winding: key=%d, curr_re=%g curr_re=%g\n",
                               [](int key, float re, float im, int& status, std::string& text) {
                                 status = ts::lua_def_curr_wb(key, re, im, text).code;
                               });
}

int qsl_def_currdens_se(lua_State* L) {
  return density_command(L, "def_currdens_se", "Define current density in SE: currdens=%g\n",
                         lua_def_currdens_se);
}

int qsl_def_currdens_sr(lua_State* L) {
  return density_command(L, "def_currdens_sr", "Define current density in SR: currdens=%g\n",
                         lua_def_currdens_sr);
}

int qsl_def_currdens(lua_State* L) {
  return density_command(L, "def_currdens", "Define current density: currdens=%g\n",
                         lua_def_currdens);
}

int qsl_def_new_grp(lua_State* L) {
  std::size_t len = 0;
  // The length is taken along with the pointer, so a name with an embedded zero byte reaches the
  // padding whole.
  const char* name = luaL_checklstring(L, 1, &len);
  int type = qsl_int_arg(L, 2);
  int value = qsl_int_arg(L, 3);
  if (type < 0 || type > 2)
    qsl_error(L, "def_new_grp(), argument 2 is the group type: 0 open, 1 star connection or 2 "
                 "cage (" + std::to_string(type) + ")");
  int key = 0, status = 0;
  std::string text;
  status = ts::lua_def_new_grp(name16(std::string_view(name, len)), type, value, key, text).code;
  if (status != 0) {
    qsl_print("\n");
    qsl_raise_on_status(L, "def_new_grp", status, text);
  }
  if (qsl_trace_on(L)) {
    static constexpr const char* kTypes[] = {"open", "star connection", "cage"};
    if (type >= 0 && type <= 2) qsl_printf("def_new_grp(), key=%d, type=%s\n", key, kTypes[type]);
  }
  // The result is the group's key, not a status: the script needs it for later add_wdg_to_grp and
  // del_grp calls.
  lua_pushinteger(L, key);
  return 1;
}

int qsl_del_grp(lua_State* L) {
  int key = qsl_int_arg(L, 1);
  // Traced before the deletion, so the key also shows in the output when the backend refuses it.
  if (qsl_trace_on(L)) qsl_printf("del_grp(), key=%d\n", key);
  int status = 0;
  std::string text;
  model::lua_del_grp(key, status, text);
  qsl_raise_on_status(L, "del_grp", status, text);
  // No value is left for the script on success, unlike the winding commands, which return 0.
  return 0;
}

int qsl_del_all_grp(lua_State* L) {
  if (qsl_trace_on(L)) qsl_print("del_all_grp()\n");
  model::lua_del_all_grp();
  return 0;
}

int qsl_add_wdg_to_grp(lua_State* L) {
  int group = qsl_int_arg(L, 1);
  int winding = qsl_int_arg(L, 2);
  qsl_printf("add_wdg_to_grp(), grpkey=%d, wbkey=%d\n", group, winding);
  int status = 0;
  std::string text;
  // Group first, winding second, as in the script call. Both are plain integers, so the compiler
  // would not notice a swap.
  status = ts::lua_add_wdg_to_grp(group, winding, text).code;
  if (status != 0) {
    qsl_print("\n");
    qsl_raise_on_status(L, "add_wdg_to_grp", status, text);
  }
  return 0;
}

}  // namespace quelm::qsl
