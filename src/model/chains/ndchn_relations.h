// Relations of node chains to the mesh and to each other: the superelements whose boundary
// holds a chain, the elements that have it as a side, the test that no two chains cross, and
// the drawing of an edge between neighbours of a node path.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// Keys of the superelements whose boundary list holds the chain (either sign), ascending; the
// search stops at two (a chain separates at most two regions). Returns their number.
int get_ndchn_se_list(int chain, std::vector<std::int32_t>& superelements);

// The elements of a superelement (positive link) that have the chain as a side: two
// cyclically consecutive entries of the element's node list that are two of the chain's start,
// end and middle node, in either order. In ascending element key; at most two. Returns their
// number (0, 1 or 2).
int get_ndchn_ele(int chain, std::array<std::int32_t, 2>& elements);

// Whether two node chains cross, each taken as the chord from its start to its end node (arcs
// too): `work` receives the (start, end) pairs of all chains in key order. Chains that share an
// end node do not cross. The first crossing is marked in the picture. Returns 1 when no two
// chords cross, 0 otherwise.
int sel_ndchn_in_region(std::vector<std::int32_t>& work);

// When nodes a and b are neighbours in the node path `nodes` (cyclic; compared by position
// within 0.001 x the pick distance in normalised window coordinates), draws the edge a-b in the
// colour of marked nodes and returns 0; otherwise 1 and nothing is drawn.
int draw_adjacent_edge(int a, int b, std::span<const std::int32_t> nodes);

}  // namespace quelm::model
