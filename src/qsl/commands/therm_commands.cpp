/*
 * Runs the stationary and transient temperature calculations from a script, defines thermal
 * properties and losses of regions, reads back temperatures, hot spot and heat flow, and draws
 * colour gradations. Script commands read their arguments, call a routine of the model or the
 * calculation and raise an error on a bad status; the _direct functions reach the same routines
 * with plain values. Points come in script units: the unscaled pair serves traces and messages,
 * while the qsl_length values go to the routines.
 */
#include "qsl/commands/therm_commands.h"

#include <lua.hpp>

#include <array>
#include <cstdio>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "calc/thermal/therm_results.h"
#include "calc/thermal/therm_solution.h"
#include "model/draw/draw_primitives.h"
#include "model/materials/therm_definitions.h"
#include "model/mechload/mech_region_defs.h"
#include "qsl/backends/lua_color_gradation.h"
#include "qsl/commands/bcond_commands.h"
#include "qsl/commands/graphics_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

constexpr int kIterationLimit = 999;
constexpr double kResidualFloor = 1.0e-12;
constexpr int kDefaultIterations = 300;
constexpr double kDefaultResidual = 1.0e-6;
constexpr std::size_t kThermMessage = 60;
constexpr std::size_t kTstepMessage = 200;

float number_arg(lua_State* L, int arg) { return static_cast<float>(luaL_checknumber(L, arg)); }

// The solver limits of the thermal commands, with their trace lines.
void apply_limits(lua_State* L, int& maxit, double& epsmin) {
  // Both values are changed in the caller, so the later report shows the limits really used: 5000
  // iterations become 999 and a residual of 1e-15 becomes 1e-12. Only these two ends are limited;
  // a small iteration count or a large residual passes through.
  if (maxit > kIterationLimit) {
    maxit = kIterationLimit;
    if (qsl_trace_on(L)) qsl_printf("Limit for numit_max = 999\n");
  }
  if (epsmin < kResidualFloor) {
    epsmin = kResidualFloor;
    if (qsl_trace_on(L)) qsl_printf("Limit for epsmin = 1.0e-12\n");
  }
}

// The text is printed even without tracing, because the calling command then returns normally with
// no result and the user would otherwise see nothing of the refusal.
bool refuse_rz() {
  if (control().coord_system != kCoordRz) return false;
  qsl_printf("%s\n", calc::kThermRzText);
  return true;
}

// The pairs read as reached against allowed: 120/300 iterations means that the run used 120 of 300
// permitted. maxit and epsmin must therefore be the values after apply_limits.
void print_report(lua_State* L, const char* title, const calc::ThermReport& r, int maxit,
                  double epsmin) {
  if (!qsl_trace_on(L)) return;
  qsl_printf("%s\n", title);
  qsl_printf("   Number of elements   [cur/max]: %i/%i\n", r.elements, r.capacity);
  qsl_printf("   Number of iterations [cur/max]: %i/%i\n", r.iterations, maxit);
  qsl_printf("   Residuum             [cur/max]: %g/%g\n", static_cast<double>(r.residual), epsmin);
}

// Packs a routine's status and text for the raise and direct helpers. The length is the size the
// message is filled to, 60 or 200 here depending on the command.
CallStatus call_status(int status, const std::string& text, std::size_t length) {
  CallStatus call(length);
  call.status = status;
  call.message = blank_fill(text, length);
  return call;
}

// A region command's outcome: the fixed text for no region, "name(), message" for a refused
// value; negative statuses end the command normally.
void raise_region(lua_State* L, const char* command, int status, const std::string& text) {
  // The refused value is picked out first, as it alone brings a message of its own; a positive
  // status that gets past it is reported with the fixed region text.
  if (status == model::kMaterialRefused)
    qsl_raise_status(L, command, call_status(status, text, kThermMessage), ErrorForm::A);
  if (status > 0) qsl_error(L, model::kRegionNotFoundText);
}

// Plain-value twin of raise_region: negative statuses become 0, so -1 comes back as 0, and only a
// refused value fills the message. Another positive status is returned with an empty message.
int region_direct(int status, const std::string& text, std::string& message) {
  message.clear();
  if (status == model::kMaterialRefused) message = text;
  return status < 0 ? 0 : status;
}

// sx, sy keep the numbers as typed for the trace lines; x, y are the same point after qsl_length,
// for the model.
struct RegionPoint {
  double sx, sy;
  float x, y;
  int colour;
};

