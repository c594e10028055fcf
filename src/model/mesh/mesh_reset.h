// Reset of the mesh part of the model.
#pragma once

namespace quelm::model {

// Throws the mesh away and keeps the geometry: empties nodes, elements, superelements,
// subregions, windings, curve records and every link pool; keeps points, lines and node-chain
// records (without middle nodes). The distinct end nodes of the node chains survive as nodes.
void clear_se_sr_wb();

}  // namespace quelm::model
