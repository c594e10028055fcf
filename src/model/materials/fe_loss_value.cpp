/*
 * Reads one loss from a curve's table by walking up the induction rows of a frequency column until
 * two rows bracket the requested induction.
 */
#include "model/materials/fe_loss_value.h"

#include <algorithm>
#include <cmath>

#include "model/materials/mc_key_curves.h"

namespace quelm::model {

float get_fe_loss_value(int key, int& freq_index, float b2, int& beyond) {
  beyond = 0;
  if (key < 1 || key > kMaxCurves) return 0.0f;
  const McKeyCurves& c = mc_key_curves();
  const auto k = static_cast<std::size_t>(key);
  const int nind = std::min(c.mck_nind[k], kLossTableSize);
  const int nfreq = std::min(c.mck_nfreq[k], kLossTableSize);
  if (nind < 1 || nfreq < 1) return 0.0f;
  // The clamped index goes back to the caller: 7 with 4 columns becomes 4, and 0 becomes 1.
  freq_index = std::clamp(freq_index, 1, nfreq);
  const auto f = static_cast<std::size_t>(freq_index - 1);
  const float b = std::sqrt(std::max(b2, 0.0f));
  const auto& ind = c.mck_loss_ind[k];
  if (b > ind[static_cast<std::size_t>(nind - 1)]) {
    beyond = 1;
    return 0.0f;
  }
  // Starting at (0, 0) makes the loss fall linearly to zero below the first row.
  float b0 = 0.0f, v0 = 0.0f;
  for (int i = 0; i < nind; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const float b1 = ind[u], v1 = c.mck_loss[k][u][f];
    if (b <= b1) return b1 > b0 ? v0 + (v1 - v0) * (b - b0) / (b1 - b0) : v1;
    b0 = b1;
    v0 = v1;
  }
  return v0;
}

}  // namespace quelm::model
