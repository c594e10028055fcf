// A single superelement shown by its place in the superelement table, filled in its own
// colour, and the colour word of a superelement.
#pragma once

namespace quelm::model {

// The colour word of superelement `key`; `colour` is left as it is for a key of 0 or below or
// a key that is not in use.
void get_se_colour(int key, int& colour);

// Fills the p-th superelement of the table (in table order, counted from 1) in its own colour
// with its boundary, arcs about the origin followed where a node chain is marked as an arc.
// Nothing is filled while graphics are off, for p of 0 or below, for p beyond the last
// superelement, or when the superelement has no element or its element belongs to none.
void fill_se_by_index(int p);

}  // namespace quelm::model
