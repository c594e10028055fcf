// The script commands of the static mechanical calculation and its displacements: the
// calculation on the model as it is, and the displacements over a region or at a node, in
// script units. The messages are those of 60 characters, raised as "name(), message".
#pragma once

#include <string>

#include "qsl/backends/lua_mech_displ.h"
#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Direct entries: the trimmed message into `message` on a non-zero status, else emptied.
int calc_mech_displ_direct(std::string& message);
// The ten results, positions and displacements in script units (also on failure).
int get_displacement_direct(TPoint p, int selection, DisplacementRecord& results,
                            std::string& message);

int qsl_calc_mech_displ(lua_State* L);
int qsl_get_node_displacement(lua_State* L);
int qsl_get_mean_displacement(lua_State* L);
int qsl_get_min_displacement(lua_State* L);
int qsl_get_max_displacement(lua_State* L);
int qsl_get_displacement_limits(lua_State* L);

}  // namespace quelm::qsl
