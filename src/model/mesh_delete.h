// Deletion of the mesh of one superelement and of the infinite boundary layer.
#pragma once

namespace quelm::model {

// Deletes the elements of the superelement, the nodes that only they used (the end and middle
// nodes of its boundary chains stay, and so does every node at which a chain starts or ends)
// and the superelement record; the boundary chains stay. Clears the mesh-made control word.
// Status 0 always; key 0 does nothing.
void del_se_mesh(int se, int& status);

// The superelement of the infinite boundary layer: the first element in table order whose
// superelement link is negative gives it. False (se = 0) when the model has no layer.
bool find_inf_layer_se(int& se);
// When the model has an infinite boundary layer, asks "Delete infinite boundary conditions?
// ( No/Yes )" (No proposed) and on Yes deletes the layer's mesh; otherwise nothing.
void del_infinite_bcond();

}  // namespace quelm::model
