// The mesh of the air-gap band between two parts, with whatever the band holds: the regions
// it is split into (a drawn middle line) and the regions lying in it.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// `mesh_band_regions`: meshes every unmeshed region that borders the mesh, pass by pass (a
// region meshed in one pass lets the next reach the regions beyond it), until a pass meshes
// none: the band between the parts, the parts of a band split by a drawn line, and a region
// lying in the band. Not meshed: the outside of the model (beyond the loop of nodes `outer`,
// when it has three nodes or more) and the empty centre of a hollow part (the region round the
// origin when no element lies there). Returns the number of regions meshed; `error` (out) is 0,
// or the status of the last region the mesher refused.
int mesh_band_regions(std::span<const std::int32_t> outer, int& error);

}  // namespace quelm::model
