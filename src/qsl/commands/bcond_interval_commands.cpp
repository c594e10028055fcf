/*
 * Checks a region given as a list of points and passes it to def_bcond_interval as a temperature
 * or displacement condition. The commands differ only in the IntervalCommand they fill in;
 * interval_command does the rest. It checks the coordinate system and the number of points before
 * it converts the coordinates, and sets the condition last, so a refused call sets nothing.
 */
#include "qsl/commands/bcond_interval_commands.h"

#include <lua.hpp>
#include <vector>

#include "base/control_state.h"
#include "qsl/backends/lua_bcond_interval.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

constexpr int kMaxPoints = 1000;

struct IntervalCommand {
  const char* trace;
  int code;
  int required_system;  // kAnyCoordSystem, or the coord_system the command needs
  bool temperature;     // the temperature comes before the points
};

void interval_command(lua_State* L, const IntervalCommand& c) {
  if (qsl_trace_on(L)) qsl_print(c.trace);
  qsl_require_coord_system(L, c.required_system);
  float value_2 = 0.0f;
  int first = 1;
  if (c.temperature) {
    value_2 = static_cast<float>(luaL_checknumber(L, 1));
    first = 2;
  }
  // Counts the coordinates after the optional temperature: def_bcond_int_tc with 7 arguments has 7
  // - 2 + 1 = 6 of them, which makes 3 points.
  const int arguments = lua_gettop(L) - first + 1;
  if (arguments < 0 || arguments % 2 != 0) qsl_arg_error(L, "Wrong number of point definition\n");
  int n = arguments / 2;
  // Without points there is no region to fix.
  if (n == 0 || n == 2) qsl_arg_error(L, "Define one (for cricle) or at least 3 three points\n");
  if (n > kMaxPoints) qsl_arg_error(L, "Numbre of number exceeds definition\n");
  // One place more for the point that closes an open polygon.
  std::vector<float> x, y;
  x.reserve(static_cast<std::size_t>(n) + 1);
  y.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i < n; ++i) {
    x.push_back(qsl_length_arg(L, first + 2 * i));
    y.push_back(qsl_length_arg(L, first + 2 * i + 1));
  }
  int mode = 0;
  // The first value is 0 for all these commands; only def_bcond_int_tc supplies the second.
  def_bcond_interval(c.code, 0.0f, value_2, n, x, y, mode);
}

}  // namespace

int qsl_def_bcond_int_to(lua_State* L) {
  interval_command(L, {"Intern temperature zero condition\n", 1, kAnyCoordSystem, false});
  return 0;
}

int qsl_def_bcond_int_tc(lua_State* L) {
  interval_command(L, {"Intern temperature constant condition\n", 2, kAnyCoordSystem, true});
  return 0;
}

int qsl_def_bcond_int_do(lua_State* L) {
  interval_command(L, {"Intern displacement zero condition\n", 1, kAnyCoordSystem, false});
  return 0;
}

// Code 5 also serves def_bcond_int_dro, as code 6 serves both def_bcond_int_dyo and
// def_bcond_int_dphio. The required coordinate system settles whether the fixed component is x or
// r, y or phi, so code and system must be changed together.
int qsl_def_bcond_int_dxo(lua_State* L) {
  interval_command(L,
                   {"Intern displacement x=0, y<>0 condition\n", 5, kCoordCartesian, false});
  return 0;
}

int qsl_def_bcond_int_dyo(lua_State* L) {
  interval_command(L,
                   {"Intern displacement y=0, x<>0 condition\n", 6, kCoordCartesian, false});
  return 0;
}

int qsl_def_bcond_int_dro(lua_State* L) {
  interval_command(L, {"Intern displacement r=0, phi<>0 condition\n", 5, kCoordPolar, false});
  return 0;
}

int qsl_def_bcond_int_dphio(lua_State* L) {
  interval_command(L, {"Intern displacement phi=0, r<>0 condition\n", 6, kCoordPolar, false});
  return 0;
}

}  // namespace quelm::qsl
