// A closed cycle of node chains before it becomes a superelement: enclosed chains (islands) are
// joined to it, and the superelement is classified for the mesh generators by the order of its
// boundary chains and by the corners of its boundary polygon.
//
// The loop polygon holds the first node, in walking direction, of each chain of the signed
// chain list (vertex k belongs to list entry k); the cycle runs clockwise around its region.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Superelement types (the generator choice of the mesh driver).
inline constexpr int kSeFree = 3;    // any outline: free triangulation
inline constexpr int kSeMapped = 1;  // four corners, equal opposite sides, not all straight
inline constexpr int kSeMappedStraight = -2;  // the same with four straight sides

// Chain-order classes of a boundary.
inline constexpr int kChainsFirstOrder = 1;  // no chain with a middle node (or fewer than 3)
inline constexpr int kChainsSecondOrder = 2;
inline constexpr int kChainsMixed = 3;

// Joins the enclosed chain nearest to a polygon vertex to the cycle: a straight run of new
// nodes and chains from the chain's start node to the vertex, spaced from the island's chord
// length up to the cycle's. Returns 1 when no chain lies strictly inside the polygon without
// touching the cycle (nothing done), 0 when one was joined (the cycle must be searched again),
// kCoherNoRoom when the node or node-chain table has no room for the run (nothing laid; the
// refusal counted for ChainRoomWatch and for MeshLimitWatch, ndchn_state().last_room_refusal
// its text).
inline constexpr int kCoherNoRoom = 2;
int spel_coher(std::span<const float> x, std::span<const float> y,
               std::span<const std::int32_t> chains);

// Order class of the chains of a signed list (read until its end or an entry 0).
int se_type_from_chains(std::span<const std::int32_t> chains);

// The type of a clockwise boundary polygon of n vertices: -2 or 1 for four corners with equal
// segment counts on opposite sides (the lists are then turned to start at the chosen corner, and
// side_a, side_b are the segment counts of its first and second side), else 3.
int se_type_from_corners(std::span<std::int32_t> keys, std::span<float> x, std::span<float> y,
                         int& side_a, int& side_b);

// Sets `ndchn_order_flag` from the node chains: 1.0 none has a middle node (or no chains), 2.0
// all have, 3.0 mixed.
void get_ndchn_order();

}  // namespace quelm::model
