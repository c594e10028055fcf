// The program's own exchange files of the geometry (GEO: the geometry lines in mm) and of the
// node chains (NCH: the chains with their node coordinates in mm). This version has no CAD
// exchange: both routines refuse and read or write nothing.
#pragma once

#include <string>

namespace quelm::model {

// Actions of the exchange routines.
inline constexpr int kExchangeResetRead = 1;  // the model's lines drawn and reset, then read
inline constexpr int kExchangeReadAdd = 2;    // read and added to the model
inline constexpr int kExchangeWrite = 3;

// Statuses of the exchange routines besides 0 (all went well).
inline constexpr int kExchangeNotAvailable = 1;
inline constexpr int kExchangeGenerationError = 5001;  // the node chains could not be made
inline constexpr int kExchangeReadError = 5002;        // a line of the file did not read
inline constexpr int kExchangeUnknownCoords = 5003;    // a co-system other than 0, 1 or 2

// The geometry exchange file on the open text unit, with its 40-character title. In this
// version: "eximp_geom_own_format is not available in this version" on the message line and
// status kExchangeNotAvailable.
void eximp_geom_own_format(int unit, int action, std::string& title, int& status);
// The node-chain exchange file likewise ("eximp_nc_own_format is not available ...").
void eximp_nc_own_format(int unit, int action, std::string& title, int& work_flag, int& status);

}  // namespace quelm::model
