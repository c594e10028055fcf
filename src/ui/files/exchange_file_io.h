// Reading and writing the program's own exchange files: the geometry file (GEO) and the
// node-chain file (NCH), chosen through the file menus.
#pragma once

#include <string_view>

namespace quelm::ui {

// File types and actions of `own_format_file_io`.
inline constexpr int kExchangeGeometry = 1;  // any other type: node chains
inline constexpr int kExchangeActionResetRead = 1;
inline constexpr int kExchangeActionReadAdd = 2;
inline constexpr int kExchangeActionWrite = 3;

// The geometry (type 1) or node-chain exchange file (other types), extension "GEO" or "NCH",
// proposed in the current directory under the model name. Actions 1 and 2 read an existing
// text file picked in the file selection menu, action 3 writes one named in the output-file
// dialog, after the title has been asked (an old file of the name is kept as "~"); any other
// action only prepares the mesh-generation counters. A file that the exchange routine failed
// to write is not kept: an old file of the name comes back. `status`: 0 done; the answer that
// left a dialog; 1 when the file could not be opened; else the exchange routine's status, of
// which 5001 and 5002 are shown on the message row. `model_name` is the same afterwards.
void own_format_file_io(int type, int action, int& status);

// The action on the program's own file of `type` (1 geometry, 2 node chains) chosen in the mask
// MFACTION, which starts at " Reset & read" every time (2 " Read & add", 3 " Write to file"),
// then carried out by own_format_file_io; `status` 0 when the exchange was done.
void ask_file_action(int type, int& status);

// The message-row text of an exchange status; empty for the statuses not reported.
std::string_view exchange_status_message(int status);

}  // namespace quelm::ui
