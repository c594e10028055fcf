// Sine and cosine winding currents at a position.
#include "calc/pmsim/calc_wdg_currents_sincos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

namespace wdg_currents_sincos {

constexpr int kShapeSine = 2;
constexpr int kShapeCosine = 3;

}  // namespace wdg_currents_sincos

void calc_wdg_currents_sincos(float position, int rotation, int m, float tau,
                              std::span<float> currents, std::span<const float> amplitudes,
                              int shape, std::span<const float> phases) {
  using namespace wdg_currents_sincos;  // NOLINT(google-build-using-namespace)
  if (shape >= kShapeNone) return;
  // The shortest span limits the count, so a larger m cannot write past any of them; a negative m
  // counts as 0.
  const std::size_t n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(m, 0)),
      std::min({currents.size(), amplitudes.size(), phases.size()}));
  // Cleared before the tau test, so a zero period or a shape that is neither sine nor cosine
  // leaves zeros. Entries beyond n keep their old values.
  std::fill_n(currents.begin(), n, 0.0f);
  if (m <= 0 || tau == 0.0f) return;
  // The position in periods of the movement.
  const double b = (rotation == 1 ? position * 180.0 / std::numbers::pi : position * 1000.0) / tau;
  for (std::size_t w = 0; w < n; ++w) {
    // The phase delays the current. With tau 360 degrees and a position of pi/2, b is 0.25; a
    // phase of 90 gives arg 0, so cosine is at its peak and sine at 0.
    const double arg = 2.0 * std::numbers::pi * (b - phases[w] / 360.0);
    if (shape == kShapeSine)
      currents[w] = static_cast<float>(amplitudes[w] * std::sin(arg));
    else if (shape == kShapeCosine)
      currents[w] = static_cast<float>(amplitudes[w] * std::cos(arg));
  }
}

}  // namespace quelm::calc