RegionPoint region_point(lua_State* L) {
  // Braced initialisers run from left to right, so arguments 1, 2 and 3 are checked in that order.
  // The two zeros only hold the place of x and y until the scaling below.
  RegionPoint p{luaL_checknumber(L, 1), luaL_checknumber(L, 2), 0.0f, 0.0f, qsl_int_arg(L, 3)};
  p.x = qsl_length(p.sx);
  p.y = qsl_length(p.sy);
  return p;
}

}  // namespace

// maxit and epsmin go to the solver as given; the limits and the r,z test are applied by the
// script command. The report values are copied out before the status is judged, so the caller
// receives them on failure too.
int calc_therm_field_direct(int& elements, int& capacity, int& iterations, int maxit,
                            float& residual, float epsmin, std::string& message) {
  calc::ThermReport r;
  std::string text;
  const int status = calc::lua_calc_therm_field(maxit, epsmin, r, text);
  elements = r.elements;
  capacity = r.capacity;
  iterations = r.iterations;
  residual = r.residual;
  return qsl_direct_status(call_status(status, text, kTstepMessage), message, true);
}

int calc_therm_field_tstep_direct(int start_mode, float dt, float end_time, int& elements,
                                  int& capacity, int& iterations, int maxit, float& residual,
                                  float epsmin, std::string& message) {
  // The check for a non-negative end time sits in the script command; here the value is passed on
  // unchanged.
  calc::ThermReport r;
  std::string text;
  const int status =
      calc::lua_calc_therm_field_tstep(start_mode, dt, end_time, maxit, epsmin, r, text);
  elements = r.elements;
  capacity = r.capacity;
  iterations = r.iterations;
  residual = r.residual;
  return qsl_direct_status(call_status(status, text, kTstepMessage), message, true);
}

int qsl_calc_therm_field(lua_State* L) {
  const int n = lua_gettop(L);
  int maxit = n >= 1 ? qsl_int_arg(L, 1) : kDefaultIterations;
  // The argument count picks the default, so a nil given as second argument counts as present and
  // is refused by luaL_checknumber instead of becoming 1e-6.
  double epsmin = n >= 2 ? luaL_checknumber(L, 2) : kDefaultResidual;
  apply_limits(L, maxit, epsmin);
  if (refuse_rz()) return 0;
  calc::ThermReport r;
  std::string text;
  const int status = calc::lua_calc_therm_field(maxit, static_cast<float>(epsmin), r, text);
  if (status != 0)
    qsl_raise_status(L, "calc_therm_field", call_status(status, text, kTstepMessage),
                     ErrorForm::B);
  print_report(L, "Temperature field calculation", r, maxit, epsmin);
  return 0;
}

int qsl_calc_therm_field_tstep(lua_State* L) {
  const int n = lua_gettop(L);
  // Without arguments the run uses mode 0, dt 0.1 and end time 10.0, with 300 iterations and a
  // residual of 1e-6 as limits. To set a later argument the script has to give all those before
  // it.
  const int mode = n >= 1 ? qsl_int_arg(L, 1) : 0;
  const float dt = n >= 2 ? number_arg(L, 2) : 0.1f;
  // The run goes forward in time.
  const float end_time = n >= 3 ? static_cast<float>(qsl_nonnegative_arg(L, 3)) : 10.0f;
  int maxit = n >= 4 ? qsl_int_arg(L, 4) : kDefaultIterations;
  double epsmin = n >= 5 ? luaL_checknumber(L, 5) : kDefaultResidual;
  apply_limits(L, maxit, epsmin);
  if (refuse_rz()) return 0;
  calc::ThermReport r;
  std::string text;
  const int status = calc::lua_calc_therm_field_tstep(mode, dt, end_time, maxit,
                                                      static_cast<float>(epsmin), r, text);
  if (status != 0)
    qsl_raise_status(L, "calc_therm_field_tstep", call_status(status, text, kTstepMessage),
                     ErrorForm::B);
  print_report(L, "Transient temperature field calculation", r, maxit, epsmin);
  return 0;
}

int def_mat_therm_direct(TPoint p, int colour, float spec_weight, float conductivity,
                         float capacity, float fill, std::string& message) {
  std::string text;
  return region_direct(model::lua_def_mat_therm(qsl_length(p.x), qsl_length(p.y), colour,
                                                spec_weight, conductivity, capacity, fill, text),
                       text, message);
}

