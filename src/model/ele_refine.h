// Element refinement by conforming longest-edge bisection: each listed element is bisected as
// often as its level says, every element that shares a split edge is bisected at the same new
// node, and node chains on a split edge are split with it.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// Statuses of the refinement.
inline constexpr int kRefineLimit = 63;     // element or node limit reached
inline constexpr int kRefinePeriodic = 64;  // a periodic boundary edge could not be followed
inline constexpr int kRefineNoSide = 65;    // an element the bisection cannot handle

// Refines the listed elements (levels: bisections still to do, 1 = once), one pass per level,
// with the diagonal swap and the smoothing after each pass. `draw` 1 draws the new elements.
// On success the lists hold the elements made by the last pass with levels 0.
int refine_ele_list(std::vector<std::int32_t>& elements, std::vector<std::int32_t>& levels,
                    int draw);

}  // namespace quelm::model
