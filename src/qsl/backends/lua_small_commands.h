// Small script back ends: the rotational symmetry of a machine from its slot and pole numbers,
// the deletion of one node chain, and the finder of DXF files.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// Reads m.tnSlots1, m.tnSlots2, m.tnSlotsJW2 (0: as m.tnSlots2) and m.num_poles (rounded) and
// leaves the symmetry for the templates: c, the greatest common divisor of the four; for c >= 2
// both section counts c, the symmetry flag 1 and the periodicity flag 1 when poles / c is even
// (else 0); for c = 1 one section and the flag 0. Status 1 "error occured while reading LUA
// variables" when a variable is missing; 1 "At least one segment has no elements!" (also on
// the message line) when a slot number or the pole number is 0.
void lua_calc_symm(int& status, std::string& message);

// Reads m.NLC_dperm_max, m.NLC_crv_points, m.NLC_maxit, m.NLC_restore_mod and m.I_0_REL,
// bounds them (points and iterations 10 .. 100, restore mode 0 .. 1) and computes the no-load
// curve into `file_name` with the symmetry of `calc_symm`. Status 1 with "error occured while
// reading LUA variables", "max. change of permeability to low" or "file name not defined";
// otherwise the status of the calculation (" No-load curve calculation failed").
void lua_calc_noLoadCrv(int& status, std::string_view file_name, std::string& message);

// Deletes the node chain with the mesh of the superelements it bounds. Status 1 "Node chain
// key not exist" for a key not in use.
void lua_del_nc_single(int key, int& status, std::string& message);

// The full path of the DXF file `name` (the directory in the name, else the remembered one).
// Status 1 " File not found: " and the name, cut to `message_length`.
void find_dxf_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length);

}  // namespace quelm::qsl
