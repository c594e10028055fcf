// Reading a value off a short table of points with ascending abscissae.
#pragma once

#include <span>

namespace quelm::model {

// Linear interpolation in the table (n = the shorter array). 1.0 for fewer than 2 points or a
// query below the first abscissa; a negative query at or above it is folded to its magnitude.
// At or beyond the last abscissa: x * dy / dx of the last segment when it still rises by more
// than 10 % of the last y over more than 10 % of the last x, else the last y.
float interp_table(std::span<const float> x, std::span<const float> y, float xq);

}  // namespace quelm::model
