// The whole two-dimensional model, mesh and field solution, in one text file for a 3-D mesh
// program: a Gmsh mesh in the version 2.2 ASCII format ($MeshFormat, $Nodes, $Elements)
// followed by six sections of this program's own ($NodalData, $ElementalData, $Superelements,
// $SuperelementsData, $SubregionData, $WindingData), which Gmsh passes over.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

// `write_quelm_data_4_3d`: writes the file (an existing file of the name is replaced). Label
// records stand as they are; value records begin with a blank and carry their values
// separated by blanks (reals of 4 bytes with 9 significant digits, names as their 4
// characters). Coordinates in metres, every other value in the unit the model holds it.
//
// $Elements numbers the elements 1, 2, ... in database order, counting the elements of kinds
// outside 1 to 4 that it leaves out; its count line gives the elements written, so that a
// reader of the Gmsh format meets as many records as it is told. Second-order elements list
// their corner nodes first, then their mid-side nodes (Gmsh's order); the element's
// superelement is both its physical and its elementary tag. $ElementalData has every element
// by its key.
//
// Section records: $NodalData key, constraint code, key of the periodic partner (0 none),
// the two potentials; $ElementalData key, kind, relative permeability (0 for an element without
// reluctivity), remanence x and y, current density of its superelement; $Superelements key,
// permeability and remanence of its first element (1, 0, 0 when it has none), curve number,
// conductivity, current density; $SuperelementsData key, colour, curve number, conductor
// type, material system, subregion, the two velocity values, conductivity, length, current
// density; $SubregionData key, type, colour, name, direction, winding, turns, winding-data
// word, area, current, voltage; $WindingData key, colour, name, turns, number of subregions,
// winding-data word, the winding value (resistance per metre), current, voltage, the first
// extra value (outer impedance).
//
// Status 0 when written; 1 with `message` (" File could not be created: <name>") when the file
// cannot be created, or with the reason ("cannot write pm3d.msh: No space left on device") when
// it cannot be written whole (no file is left then); the caller shows the message.
void write_quelm_data_4_3d(std::string_view file_name, int& status, std::string& message);

}  // namespace quelm::calc
