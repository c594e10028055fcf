// Linear axes of the current diagram: labels and ticks along the bottom and the left edge of the
// frame at the interval counts of `plot_state`. Each axis stores its scale and its ends (the
// given values divided by the scale) in `plot_state`, draws in the frame colour and ends with a
// flush. Labels crowd out every second interval when they would not fit (x: five characters
// per interval, y: three character heights). The callers test whether graphics are on.
#pragma once

namespace quelm::model {

// x axis with whole-number or fixed-point labels chosen by the larger end: "0" for zero,
// I8 from 1e4, I5, I4, I3 above 10, F6.2 from 0.01, F8.4 below, G8.2 for tiny ranges.
// Nothing for an empty range or a scale below 1e-10; a tick value above 1e10 in magnitude ends
// the axis there.
void print_xaxis_ff(float left, float right, float scale, int size);

// x axis with five-character G9.2 labels; the exponent of the last label is written once
// below the axis.
void print_xaxis(float left, float right, float scale, int size);

// y axis: " 0" for zero; G9.2 labels when the larger end is at most 1e-4 or from 500000 on;
// else fixed point with fewer decimals as the ends grow (F9.5 .. F9.0), a final decimal point
// dropped. An inverted range labels only its two ends.
void print_yaxis(float bottom, float top, float scale, int size);

}  // namespace quelm::model
