/*
 * Turns script arguments for mechanical loads, press-fit overlap, material and temperature into
 * calls on the model and calculation back ends. A script command that takes points checks its
 * arguments, writes a trace line if tracing is on, scales the points to metres, marks them and
 * then calls the back end. The direct entries take the same values as C++ parameters and go to the
 * back end without trace or marking. Load statuses fail on anything but 0, while region statuses
 * (material, temperature) fail only above 0. Script commands raise a failure as a script error;
 * direct entries return it.
 */
#include "qsl/commands/mech_commands.h"

#include <cmath>
#include <lua.hpp>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "calc/eval/surface_force_import.h"
#include "model/draw/draw_primitives.h"
#include "model/materials/mech_model_data.h"
#include "model/mechload/mech_loads.h"
#include "model/mechload/mech_region_defs.h"
#include "model/pressfit/press_fit_joints.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// Width of the padded message, shared by the load helpers and the region helper.
constexpr std::size_t kLoadMessageLength = 200;
// `def_temp_therm` takes its temperature above 20 °C.
constexpr float kThermalTemperatureOffset = 20.0f;

// A missing or non-numeric argument raises a Lua error here, so the calling command ends before it
// has touched the model. The double is narrowed to the float that the back ends take.
float mech_number_arg(lua_State* L, int arg) {
  return static_cast<float>(luaL_checknumber(L, arg));
}

// A back end's status and message text in the command's blank-padded buffer.
CallStatus mech_call_status(int status, const std::string& text, std::size_t length) {
  CallStatus call(length);
  call.status = status;
  call.message = blank_fill(text, length);
  return call;
}

// The load commands' error: "name(),\nmessage\n" on any non-zero status.
void raise_load_status(lua_State* L, const char* command, int status, const std::string& text) {
  // Negative statuses are errors here too, unlike in raise_region_status.
  if (status != 0)
    qsl_raise_status(L, command, mech_call_status(status, text, kLoadMessageLength), ErrorForm::B);
}

// The direct counterpart of raise_load_status: the status goes back to the caller, and the last
// argument asks for the newline after the message.
int load_direct(int status, const std::string& text, std::string& message) {
  return qsl_direct_status(mech_call_status(status, text, kLoadMessageLength), message, true);
}

// A region command's error: the fixed text for a region not found, the command's name and
// the message for a refused value; negative statuses end the command normally.
void raise_region_status(lua_State* L, const char* command, int status,
                         const std::string& text) {
  // Tested before the general positive case, so that a refused value is reported with the back
  // end's own text and not as a region that was not found.
  if (status == model::kMaterialRefused)
    qsl_raise_status(L, command, mech_call_status(status, text, kLoadMessageLength), ErrorForm::A);
  if (status > 0) qsl_error(L, model::kRegionNotFoundText);
}

// Shared body of both temperature commands. The trace shows the number as the script gave it, and
// the offset is added only in the call to the model: with offset 20, an argument of 60 is traced
// as 60 and stored as 80.
int mech_temperature_command(lua_State* L, float offset, const char* unit) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  const int colour = qsl_int_arg(L, 3);
  const float temperature = mech_number_arg(L, 4);
  if (qsl_trace_on(L))
    qsl_printf("Temperature at %g, %g = %g %s\n", sx, sy, static_cast<double>(temperature), unit);
  const float x = qsl_length(sx), y = qsl_length(sy);
  // Marked before the region is looked up, so the point is marked even when the command then
  // fails.
  model::mark_command_point(x, y);
  const int status = model::lua_def_temp(x, y, colour, temperature + offset);
  raise_region_status(L, "def_temp", status, "");
  return 0;
}

}  // namespace

// Cannot fail: both values are handed on as they are and the result is always 0. The range limits
// belong to the script command qsl_set_speed.
int set_speed_direct(float speed, float acceleration) {
  model::lua_set_speed(speed, acceleration);
  return 0;
}

int set_node_force_direct(TPoint p, float fx, float fy, std::string& message) {
  std::string text;
  const int status = model::lua_set_node_force(qsl_length(p.x), qsl_length(p.y), fx, fy, text);
  return load_direct(status, text, message);
}

int set_surface_pressure_direct(TPoint p1, TPoint p2, float px, float py, std::string& message) {
  std::string text;
  const int status = model::lua_set_surface_pressure(qsl_length(p1.x), qsl_length(p1.y),
                                                    qsl_length(p2.x), qsl_length(p2.y), px, py,
                                                    text);
  return load_direct(status, text, message);
}

