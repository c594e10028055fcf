// Classification of a superelement for the mesh generators: the order of its boundary chains
// and the corner type of its boundary polygon; and the order of all node chains of the model.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Chain order classes.
inline constexpr int kChainsFirstOrder = 1;   // no chain with a middle node (or < 3 chains)
inline constexpr int kChainsSecondOrder = 2;  // every chain has one
inline constexpr int kChainsMixed = 3;

// Superelement types of the corner analysis.
inline constexpr int kSeFree = 3;             // free triangulation
inline constexpr int kSeMapped = 1;           // four corners, equal opposite side counts
inline constexpr int kSeMappedStraight = -2;  // the same with four straight sides

// Class of the signed chain list (the list ends at its first 0 entry).
int se_type_from_chains(std::span<const std::int32_t> chains);

// Counter-clockwise angle at vertex `cur` from the direction to `prev` to the direction to
// `next` (0-based indices), in [0, 2 pi): the interior angle of a clockwise polygon.
float vertex_angle(std::span<const float> x, std::span<const float> y, int prev, int cur, int next);

// Corner analysis of the clockwise boundary polygon (n = keys.size() vertices): angles of 0.5
// to 2.44 rad are corners, 2.88 to 3.15 straight; an angle above 3.927 rad, or not exactly four
// corners, or unequal opposite side counts give type 3. For the mapped types the side counts
// come back and the three lists are turned so that they start at the chosen corner.
int se_type_from_corners(std::span<std::int32_t> keys, std::span<float> x, std::span<float> y,
                         int& side_a, int& side_b);

// Sets `ndchn_order_flag` from the node chains: 1.0 none has a middle node (or no chains),
// 2.0 all have, 3.0 mixed.
void get_ndchn_order();

}  // namespace quelm::model
