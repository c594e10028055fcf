// Curve services of the multi-position runs: the average of a sampled periodic curve over the
// skew of the rotor (by linear interpolation or through its Fourier series), the slope of a
// sampled curve from three samples, the force of a line from its sampled force density, the
// phase angles of the sources from their flux curves, and the odd harmonics of the air-gap
// induction along a line of air-gap elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Each of the n samples (x ascending from 0 to the period X = x(n) in equal steps) replaced by
// the mean of the curve, interpolated linearly and wrapped once into [0, X], at m points spread
// evenly over the skew width w around it. m below 2 means 30 n; the count used is returned in
// m. A width of 0 or 5 samples or fewer leave the curve as it is (m unchanged). `out` may be
// `y` itself.
void calc_skew_average(std::span<const float> y, std::span<const float> x, int n,
                       std::span<float> out, float w, int& m);

// The same average through the curve's Fourier series (mean a0, coefficients a(k), b(k) of
// orders 1..K over the period x(n)): the series at 21 K + 1 points across the width (m of 1
// or less on entry), else 20 K + 1; the count used is returned in m. A width of 0 or a single
// sample copy the curve. `out` may be `y` itself.
void skew_average_fourier(std::span<const float> y, std::span<const float> x, int n,
                          std::span<float> out, float w, int& m, float a0,
                          std::span<const float> a, std::span<const float> b, int orders);

// The periodicity of a curve's Fourier series in the skew factors of the run: 360 over the
// span x(n) - x(1) of its positions (degrees, or millimetres for a skew in millimetres), so
// that order k of the series is the harmonic k P of a revolution (a wavelength of 360 mm) and
// its skew factor sin t / t has t = k P alpha pi / 360 = k pi alpha / span, whatever part of
// the movement period the positions cover. 0 for fewer than 2 positions or no span.
float series_periodicity(std::span<const float> x);

// The force along a sampled line (N per mm of depth): its force density (N/m2) at n samples
// summed by the trapezoid rule over the length along the line (m) at each sample.
float line_force_per_mm(std::span<const float> along, std::span<const float> density, int n);

// The whole movement periods that a series spanning `span` covers: the nearest whole number of
// periods, at least 1 (1 without a period). Order k of the series' Fourier analysis is then the
// harmonic k / periods of the movement period.
[[nodiscard]] int whole_periods(float span, float period);

// The samples of a series (x ascending, display units) that its Fourier analysis takes: a
// series that runs on past the whole movement periods it covers (a translation takes one
// position beyond its range) ends at them, on the sample that lies there (within a thousandth
// of the mean step), else on a sample moved there with y interpolated (`calc_multi_search`).
// Returns the samples kept, n when the series ends within its periods or has no period.
[[nodiscard]] int cut_at_whole_periods(std::span<float> x, std::span<float> y, int n, float period);

// How the window of a series of positions (span x(n) - x(1), display units) reads as the
// movement period: a window of 0.6 of the period and more as whole periods (`whole_periods` of
// them), a shorter one down to 0.4 of it as the first half of an antiperiodic wave (the flux
// linkage of a machine turns its sign after half an electrical period), a window below that
// (or between) as no period by either reading. Without a period (or with a single position)
// the window is taken as it stands, as one period.
enum class WindowReading { Periods, HalfPeriod, Short };
WindowReading window_reading(float span, float period, std::size_t positions);

// The slope at x of the curve through three successive samples: the derivative of their
// parabola when the spacing is regular enough (x3 - x2 > 0.8 (x2 - x1); 0 when the parabola's
// determinant is below 1e-14), else the backward difference of the first two (0 when x1 = x2).
double calc_curr_slope(double x1, double x2, double x3, double y1, double y2, double y3,
                       double x);

// The phase angles (degrees) of the sources of the run (`src_phase`) from the fundamental of
// each source's flux over the positions of the last run; a three-phase set starts from the
// first angle in steps of 120 degrees. done is 1 when the angles were set (2 or more positions).
// With `half_period` the positions cover half the movement period: each flux curve is the
// first half of an antiperiodic wave (the flux linkage of a winding turns its sign after half
// an electrical period) and is continued so before its analysis.
void calc_wdg_phase_angles(int& done, int three_phase, bool half_period = false);
// The snapping and rounding of those angles: onto a regular grid of 360 / n degrees about
// their mean (within a tenth of a step), then to whole degrees (halves away from zero).
void snap_phase_angles(std::span<float> angles);

// The odd harmonics 1, 3, 5, 7 of the radial air-gap induction of the listed elements (in
// angular order along an air-gap line), stored for current step i_step and angle step j_step
// (1..16) in the air-gap harmonic tables of the run, with the number of orders stored. The
// curve of element induction over the cumulative angle (degrees; continuous along the line,
// which is taken counter-clockwise) is cut at `period`, continued antiperiodically when it
// covers less than 0.8 of it, else closed; either way it ends on its first value. A cartesian
// model's induction is turned into its radial component. `angles` receives the
// angle of each curve point (rad); `count` comes back as the number of points of the final
// curve. Orders are at most 21 (nint((n - 1) / 2) for n elements).
void calc_airgap_harm(std::span<const std::int32_t> elements, int& count,
                      std::vector<float>& angles, int i_step, int j_step, float period);

// The correction of an end value of a torque curve (the first or the last position) that fell
// below half of its neighbour n1: v becomes 0.95 n1 when half of n1 is at most half of the next
// value n2, 1.05 n1 when it is at least that (both hold when they are equal: the second wins).
// A value below 1 % of n1 or of the other sign is kept: the torque at a position of rest.
// True when it acted.
bool correct_end_value(float& v, float n1, float n2);

// The largest magnitude of the values first .. last (1-based) of a curve; 0 for none.
float largest_magnitude(std::span<const float> y, int first, int last);

}  // namespace quelm::calc
