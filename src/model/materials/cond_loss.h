// Conductor losses of elements with an impressed current density, and the free thermal
// expansion of a set of points.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Over the listed elements that carry an impressed current density (|nu| above 0.85, no
// conductivity of their own): loss (kW per metre of length: sum of A q / 1000 with the loss
// density q = kr J² Lrel / (100 FF sigma_T)), conductor area, conductor mass, second radial
// moment and total current, with the conductivity of conductor set `set` (1 or 2) taken to
// its temperature. The loss density of every counted element is kept for the colour plots.
// Fewer than two elements give zeros.
void cond_loss_temp(std::span<const std::int32_t> elements, float& loss, float& area, float& mass,
                    float& moment, int set, float& current);
// Free thermal expansion of the points about their centroid: (x - mean) (T - 20) alpha.
void thermal_expansion_disp(std::span<const float> x, std::span<const float> y, float alpha,
                            float temperature, std::span<float> dx, std::span<float> dy);

}  // namespace quelm::model
