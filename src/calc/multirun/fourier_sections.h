// The Fourier sections of the result files: a table of orders with their amplitudes and share
// of the largest amplitude, of one quantity or of one beside a second (normally a voltage).
// Amplitude element k (index k - 1) is order k - 1, the mean value first; cosine and sine
// element i (index i - 1) belongs to amplitude element i + 1.
#pragma once

#include <span>
#include <string_view>

namespace quelm::calc {

// `file_multi_four_max2`: the header (title in 80 columns, "Total No. Harmonics evaluated:"
// n x order_step, the column header and the unit line; "[V/z]" when arm_length < 1.01) and the
// rows of the orders above 0.05 % of the largest amplitude of amp1, the printed order being
// order_step x (k - 1). amp2 is multiplied by fac2 in place; with fac2 > 0 and a second table
// that is not all 0 the rows carry the second quantity and its cosine and sine shares, else
// the cosine and sine shares of the first. Nothing below the header when n < 1 or amp1 is 0.
void file_multi_four_max2(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                          std::string_view title, float fac2, float arm_length,
                          std::string_view label, std::span<const float> cosc,
                          std::span<const float> sinc, int order_step);

// `file_multi_four`: one quantity, or (speed > 0, 1/min) one beside the voltage amp2 x speed /
// 60 (scaled in place), the orders above 0.025 % of the maximum (of the voltage when it is
// written).
void file_multi_four(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                     std::string_view title, float speed, float arm_length,
                     std::string_view label);

}  // namespace quelm::calc
