// Deletion of the mesh of one superelement, and of the infinite boundary layer.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// Deletes the elements of the superelement, the nodes that only they used (the end and middle
// nodes of its boundary chains stay, and so does every node at which a chain starts or ends)
// and the superelement record; the boundary chains stay. Clears the mesh-made control word.
// It cannot fail; key 0 does nothing.
void del_se_mesh(int se);

// The middle nodes of the superelement's boundary chains (those that have one), in boundary
// order; returns their number.
int get_se_mid_nodes(int se, std::vector<std::int32_t>& nodes);

// Deletes the superelement record: its boundary list, its place in its subregion, its element
// list; the key goes back to the free-key stack. A key not in use does nothing.
void del_se_record(int se);

// The superelement of the infinite boundary layer: the first element (in key order) with a
// negative superelement link gives it. Returns false (key 0) when there is no layer.
bool find_inf_layer_se(int& se);

// Asks "Delete infinite boundary conditions? ( No/Yes )" when the model has an infinite layer
// and deletes the layer on Yes (the unattended answer is No).
void del_infinite_bcond();

}  // namespace quelm::model
