// Deletion of the mesh of one superelement.
#pragma once

namespace quelm::model {

// Deletes the elements of the superelement, the nodes that only they used (the end and middle
// nodes of its boundary chains stay, and so does every node at which a chain starts or ends)
// and the superelement record; the boundary chains stay. Clears the mesh-made control word.
// Status 0 always; key 0 does nothing.
void del_se_mesh(int se, int& status);

}  // namespace quelm::model
