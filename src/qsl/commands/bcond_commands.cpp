/*
 * Takes points and values from script arguments or from direct callers, converts script units to
 * metres, and passes them to the model's boundary-condition routines. Conditions on two segments
 * carry four points as x and y arrays; value conditions carry two points and go through
 * value_line, which the script commands and the direct functions share. On failure a script
 * command raises a script error, while a direct function hands its status back to the caller. A
 * value command that succeeds then reports the stretch it set.
 */
#include "qsl/commands/bcond_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <lua.hpp>
#include <utility>

#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/db/point_search.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/inf_layer.h"
#include "qsl/backends/lua_bcond.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

// Used both to build the CallStatus and to fill its message, so the two lengths must stay equal.
constexpr std::size_t kBcondMessageLength = 200;


// The four points of arguments 1 to 8 as x and y arrays in metres.
void read_segments(lua_State* L, std::array<float, 4>& x, std::array<float, 4>& y) {
  // Point i sits at arguments 2i + 1 and 2i + 2, so the last one (i = 3) is read from arguments 7
  // and 8.
  for (std::size_t i = 0; i < 4; ++i) {
    x[i] = qsl_length_arg(L, static_cast<int>(2 * i + 1));
    y[i] = qsl_length_arg(L, static_cast<int>(2 * i + 2));
  }
}

void to_arrays(const std::array<TPoint, 4>& p, std::array<float, 4>& x, std::array<float, 4>& y) {
  for (std::size_t i = 0; i < 4; ++i) {
    x[i] = qsl_length(p[i].x);
    y[i] = qsl_length(p[i].y);
  }
}

// The value condition on the stretch from p1 to p2 (script units): status 0, else 1 with the
// reason (a point off the node chains or off the boundary loop; nothing set). A contour sketch
// without nodes has no boundary to set.
int value_line(TPoint p1, TPoint p2, float re, float im, model::BoundaryStretch* stretch,
               std::string& message) {
  message.clear();
  // Counts as success with an empty message, and the caller's stretch is left as it was passed in.
  if (control().ndchn_with_nodes == 0) return 0;
  float x1 = qsl_length(p1.x), y1 = qsl_length(p1.y);
  float x2 = qsl_length(p2.x), y2 = qsl_length(p2.y);
  const int status = model::def_bcond_value_line(x1, y1, x2, y2, re, im, 0, stretch);
  if (status == 0) return 0;
  // The text is built from the script-unit points, not from the metre values above, because
  // off_chain_text converts them itself. Any other non-zero status is reported as a point off the
  // boundary.
  message = status == model::kValueLineOffChains ? off_chain_text(p1.x, p1.y, p2.x, p2.y)
                                                 : "This node is not a boundary node!";
  return 1;
}

// The value condition of the stretch between the points of arguments 1 to 4; a point off the
// boundary ends the script.
void value_stretch(lua_State* L, const char* command, const char* trace, float re, float im) {
  // Both points are read before the trace line, so a wrong argument type stops the command before
  // it prints anything.
  const TPoint p1{luaL_checknumber(L, 1), luaL_checknumber(L, 2)};
  const TPoint p2{luaL_checknumber(L, 3), luaL_checknumber(L, 4)};
  if (qsl_trace_on(L)) qsl_print(trace);
  model::BoundaryStretch stretch;
  std::string message;
  // The error ends the command here, so the report below is reached only when value_line returned
  // 0.
  if (value_line(p1, p2, re, im, &stretch, message) != 0)
    qsl_error(L, std::string(command) + "(), " + message);
  qsl_report_stretch(L, command, stretch);
}

// A length or coordinate in script units, the rounding of single-precision nodes on an axis
// cut below a millionth of the model's size.
std::string script_length(double metres, double size) {
  // The limit scales with the model: at a size of 0.1 m it is 1e-7 m, so a coordinate of 4e-9 m
  // prints as 0 while 1e-3 m is kept. Both values are compared in metres, before the division by
  // the unit.
  if (std::fabs(metres) < 1e-6 * size) metres = 0.0;
  return number_text(metres / qsl_state().unit_of_length);
}

// Common path of def_bcond and def_bcond_tp, which differ in the routine they pass. The routine
// reports through its status and text references, and a status other than 0 becomes a script error
// under the command's name.
void segments_command(lua_State* L, const char* command, int type,
                      void (*routine)(std::array<float, 4>&, std::array<float, 4>&, int, int&,
                                      std::string&)) {
  std::array<float, 4> x{}, y{};
  read_segments(L, x, y);
  CallStatus call(kBcondMessageLength);
  std::string text;
  routine(x, y, type, call.status, text);
  call.message = blank_fill(text, kBcondMessageLength);
  if (call.status != 0) qsl_raise_status(L, command, call, ErrorForm::B);
}

}  // namespace

std::string stretch_text(const char* command, const model::BoundaryStretch& b) {
  // Including the loop length keeps the rounding limit above zero even for a stretch whose points
  // all lie at the origin, as long as the loop has a length.
  const double size = std::max({std::fabs(b.x1), std::fabs(b.y1), std::fabs(b.x2), std::fabs(b.y2),
                                b.loop_length});
  const auto point = [&](double x, double y) {
    return "(" + script_length(x, size) + ", " + script_length(y, size) + ")";
  };
  std::string text = std::string(command) + "(), ";
  // With a single node there is no direction or length to show, so only its position is given.
  if (b.nodes == 1)
    return text + "stretch set on the one node at " + point(b.x1, b.y1);
  return text + "stretch set from " + point(b.x1, b.y1) + " to " + point(b.x2, b.y2) +
         " along the boundary loop (mesh on its left): length " + script_length(b.length, size) +
         " of the loop's " + script_length(b.loop_length, size) + ", " + std::to_string(b.nodes) +
         " nodes";
}

