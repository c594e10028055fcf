// The sizes of the tables of the multi-position and identification runs: positions, grid
// currents and angles, and the winding columns of the position results.
#pragma once

namespace quelm::calc {

inline constexpr int kMaxPositions = 800;
inline constexpr int kMaxGridCurrents = 16;
inline constexpr int kMaxGridAngles = 16;
inline constexpr int kMaxPosWindings = 50;  // winding columns of the position results

}  // namespace quelm::calc
