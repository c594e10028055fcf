// Pairing of the triangles of a free mesh into quadrilaterals.
#pragma once

namespace quelm::model {

// Replaces pairs of neighbouring three-node triangles of the superelement by one four-node
// quadrilateral each. The triangles are taken in the order of the superelement's element list,
// those of small area only when the areas differ much; a triangle is joined with its neighbour
// across the last of its edges (in node order) that has an unpaired triangle of the same
// superelement on the other side, when the new diagonal is at most 1.9 times the shared edge.
// The quadrilateral starts with the triangle's node after the shared edge, keeps its sense of
// rotation, and takes the neighbour's element values.
void pair_triangles(int se);

}  // namespace quelm::model
