// Fourier analysis and synthesis of a sampled periodic curve: the samples (x, y) are joined by
// straight lines and integrated exactly over the period x(n) - x(1).
#pragma once

#include <span>

namespace quelm::calc {

// `four_coeff`: the mean, the cosine and sine coefficients a(k), b(k) (entry k - 1) and the
// amplitudes (entry 0 the magnitude of the mean, entry k that of order k) of the first n
// samples. The order count is lowered to 50 and to nint(n/2 - 1) and handed back; fewer than 2
// samples or a period that is not positive give zeros and status 1, else status 0.
void four_coeff(int n, int& orders, int& status, std::span<const float> x,
                std::span<const float> y, float& a0, std::span<float> a, std::span<float> b,
                std::span<float> amplitudes);

// `four_synth`: out(j) = a0 + sum over k = 1..K of a(k) cos(2 pi k x(j)/T) + b(k) sin(...) for
// the first n samples; zeros when T is 0.
void four_synth(std::span<float> out, std::span<const float> x, float period, int n, float a0,
                std::span<const float> a, std::span<const float> b, int orders);

}  // namespace quelm::calc
