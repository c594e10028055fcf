// The window of whole movement periods in the samples of a multi-position run, and the factor
// that turns the window's harmonic orders into multiples of the loss frequency.
#pragma once

#include <span>

namespace quelm::calc {

struct PeriodWindow {
  int m = 0;           // samples 1..m form the window
  float ratio = 1.0f;  // frequency factor of the window's first harmonic
};

// `calc_period_window`: cuts the n samples (positions x increasing, in the display unit of the
// movement; two components c1, c2) to a window of whole periods of the movement: beyond five
// periods at five, just beyond one at one (the last sample of the window then becomes the
// value interpolated at the cut), and a curve that does not close within 2 % at the sample in
// its last half where its start repeats best. The number of periods the window spans goes to
// `period_count` of the loss state; harmonic k of the window has the frequency
// k frq ratio / period_count. `t` scales the movement period when the movement is in time (the
// movement mode of the run then becomes 2). The samples are changed in place; a search that
// would need a sample before the first leaves the samples as they are. With `periods` the
// number of periods goes there and nothing of the program state is written (the movement mode
// is left as it is): so windows may be cut on several threads at once.
PeriodWindow calc_period_window(std::span<float> x, std::span<float> c1, std::span<float> c2,
                                int n, float t, int* periods = nullptr);

// `extend_half_period`: samples (as for `calc_period_window`) that cover from 0.45 up to 0.95
// of a movement period, cut at half a period when they reach beyond it, and whose curve turns
// its sign over the half period (as the field of a stator element does while the rotor turns by
// a pole pitch), continued over the second half of the period: x(n + j) = x(n) + x(1 + j) -
// x(1), c(n + j) = c(1) + c(n) - c(1 + j), j = 1..n - 1, which closes the curve at the end of
// the period. Whether the curve turns its sign or repeats itself over the half period is told
// by its values and slopes at the two ends. Returns the number of samples: 2n - 1 when
// continued (n those of the half), else the n given, with the samples as they were (a curve
// that repeats itself, fewer than three samples, a range outside 0.45 .. 0.95 of a period, or
// no room in the arrays for the second half).
[[nodiscard]] int extend_half_period(std::span<float> x, std::span<float> c1, std::span<float> c2, int n,
                                     float t);

}  // namespace quelm::calc
