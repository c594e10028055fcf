// The marking of the nodes of moving superelements before a field solution.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// `se_velocity_nodes`: marks the nodes of moving superelements for the field solvers; status
// 1 when slim elements were simplified (never: they are left as they are). `count` is the number
// of distinct nodes of the elements of superelements with a non-zero velocity.
void se_velocity_nodes(int& status, int& count);
// The same over the listed superelements only (keys by absolute value; others are not looked at).
void se_velocity_nodes(int& status, int& count, std::span<const std::int32_t> se_keys);

}  // namespace quelm::model
