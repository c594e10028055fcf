// The Fourier section of the result files of the multi-position runs: one quantity's harmonic
// content as a table of orders with amplitude, share of the largest amplitude and the cosine
// and sine shares, or beside a second quantity (normally a voltage).
#pragma once

#include <span>
#include <string_view>

namespace quelm::calc {

// `file_multi_four_max2`: writes the section head ("Fourier Analysis: Values > 0.1 %
// Max-Value ", the title cut or padded to 80 characters, the harmonic count n x ostep, the
// column head with the first 21 characters of `label`, the unit line) and one row per order
// whose amplitude exceeds 0.05 % of the largest one. amp1[i] and amp2[i] belong to order i
// (i = 0..n-1; printed as ostep x i), cosc[i - 1] and sinc[i - 1] to order i. amp2 is scaled by
// fac2 in place; the second quantity's columns are written when fac2 > 0 and its largest
// scaled amplitude exceeds 1e-16. arm_length (mm) chooses "[V/z]" (below 1.01) or "[V]".
// Entries beyond the arrays count as 0; n is kept within amp1.
void file_multi_four_max2(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                          std::string_view title, float fac2, float arm_length,
                          std::string_view label, std::span<const float> cosc,
                          std::span<const float> sinc, int ostep);

// `file_multi_four`: one quantity, or (speed > 0, 1/min) one beside the voltage amp2 x speed /
// 60 (scaled in place), the orders above 0.025 % of the maximum (of the voltage when it is
// written); title in 57 columns, label in 16, "[V/z]" when arm_length < 1.01.
void file_multi_four(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                     std::string_view title, float speed, float arm_length,
                     std::string_view label);

// `ident_periodicity_y2`: the number of samples of one period of the two curves y1, y2 over the
// ascending axis x (samples 1..n at [0..n-1]). The tables are first cut at five movement
// periods and, when they end within 5 % beyond one period, at one period (in place); the
// periods covered go to the loss state's period count. Curves that return to their start
// within 2 % of their largest magnitude give the samples left; otherwise the ends of the last
// half that come close to the start are tried, and the one whose Fourier series (mode 1: its
// own coefficients; other modes: no coefficients) reproduces both curves best is taken.
[[nodiscard]] int ident_periodicity_y2(std::span<float> x, std::span<float> y1, std::span<float> y2, int n,
                                       int mode);

}  // namespace quelm::calc
