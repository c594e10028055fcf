// Constants and codes shared by the element numerics of the field solution.
#pragma once

#include "base/control_state.h"  // the coordinate-system codes

namespace quelm::calc {

// 1/mu0 in A/(T m), in single precision as the element arithmetic uses it.
inline constexpr float kNu0 = 795774.7f;
// mu0 of the curve work, in double precision.
inline constexpr double kMu0 = 1.2566370614359173e-06;

// Element matrices are fixed 9 x 9 arrays stored column by column.
inline constexpr int kEleDim = 9;
constexpr int ele_idx(int row, int col) { return col * kEleDim + row; }  // 0-based

}  // namespace quelm::calc
