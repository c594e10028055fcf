// Pointer queries of the command line: the user points at the model in the graphics window and
// the command prints the keys of the node, element, superelement, subregion or winding there,
// reads or sets their data items by name, shows the pointer's coordinates or measures
// distances. The pointer loops run until the key "." ends the input; every location is marked
// in the window. A location where no object lies is marked and prints nothing. The device,
// model and simulation data commands read or set their items without a pointer. Everything is
// printed on the command-line console.
#pragma once

#include <string_view>

#include "qsl/commands/chain_commands.h"

namespace quelm::qsl {

// Draws the element pointed at in the colour and style.
void qcl_drel(int colour, int style);
// Print the key of the object pointed at and outline it.
void qcl_gndk();
void qcl_gelk();
void qcl_gsek();
void qcl_gsrk();
void qcl_gwbk();
// Print the member keys of the object pointed at (elements of a superelement, superelements
// of a subregion, subregions of a winding) and draw the members in colour 2.
void qcl_gelkse();
void qcl_gseksr();
void qcl_gsrkwb();
// Read the named item of the object pointed at.
void qcl_gndd(std::string_view name);
void qcl_geld(std::string_view name);
void qcl_gsed(std::string_view name);
void qcl_gsrd(std::string_view name);
void qcl_gwbd(std::string_view name);
// Set the named item of the superelement or subregion pointed at.
void qcl_ssed(std::string_view name, double value);
void qcl_ssed2(std::string_view name, double value_1, double value_2);
void qcl_ssrd(std::string_view name, double value);
// Device, model and simulation data, without a pointer.
void qcl_gdvd(std::string_view name);
void qcl_sdvd(std::string_view name, double value);
void qcl_sdvd2(std::string_view name, double value_1, double value_2);
void qcl_gmdd(std::string_view name);
void qcl_gsmd(std::string_view name);
// Print and label the coordinates of each location (script units; polar in a polar model).
void qcl_pos();
// Measure, draw and print the distance of each pair of locations (script units).
void qcl_dist();
// One location in metres as the locator gives it.
TPoint qcl_getcoords();

}  // namespace quelm::qsl
