// The script commands of the thermal analysis: the steady and transient temperature fields,
// the thermal data of regions (material, insulation, heat transfer, losses, the loss import),
// the result queries (temperature at a point, hot spot, heat-flow density of an element, heat
// flow through a line or along a node chain) and the thermal colour plot. Points are in script
// units and reach the back ends in metres.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Direct entries (no limit checks, no trace). Those with a message buffer put the trimmed
// message (and, for the 200-character messages, a newline) into it on a non-zero status and
// empty it otherwise.
int calc_therm_field_direct(int& elements, int& capacity, int& iterations, int maxit,
                            float& residual, float epsmin, std::string& message);
int calc_therm_field_tstep_direct(int start_mode, float dt, float end_time, int& elements,
                                  int& capacity, int& iterations, int maxit, float& residual,
                                  float epsmin, std::string& message);
int def_mat_therm_direct(TPoint p, int colour, float spec_weight, float conductivity,
                         float capacity, float fill, std::string& message);
// The thickness is a length in script units.
int def_insulation_direct(TPoint p, int colour, float thickness, float spec_weight,
                          float conductivity, float capacity, std::string& message);
int def_heat_transfer_direct(TPoint p, int colour, float alpha, float area_factor,
                             std::string& message);
int def_loss_density_direct(TPoint p, int colour, float density);
int def_losses_direct(TPoint p, int colour, float losses);
void import_losses_from_quelm_dc_direct();
int temperature_xy_direct(double x, double y, float& temperature);
int hotspot_direct(float& tmin, float& xmin, float& ymin, float& tmax, float& xmax,
                   float& ymax);
int get_heat_flow_dens_direct(int key, std::array<float, 2>& q, std::string& message);
int get_heat_flow_line_direct(TPoint p1, TPoint p2, float& flow, std::string& message);
int get_heat_flow_nodechain_direct(TPoint p1, TPoint p2, float& flow, std::string& message);
int color_gradation_th_direct(TPoint p, int region, int quantity, float lower, float upper,
                              std::string_view file, std::string& message);

// Script commands.
int qsl_calc_therm_field(lua_State* L);
int qsl_calc_therm_field_tstep(lua_State* L);
int qsl_def_mat_therm(lua_State* L);
int qsl_def_insulation(lua_State* L);
int qsl_def_heat_transfer(lua_State* L);
int qsl_def_loss_density(lua_State* L);
int qsl_def_losses(lua_State* L);
int qsl_import_losses_from_quelm_dc(lua_State* L);
int qsl_temperature_xy(lua_State* L);
int qsl_hotspot(lua_State* L);
int qsl_get_heat_flow_dens(lua_State* L);
int qsl_get_heat_flow_line(lua_State* L);
int qsl_get_heat_flow_nodechain(lua_State* L);
int qsl_color_gradation_th(lua_State* L);

}  // namespace quelm::qsl
