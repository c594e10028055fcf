// Constants and codes shared by the element numerics of the field solution.
#pragma once

#include "base/control_state.h"  // the coordinate-system codes
#include "base/numbers.h"

namespace quelm::calc {

// Element matrices are fixed 9 x 9 arrays stored column by column.
inline constexpr int kEleDim = 9;
constexpr int ele_idx(int row, int col) { return col * kEleDim + row; }  // 0-based

// The status of an element kernel whose Jacobian determinant is not positive at a point: the
// element is turned inside out or folded, and what was integrated is not its matrix.
inline constexpr int kEleDistorted = 1;
// The status of an element kernel asked for a type it has no matrix for.
inline constexpr int kEleNoMatrix = 2;

}  // namespace quelm::calc