std::string off_chain_text(double x1, double y1, double x2, double y2) {
  const double unit = qsl_state().unit_of_length;
  const float limit = model::ndchn_store_distance();
  // The points are tested in order and the first one off the chains is reported; the second is
  // named only when the first passes.
  for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
    // The distance and the limit are both in metres; they are divided by the unit only for the
    // text.
    const float away = model::ndchn_distance(qsl_length(x), qsl_length(y));
    if (!(away > limit)) continue;
    return "Point (" + number_text(x) + ", " + number_text(y) + ") lies on no node chain (" +
           number_text(away / unit) + " from the nearest, more than " + number_text(limit / unit) +
           ")";
  }
  return {};
}

void qsl_report_stretch(lua_State* L, const char* command, const model::BoundaryStretch& stretch) {
  if (stretch.nodes == 0 || qsl_get_verbosity(L) <= 0) return;
  qsl_print(stretch_text(command, stretch) + "\n");
}

int def_bcond_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int type, std::string& message) {
  std::array<float, 4> x{}, y{};
  to_arrays({p1, p2, p3, p4}, x, y);
  CallStatus call(kBcondMessageLength);
  std::string text;
  lua_def_bcond(x, y, type, call.status, text);
  call.message = blank_fill(text, kBcondMessageLength);
  return qsl_direct_status(call, message, true);
}

int def_bcond_e_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int type, int second,
                       std::string& message) {
  std::array<float, 4> x{}, y{};
  to_arrays({p1, p2, p3, p4}, x, y);
  // The model routine fills the message itself, so no CallStatus is needed here.
  return model::def_bcond_segments_2(x, y, type, second, &message);
}

int def_bcond_vpo_direct(TPoint p1, TPoint p2, std::string& message) {
  // The null stretch means that direct callers get no stretch line, only the status and the
  // message.
  return value_line(p1, p2, 0.0f, 0.0f, nullptr, message);
}

int def_bcond_vpc_direct(TPoint p1, TPoint p2, float re, float im, std::string& message) {
  return value_line(p1, p2, re, im, nullptr, message);
}

bool def_bcond_inf_direct() { return model::def_bcond_inf_layer(); }

int qsl_del_bcond(lua_State*) {
  model::del_all_bcond();
  return 0;
}

int qsl_def_bcond(lua_State* L) {
  // The coordinates are checked before argument 9 is interpreted, so a bad coordinate is reported
  // ahead of a bad type.
  for (int i = 1; i <= 8; ++i) luaL_checknumber(L, i);
  int type = 0;
  // lua_isnumber also accepts a string that converts to a number, so "3" is taken as a type code;
  // other values go to the keyword parser.
  if (lua_isnumber(L, 9)) {
    type = qsl_int_arg(L, 9);
    if (qsl_trace_on(L)) qsl_printf("Boundary condition type %d\n", type);
    if (qsl_hints_on(L)) qsl_hint("def_bcond(), please prefer a string as the 9th argument");
  } else {
    std::string description;
    type = qsl_parse_boundary(L, 9, description);
    if (qsl_trace_on(L)) qsl_printf("Boundary condition type \"%s\"\n", description.c_str());
  }
  segments_command(L, "def_bcond", type, lua_def_bcond);
  return 0;
}

int qsl_def_bcond_tp(lua_State* L) {
  for (int i = 1; i <= 8; ++i) luaL_checknumber(L, i);
  // Unlike def_bcond, this takes the type only as a number, with no keyword form.
  int type = qsl_int_arg(L, 9);
  if (qsl_trace_on(L)) qsl_printf("Thermal boundary condition type %d\n", type);
  segments_command(L, "def_bcond_tp", type, lua_def_bcond_tp);
  return 0;
}

int qsl_def_bcond_vpo(lua_State* L) {
  value_stretch(L, "def_bcond_vpo", "Vector potential zero boundary condition\n", 0.0f, 0.0f);
  return 0;
}

int qsl_def_bcond_vpc(lua_State* L) {
  // The values are read before value_stretch reads the points, so an error in argument 5 or 6
  // comes up before one in arguments 1 to 4.
  float re = static_cast<float>(luaL_checknumber(L, 5));
  float im = static_cast<float>(luaL_checknumber(L, 6));
  value_stretch(L, "def_bcond_vpc", "Vector potential const boundary condition\n", re, im);
  return 0;
}

int qsl_def_bcond_to(lua_State* L) {
  value_stretch(L, "def_bcond_to", "Temperature zero boundary condition\n", 0.0f, 0.0f);
  return 0;
}

int qsl_def_bcond_tc(lua_State* L) {
  float temperature = static_cast<float>(luaL_checknumber(L, 5));
  // The temperature travels in the second value, with the first at 0, as in interval_command.
  value_stretch(L, "def_bcond_tc", "Temperature const boundary condition\n", 0.0f, temperature);
  return 0;
}

int qsl_def_bcond_inf(lua_State* L) {
  if (qsl_trace_on(L)) qsl_print("Infinite boundary condition\n");
  // The layer's own message of a failure (too many elements) is shown only on the message line.
  if (!def_bcond_inf_direct()) qsl_error(L, "def_bcond_inf(), Number of elements exceeds limit");
  return 0;
}

}  // namespace quelm::qsl
