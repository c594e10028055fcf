// The parabola through three successive scan points and its peak.
#pragma once

namespace quelm::calc {

// `calc_parabola_peak`: y = a x^2 + b x + c through (x1, y1), (x2, y2), (x3, y3) when the last
// step is not short (x3 - x2 > 0.1 (x2 - x1)): `slope` its derivative at x_m, the vertex cut to
// [x1, x3] as x_best with its value y_best (x3, y3 without a vertex or for a singular system).
// After a short step the slope of the first two points and x3, y3. A y_best below 1.002 y3
// becomes 0.999 y3.
void calc_parabola_peak(float x1, float x2, float x3, float y1, float y2, float y3, float x_m,
                        float& slope, float& x_best, float& y_best);

}  // namespace quelm::calc
