// Small helpers of the 3-D plots: the closed-range test, the comparison, and the upper and lower
// horizon of the hidden-line drawing, kept per column in two arrays that the plot owns. The
// maximum, the minimum and the exchange of two points are std::max, std::min and std::swap.
#pragma once

#include <span>

namespace quelm::grf {

// True when low <= x <= high.
constexpr bool in_range(float x, float low, float high) { return low <= x && x <= high; }
// True when b is greater than a.
constexpr bool is_greater(float a, float b) { return b > a; }

// The horizon arrays are indexed from this column: column k is element k - kHorizonFirstColumn.
inline constexpr int kHorizonFirstColumn = -1000;

// Column k = `column` truncated toward zero: upper(k) rises to `value` when the value lies above
// it, lower(k) falls to it when it lies below. A column outside the arrays changes nothing.
void horizon_update(float column, float value, std::span<float> lower, std::span<float> upper);

}  // namespace quelm::grf