// The thickness is a length and is scaled like the coordinates; the material values are passed on
// unscaled.
int def_insulation_direct(TPoint p, int colour, float thickness, float spec_weight,
                          float conductivity, float capacity, std::string& message) {
  std::string text;
  return region_direct(
      model::lua_def_insulation(qsl_length(p.x), qsl_length(p.y), colour, qsl_length(thickness),
                                spec_weight, conductivity, capacity, text),
      text, message);
}

int def_heat_transfer_direct(TPoint p, int colour, float alpha, float area_factor,
                             std::string& message) {
  std::string text;
  return region_direct(model::lua_def_heat_transfer(qsl_length(p.x), qsl_length(p.y), colour,
                                                    alpha, area_factor, text),
                       text, message);
}

// Unlike the forms that use region_direct, this returns the model's status as it is, negative
// values included, and has no message.
int def_loss_density_direct(TPoint p, int colour, float density) {
  return model::lua_def_loss_density(qsl_length(p.x), qsl_length(p.y), colour, density);
}

int def_losses_direct(TPoint p, int colour, float losses) {
  return model::lua_def_losses(qsl_length(p.x), qsl_length(p.y), colour, losses);
}

void import_losses_from_quelm_dc_direct() { model::lua_import_losses_from_quelm_dc(); }

int qsl_def_mat_therm(lua_State* L) {
  const RegionPoint p = region_point(L);
  const float rho = number_arg(L, 4), lambda = number_arg(L, 5), cap = number_arg(L, 6),
              fill = number_arg(L, 7);
  // Traced before the model call, so the values are shown even if the region is not found or a
  // value is refused.
  if (qsl_trace_on(L)) {
    qsl_printf("Define thermal material attributes at %g, %g:\n", p.sx, p.sy);
    qsl_printf("   SPEC_WEIGHT =%g kg/m3\n", static_cast<double>(rho));
    qsl_printf("   TH_CONDUCT  =%g W/m.K\n", static_cast<double>(lambda));
    qsl_printf("   TH_CAPACITY =%g J/kg.K\n", static_cast<double>(cap));
    qsl_printf("   FILL_FACTOR =%g \n", static_cast<double>(fill));
  }
  std::string text;
  raise_region(L, "def_mat_therm",
               model::lua_def_mat_therm(p.x, p.y, p.colour, rho, lambda, cap, fill, text), text);
  return 0;
}

int qsl_def_insulation(lua_State* L) {
  const RegionPoint p = region_point(L);
  const double thickness = luaL_checknumber(L, 4);
  const float rho = number_arg(L, 5), lambda = number_arg(L, 6), cap = number_arg(L, 7);
  if (qsl_trace_on(L)) {
    qsl_printf("Define thermal material attributes at %g, %g:\n", p.sx, p.sy);
    qsl_printf("   THICKNESS   =%g m\n", thickness);
    qsl_printf("   SPEC_WEIGHT =%g kg/m3\n", static_cast<double>(rho));
    qsl_printf("   TH_CONDUCT  =%g W/m.K\n", static_cast<double>(lambda));
    qsl_printf("   TH_CAPACITY =%g J/kg.K\n", static_cast<double>(cap));
  }
  std::string text;
  raise_region(L, "def_insulation",
               model::lua_def_insulation(p.x, p.y, p.colour, qsl_length(thickness), rho, lambda,
                                         cap, text),
               text);
  return 0;
}

int qsl_def_heat_transfer(lua_State* L) {
  const RegionPoint p = region_point(L);
  const float alpha = number_arg(L, 4), factor = number_arg(L, 5);
  if (qsl_trace_on(L)) {
    qsl_printf("Define heat transfer at %g, %g:\n", p.sx, p.sy);
    qsl_printf("   HEAT_TRANSFER_COEFFICIENT =%g m\n", static_cast<double>(alpha));
    qsl_printf("   AREA_FACTOR               =%g kg/m3\n", static_cast<double>(factor));
  }
  std::string text;
  raise_region(L, "def_heat_transfer",
               model::lua_def_heat_transfer(p.x, p.y, p.colour, alpha, factor, text), text);
  return 0;
}

