// Eddy-current losses of conducting magnets element by element from the flux densities a
// multi-position run stored per element and position: one period of each element's waveform
// split into harmonics, every significant harmonic adding the loss of a conducting plate of the
// segment width at its frequency, reduced by the skin effect and the finite segment length.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::calc {

struct MagnetFourierLoss {
  float loss = 0.0f;     // W per mm of the modelled sector
  float area = 0.0f;     // m^2
  float weight = 0.0f;   // kg per mm
  float inertia = 0.0f;  // kg m^2 per mm
};

// `calc_magnet_loss_four`: the magnet elements of `elements` at grid point (i, j). Elements
// that carry no magnetisation are skipped; those without conductivity add area, weight and
// inertia only. A harmonic counts above 0.01 T (orders 1 to 3) or 0.06 T; with a force-path
// radius its width is at most its half wavelength there. The loss density of every element
// goes into the element table; the frequency and depth of the last harmonic into the loss
// state (and handed over to the control words, `hand_over_magnet_loss_words`), the skin factor
// 1. Nothing in an r-z model, with `evaluate` false, a run of at most
// one move step or without stored magnet data.
MagnetFourierLoss calc_magnet_loss_four(std::span<const std::int32_t> elements, bool evaluate,
                                        int i, int j);

}  // namespace quelm::calc
