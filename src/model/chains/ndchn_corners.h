// Corner nodes of boundary loops of node chains. A sector model (one or several pole or slot
// pitches) is bounded by four corners: the ends of its outer and of its inner boundary; the two
// straight sides between them carry the periodic condition. Both routines walk a loop of node
// keys (one per chain, the last followed again by the first) and judge the turn at every node:
// T = |2 pi - angle(cur->prev, cur->next)| in degrees, the interior angle at a convex corner of
// a counter-clockwise loop (180 straight on, above 180 at a concave corner).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// Largest number of corners the work lists hold; a loop with more sharp turns is rejected.
inline constexpr int kOuterCornersMax = 200;
inline constexpr int kRegionCornersMax = 100;

// The corner nodes of the model's outer boundary loop (the loop through the chain start nearest
// to the upper right corner of the zoom window), in loop order beginning with the corner that
// starts the first side: corners 1-2 form one side, 3-4 the other. In the polar system the first
// corner is the outer corner at the largest angle (largest r x phi; corner 1 when every r x phi
// is negative), otherwise the upper left corner. `corners` gets at least four entries, all
// cleared; entries 1 to 4 filled (the fourth 0 with three corners). `count` is the number of
// corners, 0 when none or more than four were found.
void find_outer_corners(std::vector<std::int32_t>& corners, int& count);

// Status words of find_region_corners.
inline constexpr int kRegionCornersOk = 0;
inline constexpr int kRegionCornersFailed = 1;
inline constexpr int kRegionCornersFullModel = 2;
// Its refusals: a loop with too many (or too few) corners, and a loop without any corner (a full
// ring) in a model whose machine data do not say that it holds all poles.
inline constexpr const char* kTextMoreThanFourCorners = " more than 4 corners ";
inline constexpr const char* kTextFullRingPoles =
    " Full ring: set the poles in the model to 2 x pole pairs ";

// The corners of a region's boundary loop (`loop`, n node keys in loop order), marked on the
// picture and returned in loop order from the start corner: in the polar system the inner corner
// at the smallest angle; in the cartesian system a corner on the largest x (mode 1, inner part)
// or smallest x (mode 2, outer part) below the middle height. rmax, rmin: the largest and
// smallest node radius (rmin scaled by 0.98 with four corners, by 1.001 otherwise). `msg` gets
// "NODECHAINS FOUND" when len > 0. Status 0 with 2 to 4 corners; 2 when there is no corner and
// the model holds all poles (`machine_param`: npols_gen = 2 num_pol_pair, num_pol_pair > 0);
// 1 in the axisymmetric system, with no corner in a model that does not hold all poles (msg
// kTextFullRingPoles, mode 0), and with any other count (msg kTextMoreThanFourCorners, mode 0).
void find_region_corners(const std::vector<std::int32_t>& loop, int n,
                         std::vector<std::int32_t>& corners, int& mode, float& rmax, float& rmin,
                         std::string& msg, int& status, int len);

}  // namespace quelm::model
