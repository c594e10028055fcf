// A condition on all nodes inside a region given by points: a polygon, or the
// circle about the origin through the first point when fewer than four points
// remain after closing.
#pragma once

#include <vector>

namespace quelm::qsl {

// How def_bcond_interval used the points.
inline constexpr int kIntervalAsGiven = 0;  // the polygon as given
inline constexpr int kIntervalClosed = 1;   // closed by repeating its first point
inline constexpr int kIntervalCircle = 2;   // replaced by a circle about the origin

// Sets the condition `code` (0 and 1 value zero, 2 the given values, 5 and 6
// the displacement components) with the values on every node inside the region
// of the first n points of x and y (metres). A polygon whose last point differs
// from its first in both coordinates is closed by appending the first point;
// with fewer than four points it is replaced by 181 points of the circle about
// the origin through the first point (2 degree steps, the last repeating the
// first). n, x and y hand back the points used, `mode` how they were made. No
// points: nothing.
void def_bcond_interval(int code, float value_1, float value_2, int& n, std::vector<float>& x,
                        std::vector<float>& y, int& mode);

}  // namespace quelm::qsl
