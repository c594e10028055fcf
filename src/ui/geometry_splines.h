// The geometry menu's spline: a curve under tension through the entered points, sampled at
// about equal steps of arc length (2 % of the window) and stored as straight geometry lines,
// in pieces of at most 100 points that join with a common tangent.
#pragma once

#include <span>

namespace quelm::ui {

// `def_geom_spline`: the curve through the n points (a closed curve when the first and the last
// are equal); fewer than 3 points draw nothing.
void def_geom_spline(std::span<const float> x, std::span<const float> y, int n);
// `store_spline_piece`: the current piece of `spline_state` stored; count becomes 1 and the
// piece's last point the first of the next piece.
void store_spline_piece(int& count);

}  // namespace quelm::ui
