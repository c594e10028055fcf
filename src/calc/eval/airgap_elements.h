// The elements that lie inside, outside or across a circle about the origin.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::calc {

// Element classes against a circle of radius R: all nodes inside (r < R), all outside (r > R),
// or across (nodes on both sides, or a node on the circle, which counts as both).
inline constexpr int kEleInside = 1;
inline constexpr int kEleOutside = 2;
inline constexpr int kEleAcross = 3;

// The elements of a superelement (positive link) of the class, in element-cursor order; the
// list is left as it was when none has the class. Returns their number.
int find_ele_at_radius(int ele_class, float radius, std::vector<std::int32_t>& keys);

}  // namespace quelm::calc
