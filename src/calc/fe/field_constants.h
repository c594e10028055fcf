// Constants and codes shared by the element numerics of the field solution.
#pragma once

#include "base/control_state.h"  // the coordinate-system codes
#include "base/numbers.h"

namespace quelm::calc {

// Element matrices are fixed 9 x 9 arrays stored column by column.
inline constexpr int kEleDim = 9;
constexpr int ele_idx(int row, int col) { return col * kEleDim + row; }  // 0-based

}  // namespace quelm::calc
