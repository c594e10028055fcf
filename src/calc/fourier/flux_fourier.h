// Fourier transforms of one element quantity (a flux-density component, a potential) over the
// positions of a multi-position run, for the iron and magnet losses. Samples, order counts,
// coefficient arrays and the angle 2 pi x / P from position 0 are those of
// calc/fourier/sampled_fourier.h; P is x(n) - x(1) in 4-byte arithmetic.
//
// With the protocol switch 0 both write two blocks of 80-character lines to the model's protocol
// file (write_protocol_line, base/messages.h): the samples after extension ("# y(x) - ..." header,
// "(I4,F10.2,F10.4,F10.4)" lines of number, position and value, "# End") before the
// coefficients are formed, and the spectrum ("# A(ny) - ..." header, "(I4,I4,F10.4)" lines of
// line number, order and amplitude for the orders 0..N - 1, "# End"). Any other switch writes
// nothing.
#pragma once

#include <span>

namespace quelm::calc {

// Samples the work copies hold after extension: at most 4000 without and 2000 with extension.
inline constexpr int kFourTransSamples = 4000;

// Extension modes of the transforms (any other value: no extension). Both continue the samples
// over a doubled period with x(n + j) = x(1 + j) + x(n), j = 1..n - 1; mode 1 as a wave
// antiperiodic about the middle of its end values, y(n + j) = y(1) + y(n) - y(1 + j); mode 2 with
// the first half raised by y(n) - y(1), y(n + j) = y(1 + j) + y(n) - y(1).
inline constexpr int kTransAntiperiodic = 1;
inline constexpr int kTransRaisedRepeat = 2;

// Discrete Fourier sums over the samples without the closing one, times 2/(M - 1) (for equally
// spaced samples the coefficients of the discrete transform), up to min(nint(n/2 - 1), request,
// 99) orders, which the caller keeps using: the request is not written back. Out: the
// trapezoidal mean's magnitude (also amp[0]), a, b, amp of those orders and the largest
// amplitude (0 when none is positive); nothing is removed. More than 10000 samples return at
// once, writing nothing; fewer than 3 samples or a zero span leave only the mean output at 0;
// more samples than the work copies hold after extension give zero coefficients, mean and
// largest amplitude. The protocol's samples show the positions in degrees (radians times 180
// over the 4-byte pi).
void four_trans_bas_no(int n, int requested, int extension, std::span<const float> x,
                       std::span<const float> y, float& abs_mean, std::span<float> a,
                       std::span<float> b, std::span<float> amp, float& largest, int protocol);

// The exact segment integrals of the mean-free samples (no correction factors) up to
// min(request, 100, nint(n/2 - 1)) orders, the count written back, then minor orders removed as
// exact zeros (for N >= 2; the highest order N is left as computed): with g the lowest order of
// the largest amplitude Amax and R = max(Amax, 0.1 |mean|), an order k < N goes when its
// amplitude is below 0.02 R or below 0.001, or, of the other parity than g, below 0.2 R (k < g)
// or (g / k) 0.2 R (k > g). Out: the signed mean, a, b, amp (amp[0] = |mean|). A last position
// within 1e-10 of 0 writes only the count; fewer than 3 samples or a zero span give mean 0 and
// zero coefficients and no protocol; more samples than the work copies hold after extension
// are refused: no orders, mean 0. The protocol's samples show the positions as given and the
// values less the mean.
void four_trans_bas_s1(int n, int& orders, int extension, std::span<const float> x,
                       std::span<const float> y, float& mean, std::span<float> a,
                       std::span<float> b, std::span<float> amp, int protocol);

}  // namespace quelm::calc
