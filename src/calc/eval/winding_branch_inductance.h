// The inductances of the winding branches at every rotor position that is a whole number of
// stator slot pitches, from the one sub-winding matrix of the reference position: turning the
// rotor by a slot pitch renumbers the stator sub-windings by one slot. Their Fourier
// coefficients over a revolution, the listing of all branch pairs and the plot of one pair.
//
// Sub-windings: with S stator slots and L layers, the first layer is numbered 1 .. S in slot
// order, the second S + 1 .. L S; rotor sub-windings follow above L S.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace quelm::calc {

inline constexpr int kMaxRotorPositions = 499;
// Fourier coefficients: a_0 .. a_n at 0 .. 249, b_0 .. b_n at 250 .. 499.
inline constexpr int kFourierB = 250;
using FourierCoeffs = std::array<float, 500>;

// `shift_sw_pair`: the pair (a, b) as seen at position k (rotor turned by k - 1 slot pitches):
// each stator number moves on by k - 1 within its layer, rotor numbers stay; smaller first.
void shift_sw_pair(int& a, int& b, int k, int layers, int slots);

// The inductance of branches i and j (keys) at positions 1 .. n from the sub-winding matrix
// (row p, column q with p <= q at (p - 1) 500 + (q - 1)): the turns of both times the sum over
// their sub-winding pairs of both directions times the entry of the shifted pair (summed in
// double).
std::vector<float> branch_pair_inductance(int key_i, int key_j, int slots, int layers,
                                          std::span<const float> matrix);

// `calc_fourier_coeff`: the exact Fourier coefficients of the piecewise-linear periodic curve
// through the n samples (n + 1 entries; entry n + 1 becomes entry 1) over 2 pi, computed in
// double and kept as 4-byte reals; `count` = n div 2 + 1. More than 499 or fewer than 1
// samples: count 0.
void calc_fourier_coeff(int n, std::vector<float>& samples, int& count, FourierCoeffs& coeffs);

// `fft_mtx`: for every pair of branches (i <= j, ordinals in table order) the n = S values
// (mode 0) or the mean and per harmonic the amplitude and phase (any other mode) on the
// listing unit; `count` the number of coefficients. Without branches " Windings are not
// defined !!" on the message line and nothing written; more than 499 positions are refused
// with " More than 499 rotor positions: no listing" (count 0).
void fft_mtx(int unit, int mode, int slots, int layers, int& count, std::span<const float> matrix);

// `draw_mtx_fourier`: the Fourier series of one pair at 50 angles over 2 pi with its n + 1
// samples marked, in a diagram of its own; the window is restored afterwards.
void draw_mtx_fourier(int count, int n, const FourierCoeffs& coeffs,
                      std::span<const float> samples);

}  // namespace quelm::calc
