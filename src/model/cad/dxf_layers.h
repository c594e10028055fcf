// The layer table of a DXF drawing and the messages of its reader.
#pragma once

#include <string>
#include <vector>

namespace quelm::model {

// CAD error codes of the layer reader.
inline constexpr int kCadTooManyLayers = 8001;
inline constexpr int kCadUnreadableLine = 8002;
inline constexpr int kCadNoLayer = 8003;

// `extract_dxf_layers`: the LAYER entries of the table section (group code 2 = name, up to
// ENDTAB) into `names` (40 characters each, at most `max_names`); `count` the number kept. One
// more than max_names leaves code 8001 (the first max_names are kept); a line that is no group
// code leaves 8002 with the line in `text`; no layer leaves 8003; else 0.
void extract_dxf_layers(const std::string& path, int& count, std::vector<std::string>& names,
                        int max_names, std::string& text, int& status);

// `dxf_layer_errors`: the message of the code on the message line (8001 " Limit of layers
// number reached!", 8002 "Error while reading this line:" and the line, 8003 " Any DXF-layer
// found"); error_flag 1 for 8002 and 8003, else 0; the code becomes 0.
void dxf_layer_errors(const std::string& text, int& error_flag, int& code);

}  // namespace quelm::model
