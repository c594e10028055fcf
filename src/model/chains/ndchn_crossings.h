// Splitting geometry lines and node chains where a new polyline crosses them, and the split of
// one existing line or chain into two pieces.
#pragma once

#include "model/chains/ndchn_state.h"

namespace quelm::model {

// Finds where the kept segments of the new polyline cross the existing lines (nc_mode 0) or
// node chains (nc_mode non-zero), inserts a point or node at each crossing into both and splits
// the existing one there. `tol` is the merge distance of the store; a crossing within 0.1 tol
// of an end of an existing entry moves that end onto it instead, and one within 0.1 tol of a
// vertex of the polyline reuses the vertex, so that no piece without length arises. Segments
// that join the same two points as an existing entry of the same kind (both arcs or both
// straight) are dropped. Status 0, 1 when the polyline would exceed 19,999 vertices or the
// lists 79,999 entries, or kStoreNoRoom when a table has no room for a crossing (the crossings
// before it stay).
void merge_lines_crossing(PolyList& p, ChainList& e, float tol, int arc, int& status, int nc_mode);

// Entry i of the lists becomes the line from a1 to a2; a new line from b1 to b2 is written and
// appended as entry m + 1. With reverse non-zero the four point keys are stored negated (arc).
void split_geom_line(int i, ChainList& e, int a1, int a2, int b1, int b2, int reverse);
// The same for node chains: the old chain's middle node moves to the middle of its new ends
// (or is created there when it had none and the mesh is of second order); the new chain gets
// its middle node by ndchn_mid_node.
void split_ndchn(int i, ChainList& e, int a1, int a2, int b1, int b2, int reverse);

// Erases the chain's drawing and deletes the mesh of every superelement whose boundary holds
// it; then the clean-up of an empty model runs (nothing while node chains exist).
void del_ndchn_se_meshes(int chain);

}  // namespace quelm::model