int set_force_density_direct(TPoint p, float fx, float fy, std::string& message) {
  std::string text;
  const int status =
      model::lua_set_force_density(qsl_length(p.x), qsl_length(p.y), fx, fy, text);
  return load_direct(status, text, message);
}

int set_overlap_direct(TPoint p, float overlap, std::string& message) {
  std::string text;
  const int status =
      model::lua_set_overlap(qsl_length(p.x), qsl_length(p.y), qsl_length(overlap), text);
  return load_direct(status, text, message);
}

int get_surface_forces_direct(std::string& message) {
  std::string text;
  const int status = calc::lua_get_surface_forces(text);
  return load_direct(status, text, message);
}

// Negative statuses count as success and become 0, as in the script commands; positive ones are
// returned unchanged. No offset is added, so a caller who means a temperature rise adds the 20
// degrees first.
int def_temp_direct(TPoint p, int colour, float temperature) {
  const int status =
      model::lua_def_temp(qsl_length(p.x), qsl_length(p.y), colour, temperature);
  return status < 0 ? 0 : status;
}

int def_mat_mech_direct(TPoint p, int colour, float spec_weight, float e_modul, float poisson,
                        float damping_x, float damping_y, float expansion) {
  // The back end needs a place for its message, but this entry has no message parameter: the
  // caller gets the status alone.
  std::string text;
  const int status =
      model::lua_def_mat_mech(qsl_length(p.x), qsl_length(p.y), colour, spec_weight, e_modul,
                             poisson, damping_x, damping_y, expansion, text);
  return status < 0 ? 0 : status;
}

int qsl_set_node_force(lua_State* L) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  const float fx = mech_number_arg(L, 3), fy = mech_number_arg(L, 4);
  if (qsl_trace_on(L))
    qsl_printf("Set node force (%g,%g) at %g,%g\n", static_cast<double>(fx),
               static_cast<double>(fy), sx, sy);
  const float x = qsl_length(sx), y = qsl_length(sy);
  model::mark_command_point(x, y);
  std::string text;
  // The text is passed by reference, so the helper reads what the back end has just written, in
  // whichever order the arguments are evaluated. Passing it by value would break this. The other
  // load commands rely on the same rule.
  raise_load_status(L, "set_node_force", model::lua_set_node_force(x, y, fx, fy, text), text);
  return 0;
}

int qsl_set_surface_pressure(lua_State* L) {
  const double sx1 = luaL_checknumber(L, 1), sy1 = luaL_checknumber(L, 2);
  const double sx2 = luaL_checknumber(L, 3), sy2 = luaL_checknumber(L, 4);
  const float px = mech_number_arg(L, 5), py = mech_number_arg(L, 6);
  if (qsl_trace_on(L))
    qsl_printf("Set surface pressure (%g,%g) between %g,%g and %g,%g \n",
               static_cast<double>(px), static_cast<double>(py), sx1, sy1, sx2, sy2);
  const float x1 = qsl_length(sx1), y1 = qsl_length(sy1);
  const float x2 = qsl_length(sx2), y2 = qsl_length(sy2);
  // Both end points are marked, in argument order, before the pressure is set between them.
  model::mark_command_point(x1, y1);
  model::mark_command_point(x2, y2);
  std::string text;
  raise_load_status(L, "set_surface_pressure",
                    model::lua_set_surface_pressure(x1, y1, x2, y2, px, py, text), text);
  return 0;
}

int qsl_set_force_density(lua_State* L) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  const float fx = mech_number_arg(L, 3), fy = mech_number_arg(L, 4);
  if (qsl_trace_on(L))
    qsl_printf("Set force density (%g,%g) at %g,%g\n", static_cast<double>(fx),
               static_cast<double>(fy), sx, sy);
  const float x = qsl_length(sx), y = qsl_length(sy);
  model::mark_command_point(x, y);
  std::string text;
  raise_load_status(L, "set_force_density", model::lua_set_force_density(x, y, fx, fy, text),
                    text);
  return 0;
}

