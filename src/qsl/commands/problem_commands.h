// Script commands on the problem as a whole: its type, the meshing switch, force and torque
// along an air-gap path, the flux density at a point, the machine's symmetry and the deletion
// of one node chain; result values by identifier (`getval`).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// A negative type returns the problem type; any other value is stored and returned.
int qsl_problem_state(int type);
// Stores the meshing switch (1 chains with nodes and meshes, 0 contours only).
void meshing_direct(int flag);

// Direct functions: the status, the trimmed message on failure. Only the commands that the
// command line or another part of the program calls with plain values have one; the no-load
// curve, the rotor identification, the turbogenerator commands, clear_fe_results,
// export_results_1D and the device-data flux and magnet setters are reached through their
// script commands (or the device-data bridge) alone, so a direct form of them would have no
// caller.
int force_torque_direct(bool with_points, TPoint p1, TPoint p2, std::array<float, 5>& values,
                        int& count, std::string& message);
int induc_xy_direct(TPoint p, float& bx, float& by, std::string& message);
int calc_symm_direct(std::string& message);
// `getval`: the value stored under an identifier (0 with status 1 when it is unknown).
int getval_direct(std::string_view identifier, float& value, std::string& message);
int del_nc_single_direct(int key, std::string& message);

// Script commands.
int qsl_state_of_problem(lua_State* L);
int qsl_meshing(lua_State* L);
int qsl_force_torque(lua_State* L);
int qsl_induc_xy(lua_State* L);
int qsl_calc_symm(lua_State* L);
int qsl_calc_noLoadCrv(lua_State* L);
int qsl_getval(lua_State* L);
int qsl_del_nc_single(lua_State* L);

}  // namespace quelm::qsl
