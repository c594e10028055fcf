// Fourier analysis of curves sampled over one period: the machine calculations' flux linkages,
// induced voltages and torques over the rotor positions, flux and force densities along the
// air gap, currents over time.
//
// A sampled curve is a count n and the positions x(1..n) and values y(1..n) (4-byte reals, here
// x[0..n-1], y[0..n-1]); positions need not be equally spaced, the span x(n) - x(1) is one
// period P (half of one in the half-period modes) and the last sample is the first of the next
// period. The angle of a position is 2 pi x / P from position 0 (not from x(1)), so the phase
// reference of every coefficient is x = 0. The results describe
//     y(x) ~ mean + sum over k = 1..N of a(k) cos(2 pi k x / P) + b(k) sin(2 pi k x / P)
// with the signed mean, cosine and sine coefficients a[k - 1], b[k - 1] and the amplitudes
// amp[k] = sqrt(a(k)^2 + b(k)^2), amp[0] = |mean|. The order count goes in as the number of
// orders wanted and comes back as the number produced (never more than the arrays hold), so a
// caller that analyses several curves sets its request again before every call.
//
// The coefficients are the exact integrals of the piecewise-linear curve through the samples
// (calc/fourier/segment_integrals.h): sums and angles in double precision, pi and 2 pi with their
// 4-byte values, the results stored in 4-byte reals. No phase is computed here.
#pragma once

#include <array>
#include <span>

namespace quelm::calc {

// Highest orders of `four_coeff` and `four_coeff_long`.
inline constexpr int kFourCoeffOrders = 50;
inline constexpr int kFourLongOrders = 99;
// Samples the work copies hold: a curve extended to a full period has 2n - 1 samples, so at
// most 10000 samples are taken with an extension and 20000 without.
inline constexpr int kFourWorkSamples = 20000;

// Extension modes of `four_coeff`.
inline constexpr int kFourWholePeriod = 0;  // (and any other value) the samples cover a period
// The samples are the first half of an antiperiodic wave: y(n + j) = -y(1 + j).
inline constexpr int kFourAntiperiodic = 1;
// The second half repeats the first raised by y(n) - y(1): y(n + j) = y(1 + j) + y(n) - y(1).
inline constexpr int kFourRaisedRepeat = 2;

// Mean, coefficients and amplitudes up to order 50 (and nint(n/2 - 1)). The extension modes 1
// and 2 continue the samples by their second half, x(n + j) = x(1 + j) + x(n) for j = 1..n - 1,
// over the doubled period (the order count stays that of the n samples). The mean is that of
// the samples without the last, with equal weights; the coefficients are those of the mean-free
// curve, raised by sqrt(0.98 M / (M - 1)) at order 1 and by 1.01 M / (M - 1) above (M the
// samples after extension). Orders below 1e-4 of the largest amplitude come back as exact
// zeros. Degenerate curves end early: a last position within 1e-10 of 0 writes only the order
// count; fewer than 3 samples or a zero span give mean 0 and zero coefficients (amp[0] is not
// written). With no orders, mean and amp[0] are written and order 1 is 0. More samples than the
// work copies hold are refused: no orders, mean 0, nothing else written.
void four_coeff(int n, int& orders, int extension, std::span<const float> x,
                std::span<const float> y, float& mean, std::span<float> a, std::span<float> b,
                std::span<float> amp);

// The same integrals up to order 99 (and nint(n/2 - 1)), without extension and without removal,
// returning the period. Half-wave mode 0 analyses a whole period; any other value treats the
// samples as the first half of an antiperiodic wave of period 2P and computes the odd orders
// only (even orders 0), with mode 1 also taking the mean as 0; a mean other than 0 in such a
// half wave is not corrected. The mean is that of the samples without the last; the values are
// not reduced by it. All orders are raised by sqrt(0.98 n / (n - 1)) (4-byte arithmetic). A
// period of 1e-6 or less writes only the order count and the period; with no orders only the
// mean, amp[0] and the period are written. More than 20000 samples are refused: no orders,
// mean 0.
void four_coeff_long(int n, int& orders, int half_wave, std::span<const float> x,
                     std::span<const float> y, float& mean, std::span<float> a,
                     std::span<float> b, std::span<float> amp, float& period);

// The series mean + sum of a(k) cos(2 pi k x / P) + b(k) sin(2 pi k x / P) at the n positions,
// in 4-byte arithmetic, into v; the caller's first position is set to 0. The first order always
// enters (taken as 0 when a or b is empty), higher ones up to `orders`. A period of 0 gives
// zeros; n <= 0 only sets the first position to 0 (when the period is not 0).
void four_synth(std::span<float> v, std::span<float> x, float period, int n, float mean,
                std::span<const float> a, std::span<const float> b, int orders);

// Rows of the coefficient tables of `four_coeff_row`: entry k - 1 holds order k.
inline constexpr int kFourRowOrders = 100;
using FourierRow = std::array<float, kFourRowOrders>;

// `four_coeff` of one curve (requesting min(nint(n/2), 99) orders) into row `row` (1-based) of
// the caller's tables: its mean into means[row - 1], a(1..N) and b(1..N) into the row's first N
// entries (the others keep their values), N into `orders`. Fewer than 3 samples, row 0 or a row
// beyond the tables change nothing, not even `orders`.
void four_coeff_row(std::span<const float> x, std::span<const float> y, int n,
                    std::span<float> means, std::span<FourierRow> cos_rows,
                    std::span<FourierRow> sin_rows, int& orders, int extension, int row);

}  // namespace quelm::calc
