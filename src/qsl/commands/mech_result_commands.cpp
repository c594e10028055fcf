/*
 * Runs the static mechanical calculation and hands displacements back to the script or to a direct
 * caller. The displacement script commands share one query that fetches a ten-value record and
 * pushes a window of it onto the Lua stack. The back end works in metres, so points are scaled on
 * the way in and results divided by the unit of length on the way out.
 */
#include "qsl/commands/mech_result_commands.h"

#include <lua.hpp>

#include "base/text_helpers.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kResultMessageLength = 60;

CallStatus result_call_status(int status, const std::string& text) {
  CallStatus call(kResultMessageLength);
  call.status = status;
  call.message = blank_fill(text, kResultMessageLength);
  return call;
}

// Positions and displacements of the record in script units.
DisplacementRecord in_script_units(const DisplacementRecord& r) {
  DisplacementRecord s{};
  const double unit = qsl_state().unit_of_length;
  // Divides in double and narrows afterwards; with a unit of 0.001 m, a stored 0.002 becomes 2.
  // Every entry is a length, so none is left out.
  for (std::size_t i = 0; i < r.size(); ++i)
    s[i] = static_cast<float>(static_cast<double>(r[i]) / unit);
  return s;
}

// One displacement query: the record's values `first` .. `first + count - 1` (from 0).
int run_displacement_query(lua_State* L, int selection, const char* trace, const char* prefix,
                       int first, int count) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  // A negative selection means that the script supplies it as third argument; the node query
  // passes a fixed one and needs only the point.
  if (selection < 0) selection = qsl_int_arg(L, 3);
  if (qsl_trace_on(L)) qsl_printf("%s", trace);
  DisplacementRecord r{};
  std::string text;
  const int status = lua_get_displacement(qsl_length(sx), qsl_length(sy), selection, r, text);
  if (status != 0)
    qsl_raise_status(L, prefix, result_call_status(status, text), ErrorForm::A);
  const double unit = qsl_state().unit_of_length;
  // The windows are 0 to 3 for the minimum, 4 to 7 for the maximum, 8 and 9 for the mean, and 0 to
  // 9 for the limits. First plus count must stay within ten.
  for (int i = first; i < first + count; ++i)
    lua_pushnumber(L, static_cast<lua_Number>(r[static_cast<std::size_t>(i)]) / unit);
  return count;
}

}  // namespace

int calc_mech_displ_direct(std::string& message) {
  std::string text;
  const int status = lua_calc_mech_displ(text);
  return qsl_direct_status(result_call_status(status, text), message, false);
}

int get_displacement_direct(TPoint p, int selection, DisplacementRecord& results,
                            std::string& message) {
  DisplacementRecord r{};
  std::string text;
  const int status = lua_get_displacement(qsl_length(p.x), qsl_length(p.y), selection, r, text);
  // Filled before the status is looked at; after a failure it holds what the back end left in the
  // zeroed record.
  results = in_script_units(r);
  return qsl_direct_status(result_call_status(status, text), message, false);
}

int qsl_calc_mech_displ(lua_State* L) {
  std::string text;
  const int status = lua_calc_mech_displ(text);
  if (status != 0)
    qsl_raise_status(L, "calc_mech_displ", result_call_status(status, text),
                     ErrorForm::A);
  // Printed whether or not tracing is on, and only after success.
  qsl_print("Calc_mech_displ\n");
  return 0;
}

int qsl_get_node_displacement(lua_State* L) {
  return run_displacement_query(L, kSelectNode, "Get displacment of node\n", "get_mean_displacement",
                            0, 4);
}

int qsl_get_mean_displacement(lua_State* L) {
  return run_displacement_query(L, -1, "Get mean value of displacment\n", "get_mean_displacement", 8,
                            2);
}

int qsl_get_min_displacement(lua_State* L) {
  return run_displacement_query(L, -1, "Get minimum value of displacment\n", "get_min_displacement",
                            0, 4);
}

int qsl_get_max_displacement(lua_State* L) {
  return run_displacement_query(L, -1, "Get maximum value of displacment\n", "get_max_displacement",
                            4, 4);
}

int qsl_get_displacement_limits(lua_State* L) {
  return run_displacement_query(L, -1, "Get limits of displacment\n", "get_displacement_limits", 0,
                            10);
}

}  // namespace quelm::qsl
