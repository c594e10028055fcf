// The script commands that define the static mechanics: the loads (node force, surface
// pressure, force density, speed, surface-force import, deletion), the press-fit overlap, the
// mechanical material and the temperature of a region. Points are in script units and reach
// the back ends in metres; forces in N/m, pressures in N/m², force densities in N/m³ (per
// metre of model depth).
#pragma once

#include <string>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Direct entries: points in script units, scaled as by the commands; no trace. Those with a
// message buffer put the trimmed message and a newline into it on a non-zero status and empty
// it otherwise.
int set_speed_direct(float speed, float acceleration);
int set_node_force_direct(TPoint p, float fx, float fy, std::string& message);
int set_surface_pressure_direct(TPoint p1, TPoint p2, float px, float py, std::string& message);
int set_force_density_direct(TPoint p, float fx, float fy, std::string& message);
// The overlap is a length in script units.
int set_overlap_direct(TPoint p, float overlap, std::string& message);
int get_surface_forces_direct(std::string& message);
// The temperature is handed on unchanged (for both temperature commands).
int def_temp_direct(TPoint p, int colour, float temperature);
int def_mat_mech_direct(TPoint p, int colour, float spec_weight, float e_modul, float poisson,
                        float damping_x, float damping_y, float expansion);
// Script commands.
int qsl_set_node_force(lua_State* L);
int qsl_set_surface_pressure(lua_State* L);
int qsl_set_force_density(lua_State* L);
int qsl_set_speed(lua_State* L);
int qsl_del_forces(lua_State* L);
int qsl_set_overlap(lua_State* L);
int qsl_get_surface_forces(lua_State* L);
int qsl_def_mat_mech(lua_State* L);
int qsl_def_temp_mech(lua_State* L);
int qsl_def_temp_therm(lua_State* L);

}  // namespace quelm::qsl
