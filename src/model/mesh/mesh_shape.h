// The check of the whole mesh after node chains have been moved, copied, rotated or mirrored
// together with their mesh.
#pragma once

namespace quelm::model {

// 1 when every element (in table order) has its corners counter-clockwise round a positive
// area; 0 at the first one that has not, which is drawn in colour 1 and marked.
int check_mesh_shapes();

}  // namespace quelm::model