int qsl_set_speed(lua_State* L) {
  const float speed = mech_number_arg(L, 1);
  // The acceleration is read only when there are exactly two arguments; with one, or with three or
  // more, it is 0.
  const float acceleration = lua_gettop(L) == 2 ? mech_number_arg(L, 2) : 0.0f;
  // No machine turns at a million revolutions a minute; nor does one reach that speed from
  // rest in less than a second.
  constexpr double kMaxSpeed = 1.0e6;                           // 1/min
  // The factor pi/30 turns revolutions per minute into rad/s: 1.0e6 1/min is about 104720 rad/s,
  // and gaining that within one second gives a limit of about 104720 rad/s^2.
  constexpr double kMaxAcceleration = kMaxSpeed * kPiDouble / 30.0;  // rad/s^2
  // The negated comparison also catches NaN, which a plain "greater than" would let through. The
  // absolute value allows both directions of rotation, and exactly 1.0e6 is still accepted.
  if (!(std::fabs(speed) <= kMaxSpeed))
    qsl_error(L, "set_speed(), argument 1: the speed " + number_text(speed) +
                     " 1/min lies beyond " + number_text(kMaxSpeed) + " 1/min");
  if (!(std::fabs(acceleration) <= kMaxAcceleration))
    qsl_error(L, "set_speed(), argument 2: the angular acceleration " + number_text(acceleration) +
                     " rad/s^2 lies beyond " + number_text(kMaxAcceleration) + " rad/s^2");
  if (qsl_trace_on(L)) qsl_printf("Set speed\n");
  model::lua_set_speed(speed, acceleration);
  return 0;
}

int qsl_del_forces(lua_State*) {
  model::lua_del_forces();
  return 0;
}

int qsl_set_overlap(lua_State* L) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  // Kept as a double until qsl_length scales it together with the point, so it is narrowed to
  // float only once.
  const double overlap = luaL_checknumber(L, 3);
  if (qsl_trace_on(L)) qsl_printf("Set overlapping at %g,%g\n", sx, sy);
  const float x = qsl_length(sx), y = qsl_length(sy);
  model::mark_command_point(x, y);
  std::string text;
  raise_load_status(L, "set_overlap", model::lua_set_overlap(x, y, qsl_length(overlap), text),
                    text);
  return 0;
}

// Takes no arguments and marks no point; whatever goes wrong with the import reaches the script
// through the load status.
int qsl_get_surface_forces(lua_State* L) {
  if (qsl_trace_on(L)) qsl_printf("Import forces from QUELM-DC\n");
  std::string text;
  raise_load_status(L, "get_surface_forces", calc::lua_get_surface_forces(text), text);
  return 0;
}

int qsl_def_mat_mech(lua_State* L) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  const int colour = qsl_int_arg(L, 3);
  const float spec_weight = mech_number_arg(L, 4), e_modul = mech_number_arg(L, 5), poisson = mech_number_arg(L, 6);
  const float damping_x = mech_number_arg(L, 7), damping_y = mech_number_arg(L, 8), expansion = mech_number_arg(L, 9);
  if (qsl_trace_on(L)) {
    qsl_printf("Define mechanical material attributes at %g, %g:\n", sx, sy);
    qsl_printf("   SPEC_WEIGHT =%g kg/m3\n", static_cast<double>(spec_weight));
    qsl_printf("   E_MODUL     =%g N/m2\n", static_cast<double>(e_modul));
    qsl_printf("   POISSON     =%g \n", static_cast<double>(poisson));
    qsl_printf("   DAMPING_X   =%g \n", static_cast<double>(damping_x));
    qsl_printf("   DAMPING_Y   =%g \n", static_cast<double>(damping_y));
    qsl_printf("   EXPANSION   =%g 1/K\n", static_cast<double>(expansion));
  }
  const float x = qsl_length(sx), y = qsl_length(sy);
  model::mark_command_point(x, y);
  std::string text;
  const int status = model::lua_def_mat_mech(x, y, colour, spec_weight, e_modul, poisson,
                                            damping_x, damping_y, expansion, text);
  // A point without a region gives the fixed text, a refused material value gives the text filled
  // in above, and a negative status lets the script go on.
  raise_region_status(L, "def_mat_mech", status, text);
  return 0;
}

int qsl_def_temp_mech(lua_State* L) { return mech_temperature_command(L, 0.0f, "degree Celsius"); }

int qsl_def_temp_therm(lua_State* L) {
  return mech_temperature_command(L, kThermalTemperatureOffset, "Kelvin");
}

}  // namespace quelm::qsl
