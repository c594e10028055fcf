// Relations of one node chain to the mesh: the superelements whose boundary holds it and the
// elements that have it as a side.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quelm::model {

// Keys of the superelements whose boundary list holds the chain (either sign), ascending.
int get_ndchn_se_list(int chain, std::vector<std::int32_t>& superelements);

// The elements of a superelement (positive link) that have the chain as a side: two
// cyclically consecutive entries of the element's node list that are two of the chain's start,
// end and middle node, in either order. In ascending element key; at most two. Returns their
// number (0, 1 or 2).
int get_ndchn_ele(int chain, std::array<std::int32_t, 2>& elements);

}  // namespace quelm::model
