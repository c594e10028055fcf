// One node chain from P1 to P2: straight, or in the polar co-system an arc about the origin,
// with equidistant nodes (by count or by distance), elements growing by 1.6^0.7 from one end
// or both, or elements growing by factors that themselves grow by 5 %.
#pragma once

namespace quelm::model {

// Node distributions.
inline constexpr int kChainEquidistant = 1;
inline constexpr int kChainGrowing = 2;
inline constexpr int kChainGrowingFactors = 3;
// Dense sides of the growing distributions.
inline constexpr int kDenseAtEnd = 1;    // at P2 (built from P2)
inline constexpr int kDenseAtStart = 2;  // at P1
inline constexpr int kDenseBoth = 3;

// Status codes of the chain construction.
inline constexpr int kChainTooShort = 21;
inline constexpr int kChainTooManyNodes = 22;
inline constexpr int kChainIllegalPosition = 23;
inline constexpr int kChainTooFewNodes = 24;
inline constexpr int kChainExists = 211;

// The most nodes one chain holds.
inline constexpr int kChainMaxNodes = 19999;

// `ndchn_between_points`. Arguments as the node-chain menu hands them: (x1, y1) and (x2, y2)
// relative to the offset (ox, oy) (added back to every node); n in: the wanted count, out:
// the count stored (0 for an unknown type); r1, r2, phi1, phi2 out: the polar ends used;
// pick_mode chooses the shortest chain and is the store's merge mode; node_dist in and out (type
// 1: below 1e-29 the count rule applies); ccw_only 1 turns arcs always counter-clockwise;
// arc_mode 2 forces an arc in the polar co-system. Status 0, 21 (too short, nothing stored) or
// 22 ("Too many node-chains: > lnmax" for more than 19999 nodes, nothing stored), or the
// store's 1 when it laid nothing (its work list full, the chain beyond the model's extent).
void ndchn_between_points(float x1, float y1, float x2, float y2, float ox, float oy,
                          int dist_type, int side, int& n, float ref_len, float& r1, float& r2,
                          float& phi1, float& phi2, int pick_mode, int& status,
                          float& node_dist, float arc_factor, int ccw_only, int arc_mode);

}  // namespace quelm::model