int qsl_def_loss_density(lua_State* L) {
  const RegionPoint p = region_point(L);
  const float density = number_arg(L, 4);
  if (qsl_trace_on(L))
    qsl_printf("Loss density at %g, %g = %g W/m3\n", p.sx, p.sy, static_cast<double>(density));
  // The routine hands back a status and no text, so an empty one is passed on.
  raise_region(L, "def_loss_density", model::lua_def_loss_density(p.x, p.y, p.colour, density),
               "");
  return 0;
}

int qsl_def_losses(lua_State* L) {
  const RegionPoint p = region_point(L);
  const float losses = number_arg(L, 4);
  if (qsl_trace_on(L))
    qsl_printf("Losses at %g, %g = %g W\n", p.sx, p.sy, static_cast<double>(losses));
  raise_region(L, "def_losses", model::lua_def_losses(p.x, p.y, p.colour, losses), "");
  return 0;
}

int qsl_import_losses_from_quelm_dc(lua_State* L) {
  if (qsl_trace_on(L)) qsl_printf("Import losses from QUELM-DC\n");
  model::lua_import_losses_from_quelm_dc();
  return 0;
}

int temperature_xy_direct(double x, double y, float& temperature) {
  return calc::lua_temperature_xy(qsl_length(x), qsl_length(y), temperature);
}

int hotspot_direct(float& tmin, float& xmin, float& ymin, float& tmax, float& xmax,
                   float& ymax) {
  // The coordinates in script units, as the command gives them.
  const calc::HotSpot h = calc::lua_hotspot();
  // Dividing by the unit of length brings the place back to script units: with a unit of 0.001 a
  // hot spot at 0.05 is given as 50. The temperatures are not touched.
  const double unit = qsl_state().unit_of_length;
  tmin = h.tmin;
  xmin = static_cast<float>(h.xmin / unit);
  ymin = static_cast<float>(h.ymin / unit);
  tmax = h.tmax;
  xmax = static_cast<float>(h.xmax / unit);
  ymax = static_cast<float>(h.ymax / unit);
  return 0;
}

int get_heat_flow_dens_direct(int key, std::array<float, 2>& q, std::string& message) {
  std::string text;
  const int status = calc::calc_heat_flow_dens(key, q, text);
  return qsl_direct_status(call_status(status, text, kThermMessage), message, true);
}

int get_heat_flow_line_direct(TPoint p1, TPoint p2, float& flow, std::string& message) {
  std::string text;
  const int status = calc::lua_get_heat_flow_line(qsl_length(p1.x), qsl_length(p1.y),
                                                  qsl_length(p2.x), qsl_length(p2.y), flow, text);
  return qsl_direct_status(call_status(status, text, kThermMessage), message, true);
}

int get_heat_flow_nodechain_direct(TPoint p1, TPoint p2, float& flow, std::string& message) {
  std::string text;
  const int status = calc::calc_heat_flow_nodechain(
      qsl_length(p1.x), qsl_length(p1.y), qsl_length(p2.x), qsl_length(p2.y), flow, text);
  // This case is recognised by its text, not by its status, so the comparison has to run before
  // the text is filled up for the call status.
  if (text == calc::kChainPointOffChains) text = off_chain_text(p1.x, p1.y, p2.x, p2.y);
  return qsl_direct_status(call_status(status, text, kThermMessage), message, true);
}

int qsl_temperature_xy(lua_State* L) {
  const double sx = luaL_checknumber(L, 1);
  const double sy = luaL_checknumber(L, 2);
  if (qsl_trace_on(L)) qsl_printf("Get temperature at %g, %g\n", sx, sy);
  float t = 0.0f;
  // Without this stop the initial 0.0 of t would be pushed as if it were a temperature.
  if (temperature_xy_direct(sx, sy, t) != 0) qsl_error(L, "Node not found\n");
  lua_pushnumber(L, t);
  return 1;
}

// Gives only the maximum and its place; the minimum is available through hotspot_direct.
int qsl_hotspot(lua_State* L) {
  if (qsl_trace_on(L)) qsl_printf("Get the hot spot\n");
  const calc::HotSpot h = calc::lua_hotspot();
  const double unit = qsl_state().unit_of_length;
  lua_pushnumber(L, h.tmax);
  lua_pushnumber(L, h.xmax / unit);
  lua_pushnumber(L, h.ymax / unit);
  return 3;
}

