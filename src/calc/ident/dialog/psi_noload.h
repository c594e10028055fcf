// The no-load reference of the interactive Psid-Psiq identification: the flux-linkage curves of
// the windings over the no-load run, completed to a whole movement period, give the magnet flux
// linkage per unit iron length (the mean fundamental over the windings) and the phase of the
// first winding's fundamental, which fixes the d axis of the grid run.
#pragma once

#include <span>
#include <vector>

namespace quelm::calc {

// Samples of one curve that the analysis holds: a run of at most 400 positions continued over
// the second half of the period.
inline constexpr int kPsiNoloadSamples = 800;

// One curve of N samples over the positions `x` (degrees or mm). A run that ends below 0.8 of
// the period (about half of it) is continued antiperiodically: sample N - 1 + k is minus sample
// k at x_N + x_k (k = 2..N), 2N - 1 samples. Then the last sample is replaced by the first, at
// the position `period`. Curves longer than the buffer are cut to it.
void psi_noload_complete(std::vector<double>& x, std::vector<double>& y, double period);

struct PsiNoloadRef {
  double psi = 0.0;    // Vs per unit iron length
  double phase = 0.0;  // radians, 0 .. 2 pi
  int samples = 0;     // samples of each completed curve
};

// The reference from the positions (output units) and one flux-linkage curve per winding:
// `harmonics` orders of each completed curve, the voltage coefficients a' = k w b, b' = -k w a
// (w = |omega|, 1 below 1e-6), psi = mean of the fundamental voltages / (w arm_length), phase
// = atan2(-b'_1, a'_1) of the first winding, raised by 2 pi when negative.
PsiNoloadRef psi_noload_reference(std::span<const double> x,
                                  std::span<const std::vector<double>> flux, double period,
                                  double omega, double arm_length, int harmonics);

}  // namespace quelm::calc
