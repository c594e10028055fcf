// The layer table of a DXF drawing and the messages of its reader (the choice of layers is the
// CAD exchange dialog's, ui/cad/dxf_layer_choice).
#pragma once

#include <string>
#include <vector>

#include "model/cad/dxf_entity_reader.h"
#include "model/cad/dxf_groups.h"

namespace quelm::model {

inline constexpr int kDxfLayerCapacity = 51;
inline constexpr int kDxfPickableLayers = 21;  // the menu choice sets only these flags

// `extract_dxf_layers`: the names of the LAYER table (group code 2, up to ENDTAB), cleaned
// with their underscores, read from the file's current position. Status 0 with at least one
// name; 8003 without (also without a LAYER table); 8001 when the table holds more than
// `capacity` names (the first `capacity` are kept); 8002 with the line when one cannot be
// read. An interrupt (Ctrl-C) ends the scan with the status it has.
void extract_dxf_layers(DxfFile& file, int& count, std::vector<std::string>& names,
                        int capacity, std::string& line, int& status);

// `dxf_layer_errors`: the message of the status (8001 " Limit of layers number reached!",
// 8002 "Error while reading this line:" with the line, 8003 " Any DXF-layer found");
// error_flag 1 for 8002 and 8003; the status becomes 0.
void dxf_layer_errors(const std::string& line, int& error_flag, int& status);

}  // namespace quelm::model