int qsl_get_heat_flow_dens(lua_State* L) {
  const int key = qsl_int_arg(L, 1);
  if (qsl_trace_on(L)) qsl_printf("Get the heat flow in element %i\n", key);
  std::array<float, 2> q{};
  std::string text;
  const int status = calc::calc_heat_flow_dens(key, q, text);
  if (status != 0)
    qsl_raise_status(L, "get_heat_flow_dens_ele", call_status(status, text, kThermMessage),
                     ErrorForm::B);
  // Each lua_rawseti takes the value on top of the stack and pops it, so the table lies at -2
  // again after the next push. The script receives the table {q[0], q[1]} first and then the
  // number 1.
  lua_createtable(L, 2, 0);
  lua_pushnumber(L, q[0]);
  lua_rawseti(L, -2, 1);
  lua_pushnumber(L, q[1]);
  lua_rawseti(L, -2, 2);
  lua_pushinteger(L, 1);
  return 2;
}

namespace {

// Shared body of the two heat flow commands, which differ in name, trace and routine. trace is
// used as a format string and must hold exactly four conversions for doubles, in the order x1, y1,
// x2, y2.
int heat_flow_between(lua_State* L, const char* command, const char* trace,
                      int (*routine)(float, float, float, float, float&, std::string&)) {
  const double v[4] = {luaL_checknumber(L, 1), luaL_checknumber(L, 2), luaL_checknumber(L, 3),
                       luaL_checknumber(L, 4)};
  if (qsl_trace_on(L)) qsl_printf(trace, v[0], v[1], v[2], v[3]);
  float flow = 0.0f;
  std::string text;
  const int status = routine(qsl_length(v[0]), qsl_length(v[1]), qsl_length(v[2]),
                             qsl_length(v[3]), flow, text);
  // A point off every node chain is named in script units, with its distance.
  if (text == calc::kChainPointOffChains) text = off_chain_text(v[0], v[1], v[2], v[3]);
  if (status != 0)
    qsl_raise_status(L, command, call_status(status, text, kThermMessage), ErrorForm::B);
  lua_pushnumber(L, flow);
  return 1;
}

}  // namespace

int qsl_get_heat_flow_line(lua_State* L) {
  return heat_flow_between(L, "get_heat_flow_line",
                           "Get the heat flow thru the line from %g, %g to %g, %g \n",
                           calc::lua_get_heat_flow_line);
}

int qsl_get_heat_flow_nodechain(lua_State* L) {
  return heat_flow_between(L, "get_heat_flow_nodechain",
                           "Get the heat flow thru the nodechain from %g, %g to %g, %g \n",
                           calc::calc_heat_flow_nodechain);
}

int color_gradation_th_direct(TPoint p, int region, int quantity, float lower, float upper,
                              std::string_view file, std::string& message) {
  std::string text;
  // Quantity 33 is the heat flow density, whose values have to exist before they can be coloured,
  // so they are calculated here first. A failure returns at once, before the graphics are switched
  // on.
  if (quantity == 33) {
    if (const int s = calc::calc_heat_flow_dens_all(text); s != 0)
      return qsl_direct_text(s, text, message);
  }
  int status = 0;
  qsl_graphics_on();
  calc_color_gradation(qsl_length(p.x), qsl_length(p.y), region, quantity, lower, upper,
                       file, status, text);
  return qsl_direct_text(status, text, message);
}

int qsl_color_gradation_th(lua_State* L) {
  const TPoint p{luaL_checknumber(L, 1), luaL_checknumber(L, 2)};
  const int region = qsl_int_arg(L, 3);
  const int quantity = qsl_int_arg(L, 4);
  const auto lower = static_cast<float>(luaL_checknumber(L, 5));
  const auto upper = static_cast<float>(luaL_checknumber(L, 6));
  const std::string file = qsl_file_name_arg(L, 7);
  if (qsl_trace_on(L)) {
    static constexpr const char* kNames[] = {"Temperatur", "Losses", "", "Heat flow dens."};
    // The range test comes before the lookup: 33 gives index 3, the heat flow density, while 32
    // and anything outside 30 to 33 give an empty name. The name serves the trace only; the number
    // itself goes on to the drawing.
    const char* name = quantity >= 30 && quantity <= 33 ? kNames[quantity - 30] : "";
    qsl_printf("Color gradation of quantity %s\n", name);
  }
  std::string failure;
  // The direct form converts from script units, so p is passed unscaled; a qsl_length here would
  // scale the point twice.
  if (color_gradation_th_direct(p, region, quantity, lower, upper, file, failure) != 0)
    qsl_error(L, "color_gradation_th(), " + failure);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
