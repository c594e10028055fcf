// The program's own exchange files: the node chains (NCH: the chains by their end nodes, mm)
// and the geometry lines (GEO: the lines by their end points, mm), written from the model or
// read and added to it. Both are text: four title lines, then list-directed numbers.
#pragma once

#include <string>

namespace quelm::ui {

// Actions of the exchange routines.
inline constexpr int kExchangeResetRead = 1;  // the model's chains (lines) deleted, then read
inline constexpr int kExchangeReadAdd = 2;    // read and added to the model
inline constexpr int kExchangeWrite = 3;

// Statuses of the exchange routines besides 0 (all went well).
inline constexpr int kExchangeGenerationError = 5001;  // the store refused a chain
inline constexpr int kExchangeReadError = 5002;        // a line of the file did not read
inline constexpr int kExchangeUnknownCoords = 5003;    // a co-system other than 0, 1 or 2

// The node-chain file on the open text unit. Writing puts the 40-character title into line 4
// and asks whether all chains, those inside or those outside a polygon are written (all in a
// batch run). Reading converts polar nodes (type 2: mm and degrees) and cartesian ones to
// metres, snaps each node onto the model's chain ends and chains, and stores every chain;
// a value that does not read, a file that ends before the chains and nodes its counts give
// (an empty one at line 1), or a node that is not finite or lies beyond the model's extent
// (100 m), gives 5002 with "Error while reading line No." and the line number (6 columns) in
// `title`, before anything of the model changes; a line longer than the bound of every text
// read adds it and the bound: "Error while reading line No.     7 (line 7 of a.NCH is longer
// than 1048576 characters)". `line` is the line counter of the reading.
// Chains the node or node-chain table has no room for leave the model as the read found it:
// kStatusModelLimit (db_room.h), the table named on the message line ("Model limit reached:
// nodes (80000 at most, 79990 in use)").
void eximp_nc_own_format(int unit, int action, std::string& title, int& line, int& status);

// The geometry-line file on the open text unit: writing gives the lines in database order;
// reading frames the drawing window on the lines read, snaps the end points onto the ends of
// existing geometry lines within the pick distance of 0.001 and stores each line, an arc about
// the origin when the co-system is polar and both ends lie at nearly one radius. A file that
// does not read, or an end point that is not finite or beyond the model's extent, gives 5002 as
// the node-chain file does; lines the point or line table has no room for, kStatusModelLimit as
// there.
void eximp_geom_own_format(int unit, int action, std::string& title, int& status);

}  // namespace quelm::ui
