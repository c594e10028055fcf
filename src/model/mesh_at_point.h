// Meshing the region closed by node chains around a point.
#pragma once

namespace quelm::model {

// Meshes the region around (x, y) into a superelement. Does nothing (status unchanged) while
// `ndchn_with_nodes` is 0. Status out: 0 meshed, 1 a mesh exists at the point, 2 the point lies
// in no closed region (or the region could not be meshed); a negative status in keeps the
// messages from being shown.
void mesh_se_at_point(float x, float y, int& status);

}  // namespace quelm::model
